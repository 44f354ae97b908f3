// Summary statistics of a test's record list: for each channel column, the count, extremes,
// mean and spread of its values, the mean kinetic temperature, the time spent outside the
// chart's alarm lines and the excursions beyond them, and one verdict for the whole selection.
//
// Values are the ones the record list holds (its unit conversions and derived channels), taken
// at full precision rather than from the rounded cell texts. A value that is not a number (the
// dew point at 0 %RH) is left out of every figure and ends any excursion running through it.
// Plain C++, no Qt; the Data View, the exports, the report and the command-line tool share it.
#pragma once

#include "model/record_table.h"
#include "model/recording_data.h"
#include "model/ui_text.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vl {

// R in J/(mol K), and the default activation energy dH in kJ/mol, which makes dH/R = 10000 K.
constexpr double kGasConstant = 8.3144;
constexpr double kDefaultMktActivationEnergy = 83.144;

// Activation energies a user may set, in kJ/mol; outside this the exponentials lose all meaning.
constexpr double kMktActivationEnergyMin = 1.0;
constexpr double kMktActivationEnergyMax = 1000.0;
inline bool validMktActivationEnergy(double kJPerMol) {
    return kJPerMol >= kMktActivationEnergyMin && kJPerMol <= kMktActivationEnergyMax;
}

struct StatisticsOptions {
    double mktActivationEnergy = kDefaultMktActivationEnergy; // dH in kJ/mol
};

enum class ExcursionKind { Low, High };
inline const char *excursionKindText(ExcursionKind k) {
    return k == ExcursionKind::Low ? VL_UI_TEXT("Excursions", "low") : VL_UI_TEXT("Excursions", "high");
}

// A maximal run of consecutive selected samples strictly beyond the same limit.
struct Excursion {
    ExcursionKind kind = ExcursionKind::High;
    int firstRow = 0, lastRow = 0; // rows of the record table
    int32_t start = 0, end = 0;    // sample times of the first and the last sample
    int samples = 0;
    int64_t durationS = 0; // samples x interval
    double peak = 0;       // lowest value of a low run, highest of a high run
};

struct ChannelStatistics {
    int channel = 0;  // browser channel index 0..7
    std::string name; // as the record list's header writes it, e.g. "Temp" of "Temp(℃)"
    std::string unit; // e.g. "℃"
    int count = 0;    // values that are numbers
    // Absent (nullopt) without values; stdev also with fewer than two.
    std::optional<double> min, max, mean, stdev;
    int minRow = -1, maxRow = -1; // first row holding the extreme
    int32_t minTime = 0, maxTime = 0;
    std::optional<double> mkt;                 // temperature channel only, in the test's unit
    std::optional<double> lowLimit, highLimit; // the chart's alarm lines of the channel
    int64_t timeBelowS = 0, timeAboveS = 0;
    std::vector<Excursion> excursions;
};

struct RecordingStatistics {
    int samples = 0;                    // selected rows
    std::optional<int32_t> first, last; // times of the first and the last selected sample
    int32_t intervalS = 0;              // seconds between samples
    double mktActivationEnergy = kDefaultMktActivationEnergy; // the dH the MKT used, kJ/mol
    std::vector<ChannelStatistics> channels;                  // the record list's channel columns, in order
    // The samples the file holds and the samples its header promises: fewer held means the
    // figures judge part of a test (a file cut off or still being copied).
    int heldSamples = 0, declaredSamples = 0;

    bool incomplete() const { return heldSamples < declaredSamples; }
    bool alarm() const; // any channel has an excursion
    const char *verdict() const {
        return alarm() ? VL_UI_TEXT("Verdict", "ALARM") : VL_UI_TEXT("Verdict", "OK");
    }
    int excursionCount() const;
};

// Statistics of the rows of a record table built from this test (buildRecordTable). The test
// supplies the temperatures in degC for the MKT and the block for the alarm lines and the interval.
RecordingStatistics computeStatistics(const RecordingData &test, const RecordTable &table,
                                      const StatisticsOptions &options = {});
// The same for the samples whose time lies in [start, end] (-1: no bound).
RecordingStatistics computeStatistics(const RecordingData &test, int32_t start, int32_t end,
                                      const StatisticsOptions &options = {});

// Mean kinetic temperature in degC of temperatures in degC, NaNs skipped; nullopt without a
// number or when the result is not finite (temperatures at or below absolute zero).
std::optional<double> meanKineticTemperature(std::span<const double> celsius, double activationEnergyKJ);

} // namespace vl
