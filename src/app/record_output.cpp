/*
 * Carries out the Data View page's output commands: record export, trend copy, printing, the
 * statistics report as a preview or a PDF, and the MKT activation energy setting. It reads the
 * record path and loaded flag from the session and its folders and ΔH from the application
 * settings. Every written file is announced through copyWritten, and a ΔH change through
 * statisticsChanged. Printing and the report share one printer from jobPrinter, so choices made in
 * page setup carry over between jobs.
 */
#include "app/record_output.h"

#include "app/application.h"
#include "app/frame_prompts.h"
#include "browser/data_view_page.h"
#include "controls/report_list.h"
#include "controls/save_folder.h"
#include "controls/series_chart.h"
#include "device/device_session.h"
#include "dialogs/dialog_texts.h"
#include "library/library.h"
#include "output/clipboard_copy.h"
#include "output/export_command.h"
#include "output/print_commands.h"
#include "output/record_printer.h"
#include "output/recording_report.h"
#include "output/report_list_source.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <ctime>

namespace {

QString fromStd(const std::string &s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString appTitle() {
    return QString::fromLatin1(vl::kAppTitle);
}

} // namespace

RecordOutput::RecordOutput(Application &app, vl::DeviceSession &session, vl::DataViewPage &dataView,
                           FramePrompts &prompts, QWidget &owner)
    : QObject(&owner), app_(app), session_(session), dataView_(dataView), prompts_(prompts), owner_(owner),
      printout_(std::make_unique<vl::RecordPrinter>()) {
    connect(&dataView_, &vl::DataViewPage::printRequested, this, &RecordOutput::print);
}

RecordOutput::~RecordOutput() = default;

QString RecordOutput::recordFileTitle() const {
    return QFileInfo(fromStd(session_.recordPath)).completeBaseName();
}

// Uses the application's printer when there is one. Otherwise it creates, once, a high-resolution
// PDF printer that is kept, so page setup edits the same object later jobs use.
QPrinter &RecordOutput::jobPrinter() {
    if (QPrinter *printer = app_.printer())
        return *printer;
    if (!filePrinter_) {
        filePrinter_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        filePrinter_->setOutputFormat(QPrinter::PdfFormat);
    }
    return *filePrinter_;
}

QString RecordOutput::exportFolder() const {
    const QString &last = app_.settings.exportFolder;
    // The last export folder is used only while it still exists as a directory; otherwise the data
    // folder.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : app_.dataFolder;
}

void RecordOutput::exportRecords() {
    // path goes in as the proposed name, and runExport may replace it with the one chosen; it is
    // stored back at the end even when nothing was exported.
    std::string path = dataView_.fields().exportPath;
    vl::ReportListSource<vl::ReportList> shown(*dataView_.recordList());
    // Files keep the logger's dates whatever the screen shows.
    const std::unique_ptr<vl::ListSource> records = dataView_.exportRecordSource(shown);
    // A new record is proposed in the folder of the last export, of this session or an earlier one.
    const std::optional<vl::RecordingStatistics> summary = currentStatistics();
    // The request holds raw pointers to records, shown, summary and path, so all of them must
    // outlive runExport.
    vl::ExportRequest request{&path,
                              QFile::encodeName(exportFolder()).toStdString(),
                              session_.recordPath,
                              session_.recordLoaded,
                              &dataView_.paramSource(),
                              records.get(),
                              summary ? &*summary : nullptr};
    std::unique_ptr<vl::ExportUi> ui = prompts_.makeExportUi();
    if (vl::runExport(request, *ui) == vl::ExportResult::Exported) {
        const QString written = QFile::decodeName(QByteArray::fromStdString(path));
        // Only a successful export moves the remembered folder, to the absolute directory of the
        // written file.
        app_.settings.exportFolder = QFileInfo(written).absolutePath();
        emit copyWritten(vl::event::kExport, QFile::decodeName(session_.recordPath.c_str()), written);
    }
    dataView_.setExportPath(path);
}

void RecordOutput::copyTrend() {
    if (session_.recordLoaded)
        vl::copyTrendToClipboard(*dataView_.chart());
}

void RecordOutput::print(vl::PrintCommand command) {
    vl::DataViewPrintSources &sources = dataView_.printSources();
    // The rows as sorted on screen.
    vl::ReportListSource<vl::ReportList> shown(*sources.list);
    // printout_ points at the stack-local shown only for this job; it is reset below so the
    // printer keeps no dangling pointer.
    printout_->list = &shown;
    printout_->chart = sources.chart ? &sources.chart->model() : nullptr;
    printout_->setColumns({sources.columnWidths.data(), size_t(sources.columnCount)});
    // Without a printer the job is a PDF named after the record, beside the exports.
    QPrinter &printer = jobPrinter();
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    // Whenever the printer writes PDF, the file is named after the record inside the export
    // folder: record C:/rec/T1.dat with exports in D:/out gives D:/out/T1.pdf.
    if (toFile)
        printer.setOutputFileName(QDir(exportFolder()).filePath(recordFileTitle() + QStringLiteral(".pdf")));
    const bool printed = vl::runPrintCommand(
        command, &owner_, *printout_, printer,
        [this](vl::RecordPrinter &r) {
            const vl::DataViewPrintJob job = dataView_.beginPrintJob();
            // The first info line is overwritten only when the page supplies one; the chart flag
            // and footer are set every time.
            if (job.hasInfoLine1)
                r.infoLine1 = job.infoLine1;
            r.hasChart = job.hasChart;
            r.footerText = job.footerText;
        },
        [this](const QString &message) {
            prompts_.showMessageBox(message, appTitle(), vl::MessageIcon::Warning);
        });
    // A preview writes nothing, so it neither emits copyWritten nor reports success.
    if (printed && toFile && command != vl::PrintCommand::Preview) {
        // A printout to a file is a copy of the test too; recorded as the command-line print is.
        emit copyWritten(vl::event::kExport, QFile::decodeName(session_.recordPath.c_str()),
                         QStringLiteral("print: %1").arg(printer.outputFileName()));
        prompts_.showMessageBox(
            tr("File:%1\nSuccessfully Printed.").arg(QDir::toNativeSeparators(printer.outputFileName())),
            appTitle(), vl::MessageIcon::Information);
    }
    // The list source lives only for this job.
    printout_->list = nullptr;
}

void RecordOutput::printSetup() {
    QPageSetupDialog dlg(&jobPrinter(), &owner_);
    dlg.exec();
}

std::optional<vl::RecordingStatistics> RecordOutput::currentStatistics() const {
    const vl::RecordingData *test = dataView_.currentTest();
    // No statistics without a loaded record and a current test; each caller treats that as nothing
    // to do or as a failure.
    if (!session_.recordLoaded || !test)
        return std::nullopt;
    return vl::computeStatistics(*test, dataView_.recordTable(),
                                 vl::StatisticsOptions{app_.settings.mktDeltaH});
}

std::unique_ptr<vl::RecordingReport> RecordOutput::makeReport(const vl::RecordingStatistics &stats) const {
    const QString path = fromStd(session_.recordPath);
    // With no record path, the file name and hash are left empty; the timestamp is the current
    // time in seconds.
    vl::ReportInfo info{path.isEmpty() ? QString() : QFileInfo(path).fileName(),
                        path.isEmpty() ? QString() : vl::fileSha256(path),
                        fromStd(dataView_.fields().browseText), static_cast<int64_t>(std::time(nullptr))};
    return std::make_unique<vl::RecordingReport>(*dataView_.currentTest(), dataView_.recordTable(), stats,
                                                 info);
}

void RecordOutput::printReport() {
    const std::optional<vl::RecordingStatistics> stats = currentStatistics();
    if (!stats)
        return;
    const std::unique_ptr<vl::RecordingReport> report = makeReport(*stats);
    // The preview's print button sends the same pages to paper.
    QPrinter &printer = jobPrinter();
    // Portrait is set on the shared printer, so it stays in force for later print jobs.
    printer.setPageOrientation(QPageLayout::Portrait);
    QPrintPreviewDialog preview(&printer, &owner_);
    preview.setWindowTitle(tr("Print Report"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&report](QPrinter *p) { report->print(*p); });
    preview.exec();
}

void RecordOutput::exportReport() {
    if (!session_.recordLoaded)
        return;
    const QString title = recordFileTitle().isEmpty() ? QStringLiteral("Untitled") : recordFileTitle();
    QString path = prompts_.chooseReportPath(
        vl::savePathIn(&app_.store(), vl::kReportFolderKey, app_.dataFolder, title + QStringLiteral(" Report.pdf")));
    if (path.isEmpty())
        return;
    // A name without a suffix gets .pdf ("summary" becomes "summary.pdf"); any other suffix is
    // kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    exportReportTo(path);
}

bool RecordOutput::exportReportTo(const QString &path) {
    const std::optional<vl::RecordingStatistics> stats = currentStatistics();
    // Missing statistics and a failed write end in the same warning; the report folder is
    // remembered only on success.
    if (stats && makeReport(*stats)->writePdf(path)) {
        vl::rememberSaveFolder(&app_.store(), vl::kReportFolderKey, path);
        emit copyWritten(vl::event::kReport, QFile::decodeName(session_.recordPath.c_str()), path);
        return true;
    }
    prompts_.showMessageBox(tr("File:%1\nExport Failed!").arg(path), appTitle(), vl::MessageIcon::Warning);
    return false;
}

void RecordOutput::askMktDeltaH() {
    bool ok = false;
    // The dialog limits input to the valid range with three decimals. Cancelling leaves ok false,
    // and nothing changes.
    const double v = QInputDialog::getDouble(
        &owner_, tr("MKT Activation Energy"),
        tr("Activation energy \u0394H of the mean kinetic temperature (kJ/mol):"), app_.settings.mktDeltaH,
        vl::kMktActivationEnergyMin, vl::kMktActivationEnergyMax, 3, &ok);
    if (ok)
        setMktDeltaH(v);
}

void RecordOutput::setMktDeltaH(double kJPerMol) {
    // Values outside the valid range are dropped silently, so settings and statistics stay as they
    // were.
    if (!vl::validMktActivationEnergy(kJPerMol))
        return;
    app_.settings.mktDeltaH = kJPerMol;
    // Saved before the signal, so listeners that recompute statistics already see the new value in
    // the settings.
    app_.saveSettings();
    emit statisticsChanged();
}
