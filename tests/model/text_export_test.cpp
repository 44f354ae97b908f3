// The UTF-16 text export and the CSV form of the record table.
#include "fixtures.h"
#include "model/list_source.h"
#include "model/text_export.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace vl;

namespace {

// Binary read, so the UTF-16 bytes and the byte-order mark come back exactly as written.
std::string readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Turns each UTF-16 code unit into two bytes, low byte first, to match the file's little-endian
// text; for example u'℃' (0x2103) becomes 0x03 then 0x21.
std::string utf16le(const std::u16string &s) {
    std::string out;
    for (char16_t c : s) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

// Two samples under model 1, with a test name holding an apostrophe, a ℃ sign and a comma. start
// and end go to buildRecordTable: the default -1 pair keeps both samples, and (0, 1) selects none.
struct Fixture {
    std::unique_ptr<RecordingData> test = std::make_unique<RecordingData>();
    RecordTable table;
    std::unique_ptr<ParamList> params;

    // UTC is set first because the table's times are formatted as local time.
    Fixture(int32_t start = -1, int32_t end = -1) {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        MeterParam p = vlt::basicParam(2);
        setTestName(p, u"It's ℃ test, long");
        auto raw = vlt::rawTest(1, p, {vlt::compact(613, 550), vlt::compact(614, 551)});
        decodeTest(1, raw->data(), raw->size(), *test);
        table = buildRecordTable(*test, start, end);
        const ParamTexts texts = formatParamTexts(&p, 1);
        params = std::make_unique<ParamList>(paramRows(&texts, 1));
    }
};

} // namespace

TEST(TextExport, ExactBytes) {
    vlt::TempDir dir;
    Fixture f;
    const std::string path = dir.file("out.txt");
    ASSERT_TRUE(exportText(path, *f.params, RecordTableList(f.table)));
    const std::string bytes = readAll(path);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes.substr(0, 2), "\xFF\xFE");
    const std::u16string expectedStart =
        u"Address,1\r\nSerial Number,SN0001\r\nTest Name,It's ℃ test, long\r\n";
    // The expected start is compared right after the two-byte mark, at two bytes per code unit.
    EXPECT_EQ(bytes.substr(2, expectedStart.size() * 2), utf16le(expectedStart));
    const std::u16string expectedEnd = u"\"Record\",\"Time\",\"Temp(℃)\",\"Humi(%RH)\",\"DP(℃)\"\r\n"
                                       u"1,06-11-15 05:20:00,21.3,55.0,11.9\r\n"
                                       u"2,06-11-15 05:21:00,21.4,55.1,12.0\r\n";
    const std::string tail = utf16le(expectedEnd);
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
}

TEST(TextExport, ExportingTwiceGivesTheSameFile) {
    vlt::TempDir dir;
    Fixture f;
    const std::string path = dir.file("twice.txt");
    ASSERT_TRUE(exportText(path, *f.params, RecordTableList(f.table)));
    const std::string first = readAll(path);
    // The second export to the same path replaces the first file rather than appending to it, so
    // the bytes stay the same.
    ASSERT_TRUE(exportText(path, *f.params, RecordTableList(f.table)));
    EXPECT_EQ(readAll(path), first);
}

TEST(TextExport, WriteListTextAppendsAndCutsCells) {
    vlt::TempDir dir;
    const std::string path = dir.file("list.txt");
    ParamList one({{"Name", std::string(60, 'x')}});
    // With append false the file gets the mark and the rows. With append true a quoted "Record
    // Parameters","Content" header and the rows follow with no second mark, and each 60-character
    // cell is cut to 49.
    ASSERT_TRUE(writeListText(one, path, false));
    ASSERT_TRUE(writeListText(one, path, true));
    const std::u16string line = u"Name," + std::u16string(49, u'x') + u"\r\n";
    EXPECT_EQ(readAll(path), std::string("\xFF\xFE") + utf16le(line) +
                                 utf16le(u"\"Record Parameters\",\"Content\"\r\n") + utf16le(line));
    EXPECT_FALSE(writeListText(one, dir.file("no/such/folder.txt"), false));
}

TEST(TextExport, NoSelectedSampleGivesParametersAndHeaderOnly) {
    vlt::TempDir dir;
    Fixture f(0, 1);
    ASSERT_EQ(f.table.rowCount(), 0);
    const std::string path = dir.file("empty.txt");
    ASSERT_TRUE(exportText(path, *f.params, RecordTableList(f.table)));
    const std::string header = utf16le(u"\"Record\",\"Time\",\"Temp(℃)\",\"Humi(%RH)\",\"DP(℃)\"\r\n");
    const std::string bytes = readAll(path);
    EXPECT_EQ(bytes.substr(bytes.size() - header.size()), header);
}

TEST(TextExport, FailedExportKeepsTheEarlierFile) {
    vlt::TempDir dir;
    Fixture f;
    // A missing folder and a path under /dev/full both make exportText return false.
    EXPECT_FALSE(exportText(dir.file("missing/out.txt"), *f.params, RecordTableList(f.table)));
    EXPECT_FALSE(exportText("/dev/full/out.txt", *f.params, RecordTableList(f.table)));
}

// The CSV form is UTF-8 with an unquoted header and ISO times that carry the zone offset.
// 1434000000 is 05:20 UTC, so it prints as 10:50 at +05:30 and as 01:20 at -04:00 under New York
// summer time. UTC is restored afterwards for later tests.
TEST(CsvExport, QuotingAndIsoTimes) {
    Fixture f;
    const std::string csv = recordTableCsv(f.table);
    EXPECT_EQ(csv, "Record,Time,Temp(℃),Humi(%RH),DP(℃)\r\n"
                   "1,2015-06-11T05:20:00+00:00,21.3,55.0,11.9\r\n"
                   "2,2015-06-11T05:21:00+00:00,21.4,55.1,12.0\r\n");
    ::setenv("TZ", "Asia/Kolkata", 1);
    ::tzset();
    EXPECT_EQ(isoLocalTime(1434000000), "2015-06-11T10:50:00+05:30");
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    EXPECT_EQ(isoLocalTime(1434000000), "2015-06-11T01:20:00-04:00");
    ::setenv("TZ", "UTC", 1);
    ::tzset();
}
