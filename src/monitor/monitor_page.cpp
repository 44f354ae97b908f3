/*
 * Builds the Communication page: a controls row on top, and a vertical splitter whose upper part
 * holds a transparent strip for the readings panel plus the two parameter lists, with the live
 * trend below. The page keeps no link state of its own. Each redraw pulls a MonitorState through
 * stateSource_, then syncs the trend with its trace. The readings are rendered into the offscreen
 * image panel_ by drawPanel. paintEvent draws that image over the tiled background and the display
 * face, at the place placePanel keeps over the upper part's left strip. The buttons only emit
 * request signals, and the splitter's layout is kept in the settings store.
 */
#include "monitor/monitor_page.h"
#include "model/model_table.h"

#include "controls/cell_font.h"
#include "controls/report_list.h"
#include "controls/save_folder.h"
#include "monitor/live_trend.h"
#include "output/workbook_export.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSettings>
#include <QSplitter>

namespace vl {

namespace {

// Template positions of the page: the button row above, the lists from x = 340.
constexpr int kListLeft = 340;
// Splitter sizes are shares: this stands for "all of it".
constexpr int kSplitterRest = 10000;
// The panel sits 30 pixels into its area; the face is drawn from one pixel above it.
constexpr int kPanelTop = 30;
// The key under which the trend splitter's saveState is kept, and restored from, in the settings
// store.
const char *kSplitterKey = "Monitor/TrendSplitter";

// One row per instrument button: object name, translatable caption and the signal a click emits.
// The constructor walks this table in order to build the row, so its six entries must match the
// six slots of buttons_.
const struct {
    const char *name;
    const char *caption;
    void (MonitorPage::*request)();
} kButtons[6] = {
    {"RefreshButton", QT_TRANSLATE_NOOP("vl::MonitorPage", "Refresh"), &MonitorPage::refreshRequested},
    {"SetTimeButton", QT_TRANSLATE_NOOP("vl::MonitorPage", "Set Time"), &MonitorPage::setTimeRequested},
    {"ReadParametersButton", QT_TRANSLATE_NOOP("vl::MonitorPage", "Read Param"),
     &MonitorPage::readParametersRequested},
    {"SetParametersButton", QT_TRANSLATE_NOOP("vl::MonitorPage", "Set Param"),
     &MonitorPage::setParametersRequested},
    {"DataDownloadButton", QT_TRANSLATE_NOOP("vl::MonitorPage", "Data Download"),
     &MonitorPage::dataDownloadRequested},
    {"StopRecordingButton", QT_TRANSLATE_NOOP("vl::MonitorPage", "Stop Recording"),
     &MonitorPage::stopRecordingRequested},
};

} // namespace

// autoRefresh_, interval_ and the lists are parented to controlsRow_ and upper_ in this list. That
// works because those two members are declared, and so built, earlier in the class. upper_ and
// trend_ get their parent when they are added to splitter_.
MonitorPage::MonitorPage(QWidget *parent)
    : QWidget(parent), controlsRow_(new QWidget(this)), splitter_(new QSplitter(Qt::Vertical, this)),
      upper_(new QWidget), trend_(new LiveTrend),
      autoRefresh_(new QCheckBox(tr("Auto Refresh"), controlsRow_)), interval_(new QComboBox(controlsRow_)),
      settingList_(new ReportList(upper_)), testList_(new ReportList(upper_)) {
    // The page paints its own background: the button-face band and the tiled panel area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    listFont_ = makeCellFont({"Microsoft Sans Serif", "Liberation Sans", "DejaVu Sans"}, 14, 6, 400);
    fonts_ = makePanelFonts();
    tile_ = makeBackgroundTile();
    face_ = makeDisplayFace(false);
    tallFace_ = makeDisplayFace(true);

    auto *row = new QHBoxLayout(controlsRow_);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    row->addWidget(autoRefresh_);
    row->addSpacing(8);
    row->addWidget(new QLabel(tr("Interval:"), controlsRow_));
    row->addWidget(interval_);
    row->addSpacing(12);
    // Each click is connected straight to the table's signal, so the page emits the request with
    // no slot of its own in between.
    for (int k = 0; k < 6; ++k) {
        buttons_[k] = new QPushButton(tr(kButtons[k].caption), controlsRow_);
        buttons_[k]->setObjectName(QLatin1String(kButtons[k].name));
        row->addWidget(buttons_[k]);
        connect(buttons_[k], &QPushButton::clicked, this, kButtons[k].request);
    }
    row->addStretch(1);
    // Captions are never cut: the row keeps every control at its natural width and the
    // page asks for the room the row needs.
    autoRefresh_->setMinimumWidth(autoRefresh_->sizeHint().width());
    for (QPushButton *b : buttons_)
        b->setMinimumWidth(b->sizeHint().width());

    // Above the splitter handle: the panel (painted by the page through the transparent left
    // of the upper part) and the two lists, two fifths to the settings; below it the live trend.
    auto *upperRow = new QHBoxLayout(upper_);
    // The left margin of kListLeft leaves the transparent strip that placePanel and paintEvent use
    // for the panel. It must stay equal to the panel rect's width.
    upperRow->setContentsMargins(kListLeft, 0, 0, 0);
    upperRow->setSpacing(0);
    listSplitter_ = new QSplitter(Qt::Vertical, upper_);
    listSplitter_->setChildrenCollapsible(false);
    listSplitter_->addWidget(settingList_);
    listSplitter_->addWidget(testList_);
    listSplitter_->setStretchFactor(0, 2);
    listSplitter_->setStretchFactor(1, 3);
    // Sizes are shares: 4000 and 6000 of 10000, scaled by Qt to the real height, give two fifths
    // to the setting list.
    listSplitter_->setSizes({2 * kSplitterRest / 5, 3 * kSplitterRest / 5});
    upperRow->addWidget(listSplitter_);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(controlsRow_);
    page->addWidget(splitter_, 1);
    splitter_->addWidget(upper_);
    splitter_->addWidget(trend_);
    splitter_->setChildrenCollapsible(false);
    // On a taller page the extra height goes to the trend, while the upper part keeps its size.
    splitter_->setStretchFactor(0, 0);
    splitter_->setStretchFactor(1, 1);
    // The upper part's moves and resizes reach eventFilter, which moves the panel area with them.
    upper_->installEventFilter(this);
    // With no store set, the new sizes are not kept. The repaint is needed because the panel
    // follows the upper part's height.
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        if (store_)
            store_->setValue(QString::fromLatin1(kSplitterKey), splitter_->saveState());
        update();
    });
    connect(trend_, &LiveTrend::saveRequested, this, [this] { saveReadings(); });

    // clicked fires only on a user click, not on setChecked, so setRefresh never emits
    // autoRefreshToggled.
    connect(autoRefresh_, &QCheckBox::clicked, this, [this](bool on) {
        emit autoRefreshToggled(on);
        showReadings();
    });
    // activated fires only on a user choice. Index 0 to 4 maps to 1 to 5 seconds, the items added
    // at the end of the constructor.
    connect(interval_, &QComboBox::activated, this,
            [this](int index) { emit readIntervalChanged(index + 1); });

    for (auto [list, title] :
         {std::pair{settingList_, tr("Setting Parameters")}, std::pair{testList_, tr("Record Parameters")}}) {
        // Updates stay off while style, columns and font are set, so each list paints once with
        // its final look.
        list->setUpdatesEnabled(false);
        setListStyle(*list);
        const int widths[] = {160, 200};
        setColumns(*list, widths, {title, tr("Content")});
        list->setFont(listFont_);
        list->verticalHeader()->setDefaultSectionSize(QFontMetrics(listFont_).height() + 4);
        list->setUpdatesEnabled(true);
        // A null text block fills in the row names with empty contents.
        fillParamList(*list, nullptr, 0);
    }
    for (int s = 1; s <= 5; ++s)
        interval_->addItem(QStringLiteral("%1s").arg(s));
}

MonitorPage::~MonitorPage() = default;

// With no source set, the page sees a default state: not connected, no status and a null trace.
MonitorState MonitorPage::state() const {
    return stateSource_ ? stateSource_() : MonitorState{};
}

// Builds the panel without invalidating, since the update() at the end repaints the whole page.
// intervalSeconds maps to index intervalSeconds - 1, so 2 selects "2s".
void MonitorPage::setRefresh(bool autoRead, int intervalSeconds) {
    ensurePanel(state().devType, false);
    interval_->setCurrentIndex(intervalSeconds - 1);
    autoRefresh_->setChecked(autoRead);
    placePanel();
    updateControls();
    update();
}

bool MonitorPage::autoRead() const {
    return autoRefresh_->isChecked();
}
int MonitorPage::readInterval() const {
    return interval_->currentIndex() + 1;
}

// Auto Refresh stays usable while disconnected; only the interval list and the instrument buttons
// follow the connection.
void MonitorPage::updateControls() {
    const MonitorState s = state();
    interval_->setEnabled(s.connected);
    for (QPushButton *b : buttons_)
        b->setEnabled(s.connected);
    ensurePanel(s.devType, true);
    showReadings();
}

void MonitorPage::fillParamList(ReportList &list, const ParamTexts *texts, int devType) {
    list.deleteAllItems();
    // Row names are translated in the ParamTexts context, while the values pass through
    // shownParamValue.
    for (const ParamRow &row : paramRows(texts, devType))
        appendRow(list, QStringList{QCoreApplication::translate("ParamTexts", row.name.c_str()),
                                    shownParamValue(QString::fromStdString(row.name),
                                                    QString::fromStdString(row.text))});
}

// paramTexts_ is shared by both show methods: each call overwrites it with the last block
// formatted.
void MonitorPage::showSettingBlock(const MeterParam *block, int devType) {
    paramTexts_ = formatParamTexts(block, devType);
    fillParamList(*settingList_, &paramTexts_, devType);
}

void MonitorPage::showTestBlock(const MeterParam *block, int devType) {
    paramTexts_ = formatParamTexts(block, devType);
    fillParamList(*testList_, &paramTexts_, devType);
}

// The minimum height is set on every call, because the model can change the face; the image is
// only rebuilt when the panel height changes. panelHeight_ starts at 0, so the first call always
// allocates. A new image stays black until drawPanel runs.
void MonitorPage::ensurePanel(int devType, bool invalidate) {
    const int h = panelHeight(devType);
    // The upper part never cuts the display face.
    upper_->setMinimumHeight((isMultiChannelModel(devType) ? tallFace_ : face_).height());
    if (h == panelHeight_)
        return;
    panel_ = QImage(kPanelWidth, h, QImage::Format_RGB32);
    panel_.fill(Qt::black);
    panelHeight_ = h;
    if (invalidate)
        update();
}

// Before ensurePanel has made the image, there is nothing to draw into.
void MonitorPage::drawPanel() {
    if (panel_.isNull())
        return;
    const MonitorState s = state();
    drawReadingsPanel(panel_, isMultiChannelModel(s.devType) ? tallFace_ : face_, readingTexts_, s.devType,
                      panelInk(s.connected, autoRead()), fonts_, staleNote(s));
}

// Empty while connected, or before any status has come. Otherwise the host time of the trace's
// last reading is shown, such as "Last reading 2024-01-05 14:03:09". With no trace, the date text
// of the last status is used instead.
QString MonitorPage::staleNote(const MonitorState &s) {
    if (s.connected || !s.statusValid)
        return {};
    // The host's time of the last good reading; the logger's own date line is not its age.
    if (s.trace && !s.trace->empty())
        return tr("Last reading %1")
            .arg(QDateTime::fromSecsSinceEpoch(s.trace->time(s.trace->size() - 1))
                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    return tr("Last reading %1")
        .arg(QString::fromStdString(formatReadingTexts(s.status, s.devType).dateText));
}

void MonitorPage::syncTrend() {
    const MonitorState s = state();
    if (s.trace)
        trend_->sync(*s.trace);
}

// The trend is synced even when no status has arrived yet. Clearing panelPending_ is what lets
// paintEvent show the panel at all.
void MonitorPage::showReadings() {
    const MonitorState s = state();
    syncTrend();
    if (!s.statusValid)
        return;
    readingTexts_ = formatReadingTexts(s.status, s.devType);
    drawPanel();
    panelPending_ = false;
    // After a failed query the new drawing waits for the next paint; after Disconnect the
    // readings turn old at once.
    if (s.statusOk || !s.connected)
        update(QRect(panelPosition(), panel_.size()));
}

// panelOffsetX_ is set in paintEvent, so until the first paint the default of 20 is used.
QPoint MonitorPage::panelPosition() const {
    return QPoint(panelRect_.left() + panelOffsetX_, panelRect_.top() + kPanelTop);
}

// The rect is in page coordinates: kListLeft wide and as tall as the upper part.
void MonitorPage::placePanel() {
    const QPoint origin = upper_->mapTo(this, QPoint(0, 0));
    panelRect_ = QRect(origin.x(), origin.y(), kListLeft, upper_->height());
}

// The base result is returned, so the upper part still receives its own resize and move events.
bool MonitorPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == upper_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        placePanel();
        update();
    }
    return QWidget::eventFilter(watched, event);
}

// With a null store, an empty value or a state that fails to restore, the upper part gets the face
// height plus 2. The share of 10000 hands the rest of the height to the trend.
void MonitorPage::setSettingsStore(QSettings *store) {
    store_ = store;
    const QByteArray saved =
        store_ ? store_->value(QString::fromLatin1(kSplitterKey)).toByteArray() : QByteArray();
    if (saved.isEmpty() || !splitter_->restoreState(saved)) {
        // The panel's face in full, the rest to the trend.
        const int faceHeight = upper_->minimumHeight() > 0 ? upper_->minimumHeight() : face_.height();
        splitter_->setSizes({faceHeight + 2, 10000});
    }
}

// The path is encoded to the local file name form for the writers. A workbook error, or an empty
// message, is passed on as it is. A CSV message gets a plain first line, with the message decoded
// as local 8-bit.
bool MonitorPage::writeReadings(const ReadingTrace &trace, const QString &path, bool workbook,
                                QString *error) {
    const std::string file = QFile::encodeName(path).toStdString();
    std::string message;
    if (workbook ? exportTraceWorkbook(file, trace, &message) : saveTraceCsv(file, trace, &message))
        return true;
    if (error)
        *error = workbook || message.empty() ? QString::fromStdString(message)
                                             : tr("The file could not be written.") + QLatin1Char('\n') +
                                                   QString::fromLocal8Bit(message.c_str());
    return false;
}

// An empty or absent trace is reported here and opens no dialog.
bool MonitorPage::saveReadings() {
    const MonitorState s = state();
    if (!s.trace || s.trace->empty()) {
        QMessageBox::information(this, QString(), tr("There are no readings to save yet."));
        return false;
    }
    bool workbook = false;
    QString path;
    const QString proposed =
        savePathIn(store_, kReadingsFolderKey, QDir::currentPath(), QStringLiteral("readings.csv"));
    if (savePathHook) {
        path = savePathHook(proposed, &workbook);
    } else {
        const QString csv = QStringLiteral("CSV (*.csv)");
        const QString xlsx = tr("Excel Workbook (*.xlsx)");
        QString filter = csv;
        path = QFileDialog::getSaveFileName(this, tr("Save Readings"), proposed, csv + QStringLiteral(";;") + xlsx,
                                            &filter);
        // The chosen filter decides the format, and a missing suffix is added without regard to
        // case: "log" becomes "log.csv", while "log.CSV" is kept.
        workbook = filter == xlsx;
        if (!path.isEmpty()) {
            const QString suffix = workbook ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
            if (!path.endsWith(suffix, Qt::CaseInsensitive))
                path += suffix;
        }
    }
    if (path.isEmpty())
        return false;
    QString error;
    if (writeReadings(*s.trace, path, workbook, &error)) {
        // The folder is remembered only after a successful write, so a failed path is not proposed
        // again.
        rememberSaveFolder(store_, kReadingsFolderKey, path);
        return true;
    }
    QMessageBox::warning(this, QString(), tr("The readings could not be saved to %1.\n%2").arg(path, error));
    return false;
}

QSize MonitorPage::minimumSizeHint() const {
    // A hint, not a fixed minimum: the window's page stack ignores hidden pages' hints, so the
    // row does not widen the Data View with its Summary dock. The height is the panel's and the
    // trend's, so a dock below gives way rather than the page's parts covering each other.
    return {controlsRow_->minimumSizeHint().width(), layout()->minimumSize().height()};
}

// The panel area is tiled first, then the face is centred on it. For a face 300 wide in the
// 340-wide area, b = 20, and the panel then sits kPanelFaceX further in. When the face is wider
// than the area, b is negative: no face is drawn and panelOffsetX_ keeps its last value.
void MonitorPage::paintEvent(QPaintEvent *) {
    // The splitter may have moved with the controls row, which the upper part is not told.
    placePanel();
    QPainter p(this);
    const QRect c = rect();
    // The button band, and the splitter handle's strip under the panel area.
    p.fillRect(c, palette().button());
    p.setClipRect(panelRect_);
    for (int x = panelRect_.left(); x < panelRect_.width(); x += tile_.width())
        for (int y = panelRect_.top(); y <= panelRect_.bottom(); y += tile_.height())
            p.drawImage(x, y, tile_);
    const QImage &face = isMultiChannelModel(state().devType) ? tallFace_ : face_;
    const int b = (panelRect_.width() - face.width()) / 2;
    if (b >= 0) {
        p.drawImage(panelRect_.left() + b, panelRect_.top() - 1, face);
        panelOffsetX_ = b + kPanelFaceX;
    }
    // Only the top panelHeight_ rows of kPanelWidth are copied, and nothing is drawn until
    // showReadings has rendered a status.
    if (!panel_.isNull() && !panelPending_)
        p.drawImage(panelPosition(), panel_, QRect(0, 0, kPanelWidth, panelHeight_));
}

} // namespace vl
