// "&Copy Trend To Clipboard": a picture of the chart, as the user sees it, on the clipboard.
#pragma once

#include <QImage>

class QWidget;

namespace vl {

// The widget painting itself, children (the chart's scroll bar) included, at its own size; a
// chart without its cursor line and focus frame.
QImage widgetPicture(QWidget &widget);

// Puts the picture of the chart on the clipboard; false (nothing copied, no message) when
// there is no clipboard or the chart has no size.
bool copyTrendToClipboard(QWidget &chart);

} // namespace vl
