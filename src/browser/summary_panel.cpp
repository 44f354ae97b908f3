/*
 * Fills a panel with a recording's verdict and figures. It shows a warning for a cut-off file, a
 * coloured verdict, a counts line, a table of statistics turned to one column per channel, and a
 * table of excursions. setStatistics limits the statistics table to the shown channels but lists
 * every excursion. It tags each excursion row's first item with its channel and row range, so a
 * click emits excursionActivated with them. clear resets every part, and the constructor ends with
 * it.
 */
#include "browser/summary_panel.h"

#include "controls/window_locale.h"
#include "controls/report_list.h"
#include "model/statistics_text.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vl {
namespace {

// Item data roles on an excursion row's column-0 item, holding the first and last sample row and
// the channel number.
constexpr int kFirstRowRole = Qt::UserRole;
constexpr int kLastRowRole = Qt::UserRole + 1;
constexpr int kChannelRole = Qt::UserRole + 2;

QTableWidget *makeTable(QWidget *parent) {
    auto *t = new QTableWidget(parent);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setHighlightSections(false);
    t->setWordWrap(false);
    // Each row is one text line high plus 6 pixels.
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    return t;
}

// `wordColumn`: a column of words the program writes ("low", "high"), shown in the window's
// language.
void fill(QTableWidget *t, const TextTable &texts, int wordColumn = -1) {
    // Cells are filled for each entry of each row, however long that row is, so a ragged row can
    // leave cells empty. Column 0 goes through shownColumnTitle, wordColumn is translated in the
    // "Excursions" context, and all other cells are shown as numbers in the locale.
    t->clear();
    t->setColumnCount(static_cast<int>(texts.headers.size()));
    t->setRowCount(static_cast<int>(texts.rows.size()));
    QStringList heads;
    for (const std::string &h : texts.headers)
        heads << vl::shownColumnTitle(QString::fromStdString(h));
    t->setHorizontalHeaderLabels(heads);
    // The first column names a channel or a figure: shown in the window's language too.
    for (size_t r = 0; r < texts.rows.size(); ++r)
        for (size_t c = 0; c < texts.rows[r].size(); ++c) {
            QString text = QString::fromStdString(texts.rows[r][c]);
            if (c == 0)
                text = vl::shownColumnTitle(text);
            else if (int(c) == wordColumn)
                text = QCoreApplication::translate("Excursions", texts.rows[r][c].c_str());
            else
                text = WindowLocale::shownNumber(text);
            t->setItem(static_cast<int>(r), static_cast<int>(c), new QTableWidgetItem(text));
        }
    t->resizeColumnsToContents();
}

// One column per channel and one row per figure: the dock is narrow and tall.
TextTable transposed(const TextTable &t) {
    // For example, headers [Channel, Min, Max] with rows [T1,1,5] and [T2,2,6] become headers ["",
    // T1, T2] with rows [Min,1,2] and [Max,5,6]. Headers from 1 on become rows, and each input
    // row's first cell becomes a header. Empty headers give an empty table, and short rows are
    // padded with empty cells.
    TextTable out;
    if (t.headers.empty())
        return out;
    out.headers.push_back("");
    for (const auto &row : t.rows)
        out.headers.push_back(row.empty() ? std::string() : row[0]);
    for (size_t c = 1; c < t.headers.size(); ++c) {
        std::vector<std::string> line{t.headers[c]};
        for (const auto &row : t.rows)
            line.push_back(c < row.size() ? row[c] : std::string());
        out.rows.push_back(std::move(line));
    }
    return out;
}

} // namespace

SummaryPanel::SummaryPanel(QWidget *parent) : QWidget(parent) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    incomplete_ = new QLabel(this);
    incomplete_->setObjectName(QStringLiteral("IncompleteLabel"));
    incomplete_->setWordWrap(true);
    incomplete_->setAutoFillBackground(true);
    incomplete_->setMargin(4);
    {
        QPalette warn = incomplete_->palette();
        warn.setColor(QPalette::Window, QColor(0xFF, 0xF0, 0xC8));
        warn.setColor(QPalette::WindowText, QColor(0x80, 0x40, 0x00));
        incomplete_->setPalette(warn);
        QFont bold = incomplete_->font();
        bold.setBold(true);
        incomplete_->setFont(bold);
    }
    verdict_ = new QLabel(this);
    QFont big = verdict_->font();
    big.setPointSizeF(big.pointSizeF() * 2.2);
    big.setBold(true);
    verdict_->setFont(big);
    verdict_->setAlignment(Qt::AlignCenter);
    verdict_->setAutoFillBackground(true);
    verdict_->setMinimumHeight(verdict_->fontMetrics().height() + 12);
    detail_ = new QLabel(this);
    detail_->setWordWrap(true);
    table_ = makeTable(this);
    excursions_ = makeTable(this);
    auto *runs = new QLabel(tr("Excursions (click one to show it)"), this);
    layout->addWidget(incomplete_);
    layout->addWidget(verdict_);
    layout->addWidget(detail_);
    layout->addWidget(table_, 3);
    layout->addWidget(runs);
    layout->addWidget(excursions_, 2);
    // A click in any column reads the row's column-0 item, which is where setStatistics stored the
    // data.
    connect(excursions_, &QTableWidget::cellClicked, this, [this](int row, int) {
        const QTableWidgetItem *item = excursions_->item(row, 0);
        if (item)
            emit excursionActivated(item->data(kChannelRole).toInt(), item->data(kFirstRowRole).toInt(),
                                    item->data(kLastRowRole).toInt());
    });
    clear();
}

void SummaryPanel::clear() {
    incomplete_->clear();
    incomplete_->hide();
    verdict_->setText(QStringLiteral("-"));
    // Going back to the panel's own palette removes the verdict's red or green.
    verdict_->setPalette(palette());
    detail_->clear();
    table_->clear();
    table_->setRowCount(0);
    table_->setColumnCount(0);
    excursions_->clear();
    excursions_->setRowCount(0);
    excursions_->setColumnCount(0);
}

void SummaryPanel::setStatistics(const RecordingStatistics &stats, int devType, const RecordingUnits &units,
                                 const std::vector<int> &shownChannels) {
    // Only the copy is filtered; stats keeps every channel for the verdict, the counts and the
    // excursion list.
    RecordingStatistics shown = stats;
    std::erase_if(shown.channels, [&](const ChannelStatistics &c) {
        return std::find(shownChannels.begin(), shownChannels.end(), c.channel) == shownChannels.end();
    });

    // Before the verdict: it judges only the samples a cut-off file holds.
    incomplete_->setVisible(stats.incomplete());
    incomplete_->setText(stats.incomplete() ? tr("Incomplete file: %1 of %2 samples. The figures judge only these.")
                                                  .arg(QLocale().toString(stats.heldSamples),
                                                       QLocale().toString(stats.declaredSamples))
                                            : QString());
    const bool alarm = stats.alarm();
    verdict_->setText(QCoreApplication::translate("Verdict", stats.verdict()));
    QPalette pal = verdict_->palette();
    pal.setColor(QPalette::Window, alarm ? QColor(0xF8, 0xDC, 0xDC) : QColor(0xDF, 0xF2, 0xDF));
    pal.setColor(QPalette::WindowText, alarm ? QColor(0xB0, 0x16, 0x16) : QColor(0x1B, 0x6E, 0x20));
    verdict_->setPalette(pal);
    const int n = stats.excursionCount();
    // The %n forms let translations pick the plural for the sample and excursion counts.
    detail_->setText(tr("%1, %2. MKT with \u0394H = %3 kJ/mol.")
                         .arg(tr("%n samples", nullptr, stats.samples), tr("%n excursions", nullptr, n),
                              WindowLocale::shownNumber(statisticNumber(stats.mktActivationEnergy))));

    fill(table_, transposed(vl::statisticsTable(shown, devType, units)));
    // Every excursion the verdict counts, also those of channels not shown: a click shows it.
    fill(excursions_, vl::excursionTable(stats, devType, units), 1);
    // Walks channels and excursions in their stored order, so the rows match only while
    // excursionTable writes one row per excursion in that same order. row advances even when an
    // item is missing, so later rows stay aligned.
    int row = 0;
    for (const ChannelStatistics &c : stats.channels)
        for (const Excursion &e : c.excursions) {
            if (QTableWidgetItem *item = excursions_->item(row++, 0)) {
                item->setData(kChannelRole, c.channel);
                item->setData(kFirstRowRole, e.firstRow);
                item->setData(kLastRowRole, e.lastRow);
            }
        }
}

} // namespace vl
