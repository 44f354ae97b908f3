/*
 * Implements the HID transport on hidapi for Linux hidraw nodes. deviceCount snapshots
 * hid_enumerate into found_, whose positions are the indices productString and open accept. open
 * turns a stored path into a hid_device, measures its reports from the node's report descriptor
 * and files it in opened_ under a fresh integer handle. Every other call looks its handle up
 * there, so an unknown or closed handle fails or reads 0. UdevMonitor drains hidraw add and remove
 * events without blocking, for an event loop watching its descriptor. The constructor calls
 * hid_init, and the destructor closes each open device before hid_exit.
 */
#include "device/hidapi_transport.h"

#include "device/device_change_event.h"
#include "device/report_descriptor.h"

#include <hidapi.h>
#include <libudev.h>

#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace vl {

namespace {

// Encodes each code point in one to four UTF-8 bytes according to its range. U+00E9 becomes 0xC3
// 0xA9 (0xC0 | 233>>6, 0x80 | 233&0x3F). A null pointer gives an empty string.
std::string utf8(const wchar_t *w) {
    std::string out;
    for (; w && *w; ++w) {
        auto c = static_cast<uint32_t>(*w);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

std::vector<uint8_t> readHidrawReportDescriptor(const std::string &devnode) {
    // "/dev/hidraw3" gives "hidraw3". With no slash, find_last_of returns npos, npos + 1 wraps to
    // 0, and the whole string is kept.
    std::string node = devnode.substr(devnode.find_last_of('/') + 1);
    if (node.starts_with("hidraw")) {
        std::ifstream in("/sys/class/hidraw/" + node + "/device/report_descriptor", std::ios::binary);
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        // An unreadable or empty sysfs file falls through to the ioctl route.
        if (!bytes.empty())
            return bytes;
    }
    // This route serves nodes not named hidraw* and nodes whose sysfs file yields nothing.
    int fd = ::open(devnode.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::vector<uint8_t> out;
    int size = 0;
    struct hidraw_report_descriptor desc {};
    // The size must fit desc.value, which holds HID_MAX_DESCRIPTOR_SIZE bytes. A failed or
    // out-of-range query returns an empty vector.
    if (::ioctl(fd, HIDIOCGRDESCSIZE, &size) == 0 && size > 0 && size <= HID_MAX_DESCRIPTOR_SIZE) {
        desc.size = static_cast<uint32_t>(size);
        if (::ioctl(fd, HIDIOCGRDESC, &desc) == 0)
            out.assign(desc.value, desc.value + size);
    }
    ::close(fd);
    return out;
}

// ---- UdevMonitor -------------------------------------------------------------------

UdevMonitor::UdevMonitor() {
    // Any failure here leaves monitor_ null, so fd() returns -1 and take() returns nothing.
    udev_ = udev_new();
    if (!udev_)
        return;
    // Without udevd nobody relays "udev" events; the kernel's netlink group still has them.
    const char *source = ::access("/run/udev/control", F_OK) == 0 ? "udev" : "kernel";
    monitor_ = udev_monitor_new_from_netlink(udev_, source);
    // Only hidraw devices are matched. If any step fails, the half-built monitor is released.
    if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
        if (monitor_)
            udev_monitor_unref(monitor_);
        monitor_ = nullptr;
        return;
    }
    // Non-blocking, so the receive loop in take() ends when the queue is empty instead of waiting.
    int fd = udev_monitor_get_fd(monitor_);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

UdevMonitor::~UdevMonitor() {
    if (monitor_)
        udev_monitor_unref(monitor_);
    if (udev_)
        udev_unref(udev_);
}

int UdevMonitor::fd() const {
    return monitor_ ? udev_monitor_get_fd(monitor_) : -1;
}

std::vector<DeviceChange> UdevMonitor::take() {
    std::vector<DeviceChange> out;
    if (!monitor_)
        return out;
    // Receives until no event is pending. deviceChangeFromEvent decides which events become
    // changes, absent strings are passed as empty, and each device is released after use.
    while (struct udev_device *dev = udev_monitor_receive_device(monitor_)) {
        const char *action = udev_device_get_action(dev);
        const char *subsystem = udev_device_get_subsystem(dev);
        const char *node = udev_device_get_devnode(dev);
        if (auto change =
                deviceChangeFromEvent(action ? action : "", subsystem ? subsystem : "", node ? node : ""))
            out.push_back(*change);
        udev_device_unref(dev);
    }
    return out;
}

// ---- HidapiTransport ----------------------------------------------------------------

HidapiTransport::HidapiTransport() {
    hid_init();
}

HidapiTransport::~HidapiTransport() {
    for (auto &[h, o] : opened_)
        hid_close(o.device);
    hid_exit();
}

int HidapiTransport::deviceCount(uint16_t vendorId, uint16_t productId) {
    // Rebuilding found_ on every call is what makes indices from the previous count stale. A
    // device with no path is kept with an empty path.
    found_.clear();
    hid_device_info *list = hid_enumerate(vendorId, productId);
    for (hid_device_info *d = list; d; d = d->next) {
        Found f;
        f.path = d->path ? d->path : "";
        f.hasProduct = d->product_string != nullptr;
        f.product = utf8(d->product_string);
        found_.push_back(std::move(f));
    }
    hid_free_enumeration(list);
    return static_cast<int>(found_.size());
}

// The IDs are ignored, since the index refers to the last snapshot. An empty product string still
// counts when enumeration supplied one.
bool HidapiTransport::productString(int index, uint16_t, uint16_t, std::string &product) {
    if (index < 0 || static_cast<size_t>(index) >= found_.size() || !found_[index].hasProduct)
        return false;
    product = found_[static_cast<size_t>(index)].product;
    return true;
}

bool HidapiTransport::open(int index, uint16_t, uint16_t, HidHandle &handle) {
    if (index < 0 || static_cast<size_t>(index) >= found_.size())
        return false;
    const std::string &path = found_[static_cast<size_t>(index)].path;
    hid_device *dev = hid_open_path(path.c_str());
    if (!dev)
        return false;
    // The descriptor is read from the same path. A direction whose length comes back 0 gets
    // kFallbackReportLength.
    std::vector<uint8_t> desc = readHidrawReportDescriptor(path);
    ReportLengths lengths = reportLengthsFromDescriptor(desc.data(), desc.size());
    Opened o{dev, path, lengths.input ? lengths.input : kFallbackReportLength,
             lengths.output ? lengths.output : kFallbackReportLength};
    // Handles count up from 1 and this object never reuses one, so none equals kNoHandle.
    handle = next_++;
    opened_[handle] = std::move(o);
    return true;
}

HidapiTransport::Opened *HidapiTransport::find(HidHandle handle) {
    auto it = opened_.find(handle);
    return it == opened_.end() ? nullptr : &it->second;
}

bool HidapiTransport::devicePath(HidHandle handle, std::string &path) {
    Opened *o = find(handle);
    if (!o)
        return false;
    path = o->path;
    return true;
}

void HidapiTransport::setTimeouts(HidHandle, unsigned, unsigned) {}

// Returns 0 for an unknown handle; HidLink clamps lengths to its buffer.
int HidapiTransport::inputReportLength(HidHandle handle) {
    Opened *o = find(handle);
    return o ? o->inputLength : 0;
}

int HidapiTransport::outputReportLength(HidHandle handle) {
    Opened *o = find(handle);
    return o ? o->outputLength : 0;
}

bool HidapiTransport::getInputReport(HidHandle handle, uint8_t *buffer, int length) {
    Opened *o = find(handle);
    // length must cover at least buffer[0], the report ID that names the report.
    if (!o || length < 1)
        return false;
    // hid_get_input_report returns -1 on error and otherwise the byte count, so any count, a short
    // one included, counts as success.
    return hid_get_input_report(o->device, buffer, static_cast<size_t>(length)) >= 0;
}

bool HidapiTransport::sendOutputReport(HidHandle handle, const uint8_t *buffer, int length) {
    Opened *o = find(handle);
    if (!o || length < 1)
        return false;
    // As with reads, any non-negative count from hid_write counts as success.
    return hid_write(o->device, buffer, static_cast<size_t>(length)) >= 0;
}

bool HidapiTransport::isOpened(HidHandle handle) {
    return find(handle) != nullptr;
}

// An unknown handle is ignored, and the entry is erased only after hid_close.
void HidapiTransport::close(HidHandle handle) {
    auto it = opened_.find(handle);
    if (it == opened_.end())
        return;
    hid_close(it->second.device);
    opened_.erase(it);
}

} // namespace vl
