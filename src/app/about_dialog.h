// The About box of the "About..." command.
#pragma once

#include <QDialog>

class QLabel;

class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget *parent = nullptr);

    static constexpr const char *kVersionText = "V1.0";
    static constexpr const char *kNoticeText = QT_TR_NOOP("Ventrolog: host tool for USB data loggers.");
    static constexpr const char *kWebAddress = "https://ventrolog.example.org/";

  private:
    QLabel *makerLabel_; // kept hidden: the box shows no maker
    QLabel *webLink_;    // kept hidden
};
