// Shows the Data View with a record file or an emulated logger's test, to look at it by eye.
//   dataview_demo FILE.QDRec [--layout 0|1]
//   dataview_demo --model N [--samples N] [--layout 0|1]
// Options to look at a state by eye: --light (chart theme), --all (every channel shown),
// --wheel N (N wheel notches onto the largest temperature excursion).
#include "browser/data_view_page.h"
#include "controls/series_chart.h"
#include "device/emulated_recording.h"
#include "model/model_table.h"
#include "model/record_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QWheelEvent>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

// Opens the Data View on a record file, or on an emulated recording of the given model, and can
// then switch to the light chart theme, tick every channel and turn the wheel over one sample. The
// arguments are read in one pass. The test is built, handed to the view and stays owned by main.
// The view is shown before the optional steps, so they act on a laid-out window.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    std::string file;
    int model = 0, samples = 0, layout = 1, wheel = 0;
    bool light = false, all = false;
    for (int i = 1; i < argc; ++i) {
        // A value-taking option given as the last argument has no value, so it falls through to
        // the final else and becomes the file name.
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--model") && more)
            model = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--samples") && more)
            samples = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--layout") && more)
            layout = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--wheel") && more)
            wheel = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--light"))
            light = true;
        else if (!std::strcmp(argv[i], "--all"))
            all = true;
        else
            file = argv[i];
    }
    // A file name wins over --model; without one, the model number must pass isKnownModel.
    if (file.empty() && !vl::isKnownModel(model)) {
        std::fprintf(stderr,
                     "usage: dataview_demo FILE.QDRec | --model 1..11 [--samples N] [--layout 0|1]\n");
        return 2;
    }

    std::unique_ptr<vl::RecordingData> test;
    if (!file.empty()) {
        auto buffer = std::make_unique<vl::DownloadBuffer>();
        test = std::make_unique<vl::RecordingData>();
        // The load result counts as a failure when its model is 0.
        if (vl::loadRecordFile(file, *buffer, *test).model == 0) {
            QMessageBox::warning(nullptr, "Ventrolog",
                                 QString("File:%1\nCan not be opened!").arg(file.c_str()));
            return 1;
        }
    } else {
        test = vl::emulatedRecording(model, static_cast<uint32_t>(std::time(nullptr)), samples);
    }

    // The view is declared after test, so it is destroyed first, and the pointer passed to
    // loadTest stays valid for the view's whole life.
    vl::DataViewPage view(nullptr, layout);
    view.resize(1200, 800);
    view.loadTest(test.get());
    view.show();
    if (light)
        view.setChartTheme(vl::ChartTheme::Light);
    if (all) {
        for (int k = 0; k < vl::kChannelCount; ++k)
            view.channelCheck(k)->setChecked(true);
        view.applyChannelChecks();
    }
    if (wheel > 0 && view.fields().selectedCount > 0) {
        // Lets the shown window lay itself out, so the chart's layout holds real plot geometry
        // before positions are read from it.
        QApplication::processEvents();
        // The sample farthest from the mean temperature, and the wheel turned over it.
        const auto &values = view.recordTable().values;
        double mean = 0;
        for (const auto &v : values)
            mean += v[0];
        mean /= values.size();
        size_t far = 0;
        for (size_t i = 0; i < values.size(); ++i)
            if (std::fabs(values[i][0] - mean) > std::fabs(values[far][0] - mean))
                far = i;
        vl::SeriesChart *chart = view.chart();
        // The sample's time is multiplied by 1000 before columnMap turns it into a column of the
        // current viewport window.
        const int64_t farTime = int64_t{view.recordTable().times[far]} * 1000;
        for (int i = 0; i < wheel; ++i) {
            // The layout and the column are read again on each notch, because each wheel event can
            // change the viewport window and so where farTime falls.
            const vl::ChartLayout &l = chart->chartLayout();
            const QPoint at(vl::columnMap(l, chart->model().viewport().window()).column(farTime),
                            l.plot.center().y());
            // A vertical angle delta of 120 is one standard wheel notch, and sendEvent delivers it
            // to the chart synchronously.
            QWheelEvent e(QPointF(at), QPointF(chart->mapToGlobal(at)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(chart, &e);
        }
    }
    return app.exec();
}
