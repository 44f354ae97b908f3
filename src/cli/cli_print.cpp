/*
 * Turns a record file into a PDF for the print and report commands. runPrintCommand parses its own
 * options and loads the file into a heap buffer and recording. It builds the whole record table, a
 * light-themed chart and the record printer's header and footer texts, then has the checked PDF
 * writer drive the printer's paint job on an A4 page taken from a high-resolution printer.
 * runReportCommand takes its options through the shared selection parser, narrows the table to the
 * chosen span, computes statistics and lets the recording report write the PDF. Both return 2 for
 * usage errors, 1 when a file cannot be opened or written, and 0 after recordWrittenCopy is
 * called.
 */
#include "cli/cli_print.h"
#include "cli/cli_usage.h"

#include "cli/cli_file.h"
#include "model/recording_statistics.h"
#include "output/recording_report.h"

#include "controls/offscreen_application.h"
#include "controls/series_chart_model.h"
#include "model/browse_span.h"
#include "model/list_source.h"
#include "model/record_file.h"
#include "model/record_table.h"
#include "model/texts.h"
#include "output/pdf_file.h"
#include "output/print_layout.h"
#include "output/record_printer.h"
#include "output/whole_recording_chart.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPrinter>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <memory>

namespace {

// Prints the reason, when there is one, then the shared usage text on stderr; every usage error of
// the print command ends with exit code 2.
int usage(const std::string &why) {
    if (!why.empty())
        std::cerr << "ventrolog-cli: " << why << "\n";
    std::cerr << kCliUsage;
    return 2;
}

} // namespace

int runPrintCommand(const std::vector<std::string> &args) {
    std::string file, out, library;
    // Stays -1 until --list (1) or --trend (0) is seen; still -1 after the loop is a usage error.
    int mode = -1;
    // args[0] is the command word, so parsing starts at index 1.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        // The library option is tried first; any result other than Absent means it handled this
        // argument, and only MissingUrl is an error.
        if (const LibraryOption l = takeLibraryOption(args, i, library); l != LibraryOption::Absent) {
            if (l == LibraryOption::MissingUrl)
                return usage("--library needs a URL");
        } else if (a == "-o" || a == "--output") {
            if (i + 1 >= args.size())
                return usage("-o needs a path");
            out = args[++i];
        } else if (a == "--list" || a == "--trend") {
            // Repeating the same choice is accepted, but mixing them is not: mode 1 from --list
            // meets m 0 from --trend and fails.
            const int m = a == "--list" ? 1 : 0;
            if (mode != -1 && mode != m)
                return usage("choose one of --list and --trend");
            mode = m;
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            return usage("more than one record file");
        }
    }
    if (file.empty() || out.empty() || mode == -1)
        return usage("print needs a record file, --list or --trend and -o OUT.pdf");

    // loadRecordFile fills both heap objects; a model of 0 in its result marks failure, with the
    // reason in error.
    auto buffer = std::make_unique<vl::DownloadBuffer>();
    auto test = std::make_unique<vl::RecordingData>();
    if (const vl::RecordFileRead r = vl::loadRecordFile(file, *buffer, *test); r.model == 0) {
        std::cerr << "File:" << file << "\nCan not be opened!\n" << r.error << "\n";
        return 1;
    }

    // Created only after the file loaded, and alive until return, covering the chart, printer and
    // PDF writing below.
    vl::OffscreenApplication app;
    // QApplication took the C locale from the environment; the PDF's numbers must not.
    std::setlocale(LC_NUMERIC, "C");

    const vl::MeterParam block = test->param();
    // -1, -1 builds the table over the whole recording, unlike the report command, which passes
    // the span's bounds.
    const vl::RecordTable table = vl::buildRecordTable(*test, -1, -1);
    const vl::RecordTableList records(table);
    const vl::ParamTexts texts = vl::formatParamTexts(&block, test->devType);
    // A default request at the current time, used here only for the span's caption text in the
    // header line.
    const vl::BrowseSpan span = vl::browseSpan(vl::BrowseRequest{}, static_cast<int64_t>(std::time(nullptr)));

    vl::SeriesChartModel chart;
    // With no rows the chart stays empty and hasChart below is false.
    if (table.rowCount() > 0)
        vl::fillRecordingChart(chart, table, block, vl::ChartTheme::Light);

    vl::RecordPrinter printout;
    // The printer holds pointers to records and chart; both are locals that outlive printJob.
    printout.list = &records;
    printout.chart = &chart;
    std::vector<int> widths;
    for (const vl::RecordColumn &c : table.columns)
        widths.push_back(c.width);
    // One width per table column, in column order.
    printout.setColumns(widths);
    printout.mode = mode == 1 ? vl::PrintMode::DataList : vl::PrintMode::Trend;
    printout.hasChart = table.rowCount() > 0;
    printout.infoLine1 =
        QString::fromStdString(vl::browseCaption(vl::browseHeaderText(texts.serialText, texts.testNameText),
                                                 table.recordCount, span.browseText, table.rowCount()));
    printout.footerText =
        QString::fromStdString(vl::printFooterText(static_cast<int64_t>(std::time(nullptr)), file));

    // The pages of a PDF printer in high resolution, written through the checked PDF writer.
    vl::PdfSetup setup;
    {
        // This printer only yields the page setup; it is destroyed at the end of the block and
        // only setup reaches writePdfFile.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        // The data list prints in portrait, the trend in landscape.
        printer.setPageOrientation(printout.mode == vl::PrintMode::DataList ? QPageLayout::Portrait
                                                                            : QPageLayout::Landscape);
        setup = vl::pdfSetupOf(printer);
    }
    QString error;
    // printJob runs on the writer's paint device and its result goes back to the writer; on
    // failure the message lands in error.
    if (!vl::writePdfFile(
            QString::fromLocal8Bit(out.c_str()), setup,
            [&](QPagedPaintDevice &device) { return printout.printJob(device); }, &error)) {
        std::cerr << "File:" << out << "\nPrint Failed!\n" << error.toLocal8Bit().constData() << "\n";
        return 1;
    }
    // maxPage is read after printJob has run, giving for example "1 page" or "3 pages".
    std::cout << out << ": " << printout.maxPage() << (printout.maxPage() == 1 ? " page\n" : " pages\n");
    recordWrittenCopy(library, mode == 1 ? WrittenCopy::PrintList : WrittenCopy::PrintTrend, file, out);
    return 0;
}

namespace {

// A separate usage line, since report takes the selection options rather than --list or --trend.
int reportUsage(const std::string &why) {
    if (!why.empty())
        std::cerr << "ventrolog-cli: " << why << "\n";
    std::cerr
        << "usage: ventrolog-cli report FILE -o OUT.pdf [--days N | --months M | --from YYYY-MM-DD --to "
           "YYYY-MM-DD] [--mkt-dh KJ_PER_MOL] [--library URL]\n";
    return 2;
}

} // namespace

int runReportCommand(const std::vector<std::string> &args) {
    SelectionArgs sel;
    // The shared parser is told to accept -o, --mkt-dh and --library here; a nonzero code means it
    // already reported the error.
    if (const int rc =
            parseSelectionArgs(args, sel, {.output = true, .mktDh = true, .library = true}, reportUsage))
        return rc;
    if (sel.file.empty() || sel.out.empty())
        return reportUsage("report needs a record file and -o OUT.pdf");

    auto buffer = std::make_unique<vl::DownloadBuffer>();
    auto test = std::make_unique<vl::RecordingData>();
    if (const vl::RecordFileRead r = vl::loadRecordFile(sel.file, *buffer, *test); r.model == 0) {
        std::cerr << "File:" << sel.file << "\nCan not be opened!\n" << r.error << "\n";
        return 1;
    }
    vl::OffscreenApplication app;

    // One clock reading serves both the span and the report's time, so the two agree.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    const vl::BrowseSpan span = vl::browseSpan(sel.request, now);
    // Unlike print, the table covers only the span, passed as 32-bit start and end, and the
    // statistics are worked out on that table.
    const vl::RecordTable table = vl::buildRecordTable(*test, span.start32(), span.end32());
    const vl::RecordingStatistics stats =
        vl::computeStatistics(*test, table, vl::StatisticsOptions{sel.mktActivationEnergy});
    const QString path = QString::fromLocal8Bit(sel.file.c_str());
    // The report is labelled with the file's name without its folder, the SHA-256 of its contents,
    // the span text and the time.
    vl::ReportInfo info{QFileInfo(path).fileName(), vl::fileSha256(path),
                        QString::fromStdString(span.browseText), now};
    vl::RecordingReport report(*test, table, stats, info);
    QString error;
    if (!report.writePdf(QString::fromLocal8Bit(sel.out.c_str()), &error)) {
        std::cerr << "File:" << sel.out << "\nPrint Failed!\n" << error.toLocal8Bit().constData() << "\n";
        return 1;
    }
    // A recording holding fewer samples than it declares still gets its report, with this warning
    // on stdout after the PDF is written.
    if (stats.incomplete())
        std::cout << "Warning: " << sel.file << " is "
                  << vl::incompleteRecordText(stats.heldSamples, stats.declaredSamples)
                  << "; the report judges only those\n";
    // The verdict and page count are printed only after the PDF was written.
    std::cout << sel.out << ": " << stats.verdict() << ", " << report.pageCount()
              << (report.pageCount() == 1 ? " page\n" : " pages\n");
    recordWrittenCopy(sel.library, WrittenCopy::Report, sel.file, sel.out);
    return 0;
}
