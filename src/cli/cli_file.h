#pragma once

#include <string>
#include <vector>

// Record-file commands of the command-line tool (info, export). Returns the exit code.
int runFileCommand(const std::vector<std::string> &args);
bool isFileCommand(const std::string &name);
