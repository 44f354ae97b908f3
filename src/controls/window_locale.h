// The habits of the window's language beyond its words: the decimal separator of the numbers
// it shows and reads, and whether its dates put the month first. Files, workbook cells,
// printouts and the command-line tool never ask here and keep the point, so that sites can
// compare them.
#pragma once

#include <QChar>
#include <QString>

#include <string>

namespace vl {

class WindowLocale {
  public:
    // The window's language code ("de", "zh_CN", "en"); until one is set, English habits.
    static void setLanguage(const QString &code);
    static QChar decimalPoint();
    // English writes the month first (12-18-26); the other languages read ISO dates better
    // than a month-first form that is not theirs.
    static bool monthFirstDates();

    // A number written with a point ("21.22", "-0.5") with the window's separator; any other
    // text (a date, a word, a number with its unit) as it is.
    static QString shownNumber(const QString &text);
    static QString shownNumber(const std::string &text) { return shownNumber(QString::fromStdString(text)); }
    // A typed number with the point the parsers take: the window's separator or a point.
    static QString typedNumber(const QString &text);
};

} // namespace vl
