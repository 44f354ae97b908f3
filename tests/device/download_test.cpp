// The data download: frames, progress, pacing, failures, the save and the hand-over.
#include "device/download_plan.h"
#include "device/emulated_recording.h"
#include "device/logger_protocol.h"
#include "device_test_support.h"
#include "model/byte_order.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/record_table.h"
#include "model/texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vl::test {
namespace {

namespace fs = std::filesystem;

// Fixture giving each test a bench, its own scratch folder, and a save dialog that answers with
// `test.QDRec` inside that folder.
class DownloadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder name joins the process id and the test name, so parallel runs and consecutive
        // tests never share files. Any leftover folder is removed before it is made again.
        dir = fs::temp_directory_path() / ("vl_download_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "test.QDRec").string();
        // By default the scripted save dialog answers with this path. Tests that change `savePath`
        // steer the save elsewhere or cancel it.
        b.ui.savePath = path;
    }
    void TearDown() override { fs::remove_all(dir); }

    // The command, the 50 ms trigger and the transfer, as the frame runs them.
    DownloadResult download() {
        // Stops with `NotStarted` when the command is refused, for example because no test is
        // recorded or the question was declined.
        if (!b.session.dataDownloadCommand())
            return DownloadResult::NotStarted;
        // The trigger refuses when no download is pending, as after a disconnect.
        if (!b.session.onDownloadTrigger())
            return DownloadResult::NotStarted;
        EXPECT_FALSE(b.session.pollAllowed) << "no polling between trigger and transfer";
        return b.session.recvTestData();
    }
    // Reads the saved record file whole; a missing file gives an empty vector.
    std::vector<uint8_t> fileBytes() const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The bytes the file should hold after its 96-byte header: n samples of the model's sample
    // size, taken straight from the logger's memory. For model 1 with 45 samples that is 45 × 3 =
    // 135 bytes.
    std::vector<uint8_t> expectedSamples(EmulatedLogger &l, int n) const {
        int s = sampleSize(l.devType());
        std::vector<uint8_t> out(static_cast<size_t>(n * s));
        for (int i = 0; i < n; ++i)
            l.heldSample(i, out.data() + i * s);
        return out;
    }

    Bench b;
    fs::path dir;
    std::string path;
};

// Percent is done/total rounded to nearest, with a floor of 1. For example, 20/45 = 44.4 gives 44
// and 40/45 = 88.9 gives 89. Tiny fractions like 1/21378 would round to 0 but are raised to 1. The
// wait before a page shrinks as the page count grows (3 → 800 ms, 30 → 100, 1084 → 10), but the
// second argument holds it at 100 ms.
TEST(DownloadPlan, PercentAndPacing) {
    EXPECT_EQ(downloadPercent(20, 45), 44);
    EXPECT_EQ(downloadPercent(40, 45), 89);
    EXPECT_EQ(downloadPercent(45, 45), 100);
    EXPECT_EQ(downloadPercent(1, 21378), 1) << "raised to 1";
    EXPECT_EQ(downloadPercent(213, 21378), 1); // 0.996 + 0.5
    EXPECT_EQ(pacingWaitMs(3, false), 800);
    EXPECT_EQ(pacingWaitMs(30, false), 100);
    EXPECT_EQ(pacingWaitMs(1084, false), 10);
    EXPECT_EQ(pacingWaitMs(1084, true), 100);
}

// Traces a whole model-1 download of 45 samples. The pages carry 20, 20 and 5 samples, which is
// why progress is shown at 20, 40 and 45 after the empty entry made before the loop.
TEST_F(DownloadTest, ModelOneFortyFiveSamplesFrameByFrame) {
    EmulatedLogger &l = b.attach(1);
    finishedTest(1, 45, l);
    ASSERT_TRUE(b.link());
    ASSERT_EQ(download(), DownloadResult::Saved);

    EXPECT_EQ(b.ui.messages, (std::vector<Shown>{{"Are you sure to download data?", MessageIcon::Question}}));
    EXPECT_EQ(b.ui.waitTitle, "Downloading, please wait...");
    EXPECT_EQ(b.ui.waitTotal, 45);
    EXPECT_EQ(b.ui.progress, (std::vector<std::pair<std::string, int>>{
                                 {"", 0}, {"44%(20/45)", 40}, {"89%(40/45)", 60}, {"100%(45/45)", 65}}));
    // The frame is disabled for the transfer and enabled again once it ends.
    EXPECT_EQ(b.ui.frameEnabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(b.ui.finished, 1);
    // Settle after the open, then 800 ms before pages 0 and 1 and 100 ms before the last.
    EXPECT_EQ(b.clock.sleptMs(), 300 + 800 + 800 + 100);

    // The ten transfers, in order: the status query (5), the stop (3) padded to the 64-byte output
    // length, two chunk answers (7), then three request/answer pairs. Each request (4) carries the
    // page index in byte 2. Each answer (8) uses the 65-byte input length, which shows that the
    // two lengths are kept apart.
    std::vector<Exchange> t = b.bus.transfers();
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0].bytes[0], 5);
    std::vector<uint8_t> stop(64, 0);
    stop[0] = 3;
    EXPECT_EQ(t[1].bytes, stop);
    EXPECT_EQ(t[2].bytes[0], 7);
    EXPECT_EQ(t[3].bytes[0], 7);
    for (int p = 0; p < 3; ++p) {
        std::vector<uint8_t> request(64, 0);
        request[0] = 4;
        request[2] = static_cast<uint8_t>(p);
        EXPECT_EQ(t[4 + 2 * p].kind, Exchange::Kind::Send);
        EXPECT_EQ(t[4 + 2 * p].bytes, request) << "page " << p;
        EXPECT_EQ(t[5 + 2 * p].bytes[0], 8);
        EXPECT_EQ(t[5 + 2 * p].length, 65);
    }

    // The file is a 96-byte header followed by the raw samples. Bytes 4 to 7 hold the pinned clock
    // at the moment the transfer began.
    std::vector<uint8_t> file = fileBytes();
    ASSERT_EQ(file.size(), 96u + 45 * 3);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 4),
              (std::vector<uint8_t>{0x24, 0x23, 0x22, 0x20}));
    EXPECT_EQ(readLE32(file.data() + 4), 1700000000u) << "the time the transfer began";
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 96, file.end()), expectedSamples(l, 45));

    // After the save, the session takes the downloaded test as its loaded record, decodes every
    // sample and shows the test block. Polling is allowed again, and the logger has stopped
    // recording.
    EXPECT_EQ(b.session.recordPath, path);
    EXPECT_EQ(b.ui.saved, (std::vector<std::string>{path}));
    EXPECT_TRUE(b.session.recordLoaded);
    EXPECT_EQ(b.ui.testsLoaded, 1);
    EXPECT_EQ(b.session.testData().decodedCount, 45);
    EXPECT_EQ(b.session.testData().devType, 1);
    float t0 = b.session.testData().records[0].slot[1];
    EXPECT_GT(t0, 10.0f);
    EXPECT_LT(t0, 45.0f);
    EXPECT_EQ(+b.session.testBlock.testRecords, 45);
    EXPECT_EQ(b.ui.testShows, 1);
    EXPECT_TRUE(b.session.pollAllowed);
    EXPECT_FALSE(l.recording);
}

// Model 6 stores 9-byte samples. With 7 samples, the final page carries a single sample, and the
// file is 96 + 63 bytes.
TEST_F(DownloadTest, ModelSixLastPageKeepsOneSample) {
    EmulatedLogger &l = b.attach(6);
    finishedTest(6, 7, l);
    ASSERT_TRUE(b.link());
    ASSERT_EQ(download(), DownloadResult::Saved);
    std::vector<uint8_t> file = fileBytes();
    ASSERT_EQ(file.size(), 96u + 7 * 9);
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 96, file.end()), expectedSamples(l, 7));
    EXPECT_EQ(b.ui.progress.back(), (std::pair<std::string, int>{"100%(7/7)", 13}));
}

// Setting `downloadPending` directly skips the question and the trigger. With zero samples no page
// is requested, but the header-only file is still saved.
TEST_F(DownloadTest, EmptyTestRequestsNoPageButOffersTheSave) {
    EmulatedLogger &l = b.attach(1);
    finishedTest(1, 0, l);
    ASSERT_TRUE(b.link());
    b.session.downloadPending = true;
    ASSERT_EQ(b.session.recvTestData(), DownloadResult::Saved);
    EXPECT_EQ(b.bus.transferCount(), 3) << "stop and the two chunks";
    EXPECT_EQ(fileBytes().size(), 96u);
    EXPECT_EQ(b.session.testData().decodedCount, 0);
}

// A logger that holds only a setting has no test to fetch. The status query is the only transfer
// made, and a warning replaces the question.
TEST_F(DownloadTest, NoRecordedTestIsRefused) {
    EmulatedLogger &l = b.attach(1);
    l.holdsSetting = true;
    ASSERT_TRUE(b.link());
    EXPECT_EQ(download(), DownloadResult::NotStarted);
    EXPECT_EQ(b.ui.messages,
              (std::vector<Shown>{{"No data record,you cannot download!", MessageIcon::Warning}}));
    EXPECT_EQ(b.bus.transferCount(), 1);
}

// Not-ready answers are injected starting at transfer 7, the answer to page 1's request. Three of
// them are retried through, giving 13 transfers with only read retries, so the request at index 6
// is not sent again. A fourth exhausts the attempts: the download fails after 11 transfers with no
// file, and the handle is closed while the session stays connected.
TEST_F(DownloadTest, NotReadyPagesAreAskedAgainUpToFourTimes) {
    for (int notReady : {3, 4}) {
        SCOPED_TRACE(notReady);
        // A fresh bench per pass keeps the fault counters and the clock from carrying over. The
        // shared path is removed at the end of each pass.
        Bench fresh;
        EmulatedLogger &l = fresh.attach(1);
        finishedTest(1, 45, l);
        fresh.ui.savePath = path;
        ASSERT_TRUE(fresh.link());
        fresh.bus.injectFault(FaultKind::NotReady, 7, notReady); // page 1's answers
        ASSERT_TRUE(fresh.session.dataDownloadCommand());
        ASSERT_TRUE(fresh.session.onDownloadTrigger());
        DownloadResult r = fresh.session.recvTestData();
        std::vector<Exchange> t = fresh.bus.transfers();
        if (notReady == 3) {
            EXPECT_EQ(r, DownloadResult::Saved);
            EXPECT_EQ(t.size(), 13u);
            EXPECT_EQ(t[6].bytes[0], 4);
            EXPECT_EQ(t[6].bytes[2], 1);
            for (int i = 7; i < 11; ++i)
                EXPECT_EQ(t[i].bytes[0], 8) << "report 4 is not sent again";
        } else {
            EXPECT_EQ(r, DownloadResult::Failed);
            EXPECT_EQ(t.size(), 11u);
            EXPECT_EQ(fresh.ui.messages.back(), (Shown{"Download Error!", MessageIcon::Warning}));
            EXPECT_FALSE(fs::exists(path));
            EXPECT_TRUE(fresh.session.isConnected());
            EXPECT_FALSE(fresh.session.link.isOpen);
        }
        fs::remove(path);
    }
}

// A model-2 cycle memory written three times over. `modelWord1` reports 2 and `testRecords` equals
// `kCycleMemorySamples`, yet 21378 samples are fetched. At 20 per page that takes 1069 page
// requests (1068.9 rounded up), and the file is 96 + 21378 × 3 = 64230 bytes.
TEST_F(DownloadTest, ModelTwoWrappedCycleMemory) {
    EmulatedLogger &l = b.attach(2);
    MeterParam cycle;
    cycle.totalRecords = 0xFFFF;
    cycle.intervalValue = 10;
    cycle.startTime = 1690000000;
    // The memory filled three times over: it holds exactly its last pass.
    l.loadFinishedTest(cycle, 3 * kCycleMemorySamples);
    ASSERT_EQ(+l.testBlock.modelWord1, 2);
    ASSERT_EQ(+l.testBlock.testRecords, kCycleMemorySamples);
    ASSERT_TRUE(b.link());
    ASSERT_EQ(download(), DownloadResult::Saved);
    EXPECT_EQ(b.ui.waitTotal, 21378);
    int pageRequests = 0;
    for (const Exchange &e : b.bus.transfers())
        if (e.kind == Exchange::Kind::Send && e.bytes[0] == 4)
            ++pageRequests;
    EXPECT_EQ(pageRequests, 1069);
    std::vector<uint8_t> file = fileBytes();
    ASSERT_EQ(file.size(), 64230u);
    // The header keeps the logger's own `testRecords`, at offset 8 + 75, rather than the fetched
    // count.
    EXPECT_EQ(readLE16(file.data() + 8 + 75), kCycleMemorySamples) << "the header keeps testRecords";
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 96, file.end()), expectedSamples(l, 21378));
    EXPECT_EQ(b.session.testData().decodedCount, 21378);

    // A pass that has written 5 samples into a fresh sector: the erased sector is gone.
    l.loadFinishedTest(cycle, kCycleMemorySamples + 2 * 42 + 5);
    // After 5 samples written into a fresh sector, the count drops to 21341, which is 37 below the
    // wrapped total.
    EXPECT_EQ(+l.testBlock.modelWord1, 1);
    EXPECT_EQ(downloadSampleCount(l.testBlock, 2), 21341);
}

// A cycle logger recording for days: the downloaded samples end at the download, whatever the
// number of passes over its memory, in the window's local time as in UTC.
TEST_F(DownloadTest, ModelTwoCycleRecordingEndsAtTheDownload) {
    // Each pass starts recording far enough back to wrap the memory the given number of times,
    // plus 1234 more steps. The extra 7 seconds keep the start off a step boundary.
    const uint32_t now = 1800000000;
    for (int wraps : {1, 2, 117}) {
        SCOPED_TRACE(wraps);
        Bench fresh;
        fresh.clock.setUtc(now);
        fresh.ui.savePath = path;
        EmulatedLogger &l = attachDemoLogger(fresh.bus, 2, now, -60); // UTC+1
        const uint32_t step = 10;
        const uint32_t started = now - (uint32_t(wraps) * kCycleMemorySamples + 1234) * step - 7;
        l.startRecording(l.settingBlock, started);
        ASSERT_TRUE(fresh.link());
        ASSERT_TRUE(fresh.session.dataDownloadCommand());
        ASSERT_TRUE(fresh.session.onDownloadTrigger());
        ASSERT_EQ(fresh.session.recvTestData(), DownloadResult::Saved);
        // The pass counter the logger reports equals the number of wraps the start time implies.
        EXPECT_EQ(+l.testBlock.modelWord1, wraps);

        const RecordingData &t = fresh.session.testData();
        const int n = heldRecordCount(t);
        ASSERT_GT(n, 21336);
        // The newest sample must lie within one 10-second step of the download time, and the
        // samples must be evenly spaced. The oldest must come more than an hour after the start,
        // because earlier samples were overwritten.
        const uint32_t downloaded = t.downloadTime();
        const int64_t newest = sampleTime(t.param(), 2, n - 1);
        const int64_t oldest = sampleTime(t.param(), 2, 0);
        EXPECT_GE(newest, int64_t(downloaded) - step);
        EXPECT_LE(newest, int64_t(downloaded) + step);
        EXPECT_EQ(newest - oldest, int64_t(n - 1) * step);
        EXPECT_GT(oldest, int64_t(started) + 3600) << "the oldest samples were overwritten";
        fs::remove(path);
    }
}

// The alarm-seen flags of a recorded test say what its samples say, for every model: a flag
// is set exactly when a sample lies beyond its limit. Models 8 and 11 hold their gas limit in
// the humidity flags' bytes, and their parameter list shows no humidity alarm state.
TEST(EmulatedAlarmFlags, AgreeWithTheSamplesOfEveryModel) {
    // For every model, a 2880-sample emulated recording is checked to see whether any sample
    // crosses each limit.
    int flagsSeen = 0;
    for (int model = 1; model <= kModelCount; ++model) {
        SCOPED_TRACE(model);
        const std::unique_ptr<RecordingData> t = emulatedRecording(model, 1800000000u, 2880);
        const MeterParam p = t->param();
        const int n = heldRecordCount(*t);
        ASSERT_GT(n, 0);
        const bool sound = isSoundModel(model);
        bool low = false, high = false, humLow = false, humHigh = false;
        for (int i = 0; i < n; ++i) {
            // Sound models are read from slot 5 in tenths. Other models are read from slot 1 and
            // converted as (v + 40) × 10 before being compared with the alarm limits.
            const float v = sound ? t->records[i].slot[5] : t->records[i].slot[1];
            const int tenths = static_cast<int>(std::lround(sound ? v * 10.0 : (v + 40.0) * 10.0));
            low = low || tenths < p.alarmLow;
            high = high || tenths > p.alarmHigh;
            const int rh = static_cast<int>(std::lround(t->records[i].slot[2] * 10.0));
            humLow = humLow || rh < p.humidityAlarmLow;
            humHigh = humHigh || rh > p.humidityAlarmHigh;
        }
        EXPECT_EQ(p.lowAlarmSeen != 0, low);
        EXPECT_EQ(p.highAlarmSeen != 0, high);
        const ParamTexts texts = formatParamTexts(&p, model);
        // For gas models, the humidity flag bytes are not compared against humidity samples; the
        // parameter texts must instead show no humidity alarm state.
        if (isGasModel(model)) {
            EXPECT_EQ(texts.humidityAlarmState, "") << "bytes 79-80 are the gas limit";
        } else if (channelMask(model) & kChHumidity) {
            EXPECT_EQ(p.humidityLowAlarmSeen != 0, humLow);
            EXPECT_EQ(p.humidityHighAlarmSeen != 0, humHigh);
        }
        flagsSeen += low + high + humLow + humHigh;
    }
    EXPECT_GT(flagsSeen, 0) << "the signals reach past the limits somewhere";
}

// A count past what a record file keeps (a damaged block, or a logger with more memory than
// the file format): the download stops at the file's cap, and the file and its header agree.
TEST_F(DownloadTest, CountPastTheFileCapIsCutToIt) {
    // Forty thousand samples exceed what the record file keeps for models 1 and 6. The wait total,
    // the file length, the header count at offset 83 and the decoded count must all equal the
    // model's cap.
    for (int model : {1, 6}) {
        SCOPED_TRACE(model);
        Bench fresh;
        EmulatedLogger &l = fresh.attach(model);
        finishedTest(model, 40000, l);
        ASSERT_EQ(+l.testBlock.testRecords, 40000);
        fresh.ui.savePath = path;
        ASSERT_TRUE(fresh.link());
        ASSERT_TRUE(fresh.session.dataDownloadCommand());
        ASSERT_TRUE(fresh.session.onDownloadTrigger());
        ASSERT_EQ(fresh.session.recvTestData(), DownloadResult::Saved);
        const int cap = largestSamplesWritten(model);
        EXPECT_EQ(fresh.ui.waitTotal, cap);
        std::vector<uint8_t> file = fileBytes();
        ASSERT_EQ(file.size(), 96u + static_cast<size_t>(cap) * sampleSize(model));
        EXPECT_EQ(readLE16(file.data() + 8 + 75), cap) << "the header names the samples the file holds";
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + 96, file.end()), expectedSamples(l, cap));
        EXPECT_EQ(fresh.session.testData().decodedCount, cap);
        fs::remove(path);
    }
}

// The marker address 99 shows that a cancelled save dialog leaves the session's shown test block,
// its loaded record and its test display untouched, while polling is given back.
TEST_F(DownloadTest, CancelledSaveChangesNothingShown) {
    EmulatedLogger &l = b.attach(1);
    finishedTest(1, 45, l);
    ASSERT_TRUE(b.link());
    b.session.testBlock.address = 99;
    b.ui.savePath.reset();
    EXPECT_EQ(download(), DownloadResult::SaveCancelled);
    EXPECT_EQ(b.session.testBlock.address, 99);
    EXPECT_FALSE(b.session.recordLoaded);
    EXPECT_EQ(b.ui.testsLoaded, 0);
    EXPECT_TRUE(b.session.pollAllowed);
}

// Cancel between pages: no more pages are asked for, nothing is offered or saved, no error is
// shown, and the window and the poll are given back.
TEST_F(DownloadTest, CancelStopsBetweenPagesAndSavesNothing) {
    // `transferCancelled` turns true once the progress list holds more than two entries: the empty
    // entry before the loop plus the first page's progress. So exactly two page requests go out.
    EmulatedLogger &l = b.attach(1);
    finishedTest(1, 45, l);
    ASSERT_TRUE(b.link());
    b.ui.cancelAfterPages = 2;
    EXPECT_EQ(download(), DownloadResult::Cancelled);
    int pageRequests = 0;
    for (const Exchange &e : b.bus.transfers())
        pageRequests += e.kind == Exchange::Kind::Send && e.bytes[0] == 4 ? 1 : 0;
    EXPECT_EQ(pageRequests, 2);
    EXPECT_TRUE(b.ui.saveOffers.empty());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(b.ui.messages.size() == 1 && b.ui.messages[0].icon == MessageIcon::Question)
        << "only the download question";
    EXPECT_EQ(b.ui.finished, 1);
    EXPECT_EQ(b.ui.frameEnabled, (std::vector<bool>{false, true}));
    EXPECT_TRUE(b.session.pollAllowed);
    EXPECT_FALSE(b.session.recordLoaded);
}

// The save fails because the `missing` folder does not exist. The message ends with the system's
// reason, and no record is taken as loaded.
TEST_F(DownloadTest, UnwritablePathIsReportedAndNothingShown) {
    EmulatedLogger &l = b.attach(1);
    finishedTest(1, 45, l);
    ASSERT_TRUE(b.link());
    std::string bad = (dir / "missing" / "x.QDRec").string();
    b.ui.savePath = bad;
    EXPECT_EQ(download(), DownloadResult::SaveFailed);
    // The reason in the system's words follows the outcome.
    EXPECT_EQ(b.ui.messages.back(), (Shown{"File:" + bad +
                                               "\nCan not be saved!\ncannot create a file: No such "
                                               "file or directory",
                                           MessageIcon::Warning}));
    EXPECT_FALSE(b.session.recordLoaded);
    EXPECT_TRUE(b.session.recordPath.empty());
}

// Hands-free saves never replace a file: a name taken meanwhile (by another station) gets -2.
TEST_F(DownloadTest, AKeptFileIsNeverReplaced) {
    // With `keepExistingFiles` on, the chosen name already in use is left unchanged, and the save
    // goes to the name with `-2` appended. That new file reads back as a model-1 record.
    EmulatedLogger &l = b.attach(1);
    finishedTest(1, 45, l);
    ASSERT_TRUE(b.link());
    const std::string taken = (dir / "EM1.QDRec").string();
    std::ofstream(taken) << "another station's";
    b.ui.savePath = taken;
    b.session.keepExistingFiles = true;
    EXPECT_EQ(download(), DownloadResult::Saved);
    EXPECT_EQ(b.session.recordPath, (dir / "EM1-2.QDRec").string());
    std::ifstream in(taken);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another station's");
    DownloadBuffer back{};
    EXPECT_EQ(readRecordFile(back, b.session.recordPath).model, 1);
}

// A download confirmed just before Disconnect must not start on the next logger.
TEST_F(DownloadTest, PendingDownloadDiesWithTheLink) {
    // Disconnect must clear the pending download. The first trigger fires while disconnected; the
    // second fires after a reconnect. Neither may start a transfer.
    EmulatedLogger &first = b.attach(1);
    finishedTest(1, 45, first);
    ASSERT_TRUE(b.link());
    ASSERT_TRUE(b.session.dataDownloadCommand());
    b.session.disconnectCommand();
    EXPECT_FALSE(b.session.onDownloadTrigger()) << "the trigger fired while disconnected";
    ASSERT_TRUE(b.session.connectCommand());
    int64_t before = b.bus.transferCount();
    EXPECT_FALSE(b.session.onDownloadTrigger());
    EXPECT_EQ(b.bus.transferCount(), before);

    // Even when the trigger is late and never saw the disconnected state.
    ASSERT_TRUE(b.session.dataDownloadCommand());
    b.session.disconnectCommand();
    ASSERT_TRUE(b.session.connectCommand());
    EXPECT_FALSE(b.session.onDownloadTrigger());
    EXPECT_TRUE(b.session.pollAllowed);
}

// A logger that claims more samples than its model keeps: fetch what a record file
// holds for the model, and no more.
TEST_F(DownloadTest, OversizedTestIsCutToWhatTheFileKeeps) {
    // Claimed counts above the cap are cut to what a record file holds: model 6 from 15000 to
    // 14224, model 1 from 40000 to 21336, model 4 from 65535 to 32512.
    const struct {
        int devType;
        int claimed;
        int fetched;
    } cases[] = {{6, 15000, 14224}, {1, 40000, 21336}, {4, 65535, 32512}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.devType);
        Bench fresh;
        EmulatedLogger &l = fresh.attach(c.devType);
        finishedTest(c.devType, c.claimed, l);
        fresh.ui.savePath = path;
        ASSERT_TRUE(fresh.link());
        // Exchange logging and sleeping are turned off to keep these large downloads fast.
        // `downloadPending` is set directly, so the question and the trigger are skipped.
        fresh.bus.logging = false;
        fresh.clock.skipSleeps = true;
        fresh.session.downloadPending = true;
        ASSERT_EQ(fresh.session.recvTestData(), DownloadResult::Saved);
        EXPECT_EQ(fresh.ui.waitTotal, c.fetched);
        std::vector<uint8_t> file = fileBytes();
        EXPECT_EQ(file.size(), 96u + static_cast<size_t>(c.fetched) * sampleSize(c.devType));
        EXPECT_EQ(readLE16(file.data() + 8 + 75), c.fetched) << "the header agrees with the samples";
        EXPECT_EQ(fresh.session.testData().decodedCount, c.fetched);
        fs::remove(path);
    }
}

// Every fault at every transfer of a small download ends in silence or the download's
// message, with the handle closed, the link connected and no record file.
TEST_F(DownloadTest, FaultTable) {
    // Transfers of a model-1, 45-sample download: status, stop, two chunks, three pages.
    const int kTransfers = 10;
    const FaultKind kinds[] = {FaultKind::FailTransfer, FaultKind::Unplug, FaultKind::NotReady,
                               FaultKind::WrongSequence};
    for (FaultKind kind : kinds) {
        for (int at = 1; at <= kTransfers; ++at) {
            SCOPED_TRACE(::testing::Message() << "fault " << static_cast<int>(kind) << " at " << at);
            Bench fresh;
            EmulatedLogger &l = fresh.attach(1);
            finishedTest(1, 45, l);
            fresh.ui.savePath = path;
            ASSERT_TRUE(fresh.link());
            // Each fault kind is armed at each of the ten transfers, repeated `kPageAttempts`
            // times, so a retried page can never get past it.
            fresh.bus.injectFault(kind, at, kPageAttempts);
            DownloadResult r = DownloadResult::NotStarted;
            if (fresh.session.dataDownloadCommand() && fresh.session.onDownloadTrigger())
                r = fresh.session.recvTestData();
            // Counted faults hit the next answers of their report at or after `at`.
            bool pageFault = kind == FaultKind::NotReady || at >= 5;
            // A wrong sequence from transfer 5 onward does not stop the download, so those runs
            // must still save.
            bool effective = kind != FaultKind::WrongSequence || at <= 4;
            if (!effective) {
                EXPECT_EQ(r, DownloadResult::Saved);
                fs::remove(path);
                continue;
            }
            // A fault during the pages shows "Download Error!" and gives the frame back. A fault
            // earlier only stops the start quietly, leaving no message beyond the question.
            if (pageFault) {
                EXPECT_EQ(r, DownloadResult::Failed);
                EXPECT_EQ(fresh.ui.messages.back(), (Shown{"Download Error!", MessageIcon::Warning}));
                EXPECT_EQ(fresh.ui.frameEnabled, (std::vector<bool>{false, true}));
                EXPECT_EQ(fresh.ui.finished, 1);
            } else {
                EXPECT_EQ(r, DownloadResult::NotStarted);
                for (const Shown &m : fresh.ui.messages)
                    EXPECT_EQ(m.icon, MessageIcon::Question);
                // A fault on the first transfer, the status query, must clear `statusOk`. A wrong
                // sequence at that point is left out of this check.
                if (at == 1 && kind != FaultKind::WrongSequence) {
                    EXPECT_FALSE(fresh.session.statusOk) << "the failed query counts";
                }
            }
            // Whatever the outcome, the run ends with no open handle and the session still
            // connected. Polling is allowed, and neither a record file nor a temporary file is
            // left behind.
            EXPECT_EQ(fresh.bus.openHandles(), 0);
            EXPECT_FALSE(fresh.session.link.isOpen);
            EXPECT_TRUE(fresh.session.isConnected());
            EXPECT_TRUE(fresh.session.pollAllowed);
            EXPECT_FALSE(fs::exists(path));
            EXPECT_EQ(fresh.ui.testsLoaded, 0);
            EXPECT_TRUE(fs::is_empty(dir)) << "no temporary file left behind";
        }
    }
}

// Model 4 stores 2-byte samples. Unplugging at transfer 9 fails the download, yet processing the
// change keeps the session connected. After a replug, the session announces the reconnection and
// the next download saves all 200 samples.
TEST_F(DownloadTest, UnplugMidDownloadThenReplugReconnects) {
    EmulatedLogger &l = b.attach(4);
    finishedTest(4, 200, l);
    ASSERT_TRUE(b.link());
    b.bus.injectFault(FaultKind::Unplug, 9);
    EXPECT_EQ(download(), DownloadResult::Failed);
    b.session.processDeviceChanges();
    EXPECT_TRUE(b.session.isConnected());
    b.bus.replug(l);
    b.session.processDeviceChanges();
    EXPECT_EQ(b.ui.messages.back(), (Shown{"Connected to the device.", MessageIcon::Information}));
    EXPECT_EQ(download(), DownloadResult::Saved);
    EXPECT_EQ(fileBytes().size(), 96u + 200 * 2);
}

} // namespace
} // namespace vl::test
