// Fonts sized by their character cell, as the pages and dialogs specify them: a list of faces
// in order of preference, a cell height and an average character width in pixels.
#pragma once

#include <QFont>
#include <QStringList>

namespace vl {

// The first installed face of `families`, scaled so that its line height is `height` pixels and
// its average character width `width` pixels (0 keeps the face's own width); `weight` runs 1..1000.
QFont makeCellFont(const QStringList &families, int height, int width, int weight);

} // namespace vl
