// The list-or-trend choice dialog.
#include "sel_print_dlg.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vl;

// The caption depends on the preview flag, and the checked radio button follows the mode passed
// in.
TEST(SelPrintDlg, CaptionCheckedChoiceAndOk)
{
    struct Case {
        PrintMode mode;
        bool preview;
        const char *caption;
    } cases[] = {
        {PrintMode::DataList, false, "Select Trend or Data List"},
        {PrintMode::Trend, true, "Select Trend or Data List to Preview"},
    };
    for (const Case &c : cases) {
        CSelPrintDlg dlg(c.mode, c.preview);
        EXPECT_EQ(dlg.windowTitle(), QString::fromLatin1(c.caption));
        EXPECT_EQ(dlg.trendButton()->isChecked(), c.mode == PrintMode::Trend);
        EXPECT_EQ(dlg.dataListButton()->isChecked(), c.mode == PrintMode::DataList);
        EXPECT_EQ(dlg.choice(), c.mode);
    }
    CSelPrintDlg dlg(PrintMode::DataList, false);
    // Shown so that grab renders the real widget.
    dlg.show();
    if (const char *keep = std::getenv("VENTROLOG_KEEP_PICTURES"))
        dlg.grab().save(QString::fromLocal8Bit(keep) + QStringLiteral("/sel_print_dlg.png"));
    // Clicking the other radio button changes the choice before OK is pressed.
    dlg.trendButton()->click();
    EXPECT_EQ(dlg.choice(), PrintMode::Trend);
    // The button is found by its object name, not by its text.
    auto *ok = dlg.findChild<QPushButton *>(QStringLiteral("ok"));
    ASSERT_TRUE(ok);
    // The ampersand makes Alt+O the mnemonic.
    EXPECT_EQ(ok->text(), QStringLiteral("&OK"));
    EXPECT_TRUE(ok->isDefault());
    // Clicking the default button must accept the dialog.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}
