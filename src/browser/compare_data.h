// What the Compare view shows of several archived tests: one channel of each as a curve at the
// test's own times, and a row of that channel's statistics per test. Built from the archived
// bytes alone, so that it is checked without a window.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace vl {

struct CompareInput {
    QString serial, testName;
    QByteArray bytes; // the record file as archived
};

struct CompareCurve {
    QString name;               // "serial test name"
    std::vector<int64_t> times; // ms since the epoch, not decreasing
    std::vector<float> values;  // in the channel's unit; NaN where not a number
};

// One test's figures of the channel, written as the record list writes them ("-" for none).
struct CompareRow {
    QString serial, testName;
    QString count, min, max, mean, mkt, timeBelow, timeAbove;
    bool alarm = false; // an excursion beyond the test's alarm limits
    std::optional<double> lowLimit, highLimit;
};

struct Comparison {
    QStringList channels;  // the channel names every test has, in the first test's order
    QString channel, unit; // the one shown
    bool temperature = false;
    int decimals = 1; // of the record list's cells
    std::vector<CompareCurve> curves;
    std::vector<CompareRow> rows;
    // The alarm limits when every test has the same ones; otherwise none.
    std::optional<double> lowLimit, highLimit;
    QString error; // names the test that could not be compared; empty when all were
    bool ok() const { return error.isEmpty(); }
};

// Reads every test and takes the named channel (the record list's name "Temp" or its header
// "Temp(℃)", any case); an empty name takes the first channel all tests have. All tests must
// record it in one unit.
Comparison loadComparison(const std::vector<CompareInput> &tests, const QString &channel = {});

} // namespace vl
