// A transport that lets one call at a time through to the transport it wraps, so the window
// and a worker thread (hands-free downloads) can share one bus. Each call is one exchange;
// keeping a conversation with one logger whole is up to the callers.
#pragma once

#include "device/hid_transport.h"

#include <mutex>

namespace vl {

class SerializedTransport : public HidTransport {
  public:
    explicit SerializedTransport(HidTransport &inner) : inner_(inner) {}

    HidTransport &inner() { return inner_; }
    // Runs f with the bus to itself (the demo's unplug and replug).
    template <class F> void locked(F &&f) {
        std::lock_guard lock(mutex_);
        f();
    }

    int deviceCount(uint16_t vendorId, uint16_t productId) override {
        std::lock_guard lock(mutex_);
        return inner_.deviceCount(vendorId, productId);
    }
    bool productString(int index, uint16_t vendorId, uint16_t productId, std::string &product) override {
        std::lock_guard lock(mutex_);
        return inner_.productString(index, vendorId, productId, product);
    }
    bool open(int index, uint16_t vendorId, uint16_t productId, HidHandle &handle) override {
        std::lock_guard lock(mutex_);
        return inner_.open(index, vendorId, productId, handle);
    }
    bool devicePath(HidHandle handle, std::string &path) override {
        std::lock_guard lock(mutex_);
        return inner_.devicePath(handle, path);
    }
    void setTimeouts(HidHandle handle, unsigned getReportMs, unsigned setReportMs) override {
        std::lock_guard lock(mutex_);
        inner_.setTimeouts(handle, getReportMs, setReportMs);
    }
    int inputReportLength(HidHandle handle) override {
        std::lock_guard lock(mutex_);
        return inner_.inputReportLength(handle);
    }
    int outputReportLength(HidHandle handle) override {
        std::lock_guard lock(mutex_);
        return inner_.outputReportLength(handle);
    }
    bool getInputReport(HidHandle handle, uint8_t *buffer, int length) override {
        std::lock_guard lock(mutex_);
        return inner_.getInputReport(handle, buffer, length);
    }
    bool sendOutputReport(HidHandle handle, const uint8_t *buffer, int length) override {
        std::lock_guard lock(mutex_);
        return inner_.sendOutputReport(handle, buffer, length);
    }
    bool isOpened(HidHandle handle) override {
        std::lock_guard lock(mutex_);
        return inner_.isOpened(handle);
    }
    void close(HidHandle handle) override {
        std::lock_guard lock(mutex_);
        inner_.close(handle);
    }
    int changeNotifierFd() const override { return inner_.changeNotifierFd(); }
    std::vector<DeviceChange> takeDeviceChanges() override {
        std::lock_guard lock(mutex_);
        return inner_.takeDeviceChanges();
    }

  private:
    HidTransport &inner_;
    std::mutex mutex_;
};

} // namespace vl
