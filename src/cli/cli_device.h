#pragma once

#include <string>
#include <vector>

// Logger commands of the command-line tool (list, status, params, set-time, stop, download).
// args are all arguments after the program name. Returns the process exit code.
int runDeviceCommand(const std::vector<std::string> &args);
bool isDeviceCommand(const std::string &name);
// The models of --demo=1,4,8 (appended); false, with the reason on stderr, for an unknown one.
bool parseDemoModels(const std::string &list, std::vector<int> &models);
