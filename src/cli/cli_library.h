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
