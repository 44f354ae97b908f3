// Emulated loggers on an emulated USB bus. The bus is a HidTransport, so the device link
// runs unchanged against it; each logger answers at the report level as a real one does
// (status in wire order, blocks in two sequenced chunks, clock and zone, parameter writes,
// stop, pages with not-ready answers) and records a test from generated signals while
// its clock runs. Tests inject faults and read back every report exchanged.
#pragma once

#include "device/device_clock.h"
#include "device/hid_link.h"
#include "device/hid_transport.h"
#include "model/meter_param.h"
#include "model/meter_status.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vl {

// Model 2's cyclic memory: 509 flash sectors of 42 samples. When it wraps, the sector
// being written is erased first, so a wrapped memory holds 508 full sectors plus the
// samples of the current one.
constexpr int kCycleSectorSamples = 42;
constexpr int kCycleMemorySamples = 21378;

// Physical values a logger measures at one moment.
struct LoggerSignals {
    double temperature;  // degC
    double humidity;     // %RH
    double pressure;     // hPa
    double diffPressure; // Pa
    double sound;        // dB
    double co2;          // ppm
    double hcho;         // mg/m3
};
// Plausible indoor signals: a daily temperature swing with humidity moving against it,
// pressure near 1013 hPa, and now and then a short excursion past the usual alarm limits.
LoggerSignals loggerSignals(uint32_t t, uint32_t seed);
// One sample in the model's encoding (sampleSize bytes).
void encodeSample(int devType, const LoggerSignals &v, uint8_t *out);

class EmulatedLogger {
  public:
    EmulatedLogger(int devType, std::string product, std::string path, uint32_t seed);

    int devType() const { return devType_; }
    const std::string &product() const { return product_; }
    const std::string &path() const { return path_; }

    uint16_t vendorId = kLoggerVendorId;
    uint16_t productId = kLoggerProductId;
    bool productQueryFails = false;
    int inputReportLength = 65; // ID byte included
    int outputReportLength = 65;

    // What the logger holds, in host form.
    MeterParam settingBlock;
    bool holdsSetting = false;
    MeterParam testBlock;
    bool holdsTest = false;
    bool recording = false;
    bool waitingForButton = false; // written with manual start, button not yet pressed
    int64_t clockOffset = 0;       // logger clock minus host UTC seconds
    int16_t zoneMinutes = 0;       // last zone received with the clock (models 7, 8, 11)
    uint8_t externalFlag = 0;
    // What the logger measures at a moment; empty: loggerSignals with its seed. A demo of a
    // particular room gives each logger its own place in it.
    std::function<LoggerSignals(uint32_t t)> signalSource;

    uint32_t loggerClock(uint32_t hostUtc) const { return static_cast<uint32_t>(hostUtc + clockOffset); }
    // Starts a test from settings at the logger's current time.
    void startRecording(const MeterParam &settings, uint32_t hostUtc);
    // A test that has already taken samplesTaken samples and stopped. The block's start
    // time and interval place the samples in time.
    void loadFinishedTest(const MeterParam &block, int64_t samplesTaken);
    void pressButton(uint32_t hostUtc);
    void stopRecording(uint32_t hostUtc);
    // Brings the recording count up to the logger's clock.
    void advance(uint32_t hostUtc);
    // A replugged device starts its USB interface afresh (chunk and page state).
    void resetInterface();

    int64_t samplesTaken() const { return taken_; }
    // Samples the memory holds now (what a download fetches).
    int samplesHeld() const;
    MeterStatus status(uint32_t hostUtc);
    // Sample i of the held test, oldest first, in the model's encoding.
    void heldSample(int i, uint8_t *out) const;

    // Report level. buffer[0] names the report; false when the logger does not answer.
    // Returns the bytes filled through answered (ID included).
    bool answerInput(uint8_t *buffer, int length, uint32_t hostUtc, bool wrongSequence, bool notReady,
                     int &answered);
    bool receiveOutput(const uint8_t *buffer, int length, uint32_t hostUtc);

  private:
    void applyCount(int64_t taken);
    // Raises the test block's alarm-seen flags for the samples numbered [from, to).
    void noteAlarms(int64_t from, int64_t to);
    LoggerSignals measure(uint32_t t) const;
    uint32_t intervalSeconds() const;
    bool cycleMode() const;
    int64_t recordLimit() const;

    int devType_;
    std::string product_;
    std::string path_;
    uint32_t seed_;
    int64_t taken_ = 0;
    int nextChunk_[2] = {0, 0}; // reports 6 and 7
    int pendingPage_ = -1;
    uint8_t writeAssembly_[118] = {};
    bool firstChunkWritten_ = false;
};

// One report exchanged on the bus, as the host saw it.
struct Exchange {
    enum class Kind { Open, Close, Get, Send };
    Kind kind;
    std::string path;
    int length = 0;             // length the host passed
    std::vector<uint8_t> bytes; // Get: the buffer after the answer; Send: what was sent
    bool ok = true;
};

enum class FaultKind {
    FailTransfer,  // the transfer fails
    WrongSequence, // block chunks carry the other chunk's sequence number (count answers)
    NotReady,      // pages answer all 0xFF (count answers)
    ShortReport,   // the answer fills only `bytes` bytes, ID included
    Unplug,        // the logger is pulled out: this transfer and every later one fail
};

class EmulatedBus : public HidTransport {
  public:
    explicit EmulatedBus(DeviceClock &clock) : clock_(clock) {}

    // A logger of the model; the product string defaults to the model's prefix.
    EmulatedLogger &attach(int devType, const std::string &product = {});
    // A device with the loggers' IDs that is not a logger (its product string is not "QD...").
    EmulatedLogger &attachOther(const std::string &product);
    EmulatedLogger &logger(size_t i) { return *devices_.at(i).logger; }
    size_t size() const { return devices_.size(); }

    void unplug(EmulatedLogger &logger);
    void replug(EmulatedLogger &logger);

    // Faults take effect at the nth transfer from now (1: the next one).
    void injectFault(FaultKind kind, int nth = 1, int count = 1, int bytes = 0);
    int64_t transferCount() const { return transfers_; }

    const std::vector<Exchange> &log() const { return log_; }
    void clearLog() { log_.clear(); }
    bool logging = true;
    // Every Get or Send exchange, in order.
    std::vector<Exchange> transfers() const;
    int openHandles() const { return static_cast<int>(handles_.size()); }

    int deviceCount(uint16_t vendorId, uint16_t productId) override;
    bool productString(int index, uint16_t vendorId, uint16_t productId, std::string &product) override;
    bool open(int index, uint16_t vendorId, uint16_t productId, HidHandle &handle) override;
    bool devicePath(HidHandle handle, std::string &path) override;
    void setTimeouts(HidHandle handle, unsigned getReportMs, unsigned setReportMs) override;
    int inputReportLength(HidHandle handle) override;
    int outputReportLength(HidHandle handle) override;
    bool getInputReport(HidHandle handle, uint8_t *buffer, int length) override;
    bool sendOutputReport(HidHandle handle, const uint8_t *buffer, int length) override;
    bool isOpened(HidHandle handle) override;
    void close(HidHandle handle) override;
    std::vector<DeviceChange> takeDeviceChanges() override;

    // The emulated time-outs of the last open.
    unsigned getReportTimeout = 0, setReportTimeout = 0;

  private:
    struct Device {
        std::unique_ptr<EmulatedLogger> logger;
        bool plugged = true;
        int generation = 0; // bumped on every unplug, so old handles stay dead
    };
    struct OpenDevice {
        size_t device;
        int generation;
    };
    struct Fault {
        FaultKind kind;
        int64_t at;
        int count;
        int bytes;
    };
    Device *live(HidHandle handle);
    std::vector<size_t> matching(uint16_t vendorId, uint16_t productId) const;
    void record(Exchange::Kind kind, const std::string &path, int length, const uint8_t *bytes, int n,
                bool ok);
    // The faults that hit this transfer; consumes the counted ones.
    bool takeFault(FaultKind kind, int64_t transfer, bool applies, int *bytes = nullptr);

    DeviceClock &clock_;
    std::vector<Device> devices_;
    std::map<HidHandle, OpenDevice> handles_;
    HidHandle nextHandle_ = 1;
    std::vector<Fault> faults_;
    int64_t transfers_ = 0;
    std::vector<Exchange> log_;
    std::vector<DeviceChange> changes_;
    std::vector<size_t> enumeration_;
};

// A set-up logger for demonstrations: a plausible setting block and a test that has run
// for a while and is still recording (model 2: in cycle mode, its memory wrapped). Loggers of
// one model on the bus get serials and test names of their own, and every third has stopped.
EmulatedLogger &attachDemoLogger(EmulatedBus &bus, int devType, uint32_t hostUtc, int hostZoneMinutes = 0);

} // namespace vl
