// Device arrival and removal from kernel or udev events on the hidraw subsystem.
#pragma once

#include "device/hid_transport.h"

#include <optional>
#include <string_view>

namespace vl {

// "add" and "remove" of a hidraw node become an arrival or removal of its device node
// path, the path the HID layer reports for the device; anything else is no change.
std::optional<DeviceChange> deviceChangeFromEvent(std::string_view action, std::string_view subsystem,
                                                  std::string_view devnode);

} // namespace vl
