/*
 * Shows a mapping study in one widget: a title, a coloured verdict and an HTML summary on top,
 * with tabs for the curve and spread charts, the position table, the colour map and the event
 * table. setStudy stores the definition, the shared loaded data and the results, then fills every
 * part from them. The three report actions (print, preview and PDF) each build a fresh StudyReport
 * from that stored state, so they do nothing until a study has been set. One QPrinter is created
 * on first use and reused by print and preview. reportWritten announces each report that was
 * printed or saved.
 */
#include "browser/study_view.h"

#include "controls/window_locale.h"
#include "controls/report_list.h"
#include "controls/series_chart.h"
#include "controls/series_chart_render.h"
#include "controls/study_charts.h"
#include "controls/study_colour_map.h"
#include "model/study_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>
#include <ctime>
#include <iterator>

namespace vl {

namespace {

// Converts a std::string to a QString with QString::fromStdString.
QString fromStd(const std::string &s) {
    return QString::fromStdString(s);
}

// The tables' headings as the command line writes them, shown in the window's language.
const char *const kHeadings[] = {
    QT_TRANSLATE_NOOP("vl::StudyView", "Spot"),     QT_TRANSLATE_NOOP("vl::StudyView", "Position"),
    QT_TRANSLATE_NOOP("vl::StudyView", "Row"),      QT_TRANSLATE_NOOP("vl::StudyView", "Column"),
    QT_TRANSLATE_NOOP("vl::StudyView", "Level"),    QT_TRANSLATE_NOOP("vl::StudyView", "Offset"),
    QT_TRANSLATE_NOOP("vl::StudyView", "Count"),    QT_TRANSLATE_NOOP("vl::StudyView", "Min"),
    QT_TRANSLATE_NOOP("vl::StudyView", "Min Time"), QT_TRANSLATE_NOOP("vl::StudyView", "Max"),
    QT_TRANSLATE_NOOP("vl::StudyView", "Max Time"), QT_TRANSLATE_NOOP("vl::StudyView", "Mean"),
    QT_TRANSLATE_NOOP("vl::StudyView", "Stdev"),    QT_TRANSLATE_NOOP("vl::StudyView", "MKT"),
    QT_TRANSLATE_NOOP("vl::StudyView", "Below"),    QT_TRANSLATE_NOOP("vl::StudyView", "Above"),
    QT_TRANSLATE_NOOP("vl::StudyView", "Excursions"), QT_TRANSLATE_NOOP("vl::StudyView", "Event"),
    QT_TRANSLATE_NOOP("vl::StudyView", "Time"),     QT_TRANSLATE_NOOP("vl::StudyView", "Leaves"),
    QT_TRANSLATE_NOOP("vl::StudyView", "Returns"),  QT_TRANSLATE_NOOP("vl::StudyView", "Hot"),
    QT_TRANSLATE_NOOP("vl::StudyView", "Cold"),
};

// Compares the text with each heading and translates it in the "vl::StudyView" context on a match.
// Any other text, such as a unit-bearing title, is passed through unchanged.
QString shown(const std::string &text) {
    for (const char *h : kHeadings)
        if (text == h)
            return QCoreApplication::translate("vl::StudyView", h);
    return fromStd(text);
}

// Rebuilds the table from scratch, since clear drops both the old items and the headers. A row
// shorter than the headers leaves its trailing cells without items, and a longer row is cut at the
// column count. Every cell is read-only and shown as a number in the window's locale.
void fillTable(QTableWidget *table, const TextTable &t) {
    table->clear();
    table->setColumnCount(int(t.headers.size()));
    table->setRowCount(int(t.rows.size()));
    QStringList headers;
    for (const std::string &h : t.headers)
        headers << shown(h);
    table->setHorizontalHeaderLabels(headers);
    for (int r = 0; r < table->rowCount(); ++r)
        for (int c = 0; c < table->columnCount() && size_t(c) < t.rows[size_t(r)].size(); ++c) {
            auto *item = new QTableWidgetItem(WindowLocale::shownNumber(t.rows[size_t(r)][size_t(c)]));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            table->setItem(r, c, item);
        }
    table->resizeColumnsToContents();
}

// Builds a table with no row numbers, whole-row selection and the last column stretched to the
// width. The object name lets the table be found by name.
QTableWidget *makeTable(const char *name, QWidget *parent) {
    auto *table = new QTableWidget(parent);
    table->setObjectName(QLatin1String(name));
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

} // namespace

StudyView::StudyView(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StudyView"));
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("StudyTitle"));
    QFont big = title_->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title_->setFont(big);
    verdict_ = new QLabel(this);
    verdict_->setObjectName(QStringLiteral("StudyVerdict"));
    verdict_->setFont(big);
    verdict_->setAlignment(Qt::AlignCenter);
    verdict_->setMinimumWidth(90);
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("StudySummary"));
    summary_->setWordWrap(true);
    summary_->setTextFormat(Qt::RichText);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("StudyTabs"));

    // The curves above, the spread between the positions below, on the same kind of axis.
    auto *charts = new QSplitter(Qt::Vertical, tabs_);
    overlay_ = new SeriesChart(charts);
    overlay_->setObjectName(QStringLiteral("StudyOverlay"));
    spread_ = new SeriesChart(charts);
    spread_->setObjectName(QStringLiteral("StudySpread"));
    charts->addWidget(overlay_);
    charts->addWidget(spread_);
    // The stretch factors 3:1 give the overlay about three quarters of the height and the spread
    // the rest.
    charts->setStretchFactor(0, 3);
    charts->setStretchFactor(1, 1);
    tabs_->addTab(charts, tr("Curves"));

    positions_ = makeTable("StudyPositionTable", tabs_);
    tabs_->addTab(positions_, tr("Positions"));

    map_ = new StudyColourMap(tabs_);
    map_->setObjectName(QStringLiteral("StudyColourMap"));
    tabs_->addTab(map_, tr("Map"));

    events_ = makeTable("StudyEventTable", tabs_);
    tabs_->addTab(events_, tr("Events"));

    // The report, as the main window's: through one set of pages for paper, preview and PDF.
    print_ = new QPushButton(tr("Print..."), this);
    print_->setObjectName(QStringLiteral("StudyPrint"));
    preview_ = new QPushButton(tr("Print Preview..."), this);
    preview_->setObjectName(QStringLiteral("StudyPrintPreview"));
    savePdf_ = new QPushButton(tr("Save as PDF..."), this);
    savePdf_->setObjectName(QStringLiteral("StudySavePdf"));
    connect(print_, &QPushButton::clicked, this, &StudyView::printReport);
    connect(preview_, &QPushButton::clicked, this, &StudyView::previewReport);
    connect(savePdf_, &QPushButton::clicked, this, &StudyView::saveReportAs);
    // Ctrl+P (or the platform's print key) takes the same path as the Print button.
    auto *printShortcut = new QShortcut(QKeySequence::Print, this);
    connect(printShortcut, &QShortcut::activated, this, &StudyView::printReport);

    auto *head = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->addWidget(title_);
    texts->addWidget(summary_);
    head->addLayout(texts, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(verdict_);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(print_);
    buttons->addWidget(preview_);
    buttons->addWidget(savePdf_);
    side->addLayout(buttons);
    side->addStretch(1);
    head->addLayout(side);
    auto *column = new QVBoxLayout(this);
    column->addLayout(head);
    column->addWidget(tabs_, 1);
}

StudyView::~StudyView() = default;

void StudyView::setReportMembers(std::vector<StudyReportMember> members) {
    reportMembers_ = std::move(members);
}

// Returns null until setStudy has stored the loaded data. The member names are resized to the
// study's member count: extra names are dropped and missing ones are default entries. For example,
// 2 names for 4 members gives 2 empty entries at the end.
std::unique_ptr<StudyReport> StudyView::makeReport() const {
    if (!loaded_)
        return nullptr;
    StudyReportInfo info;
    info.members = reportMembers_;
    info.members.resize(definition_.members.size());
    // The print time is the current wall-clock time in seconds.
    info.printTime = static_cast<int64_t>(std::time(nullptr));
    return std::make_unique<StudyReport>(definition_, *loaded_, results_, std::move(info));
}

// Created on first use and kept, so page and printer choices made in one dialog carry over to the
// next print or preview.
QPrinter &StudyView::printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setPageOrientation(QPageLayout::Portrait);
        printer_->setDocName(tr("Mapping Study Report"));
    }
    return *printer_;
}

bool StudyView::saveReportPdf(const QString &path) {
    const std::unique_ptr<StudyReport> report = makeReport();
    QString error;
    // A missing study and a failed write both end in the same message; with no study, the error
    // text stays empty.
    if (!report || !report->writePdf(path, &error)) {
        QMessageBox::warning(this, tr("Save as PDF"),
                             tr("The report was not written to %1: %2").arg(path, error));
        return false;
    }
    // The absolute path is emitted, so the signal names the file even when a relative path was
    // given.
    emit reportWritten(QFileInfo(path).absoluteFilePath());
    return true;
}

void StudyView::saveReportAs() {
    QString name = fromStd(definition_.name);
    // A study's name may hold what a file name must not.
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('_');
    QString path = QFileDialog::getSaveFileName(this, tr("Save as PDF"),
                                                QDir::home().filePath(name + QStringLiteral(" Report.pdf")),
                                                tr("PDF File(*.pdf)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // A name typed without any extension gets ".pdf"; a name with another extension is kept as
    // typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    saveReportPdf(path);
}

void StudyView::printReport() {
    // The report is built before the dialog opens, so with no study set, no dialog appears.
    const std::unique_ptr<StudyReport> report = makeReport();
    if (!report)
        return;
    QPrinter &p = printer();
    QPrintDialog dialog(&p, this);
    dialog.setWindowTitle(tr("Print Report"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog writes the chosen settings into the shared printer, and the report prints through
    // it.
    if (!report->print(p)) {
        QMessageBox::warning(this, tr("Print"),
                             tr("The report could not be printed on %1.").arg(p.printerName()));
        return;
    }
    emit reportWritten(QStringLiteral("printed on ") + p.printerName());
}

void StudyView::previewReport() {
    const std::unique_ptr<StudyReport> report = makeReport();
    if (!report)
        return;
    // The preview's print button sends the same pages to paper.
    QPrinter &p = printer();
    QPrintPreviewDialog preview(&p, this);
    preview.setWindowTitle(tr("Print Preview"));
    // The lambda captures report by reference; this holds because exec runs the whole dialog
    // inside this function's scope. paintRequested can fire again whenever the preview's page
    // setup changes, so the pages are painted each time.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&report](QPrinter *target) { report->print(*target); });
    // Accepted means the preview's own print button was used, so the same "printed on" detail is
    // emitted as from printReport.
    if (preview.exec() == QDialog::Accepted)
        emit reportWritten(QStringLiteral("printed on ") + p.printerName());
}

void StudyView::setStudy(const StudyDefinition &definition, std::shared_ptr<const LoadedStudy> loaded,
                         const StudyResults &results) {
    definition_ = definition;
    // loaded_ must be stored before the summary and fill calls below, because each of them
    // dereferences it.
    loaded_ = std::move(loaded);
    results_ = results;
    title_->setText(fromStd(definition.name));
    verdict_->setText(QCoreApplication::translate("Verdict", results.verdict()));
    // Green for a passing study, red otherwise, with white text in both cases.
    verdict_->setStyleSheet(results.pass ? QStringLiteral("color: white; background: #2e7d32; padding: 4px;")
                                         : QStringLiteral("color: white; background: #c62828; padding: 4px;"));
    summary_->setText(summaryHtml());
    // The overlay is filled before the tables, because fillTables copies the overlay's series
    // colours into the position table.
    fillOverlay();
    fillSpread();
    fillTables();
    map_->setStudy(definition, loaded_, results);
}

QString StudyView::summaryHtml() const {
    // The figures the command line prints, in the window's language, two to a row.
    const StudySummaryFields f = studySummaryFields(definition_, *loaded_, results_);
    const QString unit = f.unit.empty() ? QString() : QStringLiteral(" ") + fromStd(f.unit);
    // An absent spot shows "-". A spot without a time shows "position: value", and one with a time
    // appends "at time".
    const auto spot = [this](const std::optional<StudySpotText> &t) {
        if (!t)
            return QStringLiteral("-");
        const QString value = WindowLocale::shownNumber(t->value);
        return t->time.empty() ? tr("%1: %2").arg(fromStd(t->position), value)
                               : tr("%1: %2 at %3").arg(fromStd(t->position), value, fromStd(t->time));
    };
    const QString spreadMax = WindowLocale::shownNumber(f.spreadMax), spreadMean = WindowLocale::shownNumber(f.spreadMean);
    const QString spread = f.spreadMaxTime.empty()
                               ? tr("max %1, mean %2").arg(spreadMax, spreadMean)
                               : tr("max %1 at %2, mean %3").arg(spreadMax, fromStd(f.spreadMaxTime), spreadMean);
    const QString pairs[][2] = {
        {tr("Channel"), shownChannelName(f.channel) + unit},
        {tr("Range"), WindowLocale::shownNumber(f.low) + QStringLiteral(" .. ") + WindowLocale::shownNumber(f.high) + unit},
        {tr("Window"), fromStd(f.from) + QStringLiteral(" - ") + fromStd(f.to)},
        {tr("Spread"), spread},
        {tr("Hot spot"), spot(f.hot)},
        {tr("Cold spot"), spot(f.cold)},
        {tr("Warmest mean"), spot(f.warmest)},
        {tr("Coldest mean"), spot(f.coldest)},
    };
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    // Eight pairs laid two to a row make four rows. The k bound also closes a last row that holds
    // one pair if the count is odd.
    for (size_t i = 0; i < std::size(pairs); i += 2) {
        html += QStringLiteral("<tr>");
        for (size_t k = i; k < i + 2 && k < std::size(pairs); ++k)
            html += QStringLiteral("<td><b>%1:</b>&nbsp;</td><td>%2</td><td width=\"24\"></td>")
                        .arg(pairs[k][0].toHtmlEscaped(), pairs[k][1].toHtmlEscaped());
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

StudyChartTexts StudyView::chartTexts() const {
    StudyChartTexts t;
    // Each of Low and High carries a %1 placeholder for the charts' own text.
    t.low = tr("Low %1");
    t.high = tr("High %1");
    t.spread = tr("Spread");
    return t;
}

void StudyView::fillOverlay() {
    fillStudyOverlay(overlay_->model(), definition_, *loaded_, results_, overlay_->style().theme,
                     chartTexts());
    overlay_->updateChart();
}

void StudyView::fillSpread() {
    fillStudySpread(spread_->model(), definition_, *loaded_, results_, spread_->style().theme, chartTexts());
    spread_->updateChart();
}

void StudyView::fillTables() {
    TextTable t = studyPositionTable(definition_, *loaded_, results_);
    // Where the extremes are, in a column of its own at the front.
    t.headers.insert(t.headers.begin(), "Spot");
    for (size_t r = 0; r < t.rows.size(); ++r) {
        // Every row gets an empty first cell, so fillTable creates an item in column 0 that the
        // hot/cold loop can set text on.
        t.rows[r].insert(t.rows[r].begin(), std::string());
    }
    // Must come before the colouring below, since fillTable clears the table and creates its items
    // anew.
    fillTable(positions_, t);
    // Each position in its curve's colour, so the table is the chart's legend.
    for (int r = 0; r < positions_->rowCount() && r < overlay_->model().seriesCount(); ++r)
        if (QTableWidgetItem *position = positions_->item(r, 1))
            position->setData(Qt::DecorationRole, overlay_->model().series(r).colour);
    for (int r = 0; r < positions_->rowCount(); ++r) {
        // A spot's position index is compared with the row number. A row that is both hot and cold
        // reads "Hot, Cold" and takes the hot colour.
        const bool hot = results_.hotSpot && results_.hotSpot->position == r;
        const bool cold = results_.coldSpot && results_.coldSpot->position == r;
        if (!hot && !cold)
            continue;
        QStringList spot;
        if (hot)
            spot << tr("Hot");
        if (cold)
            spot << tr("Cold");
        positions_->item(r, 0)->setText(spot.join(QStringLiteral(", ")));
        const QColor mark = hot ? QColor(255, 205, 205) : QColor(205, 225, 255);
        for (int c = 0; c < positions_->columnCount(); ++c)
            if (QTableWidgetItem *item = positions_->item(r, c))
                item->setBackground(mark);
    }
    fillTable(events_, studyEventTable(definition_, results_));
}

} // namespace vl
