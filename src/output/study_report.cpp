/*
 * Draws a mapping study report as a sequence of parts, listed by the Part enum in the order they
 * go down the pages. layOut gives each part a height, or for a table a title-and-heading height
 * plus a row count. flowReportParts places the parts between margin and footer, splitting tables
 * across pages with title and heading repeated. paintPage walks the parts placed on one page and
 * hands each to paintPart, which switches on the part and draws it at its placed top. The overlay
 * and spread chart models are filled once in the constructor, while maps and tables are rebuilt
 * from the results on each paint, and studyReportMembers supplies the names and hashes the Members
 * table prints.
 */
#include "output/study_report.h"

#include "controls/series_chart_render.h"
#include "controls/study_charts.h"
#include "controls/study_map_render.h"
#include "model/statistics_text.h"
#include "model/study_map.h"
#include "model/study_text.h"
#include "model/texts.h"
#include "output/pdf_file.h"
#include "output/print_layout.h"
#include "output/report_page.h"
#include "output/recording_report.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace vl {
namespace {

using namespace report;

// Vertical space between consecutive parts on a page; none is added above a part that starts a
// page.
constexpr int kGap = 40;
constexpr int kTitle = 56;      // a part's title line
constexpr int kHeadRow = 44;    // a table's heading
constexpr int kRow = 38;        // a table row of one line
// Positions rows hold a value over its time, so two lines of 35 each.
constexpr int kTwoLineRow = 70; // a position: a value over its time

// The parts in the order they go down the pages.
enum Part {
    // The enumerator order is the page order, and layOut sizes its parts vector as kMembers + 1,
    // so kMembers must stay the last part.
    kHeader,
    kVerdict,
    kPositions,
    kSpots,
    kOverlay,
    kMapMin,
    kMapMean,
    kMapMax,
    kSpread,
    kEvents,
    kMembers
};

// Row fills for the hot spot and the cold spot in the Positions table; the hot fill wins when one
// position is both.
const QColor kHotFill(0xFF, 0xE0, 0xE0), kColdFill(0xDD, 0xE8, 0xFF);

// The charts' and maps' labels in points, so they read alike at any resolution.
QFont pictureFont() {
    QFont f;
    f.setFamilies(
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(7.5);
    return f;
}

QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

// The title box is kTitle - 6 tall; a table resumed from an earlier page gets " (continued)"
// appended.
void title(QPainter &p, int top, const QString &text, bool continued) {
    p.setPen(Qt::black);
    p.setFont(font(32, true));
    p.drawText(QRect(kMargin, top, kContentWidth, kTitle - 6), Qt::AlignLeft | Qt::AlignVCenter,
               continued ? text + QStringLiteral(" (continued)") : text);
}

// Draws only as many headings as there are both widths and texts, then the row's grid.
void tableHead(QPainter &p, int top, const std::vector<int> &w, const std::vector<QString> &heads) {
    p.fillRect(QRect(kMargin, top, kContentWidth, kHeadRow), kHeaderFill);
    p.setFont(font(24, true));
    int x = kMargin;
    for (size_t i = 0; i < w.size() && i < heads.size(); ++i) {
        cellText(p, QRect(x, top, w[i], kHeadRow), heads[i]);
        x += w[i];
    }
    gridRow(p, top, kHeadRow, w);
}

// One row; a cell of two lines has its second in small grey type.
void tableRow(QPainter &p, int top, int height, const std::vector<int> &w, const std::vector<QString> &cells,
              const QColor &fill = QColor()) {
    // The default QColor is invalid, so a row without a fill leaves the page white.
    if (fill.isValid())
        p.fillRect(QRect(kMargin, top, kContentWidth, height), fill);
    int x = kMargin;
    for (size_t i = 0; i < w.size() && i < cells.size(); ++i) {
        // Only the first newline splits a cell: the text before it goes in the upper half at size
        // 24, and the rest in the lower half at 19 in grey.
        const qsizetype nl = cells[i].indexOf(QLatin1Char('\n'));
        p.setPen(Qt::black);
        if (nl < 0) {
            p.setFont(font(24));
            cellText(p, QRect(x, top, w[i], height), cells[i]);
        } else {
            p.setFont(font(24));
            cellText(p, QRect(x, top + 2, w[i], height / 2), cells[i].left(nl));
            p.setFont(font(19));
            p.setPen(QColor(80, 80, 80));
            cellText(p, QRect(x, top + height / 2 - 2, w[i], height / 2), cells[i].mid(nl + 1));
        }
        x += w[i];
    }
    gridRow(p, top, height, w);
}

// Paints in device pixels inside a rectangle of the logical page: the charts and maps size their
// lines and labels by the device's resolution.
template <typename Draw> void inDevicePixels(QPainter &p, const QRect &logical, Draw draw) {
    // The logical rectangle is mapped through the window-viewport transform to device pixels. On a
    // 2480-pixel wide page the scale is 2480/2100, so x = 100 becomes 118. The transform is then
    // cleared for draw and restored afterwards.
    const QRect device = p.combinedTransform().mapRect(logical);
    p.save();
    p.resetTransform();
    p.setViewTransformEnabled(false);
    draw(device);
    p.restore();
}

} // namespace

// The output keeps the order of definition.members, which the Members table indexes by row. A
// member with a file is named by its file name and hashed now, giving an empty hash when the file
// is unreadable. A member without a file is named by the archived lookup of its stored hash, or
// left unnamed when no lookup is given.
std::vector<StudyReportMember>
studyReportMembers(const StudyDefinition &definition, const std::string &studyDir,
                   const std::function<QString(const QString &sha256)> &archived) {
    std::vector<StudyReportMember> out;
    for (const StudyMember &m : definition.members) {
        if (!m.file.empty()) {
            const QString path = QString::fromStdString(studyMemberPath(m, studyDir));
            out.push_back({QFileInfo(path).fileName(), fileSha256(path)});
        } else {
            const QString sha = QString::fromStdString(m.sha256);
            out.push_back({archived ? archived(sha) : QString(), sha});
        }
    }
    return out;
}

// Both chart models are filled once with the light theme and reused by every page paint.
StudyReport::StudyReport(const StudyDefinition &definition, const LoadedStudy &loaded,
                         const StudyResults &results, StudyReportInfo info)
    : definition_(definition), loaded_(loaded), results_(results), info_(std::move(info)) {
    // Paper: the light theme's curve colours, which read on white.
    fillStudyOverlay(overlay_, definition_, loaded_, results_, ChartTheme::Light);
    fillStudySpread(spread_, definition_, loaded_, results_, ChartTheme::Light);
}

StudyReport::~StudyReport() = default;

// Heights are in logical units: header 290, verdict band 140, and the spots block a title plus six
// lines of 42 (five rows and the footnote). Below its title, the overlay chart takes 1150, each
// map 620 and the spread chart 560. Tables count their title and heading as height and their rows
// separately.
void StudyReport::layOut(int pageHeight) {
    pageHeight_ = pageHeight;
    const int positions = static_cast<int>(definition_.members.size());
    // One events row per event and position, so 3 events over 9 positions give 27 rows.
    const int eventRows = static_cast<int>(results_.events.size()) * positions;
    std::vector<ReportPart> parts(kMembers + 1);
    parts[kHeader] = {290, false, 0, 0};
    parts[kVerdict] = {140, false, 0, 0};
    parts[kPositions] = {kTitle + kHeadRow, true, positions, kTwoLineRow};
    parts[kSpots] = {kTitle + 6 * 42, false, 0, 0};
    parts[kOverlay] = {kTitle + 1150, false, 0, 0};
    for (int map : {kMapMin, kMapMean, kMapMax})
        parts[static_cast<size_t>(map)] = {kTitle + 620, false, 0, 0};
    parts[kSpread] = {kTitle + 560, false, 0, 0};
    parts[kEvents] = {kTitle + kHeadRow, true, eventRows, kRow};
    parts[kMembers] = {kTitle + kHeadRow, true, positions, kRow};
    // The usable band ends above the footer; on an A4 page 2970 tall that is 2970 - 100 - 110 =
    // 2760. The flow gives a table with no rows room for one row, which the Events part uses for
    // its "None" line.
    flow_ = flowReportParts(parts, kMargin, pageHeight - kMargin - kFooterHeight, kGap);
}

bool StudyReport::beginPrinting(const QPagedPaintDevice &device) {
    if (device.width() <= 0 || device.height() <= 0)
        return false;
    layOut(pageHeightFor(device.width(), device.height()));
    return true;
}

void StudyReport::paintPage(QPainter &p, const QRect &viewport, int page) {
    const int pageHeight = pageHeightFor(viewport.width(), viewport.height());
    // A viewport of another aspect than the one laid out, as a preview may give, is laid out again
    // before painting, so the parts and the footer use this page's height.
    if (pageHeight != pageHeight_)
        layOut(pageHeight);
    beginPage(p, viewport, pageHeight);
    // A page number outside the flow paints only the white page and its footer.
    if (page >= 1 && page <= flow_.pageCount())
        for (const PlacedPart &placed : flow_.pages[static_cast<size_t>(page - 1)])
            paintPart(p, placed);
    drawFooter(p, page);
    p.restore();
}

void StudyReport::paintPart(QPainter &p, const PlacedPart &placed) {
    // The summary texts are rebuilt for every placed part; range reads "low .. high", with the
    // unit after a space when there is one.
    const StudySummaryFields f = studySummaryFields(definition_, loaded_, results_);
    const QString unit = f.unit.empty() ? QString() : QStringLiteral(" ") + qs(f.unit);
    const QString range = qs(f.low) + QStringLiteral(" .. ") + qs(f.high) + unit;
    const int top = placed.top;
    const int body = top + kTitle;
    switch (static_cast<Part>(placed.part)) {
    case kHeader: {
        p.setFont(font(56, true));
        p.drawText(QRect(kMargin, top, kContentWidth, 80), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Mapping Study Report"));
        p.setFont(font(40, true));
        // Header lines start at kMargin - 8 and are 16 wider, so cellText's 8-unit padding puts
        // the text on the margin.
        cellText(p, QRect(kMargin - 8, top + 90, kContentWidth + 16, 60), qs(definition_.name));
        p.setFont(font(30));
        const QString lines[] = {
            QStringLiteral("Channel: %1%2   Range: %3   Members: %4")
                .arg(qs(f.channel),
                     f.unit.empty() ? QString() : QStringLiteral(" (") + qs(f.unit) + QLatin1Char(')'), range)
                .arg(definition_.members.size()),
            QStringLiteral("Window: %1 - %2").arg(qs(f.from), qs(f.to)),
            QStringLiteral("Events: %1").arg(definition_.events.size()),
        };
        int y = top + 160;
        for (const QString &l : lines) {
            cellText(p, QRect(kMargin - 8, y, kContentWidth + 16, 44), l);
            y += 44;
        }
        break;
    }
    case kVerdict: {
        // A position counts as outside when it has any sample below or above the range. Two such
        // positions out of 9 print "2 of 9 positions outside" followed by the range.
        int outside = 0;
        for (const PositionResult &r : results_.positions)
            if (r.samplesBelow + r.samplesAbove > 0)
                ++outside;
        const QRect band(kMargin, top, kContentWidth, placed.height);
        // The band's colour follows results_.pass, and its large text follows verdict().
        p.fillRect(band, results_.pass ? kOkFill : kAlarmFill);
        p.setPen(results_.pass ? kOkText : kAlarmText);
        p.setFont(font(100, true));
        p.drawText(band.adjusted(30, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromLatin1(results_.verdict()));
        const int n = static_cast<int>(results_.positions.size());
        const QString detail =
            outside == 0 ? QStringLiteral("Every position within %1").arg(range)
                         : QStringLiteral("%1 of %2 positions outside %3").arg(outside).arg(n).arg(range);
        p.setFont(font(34));
        p.drawText(band.adjusted(0, 0, -30, 0), Qt::AlignRight | Qt::AlignVCenter, detail);
        p.setPen(Qt::black);
        break;
    }
    case kPositions: {
        title(p, top, QStringLiteral("Positions"), placed.continued);
        const TextTable t = studyPositionTable(definition_, loaded_, results_);
        // The table's columns as the command line prints them, each extreme over its time.
        const std::vector<int> w = scaled({250, 55, 55, 55, 85, 80, 200, 200, 100, 100, 100, 120, 120, 70});
        tableHead(p, body, w,
                  {QStringLiteral("Position"), QStringLiteral("Row"), QStringLiteral("Col."),
                   QStringLiteral("Level"), QStringLiteral("Offset"), QStringLiteral("Count"),
                   QStringLiteral("Min"), QStringLiteral("Max"), QStringLiteral("Mean"),
                   QStringLiteral("Stdev"), QStringLiteral("MKT"), QStringLiteral("Below"),
                   QStringLiteral("Above"), QStringLiteral("Exc.")});
        int y = body + kHeadRow;
        // Draws this page's rows only. A row with fewer than 16 texts is skipped without advancing
        // y, so no blank row is left.
        for (int r = placed.firstRow; r < placed.firstRow + placed.rowCount && r < int(t.rows.size()); ++r) {
            const std::vector<std::string> &c = t.rows[size_t(r)];
            if (c.size() < 16)
                continue;
            // Hot and cold spots are matched by position index against the table row, so the
            // table's rows are taken in position order.
            const bool hot = results_.hotSpot && results_.hotSpot->position == r;
            const bool cold = results_.coldSpot && results_.coldSpot->position == r;
            QString position = qs(c[0]);
            if (hot || cold)
                position += QLatin1Char('\n') + (hot && cold ? QStringLiteral("hot and cold spot")
                                                 : hot       ? QStringLiteral("hot spot")
                                                             : QStringLiteral("cold spot"));
            // The 16 source columns print as 14: columns 6 and 7 become the Min cell over its
            // time, and 8 and 9 the Max cell.
            tableRow(p, y, kTwoLineRow, w,
                     {position, qs(c[1]), qs(c[2]), qs(c[3]), qs(c[4]), qs(c[5]), qs(c[6] + "\n" + c[7]),
                      qs(c[8] + "\n" + c[9]), qs(c[10]), qs(c[11]), qs(c[12]), qs(c[13]), qs(c[14]),
                      qs(c[15])},
                     hot    ? kHotFill
                     : cold ? kColdFill
                            : QColor());
            y += kTwoLineRow;
        }
        break;
    }
    case kSpots: {
        title(p, top, QStringLiteral("Hot and cold spots"), false);
        const auto spot = [](const std::optional<StudySpotText> &s) {
            if (!s)
                return QStringLiteral("-");
            // A spot without a time prints its position and value only.
            return s->time.empty()
                       ? QStringLiteral("%1  %2").arg(qs(s->position), qs(s->value))
                       : QStringLiteral("%1  %2 at %3").arg(qs(s->position), qs(s->value), qs(s->time));
        };
        const QString spread = f.spreadMaxTime.empty()
                                   ? QStringLiteral("max %1, mean %2").arg(qs(f.spreadMax), qs(f.spreadMean))
                                   : QStringLiteral("max %1 at %2, mean %3")
                                         .arg(qs(f.spreadMax), qs(f.spreadMaxTime), qs(f.spreadMean));
        const QString rows[][2] = {
            {QStringLiteral("Hot spot"), spot(f.hot)},
            {QStringLiteral("Cold spot"), spot(f.cold)},
            {QStringLiteral("Warmest mean"), spot(f.warmest)},
            {QStringLiteral("Coldest mean"), spot(f.coldest)},
            {QStringLiteral("Spread"), spread},
        };
        // Five rows of 42, then the footnote 38 tall at +4, fill exactly the six lines of 42 that
        // layOut reserved.
        int y = body;
        for (const auto &r : rows) {
            p.setFont(font(28, true));
            cellText(p, QRect(kMargin - 8, y, 330, 42), r[0] + QLatin1Char(':'));
            p.setFont(font(28));
            cellText(p, QRect(kMargin + 320, y, kContentWidth - 320, 42), r[1]);
            y += 42;
        }
        p.setFont(font(22));
        p.setPen(QColor(80, 80, 80));
        cellText(p, QRect(kMargin - 8, y + 4, kContentWidth + 16, 38),
                 QStringLiteral(
                     "Below, Above: time strictly outside the range (h:mm:ss).   Exc.: runs outside the "
                     "range.   Stdev with n\u22121.   Spread: the largest minus the smallest position."));
        p.setPen(Qt::black);
        break;
    }
    case kOverlay:
    case kSpread: {
        // Both charts are drawn the same way; only the overlay shows a legend.
        const bool overlay = placed.part == kOverlay;
        title(p, top,
              overlay ? QStringLiteral("Curves of all positions")
                      : QStringLiteral("Spread between the positions"),
              false);
        ChartStyle style;
        style.theme = ChartTheme::Light;
        style.paper = true;
        style.legend = overlay;
        style.readoutStrip = false;
        style.font = pictureFont();
        // The chart gets the part's height less its title, so 1150 for the overlay.
        const QRect area(kMargin, body, kContentWidth, placed.height - kTitle);
        inDevicePixels(p, area,
                       [&](const QRect &r) { renderChart(p, r, overlay ? overlay_ : spread_, style); });
        break;
    }
    case kMapMin:
    case kMapMean:
    case kMapMax: {
        const StudyMapMode mode = placed.part == kMapMin    ? StudyMapMode::Min
                                  : placed.part == kMapMean ? StudyMapMode::Mean
                                                            : StudyMapMode::Max;
        title(p, top,
              mode == StudyMapMode::Min    ? QStringLiteral("Colour map: minimum over the window")
              : mode == StudyMapMode::Mean ? QStringLiteral("Colour map: mean over the window")
                                           : QStringLiteral("Colour map: maximum over the window"),
              false);
        const int extra = studyExtraDecimals(definition_, loaded_);
        // NaN values print as empty text; other values use the study's extra decimals plus more.
        auto text = [&](double v, int more) {
            return std::isnan(v) ? QString()
                                 : qs(channelValueText(v, loaded_.channel, loaded_.devType, loaded_.units,
                                                       extra + more));
        };
        StudyMapPicture picture;
        picture.layout = layoutStudyMap(definition_.members);
        for (const StudyMember &m : definition_.members)
            picture.labels.push_back(qs(m.label()));
        picture.values = studyWindowValues(results_, mode);
        // Means get one decimal more, as the study's tables write them.
        for (double v : picture.values)
            picture.valueTexts.push_back(text(v, mode == StudyMapMode::Mean ? 1 : 0));
        // -1 marks that there is no hot spot or no cold spot.
        picture.hotSpot = results_.hotSpot ? results_.hotSpot->position : -1;
        picture.coldSpot = results_.coldSpot ? results_.coldSpot->position : -1;
        // The colours run from the study's low limit to its high limit, whose texts are written in
        // the same format as the values.
        picture.scale = StudyColourScale(definition_.low, definition_.high);
        picture.lowText = text(definition_.low, 0);
        picture.highText = text(definition_.high, 0);
        picture.unit = qs(loaded_.unit);
        const QRect area(kMargin, body, kContentWidth, placed.height - kTitle);
        inDevicePixels(p, area, [&](const QRect &r) { paintStudyMap(p, r, picture, pictureFont()); });
        break;
    }
    case kEvents: {
        title(p, top, QStringLiteral("Events"), placed.continued);
        const TextTable t = studyEventTable(definition_, results_);
        const std::vector<int> w = scaled({480, 330, 480, 300, 300});
        tableHead(p, body, w,
                  {QStringLiteral("Event"), QStringLiteral("Time"), QStringLiteral("Position"),
                   QStringLiteral("Leaves"), QStringLiteral("Returns")});
        int y = body + kHeadRow;
        // With no event, the single row the flow reserved says so, and no rows are drawn.
        if (t.rows.empty()) {
            p.setFont(font(24));
            cellText(p, QRect(kMargin, y, kContentWidth, kRow),
                     QStringLiteral("None: the study names no event."));
            break;
        }
        for (int r = placed.firstRow; r < placed.firstRow + placed.rowCount && r < int(t.rows.size()); ++r) {
            std::vector<QString> cells;
            for (const std::string &c : t.rows[size_t(r)])
                cells.push_back(qs(c));
            tableRow(p, y, kRow, w, cells);
            y += kRow;
        }
        break;
    }
    case kMembers: {
        title(p, top, QStringLiteral("Members"), placed.continued);
        const std::vector<int> w = scaled({55, 330, 460, 1055});
        tableHead(p, body, w,
                  {QStringLiteral("#"), QStringLiteral("Position"), QStringLiteral("File"),
                   QStringLiteral("SHA-256")});
        int y = body + kHeadRow;
        // Rows index definition_.members directly. info_.members may be shorter, in which case an
        // empty entry prints "-" for both file and hash.
        for (int r = placed.firstRow; r < placed.firstRow + placed.rowCount; ++r) {
            const StudyReportMember m =
                size_t(r) < info_.members.size() ? info_.members[size_t(r)] : StudyReportMember{};
            tableRow(p, y, kRow, w,
                     {QString::number(r + 1), qs(definition_.members[size_t(r)].label()),
                      m.file.isEmpty() ? QStringLiteral("-") : m.file,
                      m.sha256.isEmpty() ? QStringLiteral("-") : m.sha256});
            y += kRow;
        }
        break;
    }
    }
}

void StudyReport::drawFooter(QPainter &p, int page) {
    // Uses pageHeight_, which paintPage has just matched to this page, rather than the painter's
    // window.
    const int top = footerRule(p, pageHeight_);
    // The study name may take three quarters of the width.
    cellText(p, QRect(kMargin - 8, top + 8, kContentWidth * 3 / 4, 40),
             QStringLiteral("Mapping study: %1").arg(qs(definition_.name)));
    cellText(p, QRect(kMargin - 8, top + 50, kContentWidth / 2, 40),
             QStringLiteral("Printed: %1").arg(qs(formatLocalTime(info_.printTime, "%Y-%m-%d %H:%M:%S"))));
    // The page number over the flow's page count, right aligned in the right half.
    p.drawText(QRect(kMargin + kContentWidth / 2, top + 50, kContentWidth / 2, 40),
               Qt::AlignRight | Qt::AlignVCenter, qs(printPageText(page, flow_.pageCount())));
}

bool StudyReport::printJob(QPagedPaintDevice &device, int fromPage, int toPage) {
    // Lays out for this device before painting; 0 and 0 print every page.
    if (!beginPrinting(device))
        return false;
    return paintPages(device, pageCount(), fromPage, toPage,
                      [this](QPainter &p, const QRect &viewport, int page) { paintPage(p, viewport, page); });
}

bool StudyReport::print(QPrinter &printer) {
    const auto [from, to] = printerPages(printer);
    return printJob(printer, from, to);
}

bool StudyReport::writePdf(const QString &path, QString *error) {
    // The PDF's title carries the study name after "Mapping Study Report: ".
    const PdfSetup setup = a4Pdf(QStringLiteral("Mapping Study Report: ") + qs(definition_.name));
    return writePdfFile(
        path, setup, [this](QPagedPaintDevice &device) { return printJob(device); }, error);
}

} // namespace vl
