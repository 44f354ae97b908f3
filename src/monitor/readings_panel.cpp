/*
 * Paints the monitor's readings panel into an image: the face picture's display area as
 * background, a header line, one framed row per channel with limit boxes on the first two rows, an
 * optional gas limit box, then the values and units. drawReadingsPanel recomputes the row spacing
 * i that panelRowBoxes uses, so the two must change together. The face's green area must cover the
 * rectangle copied from (kPanelFaceX, kPanelFaceY).
 */
#include "monitor/readings_panel.h"
#include "model/model_table.h"

#include "controls/cell_font.h"

#include <QPainter>
#include <QPainterPath>

namespace vl {

namespace {

// One-pixel border of the rectangle (l, t, r, b), right and bottom exclusive.
void outline(QPainter &p, QColor c, int l, int t, int r, int b) {
    // An empty or inverted rectangle draws nothing. A one-pixel-high box such as (0, 17, 249, 18)
    // makes top and bottom edges coincide, giving one horizontal line.
    if (r <= l || b <= t)
        return;
    p.fillRect(QRect(l, t, r - l, 1), c);
    p.fillRect(QRect(l, b - 1, r - l, 1), c);
    p.fillRect(QRect(l, t, 1, b - t), c);
    p.fillRect(QRect(r - 1, t, 1, b - t), c);
}

// Turns exclusive right and bottom edges into a size: box(18, 10, 81, 30) is QRect(18, 10, 63,
// 20).
QRect box(int l, int t, int r, int b) {
    return QRect(l, t, r - l, b - t);
}

void text(QPainter &p, int l, int t, int r, int b, int flags, const QString &s) {
    p.drawText(box(l, t, r, b), flags, s);
}

QString q(const std::string &s) {
    return QString::fromStdString(s);
}

struct Limits {
    QString low, high;
    bool lowAlarm = false, highAlarm = false;
};

// Only temperature, sound and humidity carry limits; every other channel gets empty Limits, so its
// box shows only labels and frames.
Limits limitsOf(PanelChannel ch, const ReadingTexts &t) {
    switch (ch) {
    case PanelChannel::Temperature:
        return {q(t.temperatureLowText), q(t.temperatureHighText), t.temperatureLowAlarm != 0,
                t.temperatureHighAlarm != 0};
    case PanelChannel::Sound:
        return {q(t.soundLowText), q(t.soundHighText), t.soundLowAlarm != 0, t.soundHighAlarm != 0};
    case PanelChannel::Humidity:
        return {q(t.humidityLowText), q(t.humidityHighText), t.humidityLowAlarm != 0,
                t.humidityHighAlarm != 0};
    default:
        return {};
    }
}

// A limit cell (18, top, 81, bottom): filled with the ink and written in the alarm colour
// while its alarm is on.
void limitCell(QPainter &p, QColor ink, int top, int bottom, const QString &value, bool alarm) {
    if (value.isEmpty())
        return;
    // An alarm inverts the cell: filled with the ink, its text in the alarm colour.
    if (alarm) {
        p.fillRect(box(18, top, 81, bottom), ink);
        p.setPen(panelAlarmText());
    }
    text(p, 18, top + 2, 81, bottom, Qt::AlignHCenter | Qt::AlignTop, value);
    p.setPen(ink);
}

void limitsBox(QPainter &p, QColor ink, int top, int bottom, const Limits &l) {
    // The row is split at mid into a low and a high half: for a row 22..74, mid is 48.
    const int mid = (top + bottom) / 2;
    text(p, 0, top + 2, 19, mid, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("L"));
    // The label box ends at 19 and the cell starts at 18, so both share the one-pixel column at x
    // 18.
    outline(p, ink, 0, top, 19, mid);
    // The cell is filled before its outline is drawn, so an inverted fill never hides the frame.
    limitCell(p, ink, top, mid, l.low, l.lowAlarm);
    outline(p, ink, 18, top, 81, mid);
    text(p, 0, mid + 2, 19, bottom, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("H"));
    outline(p, ink, 0, mid - 1, 19, bottom);
    // The high cell's text starts two below the middle, as the low cell's does below the top.
    if (!l.high.isEmpty()) {
        if (l.highAlarm) {
            p.fillRect(box(18, mid, 81, bottom), ink);
            p.setPen(panelAlarmText());
        }
        text(p, 18, mid + 2, 81, bottom, Qt::AlignHCenter | Qt::AlignTop, l.high);
        p.setPen(ink);
    }
    outline(p, ink, 18, mid, 81, bottom - 1);
}

QString valueText(PanelChannel ch, const ReadingTexts &t) {
    switch (ch) {
    case PanelChannel::Temperature:
        return q(t.temperatureText);
    case PanelChannel::Sound:
    case PanelChannel::SoundPlain:
        return q(t.soundText);
    case PanelChannel::Humidity:
        return q(t.humidityText);
    case PanelChannel::Co2:
        return q(t.co2Text);
    case PanelChannel::Hcho:
        return q(t.hchoText);
    case PanelChannel::Pressure:
        return q(t.pressureText);
    case PanelChannel::DiffPressure:
        return q(t.diffPressureText);
    case PanelChannel::Flow:
        return q(t.flowText);
    }
    return {};
}

} // namespace

int panelHeight(int devType) {
    return isMultiChannelModel(devType) ? 238 : 139;
}

QColor panelInk(bool connected, bool autoRead) {
    if (!connected)
        return QColor(100, 120, 60);
    return autoRead ? QColor(0, 0, 0) : QColor(60, 80, 60);
}

// All six faces come from the same ordered family list. f[0] serves the header and small limits,
// f[1] the limits with at most two rows, f[2] and f[5] the values, f[3] and f[4] the units.
PanelFonts makePanelFonts() {
    const QStringList courier = {"Courier New", "Liberation Mono", "DejaVu Sans Mono"};
    PanelFonts fonts;
    fonts.f[0] = makeCellFont(courier, 14, 7, 800);
    fonts.f[1] = makeCellFont(courier, 18, 9, 400);
    fonts.f[2] = makeCellFont(courier, 60, 20, 700);
    fonts.f[3] = makeCellFont(courier, 36, 14, 1100);
    fonts.f[4] = makeCellFont(courier, 24, 10, 1100);
    fonts.f[5] = makeCellFont(courier, 50, 16, 1100);
    return fonts;
}

QImage makeBackgroundTile() {
    QImage tile(30, 38, QImage::Format_RGB32);
    for (int y = 0; y < tile.height(); ++y) {
        const QColor c = y % 3 == 2 ? QColor(208, 208, 208) : QColor(215, 215, 215);
        for (int x = 0; x < tile.width(); ++x)
            tile.setPixelColor(x, y, c);
    }
    return tile;
}

QImage makeDisplayFace(bool tall) {
    const int h = tall ? 300 : 197;
    QImage face(300, h, QImage::Format_RGB32);
    face.fill(QColor(212, 212, 212));
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(107, 107, 107));
    p.drawRoundedRect(QRectF(6, 9, 288, h - 16), 18, 18);
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(13, 19, 274, h - 34), 12, 12);
    // The face covers the panel's area from (24, 31) with a margin, so no frame shows through.
    p.setBrush(QColor(161, 214, 0));
    // For the short face (h 197) the green spans y 23..178 against the copied panel's 31..170; for
    // the tall one 23..281 against 31..269.
    p.drawRoundedRect(QRectF(16, 23, 268, h - 42), 10, 10);
    return face;
}

// Needs at least one channel, since rows[0] is read unconditionally. The first two rows are 2i +
// 16 high (52 or 38), later rows 2i + 10.
std::vector<PanelRowBox> panelRowBoxes(int devType) {
    const std::vector<PanelChannel> rows = panelRows(devType);
    const int n = int(rows.size());
    const int i = n <= 2 ? 18 : 11;
    const int g = 2 * i + 16;
    std::vector<PanelRowBox> boxes;
    // One row starts lower at 47, two at 22, more at 20. Two rows give 22..74 and 83..135; four
    // give 20..58, 61..99, 102..134 and 137..169.
    const int top0 = n == 2 ? 22 : (n >= 3 ? 20 : 47);
    boxes.push_back({rows[0], top0, top0 + g, true});
    if (n >= 2) {
        const int b = boxes[0].bottom;
        const int top1 = n >= 3 ? b + 3 : b + 9;
        boxes.push_back({rows[1], top1, top1 + g, true});
    }
    for (int k = 2; k < n; ++k) {
        const int top = boxes.back().bottom + 3;
        boxes.push_back({rows[size_t(k)], top, top + 2 * i + 10, false});
    }
    return boxes;
}

void drawReadingsPanel(QImage &panel, const QImage &face, const ReadingTexts &texts, int devType, QColor ink,
                       const PanelFonts &fonts, const QString &staleNote) {
    // Old readings show no alarm: an inverted limit would claim the alarm is on now.
    ReadingTexts t = texts;
    const bool stale = !staleNote.isEmpty();
    if (stale)
        t.temperatureLowAlarm = t.temperatureHighAlarm = t.humidityLowAlarm = t.humidityHighAlarm =
            t.co2Alarm = t.hchoAlarm = t.soundLowAlarm = t.soundHighAlarm = 0;
    const int h = panel.height();
    QPainter p(&panel);
    p.drawImage(QPoint(0, 0), face, QRect(kPanelFaceX, kPanelFaceY, kPanelWidth, h));
    p.setFont(fonts.f[0]);
    p.setPen(ink);
    p.setBackgroundMode(Qt::TransparentMode);

    if (stale) {
        text(p, 1, 1, 248, 15, Qt::AlignLeft | Qt::AlignTop, staleNote);
    } else {
        QString date = q(t.dateText);
        // Only kQD315 appends EXT to the date for an external reading, and shows its record
        // counter without the Rec: prefix.
        if (devType == kQD315 && t.externalFlag != 0)
            date = QStringLiteral("%1 EXT").arg(date);
        text(p, 1, 1, 248, 15, Qt::AlignLeft | Qt::AlignTop, date);
        const QString counter =
            devType == kQD315 ? q(t.recordText) : QStringLiteral("Rec:%1").arg(q(t.recordText));
        text(p, 1, 1, 248, 15, Qt::AlignRight | Qt::AlignTop, counter);
    }
    outline(p, ink, 0, 17, 249, 18);

    // kQD708 reads the low bit of each setting: an even sampleLevel shows FAST, an odd one SLOW;
    // an even weighting A, an odd one C.
    if (devType == kQD708) {
        text(p, 2, 20, 248, h, Qt::AlignLeft | Qt::AlignTop,
             t.sampleLevel % 2 == 0 ? QStringLiteral("FAST") : QStringLiteral("SLOW"));
        text(p, 236, 20, 248, h, Qt::AlignLeft | Qt::AlignTop,
             t.weighting % 2 == 0 ? QStringLiteral("A") : QStringLiteral("C"));
    }

    const std::vector<PanelRowBox> rows = panelRowBoxes(devType);
    const int n = int(rows.size());
    const int i = n <= 2 ? 18 : 11;
    p.setFont(n <= 2 ? fonts.f[1] : fonts.f[0]);

    outline(p, ink, 0, rows[0].top, 81, rows[0].bottom);
    limitsBox(p, ink, rows[0].top, rows[0].bottom, limitsOf(rows[0].channel, t));
    if (n >= 2) {
        const int b = rows[0].bottom;
        // Three or more rows get a single line at the first row's bottom; two rows get a two-pixel
        // band inside their 9-pixel gap.
        if (n >= 3)
            outline(p, ink, 0, b, 249, b + 1);
        else
            outline(p, ink, 0, b + 2, 249, b + 4);
        outline(p, ink, 0, rows[1].top, 81, rows[1].bottom);
        limitsBox(p, ink, rows[1].top, rows[1].bottom, limitsOf(PanelChannel::Humidity, t));
    }
    // A gas model adds a box below the second row, where a third row would start, with the gas
    // name over its H limit; it reads rows[1], so it needs two rows.
    if (isGasModel(devType)) {
        const int top = rows[1].bottom + 3;
        const int bottom = top + 2 * i + 15;
        const int mid = (top + bottom) / 2;
        outline(p, ink, 0, top, 81, bottom);
        outline(p, ink, 0, top, 19, mid);
        text(p, 18, top + 2, 81, mid, Qt::AlignHCenter | Qt::AlignTop,
             measuresCo2(devType) ? QStringLiteral("CO2") : QStringLiteral("HCHO"));
        outline(p, ink, 18, top, 81, mid);
        text(p, 0, mid + 2, 19, bottom, Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("H"));
        outline(p, ink, 0, mid - 1, 19, bottom);
        const QString limit = q(measuresCo2(devType) ? t.co2LimitText : t.hchoLimitText);
        const bool alarm = (measuresCo2(devType) ? t.co2Alarm : t.hchoAlarm) != 0;
        if (!limit.isEmpty()) {
            if (alarm) {
                p.fillRect(box(18, mid, 81, bottom), ink);
                p.setPen(panelAlarmText());
            }
            text(p, 18, mid + 2, 81, bottom, Qt::AlignHCenter | Qt::AlignTop, limit);
            p.setPen(ink);
        }
        outline(p, ink, 18, mid, 81, bottom - 1);
    }
    // The line above the third row sits on the second row's bottom; lines above later rows sit one
    // pixel lower, inside the gap.
    for (int k = 2; k < n; ++k) {
        const int prev = rows[size_t(k - 1)].bottom;
        if (k == 2)
            outline(p, ink, 0, prev, 249, prev + 1);
        else
            outline(p, ink, 0, prev + 1, 249, prev + 2);
    }

    // Reading values, right-aligned in a six-character field.
    const QFont &valueFont = n <= 2 ? fonts.f[2] : fonts.f[5];
    // w is an assumed character width: valueRight comes to 85 + 120 + 8 = 213 with at most two
    // rows, 189 with more.
    const int w = n <= 2 ? 20 : 16;
    const int valueRight = 85 + 6 * w + 8;
    p.setFont(valueFont);
    for (int k = 0; k < n; ++k) {
        const PanelRowBox &row = rows[size_t(k)];
        int left = 85;
        // Values are lifted above the row top, by 2 or 4 pixels, and rows past the second a
        // further 2 (gas) or 6.
        int top = row.top - (n <= 2 ? 2 : 4);
        if (k >= 2) {
            left = 1;
            const bool gas = row.channel == PanelChannel::Co2 || row.channel == PanelChannel::Hcho;
            top -= gas ? 2 : 6;
        }
        text(p, left, top, valueRight, row.bottom, Qt::AlignRight | Qt::AlignTop, valueText(row.channel, t));
    }

    // Units, on the bottom line of the space right of the value.
    const QString pressureUnit = QString::fromUtf8(pressureUnitWord((t.unitFlags >> 4) & 3, devType));
    for (int k = 0; k < n; ++k) {
        const PanelRowBox &row = rows[size_t(k)];
        int left = valueRight + 8;
        int top = row.top + 2;
        const int bottom = row.bottom + 2;
        QString unit;
        int font = 4;
        switch (row.channel) {
        case PanelChannel::Temperature: {
            // The panel's faces lack the sign; it is drawn in one that has it.
            const UnitGlyph glyph = temperatureUnitGlyph(fonts.f[3], (t.unitFlags & 0x0F) == 1);
            p.setFont(glyph.font);
            text(p, left, top, 248, bottom, Qt::AlignRight | Qt::AlignBottom, glyph.text);
            // The glyph is already drawn in its own font, so the shared draw below is skipped.
            continue;
        }
        case PanelChannel::Sound:
            unit = QStringLiteral("dB");
            font = k == 0 ? 3 : 4;
            break;
        case PanelChannel::SoundPlain:
            unit = QStringLiteral("dB");
            break;
        case PanelChannel::Humidity:
            p.setFont(fonts.f[4]);
            // RH sits top-aligned above the bottom-aligned %; with two rows it moves down 9
            // pixels.
            if (n == 2)
                top += 9;
            text(p, left, top, 248, bottom, Qt::AlignRight | Qt::AlignTop, QStringLiteral("RH"));
            unit = QStringLiteral("%");
            break;
        case PanelChannel::Co2:
            unit = QStringLiteral("PPM");
            break;
        case PanelChannel::Hcho:
            unit = QStringLiteral("mg/m3");
            break;
        case PanelChannel::Pressure:
        case PanelChannel::DiffPressure:
            unit = pressureUnit;
            break;
        case PanelChannel::Flow:
            unit = (t.unitFlags & 0x40) ? QStringLiteral("l/s") : QStringLiteral("m3/s");
            left -= 8;
            break;
        }
        p.setFont(fonts.f[size_t(font)]);
        text(p, left, top, 248, bottom, Qt::AlignRight | Qt::AlignBottom, unit);
    }
}

} // namespace vl
