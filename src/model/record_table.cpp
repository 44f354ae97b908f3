/*
 * Builds the sample list of a decoded test: which of eight channel slots a model shows, their
 * names, units and decimals, each sample's time, and its values converted to the test's units.
 * testUnits derives one RecordingUnits per test, and both channelValues and channelDecimals read
 * it, so values and their formatting agree. buildTable first counts the selected samples to
 * reserve its vectors, then fills one row per selected sample. When cells are wanted it also
 * writes each cell's text into the table's pool, Record and Time first, then the channels in
 * channelSlots order.
 */
#include "model/record_table.h"

#include "model/local_clock.h"
#include "model/model_table.h"
#include "model/texts.h"
#include "model/ui_text.h"
#include "model/utf.h"

#include <charconv>
#include <cmath>

namespace vl {

// Slot 2, dew point or air density, needs both temperature and humidity; slot 7 is shared by CO2
// and HCHO.
std::vector<int> channelSlots(int devType) {
    const int m = channelMask(devType);
    std::vector<int> slots;
    if (m & kChTemperature)
        slots.push_back(0);
    if (m & kChHumidity)
        slots.push_back(1);
    if ((m & kChTemperature) && (m & kChHumidity))
        slots.push_back(2);
    if (m & kChAirPressure)
        slots.push_back(3);
    if (m & kChDiffPressure)
        slots.push_back(4);
    if (m & kChSound)
        slots.push_back(5);
    if (m & kChFlow)
        slots.push_back(6);
    if (m & (kChCo2 | kChHcho))
        slots.push_back(7);
    return slots;
}

// kNoModel gives 0 groups, which makes setupRecordColumns return no columns; unlisted models count
// one.
int channelGroups(int devType) {
    switch (devType) {
    case kQD310:
    case kQD315:
    case kQD311:
        return 2;
    case kQD313:
    case kQD4000:
    case kQD520:
        return 3;
    case kQD4899:
        return 6;
    case kNoModel:
        return 0;
    default:
        return 1;
    }
}

RecordingUnits testUnits(const MeterParam &p, int devType) {
    RecordingUnits u;
    u.fahrenheit = p.temperatureUnit() == 1;
    u.pressureIndex = p.pressureIndex();
    u.flowIndex = p.flowIndex();
    u.pressureCode = pressureUnitCode(u.pressureIndex, devType);
    // Decimals follow the pressure unit code, which depends on the model as well as on the stored
    // index.
    u.pressureDecimals = pressureDecimals(u.pressureCode);
    return u;
}

// Units of slots 3, 4 and 6 stay empty here until channelTablesFor fills them from a test.
ChannelTables startupChannelTables() {
    // The window shows the names in its language (context "Channels", also for the live
    // readings' names); lists, files and printouts keep them as they are.
    return ChannelTables{{VL_UI_TEXT("Channels", "Temp"), VL_UI_TEXT("Channels", "Humi"),
                          VL_UI_TEXT("Channels", "DP"), VL_UI_TEXT("Channels", "AP"),
                          VL_UI_TEXT("Channels", "DiffP"), VL_UI_TEXT("Channels", "Noise"),
                          VL_UI_TEXT("Channels", "Flow"), VL_UI_TEXT("Channels", "CO2")},
                         {"℃", "%RH", "℃", "", "", "dB", "", "PPM"}};
}

ChannelTables channelTablesFor(const MeterParam &p, int devType) {
    ChannelTables c = startupChannelTables();
    const RecordingUnits u = testUnits(p, devType);
    const std::string t = temperatureUnitWord(u.fahrenheit);
    c.units[0] = t;
    // Multi-channel models show air density in kg/m3 in slot 2; the others show dew point in the
    // temperature unit.
    if (isMultiChannelModel(devType)) {
        c.names[2] = VL_UI_TEXT("Channels", "AirDensity");
        c.units[2] = "kg/m3";
    } else {
        c.names[2] = "DP";
        c.units[2] = t;
    }
    c.units[3] = c.units[4] = pressureUnitWord(u.pressureIndex, devType);
    c.units[6] = flowUnitWord(u.flowIndex);
    if (measuresHcho(devType)) {
        c.names[7] = VL_UI_TEXT("Channels", "HCHO");
        c.units[7] = "mg/m3";
    } else {
        c.names[7] = "CO2";
        c.units[7] = "PPM";
    }
    return c;
}

// Unit 1 means minutes and 2 hours; any other unit leaves the value as seconds, so 5 with unit 1
// gives 300.
int32_t sampleInterval(const MeterParam &p) {
    int32_t step = p.intervalValue;
    if (p.intervalUnit == 1)
        step *= 60;
    else if (p.intervalUnit == 2)
        step *= 3600;
    return step;
}

int32_t sampleTime(const MeterParam &p, int devType, int i) {
    // Wrapping 32-bit arithmetic, as the logger software has always computed it.
    auto wrap = [](int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); };
    const int32_t step = sampleInterval(p);
    int32_t base = static_cast<int32_t>(p.startTime);
    // A wrapped cycle recording (modelWord1 nonzero, totalRecords 0xFFFF) keeps only its newest
    // samples, so its first kept sample lies skipped intervals after the start; a negative count
    // is treated as none.
    if (hasCycleRecording(devType) && p.modelWord1 != 0 && p.totalRecords == 0xFFFF) {
        int32_t skipped = p.modelWord1 * kCycleRecordMax + p.testRecords - effectiveRecordCount(p, devType);
        if (skipped < 0)
            skipped = 0;
        base = wrap(int64_t(base) + int64_t(step) * skipped);
    }
    // With step 60, sample 10 lies 600 s after base.
    int32_t t = wrap(int64_t(base) + int64_t(step) * i);
    // Only the QD315's times are shifted by its stored timeZoneMinutes.
    if (devType == kQD315)
        t = wrap(int64_t(t) + int64_t(p.timeZoneMinutes) * 60);
    return t;
}

std::array<float, kChannelCount> channelValues(const SampleRecord &r, int devType, const RecordingUnits &u) {
    std::array<float, kChannelCount> v{};
    const int m = channelMask(devType);
    bool dew = false;
    if (m & kChTemperature)
        v[0] = r.slot[1];
    if (m & kChHumidity) {
        v[1] = r.slot[2];
        if (!isMultiChannelModel(devType)) {
            // Dew point is derived from the Celsius values before any Fahrenheit conversion, so it
            // ends in the same unit as temperature; 25 °C becomes 77 °F.
            v[2] = dewPoint(v[1], v[0]);
            dew = true;
        }
    }
    if (u.fahrenheit) {
        v[0] = v[0] * 1.8f + 32.0f;
        if (dew)
            v[2] = v[2] * 1.8f + 32.0f;
    }
    if (m & kChAirPressure)
        v[3] = convertPressure(u.pressureCode, r.slot[3]);
    if (m & (kChCo2 | kChHcho))
        v[7] = r.slot[7];
    // Only a model with all six low mask bits has differential pressure, flow and sound together;
    // its differential pressure is scaled by 10 before conversion.
    if ((m & 0x3F) == 0x3F) {
        v[4] = convertPressure(u.pressureCode, r.slot[4] * 10.0f);
        v[5] = r.slot[5];
        v[6] = r.slot[6];
    } else if (m & kChSound) {
        v[5] = r.slot[5];
    }
    // Air density overrides slot 2 from the raw slots, with pressure divided by 10 and Celsius
    // temperature whatever the display unit. Channels the model lacks stay 0.
    if (isMultiChannelModel(devType))
        v[2] = airDensity(r.slot[3] / 10.0f, r.slot[1], r.slot[2]);
    return v;
}

namespace {

// printf-identical fixed and general formatting without printf's cost: these cells are
// formatted by the hundred thousand.
size_t formatValue(char *buf, size_t cap, double value, std::chars_format fmt, int precision) {
    const auto res = std::to_chars(buf, buf + cap, value, fmt, precision);
    // Output that does not fit gives length 0, an empty cell.
    return res.ec == std::errc() ? static_cast<size_t>(res.ptr - buf) : 0;
}

size_t channelCell(char *buf, size_t cap, float value, int ch, int devType, const RecordingUnits &u) {
    const int decimals = channelDecimals(ch, devType, u);
    // A negative decimals count selects general form with six significant digits, like %g.
    if (decimals < 0)
        return formatValue(buf, cap, value, std::chars_format::general, 6);
    return formatValue(buf, cap, value, std::chars_format::fixed, decimals);
}

constexpr size_t kCellMax = 29; // a list cell holds at most 29 characters

} // namespace

int channelDecimals(int ch, int devType, const RecordingUnits &u) {
    const int m = channelMask(devType);
    const bool model6 = (m & 0x3F) == 0x3F;
    switch (ch) {
    case 3:
        // Air pressure uses the unit's decimals when the model measures it; every case not matched
        // below gives 1.
        return (m & kChAirPressure) ? u.pressureDecimals : 1;
    case 4:
        return model6 ? u.pressureDecimals : 1;
    case 2:
    case 6:
        return model6 ? 3 : 1;
    case 7:
        // CO2 returns -1, which channelCell turns into general format; HCHO gets 2 decimals.
        if (m & kChCo2)
            return -1;
        return (m & kChHcho) ? 2 : 1;
    default:
        return 1;
    }
}

std::string channelCellText(float value, int ch, int devType, const RecordingUnits &u) {
    char buf[400];
    const size_t n = channelCell(buf, sizeof buf, value, ch, devType, u);
    // The text is cut to kCellMax characters, as a list cell is.
    return std::string(buf, std::min(n, kCellMax));
}

std::vector<RecordColumn> setupRecordColumns(int devType) {
    // A model with no groups, or one isKnownModel rejects, gets no columns, and buildTable then
    // makes no rows.
    if (channelGroups(devType) == 0 || !isKnownModel(devType))
        return {};
    static const char *kHeaders[kChannelCount] = {
        VL_UI_TEXT("ListHeaders", "Temp"),  VL_UI_TEXT("ListHeaders", "HUMI"),
        VL_UI_TEXT("ListHeaders", "DP"),    VL_UI_TEXT("ListHeaders", "AP"),
        VL_UI_TEXT("ListHeaders", "DiffP"), VL_UI_TEXT("ListHeaders", "Noise(dB)"),
        VL_UI_TEXT("ListHeaders", "Flow"),  "CO2"};
    static const int kWidths[kChannelCount] = {75, 80, 75, 80, 75, 75, 80, 80};
    std::vector<RecordColumn> cols{{ColumnKind::Record, -1, VL_UI_TEXT("ListHeaders", "Record"), 50},
                                   {ColumnKind::Time, -1, VL_UI_TEXT("ListHeaders", "Time"), 145}};
    for (int ch : channelSlots(devType))
        cols.push_back({ColumnKind::Channel, ch, kHeaders[ch],
                        (ch == 2 && isMultiChannelModel(devType)) ? 120 : kWidths[ch]});
    return cols;
}

void RecordTable::appendCell(std::string_view text) {
    // offsets_ records the pool's length after each cell, so each entry is where that cell ends;
    // the 32-bit offsets bound the pool's size.
    pool_.append(text);
    offsets_.push_back(static_cast<uint32_t>(pool_.size()));
}

int heldRecordCount(const RecordingData &test) {
    // The header's count is limited to the samples actually decoded, so records is never indexed
    // past decodedCount.
    return std::min(effectiveRecordCount(test.param(), test.devType), static_cast<int>(test.decodedCount));
}

const char *sampleTimeFormat(DateStyle style) {
    // The logger style is month-day-year with a two-digit year.
    return style == DateStyle::Iso ? "%Y-%m-%d %H:%M:%S" : "%m-%d-%y %H:%M:%S";
}

namespace {

RecordTable buildTable(const RecordingData &test, int32_t start, int32_t end, DateStyle dates, bool cells) {
    RecordTable table;
    table.devType = test.devType;
    const MeterParam p = test.param();
    table.units = testUnits(p, test.devType);
    table.channels = channelTablesFor(p, test.devType);
    table.columns = setupRecordColumns(test.devType);
    for (RecordColumn &c : table.columns)
        if (c.kind == ColumnKind::Channel)
            c.header = table.channels.names[c.channel] + "(" + table.channels.units[c.channel] + ")";
    table.recordCount = heldRecordCount(test);
    // A model without columns still returns its units, channel tables and recordCount, but no
    // rows.
    if (table.columns.empty())
        return table;

    // This first pass only counts the samples the range selects, so the vectors are reserved once.
    int n = 0;
    for (int i = 0; i < table.recordCount; ++i)
        if (sampleSelected(sampleTime(p, test.devType, i), start, end))
            ++n;
    table.sampleIndex.reserve(n);
    table.times.reserve(n);
    table.values.reserve(n);

    LocalClock clock;
    const char *timeFormat = sampleTimeFormat(dates);
    char buf[400];
    for (int i = 0; i < table.recordCount; ++i) {
        const int32_t t = sampleTime(p, test.devType, i);
        if (!sampleSelected(t, start, end))
            continue;
        // row numbers only the selected rows, so the Record column runs 1, 2, 3… even when the
        // range skips samples; sampleIndex keeps each sample's own index.
        const int row = table.rowCount();
        table.sampleIndex.push_back(i);
        table.times.push_back(t);
        table.values.push_back(channelValues(test.records[i], test.devType, table.units));
        // Without cells only times and values are kept and the pool stays empty.
        if (!cells)
            continue;
        const auto &v = table.values.back();
        for (const RecordColumn &c : table.columns) {
            size_t len = 0;
            switch (c.kind) {
            case ColumnKind::Record: {
                const auto res = std::to_chars(buf, buf + sizeof buf, row + 1);
                len = static_cast<size_t>(res.ptr - buf);
                break;
            }
            case ColumnKind::Time: {
                struct tm tm {};
                // A time the clock cannot convert leaves an empty cell.
                len = clock.toLocal(t, tm) ? std::strftime(buf, sizeof buf, timeFormat, &tm) : 0;
                break;
            }
            case ColumnKind::Channel:
                len = channelCell(buf, sizeof buf, v[c.channel], c.channel, test.devType, table.units);
                break;
            }
            // Every column appends exactly one cell per row, so a row spans columns.size() entries
            // of offsets_.
            table.appendCell(std::string_view(buf, std::min(len, kCellMax)));
        }
    }
    return table;
}

} // namespace

RecordTable buildRecordTable(const RecordingData &test, int32_t start, int32_t end, DateStyle dates) {
    return buildTable(test, start, end, dates, true);
}

RecordTable buildRecordValues(const RecordingData &test, int32_t start, int32_t end) {
    // The date style has no effect here, since no cells are formatted.
    return buildTable(test, start, end, DateStyle::Logger, false);
}

} // namespace vl
