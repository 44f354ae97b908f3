/*
 * Runs hands-free downloads in a single-threaded loop. Each turn takes the plug events and looks
 * for loggers when there were events or the rescan time has come. It then hands the next waiting
 * logger to the downloader, or calls idle and sleeps. run() borrows the downloader's saved and
 * cancelled callbacks for its count and stop check, and gives the caller's back at the end.
 */
#include "library/hands_free_station.h"

#include <poll.h>

#include <algorithm>

namespace vl {

namespace {
// The longest wait between two looks at the stop request: Ctrl+C is answered at once.
constexpr int kWaitSliceMs = 200;
} // namespace

HandsFreeStation::HandsFreeStation(HidTransport &transport, DeviceClock &clock,
                                   HandsFreeDownloader &downloader)
    : transport_(transport), clock_(clock), downloader_(downloader) {}

void HandsFreeStation::wait(int ms) {
    ms = std::clamp(ms, 1, kWaitSliceMs);
    const int fd = transport_.changeNotifierFd();
    if (fd < 0) {
        clock_.sleepMs(ms);
        return;
    }
    pollfd p{fd, POLLIN, 0};
    ::poll(&p, 1, ms); // a signal or an event ends it early; either is looked at next
}

int HandsFreeStation::run() {
    int saved = 0;
    const auto stop = [this] { return stopRequested && stopRequested(); };
    const auto onSaved = downloader_.saved;
    downloader_.saved = [&saved, &onSaved](const QString &path) {
        ++saved;
        if (onSaved)
            onSaved(path);
    };
    const auto onCancelled = downloader_.cancelled;
    downloader_.cancelled = stop;

    int64_t nextLook = clock_.nowMs();
    while (!stop() && (count <= 0 || saved < count)) {
        const std::vector<DeviceChange> changes = transport_.takeDeviceChanges();
        if (!changes.empty() || clock_.nowMs() >= nextLook) {
            downloader_.lookForLoggers(changes);
            nextLook = clock_.nowMs() + rescanMs;
        }
        if (downloader_.processNext())
            continue;
        if (idle)
            idle();
        // A rescan already due gives a negative span, which wait clamps to 1 ms: 50 ms overdue
        // gives -50, then 1.
        wait(static_cast<int>(std::min<int64_t>(nextLook - clock_.nowMs(), kWaitSliceMs)));
    }
    downloader_.saved = onSaved;
    downloader_.cancelled = onCancelled;
    return saved;
}

} // namespace vl
