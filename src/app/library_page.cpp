/*
 * Lists the archived tests of a library in a filterable, sortable table, with a history tab of the
 * library's event trail, and from the selection it imports folders, opens archived copies,
 * compares tests and builds mapping studies. The library connection is opened lazily by library()
 * and cached in library_, and clearing library_ makes the next call open afresh. Opens, downloads,
 * logger commands and written copies go through record() into a pending queue. When the library
 * cannot take them they stay queued, and the retry timer calls retryPending() until they are
 * written. trouble_ holds the current reason nothing is recorded; it is shown with the queued
 * count in a red label and announced through recordingTroubleChanged. refresh() rebuilds the tests
 * table from the filter controls and ends with refreshHistory().
 */
#include "app/library_page.h"

#include "app/library_settings_dialog.h"

#include "browser/compare_view.h"
#include "browser/study_view.h"
#include "device/demo_cold_room.h"
#include "dialogs/study_editor_dialog.h"
#include "library/logger_audit.h"
#include "library/recording_index.h"
#include "library/study_store.h"

#include "model/model_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <ctime>
#include <limits>
#include <optional>

using namespace vl;

namespace {

// Column order of the tests table; ColCount is both the column count and the size of kColumnSort.
enum Column { ColStart, ColSerial, ColModel, ColName, ColSamples, ColVerdict, ColArchived, ColCount };
// Sort key sent in the filter for each column, indexed by Column in the header click handler, so
// its entries must follow the Column order.
const RecordingFilter::Sort kColumnSort[ColCount] = {
    RecordingFilter::Sort::Start,    RecordingFilter::Sort::Serial,  RecordingFilter::Sort::Model,
    RecordingFilter::Sort::TestName, RecordingFilter::Sort::Samples, RecordingFilter::Sort::Verdict,
    RecordingFilter::Sort::Archived};

// Epoch seconds as local date and minute, used for start times in the table and in study member
// titles.
QString secondsText(qint64 s) {
    return QDateTime::fromSecsSinceEpoch(s).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// A read-only cell: leaving out ItemIsEditable means a double click reaches openSelected instead
// of starting an edit.
QTableWidgetItem *cell(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// The words the Summary shows, so a verdict reads the same on every page.
QString verdictText(bool alarm) {
    // Translated under the Verdict context; the verdict filter and the table cells both take their
    // words from here.
    return alarm ? QCoreApplication::translate("Verdict", "ALARM") : QCoreApplication::translate("Verdict", "OK");
}

// The trail stores its kinds as fixed English keys (the command-line tool and other sites
// read them); the page shows them in the window's language, and a kind it does not know as
// stored.
QString historyKindText(const QString &kind) {
    // QT_TRANSLATE_NOOP only marks the keys for extraction; the loop below translates the matching
    // key at run time.
    static const char *const kKinds[] = {
        QT_TRANSLATE_NOOP("HistoryEvent", "download"),       QT_TRANSLATE_NOOP("HistoryEvent", "import"),
        QT_TRANSLATE_NOOP("HistoryEvent", "repair"),         QT_TRANSLATE_NOOP("HistoryEvent", "open"),
        QT_TRANSLATE_NOOP("HistoryEvent", "export"),         QT_TRANSLATE_NOOP("HistoryEvent", "report"),
        QT_TRANSLATE_NOOP("HistoryEvent", "set-parameters"), QT_TRANSLATE_NOOP("HistoryEvent", "set-time"),
        QT_TRANSLATE_NOOP("HistoryEvent", "stop-recording"), QT_TRANSLATE_NOOP("HistoryEvent", "study-created"),
        QT_TRANSLATE_NOOP("HistoryEvent", "study-changed"),  QT_TRANSLATE_NOOP("HistoryEvent", "study-reported"),
    };
    // Exact, case-sensitive match against the fixed keys; any other spelling falls through and is
    // shown as stored.
    for (const char *k : kKinds)
        if (kind == QLatin1String(k))
            return QCoreApplication::translate("HistoryEvent", k);
    return kind;
}

} // namespace

// Builds the widgets and wires them up; no library is opened here, only when refresh() or another
// caller first asks for one.
LibraryPage::LibraryPage(const QString &libraryUrl, QWidget *parent) : QWidget(parent), url_(libraryUrl) {
    setWindowTitle(tr("Archived tests"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    auto *filters = new QHBoxLayout;
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("LibrarySearch"));
    search_->setPlaceholderText(tr("Search serial, test name, model"));
    search_->setClearButtonEnabled(true);
    filters->addWidget(search_, 2);
    model_ = new QComboBox(this);
    model_->setObjectName(QStringLiteral("LibraryModel"));
    // Item data 0 means no model filter; the others carry the model number 1..kModelCount, read
    // through currentData() in refresh().
    model_->addItem(tr("All models"), 0);
    for (int m = 1; m <= kModelCount; ++m)
        model_->addItem(QString::fromLatin1(modelPrefix(m)), m);
    filters->addWidget(model_);
    dates_ = new QCheckBox(tr("Started"), this);
    // The default range is the last three months up to today; both edits stay disabled until the
    // Started box is ticked.
    from_ = new QDateEdit(QDate::currentDate().addMonths(-3), this);
    to_ = new QDateEdit(QDate::currentDate(), this);
    for (QDateEdit *d : {from_, to_}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setEnabled(false);
    }
    verdict_ = new QComboBox(this);
    verdict_->setObjectName(QStringLiteral("LibraryVerdict"));
    // Item data is the verdict key compared with the stored summary verdict; the empty string
    // stands for any verdict.
    verdict_->addItem(tr("Any verdict"), QString());
    verdict_->addItem(verdictText(false), QStringLiteral("ok"));
    verdict_->addItem(verdictText(true), QStringLiteral("alarm"));
    filters->addWidget(verdict_);
    layout->addLayout(filters);
    // The dates and the import on a second row: in one row the longer languages widened the
    // window.
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(dates_);
    dateRow->addWidget(from_);
    dateRow->addWidget(new QLabel(tr("to"), this));
    dateRow->addWidget(to_);
    dateRow->addStretch(1);
    auto *import = new QPushButton(tr("Import Folder..."), this);
    dateRow->addWidget(import);
    layout->addLayout(dateRow);

    tabs_ = new QTabWidget(this);
    tests_ = new QTableWidget(0, ColCount, this);
    tests_->setObjectName(QStringLiteral("LibraryTests"));
    tests_->setHorizontalHeaderLabels({tr("Start"), tr("Serial"), tr("Model"), tr("Test name"), tr("Samples"),
                                       tr("Verdict"), tr("Archived")});
    tests_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Several tests at once make a study.
    tests_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tests_->verticalHeader()->hide();
    tests_->horizontalHeader()->setStretchLastSection(true);
    tests_->horizontalHeader()->setSortIndicatorShown(true);
    tests_->horizontalHeader()->setSectionsClickable(true);
    // The indicator starts on the Start column, descending; the section click handler below moves
    // and flips it from there.
    tests_->horizontalHeader()->setSortIndicator(ColStart, Qt::DescendingOrder);
    tabs_->addTab(tests_, tr("Tests"));

    auto *historyPage = new QWidget(this);
    auto *historyLayout = new QVBoxLayout(historyPage);
    historyScope_ = new QComboBox(historyPage);
    // refreshHistory reads the scope by index (0 selected test, 1 its logger, 2 everything), so
    // these items must keep this order.
    historyScope_->addItem(tr("Selected test"));
    historyScope_->addItem(tr("Logger of the selected test"));
    historyScope_->addItem(tr("Everything"));
    historyLayout->addWidget(historyScope_, 0, Qt::AlignLeft);
    // Six columns, filled by index 0..5 in refreshHistory.
    history_ = new QTableWidget(0, 6, historyPage);
    history_->setObjectName(QStringLiteral("LibraryHistory"));
    history_->setHorizontalHeaderLabels(
        {tr("Time"), tr("Event"), tr("Logger"), tr("User"), tr("Host"), tr("Detail")});
    history_->verticalHeader()->hide();
    history_->horizontalHeader()->setStretchLastSection(true);
    history_->setSelectionBehavior(QAbstractItemView::SelectRows);
    historyLayout->addWidget(history_);
    tabs_->addTab(historyPage, tr("History"));
    layout->addWidget(tabs_, 1);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LibraryStatus"));
    status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long status (a library path) wraps rather than widening the window.
    status_->setWordWrap(true);
    // An Ignored horizontal policy lets the label shrink below its text width, so the word wrap
    // takes effect instead of the label pushing the layout wider.
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // What is done with the selected tests sits under them, beside the status.
    newStudy_ = new QPushButton(tr("New Mapping Study..."), this);
    newStudy_->setObjectName(QStringLiteral("NewStudyButton"));
    newStudy_->setToolTip(tr("Map a room with the selected tests, one per logger position"));
    newStudy_->setEnabled(false);
    // The studies stored in the library, to open one; listed when the menu opens.
    studies_ = new QPushButton(tr("Mapping Studies"), this);
    studies_->setObjectName(QStringLiteral("StudiesButton"));
    auto *studyMenu = new QMenu(studies_);
    studyMenu->setObjectName(QStringLiteral("StudiesMenu"));
    studies_->setMenu(studyMenu);
    // The menu is rebuilt each time it opens, so studies saved since the last look appear. Without
    // a library the list is empty and only the disabled placeholder shows.
    connect(studyMenu, &QMenu::aboutToShow, this, [this, studyMenu] {
        studyMenu->clear();
        Library *lib = library();
        const std::vector<StoredStudy> stored = lib ? StudyStore(*lib).list() : std::vector<StoredStudy>{};
        for (const StoredStudy &st : stored)
            studyMenu->addAction(st.name, this, [this, name = st.name] { showStudy(name); });
        if (stored.empty())
            studyMenu->addAction(tr("No studies in the library"))->setEnabled(false);
    });
    compare_ = new QPushButton(tr("Compare..."), this);
    compare_->setObjectName(QStringLiteral("CompareButton"));
    compare_->setToolTip(
        tr("Show one channel of the selected tests on one time axis, with their statistics"));
    compare_->setEnabled(false);
    troubleText_ = new QLabel(this);
    troubleText_->setObjectName(QStringLiteral("LibraryTrouble"));
    troubleText_->setWordWrap(true);
    troubleText_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    troubleText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The trouble label stays hidden until updateTroubleText gives it text.
    troubleText_->setStyleSheet(QStringLiteral("color: #b00000"));
    troubleText_->hide();
    layout->addWidget(troubleText_);
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(status_, 1);
    bottomRow->addWidget(studies_, 0, Qt::AlignTop);
    bottomRow->addWidget(compare_, 0, Qt::AlignTop);
    bottomRow->addWidget(newStudy_, 0, Qt::AlignTop);
    layout->addLayout(bottomRow);

    // Debounces typing: every keystroke restarts the 120 ms single-shot timer, so refresh runs
    // once after the typing pauses rather than once per character.
    searchDelay_ = new QTimer(this);
    searchDelay_->setSingleShot(true);
    searchDelay_->setInterval(120);
    connect(searchDelay_, &QTimer::timeout, this, &LibraryPage::refresh);
    // qOverload picks the argument-less start(), so the changed text from the signal is dropped.
    connect(search_, &QLineEdit::textChanged, searchDelay_, qOverload<>(&QTimer::start));
    connect(model_, &QComboBox::currentIndexChanged, this, &LibraryPage::refresh);
    connect(verdict_, &QComboBox::currentIndexChanged, this, &LibraryPage::refresh);
    // Ticking the box enables both date edits and refreshes, because the date range enters or
    // leaves the filter.
    connect(dates_, &QCheckBox::toggled, this, [this](bool on) {
        from_->setEnabled(on);
        to_->setEnabled(on);
        refresh();
    });
    connect(from_, &QDateEdit::dateChanged, this, &LibraryPage::refresh);
    connect(to_, &QDateEdit::dateChanged, this, &LibraryPage::refresh);
    connect(import, &QPushButton::clicked, this, &LibraryPage::chooseImportFolder);
    // Clicking the column already sorted on flips the direction. A newly chosen column starts
    // descending for Start and Archived and ascending for the rest. For example, one click on
    // Serial after Start gives ascending, and a second click on Serial gives descending.
    connect(tests_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column < 0 || column >= ColCount)
            return;
        descending_ =
            kColumnSort[column] == sort_ ? !descending_ : column == ColStart || column == ColArchived;
        sort_ = kColumnSort[column];
        tests_->horizontalHeader()->setSortIndicator(column,
                                                     descending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
        refresh();
    });
    connect(tests_, &QTableWidget::cellDoubleClicked, this, &LibraryPage::openSelected);
    // The history follows the selection, so every selection change rebuilds it for the new test or
    // logger.
    connect(tests_, &QTableWidget::itemSelectionChanged, this, &LibraryPage::refreshHistory);
    // New Study works from a single test; Compare needs at least two.
    connect(tests_, &QTableWidget::itemSelectionChanged, this, [this] {
        const qsizetype selected = selectedShas().size();
        newStudy_->setEnabled(selected > 0);
        compare_->setEnabled(selected >= 2);
    });
    connect(newStudy_, &QPushButton::clicked, this, &LibraryPage::newStudy);
    connect(compare_, &QPushButton::clicked, this, [this] { compareSelected(); });
    connect(historyScope_, &QComboBox::currentIndexChanged, this, &LibraryPage::refreshHistory);

    // Not single-shot: it fires every kRetryMs until retryPending or a success stops it.
    retry_ = new QTimer(this);
    retry_->setInterval(kRetryMs);
    connect(retry_, &QTimer::timeout, this, &LibraryPage::retryPending);
}

LibraryPage::~LibraryPage() = default;

// Returns the cached library, or opens one at the location chooseLibraryUrl picks from demoUrl_
// and url_. When mayAsk is false the password callback returns an empty string instead of
// prompting. On failure the message goes to error_ and the trouble label, nullptr is returned and
// nothing is cached, so the next call tries again.
Library *LibraryPage::library(bool mayAsk) {
    if (library_)
        return library_.get();
    auto lib = std::make_unique<Library>();
    auto ask = [this, mayAsk](const QString &url) {
        if (!mayAsk)
            return QString();
        return QInputDialog::getText(this, tr("Library Password"), tr("Password for %1:").arg(url),
                                     QLineEdit::Password);
    };
    if (!lib->open(chooseLibraryUrl(demoUrl_, url_), ask)) {
        error_ = lib->lastError();
        setTrouble(error_);
        return nullptr;
    }
    error_.clear();
    library_ = std::move(lib);
    // On success the trouble becomes the read-only reason, is cleared when nothing waits, or is
    // kept while the retry timer starts to write the queued records.
    if (library_->isReadOnly())
        setTrouble(readOnlyText(*library_));
    else if (!pending_ || pending_->isEmpty())
        setTrouble({});
    else
        retry_->start(); // written at the next try, not in the middle of whatever asked
    return library_.get();
}

// Replaces the queue with one backed by the given file; a load error is only logged and does not
// stop the page.
void LibraryPage::setPendingFile(const QString &file) {
    pending_ = std::make_unique<PendingRecords>(file);
    if (!pending_->loadError().isEmpty())
        qWarning("%s", qPrintable(pending_->loadError()));
    // Kept from an earlier session: written as soon as the library takes them.
    if (!pending_->isEmpty())
        retry_->start();
}

void LibraryPage::setRetryInterval(int ms) {
    retry_->setInterval(ms);
}

// Creates the default queue in the generic data folder when setPendingFile was never called; later
// calls reuse it.
PendingRecords &LibraryPage::pending() {
    if (!pending_)
        pending_ = std::make_unique<PendingRecords>(
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/Ventrolog/library-queue.jsonl"));
    return *pending_;
}

void LibraryPage::record(std::vector<PendingRecord> records) {
    Library *lib = library();
    QString why = lib ? QString() : error_;
    if (lib && lib->isReadOnly()) {
        why = readOnlyText(*lib);
        lib = nullptr;
    }
    if (pending().record(lib, records, why)) {
        if (lib && pending().isEmpty())
            setTrouble({});
    } else {
        setTrouble(why);
        retry_->start();
    }
    updateTroubleText();
}

void LibraryPage::retryPending() {
    // Nothing queued and no trouble means there is nothing left to retry, so the timer stops
    // itself.
    if (pending().isEmpty() && trouble_.isEmpty()) {
        retry_->stop();
        return;
    }
    // A fresh connection: the one that failed may have gone with its server.
    library_.reset();
    Library *lib = library();
    // The timer keeps running here, so the next tick opens the library again.
    if (!lib || lib->isReadOnly())
        return; // library() said why
    QString why;
    // A failed write keeps the records queued and the timer running, and shows why the write
    // failed.
    if (!pending().writeInto(*lib, why)) {
        setTrouble(why);
        updateTroubleText();
        return;
    }
    // Everything written: retries stop, the trouble clears, and a visible page refreshes so the
    // newly archived tests appear.
    retry_->stop();
    setTrouble({});
    updateTroubleText();
    if (isVisible())
        refresh();
}

// Acts only on a change, so recordingTroubleChanged fires once per new reason; an empty reason
// means recording works.
void LibraryPage::setTrouble(const QString &why) {
    if (why == trouble_)
        return;
    trouble_ = why;
    updateTroubleText();
    emit recordingTroubleChanged(why);
}

// One line for the reason and one for the waiting count. For example, a read-only reason with 3
// queued records gives two lines. pending_ is read directly rather than through pending(), so
// drawing the label never creates the queue.
void LibraryPage::updateTroubleText() {
    const int waiting = pending_ ? pending_->size() : 0;
    QString text;
    if (!trouble_.isEmpty())
        text = tr("Nothing is being recorded in the library: %1").arg(trouble_);
    if (waiting > 0)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) +
                tr("%n records wait to be written to the library.", nullptr, waiting);
    troubleText_->setText(text);
    troubleText_->setVisible(!text.isEmpty());
}

// Dropping the cached connection makes the next library() open the new location.
void LibraryPage::setLibraryUrl(const QString &url) {
    url_ = url;
    library_.reset();
    if (isVisible())
        refresh();
}

// demoUrl_ is passed to chooseLibraryUrl together with url_ on the next open, which the reset
// forces.
void LibraryPage::useDemoLibrary() {
    demoUrl_ = demoLibraryPath();
    library_.reset();
    if (isVisible())
        refresh();
}

// Each show refreshes, which also opens the library the first time the page appears.
void LibraryPage::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    refresh();
}

// The hash of the first selected item's row, taken from the Start cell's UserRole; empty when
// nothing is selected.
QString LibraryPage::selectedSha() const {
    const QList<QTableWidgetItem *> items = tests_->selectedItems();
    return items.isEmpty() ? QString()
                           : tests_->item(items.first()->row(), ColStart)->data(Qt::UserRole).toString();
}

// Walks rows in table order and checks only the Start cell, so a fully selected row yields its
// hash once, not once per column.
QStringList LibraryPage::selectedShas() const {
    QStringList shas;
    for (int r = 0; r < tests_->rowCount(); ++r) {
        const QTableWidgetItem *start = tests_->item(r, ColStart);
        if (start && start->isSelected())
            shas << start->data(Qt::UserRole).toString();
    }
    return shas;
}

// Seeds the definition with the Temp channel and a 2..8 range, then adds one member per selected
// test still in the library, positioned by its serial. Tests the library no longer finds are
// skipped.
void LibraryPage::newStudy() {
    Library *lib = library();
    const QStringList shas = selectedShas();
    if (!lib || shas.isEmpty())
        return;
    StudyDefinition definition;
    definition.channel = "Temp";
    definition.low = 2;
    definition.high = 8;
    QStringList titles;
    std::optional<QStringList> common; // the channel names every member has
    // The window starts as the whole qint64 range and narrows to the latest start and the earliest
    // end. Tests spanning 100–500 and 200–400 give 200–400. Tests spanning 100–150 and 200–300
    // give from 200 after to 150, so no window is suggested.
    qint64 overlapFrom = std::numeric_limits<qint64>::min(), overlapTo = std::numeric_limits<qint64>::max();
    for (const QString &sha : shas) {
        const std::optional<ArchivedRecording> t = lib->test(sha);
        if (!t)
            continue;
        StudyMember m;
        m.sha256 = sha.toStdString();
        m.position = t->serial.toStdString();
        definition.members.push_back(m);
        overlapFrom = std::max(overlapFrom, t->startTime);
        overlapTo = std::min(overlapTo, t->endTime);
        titles << QStringLiteral("%1 %2 (%3)").arg(t->serial, t->testName, secondsText(t->startTime));
        QStringList names;
        if (t->summary)
            for (const ChannelSummary &c : t->summary->channels)
                names << c.name;
        // The first member's channel names start the set and each later member removes the names
        // it lacks. A test without a summary contributes no names, so the set becomes empty.
        if (!common)
            common = names;
        else
            common->erase(std::remove_if(common->begin(), common->end(),
                                         [&](const QString &n) { return !names.contains(n); }),
                          common->end());
        // The first member's alarm range is the study's first guess at the range.
        if (definition.members.size() == 1 && t->alarmLow && t->alarmHigh && *t->alarmLow <= *t->alarmHigh) {
            definition.low = *t->alarmLow;
            definition.high = *t->alarmHigh;
        }
    }
    // When every selected hash was missing there is nothing to edit, so no dialog opens.
    if (definition.members.empty())
        return;
    StudyEditorDialog editor(definition, titles, common.value_or(QStringList{}), this);
    if (overlapFrom <= overlapTo)
        editor.suggestWindow(overlapFrom, overlapTo);
    if (editor.exec() != QDialog::Accepted)
        return;
    const StudyDefinition &edited = editor.definition();
    const QString name = QString::fromStdString(edited.name);
    StudyStore store(*lib);
    // An existing study of the same name is replaced only on the Replace button. Cancel is the
    // default, and closing the box also counts as not replacing.
    if (store.find(name)) {
        QMessageBox ask(QMessageBox::Question, tr("New Mapping Study"),
                        tr("The library already holds a study named \"%1\". Replace it?").arg(name),
                        QMessageBox::Cancel, this);
        QPushButton *replace = ask.addButton(tr("Replace"), QMessageBox::AcceptRole);
        ask.setDefaultButton(QMessageBox::Cancel);
        ask.exec();
        if (ask.clickedButton() != replace)
            return;
    }
    if (store.save(edited) == StudyStore::Saved::Failed) {
        QMessageBox::warning(this, tr("New Mapping Study"),
                             tr("The study was not saved: %1").arg(store.lastError()));
        return;
    }
    // %n takes the member count; the study name fills %1.
    status_->setText(tr("Study \"%1\" saved with %n positions.", nullptr, int(edited.members.size())).arg(name));
    refreshHistory();
    emit studySaved(name);
    showStudy(name);
}

// Writes the demo cold-room files into the folder, seeded with the current time. It then reads the
// study definition, archives its member files into the library, saves the study and shows it. Any
// failure is reported in a warning and returns false.
bool LibraryPage::openDemoStudy(const QString &folder) {
    Library *lib = library();
    if (!lib) {
        QMessageBox::warning(this, tr("Mapping Study"), tr("The study cannot be shown: %1").arg(error_));
        return false;
    }
    // Written once; a second time the same files and study are used again.
    const QString studyFile = QDir(folder).filePath(QString::fromLatin1(kDemoStudyFile));
    if (!QFileInfo::exists(studyFile)) {
        const DemoStudyWritten written =
            writeDemoColdRoom(QFile::encodeName(folder).toStdString(), static_cast<uint32_t>(std::time(nullptr)));
        if (!written.ok()) {
            QMessageBox::warning(this, tr("Mapping Study"),
                                 tr("The demo study was not written: %1").arg(QString::fromStdString(written.error)));
            return false;
        }
    }
    QFile file(studyFile);
    StudyDefinitionRead read;
    // An unopenable file becomes a read error, so one message path below covers it.
    if (file.open(QIODevice::ReadOnly))
        read = parseStudyDefinition(file.readAll().toStdString());
    else
        read.error = file.errorString().toStdString();
    StudyStore store(*lib);
    // Short-circuits: members are archived only after the definition parses, and the study is
    // saved only after archiving succeeds. The message is the parse error or else the store's last
    // error.
    if (!read.ok() || !store.archiveMembers(read.definition, folder) ||
        store.save(read.definition) == StudyStore::Saved::Failed) {
        const QString why = read.ok() ? store.lastError() : QString::fromStdString(read.error);
        QMessageBox::warning(this, tr("Mapping Study"), tr("The study was not saved: %1").arg(why));
        return false;
    }
    if (isVisible())
        refresh();
    return showStudy(QString::fromStdString(read.definition.name));
}

// Finds the study by name, parses its stored definition, loads the member series through the
// library's archive, computes the results and opens a view. Each failing step shows its reason and
// returns false.
bool LibraryPage::showStudy(const QString &name) {
    Library *lib = library();
    const auto fail = [this](const QString &why) {
        QMessageBox::warning(this, tr("Mapping Study"), tr("The study cannot be shown: %1").arg(why));
        return false;
    };
    if (!lib)
        return fail(error_);
    StudyStore store(*lib);
    const std::optional<StoredStudy> stored = store.find(name);
    // find() gives nothing both for an absent name and for a store error; an empty lastError tells
    // the absent case apart.
    if (!stored)
        return fail(store.lastError().isEmpty() ? tr("the library holds no study of that name") : store.lastError());
    const StudyDefinitionRead read = parseStudyDefinition(stored->definition.toStdString());
    if (!read.ok())
        return fail(QString::fromStdString(read.error));
    auto loaded = std::make_shared<LoadedStudy>(loadStudyMembers(read.definition, {}, libraryArchiveLookup(*lib)));
    if (!loaded->ok())
        return fail(QString::fromStdString(loaded->error));
    const StudyOutcome outcome = computeStudyResults(loaded->series, studyParameters(read.definition, *loaded));
    if (!outcome.ok())
        return fail(QString::fromStdString(outcome.error));
    // A window of its own, so a study can be read beside the record it came from.
    auto *view = new StudyView(window());
    view->setWindowFlag(Qt::Window);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setWindowTitle(tr("%1 - Mapping Study - Ventrolog").arg(name));
    view->setStudy(read.definition, std::move(loaded), outcome.results);
    // A stored study names its members by hash: the report gives the file each was seen as.
    view->setReportMembers(studyReportMembers(read.definition, {}, [lib](const QString &sha) {
        const QStringList paths = lib->knownPaths(sha);
        if (!paths.isEmpty())
            return QFileInfo(paths.last()).fileName();
        const std::optional<ArchivedRecording> t = lib->test(sha);
        return t ? (t->serial + QLatin1Char(' ') + t->testName).trimmed() : QString();
    }));
    // Logging the report fetches the library again at that moment, because the cached connection
    // may have been reset since the view opened.
    connect(view, &StudyView::reportWritten, this, [this, name](const QString &detail) {
        Library *l = library();
        const auto warn = [this](const QString &why) {
            QMessageBox::warning(this, tr("Mapping Study"),
                                 tr("The report was not recorded in the library: %1").arg(why));
        };
        if (!l)
            return warn(error_);
        StudyStore store(*l);
        if (!store.logReported(name, detail))
            warn(store.lastError());
    });
    view->resize(1000, 700);
    view->show();
    emit studyShown(view);
    return true;
}

// Needs at least two selected tests and reads each one's metadata and bytes. The first test that
// is missing or unreadable aborts with a warning naming its serial and test, or the first 12
// characters of its hash.
vl::CompareView *LibraryPage::compareSelected() {
    Library *lib = library();
    const QStringList shas = selectedShas();
    if (!lib || shas.size() < 2)
        return nullptr;
    std::vector<CompareInput> inputs;
    for (const QString &sha : shas) {
        const std::optional<ArchivedRecording> t = lib->test(sha);
        const std::optional<QByteArray> bytes = lib->content(sha);
        if (!t || !bytes) {
            QMessageBox::warning(this, tr("Compare"),
                                 tr("The archived test %1 is missing or damaged.")
                                     .arg(t ? t->serial + QLatin1Char(' ') + t->testName : sha.left(12)));
            return nullptr;
        }
        inputs.push_back({t->serial, t->testName, *bytes});
    }
    // A window of its own per click, so that several comparisons can stand side by side; it
    // closes with the page's window.
    auto *view = new CompareView(this);
    view->setWindowFlag(Qt::Window);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->setObjectName(QStringLiteral("CompareWindow"));
    view->setWindowTitle(tr("Compare - Ventrolog"));
    view->setTheme(chartTheme_);
    if (!view->setTests(std::move(inputs))) {
        QMessageBox::warning(this, tr("Compare"),
                             tr("The selected tests cannot be compared: %1").arg(view->lastError()));
        // A view whose tests were refused was never shown, so it is deleted at once rather than
        // left for a close.
        delete view;
        return nullptr;
    }
    view->resize(1000, 650);
    view->show();
    return view;
}

// Only comparison windows that are direct children are restyled; study views are parented to the
// top window and left alone.
void LibraryPage::setChartTheme(ChartTheme theme) {
    chartTheme_ = theme;
    for (CompareView *view : findChildren<CompareView *>(QString(), Qt::FindDirectChildrenOnly))
        view->setTheme(theme);
}

// Without a library the table empties and the status carries the open error. Otherwise the filter
// controls build the query, at most kRowLimit rows come back, and the table is refilled.
void LibraryPage::refresh() {
    Library *lib = library();
    if (!lib) {
        tests_->setRowCount(0);
        status_->setText(tr("The library cannot be opened: %1").arg(error_));
        return;
    }
    RecordingFilter f;
    f.text = search_->text().trimmed();
    f.model = model_->currentData().toInt();
    f.verdict = verdict_->currentData().toString();
    if (dates_->isChecked()) {
        f.from = from_->date().startOfDay().toSecsSinceEpoch();
        // The end is the start of the day after To, so the range runs through the end of the To
        // day rather than stopping at its midnight.
        f.to = to_->date().addDays(1).startOfDay().toSecsSinceEpoch();
    }
    f.sort = sort_;
    f.descending = descending_;
    f.limit = kRowLimit;
    // The selected hash is read before the rows are replaced, so the same test can be reselected
    // afterwards.
    const QString keep = selectedSha();
    const std::vector<ArchivedRecording> rows = lib->findTests(f);
    // Repaints are held off while every cell is replaced, then resumed once the columns are sized.
    tests_->setUpdatesEnabled(false);
    tests_->setRowCount(static_cast<int>(rows.size()));
    int reselect = -1;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const ArchivedRecording &t = rows[static_cast<size_t>(r)];
        QTableWidgetItem *start = cell(secondsText(t.startTime));
        // The row's hash rides on the Start cell; selectedSha and selectedShas read it back from
        // there.
        start->setData(Qt::UserRole, t.sha256);
        tests_->setItem(r, ColStart, start);
        tests_->setItem(r, ColSerial, cell(t.serial));
        tests_->setItem(r, ColModel, cell(t.modelPrefix));
        tests_->setItem(r, ColName, cell(t.testName));
        QTableWidgetItem *samples = cell(QString::number(t.samples));
        samples->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        tests_->setItem(r, ColSamples, samples);
        // Only "alarm" and "ok" are translated; any other value, or no summary, shows "-". Alarm
        // rows are drawn in red.
        const QString verdict = t.summary ? t.summary->verdict : QString();
        QTableWidgetItem *v = cell(verdict == QLatin1String("alarm") ? verdictText(true)
                                   : verdict == QLatin1String("ok")  ? verdictText(false)
                                                                     : QStringLiteral("-"));
        if (verdict == QLatin1String("alarm"))
            v->setForeground(QColor(200, 30, 30));
        tests_->setItem(r, ColVerdict, v);
        tests_->setItem(r, ColArchived,
                        cell(libraryTimeText(t.archivedAt) + QStringLiteral("  ") + t.osUser +
                             QLatin1Char('@') + t.host));
        if (t.sha256 == keep)
            reselect = r;
    }
    tests_->resizeColumnsToContents();
    // Sizing to contents fixes the last column's width too; it fills the table's width again.
    tests_->horizontalHeader()->setStretchLastSection(false);
    tests_->horizontalHeader()->setStretchLastSection(true);
    tests_->setUpdatesEnabled(true);
    // The test selected before, where it still is; a test the filter took out leaves nothing
    // selected rather than whichever test now fills its row.
    if (reselect >= 0) {
        tests_->selectRow(reselect);
    } else {
        tests_->clearSelection();
        tests_->setCurrentItem(nullptr);
    }
    // "(first N)" is added when the result reached kRowLimit, since more tests may match than are
    // shown.
    status_->setText(
        tr("%n tests shown%1 - library %2", nullptr, static_cast<int>(rows.size()))
            .arg(rows.size() >= static_cast<size_t>(kRowLimit) ? tr(" (first %1)").arg(kRowLimit) : QString())
            .arg(lib->displayUrl()));
    // A library on a read-only mount or a full disk is shown, but nothing is archived or audited.
    if (lib->isReadOnly())
        status_->setText(status_->text() + tr(" - read only: nothing will be recorded"));
    refreshHistory();
}

// Uses library_ directly rather than library(), so building the history never opens a library or
// prompts for a password; it stays empty until refresh has opened one.
void LibraryPage::refreshHistory() {
    Library *lib = library_.get();
    history_->setRowCount(0);
    if (!lib)
        return;
    const QString sha = selectedSha();
    std::vector<LibraryEvent> events;
    // "Everything" is the whole trail; the other scopes show nothing while no test is selected,
    // never the events of a test that merely took the selected one's row.
    if (historyScope_->currentIndex() == 2)
        events = lib->events({}, {}, kRowLimit);
    else if (!sha.isEmpty()) {
        // Scope 0 asks for the selected test's events by hash; scope 1 looks up that test's serial
        // and asks for every event of its logger.
        if (historyScope_->currentIndex() == 0)
            events = lib->events({}, sha, kRowLimit);
        else if (std::optional<ArchivedRecording> t = lib->test(sha))
            events = lib->events(t->serial, {}, kRowLimit);
    }
    history_->setRowCount(static_cast<int>(events.size()));
    for (int r = 0; r < static_cast<int>(events.size()); ++r) {
        const LibraryEvent &e = events[static_cast<size_t>(r)];
        history_->setItem(
            r, 0, cell(QDateTime::fromMSecsSinceEpoch(e.at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        history_->setItem(r, 1, cell(historyKindText(e.kind)));
        history_->setItem(r, 2, cell(e.serial));
        history_->setItem(r, 3, cell(e.osUser));
        history_->setItem(r, 4, cell(e.host));
        history_->setItem(r, 5, cell(e.detail));
    }
    history_->resizeColumnsToContents();
    history_->horizontalHeader()->setStretchLastSection(false);
    history_->horizontalHeader()->setStretchLastSection(true);
}

// A cancelled dialog returns an empty path and nothing is imported.
void LibraryPage::chooseImportFolder() {
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Import Folder"), QDir::homePath());
    if (!dir.isEmpty())
        importFolder(dir);
}

// A window-modal progress dialog appears only if the import runs past 300 ms. The callback sets
// the total and the count and processes events so Cancel can be clicked; returning false stops the
// import.
void LibraryPage::importFolder(const QString &dir) {
    Library *lib = library();
    if (!lib) {
        QMessageBox::warning(this, tr("Library"), tr("The library cannot be opened: %1").arg(error_));
        return;
    }
    // Maximum and minimum both 0 show a busy bar until the first callback supplies the total.
    QProgressDialog progress(tr("Archiving record files..."), tr("Cancel"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    const ImportSummary s = lib->importFolder(dir, [&](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        QApplication::processEvents();
        return !progress.wasCanceled();
    });
    progress.reset();
    refresh();
    // One line per kind of outcome, each only when its count is non-zero; the failure line reports
    // how many files were never tried.
    QString text = tr("%n tests archived, %1 already in the library.", nullptr, s.added).arg(s.known);
    if (s.differs)
        text += QLatin1Char('\n') +
                tr("%n files differ from their archived copies and were not archived.", nullptr, s.differs);
    if (s.skipped)
        text += QLatin1Char('\n') + tr("%n files could not be read as record files.", nullptr, s.skipped);
    if (s.unreadable)
        text += QLatin1Char('\n') + tr("%n files could not be read.", nullptr, s.unreadable);
    if (s.incomplete)
        text += QLatin1Char('\n') + tr("%n files are incomplete (shorter than their header says) and were not "
                                       "archived; import them again once they are whole.",
                                       nullptr, s.incomplete);
    if (s.repaired)
        text += QLatin1Char('\n') + tr("%n damaged archived copies were repaired.", nullptr, s.repaired);
    if (!s.failure.isEmpty())
        text += QLatin1Char('\n') + tr("The import stopped because the library failed; %n files were not "
                                       "archived. Import the folder again once the library can be written.",
                                       nullptr, s.notTried);
    // Any file left out, or a failed library, gives a warning icon; repaired copies alone keep the
    // information icon.
    const bool trouble = s.differs || s.skipped || s.unreadable || s.incomplete || !s.failure.isEmpty();
    QMessageBox box(trouble ? QMessageBox::Warning : QMessageBox::Information, tr("Import Folder"), text,
                    QMessageBox::Ok, this);
    // The database's own message first: it says why the import stopped.
    QStringList details = s.messages;
    if (!s.failure.isEmpty())
        details.prepend(s.failure);
    if (!details.isEmpty())
        box.setDetailedText(details.join(QLatin1Char('\n')));
    box.exec();
}

// Prefers any known path whose current bytes still hash to the archived hash. Otherwise it writes
// the archived bytes into the cache folder under the hash's first 16 characters, named by
// recordFileName, and reuses that copy while it stays intact. Empty is returned when no copy can
// be produced.
QString LibraryPage::archivedCopyPath(const QString &sha256) {
    Library *lib = library();
    if (!lib)
        return {};
    for (const QString &p : lib->knownPaths(sha256)) {
        QFile f(p);
        if (f.open(QIODevice::ReadOnly) && sha256Hex(f.readAll()) == sha256)
            return p;
    }
    const std::optional<QByteArray> bytes = lib->content(sha256);
    const std::optional<ArchivedRecording> t = lib->test(sha256);
    if (!bytes || !t)
        return {};
    // The archive is the reference: a read-only copy in the cache folder, named as downloads are.
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                        QStringLiteral("/Ventrolog/archive/") + sha256.left(16);
    QDir().mkpath(dir);
    const QString path = QDir(dir).filePath(recordFileName(*t));
    QFile f(path);
    // A missing or altered copy is rewritten: it is made owner-writable first, because an earlier
    // copy was left read-only, and made read-only for everyone after the write.
    if (!(f.exists() && f.open(QIODevice::ReadOnly) && sha256Hex(f.readAll()) == sha256)) {
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // A failed open or short write returns empty and leaves the copy unfinished.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(*bytes) != bytes->size())
            return {};
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    return path;
}

// Asks for the archived copy of the selected test and passes its path on through openRequested;
// the error shown is the connection's last error, or the open error without a connection.
void LibraryPage::openSelected() {
    const QString sha = selectedSha();
    if (sha.isEmpty())
        return;
    const QString path = archivedCopyPath(sha);
    if (path.isEmpty()) {
        QMessageBox::warning(
            this, tr("Library"),
            tr("The archived copy cannot be read: %1").arg(library_ ? library_->lastError() : error_));
        return;
    }
    emit openRequested(path);
}

// openPath starts as the given path, and true means go ahead. Only a file that differs from its
// archived copy prompts. "Open Archived Copy" switches openPath to the cached copy and fails if
// that cannot be made. "Open This File" keeps the path, and Cancel or closing the box returns
// false.
bool LibraryPage::confirmOpen(const QString &path, QString &openPath) {
    openPath = path;
    Library *lib = library();
    if (!lib)
        return true; // the library is a help, never a gate
    const FileCheck c = lib->checkFile(path);
    if (c.status != FileCheck::Status::Differs)
        return true;
    QMessageBox box(QMessageBox::Warning, tr("Record File"), tamperWarningText(c.archived),
                    QMessageBox::NoButton, this);
    box.setInformativeText(QDir::toNativeSeparators(path));
    QPushButton *archived = box.addButton(tr("Open Archived Copy"), QMessageBox::AcceptRole);
    QPushButton *file = box.addButton(tr("Open This File"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(archived);
    box.exec();
    if (box.clickedButton() == archived) {
        openPath = archivedCopyPath(c.archived.sha256);
        return !openPath.isEmpty();
    }
    return box.clickedButton() == file;
}

namespace {

// The bytes of a record file the window just read or wrote; nothing when it cannot be read.
std::optional<QByteArray> recordBytes(const QString &path) {
    QFile f(path);
    // Record files are at most about 128 KB; a much larger file is no record file.
    constexpr qint64 kLargest = 16 << 20;
    if (!f.open(QIODevice::ReadOnly) || f.size() > kLargest)
        return std::nullopt;
    return f.readAll();
}

// The source event name goes into kind, and the path is stored absolute.
PendingRecord archiveRecord(const char *source, const QString &path, const QString &serial, QByteArray bytes,
                            qint64 at) {
    PendingRecord r;
    r.op = PendingRecord::Op::Archive;
    r.at = at;
    r.kind = QString::fromLatin1(source);
    r.path = QFileInfo(path).absoluteFilePath();
    r.serial = serial;
    r.bytes = std::move(bytes);
    return r;
}

// The detail text travels in the record's path field.
PendingRecord eventRecord(const char *kind, const QString &serial, const QString &sha256,
                          const QString &detail, qint64 at) {
    PendingRecord r;
    r.op = PendingRecord::Op::Event;
    r.at = at;
    r.kind = QString::fromLatin1(kind);
    r.serial = serial;
    r.sha256 = sha256;
    r.path = detail;
    return r;
}

// The file archived as an import (it names the test of the event), then the event.
std::vector<PendingRecord> importAndEvent(const char *kind, const QString &recordPath,
                                          const QString &detail) {
    // The archive and the event share one timestamp. The archive record is added only when the
    // bytes index as a record file. The event is always added, with an empty serial and hash when
    // they do not.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    std::optional<QByteArray> bytes = recordBytes(recordPath);
    const std::optional<RecordingIndex> ix = bytes ? indexRecordBytes(*bytes) : std::nullopt;
    std::vector<PendingRecord> records;
    if (ix)
        records.push_back(archiveRecord(event::kImport, recordPath, {}, std::move(*bytes), now));
    records.push_back(
        eventRecord(kind, ix ? ix->serial : QString(), ix ? ix->sha256 : QString(), detail, now));
    return records;
}

} // namespace

// The reason is added after a colon only when the library gives one.
QString LibraryPage::readOnlyText(const Library &lib) {
    return lib.readOnlyReason().isEmpty()
               ? tr("the library %1 can only be read").arg(lib.displayUrl())
               : tr("the library %1 can only be read: %2").arg(lib.displayUrl(), lib.readOnlyReason());
}

// Unreadable or oversized files are not recorded at all, and the path doubles as the event detail.
// A full refresh follows because the import may add a test to the table.
void LibraryPage::recordOpened(const QString &path) {
    if (!recordBytes(path))
        return;
    record(importAndEvent(event::kOpen, path, path));
    if (isVisible())
        refresh();
}

// Queues only the archive of the downloaded file, tagged with the logger serial the caller knows;
// no separate event record is queued here.
void LibraryPage::recordDownloaded(const QString &path, const QString &loggerSerial) {
    std::optional<QByteArray> bytes = recordBytes(path);
    if (!bytes)
        return;
    record({archiveRecord(event::kDownload, path, loggerSerial, std::move(*bytes),
                          QDateTime::currentMSecsSinceEpoch())});
    if (isVisible())
        refresh();
}

// An event alone, named by the logger's serial with no test hash, so refreshing the history
// suffices.
void LibraryPage::recordLoggerCommand(const char *kind, const MeterParam &block, const QString &detail) {
    record({eventRecord(kind, loggerSerial(block), {}, detail, QDateTime::currentMSecsSinceEpoch())});
    if (isVisible())
        refreshHistory();
}

// The record file is archived as an import and the event's detail is the written file's path.
void LibraryPage::recordCopyWritten(const char *kind, const QString &recordPath, const QString &written) {
    record(importAndEvent(kind, recordPath, written));
    if (isVisible())
        refreshHistory();
}

// The dialog shows the current location, or an empty field when it is the default path; in demo
// mode a note says the setting applies outside demo. Cancel returns url_ unchanged.
QString LibraryPage::askLibraryUrl() {
    const QString current = parseLibraryLocation(chooseLibraryUrl({}, url_)).displayUrl();
    const QString note = demoUrl_.isEmpty()
                             ? QString()
                             : tr("Demo mode records into a library of its own, %1. The library set here "
                                  "is used when the program runs without --demo.")
                                   .arg(demoUrl_);
    LibrarySettingsDialog dialog(current == defaultLibraryPath() ? QString() : current, note, this);
    if (dialog.exec() != QDialog::Accepted)
        return url_;
    // Checked by the dialog; a typed password serves this session only.
    const QString text = dialog.libraryText();
    // Storing the text resets the connection, and a visible page refreshes against the new
    // library; an empty text gives an empty return.
    setLibraryUrl(text);
    return text.isEmpty() ? QString() : parseLibraryLocation(text).displayUrl();
}
