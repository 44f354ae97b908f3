// How the command-line tool finds and opens the record library: shared by the library and
// the study commands.
#pragma once

#include <QString>

// Asks on the terminal with the echo off; nothing when there is no terminal to ask on.
QString askPassword(const QString &url);
// The URL Tools > Library Settings stores, in the desktop program's settings file.
QString librarySetting();
