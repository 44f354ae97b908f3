/*
 * Translates and shows the shared commands' messages. Every shown message is kept in g_last, even
 * while boxes are switched off, so tests can read what would have appeared.
 */
#include "dialogs/dialog_texts.h"

#include <QCoreApplication>

namespace vl {

namespace {
bool g_shown = true;
QString g_last;

// The outcomes that follow a file name in the commands' messages.
[[maybe_unused]] const char *const kFileOutcomes[] = {
    QT_TRANSLATE_NOOP("FileMessages", "Successfully Exported."),
    QT_TRANSLATE_NOOP("FileMessages", "Export Failed!"),
    QT_TRANSLATE_NOOP("FileMessages", "Can not be saved!"),
    QT_TRANSLATE_NOOP("FileMessages", "Can not be opened!"),
    QT_TRANSLATE_NOOP("FileMessages", "Can not be written!"),
    QT_TRANSLATE_NOOP("FileMessages", "Successfully Printed."),
};
} // namespace

QString shownMessage(const std::string &text, const char *context) {
    const QString whole = QString::fromStdString(text);
    const qsizetype newline = whole.indexOf(QLatin1Char('\n'));
    // For example, "File:a.csv\nExport Failed!\nDisk full" keeps a.csv, translates the outcome
    // line and appends "\nDisk full" unchanged.
    if (whole.startsWith(QLatin1String("File:")) && newline > 0) {
        // The outcome may be followed by its reason, in the system's words.
        const qsizetype reason = whole.indexOf(QLatin1Char('\n'), newline + 1);
        // The outcome runs to the second newline, or to the end when no reason follows.
        const QString outcome = whole.mid(newline + 1, reason < 0 ? -1 : reason - newline - 1);
        // mid(5) starts after the five characters of "File:".
        return QCoreApplication::translate("FileMessages", "File:%1").arg(whole.mid(5, newline - 5)) +
               QLatin1Char('\n') + QCoreApplication::translate("FileMessages", outcome.toUtf8().constData()) +
               (reason < 0 ? QString() : whole.mid(reason));
    }
    // Other texts are looked up whole; when there is no translation, Qt returns the source text.
    return QCoreApplication::translate(context, text.c_str());
}

void showDialogMessage(QWidget *parent, const QString &text, QMessageBox::Icon icon) {
    g_last = text;
    if (!g_shown)
        return;
    QMessageBox box(icon, QString::fromLatin1(kAppTitle), text, QMessageBox::Ok, parent);
    box.exec();
}

void setDialogMessagesShown(bool shown) {
    g_shown = shown;
}
QString lastDialogMessage() {
    return g_last;
}
void clearLastDialogMessage() {
    g_last.clear();
}

} // namespace vl
