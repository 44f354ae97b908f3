#include "cli_print.h"
#include "cli_usage.h"

#include "browse_span.h"
#include "list_source.h"
#include "print_layout.h"
#include "record_file.h"
#include "record_printer.h"
#include "record_table.h"
#include "texts.h"
#include "trend_chart.h"
#include "trend_fill.h"

#include <QApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

namespace {

int usage(const std::string &why) {
    if (!why.empty())
        std::cerr << "ventrolog-cli: " << why << "\n";
    std::cerr << kCliUsage;
    return 2;
}

// Chart colours of the eight channels, 0xBBGGRR.
constexpr uint32_t kChannelColours[vl::kChannelCount] = {0x961C19, 0x0080FF, 0xFF0000, 0x008000,
                                                         0x00FF00, 0x800000, 0x008080, 0x008000};

int penOf(vl::AlarmPen pen) {
    switch (pen) {
    case vl::AlarmPen::Dot:
        return vl::kPenDot;
    case vl::AlarmPen::Dash:
        return vl::kPenDash;
    case vl::AlarmPen::DashDotDot:
        return vl::kPenDashDotDot;
    }
    return vl::kPenSolid;
}

// The chart as the Data View fills it for a whole test at zoom 1x.
void fillChart(vl::TrendChart &w, const vl::RecordTable &table, const vl::MeterParam &block) {
    const int n = table.rowCount();
    w.setRedraw(false);
    w.setLabelFont(7, 14);
    w.setTimeAxis(true, "%m-%d-%y %H:%M:%S");
    w.state().labelLines = 2;
    w.state().marginBottom = 2 * w.state().charHeight + 4;
    const int floats[vl::kChannelCount] = {3, 3, 3, 3, 3, 3, 3, 3};
    w.setDataSize(vl::kChannelCount, n, floats);
    for (int ch = 0; ch < vl::kChannelCount; ++ch) {
        w.selectSeries(ch);
        w.setSeriesPen(1, vl::kPenSolid);
        w.setNames(ch, table.channels.names[ch].c_str(), table.channels.units[ch].c_str());
        w.setColour(ch, kChannelColours[ch]);
        for (int r = 0; r < n; ++r)
            w.setValue(r, table.values[r][ch]);
    }
    for (int r = 0; r < n; ++r)
        w.setXPos(r, table.times[r]);

    const vl::TrendFill f = vl::computeTrendFill(table, block, {}, vl::initialAxisMax());
    w.setXRange(0, f.xFullMax);
    // The whole test on paper rather than the first screenful.
    w.setSpan(static_cast<int>(f.xFullMax));
    w.setXTickStep(std::max(f.xFullMax / 6, 1.0f));
    w.setDualAxis(true);
    w.setAxisSeries(0, f.leftAxisSeries);
    w.setAxisSeries(1, f.rightAxisSeries);
    for (const vl::AlarmLines &a : f.alarms) {
        const float values[2] = {a.low, a.high};
        const uint32_t colours[2] = {static_cast<uint32_t>(a.lowColor), static_cast<uint32_t>(a.highColor)};
        const int styles[2] = {penOf(a.lowPen), penOf(a.highPen)};
        w.setAlarms(a.channel, values, colours, styles);
        w.enableAlarms(a.channel, a.showLow, a.showHigh);
    }
    w.setPlotBackground(0);
    for (int ch = 0; ch < vl::kChannelCount; ++ch) {
        w.setPaneBackground(ch, 0);
        w.selectSeries(ch);
        w.setSeriesRange(ch, f.axisMin[ch], f.axisMax[ch]);
        float step = (f.axisMax[ch] - f.axisMin[ch]) / 5;
        if (step > 20)
            step = 5 * static_cast<float>(static_cast<int>(step / 5));
        w.setTickStep(ch, step);
    }
    const std::vector<int> shown = vl::channelSlots(table.devType);
    for (int ch = 0; ch < vl::kChannelCount; ++ch)
        w.setSeriesVisible(ch, std::find(shown.begin(), shown.end(), ch) != shown.end());
    w.setMinYSpan(0, 1.0f);
    w.setRedraw(true);
}

} // namespace

int runPrintCommand(const std::vector<std::string> &args) {
    std::string file, out;
    int mode = -1;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "-o" || a == "--output") {
            if (i + 1 >= args.size())
                return usage("-o needs a path");
            out = args[++i];
        } else if (a == "--list" || a == "--trend") {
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

    auto buffer = std::make_unique<vl::DownloadBuffer>();
    auto test = std::make_unique<vl::TestData>();
    if (vl::loadRecordFile(file, *buffer, *test).model == 0) {
        std::cerr << "File:" << file << "\nCan not be opened!\n";
        return 1;
    }

    // No window is shown: the offscreen platform needs no display.
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "ventrolog-cli";
    static char *argv[] = {name, nullptr};
    QApplication app(argc, argv);
    // QApplication took the C locale from the environment; the PDF's numbers must not.
    std::setlocale(LC_NUMERIC, "C");

    const vl::MeterParam block = test->param();
    const vl::RecordTable table = vl::buildRecordTable(*test, -1, -1);
    const vl::RecordTableList records(table);
    const vl::ParamTexts texts = vl::formatParamTexts(&block, test->devType);
    const vl::BrowseSpan span = vl::browseSpan(vl::BrowseRequest{}, static_cast<int64_t>(std::time(nullptr)));

    vl::TrendChart chart;
    chart.resize(1200, 700);
    if (table.rowCount() > 0)
        fillChart(chart, table, block);

    vl::RecordPrinter printout;
    printout.list = &records;
    printout.chart = &chart;
    std::vector<int> widths;
    for (const vl::RecordColumn &c : table.columns)
        widths.push_back(c.width);
    printout.setColumns(widths);
    printout.mode = mode == 1 ? vl::PrintMode::DataList : vl::PrintMode::Trend;
    printout.hasChart = table.rowCount() > 0;
    printout.infoLine1 =
        QString::fromStdString(vl::browseCaption(vl::browseHeaderText(texts.serialText, texts.testNameText),
                                                 table.recordCount, span.browseText, table.rowCount()));
    printout.footerText =
        QString::fromStdString(vl::printFooterText(static_cast<int64_t>(std::time(nullptr)), file));

    // Written beside the target and renamed into place, so a failed job leaves no partial PDF.
    const std::string temp = out + ".part";
    bool ok;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(temp));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(printout.mode == vl::PrintMode::DataList ? QPageLayout::Portrait
                                                                            : QPageLayout::Landscape);
        ok = printout.print(printer);
    }
    std::error_code ec;
    if (ok && std::filesystem::exists(temp, ec)) {
        std::filesystem::rename(temp, out, ec);
        ok = !ec;
    } else {
        ok = false;
    }
    if (!ok) {
        std::filesystem::remove(temp, ec);
        std::cerr << "File:" << out << "\nPrint Failed!\n";
        return 1;
    }
    std::cout << out << ": " << printout.maxPage() << (printout.maxPage() == 1 ? " page\n" : " pages\n");
    return 0;
}
