// The Compare view's data without a window: two tests of different starts and intervals give
// two curves at their own times and the statistics rows the record list would give; a test
// that cannot be compared is named in the message.
#include "browser/compare_data.h"
#include "library_fixtures.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary folder, so the record files one test writes are never seen by
// another.
class CompareData : public ::testing::Test {
  protected:
    // Writes the spec as a record file named after the serial and returns the serial, the name and
    // the bytes that were written. The comparison is built from those bytes.
    vl::CompareInput input(const char *serial, const std::u16string &name, const vlt::RecordSpec &spec) {
        vlt::RecordSpec s = spec;
        s.serial = serial;
        s.name = name;
        const QString file = dir.filePath(QString::fromLatin1(serial) + QStringLiteral(".QDRec"));
        return {QString::fromLatin1(serial), QString::fromStdU16String(name), vlt::writeRecord(file, s)};
    }
    // 25.0..25.6 degC every minute, and 65.0..65.5 degC (above the 60 degC limit) every 150 s
    // from five minutes later.
    std::vector<vl::CompareInput> twoTests(int secondHighTenths = 1000) {
        // The temperatures are in tenths counted from -40.0 degC. For example, 1050 gives 65.0,
        // the default limit of 1000 gives 60.0, and 1100 gives 70.0.
        return {input("EM1000", u"Cold room", {.start = 1434000000u, .samples = 10}),
                input("EM2000", u"Freezer",
                      {.start = 1434000300u,
                       .samples = 6,
                       .firstTenths = 1050,
                       .intervalS = 150,
                       .alarmHighTenths = secondHighTenths})};
    }
    QTemporaryDir dir;
};

TEST_F(CompareData, CurvesAtTheirOwnTimesAndARowOfStatisticsPerTest) {
    // The channel is asked for in lower case with its unit attached. The loader still settles on
    // "Temp" and splits off "℃".
    const vl::Comparison c = vl::loadComparison(twoTests(), QStringLiteral("temp(℃)"));
    ASSERT_TRUE(c.ok()) << c.error.toStdString();
    EXPECT_EQ(c.channel, QStringLiteral("Temp"));
    EXPECT_EQ(c.unit, QStringLiteral("℃"));
    EXPECT_EQ(c.channels.join(QLatin1Char(',')), QStringLiteral("Temp,Humi,DP"));
    ASSERT_EQ(c.curves.size(), 2u);
    EXPECT_EQ(c.curves[0].name, QStringLiteral("EM1000 Cold room"));
    EXPECT_EQ(c.curves[1].name, QStringLiteral("EM2000 Freezer"));
    ASSERT_EQ(c.curves[0].times.size(), 10u);
    ASSERT_EQ(c.curves[1].times.size(), 6u);
    for (size_t i = 0; i < 10; ++i) {
        // Curve times are in milliseconds. For example, the fourth sample is at (1434000000 + 3 ×
        // 60) × 1000.
        EXPECT_EQ(c.curves[0].times[i], (1434000000 + int64_t(i) * 60) * 1000);
        // The first test's values repeat every seven samples: samples 7, 8 and 9 read 25.0, 25.1
        // and 25.2 again.
        EXPECT_NEAR(c.curves[0].values[i], 25.0 + 0.1 * double(i % 7), 1e-4);
    }
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(c.curves[1].times[i], (1434000300 + int64_t(i) * 150) * 1000);
        EXPECT_NEAR(c.curves[1].values[i], 65.0 + 0.1 * double(i), 1e-4);
    }

    struct Expected {
        const char *serial, *name, *count, *min, *max, *mean, *below, *above;
        bool alarm;
    };
    // The means follow from the curves. The first test's tenths are 0..6 then 0..2, which sum to
    // 24 over 10 samples, giving 25.24. The second test's time above is 6 samples × 150 s = 900 s,
    // which is 0:15:00.
    const Expected expected[] = {
        {"EM1000", "Cold room", "10", "25.0", "25.6", "25.24", "0:00:00", "0:00:00", false},
        {"EM2000", "Freezer", "6", "65.0", "65.5", "65.25", "0:00:00", "0:15:00", true},
    };
    ASSERT_EQ(c.rows.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const vl::CompareRow &r = c.rows[i];
        const Expected &e = expected[i];
        SCOPED_TRACE(e.serial);
        EXPECT_EQ(r.serial, QString::fromLatin1(e.serial));
        EXPECT_EQ(r.testName, QString::fromLatin1(e.name));
        EXPECT_EQ(r.count, QString::fromLatin1(e.count));
        EXPECT_EQ(r.min, QString::fromLatin1(e.min));
        EXPECT_EQ(r.max, QString::fromLatin1(e.max));
        EXPECT_EQ(r.mean, QString::fromLatin1(e.mean));
        // The mean kinetic temperature is only checked for being present, not for its value.
        EXPECT_FALSE(r.mkt.isEmpty());
        EXPECT_NE(r.mkt, QStringLiteral("-"));
        EXPECT_EQ(r.timeBelow, QString::fromLatin1(e.below));
        EXPECT_EQ(r.timeAbove, QString::fromLatin1(e.above));
        EXPECT_EQ(r.alarm, e.alarm);
    }
    // Both tests have the limits 0 and 60 degC: the chart can draw them.
    EXPECT_EQ(c.lowLimit, 0.0);
    EXPECT_EQ(c.highLimit, 60.0);
}

TEST_F(CompareData, TheFirstCommonChannelByDefaultAndNoMktOutsideTemperature) {
    const std::vector<vl::CompareInput> tests = twoTests();
    // With no channel given, the first listed channel is used, and the comparison is marked as
    // temperature.
    const vl::Comparison first = vl::loadComparison(tests);
    ASSERT_TRUE(first.ok()) << first.error.toStdString();
    EXPECT_EQ(first.channel, first.channels.value(0));
    EXPECT_TRUE(first.temperature);

    // Index 1 is "Humi". Its rows have no mean kinetic temperature, only "-".
    const vl::Comparison humidity = vl::loadComparison(tests, first.channels.value(1));
    ASSERT_TRUE(humidity.ok()) << humidity.error.toStdString();
    EXPECT_FALSE(humidity.temperature);
    ASSERT_EQ(humidity.rows.size(), 2u);
    EXPECT_EQ(humidity.rows[0].min, QStringLiteral("50.0"));
    EXPECT_EQ(humidity.rows[0].max, QStringLiteral("50.9"));
    EXPECT_EQ(humidity.rows[0].mkt, QStringLiteral("-"));
}

// With 1100 the second test's high limit is 70 and the first test's is 60. Since the tests
// disagree, both shared limits stay 0, so the chart draws none.
TEST_F(CompareData, DifferentAlarmLimitsDrawNone) {
    const vl::Comparison c = vl::loadComparison(twoTests(1100), QStringLiteral("Temp"));
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c.rows[1].highLimit, 70.0);
    EXPECT_FALSE(c.lowLimit);
    EXPECT_FALSE(c.highLimit);
}

TEST_F(CompareData, ATestThatCannotBeComparedIsNamed) {
    std::vector<vl::CompareInput> broken = twoTests();
    // Only the bytes handed to the loader are spoiled, not the file on disk. The error therefore
    // comes from the bytes.
    broken[1].bytes = QByteArray("not a record at all");
    const struct {
        std::vector<vl::CompareInput> tests;
        QString channel, error;
    } cases[] = {
        {twoTests(), QStringLiteral("Pressure"),
         QStringLiteral("EM1000 Cold room has no channel \"Pressure\"")},
        {broken, QStringLiteral("Temp"), QStringLiteral("EM2000 Freezer is not a record file")},
    };
    // Each failure names the test as serial and test name, and ok() is then false.
    for (const auto &k : cases) {
        const vl::Comparison c = vl::loadComparison(k.tests, k.channel);
        EXPECT_EQ(c.error, k.error);
        EXPECT_FALSE(c.ok());
    }
}

} // namespace
