// Shows the Data View with a record file or an emulated logger's test, to look at it by eye.
//   dataview_demo FILE.QDRec [--layout 0|1]
//   dataview_demo --model N [--samples N] [--layout 0|1]
#include "data_view_page.h"
#include "emulated_test.h"
#include "model_table.h"
#include "record_file.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    std::string file;
    int model = 0, samples = 0, layout = 1;
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (!std::strcmp(argv[i], "--model") && more)
            model = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--samples") && more)
            samples = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--layout") && more)
            layout = std::atoi(argv[++i]);
        else
            file = argv[i];
    }
    if (file.empty() && !vl::isKnownModel(model)) {
        std::fprintf(stderr,
                     "usage: dataview_demo FILE.QDRec | --model 1..11 [--samples N] [--layout 0|1]\n");
        return 2;
    }

    std::unique_ptr<vl::TestData> test;
    if (!file.empty()) {
        auto buffer = std::make_unique<vl::DownloadBuffer>();
        test = std::make_unique<vl::TestData>();
        if (vl::loadRecordFile(file, *buffer, *test).model == 0) {
            QMessageBox::warning(nullptr, "Ventrolog",
                                 QString("File:%1\nCan not be opened!").arg(file.c_str()));
            return 1;
        }
    } else {
        test = vl::emulatedTest(model, static_cast<uint32_t>(std::time(nullptr)), samples);
    }

    vl::DataViewPage view(nullptr, layout);
    view.resize(1200, 800);
    view.loadTest(test.get());
    view.show();
    return app.exec();
}
