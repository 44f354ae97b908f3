#include "device/device_clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace vl {

int64_t SystemClock::nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepMs(int ms) {
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

uint32_t SystemClock::utcSeconds() {
    return static_cast<uint32_t>(std::time(nullptr));
}

int16_t currentHostZoneMinutes() {
    std::time_t now = std::time(nullptr);
    struct tm local {};
    if (!localtime_r(&now, &local))
        return 0;
    // tm_gmtoff is local minus UTC in seconds; the loggers want the opposite sign.
    return static_cast<int16_t>(-local.tm_gmtoff / 60);
}

} // namespace vl
