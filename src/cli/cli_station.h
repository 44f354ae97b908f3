#pragma once

#include <string>
#include <vector>

// `station`: hands-free downloads without a window, until Ctrl+C, SIGTERM or --count. args are
// all arguments after the program name. Returns the exit code.
int runStationCommand(const std::vector<std::string> &args);
