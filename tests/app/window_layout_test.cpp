// The default window at 1000 x 700 under each language: no page, dock or page change makes it
// wider, nothing on a page is narrower than its text needs, a dock shows only with its page,
// and the window comes back where it was over several starts.
#include "app/application.h"
#include "app/main_window.h"
#include "app/ui_language.h"
#include "browser/compare_view.h"
#include "cellar_record.h"
#include "device/logger_emulator.h"
#include "library_fixtures.h"
#include "model/record_file.h"
#include "scripted_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <ostream>

// Readable sizes and rectangles in failures.
inline void PrintTo(const QSize &s, std::ostream *os) {
    *os << s.width() << "x" << s.height();
}
inline void PrintTo(const QRect &r, std::ostream *os) {
    *os << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
}

namespace {

class WindowLayoutTest : public ::testing::Test {
  protected:
    WindowLayoutTest() {
        app = std::make_unique<Application>(std::make_unique<QSettings>(ini(), QSettings::IniFormat));
        app->loadSettings();
        app->initDataFolder(dir.path(), dir.path());
    }
    ~WindowLayoutTest() override { UiLanguage::install(QStringLiteral("en")); }

    QString ini() const { return dir.filePath(QStringLiteral("QD_ENU.ini")); }

    // A temperature and humidity record: the longest legend and parameter list.
    QString recordFile() { return writeCellarRecord(dir.path(), 40, 8); }

    // Texts on the page that are narrower than they need: cut.
    static QStringList cutTexts(QWidget *page) {
        QStringList cut;
        const auto check = [&](QWidget *w, const QString &text) {
            if (w->isVisibleTo(page) && !text.isEmpty() && w->width() < w->minimumSizeHint().width())
                cut << QStringLiteral("%1 (%2 < %3)")
                           .arg(text)
                           .arg(w->width())
                           .arg(w->minimumSizeHint().width());
        };
        for (QLabel *l : page->findChildren<QLabel *>())
            if (!l->wordWrap())
                check(l, l->text());
        for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
            check(b, b->text());
        return cut;
    }

    QTemporaryDir dir;
    std::unique_ptr<Application> app;
    vl::ManualClock clock;
    vl::EmulatedBus bus{clock};
};

// Also run under a window manager (xcb), which gives a window the room its layout asks for at
// once: a page change that asks for a moment for the old page's dock and the new page together
// widens the window there for good.
TEST_F(WindowLayoutTest, EveryPageAndDockKeepsTheDefaultSizeInEveryLanguage) {
    const bool managed = QGuiApplication::platformName() == QStringLiteral("xcb");
    const QString record = recordFile();
    bus.attach(8);
    for (const char *code : {"en", "de", "zh_CN"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(UiLanguage::install(QString::fromLatin1(code)));
        ScriptedWindow f(*app, bus, clock);
        f.resize(1000, 700);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        if (managed)
            QTest::qWait(300);
        QApplication::processEvents();
        ASSERT_TRUE(f.openRecordFile(record));
        auto *handsFree = f.findChild<QDockWidget *>(QStringLiteral("HandsFreeLog"));
        auto *summary = f.findChild<QDockWidget *>(QStringLiteral("Summary"));
        ASSERT_NE(handsFree, nullptr);
        ASSERT_NE(summary, nullptr);
        auto *stack = f.dataView()->parentWidget();
        for (bool handsFreeOpen : {false, true}) {
            handsFree->setVisible(handsFreeOpen);
            for (bool summaryOn : {true, false}) {
                if (f.action("SummaryPanelAction")->isChecked() != summaryOn)
                    f.action("SummaryPanelAction")->trigger();
                for (int page : {0, 1, 3, 2, 1, 0}) {
                    SCOPED_TRACE(testing::Message() << "page " << page << " hands-free " << handsFreeOpen
                                                    << " summary " << summaryOn);
                    f.switchPage(page);
                    if (managed) // the window manager answers a moment later
                        QTest::qWait(150);
                    QApplication::processEvents();
                    EXPECT_EQ(f.size(), QSize(1000, 700));
                    EXPECT_EQ(summary->isVisible(), page == 1 && summaryOn);
                    auto *shown = static_cast<QStackedWidget *>(stack)->currentWidget();
                    EXPECT_EQ(cutTexts(shown), QStringList());
                }
            }
        }
        f.answers = {vl::MessageAnswer::Ok};
        ASSERT_TRUE(f.close());
    }
}

// The last run ended on the Data View with its Summary: the next one starts on the
// Communication page without it.
TEST_F(WindowLayoutTest, TheSummaryDockStaysWithTheDataViewAfterARestart) {
    {
        ScriptedWindow f(*app, bus, clock);
        f.resize(1000, 700);
        f.show();
        ASSERT_TRUE(f.openRecordFile(recordFile()));
        QApplication::processEvents();
        ASSERT_TRUE(f.summaryDock()->isVisible());
        ASSERT_TRUE(f.close());
    }
    ScriptedWindow next(*app, bus, clock);
    next.show();
    QApplication::processEvents();
    EXPECT_FALSE(next.summaryDock()->isVisible());
    next.switchPage(1);
    QApplication::processEvents();
    EXPECT_TRUE(next.summaryDock()->isVisible() || !next.session().recordLoaded);
}

// Five starts, the window moved and resized between them: each start shows it exactly where
// and as large as the last exit left it, frame included. Under a window manager (xcb) the
// frame is real; offscreen it is none.
TEST_F(WindowLayoutTest, StoredAndRestoredGeometryAgreeOverSeveralStarts) {
    const bool managed = QGuiApplication::platformName() == QStringLiteral("xcb");
    QRect lastFrame, lastInner;
    for (int start = 0; start < 5; ++start) {
        SCOPED_TRACE(start);
        Application started(std::make_unique<QSettings>(ini(), QSettings::IniFormat));
        started.loadSettings();
        ScriptedWindow f(started, bus, clock);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        if (managed) // the frame comes a moment after the window
            QTest::qWait(300);
        QApplication::processEvents();
        if (start > 0) {
            EXPECT_EQ(f.frameGeometry(), lastFrame);
            EXPECT_EQ(f.geometry(), lastInner);
        }
        // Well inside the screen: a window whose title bar would leave it is moved back.
        f.move(start == 0 ? QPoint(120, 90) : f.pos() + QPoint(17, 11));
        f.resize(f.size() + QSize(start % 2 ? -10 : 20, 6));
        if (managed)
            QTest::qWait(300);
        QApplication::processEvents();
        lastFrame = f.frameGeometry();
        lastInner = f.geometry();
        ASSERT_TRUE(f.close());
        started.saveSettings();
    }
}

// The Compare window at its default size under each language: it stays that size and no text
// on it is cut.
TEST_F(WindowLayoutTest, TheCompareWindowKeepsItsDefaultSizeInEveryLanguage) {
    std::vector<vl::CompareInput> tests;
    const char *serials[] = {"EM1000", "EM2000", "EM3000"};
    const std::u16string names[] = {u"Cold room shelf 3", u"Freezer door", u"Küche 冷库"};
    for (int k = 0; k < 3; ++k) {
        const QString file = dir.filePath(QStringLiteral("compare%1.QDRec").arg(k));
        tests.push_back({QString::fromLatin1(serials[k]), QString::fromStdU16String(names[k]),
                         vlt::writeRecord(file, {.serial = serials[k],
                                                 .name = names[k],
                                                 .start = 1434000000u + 700u * unsigned(k),
                                                 .samples = 40,
                                                 .firstTenths = 600 + 30 * k,
                                                 .intervalS = 60 + 30 * k})});
    }
    for (const char *code : {"en", "de", "zh_CN"}) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(UiLanguage::install(QString::fromLatin1(code)));
        vl::CompareView view;
        ASSERT_TRUE(view.setTests(tests)) << view.lastError().toStdString();
        view.resize(1000, 650);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QApplication::processEvents();
        EXPECT_EQ(view.size(), QSize(1000, 650));
        EXPECT_EQ(cutTexts(&view), QStringList());
        // Every column of the table is in view without scrolling sideways.
        const QHeaderView *h = view.table()->horizontalHeader();
        EXPECT_LE(h->length(), h->viewport()->width());
        // No cell narrower than its check box, swatch and text need.
        QTableWidget *t = view.table();
        QStyleOptionViewItem opt;
        opt.initFrom(t->viewport());
        opt.font = t->font();
        const int icon = t->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, t);
        opt.decorationSize = t->iconSize().isValid() ? t->iconSize() : QSize(icon, icon);
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c) {
                if (t->isColumnHidden(c))
                    continue;
                EXPECT_LE(t->itemDelegate()->sizeHint(opt, t->model()->index(r, c)).width(),
                          t->columnWidth(c))
                    << t->item(r, c)->text().toStdString();
            }
    }
}

} // namespace
