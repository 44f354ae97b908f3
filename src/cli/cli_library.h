#pragma once

#include <QString>

#include <string>
#include <vector>

// The record library commands of the command-line tool: "library import|list|export|history|verify".
// args[0] is "library". Returns the exit code.
int runLibraryCommand(const std::vector<std::string> &args);

// The library other commands use: the command line's URL, else $VENTROLOG_LIBRARY, else the
// window's setting, else the default file.
QString cliLibraryUrl(const QString &commandLine);
// A PostgreSQL password asked on the terminal; empty without one.
QString askLibraryPassword(const QString &url);
// The library's record of a logger command run by the device commands, in the library the
// library commands use (libraryUrl, else $VENTROLOG_LIBRARY, the setting, the default file).
// A saved download (recordPath given) is archived as the window archives it, which records
// it; the other commands record their event. Warns on stderr and returns false when the
// library could not take it.
bool recordLoggerCommand(const std::string &libraryUrl, const char *kind, const std::string &serial,
                         const std::string &recordPath = {});
