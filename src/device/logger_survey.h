// What each attached logger is: its serial, the name of its test and whether it records, so
// that loggers of one model can be told apart before one is chosen.
#pragma once

#include "device/device_clock.h"
#include "device/hid_transport.h"

#include <string>
#include <vector>

namespace vl {

enum class LoggerState { NoAnswer, NoTest, Stopped, Recording };

struct LoggerSummary {
    std::string product;
    std::string serial;   // empty when the logger did not tell it
    std::string testName; // of its recorded test, else of its settings
    LoggerState state = LoggerState::NoAnswer;
};

// The state in English words ("recording", "stopped", "no test", "not answering").
const char *loggerStateWord(LoggerState state);

// Asks each logger of the enumeration (index, product string) for its status and parameter
// block, one after the other, and closes it again.
std::vector<LoggerSummary> surveyLoggers(HidTransport &transport, DeviceClock &clock,
                                         const std::vector<int> &indices,
                                         const std::vector<std::string> &products);

} // namespace vl
