// The Compare view: one channel of several tests on one time axis, each curve at its test's own
// times and in its own colour, and beside it each test's statistics of that channel. A row's
// check box shows or hides its curve; the chart keeps the Data View's gestures.
#pragma once

#include "browser/compare_data.h"
#include "controls/chart_theme.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vl {

class SeriesChart;

class CompareView : public QWidget {
    Q_OBJECT

  public:
    enum Column {
        ColSerial,
        ColName,
        ColCount,
        ColMin,
        ColMax,
        ColMean,
        ColMkt,
        ColBelow,
        ColAbove,
        ColVerdict,
        ColumnCount
    };

    explicit CompareView(QWidget *parent = nullptr);

    // Shows these tests, on the first channel they all have; false with the message in
    // lastError when they cannot be compared (nothing shown then).
    bool setTests(std::vector<CompareInput> tests);
    // Another channel of the same tests; false (the shown one kept) when a test lacks it.
    bool setChannel(const QString &channel);
    QString lastError() const { return error_; }

    void setTheme(ChartTheme theme);
    ChartTheme theme() const { return theme_; }

    SeriesChart *chart() const { return chart_; }
    QTableWidget *table() const { return table_; }

  private:
    void display(Comparison c);
    void fillTable();
    void applyColours();
    // The shared alarm lines go with the first curve shown, so they stay while any curve does.
    void applyVisibility();

    std::vector<CompareInput> tests_;
    Comparison shown_;
    QString error_;
    ChartTheme theme_ = ChartTheme::Dark;
    QComboBox *channel_ = nullptr;
    QComboBox *themeBox_ = nullptr;
    QLabel *unit_ = nullptr;
    QPushButton *fitAll_ = nullptr;
    SeriesChart *chart_ = nullptr;
    QTableWidget *table_ = nullptr;
    bool filling_ = false;
};

} // namespace vl
