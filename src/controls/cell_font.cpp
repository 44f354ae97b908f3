#include "controls/cell_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cmath>

namespace vl {

namespace {
QString installedFaceDrawing(const QFont &font, const QString &text);
} // namespace

QFont makeCellFont(const QStringList &families, int height, int width, int weight) {
    QFont f;
    // Qt tries the listed faces in turn for a character the first lacks, before the system's
    // own fallback, which may pick a face that draws nothing for the temperature signs.
    QStringList faces = families;
    static const QString signFace = installedFaceDrawing(QFont(), QStringLiteral("\u2103\u2109"));
    if (!signFace.isEmpty() && !faces.contains(signFace))
        faces.append(signFace);
    f.setFamilies(faces);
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

bool faceDraws(const QFont &font, const QString &text) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return false;
    const QList<quint32> glyphs = raw.glyphIndexesForString(text);
    if (glyphs.isEmpty())
        return false;
    for (quint32 glyph : glyphs)
        if (glyph == 0 || raw.pathForGlyph(glyph).isEmpty())
            return false;
    return true;
}

namespace {

QString installedFaceDrawing(const QFont &font, const QString &text) {
    // The search runs once per text; the faces installed do not change while the program runs.
    static QHash<QString, QString> found;
    auto known = found.constFind(text);
    if (known == found.constEnd()) {
        // Common faces first, so that a sign is not drawn in a math or decorative face.
        QStringList candidates = {"DejaVu Sans", "Noto Sans", "Noto Sans Symbols", "FreeSans", "Symbola"};
        candidates += QFontDatabase::families();
        QString family;
        for (const QString &c : candidates) {
            QFont probe(font);
            probe.setFamilies({c});
            if (QFontDatabase::hasFamily(c) && faceDraws(probe, text)) {
                family = c;
                break;
            }
        }
        known = found.insert(text, family);
    }
    return *known;
}

} // namespace

std::optional<QFont> fontDrawing(const QFont &font, const QString &text) {
    if (faceDraws(font, text))
        return font;
    const QString family = installedFaceDrawing(font, text);
    if (family.isEmpty())
        return std::nullopt;
    QFont f(font);
    f.setFamilies({family});
    return f;
}

UnitGlyph temperatureUnitGlyph(const QFont &font, bool fahrenheit) {
    const QString sign = fahrenheit ? QStringLiteral("\u2109") : QStringLiteral("\u2103");
    if (std::optional<QFont> f = fontDrawing(font, sign))
        return {sign, *f};
    return {fahrenheit ? QStringLiteral("\u00B0F") : QStringLiteral("\u00B0C"), font};
}

} // namespace vl
