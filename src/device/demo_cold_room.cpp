#include "device/demo_cold_room.h"

#include "device/emulated_recording.h"
#include "model/file_io.h"
#include "model/model_table.h"
#include "model/record_file.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <system_error>

namespace vl {

namespace {

constexpr int kModel = kQD310;      // temperature and humidity
constexpr uint32_t kInterval = 300; // 5 min
constexpr int64_t kDays = 3;
constexpr double kLow = 2.0, kHigh = 8.0;
constexpr double kSetPoint = 4.6; // the room's mean, degC
constexpr int64_t kDoorOpenS = 25 * 60;
// The compressor runs in cycles of about 40 minutes; the evaporator's air swings most.
constexpr double kCycleS = 2400;

struct DemoPosition {
    const char *name;
    int level, row, column;
    double bias;   // degC above the set point, where the air settles
    double door;   // degC the position would climb to above its own level with the door open
    double evap;   // 0..1: how strongly the evaporator's cycle and defrost reach it
    double offset; // the logger's calibration correction
};

// Front row at the door (front left), back row at the evaporator (back right, high up);
// warm air collects high and at the door.
constexpr DemoPosition kPositions[] = {
    {"Low door", 1, 1, 1, 0.5, 4.8, 0.1, 0},       {"Low front", 1, 1, 2, 0.3, 2.0, 0.2, 0},
    {"Low front R", 1, 1, 3, 0.2, 1.2, 0.3, 0},    {"Low back L", 1, 2, 1, 0.1, 1.5, 0.3, 0},
    {"Low back", 1, 2, 2, -0.1, 0.8, 0.5, -0.1},   {"Low evap.", 1, 2, 3, -0.6, 0.5, 0.7, 0},
    {"High door", 2, 1, 1, 1.3, 6.5, 0.2, 0},      {"High front", 2, 1, 2, 0.9, 3.6, 0.35, 0},
    {"High front R", 2, 1, 3, 0.6, 1.4, 0.5, 0.2}, {"High back L", 2, 2, 1, 0.5, 1.6, 0.5, 0},
    {"High back", 2, 2, 2, -0.4, 1.0, 0.8, 0},     {"High evap.", 2, 2, 3, -1.2, 0.6, 1.0, 0},
};
constexpr int kCount = static_cast<int>(std::size(kPositions));

struct DemoTimes {
    int64_t from, to, door;
};

DemoTimes demoTimes(uint32_t hostUtc) {
    DemoTimes t;
    // The loggers come out a little after the last whole hour of the study.
    t.to = (int64_t(hostUtc) - 15 * 60) / 3600 * 3600;
    t.from = t.to - kDays * 86400;
    t.door = t.from + 86400 + 6 * 3600 + 10 * 60; // a delivery on the second day
    return t;
}

std::string fileName(const DemoPosition &p) {
    std::string s;
    for (const char *c = p.name; *c; ++c)
        if (*c == ' ')
            s += '-';
        else if (*c != '.')
            s += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return s + ".QDRec";
}

// Small deterministic noise in [-1, 1].
double jitter(uint32_t t, uint32_t seed) {
    uint32_t x = t * 2654435761u ^ (seed * 0x9E3779B9u);
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return (x & 0xFFFF) / 32767.5 - 1.0;
}

// What a position measures: the set point and its own bias, the compressor's cycle and the
// evaporator's defrost as far as they reach it, a slight daily load, and the door.
LoggerSignals demoSignals(const DemoPosition &p, int index, int64_t door, uint32_t t, uint32_t seed) {
    const double pi2 = 2.0 * std::numbers::pi;
    const double lag = (1.0 - p.evap) * 600.0; // air takes a while to get across the room
    double v = kSetPoint + p.bias;
    v += (0.3 + 0.5 * p.evap) * std::sin(pi2 * (double(t) - lag) / kCycleS);
    v += 0.25 * std::sin(pi2 * double(t % 86400u) / 86400.0 - 2.0);
    // Every 8 hours the evaporator defrosts for 20 minutes and the air near it warms.
    if (t % (8 * 3600u) < 1200)
        v += 1.2 * p.evap * std::sin(std::numbers::pi * double(t % (8 * 3600u)) / 1200.0);
    // The door: the position climbs towards its door rise while open, then settles back.
    const double since = double(int64_t(t) - door);
    if (since >= 0) {
        const double open = std::min(since, double(kDoorOpenS));
        double rise = p.door * (1.0 - std::exp(-open / 360.0));
        if (since > kDoorOpenS)
            rise *= std::exp(-(since - kDoorOpenS) / 900.0);
        v += rise;
    }
    v += 0.08 * jitter(t, seed + uint32_t(index));
    LoggerSignals s = loggerSignals(t, seed + uint32_t(index));
    s.temperature = v;
    s.humidity = 82.0 - 3.0 * p.bias + 2.0 * jitter(t, seed + 100 + uint32_t(index));
    return s;
}

} // namespace

StudyDefinition demoColdRoomDefinition(uint32_t hostUtc) {
    const DemoTimes times = demoTimes(hostUtc);
    StudyDefinition d;
    d.name = "Demo cold room";
    d.channel = "Temp";
    d.low = kLow;
    d.high = kHigh;
    d.from = times.from;
    d.to = times.to;
    for (const DemoPosition &p : kPositions) {
        StudyMember m;
        m.file = fileName(p);
        m.position = p.name;
        m.row = p.row;
        m.column = p.column;
        m.level = p.level;
        m.offset = p.offset;
        d.members.push_back(std::move(m));
    }
    d.events.push_back({times.door, "Door open 25 min (delivery)"});
    return d;
}

DemoStudyWritten writeDemoColdRoom(const std::string &folder, uint32_t hostUtc) {
    DemoStudyWritten out;
    const StudyDefinition d = demoColdRoomDefinition(hostUtc);
    const DemoTimes times = demoTimes(hostUtc);
    namespace fs = std::filesystem;
    std::error_code ec;
    // The folders this call makes, deepest first, so that a failure takes them back too.
    std::vector<fs::path> made;
    for (fs::path p = fs::path(folder).lexically_normal();
         !p.empty() && !fs::exists(fs::symlink_status(p, ec)); p = p.parent_path()) {
        made.push_back(p);
        if (p == p.parent_path())
            break;
    }
    fs::create_directories(fs::path(folder), ec);
    if (ec) {
        std::error_code ignored;
        for (const fs::path &p : made)
            fs::remove(p, ignored);
        out.error = "cannot make the folder " + folder + ": " + ec.message();
        return out;
    }
    const fs::path dir(folder);
    std::vector<std::string> paths;
    for (const StudyMember &m : d.members)
        paths.push_back((dir / m.file).string());
    paths.push_back((dir / kDemoStudyFile).string());
    for (const std::string &p : paths)
        if (fs::exists(fs::symlink_status(p, ec))) {
            out.error = p + " already exists; the demo study goes into a folder without its files";
            return out;
        }

    // A half-written demo is of no use and would block the next try: take back what was written.
    auto undo = [&out, &made](std::string why) {
        std::error_code ignored;
        for (const std::string &f : out.files)
            fs::remove(f, ignored);
        for (const fs::path &p : made)
            fs::remove(p, ignored); // only while empty: nothing but ours is taken
        out.files.clear();
        out.error = std::move(why);
        return out;
    };
    auto buffer = std::make_unique<DownloadBuffer>();
    for (int i = 0; i < kCount; ++i) {
        const DemoPosition &pos = kPositions[i];
        // Placed one after another before the study, collected one after another after it.
        // Collected by the hour too, never after hostUtc: a demo written twice in one hour is
        // the same tests byte for byte, which a library already holding them simply recognises.
        const int64_t start = times.from - 20 * 60 - int64_t(i) * 45;
        const uint32_t collected = static_cast<uint32_t>(times.to + 15 * 60 - (kCount - 1 - i) * 20);
        EmulatedTest test;
        test.samples = static_cast<int>((int64_t(collected) - start) / kInterval + 1);
        test.intervalS = kInterval;
        test.signalSource = [&pos, i, door = times.door](uint32_t t) {
            return demoSignals(pos, i, door, t, 0xC01D);
        };
        test.adjust = [i](MeterParam &b) {
            setSerialNumber(b, "CR" + std::to_string(20260100 + i + 1));
            setTestName(b, u"Demo cold room");
            b.alarmLow = static_cast<uint16_t>(std::lround((kLow + 40.0) * 10.0));
            b.alarmHigh = static_cast<uint16_t>(std::lround((kHigh + 40.0) * 10.0));
        };
        emulatedDownload(kModel, collected, test, *buffer);
        std::string why;
        if (!writeRecordFile(paths[static_cast<size_t>(i)], *buffer, kModel, &why))
            return undo("cannot write " + paths[static_cast<size_t>(i)] + ": " + why);
        out.files.push_back(paths[static_cast<size_t>(i)]);
    }

    const std::string json = studyDefinitionJson(d);
    OutputFile f;
    if (!f.open(paths.back()) || !f.write(json.data(), json.size()) || !f.commit())
        return undo("cannot write " + paths.back() + ": " + f.error());
    out.files.push_back(paths.back());
    out.studyFile = paths.back();
    return out;
}

} // namespace vl
