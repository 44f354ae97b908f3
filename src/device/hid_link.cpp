/*
 * Finds loggers among the attached HID devices, picks one and runs its report transfers over an
 * injected transport. enumerateLoggers fills two parallel lists, candidateNames[i] and
 * candidateIndices[i], and connect takes the index, product name and model from them. ensureOpen
 * then opens that index on first use, records its path, sets time-outs and waits before the first
 * request. getInputReport and sendOutputReport close the handle when a transfer fails but leave
 * isConnected set, so the next ensureOpen reopens the same index. The stored indices belong to the
 * transport's latest enumeration.
 */
#include "device/hid_link.h"

#include "device/device_ui.h"

#include <algorithm>
#include <cctype>

namespace vl {

namespace {

// Device paths name the same device whatever their letters' case.
bool pathsEqual(const std::string &a, const std::string &b) {
    // Sizes are compared first, then letter by letter through unsigned char, because tolower on a
    // negative char is undefined. "/dev/HIDRAW0" equals "/dev/hidraw0".
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// The first table entry whose prefix matches wins: "QD310B-2" hits QD310B (4) before QD310 (1) is
// tried. A product matching no entry gives 0.
int devTypeFromProduct(const std::string &product) {
    // Longer prefixes first where one model's prefix starts another's.
    static const struct {
        const char *prefix;
        int devType;
    } kPrefixes[] = {
        {"QD310B", 4}, {"QD318", 10}, {"QD708", 7},  {"QD308", 9},  {"QD310", 1},  {"QD315", 2},
        {"QD311", 3},  {"QD313", 5},  {"QD4899", 6}, {"QD4000", 8}, {"QD520", 11},
    };
    for (const auto &p : kPrefixes)
        if (product.starts_with(p.prefix))
            return p.devType;
    return 0;
}

// Opens its own short-lived handle and closes it again, so HidLink's handle is untouched. An index
// that opens but reports no path also gives an empty string.
std::string candidatePath(HidTransport &transport, int index) {
    HidHandle h = kNoHandle;
    if (!transport.open(index, kLoggerVendorId, kLoggerProductId, h))
        return {};
    std::string path;
    if (!transport.devicePath(h, path))
        path.clear();
    transport.close(h);
    return path;
}

// Always returns true, and no match leaves both lists empty. Devices whose product string cannot
// be read are skipped.
bool HidLink::enumerateLoggers() {
    candidateNames.clear();
    candidateIndices.clear();
    int n = transport_.deviceCount(kLoggerVendorId, kLoggerProductId);
    for (int i = 0; i < n; ++i) {
        std::string name;
        if (!transport_.productString(i, kLoggerVendorId, kLoggerProductId, name))
            continue;
        // The string ends at its first NUL and never exceeds the 260-byte query buffer.
        name = name.substr(0, std::min(name.find('\0'), std::string::size_type(259)));
        if (name.starts_with("QD")) {
            candidateNames.push_back(name);
            candidateIndices.push_back(i);
        }
    }
    return true;
}

bool HidLink::connect(DeviceUi &ui, const std::string &samePath) {
    closeHandle();
    isConnected = false;
    deviceIndex = -1;
    devType = 0;
    enumerateLoggers();
    if (candidateNames.empty())
        return false;
    size_t chosen = 0;
    // samePath is only consulted when several loggers answer, so a lone candidate is taken even if
    // its path differs.
    if (!samePath.empty() && candidateNames.size() > 1) {
        // chosen == size means no match yet. The loop stops at the first matching path, and an
        // unopenable candidate's empty path never matches.
        chosen = candidateNames.size();
        for (size_t i = 0; i < candidateNames.size() && chosen == candidateNames.size(); ++i)
            if (pathsEqual(candidatePath(transport_, candidateIndices[i]), samePath))
                chosen = i;
        if (chosen == candidateNames.size())
            return false;
    } else if (candidateNames.size() > 1) {
        // A negative or out-of-range choice abandons the connect with isConnected still false.
        int sel = ui.chooseDevice(candidateNames);
        if (sel < 0 || static_cast<size_t>(sel) >= candidateNames.size())
            return false;
        chosen = static_cast<size_t>(sel);
    }
    deviceIndex = candidateIndices[chosen];
    productName = candidateNames[chosen];
    if (deviceIndex == -1)
        return false;
    // An unknown "QD" product still connects, with devType 0.
    devType = devTypeFromProduct(productName);
    isConnected = true;
    return true;
}

// isOpen keeps a second call from opening again. A failed open leaves isOpen false so the next
// call retries, and a failed path query keeps the previous devicePath.
bool HidLink::ensureOpen() {
    if (isOpen)
        return true;
    HidHandle h = kNoHandle;
    if (!transport_.open(deviceIndex, kLoggerVendorId, kLoggerProductId, h)) {
        handle = kNoHandle;
        return false;
    }
    handle = h;
    std::string path;
    if (transport_.devicePath(handle, path))
        devicePath = path;
    transport_.setTimeouts(handle, kGetReportTimeoutMs, kSetReportTimeoutMs);
    clock_.sleepMs(kOpenSettleMs);
    isOpen = true;
    return true;
}

// Resets both fields whatever the state, so a second call closes nothing.
void HidLink::closeHandle() {
    if (isOpen && handle != kNoHandle)
        transport_.close(handle);
    isOpen = false;
    handle = kNoHandle;
}

void HidLink::disconnect() {
    closeHandle();
    isConnected = false;
    deviceIndex = -1;
}

bool HidLink::isOwnPath(const std::string &path) const {
    return pathsEqual(path, devicePath);
}

bool HidLink::handleIsOpened() {
    return handle != kNoHandle && transport_.isOpened(handle);
}

// The transport gives 0 for an unknown handle, and the clamp keeps a transfer within ReportBuffer.
int HidLink::inputLength() {
    return std::clamp(transport_.inputReportLength(handle), 0, kReportBufferSize);
}

int HidLink::outputLength() {
    // A device claiming a longer output report still gets at most our buffer.
    return std::clamp(transport_.outputReportLength(handle), 0, kReportBufferSize);
}

bool HidLink::getInputReport(uint8_t reportId, ReportBuffer &buffer) {
    // Zeroing first makes bytes the device leaves unsent read as 0 rather than as the previous
    // report.
    buffer.fill(0);
    buffer[0] = reportId;
    if (transport_.getInputReport(handle, buffer.data(), inputLength()))
        return true;
    closeHandle();
    return false;
}

bool HidLink::sendOutputReport(const ReportBuffer &buffer) {
    int id = buffer[0];
    // Only stop-recording and page-request reports use the output length. Every other ID goes out
    // with the input length, for example 65 bytes for a logger whose input report is 65 long.
    int length = (id == kReportStopRecording || id == kReportPageRequest) ? outputLength() : inputLength();
    if (transport_.sendOutputReport(handle, buffer.data(), length))
        return true;
    closeHandle();
    return false;
}

} // namespace vl
