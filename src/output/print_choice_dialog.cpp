/*
 * Builds the modal choice between trend and data list, with two radio buttons on the left and OK
 * and Cancel stacked on the right. The caller runs exec() and then reads choice(). Only the window
 * title depends on whether a preview or a print follows.
 */
#include "output/print_choice_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vl {

PrintChoiceDialog::PrintChoiceDialog(PrintMode mode, bool preview, QWidget *parent) : QDialog(parent) {
    setWindowTitle(preview ? tr("Select Trend or Data List to Preview") : tr("Select Trend or Data List"));
    trend_ = new QRadioButton(tr("Trend"), this);
    dataList_ = new QRadioButton(tr("Data List"), this);
    trend_->setObjectName(QStringLiteral("trend"));
    dataList_->setObjectName(QStringLiteral("dataList"));
    auto *group = new QButtonGroup(this);
    group->addButton(trend_, kTrendId);
    // The group makes the two buttons exclusive, so once one is checked exactly one stays checked
    // and choice() only needs to test the list button.
    group->addButton(dataList_, kDataListId);
    (mode == PrintMode::Trend ? trend_ : dataList_)->setChecked(true);

    auto *ok = new QPushButton(tr("&OK"), this);
    auto *cancel = new QPushButton(tr("&Cancel"), this);
    ok->setObjectName(QStringLiteral("ok"));
    cancel->setObjectName(QStringLiteral("cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *choices = new QVBoxLayout;
    choices->addWidget(trend_);
    choices->addWidget(dataList_);
    choices->addStretch();
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *row = new QHBoxLayout(this);
    row->addLayout(choices, 1);
    row->addSpacing(12);
    row->addLayout(buttons);
    // The dialog is fixed at its layout's natural size, widened to at least 300 pixels, so it
    // cannot be resized.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

PrintMode PrintChoiceDialog::choice() const {
    return dataList_->isChecked() ? PrintMode::DataList : PrintMode::Trend;
}

} // namespace vl
