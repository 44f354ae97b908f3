#include "cli_device.h"

#include <iostream>

bool isDeviceCommand(const std::string& name)
{
    return name == "list" || name == "status" || name == "params" || name == "set-time" || name == "stop" ||
           name == "download";
}

int runDeviceCommand(const std::vector<std::string>&)
{
    std::cerr << "Logger commands are not available in this build.\n";
    return 1;
}
