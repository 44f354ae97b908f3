// The hidapi backend's own logic: report lengths from descriptors and device-change events.
#include "device/device_change_event.h"
#include "device/hidapi_transport.h"
#include "device/report_descriptor.h"

#include <gtest/gtest.h>

#include <vector>

namespace vl {
namespace {

// Passes the vector as a pointer and a size. For the empty case `data()` may be null with a size
// of zero, so the parser has to accept that pair.
ReportLengths lengths(const std::vector<uint8_t> &d) {
    return reportLengthsFromDescriptor(d.data(), d.size());
}

// Each case is a descriptor with the input and output lengths it should yield. Per the test's
// name, these lengths include the report ID byte. The cases run from several IDs down to
// malformed, oversized and empty input.
TEST(ReportDescriptor, LongestReportPerDirectionWithItsIdByte) {
    const struct {
        const char *name;
        std::vector<uint8_t> bytes;
        int input, output;
    } cases[] = {
        {"vendor reports with IDs",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, // vendor page, application
          0x85, 0x05, 0x95, 0x3F, 0x75, 0x08, 0x26, 0xFF,
          0x00, 0x15, 0x00, 0x09, 0x01, 0x81, 0x02,       // ID 5: 63 in
          0x85, 0x04, 0x95, 0x3F, 0x09, 0x01, 0x91, 0x02, // ID 4: 63 out
          0x85, 0x06, 0x95, 0x20, 0x09, 0x01, 0x81, 0x02, // ID 6: 32 in
          0xC0},
         64,
         64},
        {"no report IDs", {0x75, 0x08, 0x95, 0x40, 0x81, 0x02, 0x95, 0x20, 0x91, 0x02}, 65, 33},
        {"fields of one report add up",
         {0x85, 0x01, 0x75, 0x01, 0x95, 0x10, 0x81, 0x02, 0x75, 0x08, 0x95, 0x1E, 0x81, 0x02},
         33,
         0},
        {"push and pop restore size and count",
         {0x75, 0x08, 0x95, 0x3C, 0xA4, 0x95, 0x02, 0x81, 0x02, 0xB4, 0x91, 0x02},
         3,
         61},
        {"long item skipped", {0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x75, 0x08, 0x95, 0x04, 0x81, 0x02}, 5, 0},
        {"four-byte count", {0x75, 0x08, 0x97, 0x3C, 0x00, 0x00, 0x00, 0x81, 0x02}, 61, 0},
        {"truncated item stops the walk", {0x75, 0x08, 0x95, 0x10, 0x81, 0x02, 0x96, 0x20}, 17, 0},
        {"absurd count is bounded", {0x75, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x81, 0x02}, 65536, 0},
        {"empty", {}, 0, 0},
    };
    // Every case runs even after an earlier one fails, and the name streamed with each expectation
    // says which case broke.
    for (const auto &c : cases) {
        ReportLengths r = lengths(c.bytes);
        EXPECT_EQ(r.input, c.input) << c.name;
        EXPECT_EQ(r.output, c.output) << c.name;
    }
}

// Only "add" and "remove" on the hidraw subsystem with a non-empty node become a change. Other
// actions, other subsystems and an empty node give a result that tests false.
TEST(DeviceChangeEvent, HidrawAddAndRemoveOnly) {
    using K = DeviceChangeKind;
    EXPECT_EQ(deviceChangeFromEvent("add", "hidraw", "/dev/hidraw3"),
              (DeviceChange{K::Arrival, "/dev/hidraw3"}));
    EXPECT_EQ(deviceChangeFromEvent("remove", "hidraw", "/dev/hidraw3"),
              (DeviceChange{K::Removal, "/dev/hidraw3"}));
    EXPECT_FALSE(deviceChangeFromEvent("change", "hidraw", "/dev/hidraw3"));
    EXPECT_FALSE(deviceChangeFromEvent("bind", "hidraw", "/dev/hidraw3"));
    EXPECT_FALSE(deviceChangeFromEvent("add", "usb", "/dev/bus/usb/001/004"));
    EXPECT_FALSE(deviceChangeFromEvent("add", "hidraw", ""));
}

// No logger is attached here: the backend must come up, find nothing and fail cleanly.
TEST(HidapiTransport, WithoutLoggersFindsNothingAndFailsCleanly) {
    // A default-built transport with none of the loggers' vendor/product pairs attached. The
    // queries must report nothing, and every call on the unset handle must fail.
    HidapiTransport t;
    EXPECT_EQ(t.deviceCount(0x10C4, 0x82CD), 0);
    std::string s;
    EXPECT_FALSE(t.productString(0, 0x10C4, 0x82CD, s));
    // `open` fails, so `h` keeps `kNoHandle` and every call below runs on that value.
    HidHandle h = kNoHandle;
    EXPECT_FALSE(t.open(0, 0x10C4, 0x82CD, h));
    uint8_t buf[65] = {5};
    EXPECT_FALSE(t.getInputReport(h, buf, 65));
    EXPECT_FALSE(t.sendOutputReport(h, buf, 65));
    EXPECT_FALSE(t.isOpened(h));
    EXPECT_EQ(t.inputReportLength(h), 0);
    // Closing the no-handle value must do nothing harmful.
    t.close(h);
    // Passes if no change is queued or a change notifier descriptor is open, so the test holds
    // whether or not a change watch is running.
    EXPECT_TRUE(t.takeDeviceChanges().empty() || t.changeNotifierFd() >= 0);
    // A node that does not exist yields an empty descriptor.
    EXPECT_TRUE(readHidrawReportDescriptor("/dev/hidraw-none").empty());
}

} // namespace
} // namespace vl
