/*
 * Draws every picture of the program in code on a 16 by 16 grid: render scales that grid onto a
 * transparent pixmap of the asked size and pixel ratio, and iconOf renders one drawing at six
 * sizes into a QIcon. The public functions only pick a drawing. statusPicture and statusIcon clamp
 * the index and hand it to drawStatus, which takes its colour from ledColour; the caption,
 * command, page and application functions map their argument to a drawing. drawLogger is a shared
 * body that several drawings paint first and then mark up.
 */
#include "app/pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace vl {

namespace {

using Draw = std::function<void(QPainter &)>;

// Every picture is drawn on a 16 x 16 grid and scaled, so one drawing serves all sizes.
QPixmap render(const Draw &draw, int size, qreal dpr) {
    // The pixmap holds size times dpr device pixels, and the ratio set below keeps its logical
    // size at size; at size 24 and dpr 1.5 it is 36 by 36 pixels but lays out as 24.
    QPixmap pm(qRound(size * dpr), qRound(size * dpr));
    // Starts fully transparent, so any part of the grid left unpainted shows what lies beneath.
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(dpr);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 16-unit grid onto the logical size: at size 24 each grid unit becomes 1.5 logical
    // pixels, so a point at 16 lands on the right edge.
    p.scale(size / 16.0, size / 16.0);
    draw(p);
    return pm;
}

// One pixmap per listed size, all at ratio 1.0, so QIcon can choose the nearest drawn size where
// it is shown instead of scaling a single image.
QIcon iconOf(const Draw &draw) {
    QIcon icon;
    for (int s : {16, 20, 24, 32, 48, 64})
        icon.addPixmap(render(draw, s, 1.0));
    return icon;
}

// Round caps and joins stop the short strokes of these small drawings from ending in square
// corners.
QPen pen(const QColor &c, qreal w = 1.0) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A rounded logger body with a small display, the shared shape of several pictures.
void drawLogger(QPainter &p, const QRectF &r, const QColor &body) {
    p.setPen(pen(body.darker(170), 0.8));
    p.setBrush(body);
    p.drawRoundedRect(r, 1.6, 1.6);
    // The display is centred across the body: an 18 percent inset on each side leaves 64 percent
    // of the width. For an 8 by 8 body it is a 5.12 by 3.04 rectangle, 1.44 in from the left and
    // 1.12 down.
    QRectF screen(r.left() + r.width() * 0.18, r.top() + r.height() * 0.14, r.width() * 0.64,
                  r.height() * 0.38);
    p.setPen(pen(QColor(40, 60, 50), 0.5));
    p.setBrush(QColor(190, 225, 200));
    p.drawRect(screen);
}

// The LED colour of a status picture, and whether a red cross is drawn over it in place of a
// highlight.
struct LedColour {
    QColor fill;
    bool cross;
};

// 0 idle, 1 lit link, 2..6 spare shades, 7 dark phase or failed query, 8 not connected, 9 fault.
LedColour ledColour(int index) {
    // Every index not listed falls to the default, a grey LED with a cross. That includes 8 and
    // anything outside 0..9.
    switch (index) {
    case 0:
        return {QColor(150, 150, 150), false};
    case 1:
        return {QColor(40, 220, 60), false};
    case 2:
        return {QColor(250, 210, 40), false};
    case 3:
        return {QColor(250, 140, 30), false};
    case 4:
        return {QColor(60, 130, 240), false};
    case 5:
        return {QColor(40, 200, 220), false};
    case 6:
        return {QColor(170, 90, 220), false};
    case 7:
        return {QColor(20, 90, 30), false};
    case 9:
        return {QColor(220, 40, 40), false};
    default:
        return {QColor(120, 120, 120), true};
    }
}

void drawStatus(QPainter &p, int index) {
    LedColour c = ledColour(index);
    // USB plug stem on the left, LED on the right.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 100));
    p.drawRect(QRectF(1, 6.5, 4, 3));
    p.setBrush(QColor(170, 170, 180));
    p.drawRect(QRectF(0.5, 7.2, 1.5, 1.6));
    // The gradient centre sits above and left of the LED centre (10.5, 8). Index 1 starts lighter
    // (170 against 130), and index 7 darkens only to 110 at the rim, against 140 for the others.
    QRadialGradient g(QPointF(9.2, 6.8), 6.5);
    g.setColorAt(0, index == 1 ? c.fill.lighter(170) : c.fill.lighter(130));
    g.setColorAt(1, c.fill.darker(index == 7 ? 110 : 140));
    p.setBrush(g);
    p.setPen(pen(c.fill.darker(220), 0.9));
    p.drawEllipse(QPointF(10.5, 8), 5, 5);
    // Only the default case sets cross, and index 1 never reaches it, so the cross and the white
    // glint never appear together.
    if (c.cross) {
        p.setPen(pen(QColor(210, 30, 30), 1.6));
        p.drawLine(QPointF(8.3, 5.8), QPointF(12.7, 10.2));
        p.drawLine(QPointF(12.7, 5.8), QPointF(8.3, 10.2));
    } else if (index == 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawEllipse(QPointF(9.2, 6.5), 1.4, 1.1);
    }
}

// A white frame with three grid lines and two curves; it serves both the Data View caption and
// page 1's icon.
void drawChart(QPainter &p) {
    p.setPen(pen(QColor(60, 60, 70), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(pen(QColor(180, 180, 190), 0.4));
    for (double y : {5.0, 8.5, 12.0})
        p.drawLine(QPointF(2, y), QPointF(14, y));
    QPainterPath red;
    red.moveTo(2.5, 11);
    red.cubicTo(5, 4, 7, 12, 9.5, 7);
    red.cubicTo(11, 4.5, 12.5, 6, 13.5, 4);
    p.setPen(pen(QColor(220, 40, 40), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(red);
    QPainterPath blue;
    blue.moveTo(2.5, 13);
    blue.cubicTo(6, 9, 9, 13, 13.5, 10);
    p.setPen(pen(QColor(30, 90, 220), 1.2));
    p.drawPath(blue);
}

// A blue cover with a page edge, a stroked curve and a dot; it is the fallback drawing for
// captions and page icons.
void drawBook(QPainter &p) {
    p.setPen(pen(QColor(30, 60, 120), 0.8));
    p.setBrush(QColor(70, 120, 200));
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1, 1);
    p.setBrush(QColor(245, 245, 235));
    p.drawRect(QRectF(3.5, 12, 10, 2));
    p.setPen(pen(Qt::white, 1.6));
    QPainterPath q;
    q.moveTo(6.2, 5.2);
    q.cubicTo(6.2, 3.2, 10.3, 3.2, 10.3, 5.3);
    q.cubicTo(10.3, 6.8, 8.2, 6.9, 8.2, 8.7);
    p.setBrush(Qt::NoBrush);
    p.drawPath(q);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8.2, 10.5), 0.9, 0.9);
}

// The left half stays put. When connected, the right half moves from x 11 to 9, up against the pin
// that ends at 8.8. The right lead always starts at the right half's outer edge, 14 or 16.
void drawPlug(QPainter &p, bool connected) {
    p.setPen(pen(QColor(40, 40, 50), 0.8));
    p.setBrush(QColor(90, 90, 105));
    p.drawRoundedRect(QRectF(1, 5, 5, 6), 1, 1);
    p.setBrush(QColor(200, 200, 210));
    p.drawRect(QRectF(6, 6.2, 2.8, 3.6));
    p.setBrush(QColor(90, 90, 105));
    p.drawRoundedRect(QRectF(connected ? 9 : 11, 5, 5, 6), 1, 1);
    p.setPen(pen(QColor(40, 40, 50), 1));
    p.drawLine(QPointF(0, 8), QPointF(1, 8));
    p.drawLine(QPointF(connected ? 14 : 16, 8), QPointF(16, 8));
    // A green tick above the joined plug, or a red cross under the gap, marks the state.
    if (connected) {
        p.setPen(pen(QColor(30, 170, 50), 1.4));
        p.drawLine(QPointF(3, 2.8), QPointF(5, 4.3));
        p.drawLine(QPointF(5, 4.3), QPointF(8.5, 1));
    } else {
        p.setPen(pen(QColor(210, 40, 40), 1.4));
        p.drawLine(QPointF(8.3, 11.8), QPointF(10.8, 14.3));
        p.drawLine(QPointF(10.8, 11.8), QPointF(8.3, 14.3));
    }
}

// The back panel is drawn first so the lighter, slanted front panel covers its lower part.
void drawFolder(QPainter &p) {
    p.setPen(pen(QColor(150, 110, 20), 0.8));
    p.setBrush(QColor(240, 200, 80));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(13.5, 5);
    back.lineTo(13.5, 13);
    back.lineTo(1.5, 13);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(250, 220, 120));
    QPainterPath front;
    front.moveTo(1.5, 13);
    front.lineTo(3.5, 7);
    front.lineTo(15.5, 7);
    front.lineTo(13.5, 13);
    front.closeSubpath();
    p.drawPath(front);
}

void drawSheetArrow(QPainter &p) {
    p.setPen(pen(QColor(30, 100, 50), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 9, 13));
    p.setPen(pen(QColor(60, 150, 80), 0.6));
    // Four row lines, at 4, 6.5, 9 and 11.5; the loop stops before 14.
    for (double y = 4; y < 14; y += 2.5)
        p.drawLine(QPointF(2, y), QPointF(10, y));
    p.drawLine(QPointF(5, 2), QPointF(5, 14));
    p.setPen(pen(QColor(30, 90, 200), 1.6));
    p.drawLine(QPointF(8, 10), QPointF(14.5, 10));
    p.drawLine(QPointF(12, 7.5), QPointF(14.5, 10));
    p.drawLine(QPointF(12, 12.5), QPointF(14.5, 10));
}

void drawDownload(QPainter &p) {
    // The logger takes the top-left 8 by 8 corner, leaving the right side for the arrow and the
    // bottom for the line under it.
    drawLogger(p, QRectF(1, 1, 8, 8), QColor(210, 215, 225));
    p.setPen(pen(QColor(30, 90, 200), 1.8));
    p.drawLine(QPointF(12, 2), QPointF(12, 11));
    p.drawLine(QPointF(9, 8), QPointF(12, 11.2));
    p.drawLine(QPointF(15, 8), QPointF(12, 11.2));
    p.setPen(pen(QColor(60, 60, 70), 1.2));
    p.drawLine(QPointF(8, 14.5), QPointF(15.5, 14.5));
}

void drawSliders(QPainter &p) {
    p.setPen(pen(QColor(70, 70, 80), 1.2));
    for (double y : {3.5, 8.0, 12.5})
        p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
    p.setPen(pen(QColor(30, 60, 140), 0.8));
    p.setBrush(QColor(80, 140, 230));
    p.drawRoundedRect(QRectF(4, 1.5, 3, 4), 0.8, 0.8);
    p.drawRoundedRect(QRectF(10, 6, 3, 4), 0.8, 0.8);
    p.drawRoundedRect(QRectF(6, 10.5, 3, 4), 0.8, 0.8);
}

void drawClock(QPainter &p) {
    p.setPen(pen(QColor(40, 40, 60), 1.0));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setPen(pen(QColor(40, 40, 60), 1.3));
    p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    p.setPen(pen(QColor(40, 40, 60), 0.6));
    // Twelve ticks, one every 30 degrees, each a stroke from radius 5.6 to 6.2 inside the 6.5 rim.
    // The transform rotates the same upright stroke about the centre.
    for (int i = 0; i < 12; ++i) {
        QTransform t;
        t.translate(8, 8);
        t.rotate(i * 30);
        p.drawLine(t.map(QPointF(0, -5.6)), t.map(QPointF(0, -6.2)));
    }
}

void drawRefresh(QPainter &p) {
    p.setPen(pen(QColor(30, 140, 60), 1.8));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree. The green arc runs from 30 to 180 degrees and
    // the blue from 210 to 360, and each triangle below sits at an arc end (180 or 360 degrees).
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 150 * 16);
    p.setPen(pen(QColor(30, 90, 200), 1.8));
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 140, 60));
    p.drawPolygon(QPolygonF({QPointF(0.8, 7), QPointF(5.2, 7), QPointF(3, 10)}));
    p.setBrush(QColor(30, 90, 200));
    p.drawPolygon(QPolygonF({QPointF(10.8, 9), QPointF(15.2, 9), QPointF(13, 6)}));
}

void drawInfo(QPainter &p) {
    p.setPen(pen(QColor(20, 60, 150), 0.8));
    p.setBrush(QColor(60, 120, 220));
    p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.6), 1.1, 1.1);
    p.drawRoundedRect(QRectF(7, 6.8, 2, 5.8), 0.5, 0.5);
}

void drawPrinter(QPainter &p) {
    p.setPen(pen(QColor(50, 50, 60), 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1, 1);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 10, 8, 4.5));
}

// Two drawers of an archive cabinet, the Library page's picture.
void drawArchive(QPainter &p) {
    p.setPen(pen(QColor(90, 60, 20), 0.8));
    p.setBrush(QColor(214, 168, 96));
    p.drawRoundedRect(QRectF(2, 1.5, 12, 13), 1, 1);
    p.setBrush(QColor(236, 200, 140));
    p.drawRect(QRectF(3.5, 3, 9, 4.5));
    p.drawRect(QRectF(3.5, 8.5, 9, 4.5));
    p.setBrush(QColor(90, 60, 20));
    // Each handle is centred on its drawer: 6.5 plus half of 3 is 8, the middle of the 3.5 to 12.5
    // drawer.
    p.drawRect(QRectF(6.5, 4.6, 3, 1));
    p.drawRect(QRectF(6.5, 10.1, 3, 1));
}

void drawCommunication(QPainter &p) {
    // Paints the shared logger body, then adds a zigzag trace inside its display (x 5.12 to 10.88,
    // y 2.68 to 7.24), a green light and a lead below the body's bottom edge at 13.
    drawLogger(p, QRectF(3.5, 1, 9, 12), QColor(225, 230, 240));
    p.setPen(pen(QColor(30, 80, 50), 0.7));
    p.drawText(QRectF(4.7, 2.6, 6.6, 4), Qt::AlignCenter, QString());
    // Live reading trace on the display and the USB lead.
    QPainterPath trace;
    trace.moveTo(5.6, 5.2);
    trace.lineTo(7, 3.6);
    trace.lineTo(8.2, 5.6);
    trace.lineTo(9.4, 3.9);
    trace.lineTo(10.4, 4.8);
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 200, 60));
    p.drawEllipse(QPointF(8, 10), 1.3, 1.3);
    p.setPen(pen(QColor(60, 60, 70), 1.0));
    p.drawLine(QPointF(8, 13), QPointF(8, 15.5));
}

} // namespace

QPixmap statusPicture(int index, int size, qreal dpr) {
    // An out-of-range index becomes 8, which ledColour also reaches by its default, so any bad
    // index draws the crossed grey LED.
    if (index < 0 || index >= kStatusPictureCount)
        index = 8;
    // The lambda captures the clamped index by value, turning the two-argument drawStatus into the
    // one-argument drawing that render expects.
    return render([index](QPainter &p) { drawStatus(p, index); }, size, dpr);
}

QIcon statusIcon(int index) {
    if (index < 0 || index >= kStatusPictureCount)
        index = 8;
    return iconOf([index](QPainter &p) { drawStatus(p, index); });
}

QPixmap captionPicture(CaptionPicture which, int size, qreal dpr) {
    // Help, and any value other than DataView and Library, draws the book.
    if (which == CaptionPicture::DataView)
        return render(drawChart, size, dpr);
    if (which == CaptionPicture::Library)
        return render(drawArchive, size, dpr);
    return render(drawBook, size, dpr);
}

QIcon commandIcon(CommandIcon which) {
    switch (which) {
    case CommandIcon::Connect:
        // Connect and Disconnect share drawPlug and differ only by its flag.
        return iconOf([](QPainter &p) { drawPlug(p, true); });
    case CommandIcon::Disconnect:
        return iconOf([](QPainter &p) { drawPlug(p, false); });
    case CommandIcon::Open:
        return iconOf(drawFolder);
    case CommandIcon::Export:
        return iconOf(drawSheetArrow);
    case CommandIcon::DataDownload:
        return iconOf(drawDownload);
    case CommandIcon::SetParameters:
        return iconOf(drawSliders);
    case CommandIcon::SetTime:
        return iconOf(drawClock);
    case CommandIcon::Refresh:
        return iconOf(drawRefresh);
    case CommandIcon::About:
        return iconOf(drawInfo);
    case CommandIcon::Print:
        return iconOf(drawPrinter);
    }
    // A value outside the listed enumerators gives an empty icon.
    return {};
}

QIcon pageIcon(int page) {
    // Pages 0, 1 and 3 have their own drawings; every other page, 2 included, gets the book.
    switch (page) {
    case 0:
        return iconOf(drawCommunication);
    case 1:
        return iconOf(drawChart);
    case 3:
        return iconOf(drawArchive);
    default:
        return iconOf(drawBook);
    }
}

namespace {

// The application picture: a large blue logger body with a red curve inside its display and a
// green light. The two functions below reuse it at any size.
void drawApplication(QPainter &p) {
    drawLogger(p, QRectF(1, 1, 14, 14), QColor(40, 90, 160));
    QPainterPath trace;
    trace.moveTo(4, 6.5);
    trace.cubicTo(5.5, 3.5, 6.5, 7.5, 8, 5);
    trace.cubicTo(9.5, 3, 10.5, 6, 12, 4.2);
    p.setPen(pen(QColor(210, 40, 40), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 230, 90));
    p.drawEllipse(QPointF(8, 11.3), 1.5, 1.5);
}

} // namespace

QIcon applicationIcon() {
    return iconOf(drawApplication);
}

// Drawn at ratio 1.0, so the pixmap is exactly size pixels square.
QPixmap applicationPixmap(int size) {
    return render(drawApplication, size, 1.0);
}

} // namespace vl
