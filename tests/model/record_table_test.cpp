// The record table (columns, headers, row texts, selection) and the browse spans.
#include "fixtures.h"
#include "model/browse_span.h"
#include "model/local_clock.h"
#include "model/record_table.h"
#include "model/texts.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace vl;

namespace {

// Sets the process zone; tzset makes mktime and localtime_r use the new TZ.
void setZone(const char *tz) {
    ::setenv("TZ", tz, 1);
    ::tzset();
}

// Epoch seconds for a local wall-clock time. tm_isdst = -1 lets mktime decide whether daylight
// time applies, so dates in summer and winter both convert.
int64_t local(int y, int mo, int d, int h, int mi, int s) {
    struct tm tm {};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// Builds raw bytes for the model and decodes them the way a download is decoded.
std::unique_ptr<RecordingData> makeTest(int model, const MeterParam &p,
                                        const std::vector<std::vector<uint8_t>> &samples) {
    auto raw = vlt::rawTest(model, p, samples);
    auto test = std::make_unique<RecordingData>();
    decodeTest(model, raw->data(), raw->size(), *test);
    return test;
}

std::vector<std::string> headers(const RecordTable &t) {
    std::vector<std::string> h;
    for (const auto &c : t.columns)
        h.push_back(c.header);
    return h;
}

// UTC for every test, so the time cells are fixed text.
class RecordTableTest : public ::testing::Test {
  protected:
    void SetUp() override { setZone("UTC"); }
};

} // namespace

// compact(613, 550) decodes to 21.3 ℃ and 55.0 %RH, which gives a dew point of 11.9 ℃. With
// unitFlags 1 the same sample shows 70.3 ℉ and a dew point of 53.4 ℉. Record numbers start at 1.
TEST_F(RecordTableTest, DewPointCellsInCelsiusAndFahrenheit) {
    MeterParam p = vlt::basicParam(1);
    auto test = makeTest(1, p, {vlt::compact(613, 550)});
    RecordTable t = buildRecordTable(*test, -1, -1);
    ASSERT_EQ(t.rowCount(), 1);
    EXPECT_EQ(headers(t), (std::vector<std::string>{"Record", "Time", "Temp(℃)", "Humi(%RH)", "DP(℃)"}));
    EXPECT_EQ(t.cell(0, 0), "1");
    EXPECT_EQ(t.cell(0, 1), "06-11-15 05:20:00");
    EXPECT_EQ(t.cell(0, 2), "21.3");
    EXPECT_EQ(t.cell(0, 3), "55.0");
    EXPECT_EQ(t.cell(0, 4), "11.9");

    p.unitFlags = 1;
    test = makeTest(1, p, {vlt::compact(613, 550)});
    t = buildRecordTable(*test, -1, -1);
    EXPECT_EQ(t.columns[2].header, "Temp(℉)");
    EXPECT_EQ(t.cell(0, 2), "70.3");
    EXPECT_EQ(t.cell(0, 4), "53.4");
}

// Model 0 gets no columns. setupRecordColumns is checked on its own: model 6's column 4 is DP at
// width 120, and model 1's column 4 is 75 wide.
TEST_F(RecordTableTest, ColumnsPerModel) {
    const struct {
        int model;
        std::vector<std::string> headers;
    } cases[] = {
        {4, {"Record", "Time", "Temp(℃)"}},
        {7, {"Record", "Time", "Noise(dB)"}},
        {5, {"Record", "Time", "Temp(℃)", "Humi(%RH)", "DP(℃)", "AP(mbar)"}},
        {6,
         {"Record", "Time", "Temp(℃)", "Humi(%RH)", "AirDensity(kg/m3)", "AP(kPa)", "DiffP(kPa)", "Noise(dB)",
          "Flow(m3/s)"}},
        {8, {"Record", "Time", "Temp(℃)", "Humi(%RH)", "DP(℃)", "CO2(PPM)"}},
        {11, {"Record", "Time", "Temp(℃)", "Humi(%RH)", "DP(℃)", "HCHO(mg/m3)"}},
        {0, {}},
    };
    for (const auto &c : cases) {
        auto test = makeTest(c.model, vlt::basicParam(0), {});
        EXPECT_EQ(headers(buildRecordTable(*test, -1, -1)), c.headers) << c.model;
    }
    const auto six = setupRecordColumns(6);
    EXPECT_EQ(six[4].width, 120);
    EXPECT_EQ(six[4].header, "DP");
    EXPECT_EQ(setupRecordColumns(1)[4].width, 75);
}

TEST_F(RecordTableTest, ChannelCellFormats) {
    // Appends v to a sample as a little-endian 16-bit channel slot.
    auto bytes = [](std::vector<uint8_t> a, int v) {
        a.push_back(static_cast<uint8_t>(v & 0xFF));
        a.push_back(static_cast<uint8_t>(v >> 8));
        return a;
    };
    MeterParam p = vlt::basicParam(1);
    p.unitFlags = 0x20; // psi
    // Raw 10132 on model 5 with the psi flag gives 14.695, with three decimals.
    auto t5 = makeTest(5, p, {bytes(vlt::compact(650, 500), 10132)});
    EXPECT_EQ(buildRecordTable(*t5, -1, -1).cell(0, 5), "14.695");

    // CO2 raw 845 shows as an integer; HCHO raw 8 shows as 0.08, with two decimals.
    auto t8 = makeTest(8, vlt::basicParam(1), {bytes(vlt::compact(650, 500), 845)});
    EXPECT_EQ(buildRecordTable(*t8, -1, -1).cell(0, 5), "845");

    auto t11 = makeTest(11, vlt::basicParam(1), {bytes(vlt::compact(650, 500), 8)});
    EXPECT_EQ(buildRecordTable(*t11, -1, -1).cell(0, 5), "0.08");

    // A model 6 sample: compact temperature and humidity, then the slots 10132, 250 and 655.
    auto t6 = makeTest(6, vlt::basicParam(1), {bytes(bytes(bytes(vlt::compact(600, 500), 10132), 250), 655)});
    const RecordTable r6 = buildRecordTable(*t6, -1, -1);
    EXPECT_EQ(r6.cell(0, 4), "1.204");  // air density, three decimals
    EXPECT_EQ(r6.cell(0, 5), "101.32"); // kPa
    EXPECT_EQ(r6.cell(0, 6), "2.50");   // slot 4 x 10, then hPa to kPa
    EXPECT_EQ(r6.cell(0, 7), "65.5");

    // A humidity of 0 has no dew point: the cell shows the formatter's text for it.
    auto dry = makeTest(4, vlt::basicParam(1), {{0x8A, 0x02}});
    EXPECT_EQ(buildRecordTable(*dry, -1, -1).cell(0, 2), "25.0");
    auto t0 = makeTest(1, vlt::basicParam(1), {vlt::compact(650, 0)});
    const RecordTable r0 = buildRecordTable(*t0, -1, -1); // the cell views into the table
    const std::string_view dp = r0.cell(0, 4);
    EXPECT_TRUE(dp.find("inf") != std::string_view::npos || dp.find("nan") != std::string_view::npos) << dp;
}

// Sample i holds 600 + i, and each step is 60 s, so samples 2 and 4 lie 120 s apart. Bounds are
// inclusive: samples 2 to 4 come back, numbered from 1, and sample 4 shows 20.4. Ending one second
// earlier drops sample 4. A from of -1 leaves the start open, which gives samples 0 to 2.
TEST_F(RecordTableTest, SelectionIsInclusiveAndKeepsOrder) {
    const MeterParam p = vlt::basicParam(10, 60);
    std::vector<std::vector<uint8_t>> s;
    for (int i = 0; i < 10; ++i)
        s.push_back(vlt::compact(600 + i, 500));
    auto test = makeTest(1, p, s);
    const int32_t t2 = sampleTime(p, 1, 2), t4 = sampleTime(p, 1, 4);
    EXPECT_EQ(t4 - t2, 120);
    RecordTable t = buildRecordTable(*test, t2, t4);
    ASSERT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.sampleIndex, (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(t.cell(0, 0), "1");
    EXPECT_EQ(t.cell(2, 2), "20.4");
    EXPECT_EQ(buildRecordTable(*test, t2, t4 - 1).rowCount(), 2);
    EXPECT_EQ(buildRecordTable(*test, t4, t2).rowCount(), 0) << "from after to selects nothing";
    EXPECT_EQ(buildRecordTable(*test, -1, t2).rowCount(), 3);

    // The rows without their texts are the same rows, with the same times and values.
    for (const auto &[from, to] : {std::pair{t2, t4}, std::pair{t4, t2}, std::pair{-1, -1}}) {
        const RecordTable full = buildRecordTable(*test, from, to), bare = buildRecordValues(*test, from, to);
        EXPECT_EQ(bare.sampleIndex, full.sampleIndex);
        EXPECT_EQ(bare.times, full.times);
        EXPECT_EQ(bare.values, full.values);
        EXPECT_EQ(bare.recordCount, full.recordCount);
        EXPECT_EQ(bare.columns.size(), full.columns.size());
    }
}

// An interval of 5 with intervalUnit 0, 1 and 2 steps by 5 s, 300 s and 18000 s. The cycle case on
// model 2 reports 21378 records. With modelWord1 1, the first sample lies interval * testRecords =
// 420 s after the start, shifted by the zone's -28800 s. With modelWord1 0, only the zone shift
// remains.
TEST_F(RecordTableTest, SampleTimeStepsAndCycleRecording) {
    MeterParam p = vlt::basicParam(5, 5);
    EXPECT_EQ(sampleTime(p, 1, 3) - sampleTime(p, 1, 0), 15);
    p.intervalUnit = 1;
    EXPECT_EQ(sampleTime(p, 1, 1) - sampleTime(p, 1, 0), 300);
    p.intervalUnit = 2;
    EXPECT_EQ(sampleTime(p, 1, 1) - sampleTime(p, 1, 0), 18000);

    MeterParam c = vlt::basicParam(42, 10);
    c.totalRecords = 0xFFFF;
    c.modelWord1 = 1;
    c.timeZoneMinutes = -480;
    EXPECT_EQ(effectiveRecordCount(c, 2), 21378);
    EXPECT_EQ(sampleTime(c, 2, 0), static_cast<int32_t>(c.startTime + 10 * 42 - 480 * 60));
    c.modelWord1 = 0;
    EXPECT_EQ(sampleTime(c, 2, 0), static_cast<int32_t>(c.startTime - 480 * 60));
    EXPECT_EQ(sampleTime(c, 1, 0), static_cast<int32_t>(c.startTime)) << "other models keep UTC";
}

// Compares LocalClock with localtime_r every 577 s across a 200000 s window in four zones. The
// zones include a half-hour daylight change and a half-hour offset, so the shifts are not whole
// hours.
TEST(LocalClockTest, AgreesWithTheSystemAcrossZoneChanges) {
    for (const char *zone : {"America/New_York", "Australia/Lord_Howe", "Asia/Kolkata", "UTC"}) {
        setZone(zone);
        LocalClock clock;
        for (int64_t t = 1425700000; t < 1425900000; t += 577) {
            struct tm a {
            }, b{};
            ASSERT_TRUE(clock.toLocal(t, a));
            const time_t tt = t;
            localtime_r(&tt, &b);
            ASSERT_EQ(std::make_tuple(a.tm_year, a.tm_mon, a.tm_mday, a.tm_hour, a.tm_min, a.tm_sec),
                      std::make_tuple(b.tm_year, b.tm_mon, b.tm_mday, b.tm_hour, b.tm_min, b.tm_sec))
                << zone << " " << t;
        }
    }
    // Restores UTC for the tests that follow.
    setZone("UTC");
}

// One day forward ends now and starts 24 h earlier. Months go back by calendar month at the same
// time of day, so 15 months crosses a year. One month back from the 31st names 31 February, which
// comes out as 3 March in 2015 and 2 March in the leap year 2016.
TEST(BrowseSpanTest, SpansAndTexts) {
    setZone("Europe/Berlin");
    BrowseRequest r;
    r.mode = BrowseMode::ForwardDays;
    r.forwardDays = 1;
    BrowseSpan s = browseSpan(r, local(2015, 6, 10, 14, 0, 0));
    EXPECT_EQ(s.start, local(2015, 6, 9, 14, 0, 0));
    EXPECT_EQ(s.end, local(2015, 6, 10, 14, 0, 0));
    EXPECT_EQ(s.browseText, "Current date[2015-06-10],forward 1 days");

    r.mode = BrowseMode::ForwardMonths;
    const struct {
        int months;
        int64_t now, start;
    } months[] = {
        {3, local(2015, 3, 15, 10, 20, 30), local(2014, 12, 15, 10, 20, 30)},
        {15, local(2015, 3, 15, 10, 20, 30), local(2013, 12, 15, 10, 20, 30)},
        {1, local(2015, 3, 31, 12, 0, 0), local(2015, 3, 3, 12, 0, 0)},
        {1, local(2016, 3, 31, 12, 0, 0), local(2016, 3, 2, 12, 0, 0)},
    };
    for (auto m : months) {
        r.forwardMonths = m.months;
        EXPECT_EQ(browseSpan(r, m.now).start, m.start) << m.months;
    }
    r.forwardMonths = 3;
    EXPECT_EQ(browseSpan(r, months[0].now).browseText, "Current date[2015-03-15],forward 3 months");

    // A range whose from is later in the day than its to still covers the whole of that day,
    // 00:00:00 to 23:59:59.
    r.mode = BrowseMode::DateRange;
    r.fromDate = local(2015, 6, 1, 15, 0, 0);
    r.toDate = local(2015, 6, 1, 9, 0, 0);
    s = browseSpan(r, 0);
    EXPECT_EQ(s.start, local(2015, 6, 1, 0, 0, 0));
    EXPECT_EQ(s.end, local(2015, 6, 1, 23, 59, 59));
    EXPECT_EQ(s.browseText, "Date from[2015-06-01] to [2015-06-01]");

    // All gives bounds of -1, the value buildRecordTable treats as an open end.
    r.mode = BrowseMode::All;
    s = browseSpan(r, 0);
    EXPECT_EQ(s.start32(), -1);
    EXPECT_EQ(s.end32(), -1);
    EXPECT_EQ(s.browseText, "All");

    // The caption joins the header text, the total records, the browse text and the shown records,
    // with two spaces before Total.
    EXPECT_EQ(browseCaption(browseHeaderText("SN0001", "Cold room"), 100, "All", 100),
              "SN:SN0001 Test Name:Cold room  Total Records:100 Browse:All Records:100");
    setZone("UTC");
}
