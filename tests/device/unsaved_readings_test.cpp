// Readings a logger holds that no saved file holds: Set Parameters asks before its new test
// erases them, and a download is only thrown away when the user says so.
#include "device/saved_tests.h"
#include "device_test_support.h"
#include "model/record_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace vl::test {
namespace {

namespace fs = std::filesystem;

// Gives each test its own temporary directory and one record file path inside it, so the cases
// never read a file another test or run left behind.
class UnsavedReadings : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name in the directory name keep two runs at once, and two
        // tests of one run, apart.
        dir = fs::temp_directory_path() / ("vl_unsaved_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything a run that ended before TearDown left in the same directory.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "held.QDRec").string();
    }
    void TearDown() override { fs::remove_all(dir); }

    // New settings that start recording at once, told apart from the logger's by the address.
    static MeterParam newSettings() {
        // Interval 1 in unit 1 is one reading a minute, the unit order the duration texts of the
        // dialog tests use; the download test below counts on this.
        MeterParam s;
        s.address = 12;
        s.totalRecords = 500;
        s.intervalValue = 1;
        s.intervalUnit = 1;
        s.startMode = 1;
        return s;
    }
    // The readings a saved record file holds; -1 when there is none.
    int savedReadings() const {
        if (!fs::exists(path))
            return -1;
        auto buffer = std::make_unique<DownloadBuffer>();
        auto test = std::make_unique<RecordingData>();
        // A failed load (model 0) reads as -1, like a missing file, so a case cannot tell the two
        // apart.
        return loadRecordFile(path, *buffer, *test).model == 0 ? -1 : test->decodedCount;
    }

    fs::path dir;
    std::string path;
};

TEST_F(UnsavedReadings, SetParametersAsksBeforeItsNewTestErasesThem) {
    // Answers are handed out in order each time the question is asked; libraryReadings is what the
    // library already holds of the logger's test; asked lists the unsaved count each question
    // showed.
    const struct {
        const char *name;
        std::vector<UnsavedReadingsAnswer> answers;
        int libraryReadings;
        bool saveCancelled;
        std::vector<int> asked;
        bool written;
        int saved; // readings in the saved file, -1: no file
    } cases[] = {
        {"cancel", {UnsavedReadingsAnswer::Cancel}, 0, false, {45}, false, -1},
        {"write anyway", {UnsavedReadingsAnswer::WriteAnyway}, 0, false, {45}, true, -1},
        {"download first", {UnsavedReadingsAnswer::DownloadFirst}, 0, false, {45}, true, 45},
        {"download first, save cancelled", {UnsavedReadingsAnswer::DownloadFirst}, 0, true, {45}, false, -1},
        {"all in the library", {}, 45, false, {}, true, -1},
        {"part in the library", {UnsavedReadingsAnswer::WriteAnyway}, 40, false, {5}, true, -1},
    };
    // Each case starts from a removed file and a fresh bench, because all cases share one path.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        Bench b;
        EmulatedLogger &l = b.attach(1);
        // The logger holds a finished test of 45 readings, the 45 the questions show when the
        // library holds none of them.
        finishedTest(1, 45, l);
        ASSERT_TRUE(b.link());
        b.ui.edited = newSettings();
        b.ui.unsavedAnswers.assign(c.answers.begin(), c.answers.end());
        b.ui.libraryReadings = c.libraryReadings;
        // No path stands for the user cancelling the save dialog.
        b.ui.savePath = c.saveCancelled ? std::nullopt : std::optional<std::string>(path);

        EXPECT_EQ(b.session.setParametersCommand(), c.written);
        EXPECT_EQ(b.ui.unsavedAsked, c.asked);
        // Address 12 comes only from the new settings, so it shows whether the block reached the
        // logger.
        EXPECT_EQ(l.settingBlock.address == 12, c.written);
        // The old test is still there to download when nothing was written.
        if (!c.written) {
            EXPECT_EQ(l.samplesHeld(), 45);
        }
        EXPECT_EQ(savedReadings(), c.saved);
        if (c.saveCancelled) {
            EXPECT_EQ(b.ui.messages.back(), (Shown{"The test was not saved; the parameters were not written.",
                                                   MessageIcon::Warning}));
        }
        // Polling is allowed again whichever way the command ended.
        EXPECT_TRUE(b.session.pollAllowed);
    }
}

// A test downloaded in this session counts as saved, up to the readings the file holds:
// a logger still recording is asked about the readings taken since.
TEST_F(UnsavedReadings, ADownloadOfThisSessionCountsUpToWhatItSaved) {
    Bench b;
    EmulatedLogger &l = b.attach(1);
    MeterParam s = newSettings();
    setSerialNumber(s, "EM42");
    // Recording began 600 s ago, so advancing to now leaves about ten one-minute readings in the
    // logger.
    l.startRecording(s, b.clock.utcSeconds() - 600);
    l.advance(b.clock.utcSeconds());
    const int held = l.samplesHeld();
    ASSERT_GT(held, 5);
    ASSERT_TRUE(b.link());
    b.ui.savePath = path;
    // The false argument and the preset path save this download without asking anything.
    ASSERT_EQ(b.session.recvTestData(false), DownloadResult::Saved);
    EXPECT_EQ(savedReadings(), held);

    b.ui.edited = newSettings();
    // Five more minutes at one reading a minute give the 5 unsaved readings the question names;
    // with no answer queued nothing is written.
    b.clock.advanceMs(5 * 60 * 1000);
    EXPECT_FALSE(b.session.setParametersCommand());
    EXPECT_EQ(b.ui.unsavedAsked, std::vector<int>{5});

    // A logger that holds no test asks nothing.
    Bench empty;
    // A logger that is only attached holds no readings, so there is nothing to ask about.
    empty.attach(1);
    ASSERT_TRUE(empty.link());
    empty.ui.edited = newSettings();
    EXPECT_TRUE(empty.session.setParametersCommand());
    EXPECT_TRUE(empty.ui.unsavedAsked.empty());
}

TEST_F(UnsavedReadings, CancelledOrFailedSaveOffersTheSaveAgainUntilDiscarded) {
    // The parent directory is never created, so saving to this path fails.
    const std::string bad = (dir / "missing" / "x.QDRec").string();
    // offers are the successive answers of the save dialog (nullopt: cancelled); discard answers
    // each "discard?" question in order, and false offers the save again.
    const struct {
        const char *name;
        std::vector<std::optional<std::string>> offers;
        std::vector<bool> discard;
        DownloadResult result;
        int discardAsked;
    } cases[] = {
        {"cancel, discard", {std::nullopt}, {true}, DownloadResult::SaveCancelled, 1},
        {"cancel twice, then save",
         {std::nullopt, std::nullopt, path},
         {false, false},
         DownloadResult::Saved,
         2},
        {"failed, then save", {bad, path}, {false}, DownloadResult::Saved, 1},
        {"failed, discard", {bad}, {true}, DownloadResult::SaveFailed, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        Bench b;
        EmulatedLogger &l = b.attach(1);
        finishedTest(1, 45, l);
        ASSERT_TRUE(b.link());
        b.ui.savePaths.assign(c.offers.begin(), c.offers.end());
        // Without a preset path, each save goes through the queued offers.
        b.ui.savePath.reset();
        b.ui.discardAnswers.assign(c.discard.begin(), c.discard.end());
        EXPECT_EQ(b.session.recvTestData(), c.result);
        EXPECT_EQ(b.ui.discardAsked, c.discardAsked);
        EXPECT_EQ(b.ui.saveOffers.size(), c.offers.size());
        EXPECT_EQ(savedReadings(), c.result == DownloadResult::Saved ? 45 : -1);
        // The test counts as loaded only when it reached a file.
        EXPECT_EQ(b.session.recordLoaded, c.result == DownloadResult::Saved);
    }
}

TEST(SavedTests, KeyAndCount) {
    MeterParam a;
    // Spaces round the serial are trimmed from the key.
    setSerialNumber(a, " EM7 ");
    a.intervalValue = 1;
    a.startTime = 1700000000;
    EXPECT_EQ(testKeyOf(a, 1).serial, "EM7");
    SavedTests saved;
    saved.note(testKeyOf(a, 1), 30);
    // A smaller count for the same key leaves the largest one noted.
    saved.note(testKeyOf(a, 1), 20);
    EXPECT_EQ(saved.mostSaved(testKeyOf(a, 1)), 30);
    MeterParam later = a;
    later.startTime += 60;
    EXPECT_EQ(saved.mostSaved(testKeyOf(later, 1)), 0) << "another test of the same logger";
    // Held minus saved, never below 0; -1 (nothing saved) counts all 45 as unsaved.
    EXPECT_EQ(unsavedReadingCount(45, 30), 15);
    EXPECT_EQ(unsavedReadingCount(45, 50), 0);
    EXPECT_EQ(unsavedReadingCount(45, -1), 45);
}

} // namespace
} // namespace vl::test
