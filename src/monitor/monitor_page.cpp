#include "monitor_page.h"

#include "cell_font.h"

#include "report_list.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>

namespace vl {

namespace {

// Template positions of the page: the button row above, the lists from x = 340.
constexpr int kControlsHeight = 36;
constexpr int kListLeft = 340;

const struct {
    int command;
    const char *caption;
} kButtons[6] = {
    {kCmdRefreshQuery, "Refresh"},       {kCmdSetTime, "Set Time"},
    {kCmdReadParameters, "Read Param"},  {kCmdSetParameters, "Set Param"},
    {kCmdDataDownload, "Data Download"}, {kCmdStopRecording, "Stop Recording"},
};

} // namespace

MonitorPage::MonitorPage(QWidget *parent)
    : QWidget(parent), controlsRow_(new QWidget(this)),
      autoRefresh_(new QCheckBox("Auto Refresh", controlsRow_)), interval_(new QComboBox(controlsRow_)),
      settingList_(new ReportList(this)), testList_(new ReportList(this)) {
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
    row->addWidget(new QLabel("Interval:", controlsRow_));
    row->addWidget(interval_);
    row->addSpacing(12);
    for (int k = 0; k < 6; ++k) {
        buttons_[k] = new QPushButton(QString::fromLatin1(kButtons[k].caption), controlsRow_);
        row->addWidget(buttons_[k]);
        const int command = kButtons[k].command;
        connect(buttons_[k], &QPushButton::clicked, this,
                [this, command] { emit commandRequested(command); });
    }
    row->addStretch(1);
    // Captions are never cut: the row keeps every control at its natural width and the
    // page asks for the room the row needs.
    autoRefresh_->setMinimumWidth(autoRefresh_->sizeHint().width());
    for (QPushButton *b : buttons_)
        b->setMinimumWidth(b->sizeHint().width());
    setMinimumWidth(controlsRow_->minimumSizeHint().width());

    connect(autoRefresh_, &QCheckBox::clicked, this, [this](bool on) {
        emit autoRefreshToggled(on);
        showReadings();
    });
    connect(interval_, &QComboBox::activated, this,
            [this](int index) { emit readIntervalChanged(index + 1); });
}

MonitorPage::~MonitorPage() = default;

MonitorState MonitorPage::state() const {
    return stateSource_ ? stateSource_() : MonitorState{};
}

void MonitorPage::initialUpdate(bool autoRead, int intervalSeconds) {
    ensurePanel(state().devType, false);
    for (auto [list, title] :
         {std::pair{settingList_, "Setting Parameters"}, std::pair{testList_, "Record Parameters"}}) {
        list->setUpdatesEnabled(false);
        setListStyle(*list);
        const int widths[] = {160, 200};
        setColumns(*list, widths, {QString::fromLatin1(title), QStringLiteral("Content")});
        list->setFont(listFont_);
        list->verticalHeader()->setDefaultSectionSize(QFontMetrics(listFont_).height() + 4);
        list->setUpdatesEnabled(true);
        fillParamList(*list, nullptr, 0);
    }
    interval_->clear();
    for (int s = 1; s <= 5; ++s)
        interval_->addItem(QStringLiteral("%1s").arg(s));
    interval_->setCurrentIndex(intervalSeconds - 1);
    autoRefresh_->setChecked(autoRead);
    layoutPage();
    updateControls();
    update();
}

bool MonitorPage::autoRead() const {
    return autoRefresh_->isChecked();
}
int MonitorPage::readInterval() const {
    return interval_->currentIndex() + 1;
}

QPushButton *MonitorPage::button(int commandId) const {
    for (int k = 0; k < 6; ++k)
        if (kButtons[k].command == commandId)
            return buttons_[k];
    return nullptr;
}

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
    for (const ParamRow &row : paramRows(texts, devType))
        appendRow(list, QStringList{QString::fromStdString(row.name), QString::fromStdString(row.text)});
}

void MonitorPage::showSettingBlock(const MeterParam *block, int devType) {
    paramTexts_ = formatParamTexts(block, devType);
    fillParamList(*settingList_, &paramTexts_, devType);
}

void MonitorPage::showTestBlock(const MeterParam *block, int devType) {
    paramTexts_ = formatParamTexts(block, devType);
    fillParamList(*testList_, &paramTexts_, devType);
}

void MonitorPage::ensurePanel(int devType, bool invalidate) {
    const int h = panelHeight(devType);
    if (h == panelHeight_)
        return;
    panel_ = QImage(kPanelWidth, h, QImage::Format_RGB32);
    panel_.fill(Qt::black);
    panelHeight_ = h;
    if (invalidate)
        update();
}

void MonitorPage::drawPanel() {
    if (panel_.isNull())
        return;
    const MonitorState s = state();
    drawReadingsPanel(panel_, s.devType == 6 ? tallFace_ : face_, readingTexts_, s.devType,
                      panelInk(s.connected, autoRead()), fonts_);
}

void MonitorPage::showReadings() {
    const MonitorState s = state();
    if (!s.statusValid)
        return;
    readingTexts_ = formatReadingTexts(s.status, s.devType);
    drawPanel();
    panelPending_ = false;
    // After a failed query the new drawing waits for the next paint.
    if (s.statusOk)
        update(QRect(panelPosition(), panel_.size()));
}

QPoint MonitorPage::panelPosition() const {
    return QPoint(panelRect_.left() + panelOffsetX_, panelRect_.top() + 30);
}

void MonitorPage::layoutPage() {
    const QRect c = rect();
    controlsRow_->setGeometry(0, 0, c.width(), kControlsHeight);
    const int left = kListLeft, top = kControlsHeight;
    const int right = c.left() + c.width(), bottom = c.top() + c.height();
    const int settingHeight = std::max(0, 2 * (bottom - top) / 5);
    settingList_->setGeometry(left, top, std::max(0, right - left), settingHeight);
    testList_->setGeometry(left, top + settingHeight, std::max(0, right - left),
                           std::max(0, bottom - top - settingHeight));
    panelRect_ = QRect(QPoint(c.left(), top), QPoint(left - 1, bottom - 1));
}

void MonitorPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    layoutPage();
}

void MonitorPage::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect c = rect();
    p.fillRect(QRect(0, 0, c.width(), panelRect_.top()), palette().button());
    for (int x = panelRect_.left(); x < panelRect_.width(); x += tile_.width())
        for (int y = panelRect_.top(); y < c.height(); y += tile_.height())
            p.drawImage(x, y, tile_);
    const QImage &face = state().devType == 6 ? tallFace_ : face_;
    const int b = (panelRect_.width() - face.width()) / 2;
    if (b >= 0) {
        p.drawImage(panelRect_.left() + b, panelRect_.top() - 1, face);
        panelOffsetX_ = b + kPanelFaceX;
    }
    if (!panel_.isNull() && !panelPending_)
        p.drawImage(panelPosition(), panel_, QRect(0, 0, kPanelWidth, panelHeight_));
}

} // namespace vl
