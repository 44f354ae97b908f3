// Status query, parameter blocks, clock and stop: the frames on the wire and the commands.
#include "device/logger_protocol.h"
#include "device/poll_rules.h"
#include "device_test_support.h"
#include "model/byte_order.h"
#include "model/model_table.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vl::test {
namespace {

// Builds an expected frame of length bytes: head copied to the front and zeros after. head must
// not be longer than length, since std::copy writes past the vector without checking.
std::vector<uint8_t> frame(std::initializer_list<uint8_t> head, int length) {
    std::vector<uint8_t> f(static_cast<size_t>(length), 0);
    std::copy(head.begin(), head.end(), f.begin());
    return f;
}

// ---- status ---------------------------------------------------------------------

TEST(StatusQuery, RequestsReportFiveAndConvertsTheWireOrder) {
    // The clock offset makes the logger's clock read 0x12345678 at query time. The single 65-byte
    // Get carries report ID 5, then the clock big-endian at bytes 1 to 4, then the record count 45
    // as 0x00 0x2D. The host fields hold the same values in native order.
    Bench b;
    EmulatedLogger &l = b.attach(1);
    finishedTest(1, 45, l);
    l.clockOffset = 0x12345678 - static_cast<int64_t>(b.clock.utcSeconds());
    ASSERT_TRUE(b.link());
    ASSERT_TRUE(b.session.refreshQuery());
    std::vector<Exchange> t = b.bus.transfers();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].kind, Exchange::Kind::Get);
    EXPECT_EQ(t[0].length, 65);
    const std::vector<uint8_t> &r = t[0].bytes;
    EXPECT_EQ(r[0], 5);
    EXPECT_EQ(std::vector<uint8_t>(r.begin() + 1, r.begin() + 7),
              (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78, 0x00, 45}));
    EXPECT_EQ(+b.session.status.clock, 0x12345678u);
    EXPECT_EQ(+b.session.status.recordCount, 45);
    // With a finished test but no setting block, the flags read 2.
    EXPECT_EQ(b.session.status.blockFlags, 2);
    EXPECT_EQ(+b.session.status.alarmLow, 0); // no setting block: nothing in force
    EXPECT_TRUE(b.session.statusValid);
    EXPECT_EQ(b.ui.readingsRedrawn, 1);
}

// Which wire offsets of the status block each model reverses; the query decodes with
// the connected logger's model.
TEST(StatusQuery, ConvertsTheFieldsOfEachModel) {
    // swapped16 lists, per model, the status-block offsets (after the ID byte) of 16-bit fields
    // sent big-endian. The alarms are set to distinct non-zero bytes so a swap is visible. For
    // model 7, offset 8 is unlisted and must be copied as is, while for model 10 it is reversed.
    const struct {
        int devType;
        std::vector<int> swapped16;
    } cases[] = {
        {7, {4, 6, 10, 12}},
        {9, {4, 6, 10, 12}},
        {10, {4, 6, 8, 10, 12, 14, 16}},
        {2, {4, 6, 8, 10, 12, 14, 16, 29}},
        {8, {4, 6, 8, 10, 12, 14, 16, 23, 25, 27}},
        {6, {4, 6, 8, 10, 12, 14, 16, 23, 25, 27, 29}},
    };
    for (const auto &c : cases) {
        Bench b;
        EmulatedLogger &l = b.attach(c.devType);
        finishedTest(c.devType, 45, l);
        l.holdsSetting = true;
        l.settingBlock.alarmLow = 0x0102;
        l.settingBlock.alarmHigh = 0x0304;
        l.settingBlock.humidityAlarmLow = 0x0506;
        l.settingBlock.humidityAlarmHigh = 0x0708;
        ASSERT_TRUE(b.link());
        ASSERT_TRUE(b.session.refreshQuery());
        std::vector<Exchange> t = b.bus.transfers();
        const uint8_t *wire = t[0].bytes.data() + 1;
        // Reading the host struct as bytes relies on its layout matching the wire offsets of the
        // block.
        const uint8_t *h = reinterpret_cast<const uint8_t *>(&b.session.status);
        // The leading 4-byte clock is reversed on every model.
        EXPECT_EQ(readLE32(h), readBE32(wire)) << c.devType;
        for (int o = 4; o < 31; ++o) {
            auto has = [&](int x) {
                return std::find(c.swapped16.begin(), c.swapped16.end(), x) != c.swapped16.end();
            };
            // For a listed offset o, host byte o equals wire byte o+1. The second byte of that
            // pair (o+1) is skipped by the has(o - 1) test. Any other offset must match the wire
            // unchanged.
            if (has(o)) {
                EXPECT_EQ(h[o], wire[o + 1]) << "model " << c.devType << " offset " << o;
            } else if (!has(o - 1)) {
                EXPECT_EQ(h[o], wire[o]) << "model " << c.devType << " offset " << o;
            }
        }
    }
}

TEST(StatusQuery, ShortReportLeavesTheRestZero) {
    Bench b;
    EmulatedLogger &l = b.attach(1);
    finishedTest(1, 45, l);
    ASSERT_TRUE(b.link());
    // The first full query fills every field, so zeros after the short one prove the rest is
    // cleared, not kept.
    b.session.refreshQuery();
    b.bus.injectFault(FaultKind::ShortReport, 1, 1, 7); // ID, clock and record count only
    ASSERT_TRUE(b.session.refreshQuery());
    // The 7-byte report still holds the record count at bytes 5 and 6, so it stays 45. Fields
    // beyond the report read 0.
    EXPECT_EQ(+b.session.status.recordCount, 45);
    EXPECT_EQ(+b.session.status.primaryReading, 0);
    EXPECT_EQ(b.session.status.blockFlags, 0);
}

TEST(StatusQuery, FailureKeepsTheLastGoodBlock) {
    Bench b;
    EmulatedLogger &l = b.attach(1);
    finishedTest(1, 45, l);
    ASSERT_TRUE(b.link());
    ASSERT_TRUE(b.session.refreshQuery());
    // The logger now holds 50 records, so a kept 45 proves the failed query left the old block in
    // place.
    l.loadFinishedTest(l.testBlock, 50);
    b.bus.injectFault(FaultKind::FailTransfer);
    EXPECT_FALSE(b.session.refreshQuery());
    EXPECT_FALSE(b.session.statusOk);
    EXPECT_EQ(+b.session.status.recordCount, 45);
    // The count of 1 is from the first query: a failed one neither redraws nor clears the
    // readings.
    EXPECT_EQ(b.ui.readingsRedrawn, 1);
}

TEST(Polling, IntervalRuleOverTheHalfSecondTimer) {
    // A last of -1 means never polled, so the first tick is always due.
    EXPECT_TRUE(pollDue(0, -1, 5));
    // Interval 1: every second tick; interval 0: every tick.
    int64_t last = -1;
    int queries = 0;
    for (int64_t now = 0; now < 5000; now += kPollTimerMs)
        if (pollDue(now, last, 1))
            last = now, ++queries;
    // Ten ticks from 0 to 4500: with interval 1, polls fall at 0, 1000, 2000, 3000 and 4000.
    EXPECT_EQ(queries, 5);
    last = -1;
    queries = 0;
    for (int64_t now = 0; now < 5000; now += kPollTimerMs)
        if (pollDue(now, last, 0))
            last = now, ++queries;
    EXPECT_EQ(queries, 10);
}

// onPollTimer queries only when the session is connected, its first argument is true, pollAllowed
// is set and pollDue agrees. Each check is shown failing alone before the one that passes.
TEST(Polling, TickQueriesOnlyWhenConnectedAllowedAndDue) {
    Bench b;
    EmulatedLogger &l = b.attach(1);
    finishedTest(1, 45, l);
    b.session.onPollTimer(true, 1);
    EXPECT_EQ(b.bus.transferCount(), 0) << "not connected";
    ASSERT_TRUE(b.link());
    b.session.onPollTimer(false, 1);
    b.session.pollAllowed = false;
    b.session.onPollTimer(true, 1);
    EXPECT_EQ(b.bus.transferCount(), 0);
    b.session.pollAllowed = true;
    b.session.onPollTimer(true, 1);
    EXPECT_EQ(b.bus.transferCount(), 1);
    EXPECT_TRUE(b.session.statusOk);
    EXPECT_EQ(b.ui.controlsUpdated, 1);
    // 500 ms after the last query, interval 1 is not yet due.
    b.clock.advanceMs(500);
    b.session.onPollTimer(true, 1);
    EXPECT_EQ(b.bus.transferCount(), 1);
    b.clock.advanceMs(500);
    // 1000 ms after the last query a query is due, and the injected fault makes it fail. The
    // failure clears statusOk but keeps the connection.
    b.bus.injectFault(FaultKind::FailTransfer);
    b.session.onPollTimer(true, 1);
    EXPECT_FALSE(b.session.statusOk);
    EXPECT_TRUE(b.session.isConnected());
    b.clock.advanceMs(1000);
    b.session.onPollTimer(true, 1);
    EXPECT_TRUE(b.session.statusOk) << "polling resumes by itself";
}

TEST(StatusIndicator, HealthyLinkBlinksAndFailuresShowSteadyPictures) {
    StatusBlinker blink;
    std::vector<std::pair<int64_t, int>> seen;
    for (int64_t t = 0; t <= 1700; t += kBlinkTimerMs)
        if (blink.tick(true, true, t))
            seen.emplace_back(t, blink.shown());
    // Lit from 0 to 500 inclusive, dark at 600 through 900, lit again at 1000, dark at 1600.
    EXPECT_EQ(seen, (std::vector<std::pair<int64_t, int>>{{0, 1}, {600, 7}, {1000, 1}, {1600, 7}}));
    // With failures, pick shows a steady picture: kPictureDark for a failed query on a live
    // connection and kPictureOffline once disconnected.
    EXPECT_EQ(blink.pick(false, true, 2000), kPictureDark);
    EXPECT_EQ(blink.pick(false, false, 2100), kPictureOffline);
    EXPECT_EQ(blink.pick(true, true, 2200), kPictureLit) << "a good query starts a fresh lit phase";
}

// ---- parameter blocks -------------------------------------------------------------

TEST(ReadParamBlock, ChunksAreRetriedUntilTheirSequenceArrives) {
    // The fault answers the first chunk with a wrong sequence wrong times, and each wrong answer
    // is requested again. For 0 to 3 the read succeeds after 2 + wrong requests. At 4 it gives up
    // after four requests for chunk 0, closes the link and leaves the sentinel address 77
    // untouched.
    for (int wrong : {0, 3, 4}) {
        Bench b;
        EmulatedLogger &l = b.attach(1);
        MeterParam test = finishedTest(1, 45, l);
        ASSERT_TRUE(b.link());
        ASSERT_TRUE(b.session.link.ensureOpen());
        MeterParam target;
        target.address = 77;
        b.bus.injectFault(FaultKind::WrongSequence, 1, wrong);
        bool ok = readParamBlock(b.session.link, kReadTestBlock, target);
        std::vector<Exchange> t = b.bus.transfers();
        if (wrong < 4) {
            ASSERT_TRUE(ok) << wrong;
            EXPECT_EQ(t.size(), static_cast<size_t>(2 + wrong));
            EXPECT_EQ(paramBytes(target), paramBytes(test));
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(t.size(), 4u) << "four requests for the first chunk, then give up";
            EXPECT_EQ(target.address, 77) << "a failed read leaves the target alone";
            EXPECT_FALSE(b.session.link.isOpen);
        }
        // Every request, repeat or not, is report 7 with the 65-byte length.
        for (const Exchange &e : t) {
            EXPECT_EQ(e.bytes[0], 7);
            EXPECT_EQ(e.length, 65);
        }
    }
}

// The setting block goes out as report 6 in two chunks. Byte 1 is the sequence and block data
// starts at byte 2: chunk 0 holds bytes 0 to 58, chunk 1 starts at byte 59. On model 2, -480 is
// 0xFE20, and 16-bit fields such as totalRecords and modelWord1 go high byte first. modelWord3 is
// left in host order, so its low byte 0x66 comes first.
TEST(ReadParamBlock, ChunksCarryTheBlockInWireOrder) {
    Bench b;
    EmulatedLogger &l = b.attach(2);
    MeterParam s;
    s.address = 9;
    s.totalRecords = 0x0102;
    s.settingTime = 0x0A0B0C0D;
    s.timeZoneMinutes = -480;
    s.modelWord1 = 0x3344;
    s.modelWord3 = 0x5566; // not converted on model 2
    l.settingBlock = s;
    l.holdsSetting = true;
    ASSERT_TRUE(b.link());
    MeterParam got;
    ASSERT_TRUE(readParamBlock(b.session.link, kReadSettingBlock, got));
    std::vector<Exchange> t = b.bus.transfers();
    ASSERT_EQ(t.size(), 2u);
    const std::vector<uint8_t> &c0 = t[0].bytes;
    const std::vector<uint8_t> &c1 = t[1].bytes;
    EXPECT_EQ(c0[0], 6);
    EXPECT_EQ(c0[1], 0);
    EXPECT_EQ(c0[2], 9);         // block byte 0
    EXPECT_EQ(c0[2 + 49], 0xFE); // -480 big-endian
    EXPECT_EQ(c0[2 + 50], 0x20);
    EXPECT_EQ(c0[2 + 51], 0x01); // totalRecords
    EXPECT_EQ(c0[2 + 52], 0x02);
    EXPECT_EQ(c1[1], 1);
    EXPECT_EQ(c1[2 + 66 - 59], 0x0A); // settingTime, first byte
    EXPECT_EQ(c1[2 + 81 - 59], 0x33); // modelWord1 big-endian
    EXPECT_EQ(c1[2 + 85 - 59], 0x66); // modelWord3 as it is
    // Converting back on receipt gives a block identical byte for byte to what the logger held.
    EXPECT_EQ(paramBytes(got), paramBytes(s));
}

// On model 2 the block is stamped with local time: 1700000000 - (-480 × 60) = 1700028800. The
// stamp is written into the caller's block as well as onto the wire.
TEST(WriteParamBlock, SendsTwoChunksAndStampsLocalTimeOnModelTwo) {
    Bench b;
    b.attach(2);
    ASSERT_TRUE(b.link());
    MeterParam block;
    block.totalRecords = 0xFFFF;
    block.alarmHigh = 0x02EE;
    block.testRecords = 0x1234; // sent as the host holds it
    ASSERT_TRUE(writeParamBlock(b.session.link, block, 1700000000, -480));
    const uint32_t local = 1700000000 + 28800;
    EXPECT_EQ(+block.settingTime, local);
    std::vector<Exchange> t = b.bus.transfers();
    ASSERT_EQ(t.size(), 2u);
    // Two report-2 frames with sequences 0 and 1, each the 65-byte input report length.
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(t[k].kind, Exchange::Kind::Send);
        EXPECT_EQ(t[k].length, 65) << "reports 1 and 2 go with the input report length";
        EXPECT_EQ(t[k].bytes[0], 2);
        EXPECT_EQ(t[k].bytes[1], k);
    }
    EXPECT_EQ(t[0].bytes[2 + 51], 0xFF);
    EXPECT_EQ(t[1].bytes[2 + 59 - 59], 0x02); // alarmHigh opens the second chunk
    EXPECT_EQ(t[1].bytes[2 + 60 - 59], 0xEE);
    uint8_t stamp[4];
    writeBE32(stamp, local);
    EXPECT_TRUE(std::equal(stamp, stamp + 4, t[1].bytes.begin() + 2 + 66 - 59));
    EXPECT_EQ(t[1].bytes[2 + 75 - 59], 0x34); // testRecords little-endian, untouched
    // Bytes 88-117 of the wire are padding.
    for (int i = 2 + 88 - 59; i < 65; ++i)
        EXPECT_EQ(t[1].bytes[i], 0) << i;
}

// Report 1 carries the time big-endian in bytes 1 to 4 and the zone in bytes 5 and 6. Model 2 gets
// local time (UTC + 28800 for -480) with zero zone bytes. Models 8, 7 and 11 get UTC plus -480 as
// 0xFE 0x20. Model 1 gets UTC and no zone.
TEST(SetClock, ZoneBytesFollowTheModel) {
    const struct {
        int devType;
        uint32_t sent;
        uint8_t zone5, zone6;
    } cases[] = {
        {2, 1700000000 + 28800, 0, 0}, {8, 1700000000, 0xFE, 0x20}, {7, 1700000000, 0xFE, 0x20},
        {11, 1700000000, 0xFE, 0x20},  {1, 1700000000, 0, 0},
    };
    for (const auto &c : cases) {
        Bench b;
        EmulatedLogger &l = b.attach(c.devType);
        ASSERT_TRUE(b.link());
        ASSERT_TRUE(setClock(b.session.link, 1700000000, -480));
        uint8_t be[4];
        writeBE32(be, c.sent);
        std::vector<uint8_t> expected = frame({1, be[0], be[1], be[2], be[3], c.zone5, c.zone6}, 65);
        ASSERT_EQ(b.bus.transfers().size(), 1u);
        EXPECT_EQ(b.bus.transfers()[0].bytes, expected) << "model " << c.devType;
        // The logger's clock afterwards reads exactly the value sent, local or UTC.
        EXPECT_EQ(l.loggerClock(b.clock.utcSeconds()), c.sent);
    }
}

// Unplugged after Connect, the lazy open fails, so setClock returns false before sending a frame.
TEST(SetClock, ClosedHandleSendsNothing) {
    Bench b;
    EmulatedLogger &l = b.attach(1);
    ASSERT_TRUE(b.link());
    b.bus.unplug(l);
    EXPECT_FALSE(setClock(b.session.link, 1700000000, 0));
    EXPECT_TRUE(b.bus.transfers().empty());
}

// ---- commands -----------------------------------------------------------------------

TEST(ReadParameters, FollowsTheBlockFlags) {
    const struct {
        bool setting, test;
        int settingShows, settingClears, testShows, testClears, transfers;
    } cases[] = {
        {true, true, 1, 0, 1, 0, 5},
        {true, false, 1, 0, 0, 1, 3},
        {false, true, 0, 1, 1, 0, 3},
        {false, false, 0, 0, 0, 0, 1},
    };
    for (const auto &c : cases) {
        Bench b;
        EmulatedLogger &l = b.attach(1);
        if (c.test)
            finishedTest(1, 45, l);
        l.holdsSetting = c.setting;
        l.settingBlock.address = 5;
        ASSERT_TRUE(b.link());
        b.session.readParametersCommand();
        EXPECT_TRUE(b.session.statusOk);
        EXPECT_EQ(b.ui.settingShows, c.settingShows);
        EXPECT_EQ(b.ui.settingClears, c.settingClears);
        EXPECT_EQ(b.ui.testShows, c.testShows);
        EXPECT_EQ(b.ui.testClears, c.testClears);
        EXPECT_EQ(b.bus.transferCount(), c.transfers);
        if (c.setting) {
            EXPECT_EQ(b.session.settingBlock.address, 5);
        }
        if (!c.setting && !c.test) {
            EXPECT_EQ(b.ui.messages,
                      (std::vector<Shown>{{"Instrument has no parameters, \nit may be a new device!",
                                           MessageIcon::Warning}}));
        } else {
            EXPECT_TRUE(b.ui.messages.empty());
        }
    }
}

TEST(ReadParameters, FailedSettingBlockSkipsTheTestBlock) {
    Bench b;
    EmulatedLogger &l = b.attach(1);
    finishedTest(1, 45, l);
    l.holdsSetting = true;
    ASSERT_TRUE(b.link());
    // The status query is transfer 1, so failing transfer 2 aborts before the test block is read.
    // Nothing is shown and statusOk stays true.
    b.bus.injectFault(FaultKind::FailTransfer, 2); // first chunk of the setting block
    EXPECT_FALSE(b.session.readParametersCommand());
    EXPECT_EQ(b.bus.transferCount(), 2);
    EXPECT_EQ(b.ui.testShows, 0);
    EXPECT_TRUE(b.ui.messages.empty());
    EXPECT_TRUE(b.session.statusOk) << "the status query itself went through";
}

// For model 4 the stored copy is stamped with the current UTC seconds, not local time as on model
// 2. pollAllowed is switched off beforehand to prove the command turns it back on.
TEST(SetParameters, WritesTheEditedCopyAndReportsTheStartMode) {
    for (uint8_t startMode : {0, 1}) {
        Bench b;
        EmulatedLogger &l = b.attach(4);
        ASSERT_TRUE(b.link());
        MeterParam edited;
        edited.address = 12;
        edited.totalRecords = 500;
        edited.intervalValue = 1;
        edited.startMode = startMode;
        b.ui.edited = edited;
        b.session.pollAllowed = false;
        ASSERT_TRUE(b.session.setParametersCommand());
        EXPECT_TRUE(b.session.pollAllowed);
        EXPECT_EQ(b.session.settingBlock.address, 12);
        EXPECT_EQ(+b.session.settingBlock.settingTime, b.clock.utcSeconds());
        EXPECT_TRUE(l.holdsSetting);
        EXPECT_EQ(l.settingBlock.address, 12);
        // Start mode 1 starts recording at once, and the test block is read back with the new
        // address. Mode 0 waits for the button, which pressButton then provides.
        EXPECT_EQ(l.recording, startMode != 0);
        if (startMode) {
            EXPECT_EQ(b.session.testBlock.address, 12);
            EXPECT_EQ(b.ui.messages.back(),
                      (Shown{"The meter is recording data...", MessageIcon::Information}));
        } else {
            EXPECT_EQ(b.ui.messages.back(),
                      (Shown{"To recording data,you must press the button on the meter.",
                             MessageIcon::Information}));
            l.pressButton(b.clock.utcSeconds());
            EXPECT_TRUE(l.recording);
        }
    }
}

TEST(SetParameters, CancelOrFailedWriteLeavesTheBlockAndAllowsPolling) {
    Bench b;
    b.attach(1);
    ASSERT_TRUE(b.link());
    b.session.settingBlock.address = 3;
    b.session.pollAllowed = false;
    // With no edited block set on the ui, the edit counts as cancelled: nothing is sent, but
    // polling is re-allowed.
    EXPECT_FALSE(b.session.setParametersCommand()); // cancelled
    EXPECT_TRUE(b.session.pollAllowed);
    EXPECT_EQ(b.bus.transferCount(), 0);

    MeterParam edited;
    edited.address = 40;
    b.ui.edited = edited;
    b.session.pollAllowed = false;
    // Failing the second transfer makes the write fail. The session keeps address 3, nothing is
    // shown, and the failure rule leaves the link closed.
    b.bus.injectFault(FaultKind::FailTransfer, 2);
    EXPECT_FALSE(b.session.setParametersCommand());
    EXPECT_TRUE(b.session.pollAllowed);
    EXPECT_EQ(b.session.settingBlock.address, 3);
    EXPECT_TRUE(b.ui.messages.empty());
    EXPECT_FALSE(b.session.link.isOpen);
}

TEST(SetTime, RefusedWhileRecordingReportedOtherwise) {
    Bench b;
    EmulatedLogger &l = b.attach(8);
    ASSERT_TRUE(b.link());
    b.session.hostZoneMinutes = -480;
    MeterParam s;
    s.totalRecords = 100;
    s.intervalValue = 1;
    l.startRecording(s, b.clock.utcSeconds());
    // The command queries status first, the one transfer counted below, and refuses while the
    // logger records.
    EXPECT_FALSE(b.session.setTimeCommand());
    // The refusal says what to do.
    EXPECT_EQ(b.ui.messages.back(),
              (Shown{"The instrument is doing sampling work,\ncan not set the time!\nStop the recording first "
                     "(Stop Recording), then set the time.",
                     MessageIcon::Warning}));
    EXPECT_EQ(b.bus.transferCount(), 1) << "only the status query";

    l.stopRecording(b.clock.utcSeconds());
    ASSERT_TRUE(b.session.setTimeCommand());
    EXPECT_EQ(b.ui.messages.back(), (Shown{"Set the time OK", MessageIcon::Information}));
    // Model 8 takes the zone from the clock frame's zone bytes, so the logger now holds -480.
    EXPECT_EQ(l.zoneMinutes, -480);

    // Transfer 2, the clock frame after the status query, fails and brings the communication
    // warning.
    b.bus.injectFault(FaultKind::FailTransfer, 2);
    EXPECT_FALSE(b.session.setTimeCommand());
    EXPECT_EQ(b.ui.messages.back(),
              (Shown{"Communication failure,can not set the time!", MessageIcon::Warning}));

    size_t shown = b.ui.messages.size();
    b.bus.injectFault(FaultKind::FailTransfer);
    // statusOk is forced true so that a failed first transfer, the status query, can be shown to
    // leave it untouched.
    b.session.statusOk = true;
    EXPECT_FALSE(b.session.setTimeCommand());
    EXPECT_EQ(b.ui.messages.size(), shown) << "a failed status query is silent";
    EXPECT_TRUE(b.session.statusOk) << "and leaves statusOk alone";
}

// A confirmed stop is followed by the logger's own answer: its status and test block are read
// back, the record parameters and controls show them, and the user is told it stopped.
TEST(StopRecording, AsksSendsStopAndShowsTheStateReadBack) {
    Bench b;
    EmulatedLogger &l = b.attach(1);
    MeterParam s;
    s.totalRecords = 1000;
    s.intervalValue = 1;
    l.startRecording(s, b.clock.utcSeconds() - 100);
    ASSERT_TRUE(b.link());
    // Answering Cancel to the confirmation sends no stop; only the status query ran.
    b.ui.answers = {MessageAnswer::Cancel};
    EXPECT_FALSE(b.session.stopRecordingCommand());
    EXPECT_TRUE(l.recording);
    EXPECT_EQ(b.bus.transferCount(), 1);

    b.session.pollAllowed = false;
    const int shownBefore = b.ui.testShows, updatesBefore = b.ui.controlsUpdated;
    ASSERT_TRUE(b.session.stopRecordingCommand());
    EXPECT_TRUE(b.session.pollAllowed);
    EXPECT_FALSE(l.recording);
    // Recording started 100 s back at interval 1, and the logger reports 101 records once stopped.
    EXPECT_EQ(+l.testBlock.testRecords, 101);
    std::vector<Exchange> t = b.bus.transfers();
    // The count includes the cancelled attempt's query. t[0] is that query, t[1] the new status
    // query, t[2] the stop, t[3] and t[4] test-block chunks, t[5] status, and t[6] and t[7] the
    // test block again.
    ASSERT_EQ(t.size(), 8u) << "status, stop, test block, then status and test block again";
    EXPECT_EQ(t[2].kind, Exchange::Kind::Send);
    // The stop is report 3 padded to the 64-byte output report length, unlike the 65-byte frames
    // around it.
    EXPECT_EQ(t[2].bytes, frame({3, 0}, 64)) << "report 3 goes with the output report length";
    EXPECT_EQ(t[3].bytes[0], 7);
    EXPECT_EQ(t[5].bytes[0], 5);
    EXPECT_EQ(b.ui.messages[b.ui.messages.size() - 2],
              (Shown{"Are you sure to stop recording?", MessageIcon::Question}));
    EXPECT_EQ(b.ui.messages.back(), (Shown{"Recording stopped.", MessageIcon::Information}));
    EXPECT_EQ(+b.session.testBlock.testRecords, 101) << "the record parameters read back";
    EXPECT_EQ(b.ui.testShows, shownBefore + 1);
    EXPECT_GT(b.ui.controlsUpdated, updatesBefore);
    EXPECT_EQ(b.session.status.recordingActive, 0);

    // With the logger already stopped, the command refuses with a warning instead of sending a
    // stop.
    EXPECT_FALSE(b.session.stopRecordingCommand());
    EXPECT_EQ(b.ui.messages.back(),
              (Shown{"The instrument is not recording,\nyou do not need to stop!", MessageIcon::Warning}));

    // A stop sent but not answered afterwards says so rather than claim it worked.
    l.startRecording(s, b.clock.utcSeconds() - 100);
    // The restarted logger accepts the stop, but the reads that follow fail, so the warning says
    // it did not answer.
    b.bus.injectFault(FaultKind::FailTransfer, 5, 3);
    EXPECT_FALSE(b.session.stopRecordingCommand());
    EXPECT_EQ(b.ui.messages.back().icon, MessageIcon::Warning);
    EXPECT_NE(b.ui.messages.back().text.find("did not answer"), std::string::npos) << b.ui.messages.back().text;
}

} // namespace
} // namespace vl::test
