// GUI tests need one QApplication for the whole run; offscreen unless told otherwise.
#include "controls/offscreen_application.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The main window archives what it opens and downloads: into a library of each test's own,
// never the user's, and never one an earlier test of the same run filled (a record file written
// again with other readings would then differ from its archived copy, and the window would ask).
class OwnLibraryPerTest : public ::testing::EmptyTestEventListener {
  public:
    explicit OwnLibraryPerTest(const QTemporaryDir &home) : home_(home) {}
    void OnTestStart(const ::testing::TestInfo &) override {
        const QString dir = home_.filePath(QString::number(++count_));
        qputenv("XDG_DATA_HOME", (dir + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (dir + QStringLiteral("/cache")).toLocal8Bit());
    }

  private:
    const QTemporaryDir &home_;
    int count_ = 0;
};

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    qunsetenv("VENTROLOG_LIBRARY");
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toLocal8Bit());
    vl::OffscreenApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new OwnLibraryPerTest(home));
    return RUN_ALL_TESTS();
}
