// Writes the seed corpora of the fuzz targets with our own encoders, so the seeds are files
// and blocks the way the logger and the tool make them. Usage: fuzz_make_seeds <seeds folder>
#include "app/mhtml_writer.h"
#include "model/byte_order.h"
#include "model/meter_param.h"
#include "model/meter_status.h"
#include "model/model_table.h"
#include "model/record_file.h"
#include "model/recording_data.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vl;
namespace fs = std::filesystem;

namespace {

void writeBytes(const fs::path &path, const uint8_t *data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
}

MeterParam typicalBlock(int model, int testRecords) {
    MeterParam p;
    p.address = 1;
    setSerialNumber(p, "SN0001");
    setTestName(p, u"Cold room");
    p.totalRecords = static_cast<uint16_t>(largestRecordCount(model));
    p.testRecords = static_cast<uint16_t>(testRecords);
    p.intervalValue = 30;
    p.intervalUnit = 0;
    p.workLedPeriod = 10;
    p.unitFlags = 0x10;
    p.alarmLow = isSoundModel(model) ? 400 : 400;
    p.alarmHigh = isSoundModel(model) ? 900 : 1000;
    p.humidityAlarmLow = 200;
    p.humidityAlarmHigh = 800;
    p.alarmMode = 1;
    p.settingTime = 1434000000u - 3600;
    p.startMode = 1;
    p.startTime = 1434000000u;
    p.lowAlarmSeen = 1;
    if (hasTimeZoneField(model))
        p.timeZoneMinutes = 480;
    if (isGasModel(model))
        p.setGasAlarmLimit(model == 8 ? 1000 : 10);
    if (model == 6)
        setFlowCoefficients(p, 1.5, -0.25, 0.125);
    if (model == 10) {
        p.modelWord1 = 600;
        p.modelWord2 = 0x0103;
    }
    return p;
}

// One sample in the model's encoding; every fifth is out of range so the repair pass runs.
void putSample(uint8_t *s, int model, int i) {
    const bool bad = i % 5 == 3;
    const int t10 = bad ? 0xFFF : 600 + i * 3; // (degC + 40) x 10
    const int h10 = bad ? 0xFFF : 450 + i;
    auto compact = [&](uint8_t *b) {
        b[0] = static_cast<uint8_t>(t10 & 0xFF);
        b[1] = static_cast<uint8_t>(h10 & 0xFF);
        b[2] = static_cast<uint8_t>(((h10 >> 8) << 4) | ((t10 >> 8) & 0x0F));
    };
    switch (model) {
    case 1:
    case 2:
    case 3:
        compact(s);
        break;
    case 7:
    case 9:
        writeLE16(s, static_cast<uint16_t>(450 + i * 7));
        break;
    case 5:
    case 8:
    case 11:
        compact(s);
        writeLE16(s + 3, static_cast<uint16_t>(model == 5 ? 10132 + i : model == 8 ? 400 + i : 8 + i));
        break;
    case 6:
        compact(s);
        writeLE16(s + 3, static_cast<uint16_t>(10132 + i));
        writeLE16(s + 5, static_cast<uint16_t>(static_cast<int16_t>(i % 2 ? -250 : 250)));
        writeLE16(s + 7, static_cast<uint16_t>(550 + i));
        break;
    default:
        writeLE16(s, static_cast<uint16_t>(bad ? 0 : t10));
        break;
    }
}

std::unique_ptr<DownloadBuffer> rawTest(int model, const MeterParam &p, int samples) {
    auto buf = std::make_unique<DownloadBuffer>();
    buf->fill(0);
    writeLE32(buf->data() + 4, 1434090000u);
    const ParamWire bytes = paramBytes(p);
    std::copy(bytes.begin(), bytes.end(), buf->begin() + 8);
    for (int i = 0; i < samples; ++i)
        putSample(buf->data() + kTestHeaderSize + i * sampleSize(model), model, i);
    return buf;
}

void recordFileSeeds(const fs::path &dir) {
    fs::create_directories(dir);
    for (int model = 1; model <= kModelCount; ++model) {
        auto buf = rawTest(model, typicalBlock(model, 24), 24);
        writeRecordFile((dir / ("model" + std::to_string(model) + ".QDRec")).string(), *buf, model);
    }
    // A header that claims more samples than the file holds.
    {
        auto buf = rawTest(4, typicalBlock(4, 12), 12);
        writeRecordFile((dir / "short.QDRec").string(), *buf, 4);
        std::vector<uint8_t> bytes(buf->begin(), buf->begin() + kTestHeaderSize + 12 * 2);
        MeterParam p = paramFromBytes(bytes.data() + 8);
        p.testRecords = 5000;
        const ParamWire pb = paramBytes(p);
        std::copy(pb.begin(), pb.end(), bytes.begin() + 8);
        writeBytes(dir / "short.QDRec", bytes.data(), bytes.size());
    }
    // A model-2 cycle recording: the header names the wrapped memory, the file is cut short.
    {
        MeterParam p = typicalBlock(2, 5);
        p.totalRecords = 0xFFFF;
        p.modelWord1 = 2;
        auto buf = rawTest(2, p, 30);
        writeLE32(buf->data(), recordFileTag(2));
        writeBytes(dir / "cycle.QDRec", buf->data(), kTestHeaderSize + 30 * 3);
    }
    // A tag that no model has.
    {
        auto buf = rawTest(1, typicalBlock(1, 4), 4);
        writeLE32(buf->data(), 0x20222327);
        writeBytes(dir / "unknown-tag.QDRec", buf->data(), kTestHeaderSize + 4 * 3);
    }
}

// A model-1 record file of the samples given as (degC + 40) x 10 and %RH x 10; 0xFFF marks a
// sample the logger could not read. first and last pick the selection the statistics target
// reads from the download-time field (0: open).
std::vector<uint8_t> compactRecord(const std::vector<std::pair<int, int>> &samples, uint16_t first = 0,
                                   uint16_t last = 0) {
    const int n = static_cast<int>(samples.size());
    auto buf = rawTest(1, typicalBlock(1, n), 0);
    writeLE32(buf->data(), recordFileTag(1));
    writeLE16(buf->data() + 4, first);
    writeLE16(buf->data() + 6, last);
    for (int i = 0; i < n; ++i) {
        uint8_t *b = buf->data() + kTestHeaderSize + i * 3;
        const auto [t10, h10] = samples[i];
        b[0] = static_cast<uint8_t>(t10 & 0xFF);
        b[1] = static_cast<uint8_t>(h10 & 0xFF);
        b[2] = static_cast<uint8_t>(((h10 >> 8) << 4) | ((t10 >> 8) & 0x0F));
    }
    return std::vector<uint8_t>(buf->begin(), buf->begin() + kTestHeaderSize + n * 3);
}

// Tests for the statistics core (alarm lines at 0 and 60 degC, 20 and 80 %RH): all inside the
// lines; excursions above and below both lines, one running to the end; gaps, where 0 %RH has
// no dew point and unreadable samples are repaired; and a selection that cuts an excursion.
void statisticsSeeds(const fs::path &dir) {
    fs::create_directories(dir);
    auto put = [&](const std::string &name, const std::vector<uint8_t> &bytes) {
        writeBytes(dir / name, bytes.data(), bytes.size());
    };
    std::vector<std::pair<int, int>> inLimits, alarmed, gaps;
    for (int i = 0; i < 40; ++i) {
        inLimits.push_back({600 + i % 7 * 5, 450 + i % 11});
        const int t10 = i < 8    ? 600
                        : i < 14 ? 1050 + i
                        : i < 20 ? 700
                        : i < 26 ? 350 - i
                        : i < 34 ? 900
                                 : 1020;
        alarmed.push_back({t10, i >= 10 && i < 16 ? 850 : 500});
        gaps.push_back({i % 9 == 4 ? 0xFFF : i >= 12 && i < 20 ? 1040 : 620, i >= 15 && i < 18 ? 0 : 400});
    }
    put("in-limits.QDRec", compactRecord(inLimits));
    put("alarmed.QDRec", compactRecord(alarmed));
    put("gaps.QDRec", compactRecord(gaps));
    put("selection.QDRec", compactRecord(alarmed, 11, 30));
}

// Files for the library's import: record files as the statistics target has them, a file of
// a header and no samples, one of another model in cycle mode, and files it must refuse.
void libraryImportSeeds(const fs::path &dir) {
    fs::create_directories(dir);
    auto put = [&](const std::string &name, const std::vector<uint8_t> &bytes) {
        writeBytes(dir / name, bytes.data(), bytes.size());
    };
    std::vector<std::pair<int, int>> samples;
    for (int i = 0; i < 20; ++i)
        samples.push_back({i % 6 == 2 ? 1100 : 600 + i, 450 + i});
    put("alarmed.QDRec", compactRecord(samples));
    put("header-only.QDRec", compactRecord({}));
    {
        MeterParam p = typicalBlock(2, 5);
        p.totalRecords = 0xFFFF;
        p.modelWord1 = 2;
        auto buf = rawTest(2, p, 12);
        writeLE32(buf->data(), recordFileTag(2));
        put("cycle.QDRec", std::vector<uint8_t>(buf->begin(), buf->begin() + kTestHeaderSize + 12 * 3));
    }
    std::vector<uint8_t> unknown = compactRecord(samples);
    writeLE32(unknown.data(), 0x20222327);
    put("unknown-tag.QDRec", unknown);
    const std::vector<uint8_t> whole = compactRecord(samples);
    put("short.QDRec", std::vector<uint8_t>(whole.begin(), whole.begin() + 40));
}

void paramBlockSeeds(const fs::path &dir) {
    fs::create_directories(dir);
    for (int model = 1; model <= kModelCount; ++model) {
        const ParamWire wire = encodeParamBlock(typicalBlock(model, 1200), model);
        writeBytes(dir / ("model" + std::to_string(model) + ".bin"), wire.data(), wire.size());
    }
    MeterParam cycle = typicalBlock(2, 43);
    cycle.totalRecords = 0xFFFF;
    cycle.modelWord1 = 3;
    const ParamWire wire = encodeParamBlock(cycle, 2);
    writeBytes(dir / "cycle.bin", wire.data(), wire.size());
}

void statusBlockSeeds(const fs::path &dir) {
    fs::create_directories(dir);
    for (int model = 1; model <= kModelCount; ++model) {
        MeterStatus s;
        s.clock = 1434000000u;
        s.recordCount = 321;
        s.primaryReading = isSoundModel(model) ? 655 : 654;
        s.humidityReading = 553;
        s.alarmLow = 400;
        s.alarmHigh = isSoundModel(model) ? 900 : 1000;
        s.humidityAlarmLow = model == 7 ? 0x0101 : 200;
        s.humidityAlarmHigh = 800;
        s.unitFlags = 0x21;
        s.blockFlags = 3;
        s.recordingActive = 1;
        s.extraReading = model == 8 ? 1200 : model == 11 ? 12 : 10132;
        s.diffPressureReading = -250;
        s.gasAlarmLimit = model == 6 ? 550 : model == 8 ? 1000 : 10;
        s.modelWord = model == 2 ? 2 : model == 6 ? static_cast<uint16_t>(-1234) : 0;
        uint8_t wire[kMeterStatusSize];
        encodeStatusBlock(s, model, wire);
        writeBytes(dir / ("model" + std::to_string(model) + ".bin"), wire, sizeof wire);
    }
}

// Device-link scripts: model index, sample count (LE, modulo 601), flags (1: cycle mode),
// then one byte per transfer (0 passes; 8 fails, 9 wrong sequence, 10 not ready, 11 short,
// 12 unplug, 13 replaced, 14 flipped, modulo 16).
void deviceLinkSeeds(const fs::path &dir) {
    fs::create_directories(dir);
    auto put = [&](const std::string &name, std::vector<uint8_t> bytes) {
        writeBytes(dir / name, bytes.data(), bytes.size());
    };
    for (int model = 1; model <= kModelCount; ++model)
        put("model" + std::to_string(model) + ".bin", {static_cast<uint8_t>(model - 1), 40, 0, 0});
    std::vector<uint8_t> retries = {0, 90, 0, 0};
    for (int i = 0; i < 12; ++i)
        retries.push_back(0);
    for (uint8_t op : {9, 9, 0, 0, 10, 10, 10, 0, 0, 0, 10, 0})
        retries.push_back(op);
    put("retries.bin", retries);
    std::vector<uint8_t> failing = {5, 200, 0, 0};
    for (int i = 0; i < 30; ++i)
        failing.push_back(0);
    failing.push_back(8);
    put("failed-page.bin", failing);
    std::vector<uint8_t> unplugged = {3, 200, 0, 0};
    for (int i = 0; i < 40; ++i)
        unplugged.push_back(0);
    unplugged.push_back(12);
    put("unplugged.bin", unplugged);
    put("cycle.bin", {1, 0x2C, 0x01, 1}); // model 2 in cycle mode, 300 samples
}

// Help documents: a page with a picture as the help writer packs them, a single-part
// document, and one that names its root by Content-ID with LF line ends and a folded header.
void helpReaderSeeds(const fs::path &dir) {
    fs::create_directories(dir);
    auto put = [&](const std::string &name, const std::string &text) {
        writeBytes(dir / name, reinterpret_cast<const uint8_t *>(text.data()), text.size());
    };
    static const uint8_t kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                   0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01,
                                   0x08, 0x02, 0x00, 0x00, 0x00, 0x7b, 0x40, 0xe8, 0xdd, 0x00, 0x00, 0x00,
                                   0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0x00, 0x04,
                                   0xff, 0x01, 0x07, 0x00, 0x01, 0xff, 0xe2, 0x23, 0x9e, 0x59, 0x00, 0x00,
                                   0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    const std::string page =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Help</title></head>\n"
        "<body><h1>Download</h1>\n<p>Press <b>Download</b> and wait for 100% \xe2\x80\x94 "
        "the file is saved as a record (*.QDRec) with a=b and tabs\there. </p>\n"
        "<img src=\"images/start.png\">\n</body></html>\n";
    put("packed.mht",
        packMhtml({{"index.html", page},
                   {"images/start.png", std::string(reinterpret_cast<const char *>(kPng), sizeof kPng)}}));
    put("single.mht", "MIME-Version: 1.0\r\nContent-Type: text/html; charset=utf-8\r\n"
                      "Content-Transfer-Encoding: quoted-printable\r\n\r\n<p>Caf=C3=A9 =\r\nsoft</p>\r\n");
    put("content-id.mht",
        "MIME-Version: 1.0\nContent-Type: multipart/related;\n\tboundary=\"b\"; start=\"<root@help>\"\n\n"
        "--b\nContent-Type: image/png\nContent-Transfer-Encoding: base64\nContent-ID: <dot@help>\n\n"
        "iVBORw0KGgo=\n--b\nContent-Type: text/html\nContent-ID: <root@help>\n\n"
        "<img src=\"cid:dot@help\">\n--b--\n");
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seeds folder>\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    recordFileSeeds(root / "record_file");
    paramBlockSeeds(root / "param_block");
    statusBlockSeeds(root / "status_block");
    deviceLinkSeeds(root / "device_link");
    helpReaderSeeds(root / "help_reader");
    statisticsSeeds(root / "statistics");
    libraryImportSeeds(root / "library_import");
    return 0;
}
