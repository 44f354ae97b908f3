// Message boxes of the dialogs: the application title as caption, one OK button.
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace vl {

inline constexpr const char *kAppTitle = "Ventrolog";

// Modal box with the warning or information icon and an OK button.
void showDialogMessage(QWidget *parent, const QString &text, QMessageBox::Icon icon);

// Whether message boxes are shown; tests switch them off and read lastDialogMessage().
void setDialogMessagesShown(bool shown);
QString lastDialogMessage();
void clearLastDialogMessage();

} // namespace vl
