/*
 * Provides the password prompt and the desktop setting lookup the command-line commands share.
 * askPassword reads one line from the terminal with echo turned off and returns an empty string
 * without a terminal. librarySetting reads the library URL from the program's INI settings and
 * returns empty when it is not set.
 */
#include "cli/cli_library_open.h"

#include "library/library_location.h"

#include <QSettings>

#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

QString askPassword(const QString &url) {
    if (!::isatty(STDIN_FILENO))
        return {};
    std::cerr << "Password for " << url.toStdString() << ": " << std::flush;
    termios old{};
    ::tcgetattr(STDIN_FILENO, &old);
    termios quiet = old;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    std::string line;
    std::getline(std::cin, line);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &old);
    std::cerr << "\n";
    QString password = QString::fromStdString(line);
    // Clears the std::string's buffer; the returned QString keeps its own copy.
    std::fill(line.begin(), line.end(), '\0');
    return password;
}

QString librarySetting() {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Fennick"),
                    QStringLiteral("QD_ENU"));
    return store.value(QLatin1String(vl::kLibraryUrlKey)).toString();
}
