/*
 * Builds two modal message boxes with named buttons and maps the clicked button to an answer.
 * Clicks are compared by button pointer, so any way of closing other than the two named choices
 * ends in Cancel or in keeping the test.
 */
#include "dialogs/logger_questions.h"

#include "dialogs/dialog_texts.h"

#include <QMessageBox>
#include <QPushButton>

namespace vl {

UnsavedReadingsAnswer LoggerQuestions::askUnsavedReadings(QWidget *parent, int readings) {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kAppTitle),
                    tr("Writing the parameters starts a new test and erases the readings on the logger.\n"
                       "Readings not saved in a record file: %1")
                        .arg(readings),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QLatin1String(kUnsavedReadings));
    box.setInformativeText(tr("Download them first?"));
    QPushButton *download = box.addButton(tr("Download First"), QMessageBox::AcceptRole);
    download->setObjectName(QLatin1String(kDownloadFirst));
    QPushButton *write = box.addButton(tr("Write Anyway"), QMessageBox::DestructiveRole);
    write->setObjectName(QLatin1String(kWriteAnyway));
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    // Download First is the default, so Enter downloads rather than erases.
    box.setDefaultButton(download);
    // Escape presses Cancel, which falls through to the last return.
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == download)
        return UnsavedReadingsAnswer::DownloadFirst;
    if (box.clickedButton() == write)
        return UnsavedReadingsAnswer::WriteAnyway;
    // Any other outcome, including no recognised button, answers Cancel.
    return UnsavedReadingsAnswer::Cancel;
}

bool LoggerQuestions::askDiscardDownload(QWidget *parent) {
    QMessageBox box(QMessageBox::Question, QString::fromLatin1(kAppTitle), tr("Discard the downloaded test?"),
                    QMessageBox::NoButton, parent);
    box.setObjectName(QLatin1String(kDiscardDownload));
    box.setInformativeText(tr("It is not saved in a record file."));
    QPushButton *save = box.addButton(tr("Save…"), QMessageBox::AcceptRole);
    save->setObjectName(QLatin1String(kSaveAgain));
    QPushButton *discard = box.addButton(tr("Discard"), QMessageBox::DestructiveRole);
    discard->setObjectName(QLatin1String(kDiscard));
    // Save… is the default, so Enter also keeps the test.
    box.setDefaultButton(save);
    // Escape keeps the test: only the Discard button throws it away.
    box.setEscapeButton(save);
    box.exec();
    // Only a click on Discard returns true; Escape and closing the box give false.
    return box.clickedButton() == discard;
}

} // namespace vl
