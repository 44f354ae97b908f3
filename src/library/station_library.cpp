#include "library/station_library.h"

#include "device/device_clock.h"
#include "library/hands_free_downloader.h"

#include <mutex>
#include <thread>

namespace vl {

// What a connection attempt on its own thread found. The thread shares it with the station,
// which may have gone when an unanswering server finally gives up.
struct StationLibrary::Attempt {
    std::mutex mutex;
    bool done = false;
    bool opened = false;
    bool readOnly = false;
    QString why; // the error, or why the library can only be read
};

StationLibrary::StationLibrary(const LibraryLocation &location, Library &library,
                               HandsFreeDownloader &downloader, DeviceClock &clock, Say say)
    : location_(location), library_(library), downloader_(downloader), clock_(clock), say_(std::move(say)) {}

StationLibrary::~StationLibrary() = default;

bool StationLibrary::connecting() const {
    return attempt_ != nullptr;
}

void StationLibrary::poll() {
    if (attempt_) {
        bool opened = false, readOnly = false;
        QString why;
        {
            std::lock_guard lock(attempt_->mutex);
            if (!attempt_->done)
                return;
            opened = attempt_->opened;
            readOnly = attempt_->readOnly;
            why = attempt_->why;
        }
        attempt_.reset();
        finish(opened, readOnly, why);
        return;
    }
    const bool wanted = !library_.isOpen() || library_.isReadOnly() || downloader_.hasUnarchived();
    if (!wanted || clock_.nowMs() < nextTry_)
        return;
    tryNow();
}

void StationLibrary::tryNow() {
    nextTry_ = clock_.nowMs() + retryMs;
    if (library_.isOpen() && !library_.isReadOnly()) {
        // Reached, but a download could not be archived: once more, saying a refusal only when
        // it is a new one.
        const HandsFreeDownloader::StepSink sink = downloader_.stepSink;
        QString refused;
        downloader_.stepSink = [&](const HandsFreeStep &s) {
            if (!s.error)
                sink(s);
            else if (refused.isEmpty())
                refused = s.step;
        };
        downloader_.archiveLeftovers();
        downloader_.stepSink = sink;
        if (!refused.isEmpty())
            trouble(refused);
        else if (!downloader_.hasUnarchived())
            trouble_.clear();
        return;
    }
    // A connection attempt can wait as long as the server's time-out; the loop goes on meanwhile.
    attempt_ = std::make_shared<Attempt>();
    std::thread([attempt = attempt_, location = location_] {
        Library probe;
        const bool opened = probe.open(location);
        std::lock_guard lock(attempt->mutex);
        attempt->opened = opened;
        attempt->readOnly = opened && probe.isReadOnly();
        attempt->why = opened ? probe.readOnlyReason() : probe.lastError();
        attempt->done = true;
    }).detach();
}

void StationLibrary::finish(bool opened, bool readOnly, const QString &why) {
    // The server answered just now, so opening the station's own connection is quick. A
    // password to be typed is waited for: the user is there.
    const bool askNow = !opened && ask && location_.password.isEmpty() &&
                        why.contains(QLatin1String("password"), Qt::CaseInsensitive);
    if (opened || askNow) {
        if (!library_.open(location_, ask)) {
            trouble(QStringLiteral("library not reachable, downloads are only saved: %1")
                        .arg(library_.lastError()));
            return;
        }
        readOnly = library_.isReadOnly();
    }
    if (!opened && !askNow) {
        trouble(QStringLiteral("library not reachable, downloads are only saved: %1").arg(why));
        return;
    }
    if (readOnly) {
        trouble(QStringLiteral("library %1 can only be read, downloads are only saved: %2")
                    .arg(location_.displayUrl(), library_.readOnlyReason()));
        return;
    }
    if (!trouble_.isEmpty())
        say_(QStringLiteral("library reached: %1").arg(location_.displayUrl()), false);
    trouble_.clear();
    downloader_.archiveLeftovers();
}

void StationLibrary::trouble(const QString &text) {
    if (text == trouble_)
        return;
    trouble_ = text;
    say_(text, true);
}

} // namespace vl
