#include "export_dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace vl {
namespace {
const QString kCaption = QStringLiteral("Ventrolog");
}

std::optional<std::string> ExportDialogs::askSavePath(const std::string &proposed) {
    QFileDialog dialog(owner_, QString(), QString::fromStdString(proposed),
                       QString::fromLatin1(kExportFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QString::fromLatin1(kExportDefaultExtension));
    dialog.selectFile(QString::fromStdString(proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

void ExportDialogs::showInformation(const std::string &text) {
    QMessageBox::information(owner_, kCaption, QString::fromStdString(text));
}

void ExportDialogs::showWarning(const std::string &text) {
    QMessageBox::warning(owner_, kCaption, QString::fromStdString(text));
}

} // namespace vl
