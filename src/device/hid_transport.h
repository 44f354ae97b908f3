// The HID operations the logger protocol needs, and nothing more. The logger emulator and
// the hidapi backend implement it; everything above it is written once.
//
// Sharp edges:
// - Byte 0 of every report buffer is the report ID, for input reports too: the
//   GET_REPORT control request names the report by it.
// - Report lengths include that ID byte, so a logger with 64 data bytes reports 65.
// - Indices are those of the latest deviceCount() and stay valid only until the next one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vl {

using HidHandle = std::intptr_t;
constexpr HidHandle kNoHandle = -1;

enum class DeviceChangeKind { Arrival, Removal };

// A device arriving or leaving, named by the path devicePath() reports for it.
struct DeviceChange {
    DeviceChangeKind kind;
    std::string path;
    bool operator==(const DeviceChange &) const = default;
};

class HidTransport {
  public:
    virtual ~HidTransport() = default;

    // Attached devices with these IDs; also refreshes the index space.
    virtual int deviceCount(uint16_t vendorId, uint16_t productId) = 0;
    // The USB product string (8-bit) of device index; false when it cannot be read.
    virtual bool productString(int index, uint16_t vendorId, uint16_t productId, std::string &product) = 0;
    virtual bool open(int index, uint16_t vendorId, uint16_t productId, HidHandle &handle) = 0;
    virtual bool devicePath(HidHandle handle, std::string &path) = 0;
    virtual void setTimeouts(HidHandle handle, unsigned getReportMs, unsigned setReportMs) = 0;
    virtual int inputReportLength(HidHandle handle) = 0;
    virtual int outputReportLength(HidHandle handle) = 0;
    // GET_REPORT on the control pipe; buffer[0] names the report. Bytes the device does
    // not send are left as they were.
    virtual bool getInputReport(HidHandle handle, uint8_t *buffer, int length) = 0;
    virtual bool sendOutputReport(HidHandle handle, const uint8_t *buffer, int length) = 0;
    virtual bool isOpened(HidHandle handle) = 0;
    virtual void close(HidHandle handle) = 0;

    // A descriptor that becomes readable when device changes are pending (-1: none), so
    // an event loop can watch it; takeDeviceChanges() then collects them.
    virtual int changeNotifierFd() const { return -1; }
    virtual std::vector<DeviceChange> takeDeviceChanges() { return {}; }
};

} // namespace vl
