/*
 * Implements ExportUi with Qt's file dialog and message boxes, plus helpers that reconcile the
 * dialog's chosen filter with the typed name. askSavePath offers the filter of the proposed name's
 * suffix and passes the answer through withTypeSuffix, telling it whether the user switched
 * filters. filterSuffix reads the suffix back from the translated filter text, so translations
 * must keep their (*.suffix) part.
 */
#include "output/export_dialogs.h"

#include "dialogs/dialog_texts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace vl {
namespace {
const QString kCaption = QStringLiteral("Ventrolog");

// The export table's filters in the window's language, the workbook first; each keeps its
// "(*.suffix)".
QStringList shownFilters() {
    QStringList out;
    for (const ExportFormat &f : exportFormats())
        out << QCoreApplication::translate("ExportDialogs", f.filter);
    return out;
}
} // namespace

std::optional<std::string> ExportDialogs::askSavePath(const std::string &proposed) {
    QFileDialog dialog(owner_, QString(), QString::fromStdString(proposed),
                       shownFilters().join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.selectFile(QString::fromStdString(proposed));
    // Kept so that a different selected filter afterwards counts as the user's own choice.
    const QString offered = filterFor(QString::fromStdString(proposed));
    dialog.selectNameFilter(offered);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString filter = dialog.selectedNameFilter();
    return withTypeSuffix(dialog.selectedFiles().first(), filter, filter != offered).toStdString();
}

QString filterFor(const QString &path) {
    const QStringList filters = shownFilters();
    const QString suffix = QFileInfo(path).suffix().toLower();
    for (const QString &f : filters)
        if (filterSuffix(f) == suffix)
            return f;
    // No suffix, or one no filter names, falls back to the first filter, the workbook.
    return filters.first();
}

QString filterSuffix(const QString &filter) {
    const qsizetype star = filter.indexOf(QStringLiteral("*."));
    // Takes the letters and digits after the first "*.": Text File(*.txt) gives txt; a filter
    // without "*." gives xlsx.
    if (star < 0)
        return QString::fromLatin1(kExportDefaultExtension);
    qsizetype end = star + 2;
    while (end < filter.size() && filter[end].isLetterOrNumber())
        ++end;
    return filter.mid(star + 2, end - star - 2);
}

QString withTypeSuffix(const QString &path, const QString &filter, bool filterChosen) {
    const QString suffix = QFileInfo(path).suffix();
    const QString wanted = filterSuffix(filter);
    // Known means the extension already selects a format; otherwise the filter's suffix is
    // appended, so run.log under the text filter becomes run.log.txt.
    const bool known = exportFormatFor(QFile::encodeName(path).toStdString()) != nullptr;
    if (!known)
        return path + QLatin1Char('.') + wanted;
    // A type the user picked over the offered one wins over the suffix still in the name.
    if (filterChosen && suffix.compare(wanted, Qt::CaseInsensitive) != 0 &&
        !(wanted == QLatin1String("xlsx") && suffix.compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0))
        return path.left(path.size() - suffix.size()) + wanted;
    // With the offered filter kept or a matching suffix the name stays as typed, and so does
    // run.xls under the Excel filter; run.csv after picking the Excel filter becomes run.xlsx.
    return path;
}

void ExportDialogs::showInformation(const std::string &text) {
    // Text passes through shownMessage before display, under the fixed caption.
    QMessageBox::information(owner_, kCaption, shownMessage(text));
}

void ExportDialogs::showWarning(const std::string &text) {
    QMessageBox::warning(owner_, kCaption, shownMessage(text));
}

} // namespace vl
