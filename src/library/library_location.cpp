#include "library/library_location.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace vl {

namespace {

// In the window's language; the command-line tool installs no translation and stays English.
QString locationText(const char *text) {
    return QCoreApplication::translate("LibraryLocation", text);
}

} // namespace

QString defaultLibraryPath() {
    // The generic data folder, so the file sits at the same place whatever the
    // application and organisation names are set to.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("Ventrolog/library.sqlite"));
}

QString demoLibraryPath() {
    // The demo file sits in the same folder as the default library, so both move together with the
    // data location.
    return QFileInfo(defaultLibraryPath()).dir().filePath(QStringLiteral("demo-library.sqlite"));
}

QString LibraryLocation::displayUrl() const {
    if (engine == Engine::Sqlite)
        return sqlitePath;
    if (engine != Engine::Postgres)
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    if (!user.isEmpty())
        url.setUserName(user);
    QUrlQuery query;
    // A socket folder cannot be a URL authority, so it travels as the host query option, which
    // parseLibraryLocation reads back into host.
    if (host.startsWith(QLatin1Char('/')))
        query.addQueryItem(QStringLiteral("host"), host);
    else if (!host.isEmpty())
        url.setHost(host);
    // Zero or -1 means no port, so none is written and the server's default applies.
    if (port > 0)
        url.setPort(port);
    url.setPath(QLatin1Char('/') + database);
    if (!sslMode.isEmpty())
        query.addQueryItem(QStringLiteral("sslmode"), sslMode);
    url.setQuery(query);
    QString text = url.toString(QUrl::RemovePassword);
    // QUrl writes an empty authority as "postgresql:/db"; libpq and people expect "///".
    if (url.host().isEmpty() && user.isEmpty() && port <= 0)
        text.replace(QStringLiteral("postgresql:/"), QStringLiteral("postgresql:///"));
    return text;
}

LibraryLocation parseLibraryLocation(const QString &text) {
    LibraryLocation loc;
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        loc.error = locationText(QT_TRANSLATE_NOOP("LibraryLocation", "no library given"));
        return loc;
    }
    const QString lower = t.toLower();
    if (lower.startsWith(QLatin1String("postgresql://")) || lower.startsWith(QLatin1String("postgres://"))) {
        const QUrl url(t, QUrl::StrictMode);
        if (!url.isValid()) {
            loc.error = locationText(QT_TRANSLATE_NOOP("LibraryLocation", "not a valid PostgreSQL URL"));
            return loc;
        }
        loc.engine = LibraryLocation::Engine::Postgres;
        loc.user = url.userName();
        loc.password = url.password();
        loc.host = url.host();
        // port(-1) gives -1 when the URL has none, matching LibraryLocation's default; a
        // non-numeric port option later reads as 0 through toInt.
        loc.port = url.port(-1);
        // The path "/ventrolog" yields "ventrolog"; a dbname option read below overrides it.
        loc.database = url.path().mid(1);
        const QUrlQuery query(url);
        for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
            if (key == QLatin1String("host"))
                loc.host = value;
            else if (key == QLatin1String("port"))
                loc.port = value.toInt();
            else if (key == QLatin1String("sslmode"))
                loc.sslMode = value;
            else if (key == QLatin1String("user"))
                loc.user = value;
            else if (key == QLatin1String("dbname"))
                loc.database = value;
            else {
                // Engine is reset so isValid() is false even though some fields are already
                // filled.
                loc.engine = LibraryLocation::Engine::None;
                loc.error = locationText(QT_TRANSLATE_NOOP("LibraryLocation", "unknown URL option \"%1\"")).arg(key);
                return loc;
            }
        }
        if (loc.database.isEmpty()) {
            loc.engine = LibraryLocation::Engine::None;
            loc.error = locationText(QT_TRANSLATE_NOOP("LibraryLocation", "the URL names no database"));
        }
        return loc;
    }
    loc.engine = LibraryLocation::Engine::Sqlite;
    if (lower.startsWith(QLatin1String("sqlite://")))
        loc.sqlitePath = QUrl(QStringLiteral("file://") + t.mid(9)).toLocalFile();
    else if (lower.startsWith(QLatin1String("file://")))
        loc.sqlitePath = QUrl(t).toLocalFile();
    else if (lower.contains(QLatin1String("://"))) {
        loc.engine = LibraryLocation::Engine::None;
        loc.error = locationText(QT_TRANSLATE_NOOP("LibraryLocation", "unknown library URL scheme"));
        return loc;
    } else
        loc.sqlitePath = t;
    // A relative path is resolved against the current folder at parse time, so "lib.sqlite" typed
    // in /home/u becomes "/home/u/lib.sqlite".
    if (loc.sqlitePath.isEmpty()) {
        loc.engine = LibraryLocation::Engine::None;
        loc.error = locationText(QT_TRANSLATE_NOOP("LibraryLocation", "the URL names no file"));
    } else
        loc.sqlitePath = QDir::cleanPath(QDir::current().absoluteFilePath(loc.sqlitePath));
    return loc;
}

QString chooseLibraryUrl(const QString &commandLine, const QString &setting) {
    if (!commandLine.isEmpty())
        return commandLine;
    // An empty variable counts as unset and falls through to the setting.
    const QString env = qEnvironmentVariable("VENTROLOG_LIBRARY");
    if (!env.isEmpty())
        return env;
    if (!setting.isEmpty())
        return setting;
    return defaultLibraryPath();
}

} // namespace vl
