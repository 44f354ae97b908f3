// The list-or-trend choice dialog and the print commands around it.
#include "controls/demo_series.h"
#include "output/print_choice_dialog.h"
#include "output/print_commands.h"
#include "output/record_printer.h"

#include <QApplication>
#include <QPrinter>
#include <QTimer>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace vl;

// The caption depends only on the preview flag, and the initially checked button and choice follow
// the given mode.
TEST(SelPrintDlg, CaptionCheckedChoiceAndOk) {
    struct Case {
        PrintMode mode;
        bool preview;
        const char *caption;
    } cases[] = {
        {PrintMode::DataList, false, "Select Trend or Data List"},
        {PrintMode::Trend, true, "Select Trend or Data List to Preview"},
    };
    for (const Case &c : cases) {
        PrintChoiceDialog dlg(c.mode, c.preview);
        EXPECT_EQ(dlg.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(dlg.trendButton()->isChecked(), c.mode == PrintMode::Trend);
        EXPECT_EQ(dlg.dataListButton()->isChecked(), c.mode == PrintMode::DataList);
        EXPECT_EQ(dlg.choice(), c.mode);
    }
    PrintChoiceDialog dlg(PrintMode::DataList, false);
    dlg.show();
    // Saves the dialog's picture when VENTROLOG_KEEP_PICTURES names a folder.
    if (const char *keep = std::getenv("VENTROLOG_KEEP_PICTURES"))
        dlg.grab().save(QString::fromLocal8Bit(keep) + QStringLiteral("/sel_print_dlg.png"));
    dlg.trendButton()->click();
    EXPECT_EQ(dlg.choice(), PrintMode::Trend);
    auto *ok = dlg.findChild<QPushButton *>(QStringLiteral("ok"));
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(ok->isDefault());
    // A real mouse click on the default OK button must accept the dialog.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(PrintCommands, DirectPrintOfTheTrendTurnsThePaperAndPrintsOnePage) {
    const std::string pdf = std::filesystem::temp_directory_path() / "ventrolog-direct-print.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    // Starting in portrait lets the test see the trend job turn the paper to landscape.
    printer.setPageOrientation(QPageLayout::Portrait);

    SeriesChartModel chart;
    demo::fillDemoSeries(chart, 500);
    RecordPrinter printout;
    printout.chart = &chart;
    // The printout starts in list mode so the dialog's change to Trend is visible afterwards.
    printout.mode = PrintMode::DataList;
    int prepared = 0;

    // The user picks "Trend" in the choice dialog and presses OK.
    QTimer answer;
    // Fires every 20 ms until the choice dialog is modal, then picks Trend and accepts.
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *dlg = qobject_cast<PrintChoiceDialog *>(QApplication::activeModalWidget())) {
            dlg->trendButton()->click();
            dlg->accept();
        }
    });
    answer.start(20);
    // The prepare callback runs once per job and marks a chart as present, which the trend page
    // needs.
    EXPECT_TRUE(runPrintCommand(PrintCommand::PrintDirect, nullptr, printout, printer, [&](RecordPrinter &r) {
        ++prepared;
        r.hasChart = true;
    }));
    answer.stop();
    EXPECT_EQ(printout.mode, PrintMode::Trend) << "the choice is kept for the next job";
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(printout.maxPage(), 1);
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    std::filesystem::remove(pdf);

    // Cancel in the choice dialog: nothing printed, nothing changed.
    answer.disconnect();
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto *dlg = qobject_cast<PrintChoiceDialog *>(QApplication::activeModalWidget())) {
            dlg->dataListButton()->click();
            dlg->reject();
        }
    });
    answer.start(20);
    // No prepare callback is given, and the cancelled dialog returns false.
    EXPECT_FALSE(runPrintCommand(PrintCommand::PrintDirect, nullptr, printout, printer, nullptr));
    answer.stop();
    EXPECT_EQ(printout.mode, PrintMode::Trend);
    // The earlier PDF was removed, so its absence shows the cancelled job printed nothing.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}
