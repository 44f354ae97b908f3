// PrintChoiceDialog: asks whether the trend or the data list is printed or previewed.
#pragma once

#include "output/print_layout.h"

#include <QDialog>

class QRadioButton;

namespace vl {

class PrintChoiceDialog : public QDialog {
    Q_OBJECT

  public:
    static constexpr int kTemplateId = 343;
    static constexpr int kTrendId = 1070;
    static constexpr int kDataListId = 1069;

    // "Trend" is checked for PrintMode::Trend, "Data List" otherwise.
    PrintChoiceDialog(PrintMode mode, bool preview, QWidget *parent = nullptr);

    // The checked choice; what OK stores in the renderer.
    PrintMode choice() const;

    QRadioButton *trendButton() const { return trend_; }
    QRadioButton *dataListButton() const { return dataList_; }

  private:
    QRadioButton *trend_;
    QRadioButton *dataList_;
};

} // namespace vl
