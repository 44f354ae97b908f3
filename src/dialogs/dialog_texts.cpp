#include "dialog_texts.h"

namespace vl {

namespace {
bool g_shown = true;
QString g_last;
} // namespace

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
