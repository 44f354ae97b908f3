// The download station's loop: hands-free downloads without a window. It looks for loggers at
// each batch of plug events and every few seconds (for systems without events), and hands
// them one after another to the downloader the window uses, until it is stopped or has saved
// the downloads it was asked for.
#pragma once

#include "library/hands_free_downloader.h"

#include <cstdint>
#include <functional>

namespace vl {

class HandsFreeStation {
  public:
    // The downloader's options, library and sinks are the caller's; its saved and cancelled
    // callbacks are the station's while it runs.
    HandsFreeStation(HidTransport &transport, DeviceClock &clock, HandsFreeDownloader &downloader);

    // Downloads saved after which run() returns; 0: until stopped.
    int count = 0;
    // How often the loggers are enumerated again (plug events are not everywhere).
    int rescanMs = 2000;
    // True ends the run after the step under way.
    std::function<bool()> stopRequested;
    // Called while no logger waits (the demo plugs in its next logger here).
    std::function<void()> idle;

    // Returns the number of downloads saved.
    int run();

  private:
    // Sleeps up to ms, waking early for a plug event where the transport has them.
    void wait(int ms);

    HidTransport &transport_;
    DeviceClock &clock_;
    HandsFreeDownloader &downloader_;
};

} // namespace vl
