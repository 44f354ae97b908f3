// The record list of a test as data: columns, header texts and one row of cell texts per
// selected sample, plus the channel values behind them. The record browser, the exports,
// the printout and the command-line tool all show this one table.
#pragma once

#include "model/meter_param.h"
#include "model/recording_data.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

constexpr int kChannelCount = 8;

// Channel indices of the browser: 0 Temp, 1 Humi, 2 DP / AirDensity, 3 AP, 4 DiffP,
// 5 Noise, 6 Flow, 7 CO2 / HCHO.
std::vector<int> channelSlots(int devType);
int channelGroups(int devType);

// Unit choices of one test, from its block's unitFlags.
struct RecordingUnits {
    bool fahrenheit = false;
    int pressureIndex = 0;
    int flowIndex = 0;
    int pressureCode = 0;
    int pressureDecimals = 1;
};
RecordingUnits testUnits(const MeterParam &block, int devType);

// Names and units of the eight channels after the update for a test.
struct ChannelTables {
    std::array<std::string, kChannelCount> names;
    std::array<std::string, kChannelCount> units;
};
ChannelTables startupChannelTables();
ChannelTables channelTablesFor(const MeterParam &block, int devType);

// Seconds between samples, from the block's interval value and unit.
int32_t sampleInterval(const MeterParam &block);
// Time of sample i, in 32-bit signed seconds as the logger software computes it.
int32_t sampleTime(const MeterParam &block, int devType, int i);
// Selection rule: bounds inclusive, -1 for no bound.
inline bool sampleSelected(int32_t t, int32_t start, int32_t end) {
    return (start == -1 || t >= start) && (end == -1 || t <= end);
}

// The channel vector of one sample: unit conversions and derived values.
std::array<float, kChannelCount> channelValues(const SampleRecord &r, int devType,
                                               const RecordingUnits &units);
// Decimals of channel ch's cells; -1 for the general format of CO2 ("%g").
int channelDecimals(int ch, int devType, const RecordingUnits &units);
// Cell text of channel ch for a value.
std::string channelCellText(float value, int ch, int devType, const RecordingUnits &units);

// How the screen and the printout write a sample's date. Files always keep the logger's form,
// which stored exports and the programs that read them rely on.
enum class DateStyle { Logger = 0, Iso = 1 };
// strftime format of a sample's time: "%m-%d-%y %H:%M:%S" or "%Y-%m-%d %H:%M:%S".
const char *sampleTimeFormat(DateStyle style);

enum class ColumnKind { Record, Time, Channel };
struct RecordColumn {
    ColumnKind kind;
    int channel;        // for Channel columns
    std::string header; // "Record", "Time", or "%s(%s)" of the channel's name and unit
    int width;
};
// Columns at set-up (before the per-test header update): headers "Temp", "HUMI", ...
std::vector<RecordColumn> setupRecordColumns(int devType);

class RecordTable {
  public:
    int devType = 0;
    std::vector<RecordColumn> columns;
    ChannelTables channels;
    RecordingUnits units;
    int recordCount = 0;                                  // samples the test holds
    std::vector<int32_t> sampleIndex;                     // per row: index of the sample in the test
    std::vector<int32_t> times;                           // per row: sampleTime
    std::vector<std::array<float, kChannelCount>> values; // per row

    int rowCount() const { return static_cast<int>(sampleIndex.size()); }
    int columnCount() const { return static_cast<int>(columns.size()); }
    std::string_view cell(int row, int column) const {
        const size_t k = static_cast<size_t>(row) * columns.size() + static_cast<size_t>(column);
        return std::string_view(pool_).substr(offsets_[k], offsets_[k + 1] - offsets_[k]);
    }
    void appendCell(std::string_view text);

  private:
    std::string pool_;
    std::vector<uint32_t> offsets_{0};
};

// Builds the table of the samples whose time lies in [start, end] (-1: no bound), with the
// time cells in the given date style.
RecordTable buildRecordTable(const RecordingData &test, int32_t start, int32_t end,
                             DateStyle dates = DateStyle::Logger);
// The same rows without their cell texts (cell() must not be called): for figures such as the
// statistics of many tests at once, where writing every time and value would cost the most.
RecordTable buildRecordValues(const RecordingData &test, int32_t start, int32_t end);
// Number of samples the test holds for browsing: the block's count, cut to what was decoded.
int heldRecordCount(const RecordingData &test);

} // namespace vl
