/*
 * Turns a hot-plug event into a DeviceChange. Only hidraw events with a device node count, "add"
 * gives Arrival, "remove" gives Removal, and anything else gives nothing.
 */
#include "device/device_change_event.h"

namespace vl {

std::optional<DeviceChange> deviceChangeFromEvent(std::string_view action, std::string_view subsystem,
                                                  std::string_view devnode) {
    if (subsystem != "hidraw" || devnode.empty())
        return std::nullopt;
    if (action == "add")
        return DeviceChange{DeviceChangeKind::Arrival, std::string(devnode)};
    if (action == "remove")
        return DeviceChange{DeviceChangeKind::Removal, std::string(devnode)};
    return std::nullopt;
}

} // namespace vl
