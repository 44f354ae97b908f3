// Where the record library lives: an SQLite file (the default, nothing to set up) or a
// PostgreSQL database named by a URL. A password written into a URL is taken out at once:
// it is handed to the connection and never shown, logged or stored.
#pragma once

#include <QString>

namespace vl {

// The settings key of the library URL (without its password).
constexpr const char *kLibraryUrlKey = "LIBRARY/Url";

struct LibraryLocation {
    enum class Engine { None, Sqlite, Postgres };
    Engine engine = Engine::None;
    QString sqlitePath; // Sqlite
    // Postgres: a host starting with "/" is the folder of the server's Unix socket.
    QString host;
    int port = -1;
    QString database;
    QString user;
    QString password; // only from a URL typed this session; never written anywhere
    QString sslMode;
    QString error; // why the text did not name a library (engine None)

    bool isValid() const { return engine != Engine::None; }
    // The URL without its password, for settings, messages and the audit trail.
    QString displayUrl() const;
};

// ~/.local/share/Ventrolog/library.sqlite (the XDG data folder).
QString defaultLibraryPath();
// ~/.local/share/Ventrolog/demo-library.sqlite: what demo mode archives, so that emulated
// loggers and demo studies never reach the real archive, which nothing can take back out of.
QString demoLibraryPath();

// Accepts "postgresql://[user[:password]@][host][:port]/database[?host=/socket/dir&sslmode=..]"
// (also "postgres://"), "sqlite:///path/file.sqlite", "file:///path" or a plain file path.
LibraryLocation parseLibraryLocation(const QString &text);

// The library to use: the command-line value if given, else VENTROLOG_LIBRARY, else the
// setting, else the default SQLite file.
QString chooseLibraryUrl(const QString &commandLine, const QString &setting);

} // namespace vl
