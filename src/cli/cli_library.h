#pragma once

#include <string>
#include <vector>

// The record library commands of the command-line tool: "library import|list|export|history|verify".
// args[0] is "library". Returns the exit code.
int runLibraryCommand(const std::vector<std::string> &args);
