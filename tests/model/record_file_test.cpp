// Record files: sizes and caps per model, tags, short and oversized files, failed writes.
#include "fixtures.h"
#include "model/record_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace vl;
namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a path that cannot be opened gives an empty vector.
std::vector<uint8_t> readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Builds a raw recording with p as its header. Every byte after kTestHeaderSize becomes i * 7
// truncated to a byte, so a shifted or dropped byte changes the content.
std::unique_ptr<DownloadBuffer> filledTest(int model, const MeterParam &p) {
    auto buf = vlt::rawTest(model, p, {});
    for (size_t i = kTestHeaderSize; i < buf->size(); ++i)
        (*buf)[i] = static_cast<uint8_t>(i * 7);
    return buf;
}

} // namespace

// Each case is written, then checked for file size, tag and the record count in the header at
// offset 8. The size is 96 plus records times sample size: model 1 gives 96 + 21336 * 3 = 64104,
// and model 6 gives 96 + 14224 * 9 = 128112. A count above the cap, such as 15000 on model 6, is
// written as the cap in both the size and the header.
TEST(RecordFile, SizesAndCapsPerModel) {
    vlt::TempDir dir;
    struct Case {
        int model;
        int testRecords;
        size_t fileSize;
        int headerRecords;
    } cases[] = {
        {6, 14224, 128112, 14224},
        {6, 15000, 128112, 14224},
        {1, 21336, 64104, 21336},
        {1, 30000, 64104, 21336},
        {4, 32512, 65120, 32512},
        {5, 100, 596, 100},
        {10, 0, 96, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        auto buf = filledTest(c.model, vlt::basicParam(c.testRecords));
        const std::string path = dir.file("t.QDRec");
        ASSERT_TRUE(writeRecordFile(path, *buf, c.model));
        const auto bytes = readAll(path);
        EXPECT_EQ(bytes.size(), c.fileSize);
        EXPECT_EQ(readLE32(bytes.data()), recordFileTag(c.model));
        EXPECT_EQ(vlt::field(paramFromBytes(bytes.data() + 8).testRecords), c.headerRecords);
    }
}

// With totalRecords 0xFFFF and modelWord1 2, model 2 writes 21341 samples of 3 bytes: 96 + 64023 =
// 64119. The header's test record count stays 5.
TEST(RecordFile, CycleRecordingWritesTheWrappedMemory) {
    vlt::TempDir dir;
    MeterParam p = vlt::basicParam(5);
    p.totalRecords = 0xFFFF;
    p.modelWord1 = 2;
    auto buf = filledTest(2, p);
    ASSERT_TRUE(writeRecordFile(dir.file("c.QDRec"), *buf, 2));
    const auto bytes = readAll(dir.file("c.QDRec"));
    EXPECT_EQ(bytes.size(), 64119u); // 21341 samples
    EXPECT_EQ(vlt::field(paramFromBytes(bytes.data() + 8).testRecords), 5);
    EXPECT_EQ(bytes[0], 0x25);
}

// For each model 1 to 11, reading back gives the model and 96 + 300 * sampleSize bytes equal to
// those written. Writing those bytes again gives an identical file.
TEST(RecordFile, RoundTripKeepsEveryByte) {
    vlt::TempDir dir;
    for (int model = 1; model <= 11; ++model) {
        SCOPED_TRACE(model);
        auto buf = filledTest(model, vlt::basicParam(300));
        const std::string path = dir.file("r.QDRec");
        ASSERT_TRUE(writeRecordFile(path, *buf, model));
        DownloadBuffer back{};
        const RecordFileRead r = readRecordFile(back, path);
        EXPECT_EQ(r.model, model);
        EXPECT_EQ(r.bytes, 96 + 300u * sampleSize(model));
        EXPECT_TRUE(std::equal(back.begin(), back.begin() + r.bytes, buf->begin()));
        ASSERT_TRUE(writeRecordFile(dir.file("again.QDRec"), back, model));
        EXPECT_EQ(readAll(dir.file("again.QDRec")), readAll(path));
    }
}

// A refused read reports model 0. The refused inputs are an unknown tag, a missing path, a
// directory and a 2-byte file. The buffer is prefilled with 0xAB, which shows the first refusal
// wrote nothing into it.
TEST(RecordFile, UnknownTagMissingAndUnreadableFilesAreRefused) {
    vlt::TempDir dir;
    auto buf = std::make_unique<DownloadBuffer>();
    buf->fill(0xAB);
    { std::ofstream(dir.file("bad.QDRec"), std::ios::binary).write("\x27\x23\x22\x20rest", 8); }
    EXPECT_EQ(readRecordFile(*buf, dir.file("bad.QDRec")).model, 0);
    EXPECT_EQ((*buf)[0], 0xAB) << "a refused file changes nothing";
    EXPECT_EQ(readRecordFile(*buf, dir.file("none.QDRec")).model, 0);
    EXPECT_EQ(readRecordFile(*buf, dir.path()).model, 0) << "a folder is not a record file";
    { std::ofstream(dir.file("tiny.QDRec"), std::ios::binary).write("\x24\x23", 2); }
    EXPECT_EQ(readRecordFile(*buf, dir.file("tiny.QDRec")).model, 0);
}

TEST(RecordFile, OversizedAndShortFiles) {
    vlt::TempDir dir;
    // A model-1 file longer than its largest size is read only that far.
    {
        // 70000 bytes of 0x11, behind the tag the reader maps to model 1.
        std::vector<uint8_t> big(70000, 0x11);
        writeLE32(big.data(), 0x20222324);
        std::ofstream(dir.file("big.QDRec"), std::ios::binary)
            .write(reinterpret_cast<char *>(big.data()), big.size());
    }
    auto buf = std::make_unique<DownloadBuffer>();
    RecordFileRead r = readRecordFile(*buf, dir.file("big.QDRec"));
    EXPECT_EQ(r.model, 1);
    // Reading stops at model 1's full size of 64104. The new buffer starts at zero, so byte 64104
    // staying 0 shows nothing past that was copied.
    EXPECT_EQ(r.bytes, 64104u);
    EXPECT_EQ((*buf)[64103], 0x11);
    EXPECT_EQ((*buf)[64104], 0x00);

    // A short file claiming 1000 samples after a long one: no stale bytes decode as samples.
    auto shortBuf = vlt::rawTest(1, vlt::basicParam(1000), {vlt::compact(650, 500), vlt::compact(660, 510)});
    {
        std::ofstream(dir.file("short.QDRec"), std::ios::binary)
            .write(reinterpret_cast<char *>(shortBuf->data()), 96 + 6);
    }
    auto test = std::make_unique<RecordingData>();
    // buf still holds 0x11 from the big file, but after the load byte 200 is 0. So the bytes past
    // the short file are cleared, and only 2 samples decode and are held.
    r = loadRecordFile(dir.file("short.QDRec"), *buf, *test);
    EXPECT_EQ(r.model, 1);
    EXPECT_EQ(test->decodedCount, 2);
    EXPECT_EQ((*buf)[200], 0);
    EXPECT_EQ(heldRecordCount(*test), 2);
}

// The fuzzer reads files from memory: that reader must see a file exactly as the disk one does.
TEST(RecordFile, ReadingFromMemoryMatchesReadingTheFile) {
    vlt::TempDir dir;
    std::vector<uint8_t> big(70000, 0x11);
    writeLE32(big.data(), 0x20222324);
    auto typical = filledTest(6, vlt::basicParam(40));
    writeLE32(typical->data(), recordFileTag(6));
    const std::vector<std::vector<uint8_t>> files = {
        {},
        {0x24, 0x23},
        {0x27, 0x23, 0x22, 0x20, 1, 2, 3},
        {0x24, 0x23, 0x22, 0x20},
        {0x24, 0x23, 0x22, 0x20, 9, 9, 9},
        big,
        std::vector<uint8_t>(typical->begin(), typical->begin() + 96 + 40 * sampleSize(6)),
    };
    for (const auto &bytes : files) {
        SCOPED_TRACE(bytes.size());
        const std::string path = dir.file("m.QDRec");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
        auto fromDisk = std::make_unique<DownloadBuffer>();
        auto fromMemory = std::make_unique<DownloadBuffer>();
        fromDisk->fill(0xAB);
        fromMemory->fill(0xAB);
        const RecordFileRead a = readRecordFile(*fromDisk, path);
        const RecordFileRead b = readRecordFile(*fromMemory, bytes.data(), bytes.size());
        EXPECT_EQ(a.model, b.model);
        EXPECT_EQ(a.bytes, b.bytes);
        EXPECT_TRUE(*fromDisk == *fromMemory);
    }
}

// A write into a missing directory fails without creating that directory. In a read-only directory
// the write fails and the existing file keeps its bytes. The last loop checks that the test
// directory holds only .QDRec files.
TEST(RecordFile, FailedWriteLeavesNoFileAndKeepsTheOldOne) {
    vlt::TempDir dir;
    auto buf = filledTest(1, vlt::basicParam(10));
    EXPECT_FALSE(writeRecordFile(dir.file("missing/x.QDRec"), *buf, 1));
    EXPECT_FALSE(fs::exists(dir.file("missing")));

    const std::string path = dir.file("keep.QDRec");
    ASSERT_TRUE(writeRecordFile(path, *buf, 1));
    const auto before = readAll(path);
    if (::geteuid() != 0) { // root writes anywhere; the permission case needs a user
        ::chmod(dir.path().c_str(), 0555);
        EXPECT_FALSE(writeRecordFile(path, *buf, 1));
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(readAll(path), before);
    }
    // /dev/full fails every write: the target must not end up truncated.
    EXPECT_FALSE(writeRecordFile("/dev/full/x.QDRec", *buf, 1));
    for (const auto &e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().extension(), ".QDRec") << "no temporary left: " << e.path();
}
