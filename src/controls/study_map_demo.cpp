// Shows the colour map of the demo cold room, to look at by eye. Options:
//   --size WxH         window size (default 600x300)
//   --mode min|mean|max|time   what the cells show (default max)
//   --at HOURS         the instant, in hours from the study's start (time mode)
//   --shot FILE.png    write the window's picture and quit
//   --page FILE.png    also draw the map as a report page would, 18 x 9 cm at 300 dpi
#include "controls/study_colour_map.h"
#include "device/demo_cold_room.h"
#include "model/mapping_study.h"
#include "model/study_file.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto value = [&](const QString &opt) {
        const int i = static_cast<int>(args.indexOf(opt));
        return i >= 0 && i + 1 < args.size() ? args[i + 1] : QString();
    };

    QTemporaryDir dir;
    const vl::DemoStudyWritten written =
        vl::writeDemoColdRoom(dir.path().toStdString(), static_cast<uint32_t>(std::time(nullptr)));
    if (!written.ok()) {
        std::fprintf(stderr, "study_map_demo: %s\n", written.error.c_str());
        return 1;
    }
    QFile f(QString::fromStdString(written.studyFile));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const vl::StudyDefinitionRead read = vl::parseStudyDefinition(f.readAll().toStdString());
    auto loaded = std::make_shared<vl::LoadedStudy>(
        vl::loadStudyMembers(read.definition, dir.path().toStdString(), {}));
    const vl::StudyOutcome o =
        vl::computeStudyResults(loaded->series, vl::studyParameters(read.definition, *loaded));
    if (!read.ok() || !loaded->ok() || !o.ok()) {
        std::fprintf(stderr, "study_map_demo: %s%s%s\n", read.error.c_str(), loaded->error.c_str(),
                     o.error.c_str());
        return 1;
    }

    vl::StudyColourMap w;
    w.setWindowTitle(QStringLiteral("Study map"));
    const QStringList size = value(QStringLiteral("--size")).split('x');
    w.resize(size.size() == 2 ? size[0].toInt() : 600, size.size() == 2 ? size[1].toInt() : 300);
    w.setStudy(read.definition, loaded, o.results);
    const QString mode = value(QStringLiteral("--mode"));
    if (mode == QLatin1String("min"))
        w.setMode(vl::StudyMapMode::Min);
    else if (mode == QLatin1String("mean"))
        w.setMode(vl::StudyMapMode::Mean);
    else if (mode == QLatin1String("time"))
        w.setMode(vl::StudyMapMode::AtTime);
    if (!value(QStringLiteral("--at")).isEmpty()) {
        const double hours = value(QStringLiteral("--at")).toDouble();
        const vl::StudyInstants instants(loaded->series, o.results.from, o.results.to);
        w.setStep(instants.stepAtOrBefore(o.results.from + static_cast<int64_t>(hours * 3600)));
    }
    const QString page = value(QStringLiteral("--page"));
    if (!page.isEmpty()) {
        constexpr int kDotsPerMeter = 11811; // 300 dpi
        QImage image(kDotsPerMeter * 18 / 100, kDotsPerMeter * 9 / 100, QImage::Format_RGB32);
        image.setDotsPerMeterX(kDotsPerMeter);
        image.setDotsPerMeterY(kDotsPerMeter);
        image.fill(Qt::white);
        QPainter p(&image);
        vl::paintStudyMap(p, image.rect(), w.picture(), QFont(w.font(), &image));
        p.end();
        if (!image.save(page))
            return 1;
    }
    w.show();
    const QString shot = value(QStringLiteral("--shot"));
    if (!shot.isEmpty()) {
        QApplication::processEvents();
        return w.grab().save(shot) ? 0 : 1;
    }
    return app.exec();
}
