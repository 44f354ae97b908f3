#include "cell_font.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

namespace vl {

QFont makeCellFont(const QStringList &families, int height, int width, int weight) {
    QFont f;
    f.setFamilies(families);
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    f.setHintingPreference(QFont::PreferFullHinting);
    height = std::max(height, 1);
    f.setPixelSize(height);
    // A cell height is the whole line; Qt sizes a font by its em. Scale the em to the cell.
    const int cell = QFontMetrics(f).height();
    if (cell > 0 && cell != height)
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(double(height) * height / cell))));
    if (width > 0) {
        const int avg = QFontMetrics(f).averageCharWidth();
        if (avg > 0 && avg != width)
            f.setStretch(std::clamp(static_cast<int>(std::lround(100.0 * width / avg)), 25, 400));
    }
    return f;
}

} // namespace vl
