/*
 * Turns a widget into an image for the clipboard: a SeriesChart gives its own snapshot, other
 * widgets are grabbed, and a zero-size widget gives a null image, so the copy reports false.
 */
#include "output/clipboard_copy.h"

#include "controls/series_chart.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

namespace vl {

QImage widgetPicture(QWidget &widget) {
    if (widget.width() <= 0 || widget.height() <= 0)
        return {};
    if (auto *chart = qobject_cast<SeriesChart *>(&widget))
        return chart->snapshot();
    return widget.grab().toImage();
}

bool copyTrendToClipboard(QWidget &chart) {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QImage picture = widgetPicture(chart);
    if (picture.isNull())
        return false;
    clipboard->setImage(picture);
    return true;
}

} // namespace vl
