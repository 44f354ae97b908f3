/*
 * Builds a one-line summary for each listed device index, pairing it with the product string at
 * the same position. For each device it opens a fresh link, queries status, then reads the test
 * block when a test is held or else the setting block, to get the serial and test name. The state
 * comes from the status alone, and the link is closed before moving on.
 */
#include "device/logger_survey.h"

#include "device/hid_link.h"
#include "device/logger_protocol.h"
#include "device/saved_tests.h"

namespace vl {

const char *loggerStateWord(LoggerState state) {
    switch (state) {
    case LoggerState::Recording:
        return "recording";
    case LoggerState::Stopped:
        return "stopped";
    case LoggerState::NoTest:
        return "no test";
    case LoggerState::NoAnswer:
        // Falls through to the shared answer below, which also covers any value outside the listed
        // cases.
        break;
    }
    return "not answering";
}

std::vector<LoggerSummary> surveyLoggers(HidTransport &transport, DeviceClock &clock,
                                         const std::vector<int> &indices,
                                         const std::vector<std::string> &products) {
    std::vector<LoggerSummary> out;
    for (size_t i = 0; i < indices.size(); ++i) {
        LoggerSummary summary;
        // A short products list leaves the product empty for the remaining indices.
        summary.product = i < products.size() ? products[i] : std::string();
        HidLink link(transport, clock);
        link.deviceIndex = indices[i];
        link.devType = devTypeFromProduct(summary.product);
        link.isConnected = true;
        MeterStatus status;
        MeterParam block;
        if (queryStatus(link, status)) {
            // The test's block names the test recorded; a logger without one has its settings.
            const bool read = status.holdsTest()            ? readParamBlock(link, kReadTestBlock, block)
                              : status.holdsSettingBlock() ? readParamBlock(link, kReadSettingBlock, block)
                                                           : false;
            // A failed block read leaves serial and test name empty, but the state is still set
            // from the status.
            if (read) {
                summary.serial = serialOf(block);
                summary.testName = testNameUtf8(block);
            }
            summary.state = !status.holdsTest()             ? LoggerState::NoTest
                            : status.recordingActive != 0 ? LoggerState::Recording
                                                          : LoggerState::Stopped;
        }
        // Closed on every path, including a failed status query, which leaves the state at its
        // default.
        link.closeHandle();
        out.push_back(std::move(summary));
    }
    return out;
}

} // namespace vl
