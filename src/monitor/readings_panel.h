// The readings panel of the monitor page: a 248-pixel-wide picture of the logger's display
// with one row per measured channel, alarm limits beside each row and a limit drawn inverted
// while it is exceeded. Drawing is a plain function of the reading texts, so tests can look
// at its pixels without a window.
#pragma once

#include "model/model_table.h"
#include "model/reading_trace.h"
#include "model/texts.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <array>
#include <vector>

namespace vl {

constexpr int kPanelWidth = 248;
// Where the panel sits on its display face picture.
constexpr int kPanelFaceX = 24;
constexpr int kPanelFaceY = 31;

using PanelChannel = ReadingChannel;

int panelHeight(int devType);
inline std::vector<PanelChannel> panelRows(int devType) {
    return readingChannels(devType);
}

// Ink of the panel: grey-green when not connected, darker with automatic reading off.
QColor panelInk(bool connected, bool autoRead);
inline QColor panelAlarmText() {
    return QColor(161, 212, 2);
}

// The six display fonts, F0 to F5.
struct PanelFonts {
    std::array<QFont, 6> f;
};
PanelFonts makePanelFonts();

// Pictures of the page, drawn here rather than shipped: a 30 x 38 background tile and the
// display faces, 300 x 197 and (model 6) 300 x 300.
QImage makeBackgroundTile();
QImage makeDisplayFace(bool tall);
inline QImage makeDisplayFaceFor(int devType) {
    return makeDisplayFace(isMultiChannelModel(devType));
}

// Geometry of the drawn rows, for the painter and for tests (rectangles are left, top, right,
// bottom with right and bottom exclusive, as QRect(QPoint(l, t), QPoint(r - 1, b - 1))).
struct PanelRowBox {
    PanelChannel channel;
    int top = 0, bottom = 0;
    bool limits = false; // a limits box at 0..81
};
std::vector<PanelRowBox> panelRowBoxes(int devType);

// Draws texts into panel (kPanelWidth x panelHeight(devType)) over the face picture. A
// staleNote marks the readings as old (the logger is no longer connected): it replaces the
// top line, and no limit is drawn as alarmed.
void drawReadingsPanel(QImage &panel, const QImage &face, const ReadingTexts &texts, int devType, QColor ink,
                       const PanelFonts &fonts, const QString &staleNote = {});

} // namespace vl
