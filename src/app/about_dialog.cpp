/*
 * Builds a fixed-size About box with the application icon spanning the left column and the version
 * and notice text beside it. An OK button accepts the dialog. A maker label and a web link are
 * created and laid out but kept hidden.
 */
#include "app/about_dialog.h"

#include "app/pictures.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(tr("About"));
    // Clears only the context-help button flag and keeps the other window flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *icon = new QLabel(this);
    icon->setPixmap(vl::applicationPixmap(32));
    icon->setAlignment(Qt::AlignTop);
    auto *version = new QLabel(QString::fromLatin1(kVersionText), this);
    auto *notice = new QLabel(tr(kNoticeText), this);
    makerLabel_ = new QLabel(tr("Ventrolog developers"), this);
    makerLabel_->setObjectName(QStringLiteral("makerLabel"));
    makerLabel_->hide();
    webLink_ =
        new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(QString::fromLatin1(kWebAddress)), this);
    webLink_->setObjectName(QStringLiteral("webLink"));
    webLink_->setTextFormat(Qt::RichText);
    // Rich text turns the address into an anchor; linkActivated then passes the clicked address to
    // the desktop's default handler.
    connect(webLink_, &QLabel::linkActivated, this,
            [](const QString &link) { QDesktopServices::openUrl(QUrl(link)); });
    webLink_->hide();
    auto *ok = new QPushButton(tr("&OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(20, 20, 14, 14);
    grid->setHorizontalSpacing(14);
    grid->addWidget(icon, 0, 0, 4, 1);
    grid->addWidget(version, 0, 1);
    grid->addWidget(notice, 1, 1);
    grid->addWidget(makerLabel_, 2, 1);
    grid->addWidget(webLink_, 3, 1);
    grid->addWidget(ok, 4, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    // The box never shrinks below 330 x 140, and a longer notice widens it to its size hint.
    setFixedSize(sizeHint().expandedTo(QSize(330, 140)));
}
