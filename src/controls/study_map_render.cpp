/*
 * Lays out and paints a study's colour map on any QPainter. The layout's levels each become a
 * panel, and one more panel holds the members apart. A set of panel* helpers reads rows, columns,
 * member and title for a panel index, where an index past the levels means the apart column.
 * studyMapGeometry gives every cell one size and centres the panels above a full-width legend
 * strip. paintStudyMap measures with the device's font, paints each panel cell by cell and then
 * the legend, all inside save/restore. Pixel sizes go through deviceScale, so strokes and fonts
 * grow with the device's resolution.
 */
#include "controls/study_map_render.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace vl {

namespace {

int panelCount(const StudyMapLayout &l) {
    // Example: three levels plus any apart members give four panels; with no apart members there
    // are three.
    return static_cast<int>(l.levels.size()) + (l.apart.empty() ? 0 : 1);
}

int panelRows(const StudyMapLayout &l, int panel) {
    // The apart panel is one column with a row per apart member.
    return panel < static_cast<int>(l.levels.size()) ? l.levels[static_cast<size_t>(panel)].rows
                                                     : static_cast<int>(l.apart.size());
}

int panelColumns(const StudyMapLayout &l, int panel) {
    return panel < static_cast<int>(l.levels.size()) ? l.levels[static_cast<size_t>(panel)].columns : 1;
}

int panelMember(const StudyMapLayout &l, int panel, int r, int c) {
    // A negative member marks an empty grid place, which paintStudyPanel draws as a dotted
    // outline.
    return panel < static_cast<int>(l.levels.size()) ? l.levels[static_cast<size_t>(panel)].member(r, c)
                                                     : l.apart[static_cast<size_t>(r)];
}

QString panelTitle(const StudyMapLayout &l, int panel) {
    if (panel < static_cast<int>(l.levels.size()))
        return QCoreApplication::translate("vl::StudyColourMap", "Level %1")
            .arg(l.levels[static_cast<size_t>(panel)].level);
    return QCoreApplication::translate("vl::StudyColourMap", "Elsewhere");
}

QFont sizedFont(const QFont &base, int pixels, bool bold = false) {
    QFont f = base;
    // Six pixels is the floor whatever size is asked for.
    f.setPixelSize(std::max(pixels, 6));
    f.setBold(bold);
    return f;
}

// A triangle of side about s with its middle at the point: pointing up for the hot spot.
QPolygon spotTriangle(QPoint centre, int s, bool up) {
    // Example: s = 16 gives a triangle 16 wide (w = 8 on each side) and 14 high. The floors keep a
    // tiny s at least 4 wide and 3 high.
    const int h = std::max(s * 7 / 8, 3), w = std::max(s / 2, 2);
    const int top = centre.y() - h / 2, bottom = top + h;
    if (up)
        return QPolygon(
            {QPoint(centre.x(), top), QPoint(centre.x() + w, bottom), QPoint(centre.x() - w, bottom)});
    return QPolygon({QPoint(centre.x() - w, top), QPoint(centre.x() + w, top), QPoint(centre.x(), bottom)});
}

// Device pixels per pixel of a 96 dpi screen, so that a printer's page gets the sizes a
// screen shows, not a thumbnail of them.
double deviceScale(const QPainter &p) {
    // Example: 300 dpi gives 3.125 and a 96 dpi screen gives 1. Values are kept at 0.5 or more,
    // and with no device the scale is 1.
    return p.device() ? std::max(0.5, p.device()->logicalDpiY() / 96.0) : 1.0;
}

int scaled(double u, int pixels) {
    return static_cast<int>(std::lround(u * pixels));
}

// The largest font up to `pixels`, and down to `smallest`, in which text fits `width`.
QFont fittingFont(const QFont &base, int pixels, const QString &text, int width, bool bold, int smallest) {
    QFont f = sizedFont(base, pixels, bold);
    // The smallest size tried is smallest + 1. If the text fits none of them, the font stays at
    // that size and the caller elides.
    for (int px = pixels; px > smallest; --px) {
        f.setPixelSize(px);
        // A little slack: eliding measures the glyphs' ink, which can reach past the advance.
        if (QFontMetrics(f).horizontalAdvance(text) <= width - 2)
            break;
    }
    return f;
}

void paintCell(QPainter &p, const StudyMapPicture &pic, int member, const QRect &cell, const QFont &font) {
    const double u = deviceScale(p);
    const size_t m = static_cast<size_t>(member);
    // A member beyond the values list counts as having no value.
    const double v = m < pic.values.size() ? pic.values[m] : std::nan("");
    const MapColour bg = pic.scale.colour(v);
    // The text colour is picked against the cell's fill, so the label, value, frame and marks stay
    // readable on any colour of the scale.
    const QColor ink = toQColor(readableTextColour(bg));
    p.fillRect(cell, toQColor(bg));
    // A white outline a device pixel or so wide separates neighbouring cells.
    p.setPen(QPen(QColor(255, 255, 255), scaled(u, 1)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(cell.adjusted(0, 0, -1, -1));

    const bool hot = member == pic.hotSpot, cold = member == pic.coldSpot;
    // Example at u = 1 with a 96 px high cell: pad = max(2, 6) = 6 and labelPx = clamp(16, 8, 14)
    // = 14.
    const int pad = std::max(scaled(u, 2), cell.height() / 16);
    const int labelPx = std::clamp(cell.height() / 6, scaled(u, 8), scaled(u, 14));
    if (hot || cold) {
        // The frame is inset by its own width, so it stays inside the cell's white outline.
        const int frame = std::max(scaled(u, 2), cell.height() / 30);
        p.setPen(QPen(ink, frame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawRect(cell.adjusted(frame, frame, -frame - 1, -frame - 1));
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const int s = labelPx;
        // The triangle's middle sits in the top-right corner, inside both the padding and the
        // frame.
        const QPoint corner(cell.right() - pad - frame - s / 2, cell.top() + pad + frame + s / 2);
        p.drawPolygon(spotTriangle(corner, s, hot));
        if (hot && cold) // a single position is both: the second mark beside the first
            p.drawPolygon(spotTriangle(corner - QPoint(s + 2, 0), s, false));
        p.setBrush(Qt::NoBrush);
    }

    p.setPen(ink);
    const QRect inner = cell.adjusted(pad + scaled(u, 2), pad, -pad - scaled(u, 2), -pad);
    const QString label = m < pic.labels.size() ? pic.labels[m] : QString();
    // The label's width is cut by the mark's room, so a long name does not run under the triangle.
    const int markRoom = (hot || cold) ? labelPx + pad : 0;
    // A long name gets a smaller font first, and is cut short only below a readable size.
    const QFont labelFont = fittingFont(font, labelPx, label, inner.width() - markRoom, false, scaled(u, 9));
    p.setFont(labelFont);
    const QFontMetrics lm(labelFont);
    p.drawText(QRect(inner.left(), inner.top(), inner.width() - markRoom, lm.height()),
               Qt::AlignLeft | Qt::AlignTop, lm.elidedText(label, Qt::ElideRight, inner.width() - markRoom));

    // A missing value is written as "no value" at the label's size and not in bold, while a real
    // value is bold.
    const QString text = std::isnan(v) ? QCoreApplication::translate("vl::StudyColourMap", "no value")
                                       : (m < pic.valueTexts.size() ? pic.valueTexts[m] : QString());
    const QRect valueRect(inner.left(), inner.top() + lm.height(), inner.width(),
                          inner.height() - lm.height());
    // Example at u = 1: a 96 px cell with a 72 px value area gives min(43, 24) = 24 px, within the
    // 7..28 bounds.
    const int valuePx =
        std::clamp(std::min(valueRect.height() * 3 / 5, cell.height() / 4), scaled(u, 7), scaled(u, 28));
    p.setFont(fittingFont(font, std::isnan(v) ? labelPx : valuePx, text, inner.width(), !std::isnan(v),
                          scaled(u, 6)));
    p.drawText(valueRect, Qt::AlignCenter, text);
}

} // namespace

StudyMapGeometry studyMapGeometry(const StudyMapLayout &layout, const QRect &area, int titleHeight,
                                  int legendHeight) {
    StudyMapGeometry g;
    g.titleHeight = titleHeight;
    const int panels = panelCount(layout);
    int columns = 0, rows = 0;
    for (int i = 0; i < panels; ++i) {
        columns += panelColumns(layout, i);
        rows = std::max(rows, panelRows(layout, i));
    }
    // The gap between panels, and above the legend, is half the title's height but at least 6.
    const int gap = std::max(6, titleHeight / 2);
    const int gridHeight = area.height() - titleHeight - gap - legendHeight;
    // With nothing to lay out, or no room for the grid, only the legend is placed at the top.
    // Panels then stay empty, so studyMapMemberCell finds no cell.
    if (panels == 0 || columns == 0 || rows == 0 || gridHeight <= 0) {
        g.legend = QRect(area.left(), area.top(), area.width(), std::min(legendHeight, area.height()));
        return g;
    }
    // Example: 600 px wide with three panels of six columns in all and a 20 px title gives a gap
    // of 10, so cellW = (600 - 20) / 6 = 96.
    int cellW = std::max(1, (area.width() - (panels - 1) * gap) / columns);
    int cellH = std::max(1, gridHeight / rows);
    // Neither long bars nor tall slivers: a cell stays between 2:3 and 5:2, wide to high.
    cellW = std::min(cellW, cellH * 5 / 2);
    cellH = std::min(cellH, std::max(1, cellW * 3 / 2));
    g.cell = QSize(cellW, cellH);
    const int width = columns * cellW + (panels - 1) * gap;
    const int height = titleHeight + rows * cellH;
    const int block = height + gap + legendHeight;
    int x = area.left() + (area.width() - width) / 2;
    // The block is centred vertically but never starts above the area's top; the panels' row is
    // centred horizontally.
    const int y = area.top() + std::max(0, (area.height() - block) / 2);
    for (int i = 0; i < panels; ++i) {
        const int w = panelColumns(layout, i) * cellW;
        // Each panel is as tall as its own rows, so shorter panels end higher up while all share
        // the top edge.
        g.panels.emplace_back(x, y, w, titleHeight + panelRows(layout, i) * cellH);
        x += w + gap;
    }
    // The legend spans the whole area's width just below the tallest panel.
    g.legend = QRect(area.left(), y + height + gap, area.width(), legendHeight);
    return g;
}

QRect studyMapCell(const StudyMapGeometry &g, int panel, int r, int c) {
    const QRect &p = g.panels[static_cast<size_t>(panel)];
    // Rows start below the panel's title strip.
    return QRect(p.left() + c * g.cell.width(), p.top() + g.titleHeight + r * g.cell.height(), g.cell.width(),
                 g.cell.height());
}

StudyMapGeometry studyMapGeometry(const StudyMapLayout &layout, const QRect &area, const QFont &font,
                                  QPaintDevice *device) {
    // Measuring on the device gives a printer page its own line height. The title strip is that
    // line plus 4, and the legend plus 8.
    const int line = device ? QFontMetrics(font, device).height() : QFontMetrics(font).height();
    return studyMapGeometry(layout, area, line + 4, line + 8);
}

QRect studyMapMemberCell(const StudyMapLayout &layout, const StudyMapGeometry &g, int member) {
    // The search is linear, and the first cell holding the member wins.
    for (int i = 0; i < static_cast<int>(g.panels.size()); ++i)
        for (int r = 0; r < panelRows(layout, i); ++r)
            for (int c = 0; c < panelColumns(layout, i); ++c)
                if (panelMember(layout, i, r, c) == member)
                    return studyMapCell(g, i, r, c);
    return {};
}

void paintStudyPanel(QPainter &p, const StudyMapPicture &pic, const StudyMapGeometry &g, int panel,
                     const QFont &font) {
    const QRect &r = g.panels[static_cast<size_t>(panel)];
    // The column of members apart can be narrower than its title.
    const QString title = panelTitle(pic.layout, panel);
    const double u = deviceScale(p);
    // The title starts at 70 % of its strip and shrinks to fit the panel's width; the narrow apart
    // column is the usual case.
    const QFont titleFont = fittingFont(font, g.titleHeight * 7 / 10, title, r.width(), true, scaled(u, 8));
    p.setFont(titleFont);
    p.setPen(QColor(0, 0, 0));
    p.drawText(QRect(r.left(), r.top(), r.width(), g.titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(titleFont).elidedText(title, Qt::ElideRight, r.width()));
    const int rows = panelRows(pic.layout, panel), columns = panelColumns(pic.layout, panel);
    for (int row = 0; row < rows; ++row)
        for (int c = 0; c < columns; ++c) {
            const QRect cell = studyMapCell(g, panel, row, c);
            const int member = panelMember(pic.layout, panel, row, c);
            if (member < 0) {
                // A gap: the grid's outline only, so the rows and columns still read.
                p.setPen(QPen(QColor(170, 170, 170), scaled(u, 1), Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(cell.adjusted(1, 1, -2, -2));
                continue;
            }
            paintCell(p, pic, member, cell, font);
        }
}

void paintStudyLegend(QPainter &p, const StudyMapPicture &pic, const QRect &rect, const QFont &font) {
    if (rect.isEmpty())
        return;
    const double u = deviceScale(p);
    const QString unit = pic.unit.isEmpty() ? QString() : QStringLiteral(" ") + pic.unit;
    const QString belowText = QCoreApplication::translate("vl::StudyColourMap", "below");
    const QString aboveText = QCoreApplication::translate("vl::StudyColourMap", "above");
    const QString noValueText = QCoreApplication::translate("vl::StudyColourMap", "no value");
    const QString hotText = QCoreApplication::translate("vl::StudyColourMap", "hot spot");
    const QString coldText = QCoreApplication::translate("vl::StudyColourMap", "cold spot");
    const QString lowText = pic.lowText, highText = pic.highText + unit;
    // The font the legend fits in with the shortest scale bar, from a size the strip suits down.
    QFont f;
    int h = 0, sw = 0, space = 0, fixed = 0;
    // Sizes go down from about 3/5 of the strip's height, stopping at the first whose fixed parts
    // leave at least 60 scaled pixels for the bar. If none does, the last size tried, 7 scaled
    // pixels, is kept.
    for (int px = std::max(scaled(u, 8), rect.height() * 3 / 5); px >= scaled(u, 7); --px) {
        f = sizedFont(font, px);
        const QFontMetrics m(f);
        // The swatch height stays 4 px under the strip's height.
        h = std::min(rect.height() - 4, m.height() + 2);
        sw = h; // a swatch is square
        space = m.horizontalAdvance(QLatin1Char(' '));
        // An item is a swatch, a space, its text, and three spaces before the next item.
        auto itemWidth = [&](const QString &t) { return sw + space + m.horizontalAdvance(t) + 3 * space; };
        fixed = itemWidth(belowText) + itemWidth(aboveText) + itemWidth(noValueText) + itemWidth(hotText) +
                itemWidth(coldText) + m.horizontalAdvance(lowText) + m.horizontalAdvance(highText) +
                4 * space;
        if (fixed + scaled(u, 60) <= rect.width())
            break;
    }
    p.setFont(f);
    const QFontMetrics fm(f);
    // The bar takes what is left, kept between 40 and 240 scaled pixels. With a narrow strip the
    // legend can therefore run past its right edge.
    const int bar = std::clamp(rect.width() - fixed, scaled(u, 40), scaled(u, 240));
    // The row is centred when the bar and fixed parts fit the strip, and it starts at the left
    // edge when they do not.
    int x = rect.left() + std::max(0, (rect.width() - fixed - bar) / 2);
    const int top = rect.top() + (rect.height() - h) / 2;
    const QColor ink(0, 0, 0);

    auto swatch = [&](MapColour c, const QString &text) {
        p.fillRect(QRect(x, top, sw, h), toQColor(c));
        p.setPen(QPen(QColor(120, 120, 120), scaled(u, 1)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(x, top, sw - 1, h - 1));
        x += sw + space;
        p.setPen(ink);
        p.drawText(QRect(x, top, fm.horizontalAdvance(text) + 1, h), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += fm.horizontalAdvance(text) + 3 * space;
    };
    auto mark = [&](bool up, const QString &text) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPolygon(spotTriangle(QPoint(x + sw / 2, top + h / 2), h * 3 / 4, up));
        p.setBrush(Qt::NoBrush);
        x += sw + space;
        p.setPen(ink);
        p.drawText(QRect(x, top, fm.horizontalAdvance(text) + 1, h), Qt::AlignLeft | Qt::AlignVCenter, text);
        x += fm.horizontalAdvance(text) + 3 * space;
    };

    swatch(StudyColourScale::kBelow, belowText);
    p.setPen(ink);
    p.drawText(QRect(x, top, fm.horizontalAdvance(lowText) + 1, h), Qt::AlignLeft | Qt::AlignVCenter,
               lowText);
    x += fm.horizontalAdvance(lowText) + space;
    QLinearGradient gradient(x, 0, x + bar, 0);
    // Nine stops, at scale positions 0, 1/8, … 1, approximate the scale along the bar between the
    // low and high texts.
    for (int i = 0; i <= 8; ++i)
        gradient.setColorAt(i / 8.0, toQColor(pic.scale.atPosition(i / 8.0)));
    p.fillRect(QRect(x, top, bar, h), gradient);
    x += bar + space;
    p.setPen(ink);
    p.drawText(QRect(x, top, fm.horizontalAdvance(highText) + 1, h), Qt::AlignLeft | Qt::AlignVCenter,
               highText);
    x += fm.horizontalAdvance(highText) + 3 * space;
    swatch(StudyColourScale::kAbove, aboveText);
    swatch(StudyColourScale::kNoValue, noValueText);
    mark(true, hotText);
    mark(false, coldText);
}

void paintStudyMap(QPainter &p, const QRect &area, const StudyMapPicture &picture, const QFont &font) {
    // Fonts, pens and brushes set while painting are undone on return, so the caller's painter
    // state is left as it was.
    p.save();
    const StudyMapGeometry g = studyMapGeometry(picture.layout, area, font, p.device());
    for (int i = 0; i < static_cast<int>(g.panels.size()); ++i)
        paintStudyPanel(p, picture, g, i, font);
    paintStudyLegend(p, picture, g.legend, font);
    p.restore();
}

} // namespace vl
