// Drawing of a mapping study's colour map onto any QPainter: the study page's map, and later a
// report page on a printer, share it. The map is each level's grid side by side, the members
// without a grid place in a column beside them, and a legend of the colour scale below.
#pragma once

#include "model/study_map.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

#include <vector>

namespace vl {

inline QColor toQColor(MapColour c) {
    return QColor(c.r, c.g, c.b);
}

// What the map shows; everything per member is indexed as the study's members.
struct StudyMapPicture {
    StudyMapLayout layout;
    std::vector<QString> labels;     // the position's name
    std::vector<double> values;      // colours the cell; NaN for no value
    std::vector<QString> valueTexts; // the value as the cell writes it
    int hotSpot = -1, coldSpot = -1; // members marked as the study's hot and cold spot
    StudyColourScale scale{0, 0};
    QString lowText, highText, unit; // the legend's ends: "2.0", "8.0", "℃"
};

// Where the panels go in an area: one per level, then one for the members apart (a single
// column) when there are any; every cell has one size, and the whole is centred.
struct StudyMapGeometry {
    std::vector<QRect> panels; // the title strip and the grid below it
    int titleHeight = 0;
    QSize cell;
    QRect legend;
};
StudyMapGeometry studyMapGeometry(const StudyMapLayout &layout, const QRect &area, int titleHeight,
                                  int legendHeight);
// The cell of grid (r, c) in panel i.
QRect studyMapCell(const StudyMapGeometry &g, int panel, int r, int c);

// The geometry paintStudyMap uses with the font on the device (none: the screen).
StudyMapGeometry studyMapGeometry(const StudyMapLayout &layout, const QRect &area, const QFont &font,
                                  QPaintDevice *device = nullptr);
// The cell a member is drawn in; empty when it has none.
QRect studyMapMemberCell(const StudyMapLayout &layout, const StudyMapGeometry &g, int member);

// One panel: its title and its grid, each cell coloured by its value with the position's
// label, the value, and a frame and triangle on the hot (up) and cold (down) spot.
void paintStudyPanel(QPainter &p, const StudyMapPicture &picture, const StudyMapGeometry &g, int panel,
                     const QFont &font);
// The legend: below-low and above-high swatches, the continuous scale between low and high,
// the no-value swatch and the spot marks.
void paintStudyLegend(QPainter &p, const StudyMapPicture &picture, const QRect &rect, const QFont &font);
// Every panel and the legend in area, with the painter's state restored afterwards. Sizes
// follow the device's resolution, so a page at 600 dpi looks as the screen does.
void paintStudyMap(QPainter &p, const QRect &area, const StudyMapPicture &picture, const QFont &font);

} // namespace vl
