// Discovery, identification, the lazy open and the failure rule.
#include "device/logger_protocol.h"
#include "device/logger_survey.h"
#include "device_test_support.h"

#include <gtest/gtest.h>

namespace vl::test {
namespace {

// Each product string maps to a model code by its leading characters. "QD310B" and "QD310B-2" give
// 4 rather than the 1 of "QD310", so the longer prefix is tried first. "xQD310" gives 0, so the
// match is anchored at the start. "qd310" gives 0, so case matters.
TEST(ProductPrefix, LongerPrefixesWinAndOnlyAtTheStart) {
    const struct {
        const char *product;
        int devType;
    } cases[] = {
        {"QD310B", 4},    {"QD310B-2", 4}, {"QD3100", 1}, {"QD310", 1}, {"QD318", 10}, {"QD708", 7},
        {"QD308", 9},     {"QD315", 2},    {"QD311", 3},  {"QD313", 5}, {"QD4899", 6}, {"QD4000", 8},
        {"QD520 V2", 11}, {"QD999", 0},    {"xQD310", 0}, {"qd310", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(devTypeFromProduct(c.product), c.devType) << c.product;
}

// The expected indices {0, 4} show that the bridge, "xQD310" and the logger whose product query
// fails still hold bus positions 1 to 3. They are skipped, not removed from the numbering. Only
// exact-case "QD" names that answer the product query become candidates.
TEST(Enumeration, KeepsOnlyQdStringsWithTheirBusIndices) {
    Bench b;
    b.attach(1);
    b.bus.attachOther("USB HID Bridge");
    b.bus.attachOther("xQD310");
    b.attach(6).productQueryFails = true;
    b.attach(4);
    b.bus.attachOther("qd310");
    // The foreign product ID comes after "qd310" at position 5, so it cannot shift any index that
    // is checked here.
    b.attach(8).productId = 0x1234; // other IDs are not even counted
    b.session.link.enumerateLoggers();
    EXPECT_EQ(b.session.link.candidateNames, (std::vector<std::string>{"QD310", "QD310B"}));
    EXPECT_EQ(b.session.link.candidateIndices, (std::vector<int>{0, 4}));
}

// The list offers only the two loggers. Position 1 still resolves to bus index 2 because the
// bridge sits at index 1 between them.
TEST(Connect, ChoosingTheSecondLoggerOpensItsBusIndex) {
    Bench b;
    b.attach(1);
    b.bus.attachOther("USB HID Bridge");
    EmulatedLogger &second = b.attach(6);
    b.ui.choice = 1;
    ASSERT_TRUE(b.link());
    ASSERT_EQ(b.ui.choiceLists.size(), 1u);
    EXPECT_EQ(b.ui.choiceLists[0], (std::vector<std::string>{"QD310", "QD4899"}));
    EXPECT_EQ(b.session.link.deviceIndex, 2);
    EXPECT_EQ(b.session.devType(), 6);
    EXPECT_FALSE(b.session.link.isOpen) << "Connect leaves the open to the first operation";
    // The path is taken from the chosen bus index only here, on the lazy open, not in Connect.
    ASSERT_TRUE(b.session.link.ensureOpen());
    EXPECT_EQ(b.session.link.devicePath, second.path());
}

// Choice 0 connects. Then a cancel (-1) and a position of 2, one past the two-entry list, are each
// refused. Each refusal resets the model code to 0, the device index to -1 and statusOk.
TEST(Connect, FailsWithoutChoiceAndDropsToIdle) {
    Bench b;
    b.attach(1);
    b.attach(2);
    b.ui.choice = 0;
    ASSERT_TRUE(b.session.connectCommand());
    EXPECT_EQ(b.ui.messages.back(), (Shown{"Connected to the device.", MessageIcon::Information}));
    EXPECT_TRUE(b.session.statusOk);

    b.session.disconnectCommand();
    EXPECT_EQ(b.session.devType(), 1) << "Disconnect keeps the model";
    for (int cancelled : {-1, 2}) { // cancel, or a position past the list
        b.ui.choice = cancelled;
        EXPECT_FALSE(b.session.connectCommand());
        EXPECT_EQ(b.ui.messages.back(), (Shown{"Not found a valid device!", MessageIcon::Warning}));
        EXPECT_FALSE(b.session.isConnected());
        EXPECT_EQ(b.session.devType(), 0);
        EXPECT_EQ(b.session.link.deviceIndex, -1);
        EXPECT_FALSE(b.session.statusOk);
    }
}

// "QD999" passes the "QD" filter but matches no known prefix, so it gets code 0. Code 0 alone is
// not treated as a failed connect.
TEST(Connect, UnknownQdModelConnectsAsCodeZero) {
    Bench b;
    b.attach(0); // "QD999"
    ASSERT_TRUE(b.link());
    EXPECT_EQ(b.session.devType(), 0);
    EXPECT_TRUE(b.session.link.isConnected);
}

// On the first open the get-report timeout is 0, the set-report timeout is 1000, and 300 ms are
// slept on the emulated clock. A second ensureOpen on an open link adds no sleep.
TEST(Open, SetsTimeoutsAndSettlesOnceUntilClosed) {
    Bench b;
    b.attach(1);
    ASSERT_TRUE(b.link());
    HidLink &link = b.session.link;
    ASSERT_TRUE(link.ensureOpen());
    EXPECT_EQ(b.bus.getReportTimeout, 0u);
    EXPECT_EQ(b.bus.setReportTimeout, 1000u);
    EXPECT_EQ(b.clock.sleptMs(), 300);
    ASSERT_TRUE(link.ensureOpen());
    EXPECT_EQ(b.clock.sleptMs(), 300) << "an open link is not reopened";
    // closeHandle must both release the bus handle and reset handle to kNoHandle, or the next
    // ensureOpen would trust a dead handle.
    link.closeHandle();
    EXPECT_EQ(b.bus.openHandles(), 0);
    EXPECT_EQ(link.handle, kNoHandle);
}

TEST(FailureRule, FailedTransferClosesButStaysConnected) {
    Bench b;
    b.attach(3);
    ASSERT_TRUE(b.link());
    MeterStatus s;
    // The fault hits the single status transfer. Closing the handle is the whole penalty: the
    // index, model and connected flag survive for the reopen below.
    b.bus.injectFault(FaultKind::FailTransfer);
    EXPECT_FALSE(queryStatus(b.session.link, s));
    EXPECT_FALSE(b.session.link.isOpen);
    EXPECT_EQ(b.bus.openHandles(), 0);
    EXPECT_TRUE(b.session.link.isConnected);
    EXPECT_EQ(b.session.link.deviceIndex, 0);
    EXPECT_EQ(b.session.devType(), 3);
    // The next operation reopens the same logger lazily.
    EXPECT_TRUE(queryStatus(b.session.link, s));
    EXPECT_TRUE(b.session.link.isOpen);
}

// Unplugging after Connect makes the lazy open inside refreshQuery fail before any transfer. The
// handle stays kNoHandle, the session stays connected, and nothing is shown.
TEST(FailureRule, OpenThatFailsMakesTheFirstTransferFail) {
    Bench b;
    EmulatedLogger &l = b.attach(1);
    ASSERT_TRUE(b.link());
    b.bus.unplug(l);
    b.ui.messages.clear();
    EXPECT_FALSE(b.session.refreshQuery());
    EXPECT_EQ(b.session.link.handle, kNoHandle);
    EXPECT_TRUE(b.session.isConnected());
    EXPECT_TRUE(b.ui.messages.empty()) << "the status query is silent";
}

TEST(DeviceChange, RemovalClosesAndReplugRunsConnectAgain) {
    Bench b;
    // Model 5 is attached first, so choice 0 picks "QD313" both on the first Connect and on the
    // one the replug triggers.
    EmulatedLogger &l = b.attach(5);
    b.attach(1);
    b.ui.choice = 0;
    ASSERT_TRUE(b.session.connectCommand());
    ASSERT_TRUE(b.session.link.isOpen);

    // Unplugged in the middle of a query: the transfer fails, the link stays connected.
    b.bus.injectFault(FaultKind::Unplug);
    EXPECT_FALSE(b.session.refreshQuery());
    EXPECT_FALSE(b.session.link.isOpen);
    EXPECT_TRUE(b.session.isConnected());
    // Handling the removal that the fault queued only closes the link; it does not disconnect.
    b.session.processDeviceChanges();
    EXPECT_TRUE(b.session.isConnected());

    b.ui.messages.clear();
    b.ui.choice = 0;
    b.bus.replug(l);
    b.session.processDeviceChanges();
    ASSERT_EQ(b.ui.choiceLists.back(), (std::vector<std::string>{"QD313", "QD310"}));
    EXPECT_EQ(b.ui.messages.back(), (Shown{"Connected to the device.", MessageIcon::Information}));
    EXPECT_EQ(b.session.devType(), 5);
    EXPECT_TRUE(b.session.link.isOpen) << "Connect re-read the parameters";
}

// With nobody to answer (hands-free downloads on), a replugged logger among look-alikes is
// taken back by its path without the Select Device question, and Connect's message is told,
// not shown in a box that would hold everything up.
TEST(DeviceChange, UnattendedReplugTakesTheSameLoggerWithoutABox) {
    // Three demo loggers of model 1 look alike by name, so only the device path tells them apart.
    // Choice 1 picks the middle one.
    Bench b;
    attachDemoLogger(b.bus, 1, b.clock.utcSeconds());
    EmulatedLogger &second = attachDemoLogger(b.bus, 1, b.clock.utcSeconds());
    attachDemoLogger(b.bus, 1, b.clock.utcSeconds());
    b.ui.choice = 1;
    ASSERT_TRUE(b.session.connectCommand());
    const std::string path = b.session.link.devicePath;
    b.ui.isUnattended = true;
    b.ui.messages.clear();
    b.ui.choiceLists.clear();
    // If the arrival wrongly asked the Select Device question, choice 2 would take the third
    // logger, and the path check below would fail.
    b.ui.choice = 2; // a question would take another logger
    b.bus.unplug(second);
    b.bus.replug(second);
    b.session.processDeviceChanges();
    EXPECT_TRUE(b.ui.choiceLists.empty()) << "asked which logger";
    EXPECT_TRUE(b.ui.messages.empty()) << b.ui.messages.front().text;
    EXPECT_EQ(b.ui.told, (std::vector<Shown>{{"Connected to the device.", MessageIcon::Information}}));
    ASSERT_TRUE(b.session.isConnected());
    EXPECT_EQ(b.session.link.devicePath, path);

    // The logger gone again by the time it is looked for: told too, and not connected.
    b.ui.told.clear();
    // The handle is closed first so the arrival for the saved path has to look the logger up
    // afresh. Because it is unplugged, that lookup fails and the warning is told rather than
    // shown.
    b.session.link.closeHandle();
    b.bus.unplug(second);
    b.session.onDeviceChange({DeviceChangeKind::Arrival, path});
    EXPECT_FALSE(b.session.isConnected());
    EXPECT_TRUE(b.ui.messages.empty());
    EXPECT_EQ(b.ui.told, (std::vector<Shown>{{"Not found a valid device!", MessageIcon::Warning}}));
}

// Three demo loggers of one model differ as real ones do, and the survey that the Select
// Device list shows tells them apart: serial, test name and state, in enumeration order.
TEST(Survey, TellsLookAlikeLoggersApart) {
    Bench b;
    for (int i = 0; i < 3; ++i)
        attachDemoLogger(b.bus, 1, b.clock.utcSeconds());
    // The logger is attached directly on the bus, with no Bench setup, so it holds no setting or
    // test block and reads as NoTest with an empty serial and name.
    b.bus.attach(4); // a new logger: no blocks at all
    b.session.link.enumerateLoggers();
    // Results come back in candidate order: bus indices 0 to 3, matching the rows of expected.
    const std::vector<LoggerSummary> found = surveyLoggers(b.bus, b.clock, b.session.link.candidateIndices,
                                                            b.session.link.candidateNames);
    ASSERT_EQ(found.size(), 4u);
    const struct {
        const char *product, *serial, *testName;
        LoggerState state;
    } expected[] = {
        {"QD310", "EM10001111", "Demo warehouse", LoggerState::Recording},
        {"QD310", "EM10101111", "Demo cold room", LoggerState::Recording},
        {"QD310", "EM10201111", "Demo loading bay", LoggerState::Stopped},
        {"QD310B", "", "", LoggerState::NoTest},
    };
    for (size_t i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].product, expected[i].product);
        EXPECT_EQ(found[i].serial, expected[i].serial);
        EXPECT_EQ(found[i].testName, expected[i].testName);
        EXPECT_EQ(found[i].state, expected[i].state);
    }
    EXPECT_EQ(b.bus.openHandles(), 0) << "every logger is closed again";

    // A logger that does not answer is listed as such.
    b.bus.injectFault(FaultKind::FailTransfer, 1, 100);
    const std::vector<LoggerSummary> silent = surveyLoggers(b.bus, b.clock, {0}, {"QD310"});
    ASSERT_EQ(silent.size(), 1u);
    EXPECT_EQ(silent[0].state, LoggerState::NoAnswer);
    EXPECT_STREQ(loggerStateWord(silent[0].state), "not answering");
}

// Replugging the logger at bus index 1 queues events for a path other than the connected one. The
// open link and the message count are untouched.
TEST(DeviceChange, OtherPathsAndDisconnectedLinksChangeNothing) {
    Bench b;
    b.attach(1);
    EmulatedLogger &other = b.attach(2);
    b.ui.choice = 0;
    ASSERT_TRUE(b.session.connectCommand());
    size_t shown = b.ui.messages.size();
    b.bus.unplug(other);
    b.bus.replug(other);
    b.session.processDeviceChanges();
    EXPECT_TRUE(b.session.link.isOpen);
    EXPECT_EQ(b.ui.messages.size(), shown);

    // Paths compare ignoring case.
    b.session.onDeviceChange({DeviceChangeKind::Removal, "EMULATED/HIDRAW0"});
    // The upper-case path still matches the connected logger's path, so the removal closes it.
    EXPECT_FALSE(b.session.link.isOpen);

    b.session.disconnectCommand();
    // After Disconnect there is no link to restore, so even an arrival for the old path connects
    // nothing and shows nothing.
    b.session.onDeviceChange({DeviceChangeKind::Arrival, "emulated/hidraw0"});
    EXPECT_FALSE(b.session.isConnected());
    EXPECT_EQ(b.ui.messages.size(), shown);
}

// The logger claims a 4096-byte output report, but the send length is cut to kReportBufferSize,
// the size of ReportBuffer.
TEST(Framing, OutputReportLengthIsCappedAtTheBuffer) {
    Bench b;
    EmulatedLogger &l = b.attach(1);
    l.outputReportLength = 4096;
    ASSERT_TRUE(b.link());
    ReportBuffer buf{};
    buf[0] = kReportStopRecording;
    ASSERT_TRUE(b.session.link.ensureOpen());
    ASSERT_TRUE(b.session.link.sendOutputReport(buf));
    EXPECT_EQ(b.bus.transfers().back().length, kReportBufferSize);
}

} // namespace
} // namespace vl::test
