// The HID transport on hidapi's hidraw backend, with arrivals and removals from a udev
// monitor on the hidraw subsystem.
#pragma once

#include "device/hid_transport.h"

#include <map>
#include <string>
#include <vector>

struct hid_device_;
struct udev;
struct udev_monitor;

namespace vl {

// Watches hidraw nodes come and go. Uses udevd's events when udevd runs, else the
// kernel's own, which carry the same action and node name.
class UdevMonitor {
  public:
    UdevMonitor();
    ~UdevMonitor();
    UdevMonitor(const UdevMonitor &) = delete;
    UdevMonitor &operator=(const UdevMonitor &) = delete;

    // Readable when events are pending; -1 when no monitor could be set up.
    int fd() const;
    // Every pending event, without blocking.
    std::vector<DeviceChange> take();

  private:
    struct udev *udev_ = nullptr;
    struct udev_monitor *monitor_ = nullptr;
};

class HidapiTransport : public HidTransport {
  public:
    HidapiTransport();
    ~HidapiTransport() override;
    HidapiTransport(const HidapiTransport &) = delete;
    HidapiTransport &operator=(const HidapiTransport &) = delete;

    int deviceCount(uint16_t vendorId, uint16_t productId) override;
    bool productString(int index, uint16_t vendorId, uint16_t productId, std::string &product) override;
    bool open(int index, uint16_t vendorId, uint16_t productId, HidHandle &handle) override;
    bool devicePath(HidHandle handle, std::string &path) override;
    // hidraw has no per-request time-outs: GET_REPORT waits for the kernel's control
    // time-out and a write for the interrupt endpoint. Kept for the record only.
    void setTimeouts(HidHandle handle, unsigned getReportMs, unsigned setReportMs) override;
    int inputReportLength(HidHandle handle) override;
    int outputReportLength(HidHandle handle) override;
    bool getInputReport(HidHandle handle, uint8_t *buffer, int length) override;
    bool sendOutputReport(HidHandle handle, const uint8_t *buffer, int length) override;
    bool isOpened(HidHandle handle) override;
    void close(HidHandle handle) override;
    int changeNotifierFd() const override { return monitor_.fd(); }
    std::vector<DeviceChange> takeDeviceChanges() override { return monitor_.take(); }

  private:
    struct Found {
        std::string path;
        std::string product;
        bool hasProduct = false;
    };
    struct Opened {
        hid_device_ *device;
        std::string path;
        int inputLength;
        int outputLength;
    };
    Opened *find(HidHandle handle);

    std::vector<Found> found_;
    std::map<HidHandle, Opened> opened_;
    HidHandle next_ = 1;
    UdevMonitor monitor_;
};

// The report descriptor of a hidraw node (/dev/hidrawN): from sysfs, else by ioctl.
// Empty when neither works.
std::vector<uint8_t> readHidrawReportDescriptor(const std::string &devnode);

} // namespace vl
