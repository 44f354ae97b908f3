#pragma once

#include <string>
#include <vector>

// Logger commands of the command-line tool (list, status, params, set-time, stop, download).
// args are all arguments after the program name. Returns the process exit code.
int runDeviceCommand(const std::vector<std::string> &args);
bool isDeviceCommand(const std::string &name);
