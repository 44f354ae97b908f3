/*
 * A widget that shows a Comparison: a channel box, a chart with one curve per test, and a table of
 * per-test figures. Each table row's serial cell carries the check box and colour swatch of its
 * curve. setTests and setChannel both reload from the stored bytes through loadComparison and pass
 * the result to display, which refills the chart and table in a fixed order. The filling_ flag
 * marks changes the code makes itself, so only the user's check-box clicks re-run visibility. On
 * failure, the last shown comparison stays and error_ holds the message.
 */
#include "browser/compare_view.h"

#include "controls/series_chart.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vl {

CompareView::CompareView(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *channelLabel = new QLabel(tr("&Channel:"), this);
    channel_ = new QComboBox(this);
    channel_->setObjectName(QStringLiteral("CompareChannel"));
    channelLabel->setBuddy(channel_);
    unit_ = new QLabel(this);
    unit_->setObjectName(QStringLiteral("CompareUnit"));
    auto *themeLabel = new QLabel(tr("C&hart:"), this);
    themeBox_ = new QComboBox(this);
    themeBox_->setObjectName(QStringLiteral("CompareTheme"));
    themeBox_->addItem(tr("Dark"));
    themeBox_->addItem(tr("Light"));
    themeLabel->setBuddy(themeBox_);
    fitAll_ = new QPushButton(tr("&Fit All"), this);
    fitAll_->setObjectName(QStringLiteral("CompareFitAll"));
    fitAll_->setToolTip(tr("Show every curve whole (Home)"));
    top->addWidget(channelLabel);
    top->addWidget(channel_);
    top->addWidget(unit_);
    top->addSpacing(16);
    top->addWidget(themeLabel);
    top->addWidget(themeBox_);
    top->addStretch(1);
    top->addWidget(fitAll_);
    layout->addLayout(top);

    auto *split = new QSplitter(Qt::Vertical, this);
    chart_ = new SeriesChart(split);
    chart_->setObjectName(QStringLiteral("CompareChart"));
    chart_->setMinimumHeight(200);
    // Column indices are the Col constants; the header labels and fillTable's cells are written in
    // that order.
    table_ = new QTableWidget(0, ColumnCount, split);
    table_->setObjectName(QStringLiteral("CompareTable"));
    table_->setHorizontalHeaderLabels({tr("Serial"), tr("Test name"), tr("Count"), tr("Min"), tr("Max"),
                                       tr("Mean"), tr("MKT"), tr("Time below"), tr("Time above"),
                                       tr("Verdict")});
    table_->verticalHeader()->hide();
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setToolTip(tr("Uncheck a test to hide its curve"));
    split->addWidget(chart_);
    split->addWidget(table_);
    // The chart takes three parts of the height for the table's one, and neither pane can
    // collapse.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    split->setChildrenCollapsible(false);
    layout->addWidget(split, 1);

    connect(channel_, &QComboBox::activated, this, [this](int i) {
        if (!setChannel(channel_->itemText(i)))
            channel_->setCurrentText(shown_.channel);
    });
    connect(themeBox_, &QComboBox::activated, this,
            [this](int i) { setTheme(i == 1 ? ChartTheme::Light : ChartTheme::Dark); });
    connect(fitAll_, &QPushButton::clicked, this, [this] {
        chart_->fitAll();
        chart_->setFocus();
    });
    connect(table_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // setCheckState and setData in fillTable and applyColours also emit itemChanged; filling_
        // screens those out. Only the serial column holds the check state.
        if (!filling_ && item->column() == ColSerial) {
            applyVisibility();
            chart_->updateChart();
        }
    });
}

bool CompareView::setTests(std::vector<CompareInput> tests) {
    // An empty name takes the first channel all the new tests share.
    Comparison c = loadComparison(tests, {});
    if (!c.ok()) {
        error_ = c.error;
        return false;
    }
    tests_ = std::move(tests);
    // Emptying the table first makes fillTable's row count differ, so the hidden state of the
    // previous tests cannot carry over.
    table_->setRowCount(0); // new tests: every curve shown
    channel_->clear();
    channel_->addItems(c.channels);
    display(std::move(c));
    return true;
}

bool CompareView::setChannel(const QString &channel) {
    // Uses the tests of the last successful setTests; the channel list stays as it is.
    Comparison c = loadComparison(tests_, channel);
    if (!c.ok()) {
        error_ = c.error;
        return false;
    }
    display(std::move(c));
    return true;
}

void CompareView::display(Comparison c) {
    error_.clear();
    shown_ = std::move(c);
    channel_->setCurrentText(shown_.channel);
    unit_->setText(shown_.unit);
    SeriesChartModel &m = chart_->model();
    m.clearSeries();
    m.selection = {};
    for (const CompareCurve &curve : shown_.curves) {
        ChartSeries s;
        s.name = curve.name;
        s.unit = shown_.unit;
        s.decimals = shown_.decimals;
        s.setSamples(curve.times, curve.values);
        m.addSeries(std::move(s));
    }
    // The order matters. The table's items must exist before applyColours puts swatches on them,
    // and visibility reads their check states before the view is fitted and drawn.
    fillTable();
    applyColours();
    // After the colours: the swatch beside the serial takes room too.
    table_->resizeColumnsToContents();
    applyVisibility();
    m.update();
    m.viewport().fitAll();
    chart_->updateChart();
}

void CompareView::fillTable() {
    filling_ = true;
    // Another channel of the same tests keeps the curves the user hid.
    std::vector<bool> hidden(shown_.rows.size(), false);
    // Check states survive only when the row count matches, as when the same tests switch channel.
    // With three tests and the second unchecked, the new table keeps the second unchecked.
    if (table_->rowCount() == static_cast<int>(hidden.size()))
        for (int r = 0; r < table_->rowCount(); ++r)
            if (const QTableWidgetItem *item = table_->item(r, ColSerial))
                hidden[static_cast<size_t>(r)] = item->checkState() != Qt::Checked;
    table_->setRowCount(static_cast<int>(shown_.rows.size()));
    for (int r = 0; r < table_->rowCount(); ++r) {
        const CompareRow &row = shown_.rows[static_cast<size_t>(r)];
        const QString verdict = row.alarm ? QCoreApplication::translate("Verdict", "ALARM")
                                          : QCoreApplication::translate("Verdict", "OK");
        const QString cells[ColumnCount] = {row.serial, row.testName, row.count,     row.min,       row.max,
                                            row.mean,   row.mkt,      row.timeBelow, row.timeAbove, verdict};
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Figures from the count column on are right-aligned; the verdict stays left.
            if (c >= ColCount && c != ColVerdict)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == ColSerial) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(hidden[static_cast<size_t>(r)] ? Qt::Unchecked : Qt::Checked);
            }
            table_->setItem(r, c, item);
        }
    }
    // MKT is filled only for temperature, so its column shows only then.
    table_->setColumnHidden(ColMkt, !shown_.temperature);
    filling_ = false;
}

void CompareView::setTheme(ChartTheme theme) {
    theme_ = theme;
    // Keeps the box in step when the theme is set from outside its own signal.
    themeBox_->setCurrentIndex(theme == ChartTheme::Light ? 1 : 0);
    applyColours();
    chart_->updateChart();
}

void CompareView::applyColours() {
    chart_->style().theme = theme_;
    // setData on the serial item emits itemChanged, and filling_ keeps that from re-running
    // visibility.
    filling_ = true;
    SeriesChartModel &m = chart_->model();
    for (int i = 0; i < m.seriesCount(); ++i) {
        // Colours go by series index, so row i's swatch matches curve i.
        m.series(i).colour = seriesColour(i, theme_);
        if (QTableWidgetItem *item = table_->item(i, ColSerial))
            item->setData(Qt::DecorationRole, m.series(i).colour);
    }
    filling_ = false;
}

void CompareView::applyVisibility() {
    SeriesChartModel &m = chart_->model();
    bool linesPlaced = false;
    for (int i = 0; i < m.seriesCount(); ++i) {
        ChartSeries &s = m.series(i);
        const QTableWidgetItem *item = table_->item(i, ColSerial);
        // A row without a serial item leaves its curve visible.
        s.visible = !item || item->checkState() == Qt::Checked;
        s.alarms.clear();
        // Alarm lines go only on the first visible curve, so shared limits are drawn once. Every
        // curve's lines are cleared first, so when the first visible curve changes, the lines move
        // to it; with every curve hidden, none are drawn.
        if (!s.visible || linesPlaced)
            continue;
        linesPlaced = true;
        // A space joins the unit only when there is one, so an empty unit leaves no trailing
        // space.
        const QString unit = shown_.unit.isEmpty() ? QString() : QLatin1Char(' ') + shown_.unit;
        if (shown_.lowLimit)
            s.alarms.push_back(
                {*shown_.lowLimit, QColor(60, 120, 230), Qt::DashLine,
                 tr("Low limit %1").arg(formatValue(*shown_.lowLimit, shown_.decimals) + unit)});
        if (shown_.highLimit)
            s.alarms.push_back(
                {*shown_.highLimit, QColor(220, 60, 60), Qt::DashLine,
                 tr("High limit %1").arg(formatValue(*shown_.highLimit, shown_.decimals) + unit)});
    }
}

} // namespace vl
