// The language of the window: the system's (QLocale::system().uiLanguages(), which follows
// LANGUAGE, LC_ALL, LC_MESSAGES and LANG) unless View > Language chose one, kept in the
// settings store. Only the window's texts change; files, printouts and the command-line
// tool stay English, since sites compare them.
#pragma once

#include <QString>
#include <QStringList>

class QSettings;
class QTranslator;

class UiLanguage {
  public:
    // Settings value: "" follows the system, otherwise one of the codes below.
    static constexpr const char *kSettingsKey = "VIEW/Language";

    struct Choice {
        const char *code; // "" for the system's language
        const char *name; // shown in the menu in its own language; "System" is translated
    };
    static const Choice kChoices[4];

    // The code the window shows for a stored choice: "de", "zh_CN" or "en". With no choice,
    // the first of the user's languages that has a translation; English when none has.
    static QString resolve(const QString &choice, const QStringList &uiLanguages);

    static QString stored(const QSettings &store);
    static void store(QSettings &store, const QString &choice);

    // Installs the window's and Qt's own translations (standard buttons) and the decimal
    // separator of its numbers on screen for the code;
    // replaces the ones installed before. False when the window's translation is missing
    // (English needs none).
    static bool install(const QString &code);

    // Under a Chinese locale the CJK face comes first in the font fallback; WenQuanYi Micro
    // Hei maps the degree signs (℃, ℉) to empty outlines, which then showed blank. DejaVu Sans
    // draws them: it goes before the CJK face, which still draws the Han characters.
    static void preferFacesWithDegreeSigns();
};
