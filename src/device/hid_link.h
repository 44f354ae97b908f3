// The USB connection to one logger: discovery, identification, the lazy open and the
// report framing shared by every exchange. A failed transfer closes the handle but
// keeps the logger connected, so the next operation reopens it.
#pragma once

#include "device/device_clock.h"
#include "device/hid_transport.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vl {

class DeviceUi;

constexpr uint16_t kLoggerVendorId = 0x10C4;
constexpr uint16_t kLoggerProductId = 0x82CD;

constexpr int kReportBufferSize = 256;
using ReportBuffer = std::array<uint8_t, kReportBufferSize>;

enum ReportId : uint8_t {
    kReportSetClock = 1,
    kReportWriteParams = 2,
    kReportStopRecording = 3,
    kReportPageRequest = 4,
    kReportStatus = 5,
    kReportSettingBlock = 6,
    kReportTestBlock = 7,
    kReportPageData = 8,
};

// GET_REPORT answers at once (the device holds its reports ready); a SET_REPORT may take
// up to a second while the logger writes its flash.
constexpr unsigned kGetReportTimeoutMs = 0;
constexpr unsigned kSetReportTimeoutMs = 1000;
// Loggers drop the first request that comes too soon after the open.
constexpr int kOpenSettleMs = 300;

// The model code from a product string; 0 for a "QD" string of no known model.
int devTypeFromProduct(const std::string &product);

// The device path of enumeration index; empty when it cannot be opened.
std::string candidatePath(HidTransport &transport, int index);

class HidLink {
  public:
    HidLink(HidTransport &transport, DeviceClock &clock) : transport_(transport), clock_(clock) {}

    HidHandle handle = kNoHandle;
    bool isOpen = false;
    bool isConnected = false;
    int deviceIndex = -1;
    std::string productName;
    std::string devicePath;
    std::vector<std::string> candidateNames;
    std::vector<int> candidateIndices;
    // Model of the chosen logger; a failed Connect sets 0, Disconnect keeps it.
    int devType = 0;

    // Refills the candidates: devices with the loggers' IDs whose product string starts with "QD".
    bool enumerateLoggers();
    // Drops any identification, enumerates and lets the user choose when several answer;
    // given samePath, takes the logger at that path instead of asking (false when it is gone).
    bool connect(DeviceUi &ui, const std::string &samePath = {});
    bool ensureOpen();
    void closeHandle();
    // The link part of Disconnect: closed, no longer connected, the model kept.
    void disconnect();
    // Whether a device path names the opened logger (paths compare ignoring case).
    bool isOwnPath(const std::string &path) const;
    bool handleIsOpened();

    int inputLength();  // min(input report length, 256)
    int outputLength(); // output report length, at most the buffer
    // Zeroes the buffer, sets byte 0 and requests the report; a failure closes the handle.
    bool getInputReport(uint8_t reportId, ReportBuffer &buffer);
    // Sends buffer with the length its report ID calls for; a failure closes the handle.
    bool sendOutputReport(const ReportBuffer &buffer);

    HidTransport &transport() { return transport_; }
    DeviceClock &clock() { return clock_; }

  private:
    HidTransport &transport_;
    DeviceClock &clock_;
};

} // namespace vl
