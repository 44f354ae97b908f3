// The export's save dialog: the type picked in it decides the suffix, and so the content.
#include "output/export_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vl;

namespace {
// These filter texts must match the dialog's offered filters exactly, since selectNameFilter and
// the suffix rule compare them as strings.
const QString kExcel = QStringLiteral("Excel File(*.xlsx)");
const QString kText = QStringLiteral("Text File(*.txt)");
const QString kCsv = QStringLiteral("CSV File(*.csv)");
} // namespace

// When the user picked a filter, its suffix replaces the typed one; otherwise a known typed suffix
// wins and any other name, such as run.1, gets the suffix appended. .xls counts as an Excel name
// and is kept.
TEST(ExportDialogs, TypeGivesTheSuffix) {
    const struct {
        const char *typed;
        QString filter;
        bool picked; // the user chose this filter over the offered one
        const char *exported;
    } cases[] = {
        {"/d/out", kText, false, "/d/out.txt"},
        {"/d/out", kExcel, false, "/d/out.xlsx"},
        {"/d/Cellar.xlsx", kText, true, "/d/Cellar.txt"},
        {"/d/Cellar.txt", kExcel, true, "/d/Cellar.xlsx"},
        {"/d/out.txt", kExcel, false, "/d/out.txt"}, // typed over the offered type: the name decides
        {"/d/run.1", kText, false, "/d/run.1.txt"},
        {"/d/old.xls", kExcel, true, "/d/old.xls"},
        {"/d/out", kCsv, false, "/d/out.csv"},
        {"/d/Cellar.xlsx", kCsv, true, "/d/Cellar.csv"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(withTypeSuffix(QString::fromLatin1(c.typed), c.filter, c.picked), c.exported) << c.typed;
    EXPECT_EQ(filterFor("/d/a.txt"), kText);
    EXPECT_EQ(filterFor("/d/a.xlsx"), kExcel);
    EXPECT_EQ(filterFor("/d/a.csv"), kCsv);
}

TEST(ExportDialogs, TextFileChosenInTheDialogGivesATxtName) {
    QTemporaryDir dir;
    QTimer answer;
    // Polls every 20 ms for the modal dialog, then picks the text filter, keeps the .xlsx name and
    // accepts, as a user would.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *dlg = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            dlg->selectNameFilter(kText);
            dlg->selectFile(dir.filePath("Cellar.xlsx"));
            QMetaObject::invokeMethod(dlg, "accept");
        }
    });
    answer.start(20);
    ExportDialogs ui(nullptr);
    // Blocks in the dialog's own event loop until the timer accepts it; the picked text filter
    // turns Cellar.xlsx into Cellar.txt.
    const std::optional<std::string> path = ui.askSavePath(dir.filePath("Cellar.xlsx").toStdString());
    answer.stop();
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(QString::fromStdString(*path), dir.filePath("Cellar.txt"));
}
