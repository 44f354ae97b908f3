// Message boxes of the dialogs: the application title as caption, one OK button.
#pragma once

#include <QMessageBox>
#include <QString>
#include <string>

class QWidget;

namespace vl {

inline constexpr const char *kAppTitle = "Ventrolog";

// A message of the shared commands in the window's language. "File:<path>\n<outcome>" keeps
// the path and translates the rest; other texts are looked up whole in the given context and
// come back unchanged when they have no translation.
QString shownMessage(const std::string &text, const char *context = "FileMessages");

// Modal box with the warning or information icon and an OK button.
void showDialogMessage(QWidget *parent, const QString &text, QMessageBox::Icon icon);

// Whether message boxes are shown; tests switch them off and read lastDialogMessage().
void setDialogMessagesShown(bool shown);
QString lastDialogMessage();
void clearLastDialogMessage();

} // namespace vl
