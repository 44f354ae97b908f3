/*
 * Draws a recording's test report onto paged devices. The first page stacks a header, a verdict
 * band, a per-channel statistics table, the chart of the selection and the start of the excursion
 * list, and each further page carries a short continued header with more of that list.
 * beginPrinting turns the device's aspect into a logical page height and fixes in layout_ how many
 * excursion rows each page holds. paintPage reads layout_, so it must run after beginPrinting,
 * which printJob ensures for both print and writePdf. Each draw step takes a top and returns the
 * next free y, and the fixed heights it returns are the same sums beginPrinting uses to place the
 * list. fileSha256 supplies the hash the footer names.
 */
#include "output/recording_report.h"

#include "controls/series_chart_model.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/statistics_text.h"
#include "model/texts.h"
#include "output/pdf_file.h"
#include "output/print_layout.h"
#include "output/report_page.h"
#include "output/whole_recording_chart.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <filesystem>

namespace vl {
namespace {

using namespace report;

// The legend names every curve and alarm line: room for three rows of it.
constexpr int kChartHeight = 800;
// Chart and legend together take kChartHeight + kLegendHeight, both on the page and in
// beginPrinting's sum.
constexpr int kLegendHeight = 120;
// One excursion-list row, used both for drawing and for counting how many rows fit a page, so the
// two always agree.
constexpr int kExcursionRow = 38;
constexpr int kTableHeaderRow = 44;
// A statistics row holds two lines when min or max has a time: the value at +4 (38 tall) and the
// time at +40 (30 tall), ending at 70 within 74.
constexpr int kTableRow = 74;


QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

// An absent time prints as "-" instead of a date.
QString timeText(const std::optional<int32_t> &t) {
    return t ? qs(formatLocalTime(*t, "%Y-%m-%d %H:%M:%S")) : QStringLiteral("-");
}

} // namespace

// Failure to open or to read the file yields an empty string, which drawFooter then prints as "-".
QString fileSha256(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&f))
        return {};
    // Lowercase hex of the 32-byte digest, 64 characters.
    return QString::fromLatin1(hash.result().toHex());
}

// Keeps references to the three sources, so they must outlive the report. The chart model is
// filled once here, and only when the table has rows, matching the check in paintPage that draws a
// placeholder instead.
RecordingReport::RecordingReport(const RecordingData &test, const RecordTable &table,
                                 const RecordingStatistics &stats, ReportInfo info)
    : test_(test), table_(table), stats_(stats), info_(std::move(info)),
      chart_(std::make_unique<SeriesChartModel>()) {
    if (table_.rowCount() > 0)
        fillRecordingChart(*chart_, table_, test_.param(), ChartTheme::Light);
}

RecordingReport::~RecordingReport() = default;

// Heading row, one kTableRow per channel, then 60 for the footnote below the table (drawn at +6,
// 44 tall). Three channels give 44 + 3*74 + 60 = 326.
int RecordingReport::statisticsHeight() const {
    return kTableHeaderRow + kTableRow * static_cast<int>(stats_.channels.size()) + 60;
}

// A device without area gives false, so printJob stops before painting.
bool RecordingReport::beginPrinting(const QPagedPaintDevice &device) {
    if (device.width() <= 0 || device.height() <= 0)
        return false;
    // The logical width stays kPageWidth and the height follows the device's aspect. A 2480 x 3508
    // pixel page gives 2100*3508/2480 = 2970, and bottom = 2970 - 100 - 110 = 2760.
    const int pageHeight = pageHeightFor(device.width(), device.height());
    const int bottom = pageHeight - kMargin - kFooterHeight;
    // First page: title and header 260, verdict 170, the table, the chart, the list's title and head.
    const int listTop =
        kMargin + 260 + 170 + statisticsHeight() + kChartHeight + kLegendHeight + 50 + kExcursionRow;
    // Later pages: the continued header's 160, then the list title's 50 and the list heading row,
    // as paintPage and drawExcursions draw them.
    const int laterTop = kMargin + 160 + 50 + kExcursionRow;
    // With three channels listTop is 100+260+170+326+800+120+50+38 = 1864. The first page then
    // fits (2760-1864)/38 = 23 rows and each later page (2760-348)/38 = 63; rowsThatFit never
    // returns fewer than one.
    layout_ = computeReportLayout(stats_.excursionCount(), rowsThatFit(bottom - listTop, kExcursionRow),
                                  rowsThatFit(bottom - laterTop, kExcursionRow));
    return true;
}

// The viewport's aspect yields the logical height again, but the rows per page come from layout_
// as beginPrinting computed them.
void RecordingReport::paintPage(QPainter &p, const QRect &viewport, int page) {
    const int pageHeight = pageHeightFor(viewport.width(), viewport.height());
    // beginPage saves the painter and maps logical page units onto the viewport; the restore at
    // the end of this method pairs with that save.
    beginPage(p, viewport, pageHeight);

    // A page outside layout_'s range gets zero rows, leaving only the list's title and heading.
    const ReportRows rows = reportPageRows(layout_, page);
    int y = kMargin;
    if (page == 1) {
        y = drawHeader(p, y);
        y = drawVerdict(p, y);
        y = drawStatistics(p, y);
        // The chart prints its own legend of curves and alarm lines at its foot.
        const QRect chartRect(kMargin, y, kContentWidth, kChartHeight + kLegendHeight);
        // The chart model was filled only when the table had rows, so an empty table gets a framed
        // notice of the same size instead.
        if (table_.rowCount() > 0) {
            // The chart's labels are sized in points rather than in page units.
            QFont labels;
            labels.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
            labels.setPointSizeF(8);
            paintChartOnPaper(p, chartRect, *chart_, labels);
        } else {
            p.setFont(font(30));
            p.drawRect(chartRect);
            p.drawText(chartRect, Qt::AlignCenter, QStringLiteral("No samples in the selection"));
        }
        // Both branches advance by chart plus legend, so the list starts where beginPrinting's
        // listTop assumed.
        y += kChartHeight + kLegendHeight;
    } else {
        p.setFont(font(44, true));
        p.drawText(QRect(kMargin, y, kContentWidth, 70), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Test Report (continued)"));
        const MeterParam block = test_.param();
        const ParamTexts texts = formatParamTexts(&block, test_.devType);
        p.setFont(font(28));
        cellText(
            p, QRect(kMargin, y + 80, kContentWidth, 50),
            QStringLiteral("Serial: %1   Test Name: %2   Verdict: %3")
                .arg(qs(texts.serialText), qs(texts.testNameText), QString::fromLatin1(stats_.verdict())));
        // 160 matches the continued header's share of laterTop in beginPrinting.
        y += 160;
    }
    // The list's end is not needed, since the footer is placed from the page height.
    drawExcursions(p, y, rows);
    drawFooter(p, page);
    p.restore();
}

int RecordingReport::drawHeader(QPainter &p, int top) {
    const MeterParam block = test_.param();
    const ParamTexts texts = formatParamTexts(&block, test_.devType);
    p.setFont(font(56, true));
    p.drawText(QRect(kMargin, top, kContentWidth, 80), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Test Report"));
    // An unknown devType prints "Unknown" rather than a model prefix.
    const QString model = isKnownModel(test_.devType) ? QString::fromLatin1(modelPrefix(test_.devType))
                                                      : QStringLiteral("Unknown");
    const QString lines[3] = {
        QStringLiteral("Model: %1   Serial: %2   Test Name: %3")
            .arg(model, qs(texts.serialText), qs(texts.testNameText)),
        QStringLiteral("Start: %1   End: %2   Interval: %3")
            .arg(timeText(stats_.first), timeText(stats_.last), qs(texts.intervalText)),
        QStringLiteral("Samples: %1 of %2   Browse: %3")
            .arg(stats_.samples)
            .arg(table_.recordCount)
            .arg(info_.browseText.isEmpty() ? QStringLiteral("All") : info_.browseText),
    };
    p.setFont(font(30));
    // Three lines at 100, 150 and 200 below top, each 48 tall, end at top + 248. The fixed return
    // of top + 260 is one of the terms beginPrinting sums, so the two must change together.
    int y = top + 100;
    for (const QString &l : lines) {
        cellText(p, QRect(kMargin, y, kContentWidth, 48), l);
        y += 50;
    }
    return top + 260;
}

int RecordingReport::drawVerdict(QPainter &p, int top) {
    // The band's colours follow the alarm flag, while its large text follows verdict().
    const bool alarm = stats_.alarm();
    const QRect band(kMargin, top, kContentWidth, 140);
    p.fillRect(band, alarm ? kAlarmFill : kOkFill);
    p.setPen(alarm ? kAlarmText : kOkText);
    p.setFont(font(100, true));
    p.drawText(band.adjusted(30, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromLatin1(stats_.verdict()));
    // For n = 1 the detail reads "1 excursion beyond the alarm lines", and for n = 3 it reads "3
    // excursions beyond the alarm lines".
    const int n = stats_.excursionCount();
    QString detail =
        n == 0 ? QStringLiteral("No sample beyond the alarm lines")
               : QStringLiteral("%1 excursion%2 beyond the alarm lines").arg(n).arg(n == 1 ? "" : "s");
    // A cut-off file is named in the band itself, so the verdict is never read without it.
    if (stats_.incomplete())
        detail = QStringLiteral("File %1 - judged on these only")
                     .arg(QString::fromStdString(incompleteRecordText(stats_.heldSamples, stats_.declaredSamples)));
    p.setFont(font(34));
    p.drawText(band.adjusted(0, 0, -30, 0), Qt::AlignRight | Qt::AlignVCenter, detail);
    p.setPen(Qt::black);
    // The band is 140 tall; returning top + 170 leaves 30 below it and matches the 170 in
    // beginPrinting.
    return top + 170;
}

int RecordingReport::drawStatistics(QPainter &p, int top) {
    // Twelve weights, one per heading in heads, scaled across the content width. The loops index
    // heads by the width count, so both lists must keep the same length.
    const std::vector<int> w = scaled({230, 90, 230, 230, 130, 120, 130, 110, 110, 140, 140, 70});
    const QString heads[] = {"Channel", "Count", "Min",  "Max",   "Mean",  "Stdev",
                             "MKT",     "Low",   "High", "Below", "Above", "Exc."};
    p.fillRect(QRect(kMargin, top, kContentWidth, kTableHeaderRow), kHeaderFill);
    p.setFont(font(26, true));
    int x = kMargin;
    for (size_t i = 0; i < w.size(); ++i) {
        cellText(p, QRect(x, top, w[i], kTableHeaderRow), heads[i]);
        x += w[i];
    }
    gridRow(p, top, kTableHeaderRow, w);
    int y = top + kTableHeaderRow;
    const int dev = table_.devType;
    const RecordingUnits &u = table_.units;
    // Missing values print "-". extra adds decimals: mean, stdev and MKT get one more than min,
    // max and the limits.
    auto value = [&](const std::optional<double> &v, int ch, int extra) {
        return v ? qs(channelValueText(*v, ch, dev, u, extra)) : QStringLiteral("-");
    };
    for (const ChannelStatistics &c : stats_.channels) {
        const int ch = c.channel;
        const QString cells[] = {
            qs(c.name + "(" + c.unit + ")"),
            QString::number(c.count),
            value(c.min, ch, 0),
            value(c.max, ch, 0),
            value(c.mean, ch, 1),
            value(c.stdev, ch, 1),
            value(c.mkt, ch, 1),
            value(c.lowLimit, ch, 0),
            value(c.highLimit, ch, 0),
            c.lowLimit ? qs(durationText(c.timeBelowS)) : QStringLiteral("-"),
            c.highLimit ? qs(durationText(c.timeAboveS)) : QStringLiteral("-"),
            QString::number(c.excursions.size()),
        };
        x = kMargin;
        for (size_t i = 0; i < w.size(); ++i) {
            // Min and max with a value get a second line with their time in small grey type; every
            // other cell uses the whole row.
            const bool withTime = (i == 2 && c.min) || (i == 3 && c.max);
            // The channel name is bold, and so is a non-zero excursion count, which is also red.
            p.setFont(font(28, i == 0 || (i == 11 && !c.excursions.empty())));
            if (i == 11 && !c.excursions.empty())
                p.setPen(kAlarmText);
            if (withTime) {
                cellText(p, QRect(x, y + 4, w[i], 38), cells[i]);
                p.setFont(font(20));
                p.setPen(QColor(80, 80, 80));
                cellText(p, QRect(x, y + 40, w[i], 30),
                         qs(statisticTimeText(i == 2 ? c.minTime : c.maxTime)));
            } else {
                cellText(p, QRect(x, y, w[i], kTableRow), cells[i]);
            }
            // The pen is reset after every cell so the red count or the grey time never carries
            // into the next cell.
            p.setPen(Qt::black);
            x += w[i];
        }
        gridRow(p, y, kTableRow, w);
        y += kTableRow;
    }
    // ΔH is printed in kJ/mol, and multiplied by 1000 into J/mol before dividing by kGasConstant,
    // so the quotient is in K as the footnote states.
    p.setFont(font(22));
    cellText(p, QRect(kMargin, y + 6, kContentWidth, 44),
             QStringLiteral(
                 "MKT: mean kinetic temperature, \u0394H = %1 kJ/mol (\u0394H/R = %2 K).   Below, Above: "
                 "time beyond the alarm lines (h:mm:ss).   Mean, Stdev (n\u22121) of the values that are "
                 "numbers.")
                 .arg(qs(statisticNumber(stats_.mktActivationEnergy)))
                 .arg(qs(statisticNumber(stats_.mktActivationEnergy * 1000.0 / kGasConstant))));
    // Same height that beginPrinting counts, so the table and the chart never overlap.
    return top + statisticsHeight();
}

// Draws the list's title, then either a one-line "None" note or the heading and this page's rows;
// every page repeats the title and the heading.
int RecordingReport::drawExcursions(QPainter &p, int top, ReportRows rows) {
    p.setFont(font(32, true));
    p.drawText(QRect(kMargin, top, kContentWidth, 50), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Excursions (%1)").arg(stats_.excursionCount()));
    int y = top + 50;
    if (stats_.excursionCount() == 0) {
        p.setFont(font(26));
        p.drawText(QRect(kMargin, y, kContentWidth, kExcursionRow), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("None: every sample lies within the alarm lines."));
        return y + kExcursionRow;
    }
    const std::vector<int> w = scaled({260, 110, 330, 330, 140, 180, 180});
    // The table text covers every excursion; only rows.first through rows.first + rows.count - 1
    // are drawn here.
    const TextTable t = excursionTable(stats_, table_.devType, table_.units);
    p.fillRect(QRect(kMargin, y, kContentWidth, kExcursionRow), kHeaderFill);
    p.setFont(font(24, true));
    int x = kMargin;
    for (size_t i = 0; i < w.size(); ++i) {
        cellText(p, QRect(x, y, w[i], kExcursionRow), qs(t.headers[i]));
        x += w[i];
    }
    gridRow(p, y, kExcursionRow, w);
    y += kExcursionRow;
    p.setFont(font(24));
    // The loop also stops at the table's end, so a page range longer than the table draws no empty
    // rows.
    for (int r = rows.first; r < rows.first + rows.count && r < static_cast<int>(t.rows.size()); ++r) {
        x = kMargin;
        for (size_t i = 0; i < w.size(); ++i) {
            cellText(p, QRect(x, y, w[i], kExcursionRow), qs(t.rows[r][i]));
            x += w[i];
        }
        gridRow(p, y, kExcursionRow, w);
        y += kExcursionRow;
    }
    return y;
}

void RecordingReport::drawFooter(QPainter &p, int page) {
    // The footer's top comes from the logical window height that beginPage set.
    const int top = footerRule(p, p.window().height());
    const QString file =
        info_.recordFileName.isEmpty() ? QStringLiteral("(not saved)") : info_.recordFileName;
    const QString sha = info_.recordSha256.isEmpty() ? QStringLiteral("-") : info_.recordSha256;
    cellText(p, QRect(kMargin, top + 8, kContentWidth, 40),
             QStringLiteral("Record file: %1   SHA-256: %2").arg(file, sha));
    cellText(p, QRect(kMargin, top + 50, kContentWidth / 2, 40),
             QStringLiteral("Printed: %1").arg(qs(formatLocalTime(info_.printTime, "%Y-%m-%d %H:%M:%S"))));
    // The page number over layout_.pages, right aligned in the right half.
    p.drawText(QRect(kMargin + kContentWidth / 2, top + 50, kContentWidth / 2 - 8, 40),
               Qt::AlignRight | Qt::AlignVCenter, qs(printPageText(page, layout_.pages)));
}

// Lays out for this device before painting, so each call gets row counts for its own device's
// aspect. 0 and 0 print every page.
bool RecordingReport::printJob(QPagedPaintDevice &device, int fromPage, int toPage) {
    if (!beginPrinting(device))
        return false;
    return paintPages(device, layout_.pages, fromPage, toPage,
                      [this](QPainter &p, const QRect &viewport, int page) { paintPage(p, viewport, page); });
}

// A dialog page range gives from and to; any other range setting gives 0 and 0, meaning every
// page.
bool RecordingReport::print(QPrinter &printer) {
    const auto [from, to] = printerPages(printer);
    return printJob(printer, from, to);
}

// Prints every page onto an A4 PDF device set up by a4Pdf; writePdfFile puts any failure into
// error.
bool RecordingReport::writePdf(const QString &path, QString *error) {
    return writePdfFile(
        path, a4Pdf(QStringLiteral("Test Report")),
        [this](QPagedPaintDevice &device) { return printJob(device); }, error);
}

} // namespace vl
