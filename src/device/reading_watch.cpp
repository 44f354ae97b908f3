#include "device/reading_watch.h"

#include <algorithm>

namespace vl {

WatchResult watchReadings(DeviceSession &session, DeviceClock &clock, const WatchOptions &options,
                          std::ostream &out, const std::function<bool()> &stop) {
    WatchResult r;
    uint64_t headerGeneration = 0;
    bool headerWritten = false;
    int failures = 0;
    const int64_t intervalMs = int64_t(std::max(options.intervalSeconds, 1)) * 1000;
    // Queries keep to a fixed grid on the monotonic clock from the first answer (the first
    // query also opens the logger), so slow answers do not make the readings drift. An answer
    // later than a whole interval skips the grid points it missed instead of querying at once
    // and shifting the rest.
    int64_t next = -1;
    while (true) {
        if (stop && stop()) {
            r.end = WatchEnd::Stopped;
            return r;
        }
        if (session.refreshQuery()) {
            failures = 0;
            const ReadingTrace &t = session.trace;
            if (!headerWritten || t.generation() != headerGeneration) {
                out << traceCsvHeader(t.channels());
                headerWritten = true;
                headerGeneration = t.generation();
            }
            out << traceCsvRow(t, t.size() - 1) << std::flush;
            if (++r.readings == options.count) {
                r.end = WatchEnd::Count;
                return r;
            }
        } else if (++failures >= std::max(options.lostAfter, 1)) {
            r.end = WatchEnd::Lost;
            return r;
        }
        const int64_t answered = clock.nowMs();
        next = (next < 0 ? answered : next) + intervalMs;
        if (answered > next)
            next += (answered - next + intervalMs - 1) / intervalMs * intervalMs;
        for (int64_t now = clock.nowMs(); now < next; now = clock.nowMs()) {
            if (stop && stop()) {
                r.end = WatchEnd::Stopped;
                return r;
            }
            clock.sleepMs(static_cast<int>(std::min<int64_t>(next - now, kWatchSliceMs)));
        }
    }
}

} // namespace vl
