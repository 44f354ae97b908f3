/*
 * Keeps two process-wide settings in function-local statics: the decimal separator and whether
 * dates put the month first. setLanguage writes both settings and the getters read them. With a
 * comma separator, shownNumber turns "21.22" into "21,22", and typedNumber turns it back.
 */
#include "controls/window_locale.h"

#include <QLocale>
#include <QRegularExpression>

namespace vl {

namespace {

QChar &separator() {
    static QChar point = QLatin1Char('.');
    return point;
}

bool &monthFirst() {
    static bool first = true;
    return first;
}

} // namespace

void WindowLocale::setLanguage(const QString &code) {
    const QString mark = QLocale(code).decimalPoint();
    // A decimal point longer than one character falls back to '.'.
    separator() = mark.size() == 1 ? mark.front() : QLatin1Char('.');
    monthFirst() = code.isEmpty() || code.startsWith(QLatin1String("en"));
}

bool WindowLocale::monthFirstDates() {
    return monthFirst();
}

QChar WindowLocale::decimalPoint() {
    return separator();
}

QString WindowLocale::shownNumber(const QString &text) {
    if (separator() == QLatin1Char('.'))
        return text;
    // Only plain signed numbers with digits on both sides of the point match. For example, "5.",
    // ".5" and "21.2 C" are returned unchanged.
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+\\.\\d+$"));
    if (!number.match(text).hasMatch())
        return text;
    QString out = text;
    out.replace(QLatin1Char('.'), separator());
    return out;
}

QString WindowLocale::typedNumber(const QString &text) {
    if (separator() == QLatin1Char('.'))
        return text;
    QString out = text;
    out.replace(separator(), QLatin1Char('.'));
    return out;
}

} // namespace vl
