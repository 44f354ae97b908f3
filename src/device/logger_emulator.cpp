/*
 * Emulates the loggers and the USB bus they sit on. loggerSignals derives a repeatable indoor
 * climate from a time and a seed, and encodeSample packs it into each model's sample layout.
 * EmulatedLogger keeps a setting block and a test block and counts samples by its clock instead of
 * storing them: a held sample is recomputed from its number, the start time and the interval.
 * EmulatedBus implements HidTransport over a list of such loggers, with plug states, handle
 * generations, injected faults and an exchange log. attachDemoLogger sets up loggers that are
 * already recording.
 */
#include "device/logger_emulator.h"

#include "model/byte_order.h"
#include "model/model_table.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace vl {

namespace {

// Parameter blocks travel in two chunks of this size. Each chunk fills report bytes 2..60, after
// the ID at 0 and the sequence at 1, and the two chunks make a 118-byte assembly.
constexpr int kChunk = 59;

// Scrambles all 32 bits so that neighbouring inputs give unrelated outputs. The same input always
// gives the same output, which keeps emulated data repeatable.
uint32_t mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

// Deterministic noise in [-1, 1] for a moment and a channel.
double noise(uint32_t t, uint32_t seed, uint32_t channel) {
    // The low 16 bits, 0..65535, divided by 32767.5 and shifted down by 1, span exactly -1.0..1.0.
    // The channel term keeps one moment's channels independent of each other.
    return (mix(t * 2654435761u ^ seed ^ (channel * 0x9E3779B9u)) & 0xFFFF) / 32767.5 - 1.0;
}

int roundClamp(double v, int lo, int hi) {
    return std::clamp(static_cast<int>(std::lround(v)), lo, hi);
}

void putCompact(const LoggerSignals &v, uint8_t *out) {
    // 4095 in either half is the "no value" pattern; a real reading never reaches it.
    int t = roundClamp((v.temperature + 40.0) * 10.0, 0, 4094);
    int h = roundClamp(v.humidity * 10.0, 0, 1000);
    out[0] = static_cast<uint8_t>(t);
    out[1] = static_cast<uint8_t>(h);
    out[2] = static_cast<uint8_t>(((t >> 8) & 0x0F) | ((h >> 8) << 4));
}

// Reversing fields is its own inverse, so the read conversion applied to a host block
// gives the bytes a logger sends.
ParamWire readWire(const MeterParam &host, int devType) {
    ParamWire h = paramBytes(host);
    return paramBytes(decodeParamBlock(h.data(), devType));
}

// Likewise the write conversion turns what the host sent back into host form.
MeterParam fromWriteWire(const uint8_t *wire, int devType) {
    ParamWire w = encodeParamBlock(paramFromBytes(wire), devType);
    return paramFromBytes(w.data());
}

} // namespace

LoggerSignals loggerSignals(uint32_t t, uint32_t seed) {
    const double pi2 = 2.0 * std::numbers::pi;
    // swing peaks where 2πx − 2 = π/2, about 49100 s into t's day. At t mod 86400 = 0 it is
    // sin(-2) ≈ -0.91, which gives about 16.5 degC before noise.
    double swing = std::sin(pi2 * (t % 86400u) / 86400.0 - 2.0); // warmest mid-afternoon
    LoggerSignals v;
    v.temperature = 21.0 + 5.0 * swing + 0.2 * noise(t, seed, 1);
    // Humidity moves against temperature and is kept within 5..95.
    v.humidity = std::clamp(55.0 - 12.0 * swing + 1.0 * noise(t, seed, 2), 5.0, 95.0);
    // Pressure drifts on a three-day period of its own, not on the daily swing.
    v.pressure = 1013.0 + 4.0 * std::sin(pi2 * t / (3.0 * 86400.0)) + 0.3 * noise(t, seed, 3);
    v.diffPressure = 25.0 + 8.0 * swing + 0.5 * noise(t, seed, 4);
    v.sound = 45.0 + 8.0 * swing + 2.0 * noise(t, seed, 5);
    v.co2 = 650.0 + 200.0 * swing + 20.0 * noise(t, seed, 6);
    v.hcho = 0.05 + 0.02 * swing + 0.005 * noise(t, seed, 7);
    // One six-hour block in three has a twenty-minute excursion (a door left open, a
    // machine running) that crosses the usual alarm limits.
    if (mix((t / 21600u) ^ seed) % 3 == 0 && t % 21600u < 1200) {
        v.temperature += 16.0;
        v.humidity = std::max(v.humidity - 30.0, 3.0);
        v.sound += 30.0;
        v.co2 += 1200.0;
        v.hcho += 0.15;
    }
    return v;
}

void encodeSample(int devType, const LoggerSignals &v, uint8_t *out) {
    // Each model's bytes start at out. A model gets the three-byte compact pair, a 16-bit
    // little-endian sound value, or the compact pair followed by one or three 16-bit fields.
    // Models not listed get temperature alone.
    switch (devType) {
    case kQD310:
    case kQD315:
    case kQD311:
        putCompact(v, out);
        break;
    case kQD708:
    case kQD308:
        writeLE16(out, static_cast<uint16_t>(roundClamp(v.sound * 10.0, 0, 1400)));
        break;
    case kQD313:
        putCompact(v, out);
        writeLE16(out + 3, static_cast<uint16_t>(roundClamp(v.pressure * 10.0, 0, 65534)));
        break;
    case kQD4000:
        putCompact(v, out);
        writeLE16(out + 3, static_cast<uint16_t>(roundClamp(v.co2, 0, 9999)));
        break;
    case kQD520:
        putCompact(v, out);
        writeLE16(out + 3, static_cast<uint16_t>(roundClamp(v.hcho * 100.0, 0, 999)));
        break;
    case kQD4899:
        putCompact(v, out);
        writeLE16(out + 3, static_cast<uint16_t>(roundClamp(v.pressure * 10.0, 0, 65534)));
        // Signed hundredths are stored as two's complement: -1.50 becomes -150, written as 0xFF6A.
        writeLE16(out + 5, static_cast<uint16_t>(
                               static_cast<int16_t>(roundClamp(v.diffPressure * 100.0, -32000, 32000))));
        writeLE16(out + 7, static_cast<uint16_t>(roundClamp(v.sound * 10.0, 0, 1400)));
        break;
    default:
        writeLE16(out, static_cast<uint16_t>(roundClamp((v.temperature + 40.0) * 10.0, 0, 4094)));
        break;
    }
}

// ---- EmulatedLogger --------------------------------------------------------------

EmulatedLogger::EmulatedLogger(int devType, std::string product, std::string path, uint32_t seed)
    : devType_(devType), product_(std::move(product)), path_(std::move(path)), seed_(seed) {}

LoggerSignals EmulatedLogger::measure(uint32_t t) const {
    // A signal source, when set, replaces the seeded default for every reading, whether stored or
    // live.
    return signalSource ? signalSource(t) : loggerSignals(t, seed_);
}

uint32_t EmulatedLogger::intervalSeconds() const {
    // intervalUnit 0, 1, and 2 or more mean seconds, minutes and hours. A value of 0 counts as 1,
    // so the result is never 0, which advance divides by. Value 5 in minutes gives 300 s.
    static const uint32_t kUnit[3] = {1, 60, 3600};
    uint32_t unit = kUnit[std::min<int>(testBlock.intervalUnit, 2)];
    return std::max<uint32_t>(testBlock.intervalValue, 1) * unit;
}

bool EmulatedLogger::cycleMode() const {
    // Only model 2 with totalRecords 0xFFFF records without end.
    return devType_ == 2 && testBlock.totalRecords == 0xFFFF;
}

int64_t EmulatedLogger::recordLimit() const {
    if (cycleMode())
        return std::numeric_limits<int64_t>::max();
    // Memory falls back to 21000 when the model table has no figure. totalRecords 0 means all of
    // that memory, and 30000 with 21000 of memory is cut to 21000.
    int memory = largestRecordCount(devType_) > 0 ? largestRecordCount(devType_) : 21000;
    int total = testBlock.totalRecords == 0 ? memory : testBlock.totalRecords;
    return std::min(total, memory);
}

// Recomputes only the samples numbered from to to-1. A seen flag, once set, stays set until the
// next test clears it.
void EmulatedLogger::noteAlarms(int64_t from, int64_t to) {
    // As the logger does while it records: each sample against the limits, in the tenths it
    // stores. Models 8 and 11 keep their gas limit where the humidity flags would be.
    const int mask = channelMask(devType_);
    const bool sound = isSoundModel(devType_);
    const bool temperature = !sound && (mask & kChTemperature);
    const bool humidity = (mask & kChHumidity) && !isGasModel(devType_);
    for (int64_t number = from; number < to; ++number) {
        // Sample n is taken n intervals after the start, the same timing heldSample uses.
        const uint32_t t = testBlock.startTime + static_cast<uint32_t>(number * intervalSeconds());
        const LoggerSignals v = measure(t);
        if (sound || temperature) {
            const int tenths = sound ? roundClamp(v.sound * 10.0, 0, 1400)
                                        : roundClamp((v.temperature + 40.0) * 10.0, 0, 4094);
            if (tenths < testBlock.alarmLow)
                testBlock.lowAlarmSeen = 1;
            if (tenths > testBlock.alarmHigh)
                testBlock.highAlarmSeen = 1;
        }
        if (humidity) {
            const int tenths = roundClamp(v.humidity * 10.0, 0, 1000);
            if (tenths < testBlock.humidityAlarmLow)
                testBlock.humidityLowAlarmSeen = 1;
            if (tenths > testBlock.humidityAlarmHigh)
                testBlock.humidityHighAlarmSeen = 1;
        }
    }
}

void EmulatedLogger::applyCount(int64_t taken) {
    // Only newly counted samples are checked, so repeated advance calls do not rescan them. A
    // lower count checks nothing.
    if (taken > taken_)
        noteAlarms(taken_, taken);
    taken_ = taken;
    if (cycleMode() && taken > kCycleMemorySamples) {
        // Whole passes over the memory, and the samples written since the last one began:
        // the host places the first held sample at wraps x memory + count - held.
        int64_t wraps = (taken - 1) / kCycleMemorySamples;
        testBlock.modelWord1 = static_cast<uint16_t>(std::min<int64_t>(wraps, 0xFFFF));
        testBlock.testRecords = static_cast<uint16_t>((taken - 1) % kCycleMemorySamples + 1);
    } else {
        // Outside a wrap, model 2's wrap counter reads 0. The count saturates at 0xFFFF.
        if (devType_ == 2)
            testBlock.modelWord1 = 0;
        testBlock.testRecords = static_cast<uint16_t>(std::min<int64_t>(taken, 0xFFFF));
    }
}

void EmulatedLogger::startRecording(const MeterParam &settings, uint32_t hostUtc) {
    // The test is a copy of the settings, stamped with the logger's own start time.
    testBlock = settings;
    testBlock.startTime = loggerClock(hostUtc);
    testBlock.lowAlarmSeen = testBlock.highAlarmSeen = 0;
    // Gas models leave these fields alone, and noteAlarms never sets them for gas models.
    if (!isGasModel(devType_))
        testBlock.humidityLowAlarmSeen = testBlock.humidityHighAlarmSeen = 0;
    holdsTest = true;
    recording = true;
    waitingForButton = false;
    // applyCount(0) resets the count without alarm checks. advance then counts from the start, so
    // a start at hostUtc already holds sample 0.
    applyCount(0);
    advance(hostUtc);
}

void EmulatedLogger::loadFinishedTest(const MeterParam &block, int64_t samplesTaken) {
    testBlock = block;
    testBlock.lowAlarmSeen = testBlock.highAlarmSeen = 0;
    if (!isGasModel(devType_))
        testBlock.humidityLowAlarmSeen = testBlock.humidityHighAlarmSeen = 0;
    holdsTest = true;
    recording = false;
    waitingForButton = false;
    // Zeroing taken_ first makes applyCount check every sample from number 0 for alarms.
    taken_ = 0;
    applyCount(samplesTaken);
}

void EmulatedLogger::pressButton(uint32_t hostUtc) {
    // A press counts only while a setting block waits for it.
    if (waitingForButton && holdsSetting)
        startRecording(settingBlock, hostUtc);
}

void EmulatedLogger::stopRecording(uint32_t hostUtc) {
    // Counts samples up to the stop time before recording ends.
    advance(hostUtc);
    recording = false;
    waitingForButton = false;
}

void EmulatedLogger::advance(uint32_t hostUtc) {
    if (!recording)
        return;
    int64_t elapsed = static_cast<int64_t>(loggerClock(hostUtc)) - testBlock.startTime;
    // Sample 0 falls at the start. 125 s into a 60 s interval gives 3 samples (0, 60 and 120 s),
    // and a clock set before the start gives 0.
    int64_t taken = elapsed < 0 ? 0 : elapsed / intervalSeconds() + 1;
    // Reaching the record limit ends the test at exactly the limit.
    if (taken >= recordLimit()) {
        taken = recordLimit();
        recording = false;
    }
    applyCount(taken);
}

int EmulatedLogger::samplesHeld() const {
    return holdsTest ? effectiveRecordCount(testBlock, devType_) : 0;
}

void EmulatedLogger::heldSample(int i, uint8_t *out) const {
    // The held samples are the last ones taken: with taken_ 100 and 40 held, i = 0 is sample 60.
    int64_t number = taken_ - samplesHeld() + i;
    uint32_t t = testBlock.startTime + static_cast<uint32_t>(number * intervalSeconds());
    encodeSample(devType_, measure(t), out);
}

MeterStatus EmulatedLogger::status(uint32_t hostUtc) {
    // Live readings use the logger clock. Limits come from the test while recording and from the
    // setting block otherwise.
    advance(hostUtc);
    MeterStatus s;
    s.clock = loggerClock(hostUtc);
    s.recordCount = static_cast<uint16_t>(std::min(samplesHeld(), 0xFFFF));
    LoggerSignals v = measure(s.clock);
    const MeterParam &active = recording ? testBlock : settingBlock;
    int mask = channelMask(devType_);
    if (isSoundModel(devType_))
        s.primaryReading = static_cast<uint16_t>(roundClamp(v.sound * 10.0, 0, 1400));
    else
        s.primaryReading = static_cast<uint16_t>(roundClamp((v.temperature + 40.0) * 10.0, 0, 4094));
    if (mask & kChHumidity)
        s.humidityReading = static_cast<uint16_t>(roundClamp(v.humidity * 10.0, 0, 1000));
    s.alarmLow = active.alarmLow;
    s.alarmHigh = active.alarmHigh;
    if (devType_ == 7) {
        // Sample level and frequency weighting as two single bytes.
        s.humidityAlarmLow = static_cast<uint16_t>(active.unitFlags | (paramBytes(active)[61] << 8));
    } else {
        s.humidityAlarmLow = active.humidityAlarmLow;
        s.humidityAlarmHigh = active.humidityAlarmHigh;
    }
    s.unitFlags = active.unitFlags;
    // Bit 0 means a setting block is held; bit 1 means a test is held.
    s.blockFlags = static_cast<uint8_t>((holdsSetting ? 1 : 0) | (holdsTest ? 2 : 0));
    s.recordingActive = recording ? 1 : 0;
    s.externalFlag = externalFlag;
    // Later assignments win: models 8 and 11 replace any pressure value with their co2 or hcho
    // reading.
    if (mask & kChAirPressure)
        s.extraReading = static_cast<uint16_t>(roundClamp(v.pressure * 10.0, 0, 65534));
    if (devType_ == 8)
        s.extraReading = static_cast<uint16_t>(roundClamp(v.co2, 0, 9999));
    if (devType_ == 11)
        s.extraReading = static_cast<uint16_t>(roundClamp(v.hcho * 100.0, 0, 999));
    if (devType_ == 6) {
        s.diffPressureReading = static_cast<int16_t>(roundClamp(v.diffPressure * 100.0, -32000, 32000));
        s.gasAlarmLimit = static_cast<uint16_t>(roundClamp(v.sound * 10.0, 0, 1400));
        FlowCoefficients k = flowCoefficients(active);
        double x = v.diffPressure; // air density close enough to 1.2 kg/m3 indoors
        // With k = (0.5, 1.2, 0) and x = 25, flow = 312.5 + 30 = 342.5. flowIndex 0 scales this by
        // 1000, and the result clamps to 65535.
        double flow = k.k1 * x * x + k.k2 * x + k.k3;
        s.modelWord =
            static_cast<uint16_t>(roundClamp(active.flowIndex() == 0 ? flow * 1000.0 : flow, 0, 65535));
    }
    if (isGasModel(devType_))
        s.gasAlarmLimit = active.gasAlarmLimit();
    // Model 2 reports the wrap count that applyCount keeps.
    if (devType_ == 2)
        s.modelWord = testBlock.modelWord1;
    return s;
}

void EmulatedLogger::resetInterface() {
    // Called on replug. Both chunk sequences restart at 0, no page is pending, and a half-written
    // setting block is forgotten.
    nextChunk_[0] = nextChunk_[1] = 0;
    pendingPage_ = -1;
    firstChunkWritten_ = false;
}

bool EmulatedLogger::answerInput(uint8_t *buffer, int length, uint32_t hostUtc, bool wrongSequence,
                                 bool notReady, int &answered) {
    answered = 0;
    if (length < 1)
        return false;
    // Advances first, so status and pages reflect the host clock at this transfer.
    advance(hostUtc);
    // Built in its own zeroed buffer, so bytes a report does not set read 0.
    uint8_t reply[kReportBufferSize] = {};
    const uint8_t id = buffer[0];
    reply[0] = id;
    switch (id) {
    case kReportStatus:
        encodeStatusBlock(status(hostUtc), devType_, reply + 1);
        break;
    case kReportSettingBlock:
    case kReportTestBlock: {
        // Slot 0 holds settings and slot 1 the test. Each slot alternates 0 and 1, so successive
        // reads give bytes 0..58 and then 59..117 of the block. A block not held reads as zeros.
        int slot = id - kReportSettingBlock;
        bool holds = id == kReportSettingBlock ? holdsSetting : holdsTest;
        uint8_t assembly[2 * kChunk] = {};
        if (holds) {
            ParamWire w = readWire(id == kReportSettingBlock ? settingBlock : testBlock, devType_);
            std::memcpy(assembly, w.data(), w.size());
        }
        int k = nextChunk_[slot];
        // A wrong-sequence fault sends the other chunk and leaves the expected sequence as it was.
        int seq = wrongSequence ? 1 - k : k;
        if (!wrongSequence)
            nextChunk_[slot] = 1 - k;
        reply[1] = static_cast<uint8_t>(seq);
        std::memcpy(reply + 2, assembly + kChunk * seq, kChunk);
        break;
    }
    case kReportPageData: {
        int s = sampleSize(devType_);
        // Samples per 60-byte page: a sample size of 3 gives 20, so page 2 starts at sample 40.
        // The last page may be only partly filled, and its remainder stays 0.
        int c = 60 / s;
        int64_t first = static_cast<int64_t>(pendingPage_) * c;
        // Blank flash reads as 0xFF: a page not asked for or past the test looks not ready.
        if (notReady || pendingPage_ < 0 || first >= samplesHeld()) {
            std::memset(reply + 1, 0xFF, 60);
            break;
        }
        for (int j = 0; j < c && first + j < samplesHeld(); ++j)
            heldSample(static_cast<int>(first + j), reply + 1 + j * s);
        break;
    }
    default:
        return false;
    }
    // Copies no more than the caller asked for, the logger's input length or the buffer size. A
    // short-report fault has already lowered length.
    answered = std::min({length, inputReportLength, kReportBufferSize});
    std::memcpy(buffer, reply, static_cast<size_t>(answered));
    return true;
}

bool EmulatedLogger::receiveOutput(const uint8_t *buffer, int length, uint32_t hostUtc) {
    if (length < 1)
        return false;
    advance(hostUtc);
    uint8_t r[kReportBufferSize] = {};
    // Copied into a zeroed buffer, so fields past a short report read 0.
    std::memcpy(r, buffer, static_cast<size_t>(std::min(length, kReportBufferSize)));
    switch (r[0]) {
    case kReportSetClock:
        // The offset is the time sent minus the host's: a logger set one hour ahead of hostUtc
        // gets 3600. Only models 7, 8 and 11 take the zone from bytes 5..6.
        clockOffset = static_cast<int64_t>(readBE32(r + 1)) - hostUtc;
        if (devType_ == 7 || devType_ == 8 || devType_ == 11)
            zoneMinutes = static_cast<int16_t>(readBE16(r + 5));
        return true;
    case kReportWriteParams: {
        int k = r[1];
        // Only sequences 0 and 1 are accepted.
        if (k > 1)
            return false;
        std::memcpy(writeAssembly_ + kChunk * k, r + 2, kChunk);
        // Chunk 0 arms the assembly. Chunk 1 completes it only after a chunk 0; otherwise it is
        // accepted and ignored.
        if (k == 0) {
            firstChunkWritten_ = true;
        } else if (firstChunkWritten_) {
            firstChunkWritten_ = false;
            MeterParam b = fromWriteWire(writeAssembly_, devType_);
            // What a test recorded is the logger's to fill in, not the host's.
            b.startTime = 0;
            b.testRecords = 0;
            b.lowAlarmSeen = b.highAlarmSeen = 0;
            if (!isGasModel(devType_))
                b.humidityLowAlarmSeen = b.humidityHighAlarmSeen = 0;
            settingBlock = b;
            holdsSetting = true;
            // A non-zero start mode starts recording at once; 0 waits for pressButton.
            if (b.startMode != 0)
                startRecording(b, hostUtc);
            else
                waitingForButton = true;
        }
        return true;
    }
    case kReportStopRecording:
        stopRecording(hostUtc);
        return true;
    case kReportPageRequest:
        // Only remembered here; the page is produced by the next page-data read.
        pendingPage_ = readBE16(r + 1);
        return true;
    default:
        return false;
    }
}

// ---- EmulatedBus -------------------------------------------------------------------

EmulatedLogger &EmulatedBus::attach(int devType, const std::string &product) {
    // The position in devices_ fixes the path and the seed, so the third logger attached is
    // "emulated/hidraw2". An empty product falls back to the model prefix.
    size_t i = devices_.size();
    std::string name = product;
    if (name.empty())
        name = isKnownModel(devType) ? modelPrefix(devType) : "QD999";
    Device d;
    d.logger = std::make_unique<EmulatedLogger>(devType, name, "emulated/hidraw" + std::to_string(i),
                                                0x5EED0000u + static_cast<uint32_t>(i));
    devices_.push_back(std::move(d));
    return *devices_.back().logger;
}

EmulatedLogger &EmulatedBus::attachOther(const std::string &product) {
    return attach(0, product);
}

void EmulatedBus::unplug(EmulatedLogger &logger) {
    // Only a plugged device changes. Its generation moves on, so handles opened earlier stop
    // counting as live, and a removal is queued.
    for (Device &d : devices_)
        if (d.logger.get() == &logger && d.plugged) {
            d.plugged = false;
            ++d.generation;
            changes_.push_back({DeviceChangeKind::Removal, logger.path()});
        }
}

void EmulatedBus::replug(EmulatedLogger &logger) {
    // Replugging keeps the new generation, so old handles stay dead. The interface is reset and an
    // arrival is queued.
    for (Device &d : devices_)
        if (d.logger.get() == &logger && !d.plugged) {
            d.plugged = true;
            logger.resetInterface();
            changes_.push_back({DeviceChangeKind::Arrival, logger.path()});
        }
}

void EmulatedBus::injectFault(FaultKind kind, int nth, int count, int bytes) {
    // The mark counts from the current transfer: with 10 transfers done, nth 3 fires on transfer
    // 13. An nth below 1 means the next transfer.
    faults_.push_back({kind, transfers_ + std::max(nth, 1), count, bytes});
}

bool EmulatedBus::takeFault(FaultKind kind, int64_t transfer, bool applies, int *bytes) {
    // Wrong-sequence and not-ready faults wait: each fires on the first applicable transfer at or
    // after its mark, until its count runs out. The other kinds fire only on their exact transfer.
    bool counted = kind == FaultKind::WrongSequence || kind == FaultKind::NotReady;
    for (Fault &f : faults_) {
        if (f.kind != kind || f.count <= 0)
            continue;
        if (counted ? f.at > transfer : f.at != transfer)
            continue;
        // A pending fault meeting a report it does not apply to stops the search without being
        // used up, so it keeps waiting.
        if (!applies)
            return false;
        --f.count;
        if (bytes)
            *bytes = f.bytes;
        return true;
    }
    return false;
}

std::vector<Exchange> EmulatedBus::transfers() const {
    // Opens and closes are left out.
    std::vector<Exchange> out;
    for (const Exchange &e : log_)
        if (e.kind == Exchange::Kind::Get || e.kind == Exchange::Kind::Send)
            out.push_back(e);
    return out;
}

void EmulatedBus::record(Exchange::Kind kind, const std::string &path, int length, const uint8_t *bytes,
                         int n, bool ok) {
    // Nothing is kept while logging is off.
    if (!logging)
        return;
    Exchange e{kind, path, length, {}, ok};
    if (bytes && n > 0)
        e.bytes.assign(bytes, bytes + n);
    log_.push_back(std::move(e));
}

EmulatedBus::Device *EmulatedBus::live(HidHandle handle) {
    auto it = handles_.find(handle);
    if (it == handles_.end())
        return nullptr;
    Device &d = devices_[it->second.device];
    // A handle is live only while its device is plugged and in the generation it was opened under.
    // A handle from before an unplug stays dead after a replug.
    return d.plugged && d.generation == it->second.generation ? &d : nullptr;
}

std::vector<size_t> EmulatedBus::matching(uint16_t vendorId, uint16_t productId) const {
    std::vector<size_t> out;
    for (size_t i = 0; i < devices_.size(); ++i) {
        const EmulatedLogger &l = *devices_[i].logger;
        if (devices_[i].plugged && l.vendorId == vendorId && l.productId == productId)
            out.push_back(i);
    }
    return out;
}

int EmulatedBus::deviceCount(uint16_t vendorId, uint16_t productId) {
    // enumeration_ maps each transport index to a position in devices_ until the next count.
    // Unplugged devices and devices with other IDs are left out.
    enumeration_ = matching(vendorId, productId);
    return static_cast<int>(enumeration_.size());
}

bool EmulatedBus::productString(int index, uint16_t, uint16_t, std::string &product) {
    if (index < 0 || static_cast<size_t>(index) >= enumeration_.size())
        return false;
    const Device &d = devices_[enumeration_[static_cast<size_t>(index)]];
    // productQueryFails makes a logger's string unreadable, so HidLink's enumeration skips that
    // logger.
    if (!d.plugged || d.logger->productQueryFails)
        return false;
    product = d.logger->product();
    return true;
}

bool EmulatedBus::open(int index, uint16_t, uint16_t, HidHandle &handle) {
    if (index < 0 || static_cast<size_t>(index) >= enumeration_.size() ||
        !devices_[enumeration_[static_cast<size_t>(index)]].plugged) {
        // Failed opens are logged too, without a path.
        record(Exchange::Kind::Open, {}, 0, nullptr, 0, false);
        return false;
    }
    size_t dev = enumeration_[static_cast<size_t>(index)];
    handle = nextHandle_++;
    handles_[handle] = {dev, devices_[dev].generation};
    record(Exchange::Kind::Open, devices_[dev].logger->path(), 0, nullptr, 0, true);
    return true;
}

bool EmulatedBus::devicePath(HidHandle handle, std::string &path) {
    Device *d = live(handle);
    if (!d)
        return false;
    path = d->logger->path();
    return true;
}

void EmulatedBus::setTimeouts(HidHandle, unsigned getReportMs, unsigned setReportMs) {
    // Only stored in public fields; no transfer waits on them.
    getReportTimeout = getReportMs;
    setReportTimeout = setReportMs;
}

int EmulatedBus::inputReportLength(HidHandle handle) {
    Device *d = live(handle);
    return d ? d->logger->inputReportLength : 0;
}

int EmulatedBus::outputReportLength(HidHandle handle) {
    Device *d = live(handle);
    return d ? d->logger->outputReportLength : 0;
}

bool EmulatedBus::getInputReport(HidHandle handle, uint8_t *buffer, int length) {
    // Each get or send takes the next transfer number before any fault check, failed transfers
    // included. injectFault marks its faults against this count.
    const int64_t t = ++transfers_;
    Device *d = live(handle);
    // An unplug fault removes the device before this transfer, which then fails and is logged with
    // an empty path.
    if (d && takeFault(FaultKind::Unplug, t, true)) {
        unplug(*d->logger);
        d = nullptr;
    }
    std::string path = d ? d->logger->path() : std::string();
    bool ok = d && length >= 1 && !takeFault(FaultKind::FailTransfer, t, true);
    if (ok) {
        int shortBytes = 0;
        int asked =
            takeFault(FaultKind::ShortReport, t, true, &shortBytes) ? std::min(length, shortBytes) : length;
        uint8_t id = buffer[0];
        bool wrongSeq =
            takeFault(FaultKind::WrongSequence, t, id == kReportSettingBlock || id == kReportTestBlock);
        bool notReady = takeFault(FaultKind::NotReady, t, id == kReportPageData);
        int answered = 0;
        ok = d->logger->answerInput(buffer, asked, clock_.utcSeconds(), wrongSeq, notReady, answered);
    }
    // Logs length bytes of buffer, however many were answered.
    record(Exchange::Kind::Get, path, length, buffer, length, ok);
    return ok;
}

bool EmulatedBus::sendOutputReport(HidHandle handle, const uint8_t *buffer, int length) {
    const int64_t t = ++transfers_;
    Device *d = live(handle);
    if (d && takeFault(FaultKind::Unplug, t, true)) {
        unplug(*d->logger);
        d = nullptr;
    }
    std::string path = d ? d->logger->path() : std::string();
    // receiveOutput runs only when the device is live and no failure fault fires.
    bool ok = d && length >= 1 && !takeFault(FaultKind::FailTransfer, t, true) &&
              d->logger->receiveOutput(buffer, length, clock_.utcSeconds());
    record(Exchange::Kind::Send, path, length, buffer, length, ok);
    return ok;
}

bool EmulatedBus::isOpened(HidHandle handle) {
    return live(handle) != nullptr;
}

void EmulatedBus::close(HidHandle handle) {
    auto it = handles_.find(handle);
    if (it == handles_.end())
        return;
    // Logged with the device's path even after it has been unplugged.
    record(Exchange::Kind::Close, devices_[it->second.device].logger->path(), 0, nullptr, 0, true);
    handles_.erase(it);
}

std::vector<DeviceChange> EmulatedBus::takeDeviceChanges() {
    std::vector<DeviceChange> out;
    // Swapping hands over the queue and leaves it empty.
    out.swap(changes_);
    return out;
}

// ---- demonstration loggers -----------------------------------------------------------

EmulatedLogger &attachDemoLogger(EmulatedBus &bus, int devType, uint32_t hostUtc, int hostZoneMinutes) {
    // Loggers of one model differ as real ones do: serial, test name, and the third has stopped.
    int twin = 0;
    // twin counts the loggers of this model already on the bus, so the first one gets 0.
    for (size_t i = 0; i < bus.size(); ++i)
        twin += bus.logger(i).devType() == devType ? 1 : 0;
    static const char16_t *const kTestNames[] = {u"Demo warehouse", u"Demo cold room", u"Demo loading bay"};
    EmulatedLogger &l = bus.attach(devType);
    if (hasTimeZoneField(devType)) {
        // These models keep local wall-clock time.
        l.clockOffset = -static_cast<int64_t>(hostZoneMinutes) * 60;
        l.zoneMinutes = static_cast<int16_t>(hostZoneMinutes);
    }
    MeterParam s;
    s.address = 1;
    // devType 2 with twin 1 gives EM10102222.
    setSerialNumber(s, "EM" + std::to_string(10000000 + devType * 1111 + twin * 100000));
    // Names repeat every three loggers of a model.
    setTestName(s, kTestNames[twin % 3]);
    s.timeZoneMinutes = hasTimeZoneField(devType) ? static_cast<int16_t>(hostZoneMinutes) : 0;
    // A model with no table figure gets 1 here, not 0, which recordLimit would read as all of
    // memory.
    s.totalRecords = static_cast<uint16_t>(std::max(largestRecordCount(devType), 1));
    s.intervalValue = 1;
    s.intervalUnit = 1; // minutes
    s.workLedPeriod = 10;
    s.alarmMode = 1;
    s.startMode = 1;
    if (isSoundModel(devType)) {
        s.alarmLow = 400;  // 40 dB
        s.alarmHigh = 850; // 85 dB
    } else {
        s.alarmLow = 450;  // 5 degC
        s.alarmHigh = 750; // 35 degC
        s.humidityAlarmLow = 200;
        s.humidityAlarmHigh = 800;
    }
    if (measuresCo2(devType))
        s.setGasAlarmLimit(1500); // ppm
    if (measuresHcho(devType))
        s.setGasAlarmLimit(10); // 0.10 mg/m3
    if (isMultiChannelModel(devType))
        setFlowCoefficients(s, 0.5, 1.2, 0.0);
    if (hasStartDelay(devType))
        s.modelWord2 = 0x0102;
    // Two days at one-minute intervals counts 2 × 1440 + 1 = 2881 samples by hostUtc, cut to the
    // record limit.
    uint32_t started = hostUtc - 2 * 86400;
    if (devType == kQD315) {
        // Cycle recording every 10 s for three days wraps the 21378-sample memory.
        s.totalRecords = 0xFFFF;
        s.intervalValue = 10;
        s.intervalUnit = 0;
        // At 10 s, three days counts 3 × 86400 / 10 + 1 = 25921 samples by hostUtc.
        started = hostUtc - 3 * 86400;
    }
    s.settingTime = l.loggerClock(started);
    l.settingBlock = s;
    l.holdsSetting = true;
    l.startRecording(s, started);
    // The third logger of a model stops one day in, holding at most 1441 one-minute samples.
    if (twin % 3 == 2)
        l.stopRecording(started + 86400);
    // Does nothing for a stopped logger; the others count up to hostUtc.
    l.advance(hostUtc);
    return l;
}

} // namespace vl
