#include "app/ui_language.h"

#include "controls/window_locale.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>
#include <memory>

const UiLanguage::Choice UiLanguage::kChoices[4] = {
    {"", QT_TRANSLATE_NOOP("UiLanguage", "System")},
    {"en", "English"},
    {"de", "Deutsch"},
    {"zh_CN", "简体中文"},
};

namespace {

// The translations the program ships, in the form the .qm files are named.
const char *const kTranslated[] = {"de", "zh_CN"};

std::unique_ptr<QTranslator> &windowTranslator() {
    static std::unique_ptr<QTranslator> t;
    return t;
}

std::unique_ptr<QTranslator> &qtTranslator() {
    static std::unique_ptr<QTranslator> t;
    return t;
}

// "de-DE" and "de_AT" both take German; Chinese is Simplified unless the tag names
// Traditional script or a Traditional region.
QString shippedFor(QString tag) {
    tag.replace(QLatin1Char('_'), QLatin1Char('-'));
    const QString lang = tag.section(QLatin1Char('-'), 0, 0).toLower();
    if (lang == QLatin1String("en"))
        return QStringLiteral("en");
    if (lang == QLatin1String("de"))
        return QStringLiteral("de");
    if (lang == QLatin1String("zh")) {
        const QString rest = tag.section(QLatin1Char('-'), 1).toLower();
        if (rest.contains(QLatin1String("hant")) || rest.contains(QLatin1String("tw")) ||
            rest.contains(QLatin1String("hk")) || rest.contains(QLatin1String("mo")))
            return {};
        return QStringLiteral("zh_CN");
    }
    return {};
}

} // namespace

QString UiLanguage::resolve(const QString &choice, const QStringList &uiLanguages) {
    for (const char *code : kTranslated)
        if (choice == QLatin1String(code))
            return choice;
    if (choice == QLatin1String("en"))
        return choice;
    for (const QString &tag : uiLanguages) {
        const QString code = shippedFor(tag);
        if (!code.isEmpty())
            return code;
    }
    return QStringLiteral("en");
}

QString UiLanguage::stored(const QSettings &store) {
    return store.value(QLatin1String(kSettingsKey)).toString();
}

void UiLanguage::store(QSettings &store, const QString &choice) {
    store.setValue(QLatin1String(kSettingsKey), choice);
}

bool UiLanguage::install(const QString &code) {
    // Numbers on screen take the language's decimal separator with its words.
    vl::WindowLocale::setLanguage(code);
    for (auto *slot : {&windowTranslator(), &qtTranslator()})
        if (*slot) {
            QCoreApplication::removeTranslator(slot->get());
            slot->reset();
        }
    auto window = std::make_unique<QTranslator>();
    if (!window->load(QStringLiteral(":/i18n/ventrolog_%1.qm").arg(code)))
        // English shows the source texts; its catalogue only gives the counted ones their singular.
        return code == QLatin1String("en");
    QCoreApplication::installTranslator(window.get());
    windowTranslator() = std::move(window);
    if (code == QLatin1String("en"))
        return true;

    // Qt's own texts (OK, Cancel, the file dialog); a system without them keeps English there.
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_%1").arg(code), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt.get());
        qtTranslator() = std::move(qt);
    }
    return true;
}

void UiLanguage::preferFacesWithDegreeSigns() {
    const QString dejaVu = QStringLiteral("DejaVu Sans");
    // The faces the pages and lists ask for; the ones that lack the signs fall back here first.
    for (const char *family : {"Liberation Sans", "Liberation Mono", "Verdana", "Arial",
                               "Microsoft Sans Serif", "Courier New", "SimSun", "WenQuanYi Micro Hei"})
        QFont::insertSubstitution(QString::fromLatin1(family), dejaVu);
    QFont font = QApplication::font();
    font.setFamilies({dejaVu, font.family()});
    QApplication::setFont(font);
}
