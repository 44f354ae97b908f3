// The device link against an emulated logger whose answers the fuzzer steers: before every
// report exchanged, one input byte lets it through, fails it, answers with the wrong chunk
// sequence, a not-ready page or a short report, pulls the logger out, or replaces or flips
// the answer's bytes. A session connects, reads the parameters and downloads the test.
// Input: model, sample count and flags, then one script byte per transfer.
#include "fuzz_support.h"

#include "device/device_session.h"
#include "device/download_plan.h"
#include "device/logger_emulator.h"
#include "model/model_table.h"
#include "model/record_file.h"

#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <vector>

using namespace vl;

namespace {

constexpr int kLargestTest = 600;

bool exists(const std::string &path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// The emulated bus with the fuzzer's script in front of it.
class ScriptedBus : public HidTransport {
  public:
    ScriptedBus(EmulatedBus &bus, vlfuzz::Bytes &script) : bus_(bus), script_(script) {}

    // Set once an answer reached the link altered in a way the protocol cannot notice
    // (replaced, flipped or short bytes): from then on the data may differ from the logger's.
    bool answersAltered = false;

    int deviceCount(uint16_t v, uint16_t p) override { return bus_.deviceCount(v, p); }
    bool productString(int index, uint16_t v, uint16_t p, std::string &product) override {
        return bus_.productString(index, v, p, product);
    }
    bool open(int index, uint16_t v, uint16_t p, HidHandle &handle) override {
        return bus_.open(index, v, p, handle);
    }
    bool devicePath(HidHandle handle, std::string &path) override { return bus_.devicePath(handle, path); }
    void setTimeouts(HidHandle handle, unsigned getMs, unsigned setMs) override {
        bus_.setTimeouts(handle, getMs, setMs);
    }
    int inputReportLength(HidHandle handle) override { return bus_.inputReportLength(handle); }
    int outputReportLength(HidHandle handle) override { return bus_.outputReportLength(handle); }
    bool isOpened(HidHandle handle) override { return bus_.isOpened(handle); }
    void close(HidHandle handle) override { bus_.close(handle); }

    bool getInputReport(HidHandle handle, uint8_t *buffer, int length) override {
        const uint8_t op = script_.u8();
        switch (op % 16) {
        case 8:
            bus_.injectFault(FaultKind::FailTransfer);
            break;
        case 9:
            bus_.injectFault(FaultKind::WrongSequence);
            break;
        case 10:
            bus_.injectFault(FaultKind::NotReady);
            break;
        case 11:
            bus_.injectFault(FaultKind::ShortReport, 1, 1, script_.u8() % 66);
            answersAltered = true;
            break;
        case 12:
            bus_.injectFault(FaultKind::Unplug);
            break;
        default:
            break;
        }
        const bool ok = bus_.getInputReport(handle, buffer, length);
        if (ok && length > 1 && op % 16 == 13) {
            script_.fill(buffer + 1, static_cast<size_t>(length - 1));
            answersAltered = true;
        } else if (ok && length > 1 && op % 16 == 14) {
            buffer[1 + script_.u8() % (length - 1)] ^= static_cast<uint8_t>(script_.u8() | 1);
            answersAltered = true;
        }
        return ok;
    }

    bool sendOutputReport(HidHandle handle, const uint8_t *buffer, int length) override {
        const uint8_t op = script_.u8();
        if (op % 16 == 8)
            bus_.injectFault(FaultKind::FailTransfer);
        if (op % 16 == 12)
            bus_.injectFault(FaultKind::Unplug);
        return bus_.sendOutputReport(handle, buffer, length);
    }

  private:
    EmulatedBus &bus_;
    vlfuzz::Bytes &script_;
};

// A user who answers OK to everything and saves the download under one name.
class FuzzUi : public DeviceUi {
  public:
    std::string savePath;
    int saveOffers = 0;
    int downloadErrors = 0;
    bool frameEnabled = true;

    MessageAnswer messageBox(const std::string &text, MessageIcon) override {
        if (text == "Download Error!")
            ++downloadErrors;
        return MessageAnswer::Ok;
    }
    int chooseDevice(const std::vector<std::string> &) override { return 0; }
    std::optional<MeterParam> editSettingBlock(const MeterParam &, int) override { return std::nullopt; }
    std::optional<std::string> chooseRecordSavePath(const std::string &) override {
        ++saveOffers;
        return savePath;
    }
    void setFrameEnabled(bool enabled) override { frameEnabled = enabled; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    vlfuzz::Bytes in(data, size);
    const int model = in.u8() % kModelCount + 1;
    const uint16_t count = in.u16();
    const uint8_t flags = in.u8(); // bit 0: model 2 records in cycle mode

    ManualClock clock;
    EmulatedBus bus(clock);
    bus.logging = false;
    EmulatedLogger &logger = bus.attach(model);

    MeterParam block;
    block.address = 1;
    block.totalRecords =
        (model == 2 && (flags & 1)) ? 0xFFFF : static_cast<uint16_t>(largestRecordCount(model));
    block.intervalValue = 1;
    block.intervalUnit = 1;
    block.startTime = 1699990000;
    block.alarmLow = 450;
    block.alarmHigh = 750;
    // Short tests only: every page is fetched by the same code, so a download of the whole
    // memory (over a thousand pages) reaches nothing a few dozen pages do not, and costs a
    // thousand times as much. The wrapped cycle memory and the file's cap are the device
    // tests' to check.
    const int64_t taken = count % (kLargestTest + 1);
    logger.loadFinishedTest(block, taken);

    ScriptedBus scripted(bus, in);
    FuzzUi ui;
    ui.savePath = vlfuzz::scratchDir() + "/download.QDRec";
    ::unlink(ui.savePath.c_str());
    // One download memory for all inputs: a session's own megabyte, allocated and cleared for
    // each input, would cost more than the download.
    static DownloadMemory memory;
    DeviceSession session(scripted, ui, clock, memory);

    if (!session.connectCommand())
        return 0;
    FUZZ_CHECK(session.devType() == model);
    if (!session.dataDownloadCommand() || !session.onDownloadTrigger())
        return 0;

    const DownloadResult result = session.recvTestData();
    FUZZ_CHECK(session.pollAllowed);
    FUZZ_CHECK(ui.frameEnabled);
    if (result != DownloadResult::Saved) {
        // A failed download never leaves a record file, nor the half-written one beside it.
        FUZZ_CHECK(!exists(ui.savePath));
        FUZZ_CHECK(!exists(ui.savePath + ".part"));
        if (result == DownloadResult::Failed)
            FUZZ_CHECK(ui.saveOffers == 0 && ui.downloadErrors == 1);
        return 0;
    }

    // Saved: the file holds the test block's samples, within the model's caps, and what was
    // decoded stays within what the file holds.
    static auto buffer = std::make_unique<DownloadBuffer>();
    const RecordFileRead r = readRecordFile(*buffer, ui.savePath);
    FUZZ_CHECK(r.model == model);
    const MeterParam fileBlock = paramFromBytes(buffer->data() + 8);
    const int held = downloadSampleCount(session.testBlock, model);
    FUZZ_CHECK(r.bytes == kTestHeaderSize + static_cast<size_t>(held) * sampleSize(model));
    FUZZ_CHECK(r.bytes <= largestFileSizeRead(model));
    FUZZ_CHECK(session.recordLoaded && session.recordPath == ui.savePath);
    const RecordingData &test = session.testData();
    FUZZ_CHECK(test.decodedCount <= held && test.decodedCount <= effectiveRecordCount(fileBlock, model));

    // With every answer as the logger gave it (failures and retries aside), the file holds
    // exactly the logger's samples.
    if (!scripted.answersAltered) {
        FUZZ_CHECK(held == std::min(logger.samplesHeld(), largestSamplesWritten(model)));
        std::vector<uint8_t> sample(static_cast<size_t>(sampleSize(model)));
        for (int i = 0; i < held; ++i) {
            logger.heldSample(i, sample.data());
            FUZZ_CHECK(std::memcmp(buffer->data() + kTestHeaderSize + static_cast<size_t>(i) * sample.size(),
                                   sample.data(), sample.size()) == 0);
        }
    }
    return 0;
}
