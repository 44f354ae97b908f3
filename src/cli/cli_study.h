#pragma once

#include <string>
#include <vector>

// The mapping-study commands of the command-line tool: "study stats|save|list|export".
// args[0] is "study". Returns the exit code.
int runStudyCommand(const std::vector<std::string> &args);
