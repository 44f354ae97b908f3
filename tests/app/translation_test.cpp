// The window's languages: the catalogues are complete and sound, the real window shows them,
// the language follows the system unless chosen, and files stay English under any language.
#include "app/application.h"
#include "app/main_window.h"
#include "app/ui_language.h"
#include "browser/data_view_page.h"
#include "browser/summary_panel.h"
#include "cellar_record.h"
#include "controls/report_list.h"
#include "device/logger_emulator.h"
#include "dialogs/set_param_rules.h"
#include "model/record_file.h"
#include "scripted_window.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// One message of a catalogue. Context and source come from the message, and type is the
// translation's type attribute.
struct Entry {
    QString context, source, translation, type;
};

// Every message of a .ts file; an empty list when it cannot be read.
std::vector<Entry> readCatalogue(const QString &path, QString *language) {
    // A file that cannot be opened gives an empty list. The size check in the test then fails for
    // it.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::vector<Entry> entries;
    QXmlStreamReader xml(&file);
    QString context;
    Entry e;
    bool numerus = false;
    // Reads only the elements that start something. Context names, messages and translations
    // arrive in document order, so the current context and entry carry over between elements.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("TS"))
            *language = xml.attributes().value(QLatin1String("language")).toString();
        else if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("message")) {
            // Starts a new entry under the latest context name. The numerus flag decides how the
            // translation is read.
            e = Entry{context, {}, {}, {}};
            numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (xml.name() == QLatin1String("source"))
            e.source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            // For a counted text the translation's own text is not read. The reader goes on into
            // its numerusform children, and each of them adds an entry with the same source and
            // type.
            e.type = xml.attributes().value(QLatin1String("type")).toString();
            // A counted text has one form per plural; each is checked as an entry.
            if (!numerus) {
                e.translation = xml.readElementText();
                entries.push_back(e);
            }
        } else if (xml.name() == QLatin1String("numerusform")) {
            e.translation = xml.readElementText();
            entries.push_back(e);
        }
    }
    // An XML error also fails the calling test, even when some entries were read.
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

// Collects the "%" plus one digit placeholders. For example, "%1 of %2" gives {%1, %2}. "%n" has
// no digit and is not collected.
QSet<QString> placeholders(const QString &s) {
    QSet<QString> found;
    static const QRegularExpression re(QStringLiteral("%\\d"));
    for (auto it = re.globalMatch(s); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

// Accelerator marks: "&" not doubled.
int accelerators(QString s) {
    // Removes doubled ampersands first. So "Save && E&xit" counts 1, and "&&&x" becomes "&x" and
    // counts 1.
    return s.remove(QStringLiteral("&&")).count(QLatin1Char('&'));
}

// For each language, its catalogue file and the exact texts its window must show for the File
// menu, the Data View action and the connect message.
const struct {
    const char *code;
    const char *file;
    const char *fileMenu;
    const char *dataViewPage;
    const char *connected;
} kLanguages[] = {
    {"de", "ventrolog_de.ts", "&Datei", "Datenansicht", "Mit dem Gerät verbunden."},
    {"zh_CN", "ventrolog_zh_CN.ts", "文件(&F)", "数据查看", "已连接到设备。"},
};

TEST(TranslationCatalogue, EveryEntryIsFinishedAndKeepsPlaceholdersAndAccelerators) {
    for (const auto &lang : kLanguages) {
        SCOPED_TRACE(lang.file);
        QString language;
        const std::vector<Entry> entries =
            readCatalogue(QDir(QStringLiteral(VENTROLOG_TRANSLATIONS_DIR)).filePath(lang.file), &language);
        // More than 100 entries also rules out a catalogue that could not be read, which gives
        // none.
        ASSERT_GT(entries.size(), 100u);
        // The catalogue's language may carry a region after the code, so only its start is
        // compared.
        EXPECT_TRUE(language.startsWith(QString::fromLatin1(lang.code))) << language.toStdString();
        for (const Entry &e : entries) {
            const std::string where = (e.context + QStringLiteral(": ") + e.source).toStdString();
            EXPECT_TRUE(e.type.isEmpty()) << where << " is " << e.type.toStdString();
            EXPECT_FALSE(e.translation.trimmed().isEmpty()) << where;
            // Placeholders are compared as sets, so a translation may reorder them but not drop or
            // add any.
            EXPECT_EQ(placeholders(e.translation), placeholders(e.source)) << where;
            EXPECT_EQ(accelerators(e.translation), accelerators(e.source)) << where;
            // Tool tips hold status text and tip split by one newline, so a changed count would
            // split them in the wrong place.
            EXPECT_EQ(e.translation.count(QLatin1Char('\n')), e.source.count(QLatin1Char('\n')))
                << where << ": tool tips are \"status text\\ntip\"";
        }
    }
}

// "1 test archived", not "1 tests": counts take the plural form of the language shown.
TEST(TranslationCatalogue, CountsTakeTheirPluralForms) {
    const struct {
        const char *code;
        int n;
        const char *shown;
    } cases[] = {
        {"en", 1, "1 test archived, 0 already in the library."},
        {"en", 3, "3 tests archived, 0 already in the library."},
        {"de", 1, "1 Test archiviert, 0 bereits in der Bibliothek."},
        {"de", 2, "2 Tests archiviert, 0 bereits in der Bibliothek."},
        {"zh_CN", 1, "已归档 1 个测试，0 个已在库中。"},
    };
    for (const auto &c : cases) {
        // Each case installs its language before translating. The count picks the plural form, and
        // .arg(0) then fills %1.
        ASSERT_TRUE(UiLanguage::install(QString::fromLatin1(c.code)));
        EXPECT_EQ(QCoreApplication::translate("LibraryPage", "%n tests archived, %1 already in the library.",
                                              nullptr, c.n)
                      .arg(0),
                  QString::fromUtf8(c.shown))
            << c.code << " " << c.n;
    }
    // Puts English back so the tests that follow start from it.
    UiLanguage::install(QStringLiteral("en"));
}

struct LanguageCase {
    const char *choice;
    QStringList system;
    const char *shown;
};

TEST(UiLanguage, ChoiceOverridesTheSystemWhichFallsBackToEnglish) {
    // An empty choice takes the first system language that is supported. Region forms reach their
    // language (de_AT gives de, zh-Hans-CN gives zh_CN), but zh-TW does not. Unsupported entries
    // are skipped, so fr-FR then zh-CN gives zh_CN. English counts as a match, so en-GB stops the
    // search before de-DE. An unknown choice gives English.
    const LanguageCase cases[] = {
        {"", {"de-DE", "en-US"}, "de"}, {"", {"de_AT"}, "de"},   {"", {"fr-FR", "zh-CN"}, "zh_CN"},
        {"", {"zh-Hans-CN"}, "zh_CN"},  {"", {"zh-TW"}, "en"},   {"", {"en-GB", "de-DE"}, "en"},
        {"", {"fr-FR"}, "en"},          {"", {}, "en"},          {"en", {"de-DE"}, "en"},
        {"zh_CN", {"de-DE"}, "zh_CN"},  {"de", {"zh-CN"}, "de"}, {"xx", {"fr"}, "en"},
    };
    for (const LanguageCase &c : cases)
        EXPECT_EQ(UiLanguage::resolve(QString::fromLatin1(c.choice), c.system), QString::fromLatin1(c.shown))
            << c.choice << " / " << c.system.join(',').toStdString();
}

// Values the program words itself read in the language; a user's own text never changes.
TEST(ShownParamValue, TranslatesTheProgramsWordsOnly) {
    // Everything below reads German until a later install changes the language.
    ASSERT_TRUE(UiLanguage::install(QStringLiteral("de")));
    const struct {
        const char *name, *value, *shown;
    } cases[] = {
        {"Record Interval", "1 min", "1 Min."},
        {"Record Interval", "12 hour", "12 Std."},
        {"Immediately/Manual", "Immediately 5 Min.", "Sofort 5 Min."},
        {"Immediately/Manual", "Manual", "Manuell"},
        {"Work LED", "Every 10s", "Alle 10 s"},
        {"Alarm Mode", "Slow flash", "Langsam blinken"},
        {"Total Records", "Cycle Record", "Endlosaufzeichnung"},
        {"Total Records", "32512", "32512"},
        {"TEMP Alarm", "Low(T) High(T) ", "Unten(T) Oben(T) "},
        {"HUMI Alarm", "NONE", "KEINE"},
        {"Noise Alarm", "L:40 H:80 dB", "L:40 H:80 dB"},
        {"Test Name", "Manual", "Manual"},
        {"Serial Number", "NONE", "NONE"},
    };
    // Program words are translated only under their own names. "Manual" as a Test Name and "NONE"
    // as a Serial Number stay as they are, and so do numbers.
    for (const auto &c : cases)
        EXPECT_EQ(vl::shownParamValue(QString::fromLatin1(c.name), QString::fromLatin1(c.value)),
                  QString::fromUtf8(c.shown))
            << c.name << ": " << c.value;
    // German parts a number from its unit; the English text stays as the logger software wrote it.
    EXPECT_EQ(vl::durationText(QStringLiteral("14224"), QStringLiteral("1"), 1),
              QStringLiteral("9 Tage 21 Std. 4 Min. "));
    ASSERT_TRUE(UiLanguage::install(QStringLiteral("zh_CN")));
    EXPECT_EQ(vl::shownParamValue(QStringLiteral("Record Interval"), QStringLiteral("1 min")),
              QString::fromUtf8("1 分钟"));
    ASSERT_TRUE(UiLanguage::install(QStringLiteral("en")));
    // The expected texts both fit 14224 minutes: 9 × 1440 = 12960, and the 1264 left are 21 × 60 +
    // 4. German puts a space between each number and its unit.
    EXPECT_EQ(vl::durationText(QStringLiteral("14224"), QStringLiteral("1"), 1),
              QStringLiteral("9Days 21Hours 4Minutes "));
    EXPECT_EQ(vl::shownParamValue(QStringLiteral("Record Interval"), QStringLiteral("1 min")),
              QStringLiteral("1 min"));
}

// Each test gets its own settings file and data folder inside a temporary folder. Windows built in
// one test share the same Application, so choices stored by one window reach the next.
class TranslatedWindowTest : public ::testing::Test {
  protected:
    TranslatedWindowTest() {
        app = std::make_unique<Application>(
            std::make_unique<QSettings>(dir.filePath("QD_ENU.ini"), QSettings::IniFormat));
        app->loadSettings();
        app->initDataFolder(dir.path(), dir.path());
    }
    // Puts English back even when an ASSERT has ended the test early.
    ~TranslatedWindowTest() override { UiLanguage::install(QStringLiteral("en")); }

    QString recordFile() { return writeCellarRecord(dir.path(), 12, 1); }

    // dir is declared before app, so the Application is destroyed before the folder is removed.
    // clock comes before bus, so it is already built when bus is initialised with it.
    QTemporaryDir dir;
    std::unique_ptr<Application> app;
    vl::ManualClock clock;
    vl::EmulatedBus bus{clock};
};

TEST_F(TranslatedWindowTest, TheRealWindowShowsEachLanguage) {
    bus.attach(6);
    for (const auto &lang : kLanguages) {
        SCOPED_TRACE(lang.code);
        // The window is built after the install, so its menus and actions take the texts of that
        // language.
        ASSERT_TRUE(UiLanguage::install(QString::fromLatin1(lang.code)));
        ScriptedWindow f(*app, bus, clock);
        const QList<QAction *> menus = f.menuBar()->actions();
        ASSERT_FALSE(menus.isEmpty());
        EXPECT_EQ(menus.first()->text(), QString::fromUtf8(lang.fileMenu));
        EXPECT_EQ(f.action("DataViewPageAction")->text(), QString::fromUtf8(lang.dataViewPage));
        // The logger session's own messages too.
        f.trigger("ConnectAction");
        EXPECT_TRUE(f.messages.contains(QString::fromUtf8(lang.connected)))
            << f.messages.join('|').toStdString();
        // Disconnects so the next language's window can connect again.
        f.trigger("DisconnectAction");
    }
    ASSERT_TRUE(UiLanguage::install(QStringLiteral("en")));
    ScriptedWindow english(*app, bus, clock);
    EXPECT_EQ(english.menuBar()->actions().first()->text(), QStringLiteral("&File"));
}

// The letter after '&' of a menu text, lower-cased; none for a text without one.
QChar mnemonic(const QString &text) {
    // Reads pairs, so a lone "&" as the last character gives no letter.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        ++i; // "&&" is a plain ampersand
    }
    // None for a text with no single "&". For example, "Save && E&xit" gives 'x', and "A && B"
    // gives none.
    return {};
}

// Alt+letter reaches one item of a menu: no two items of the menu bar or of one menu share a
// letter, in any language. The File menu shows the keys of its commands beside them.
TEST_F(TranslatedWindowTest, EveryMenuGivesEachItemItsOwnLetter) {
    struct Language {
        const char *code;
    } languages[] = {{"en"}, {"de"}, {"zh_CN"}};
    for (const Language &lang : languages) {
        SCOPED_TRACE(lang.code);
        ASSERT_TRUE(UiLanguage::install(QString::fromLatin1(lang.code)));
        ScriptedWindow f(*app, bus, clock);
        // A record open, so that every page's items are in their menus.
        ASSERT_TRUE(f.openRecordFile(recordFile()));
        // The menu bar's own items come first. findChildren then adds every menu below the bar,
        // submenus included, and each is checked on its own.
        std::vector<std::pair<QString, QList<QAction *>>> menus{{QStringLiteral("menu bar"), f.menuBar()->actions()}};
        for (QMenu *m : f.menuBar()->findChildren<QMenu *>())
            menus.emplace_back(m->title(), m->actions());
        for (const auto &[title, actions] : menus) {
            QHash<QChar, QString> taken;
            for (const QAction *a : actions) {
                const QChar letter = mnemonic(a->text());
                // Separators and items without a letter cannot clash, so they are skipped.
                if (a->isSeparator() || letter.isNull())
                    continue;
                EXPECT_FALSE(taken.contains(letter))
                    << title.toStdString() << ": \"" << a->text().toStdString() << "\" and \""
                    << taken.value(letter).toStdString() << "\" share " << QString(letter).toStdString();
                taken.insert(letter, a->text());
            }
        }
        // The File menu's main commands must keep a shortcut in every language, not only a letter.
        for (const char *name : {"OpenAction", "ExportAction", "PrintAction", "ExitAction"})
            EXPECT_FALSE(f.action(name)->shortcut().isEmpty()) << name;
    }
}

TEST_F(TranslatedWindowTest, LanguageMenuRemembersTheChoiceForTheNextStart) {
    ScriptedWindow f(*app, bus, clock);
    // The menu is found by its English title, so this window must show English.
    QMenu *language = nullptr;
    for (QMenu *m : f.findChildren<QMenu *>())
        if (m->title() == QStringLiteral("&Language"))
            language = m;
    ASSERT_NE(language, nullptr);
    QStringList names;
    for (QAction *a : language->actions())
        names << a->text();
    EXPECT_EQ(names, (QStringList{"System", "English", "Deutsch", QString::fromUtf8("简体中文")}));
    // With no choice stored, "System" is the checked item.
    EXPECT_TRUE(language->actions().first()->isChecked());

    // Item 2 is "Deutsch". Choosing it stores "de" and shows a single message that the change
    // takes effect at the next start.
    language->actions().at(2)->trigger();
    EXPECT_EQ(UiLanguage::stored(app->store()), QStringLiteral("de"));
    EXPECT_EQ(f.messages.value(0),
              QStringLiteral("The language changes when Ventrolog starts the next time."));
    // The window that starts next shows the choice checked.
    ScriptedWindow next(*app, bus, clock);
    // A new window on the same Application reads the stored choice and checks Deutsch.
    for (QMenu *m : next.findChildren<QMenu *>()) {
        if (m->title() == QStringLiteral("&Language")) {
            EXPECT_TRUE(m->actions().at(2)->isChecked());
        }
    }
}

// Exports are compared across sites: their bytes do not follow the window's language.
TEST_F(TranslatedWindowTest, ExportsAreTheSameUnderEveryLanguage) {
    const QString record = recordFile();
    // Each language writes to its own file, so a file left by an earlier language cannot pass the
    // comparison. A missing file reads as empty.
    const auto exported = [&](const char *code) {
        EXPECT_TRUE(UiLanguage::install(QString::fromLatin1(code)));
        ScriptedWindow f(*app, bus, clock);
        EXPECT_TRUE(f.openRecordFile(record));
        const QString path = dir.filePath(QString::fromLatin1(code) + QStringLiteral(".txt"));
        // The save dialog's answer is scripted as the path in the local file encoding.
        f.exportPath = QFile::encodeName(path).toStdString();
        f.trigger("ExportAction");
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray english = exported("en");
    // English must produce something; otherwise two empty results would compare equal.
    ASSERT_FALSE(english.isEmpty());
    EXPECT_EQ(exported("de"), english);
    EXPECT_EQ(exported("zh_CN"), english);
}

// The Data View's parameter values and summary words follow the language; the list that
// printouts and exports read keeps the logger software's words.
TEST_F(TranslatedWindowTest, DataViewWordsFollowTheLanguage) {
    const QString record = recordFile();
    ASSERT_TRUE(UiLanguage::install(QStringLiteral("de")));
    ScriptedWindow f(*app, bus, clock);
    f.resize(1000, 700);
    ASSERT_TRUE(f.openRecordFile(record));
    vl::ReportList *params = f.dataView()->paramList();
    // The model's display text is what the screen shows, so the first column holds German names.
    QMap<QString, QString> shown;
    for (int r = 0; r < params->model()->rowCount(); ++r)
        shown[params->model()->index(r, 0).data().toString()] =
            params->model()->index(r, 1).data().toString();
    EXPECT_EQ(shown.value(QStringLiteral("Messintervall")), QStringLiteral("1 Min."));
    EXPECT_EQ(shown.value(QStringLiteral("Sofort/Manuell")), QStringLiteral("Manuell"));
    EXPECT_EQ(shown.value(QStringLiteral("TEMP-Alarm")), QStringLiteral("KEINE"));
    // The list itself, which printouts and exports read, keeps the logger software's words.
    QMap<QString, QString> held;
    // itemText reads the list's stored cells, which keep the English names and values.
    for (int r = 0; r < params->model()->rowCount(); ++r)
        held[params->itemText(r, 0)] = params->itemText(r, 1);
    EXPECT_EQ(held.value(QStringLiteral("Record Interval")), QStringLiteral("1 min"));

    vl::SummaryPanel *summary = f.summaryPanel();
    // The verdict words are the same in German.
    const QString verdict = summary->verdictLabel()->text();
    EXPECT_TRUE(verdict == QStringLiteral("OK") || verdict == QStringLiteral("ALARM"))
        << verdict.toStdString();
    QTableWidget *excursions = summary->excursionList();
    ASSERT_GT(excursions->rowCount(), 0);
    // The kind column's header and its cells are in German.
    EXPECT_EQ(excursions->horizontalHeaderItem(1)->text(), QStringLiteral("Art"));
    for (int r = 0; r < excursions->rowCount(); ++r) {
        const QString kind = excursions->item(r, 1)->text();
        EXPECT_TRUE(kind == QStringLiteral("oben") || kind == QStringLiteral("unten")) << kind.toStdString();
        // The humidity unit reads as everywhere else in German.
        EXPECT_FALSE(excursions->item(r, 0)->text().contains(QStringLiteral("%RH")));
    }
}

// German numbers on screen take the decimal comma: the Summary's figures, its MKT's dH and the
// record list; what files and the list's own cells hold keeps the point.
TEST_F(TranslatedWindowTest, GermanNumbersOnScreenTakeTheDecimalComma) {
    const QString record = recordFile();
    ASSERT_TRUE(UiLanguage::install(QStringLiteral("de")));
    ScriptedWindow f(*app, bus, clock);
    f.resize(1000, 700);
    ASSERT_TRUE(f.openRecordFile(record));
    vl::SummaryPanel *summary = f.summaryPanel();
    EXPECT_TRUE(summary->findChildren<QLabel *>().size() > 1);
    // Looks for the MKT line with the default dH of 83.144 written with a comma, on any label of
    // the panel.
    bool dh = false;
    for (QLabel *l : summary->findChildren<QLabel *>())
        dh = dh || l->text().contains(QStringLiteral("= 83,144 kJ/mol"));
    EXPECT_TRUE(dh) << "the MKT's dH with a comma";
    static const QRegularExpression pointNumber(QStringLiteral("^-?\\d+\\.\\d+$"));
    static const QRegularExpression commaNumber(QStringLiteral("^-?\\d+,\\d+$"));
    int commas = 0;
    // No cell of the statistics table may show a number with a point, and at least one must show a
    // number with a comma.
    QTableWidget *stats = summary->statisticsTable();
    for (int r = 0; r < stats->rowCount(); ++r)
        for (int c = 0; c < stats->columnCount(); ++c)
            if (const QTableWidgetItem *item = stats->item(r, c)) {
                EXPECT_FALSE(pointNumber.match(item->text()).hasMatch()) << item->text().toStdString();
                commas += commaNumber.match(item->text()).hasMatch();
            }
    EXPECT_GT(commas, 0);

    vl::ReportList *list = f.dataView()->recordList();
    // Column 2 of the first row is shown with a comma, but the stored cell keeps the point.
    const QString shown = list->model()->index(0, 2).data().toString();
    EXPECT_TRUE(commaNumber.match(shown).hasMatch()) << shown.toStdString();
    EXPECT_TRUE(pointNumber.match(list->itemText(0, 2)).hasMatch()) << "the cell itself keeps the point";
}

// The Data View's dates start in the language's habit: month first in English, ISO elsewhere;
// a choice, once made, is kept.
TEST_F(TranslatedWindowTest, DefaultDateStyleFollowsTheLanguage) {
    // For each language, the date style that a window starts with when no choice has been made.
    const struct {
        const char *code;
        const char *checked;
    } cases[] = {{"en", "LoggerDatesAction"}, {"de", "IsoDatesAction"}, {"zh_CN", "IsoDatesAction"}};
    for (const auto &c : cases) {
        ASSERT_TRUE(UiLanguage::install(QString::fromLatin1(c.code)));
        ScriptedWindow f(*app, bus, clock);
        QAction *action = f.findChild<QAction *>(QString::fromLatin1(c.checked));
        ASSERT_NE(action, nullptr) << c.code;
        EXPECT_TRUE(action->isChecked()) << c.code;
    }
    // In German, chooses the logger style in one window and lets that window be destroyed. A new
    // window on the same Application must still show the choice.
    ASSERT_TRUE(UiLanguage::install(QStringLiteral("de")));
    {
        ScriptedWindow f(*app, bus, clock);
        f.findChild<QAction *>(QStringLiteral("LoggerDatesAction"))->trigger();
    }
    ScriptedWindow again(*app, bus, clock);
    EXPECT_TRUE(again.findChild<QAction *>(QStringLiteral("LoggerDatesAction"))->isChecked());
}

// The desktop entry, the software-centre entry and the record file's type have their words in
// each language the window speaks.
TEST(TranslatedDesktopFiles, EachLanguageHasItsWords) {
    // The resources folder is reached from the translations folder by joining string literals, so
    // the macro has to be a string literal.
    const QDir resources(QStringLiteral(VENTROLOG_TRANSLATIONS_DIR "/../resources"));
    const auto text = [&](const char *name) {
        QFile file(resources.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        return QString::fromUtf8(file.readAll());
    };
    const QString desktop = text("ventrolog.desktop");
    const QString metainfo = text("org.ventrolog.Ventrolog.metainfo.xml");
    const QString mime = text("ventrolog-record.xml");
    // The leading newline makes each key start a line, so "GenericName[de]=" cannot pass as
    // "Name[de]=".
    for (const char *code : {"de", "zh_CN"}) {
        const QString c = QString::fromLatin1(code);
        for (const char *key : {"Name", "GenericName", "Comment", "Keywords"})
            EXPECT_TRUE(desktop.contains(QStringLiteral("\n%1[%2]=").arg(QLatin1String(key), c))) << key << code;
        for (const char *element : {"name", "summary", "p", "li", "caption"})
            EXPECT_TRUE(metainfo.contains(QStringLiteral("<%1 xml:lang=\"%2\">").arg(QLatin1String(element), c)))
                << element << code;
        EXPECT_TRUE(mime.contains(QStringLiteral("<comment xml:lang=\"%1\">").arg(c))) << code;
    }
}

} // namespace
