// The download station's library: opened without ever holding up the station's loop (an
// unanswering server is waited for on a thread of its own), tried again every 30 s while it
// cannot be reached or written, and given the downloads saved meanwhile once it can.
#pragma once

#include "library/library.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace vl {

class DeviceClock;
class HandsFreeDownloader;

class StationLibrary {
  public:
    // One line for the station's log; error lines go where errors go.
    using Say = std::function<void(const QString &line, bool error)>;

    StationLibrary(const LibraryLocation &location, Library &library, HandsFreeDownloader &downloader,
                   DeviceClock &clock, Say say);
    // A connection attempt still waiting for its server is left to end on its own.
    ~StationLibrary();
    StationLibrary(const StationLibrary &) = delete;
    StationLibrary &operator=(const StationLibrary &) = delete;

    // How long after a failure the library is tried again.
    int retryMs = 30000;
    // Asked for a password the server wants and ~/.pgpass lacks; then the open waits for it.
    Library::PasswordPrompt ask;

    // Called from the station's loop: returns at once, whatever the server does.
    void poll();
    // Whether an attempt to reach the library is under way.
    bool connecting() const;

  private:
    struct Attempt;
    void tryNow();
    void finish(bool reached, bool readOnly, const QString &why);
    void trouble(const QString &text);

    LibraryLocation location_;
    Library &library_;
    HandsFreeDownloader &downloader_;
    DeviceClock &clock_;
    Say say_;
    std::shared_ptr<Attempt> attempt_;
    int64_t nextTry_ = 0;
    QString trouble_; // said once, not at every try
};

} // namespace vl
