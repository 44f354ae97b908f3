// Runs the Data View's print commands on a record file's list and a demo chart, to look at
// the choice dialog, the printer dialog and the preview by eye; not installed.
//   print_demo [FILE.QDRec] [--print | --direct] [--auto-ms N]
// --auto-ms accepts each modal dialog after N ms, so a scripted session can take screenshots.
#include "controls/demo_series.h"
#include "model/list_source.h"
#include "model/record_file.h"
#include "model/record_table.h"
#include "output/print_commands.h"
#include "output/print_layout.h"
#include "output/record_printer.h"

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QTimer>

#include <ctime>
#include <memory>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    vl::PrintCommand command = vl::PrintCommand::Preview;
    if (args.contains(QStringLiteral("--print")))
        command = vl::PrintCommand::Print;
    if (args.contains(QStringLiteral("--direct")))
        command = vl::PrintCommand::PrintDirect;
    const int autoIndex = static_cast<int>(args.indexOf(QStringLiteral("--auto-ms")));
    const int autoMs = autoIndex > 0 && autoIndex + 1 < args.size() ? args[autoIndex + 1].toInt() : 0;
    QString file;
    for (int i = 1; i < args.size(); ++i)
        if (!args[i].startsWith(QLatin1Char('-')) && (i == 0 || args[i - 1] != QStringLiteral("--auto-ms")))
            file = args[i];

    auto buffer = std::make_unique<vl::DownloadBuffer>();
    auto test = std::make_unique<vl::RecordingData>();
    vl::RecordTable table;
    if (!file.isEmpty() && vl::loadRecordFile(file.toStdString(), *buffer, *test).model != 0)
        table = vl::buildRecordTable(*test, -1, -1);
    const vl::RecordTableList records(table);

    vl::SeriesChartModel chart;
    vl::demo::fillDemoSeries(chart, 3000);

    vl::RecordPrinter printout;
    printout.list = &records;
    printout.chart = &chart;
    std::vector<int> widths;
    for (const vl::RecordColumn &c : table.columns)
        widths.push_back(c.width);
    if (!widths.empty())
        printout.setColumns(widths);

    if (autoMs > 0) {
        auto *timer = new QTimer(&app);
        QObject::connect(timer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->accept();
        });
        timer->start(autoMs);
    }
    QPrinter printer(QPrinter::HighResolution);
    vl::runPrintCommand(command, nullptr, printout, printer, [&](vl::RecordPrinter &r) {
        r.hasChart = true;
        r.infoLine1 = QStringLiteral("Records:%1").arg(table.rowCount());
        r.footerText = QString::fromStdString(vl::printFooterText(std::time(nullptr), file.toStdString()));
    });
    return 0;
}
