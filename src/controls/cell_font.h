// Fonts sized by their character cell, as the pages and dialogs specify them: a list of faces
// in order of preference, a cell height and an average character width in pixels.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

namespace vl {

// The first installed face of `families`, scaled so that its line height is `height` pixels and
// its average character width `width` pixels (0 keeps the face's own width); `weight` runs 1..1000.
QFont makeCellFont(const QStringList &families, int height, int width, int weight);

// Whether the face Qt picks for font draws every character of text: a glyph with an outline,
// not an empty one (a face may list a character it draws nothing for, as one CJK face does
// with the degree-Celsius and degree-Fahrenheit signs).
bool faceDraws(const QFont &font, const QString &text);

// font when its face draws text; else font with the first installed face that does, at the
// same size and weight; nothing when no installed face draws it.
std::optional<QFont> fontDrawing(const QFont &font, const QString &text);

// "℃" or "℉" in a face that draws it, else the same unit spelt "°C" / "°F" in font: the
// text and the font to draw it with.
struct UnitGlyph {
    QString text;
    QFont font;
};
UnitGlyph temperatureUnitGlyph(const QFont &font, bool fahrenheit);

} // namespace vl
