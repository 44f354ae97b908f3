// Settings defaults, forcing and clamping against a temporary store, the recent-file list
// and the data folder choice.
#include "app/app_settings.h"
#include "app/application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each open() makes a new QSettings on the same ini file in a private temporary folder. Tests
// therefore write in one scope and read back in another.
class SettingsTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("QD_ENU.ini")); }
    // Scoped writes rely on QSettings writing its changes out when it is destroyed, so the next
    // open() sees them.
    std::unique_ptr<QSettings> open() const {
        return std::make_unique<QSettings>(path(), QSettings::IniFormat);
    }
};

TEST_F(SettingsTest, EmptyStoreGivesDefaults) {
    auto store = open();
    vl::AppSettings s = vl::loadSettings(*store);
    EXPECT_EQ(s.cx, 1000);
    EXPECT_EQ(s.cy, 700);
    EXPECT_EQ(s.devType, 6);
    EXPECT_EQ(s.readParamInterval, 1);
    EXPECT_EQ(s.enAutoReadParam, 1);
    EXPECT_EQ(s.trendPos, 1);
    EXPECT_EQ(s.maxN, 432000);
    EXPECT_TRUE(s.datRecFile.isEmpty());
}

// Stores values that loading must change (auto-read off, MaxN below the floor) next to values it
// must keep as they are.
TEST_F(SettingsTest, AutoReadForcedOnAndMaxNFlooredThenWrittenBack) {
    {
        auto store = open();
        store->setValue("READPARAM/EnAutoReadParam", 0);
        store->setValue("RECORD/MaxN", 100);
        store->setValue("READPARAM/DevType", 3);
        store->setValue("RECORD/DatRecFile", "/data/a.QDRec");
    }
    // The Application takes ownership of its own store on the same file.
    Application app(open());
    app.loadSettings();
    EXPECT_EQ(app.settings.enAutoReadParam, 1);
    EXPECT_EQ(app.settings.maxN, vl::kMaxNFloor);
    EXPECT_EQ(app.settings.devType, 3);
    EXPECT_EQ(app.settings.datRecFile, "/data/a.QDRec");
    app.settings.cx = 1234;
    // Saving writes every key, including keys never stored before, such as Cy, which keeps its
    // default of 700.
    app.saveSettings();

    QSettings check(path(), QSettings::IniFormat);
    // The floored MaxN is written back as 14400, so the value kMaxNFloor stands for is checked as
    // a number here.
    EXPECT_EQ(check.value("RECORD/MaxN").toInt(), 14400);
    EXPECT_EQ(check.value("READPARAM/EnAutoReadParam").toInt(), 1);
    EXPECT_EQ(check.value("WINSIZE/Cx").toInt(), 1234);
    EXPECT_EQ(check.value("WINSIZE/Cy").toInt(), 700);
    EXPECT_EQ(check.value("TREND/TrendPos").toInt(), 1);
    EXPECT_EQ(check.value("READPARAM/ReadParamInterval").toInt(), 1);
}

// Text that does not parse as a number must give the default, not zero.
TEST_F(SettingsTest, NonNumericValuesFallBackToDefaults) {
    {
        auto store = open();
        store->setValue("WINSIZE/Cx", "wide");
        store->setValue("RECORD/MaxN", "lots");
    }
    auto store = open();
    vl::AppSettings s = vl::loadSettings(*store);
    EXPECT_EQ(s.cx, 1000);
    EXPECT_EQ(s.maxN, 432000);
}

TEST_F(SettingsTest, RecentFilesKeepEightNewestFirstWithoutDuplicates) {
    vl::RecentFileList list;
    // Adds f0 to f9, and then f5 again. With the eight entries the test's name states, f0 and f1
    // drop out, leaving f9 to f2. Re-adding f5 moves it to the front without a second copy: f5,
    // f9, f8, f7, f6, f4, f3, f2.
    for (int i = 0; i < 10; ++i)
        list.add(QStringLiteral("/r/f%1.QDRec").arg(i));
    list.add(QStringLiteral("/r/f5.QDRec"));
    ASSERT_EQ(list.entries().size(), vl::kRecentFileCount);
    EXPECT_EQ(list.entries().first(), "/r/f5.QDRec");
    EXPECT_EQ(list.entries().count("/r/f5.QDRec"), 1);
    EXPECT_FALSE(list.entries().contains("/r/f0.QDRec"));
    // remove takes the entry out wherever it stands in the list.
    list.remove(QStringLiteral("/r/f5.QDRec"));
    EXPECT_FALSE(list.entries().contains("/r/f5.QDRec"));

    // A save followed by a load into an empty list must give the same entries in the same order.
    auto store = open();
    list.save(*store);
    vl::RecentFileList back;
    back.load(*store);
    EXPECT_EQ(back.entries(), list.entries());
}

// Creates an empty marker file in the folder. An ASSERT failure here returns only from this
// helper, and the calling test goes on.
void markBuildTree(const QString &dir) {
    QFile marker(QDir(dir).filePath(QLatin1String(Application::kBuildTreeMarker)));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
}

TEST(DataFolder, BesideTheExecutableOnlyInABuildTree) {
    QTemporaryDir build;
    QTemporaryDir installed; // writable, as /usr/bin is for root, but no build's marker
    QTemporaryDir docs;
    markBuildTree(build.path());
    const QString inDocuments = QDir(docs.path()).filePath("Ventrolog/DAT");
    // The marker is checked in the program folder itself. The same documents folder is used each
    // time, so the only thing that changes is where the program stands.
    EXPECT_EQ(Application::dataFolderFor(build.path(), docs.path()), QDir(build.path()).filePath("DAT"));
    EXPECT_EQ(Application::dataFolderFor(installed.path(), docs.path()), inDocuments);
    // A program folder that is not there (or not ours to write) sends the data to documents.
    EXPECT_EQ(Application::dataFolderFor(QDir(build.path()).filePath("missing"), docs.path()), inDocuments);

    // The marker in a parent folder does not count: a copy staged or installed below a build
    // folder is an installed program.
    const QString staged = QDir(build.path()).filePath("stage/usr/bin");
    ASSERT_TRUE(QDir().mkpath(staged));
    // The staged folder lies below the marked build folder but has no marker of its own, so the
    // data go to documents.
    EXPECT_EQ(Application::dataFolderFor(staged, docs.path()), inDocuments);

    Application app(std::make_unique<QSettings>(docs.filePath("s.ini"), QSettings::IniFormat));
    // Setting up the data folder creates the documents folder and writes nothing into the program
    // folder.
    app.initDataFolder(installed.path(), docs.path());
    EXPECT_TRUE(QFileInfo(inDocuments).isDir());
    EXPECT_FALSE(QFileInfo::exists(QDir(installed.path()).filePath("DAT")));
}

TEST(DataFolder, ReadOnlyProgramFolderCreatesTheDocumentsFolder) {
    QTemporaryDir portable;
    QTemporaryDir docs;
    QString locked = QDir(portable.path()).filePath("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    markBuildTree(locked);
    // Takes away the owner's write right so the program folder cannot be written, even though the
    // marker says this is a build tree.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Some accounts can write through permissions anyway, and then the check would not test
    // anything.
    if (QFileInfo(locked).isWritable())
        GTEST_SKIP() << "running with rights that ignore permissions";
    Application app(std::make_unique<QSettings>(docs.filePath("s.ini"), QSettings::IniFormat));
    app.initDataFolder(locked, docs.path());
    EXPECT_EQ(app.dataFolder, QDir(docs.path()).filePath("Ventrolog/DAT"));
    EXPECT_TRUE(QFileInfo(app.dataFolder).isDir());
    // Gives the write right back so the temporary folder can be removed.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

// This test stands outside the anonymous namespace but uses the fixture above it from the same
// file.
TEST_F(SettingsTest, MktActivationEnergyRoundTripsAndRejectsNonsense) {
    {
        auto store = open();
        vl::AppSettings s = vl::loadSettings(*store);
        EXPECT_DOUBLE_EQ(s.mktDeltaH, 83.144);
        s.mktDeltaH = 100.5;
        vl::saveSettings(*store, s);
    }
    {
        auto store = open();
        EXPECT_DOUBLE_EQ(vl::loadSettings(*store).mktDeltaH, 100.5);
        // Zero, a negative value, an overlarge value and text each fall back to the default of
        // 83.144.
        for (const char *bad : {"0", "-5", "1e9", "warm"}) {
            store->setValue("SUMMARY/MktDeltaH", bad);
            EXPECT_DOUBLE_EQ(vl::loadSettings(*store).mktDeltaH, 83.144) << bad;
        }
    }
}
