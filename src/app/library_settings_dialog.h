// Tools > Library Settings: the library to use, typed as a file or a PostgreSQL URL, or a file
// chosen with Browse. A file that is not there yet becomes a new library only once the user
// has agreed to create it, so a mistyped path never turns into an empty library unnoticed.
#pragma once

#include <QDialog>

class QLineEdit;

class LibrarySettingsDialog : public QDialog {
    Q_OBJECT
  public:
    // current: the library shown to start with (empty: the default file); note: a line under
    // the field, or empty for none.
    LibrarySettingsDialog(const QString &current, const QString &note, QWidget *parent = nullptr);

    // What was typed or chosen, trimmed; empty for the default file.
    QString libraryText() const;

    void accept() override;

  private:
    void browse();

    QLineEdit *edit_ = nullptr;
};
