#include "browser/data_view_page.h"

#include "controls/report_list.h"
#include "controls/series_chart.h"
#include "controls/window_locale.h"
#include "model/model_table.h"
#include "model/nice_scale.h"
#include "model/trend_fill.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSettings>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace vl {

namespace {

constexpr int kSecondsPerDay = 86400;
// The lists' share of the pane area in percent, beside or above the chart: about what the
// form always gave them, and on a narrow page (the Summary beside it) still room for the chart.
constexpr int kListShare = 35;
// Splitter sizes are shares: this stands for "all the rest".
constexpr int kSplitterRest = 10000;
// A legend line is never shorter than this.
constexpr int kLegendLineMinimum = 12;

// A legend row in the window's language.
QString shownLegendText(const LegendEntry &e) {
    return e.entry < kChannelCount ? shownChannelName(e.text)
                                   : QCoreApplication::translate("Legend", e.text.c_str());
}

QColor colourOf(uint32_t bgr) {
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

Qt::PenStyle penOf(LegendPen pen) {
    switch (pen) {
    case LegendPen::Dot:
        return Qt::DotLine;
    case LegendPen::Dash:
        return Qt::DashLine;
    case LegendPen::DashDotDot:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

QString qs(const std::string &s) {
    return QString::fromStdString(s);
}

// Edit plus a pair of arrows. The arrows report the change request of an up-down control
// with the default range (100 to 0): the upper arrow asks for -1, the lower for +1.
QWidget *makeUpDown(QWidget *parent, std::function<void(int)> onDelta) {
    auto *box = new QWidget(parent);
    box->setFixedWidth(dluX(10));
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    for (int i = 0; i < 2; ++i) {
        auto *b = new QToolButton(box);
        b->setArrowType(i == 0 ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        b->setObjectName(i == 0 ? "up" : "down");
        QObject::connect(b, &QToolButton::clicked, box, [onDelta, i] { onDelta(i == 0 ? -1 : 1); });
        lay->addWidget(b);
    }
    return box;
}

// A count edit with its arrows: as wide as four digits, the arrows as tall as the edit.
QWidget *countRow(QWidget *parent, QLineEdit *edit, QWidget *upDown) {
    auto *row = new QWidget(parent);
    auto *lay = new QHBoxLayout(row);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    edit->setParent(row);
    upDown->setParent(row);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 10);
    lay->addWidget(edit);
    lay->addWidget(upDown);
    return row;
}

} // namespace

DataViewPage::DataViewPage(QWidget *parent, int layoutMode, DataViewHost *frame,
                           std::function<int64_t()> clock)
    : QWidget(parent), frame_(frame), clock_(std::move(clock)), channels_(startupChannelTables()),
      table_(std::make_unique<RecordTable>()),
      paramSource_(std::make_unique<ParamList>(std::vector<ParamRow>{})) {
    f_.layoutMode = layoutMode == 0 ? 0 : 1;
    f_.axisMax = initialAxisMax();
    recordSource_ = std::make_unique<RecordTableList>(*table_);
    buildForm();
    setUpControls();
}

DataViewPage::~DataViewPage() {
    // The lists outlive this body (children go with the base), the tables they borrow do not.
    recordList_->setSource(nullptr);
    paramList_->setSource(nullptr);
}

int64_t DataViewPage::now() const {
    return clock_ ? clock_() : static_cast<int64_t>(std::time(nullptr));
}

bool DataViewPage::recordLoaded() const {
    return frame_ ? frame_->recordLoaded() : currentTest_ != nullptr;
}

void DataViewPage::buildForm() {
    // The faces fall back to a metric-compatible sans face where they are not installed.
    QFont formFont;
    formFont.setFamilies(
        {QStringLiteral("Verdana"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    formFont.setPointSizeF(7);
    setFont(formFont);
    // A 14-pixel cell: an em of 12 pixels.
    viewFont_.setFamilies(
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    viewFont_.setPixelSize(12);
    viewFont_.setStyleHint(QFont::SansSerif);

    // The form column: three groups whose rows size themselves to the language's texts; the
    // panes beside it take the rest of the page and are split by the user.
    auto *form = new QWidget(this);
    form->setObjectName(QStringLiteral("DataViewForm"));
    form->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(dluY(2));

    browseGroup_ = new QGroupBox(tr("Browse"), form);
    auto *browseGrid = new QGridLayout(browseGroup_);
    browseGrid->setVerticalSpacing(dluY(3));
    const QString modeTexts[4] = {tr("All"), tr("Forward"), tr("Forward"), tr("From")};
    modeGroup_ = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        modeButtons_[i] = new QRadioButton(modeTexts[i], browseGroup_);
        modeGroup_->addButton(modeButtons_[i], i);
    }
    modeButtons_[0]->setChecked(true);
    connect(modeGroup_, &QButtonGroup::idClicked, this, [this] { onBrowseModeChanged(); });

    daysEdit_ = new QLineEdit(QStringLiteral("1"), browseGroup_);
    monthsEdit_ = new QLineEdit(QStringLiteral("1"), browseGroup_);
    daysUpDown_ = makeUpDown(browseGroup_, [this](int d) { onDaysUpDown(d); });
    monthsUpDown_ = makeUpDown(browseGroup_, [this](int d) { onMonthsUpDown(d); });

    // Numeric short date: the locale's may spell the month and not fit the picker.
    const QString shortDate = QStringLiteral("yyyy-MM-dd");
    fromPicker_ = new QDateTimeEdit(browseGroup_);
    toPicker_ = new QDateTimeEdit(browseGroup_);
    for (QDateTimeEdit *p : {fromPicker_, toPicker_}) {
        p->setDisplayFormat(shortDate);
        p->setCalendarPopup(true);
    }
    browseButton_ = new QPushButton(tr("Browse"), browseGroup_);
    connect(browseButton_, &QPushButton::clicked, this, [this] { browse(); });

    browseGrid->addWidget(modeButtons_[0], 0, 0, 1, 3);
    browseGrid->addWidget(modeButtons_[1], 1, 0);
    browseGrid->addWidget(countRow(browseGroup_, daysEdit_, daysUpDown_), 1, 1);
    browseGrid->addWidget(new QLabel(tr("Days"), browseGroup_), 1, 2);
    browseGrid->addWidget(modeButtons_[2], 2, 0);
    browseGrid->addWidget(countRow(browseGroup_, monthsEdit_, monthsUpDown_), 2, 1);
    browseGrid->addWidget(new QLabel(tr("Months"), browseGroup_), 2, 2);
    browseGrid->addWidget(modeButtons_[3], 3, 0);
    browseGrid->addWidget(fromPicker_, 3, 1, 1, 2);
    auto *toLabel = new QLabel(tr("To"), browseGroup_);
    toLabel->setIndent(dluX(9));
    browseGrid->addWidget(toLabel, 4, 0);
    browseGrid->addWidget(toPicker_, 4, 1, 1, 2);
    browseButton_->setMinimumHeight(dluY(15));
    browseGrid->addWidget(browseButton_, 5, 0, 1, 3);
    browseGrid->setColumnStretch(2, 1);
    column->addWidget(browseGroup_);

    auto *listTrendGroup = new QGroupBox(tr("List && Trend"), form);
    auto *listTrendGrid = new QGridLayout(listTrendGroup);
    auto *layoutGroup = new QButtonGroup(this);
    const QString layoutTexts[2] = {tr("Horizontal"), tr("Vertical")};
    for (int i = 0; i < 2; ++i) {
        layoutButtons_[i] = new QRadioButton(layoutTexts[i], listTrendGroup);
        layoutGroup->addButton(layoutButtons_[i], i);
        listTrendGrid->addWidget(layoutButtons_[i], i, 0);
    }
    connect(layoutGroup, &QButtonGroup::idClicked, this, [this] { onLayoutChanged(); });
    listCheck_ = new QCheckBox(tr("List"), listTrendGroup);
    trendCheck_ = new QCheckBox(tr("Trend"), listTrendGroup);
    listTrendGrid->addWidget(listCheck_, 0, 1);
    listTrendGrid->addWidget(trendCheck_, 1, 1);
    connect(listCheck_, &QCheckBox::clicked, this, [this] { onPaneChecks(); });
    connect(trendCheck_, &QCheckBox::clicked, this, [this] { onPaneChecks(); });
    column->addWidget(listTrendGroup);

    auto *trendGroup = new QGroupBox(tr("Trend"), form);
    auto *trendGrid = new QGridLayout(trendGroup);
    xZoomBox_ = new QComboBox(trendGroup);
    yZoomBox_ = new QComboBox(trendGroup);
    trendGrid->addWidget(new QLabel(tr("X-Axis:"), trendGroup), 0, 0);
    trendGrid->addWidget(xZoomBox_, 0, 1);
    trendGrid->addWidget(new QLabel(tr("Y-Axis:"), trendGroup), 1, 0);
    trendGrid->addWidget(yZoomBox_, 1, 1);
    connect(xZoomBox_, &QComboBox::activated, this, [this](int e) { onXZoomChanged(e); });
    connect(yZoomBox_, &QComboBox::activated, this, [this](int e) { onYZoomChanged(e); });
    nodeTagCheck_ = new QCheckBox(tr("Node Tag"), trendGroup);
    trendGrid->addWidget(nodeTagCheck_, 2, 0, 1, 2);
    connect(nodeTagCheck_, &QCheckBox::clicked, this, [this] { onNodeTag(); });

    // The legend rows are painted inside this frame; the channel boxes sit on the first rows,
    // one row pitch apart.
    auto *legend = new QFrame(trendGroup);
    legend->installEventFilter(this);
    legend->setFrameShape(QFrame::Panel);
    legend->setFrameShadow(QFrame::Sunken);
    legend->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    legendFrame_ = legend;
    const int pitch = dluY(10);
    const int boxWidth = std::max(dluX(8), style()->pixelMetric(QStyle::PM_IndicatorWidth) + 2);
    for (int k = 0; k < kChannelCount; ++k) {
        channelChecks_[k] = new QCheckBox(legend);
        channelChecks_[k]->setGeometry(2, 1 + k * pitch, boxWidth, pitch);
        // Box 1078 has no action.
        if (k < kChannelCount - 1)
            connect(channelChecks_[k], &QCheckBox::clicked, this, [this] { applyChannelChecks(); });
    }
    trendGrid->addWidget(legend, 3, 0, 1, 2);
    trendGrid->setColumnStretch(1, 1);
    column->addWidget(trendGroup);
    column->addStretch(1);

    recordList_ = new ReportList(this);
    paramList_ = new ReportList(this);
    chart_ = new SeriesChart(this);
    chart_->setObjectName(QStringLiteral("DataViewChart"));
    // Two splitters: the lists against the chart, and the two lists against each other. Their
    // directions follow the layout buttons; the lists keep their share when the page resizes.
    listSplitter_ = new QSplitter(this);
    listSplitter_->setObjectName(QStringLiteral("ListSplitter"));
    listSplitter_->setChildrenCollapsible(false);
    listSplitter_->addWidget(recordList_);
    listSplitter_->addWidget(paramList_);
    paneSplitter_ = new QSplitter(this);
    paneSplitter_->setObjectName(QStringLiteral("PaneSplitter"));
    paneSplitter_->setChildrenCollapsible(false);
    paneSplitter_->addWidget(listSplitter_);
    paneSplitter_->addWidget(chart_);
    paneSplitter_->setStretchFactor(0, kListShare);
    paneSplitter_->setStretchFactor(1, 100 - kListShare);
    for (QWidget *pane : {static_cast<QWidget *>(recordList_), static_cast<QWidget *>(paramList_),
                          static_cast<QWidget *>(chart_)})
        pane->setMinimumSize(kPaneMinimum, kPaneMinimum / 2);

    // On a short page (a dock below) the form scrolls rather than making the window taller.
    formScroll_ = new QScrollArea(this);
    formScroll_->setFrameShape(QFrame::NoFrame);
    formScroll_->setWidgetResizable(true);
    formScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    formScroll_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    formScroll_->setWidget(form);

    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(dluX(3), dluY(3), 0, 0);
    page->setSpacing(dluX(2));
    page->addWidget(formScroll_);
    page->addWidget(paneSplitter_, 1);
    chart_->installEventFilter(this);

    connect(recordList_, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { onRecordDoubleClicked(index.isValid() ? index.row() : -1); });
    emptyLabel_ = new QLabel(chart_);
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setWordWrap(true);
    emptyLabel_->setAutoFillBackground(true);
    emptyLabel_->hide();
    connect(chart_, &SeriesChart::sampleSelected, this,
            [this](int series, qint64 sample) { onSampleSelected(series, sample); });
    connect(chart_, &SeriesChart::viewChanged, this, [this] { syncZoomBoxes(); });
}

void DataViewPage::setUpControls() {
    // Lists: the view font, report style, no sorting by header (rows are sample order).
    for (ReportList *list : {recordList_, paramList_}) {
        list->setFont(viewFont_);
        setListStyle(*list);
        list->setSortingEnabled(false);
        list->horizontalHeader()->setSectionsClickable(false);
    }
    const int paramWidths[2] = {125, 150};
    paramList_->listModel()->setTranslatedColumn(0, "ParamTexts");
    paramList_->listModel()->setParamValueColumn(1);
    setColumns(*paramList_, paramWidths,
               {QString::fromLatin1(kParamListHeaders[0]), QString::fromLatin1(kParamListHeaders[1])});
    paramList_->setSource(paramSource_.get());
    setupRecordList();

    f_.toDate = now();
    f_.fromDate = f_.toDate - kSecondsPerDay;
    f_.browseMode = BrowseMode::All;

    // The chart's labels in the lists' face; dates as the View menu chose them.
    chart_->style().font = viewFont_;
    chart_->style().theme = theme_;
    setDateStyle(dates_);

    for (const char *e : kXZoomEntries)
        xZoomBox_->addItem(QCoreApplication::translate("BrowserLayout", e));
    for (const char *e : kYZoomEntries)
        yZoomBox_->addItem(QCoreApplication::translate("BrowserLayout", e));
    resetZoomBoxes();

    printSources_.list = recordList_;
    printSources_.listSource = recordSource_.get();
    printSources_.chart = chart_;

    showForm();
    onBrowseModeChanged();
    applyEnabling();
    showChannelChecks();
    arrangePanes();
}

// ---------------------------------------------------------------------------------------------
// Form exchange

bool DataViewPage::readEdit(QLineEdit *edit, int lo, int hi, int &value) {
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    if (!ok) {
        showValidationMessage(tr("Enter an integer."));
    } else if (v < lo || v > hi) {
        showValidationMessage(tr("Enter an integer between %1 and %2.").arg(lo).arg(hi));
        ok = false;
    }
    if (!ok) {
        edit->setFocus();
        edit->selectAll();
        return false;
    }
    value = v;
    return true;
}

bool DataViewPage::readForm() {
    // Buttons and boxes first: they cannot be rejected, so a bad edit never loses them.
    for (int i = 0; i < 4; ++i)
        if (modeButtons_[i]->isChecked())
            f_.browseMode = static_cast<BrowseMode>(i);
    f_.layoutMode = layoutButtons_[1]->isChecked() ? 1 : 0;
    f_.showList = listCheck_->isChecked();
    f_.showTrend = trendCheck_->isChecked();
    f_.showNodeTags = nodeTagCheck_->isChecked();
    for (int k = 0; k < kChannelCount; ++k)
        f_.channelChecks[k] = channelChecks_[k]->isChecked();
    f_.fromDate = fromPicker_->dateTime().toSecsSinceEpoch();
    f_.toDate = toPicker_->dateTime().toSecsSinceEpoch();
    return readEdit(daysEdit_, kForwardDaysMin, kForwardDaysMax, f_.forwardDays) &&
           readEdit(monthsEdit_, kForwardMonthsMin, kForwardMonthsMax, f_.forwardMonths);
}

void DataViewPage::showForm() {
    modeButtons_[static_cast<int>(f_.browseMode)]->setChecked(true);
    layoutButtons_[f_.layoutMode == 1 ? 1 : 0]->setChecked(true);
    listCheck_->setChecked(f_.showList);
    trendCheck_->setChecked(f_.showTrend);
    nodeTagCheck_->setChecked(f_.showNodeTags);
    for (int k = 0; k < kChannelCount; ++k)
        channelChecks_[k]->setChecked(f_.channelChecks[k]);
    fromPicker_->setDateTime(QDateTime::fromSecsSinceEpoch(f_.fromDate));
    toPicker_->setDateTime(QDateTime::fromSecsSinceEpoch(f_.toDate));
    daysEdit_->setText(QString::number(f_.forwardDays));
    monthsEdit_->setText(QString::number(f_.forwardMonths));
}

void DataViewPage::showValidationMessage(const QString &text) {
    QMessageBox::warning(this, QStringLiteral("Ventrolog"), text);
}

// ---------------------------------------------------------------------------------------------
// Browse and selection

void DataViewPage::refreshChart() {
    if (chartBatch_ > 0) {
        chart_->model().update();
        chartStale_ = true;
        return;
    }
    chartStale_ = false;
    chart_->updateChart();
}

// Holds the chart's repaints while a fill sets series, boxes, panes and ranges one after the
// other; the chart is painted once at the end.
class DataViewPage::ChartBatch {
  public:
    explicit ChartBatch(DataViewPage &page) : page_(page) { ++page_.chartBatch_; }
    ~ChartBatch() {
        if (--page_.chartBatch_ == 0 && page_.chartStale_)
            page_.refreshChart();
    }
    ChartBatch(const ChartBatch &) = delete;
    ChartBatch &operator=(const ChartBatch &) = delete;

  private:
    DataViewPage &page_;
};

void DataViewPage::loadTest(const RecordingData *test) {
    if (!test)
        return;
    ChartBatch batch(*this);
    const int oldDevType = f_.viewDevType;
    f_.viewDevType = test->devType;
    slots_ = channelSlots(f_.viewDevType);
    f_.exportPath.clear();
    applyChannelChecks();
    setupRecordList();

    const MeterParam block = test->param();
    f_.paramTexts = formatParamTexts(&block, f_.viewDevType);
    auto params = std::make_unique<ParamList>(paramRows(&f_.paramTexts, f_.viewDevType));
    paramList_->setSource(params.get());
    paramSource_ = std::move(params);
    // Names and values as wide as they read in this language; a narrow pane scrolls them.
    paramList_->resizeColumnsToContents();

    currentTest_ = test;
    // The block's count, cut to the samples actually decoded: a header that promises more
    // than the file held must not show empty rows.
    f_.recordCount = heldRecordCount(*test);

    f_.browseMode = BrowseMode::All;
    modeButtons_[0]->setChecked(true);
    onBrowseModeChanged();
    // The date pickers start on the record's first and last day, where a range makes sense.
    if (f_.recordCount >= 1) {
        f_.fromDate = sampleTime(block, f_.viewDevType, 0);
        f_.toDate = sampleTime(block, f_.viewDevType, f_.recordCount - 1);
        fromPicker_->setDateTime(QDateTime::fromSecsSinceEpoch(f_.fromDate));
        toPicker_->setDateTime(QDateTime::fromSecsSinceEpoch(f_.toDate));
    }
    f_.browseText = browseSpan(BrowseRequest{}, 0).browseText;
    f_.headerText = browseHeaderText(f_.paramTexts.serialText, f_.paramTexts.testNameText);

    fillRecords(-1, -1);
    updateCaption();
    if (f_.viewDevType != oldDevType) {
        arrangePanes();
        legendFrame_->update();
    }
    showChannelChecks();
}

void DataViewPage::browse() {
    if (!readForm())
        return;
    ChartBatch batch(*this);
    BrowseRequest req;
    req.mode = f_.browseMode;
    req.forwardDays = f_.forwardDays;
    req.forwardMonths = f_.forwardMonths;
    req.fromDate = f_.fromDate;
    req.toDate = f_.toDate;
    const BrowseSpan span = browseSpan(req, now());
    f_.browseText = span.browseText;
    if (req.mode == BrowseMode::ForwardDays || req.mode == BrowseMode::ForwardMonths) {
        // The pickers show the span that was used.
        f_.fromDate = span.start;
        f_.toDate = span.end;
        showForm();
    }
    if (req.mode == BrowseMode::All)
        fillRecords(-1, -1);
    else
        fillRecords(span.start32(), span.end32());
    updateCaption();
}

void DataViewPage::onBrowseModeChanged() {
    BrowseMode mode = BrowseMode::All;
    for (int i = 0; i < 4; ++i)
        if (modeButtons_[i]->isChecked())
            mode = static_cast<BrowseMode>(i);
    const bool days = mode == BrowseMode::ForwardDays, months = mode == BrowseMode::ForwardMonths,
               range = mode == BrowseMode::DateRange;
    daysEdit_->setEnabled(days);
    daysUpDown_->setEnabled(days);
    monthsEdit_->setEnabled(months);
    monthsUpDown_->setEnabled(months);
    fromPicker_->setEnabled(range);
    toPicker_->setEnabled(range);
}

namespace {
void stepEdit(QLineEdit *edit, int delta, int lo, int hi) {
    // A text that is not a number counts as 0, as the edit's integer read gives it.
    const long long shown = edit->text().trimmed().toInt();
    edit->setText(QString::number(std::clamp<long long>(shown - delta, lo, hi)));
}
} // namespace

void DataViewPage::onDaysUpDown(int delta) {
    stepEdit(daysEdit_, delta, kForwardDaysMin, kForwardDaysMax);
}
void DataViewPage::onMonthsUpDown(int delta) {
    stepEdit(monthsEdit_, delta, kForwardMonthsMin, kForwardMonthsMax);
}

QString DataViewPage::shownCaption() const {
    // The dates inside the browse text's brackets, as the browse wrote them.
    QStringList dates;
    static const QRegularExpression bracketed(QStringLiteral("\\[([^\\]]*)\\]"));
    for (auto it = bracketed.globalMatch(qs(f_.browseText)); it.hasNext();)
        dates << it.next().captured(1);
    QString browse = qs(f_.browseText);
    if (f_.browseMode == BrowseMode::All)
        browse = tr("All");
    else if (f_.browseMode == BrowseMode::ForwardDays && dates.size() == 1)
        browse = tr("Current date[%1],forward %2 days").arg(dates[0]).arg(f_.forwardDays);
    else if (f_.browseMode == BrowseMode::ForwardMonths && dates.size() == 1)
        browse = tr("Current date[%1],forward %2 months").arg(dates[0]).arg(f_.forwardMonths);
    else if (f_.browseMode == BrowseMode::DateRange && dates.size() == 2)
        browse = tr("Date from[%1] to [%2]").arg(dates[0], dates[1]);
    const QString header =
        f_.headerText.empty()
            ? QString()
            : tr("SN:%1 Test Name:%2 ").arg(qs(f_.paramTexts.serialText), qs(f_.paramTexts.testNameText));
    // One pass: a test name holding "%2" stays as it is.
    return tr("%1 Total Records:%2 Browse:%3 Records:%4")
        .arg(header, QString::number(f_.recordCount), browse, QString::number(f_.selectedCount));
}

void DataViewPage::updateCaption() {
    f_.captionText = browseCaption(f_.headerText, f_.recordCount, f_.browseText, f_.selectedCount);
    // The printouts head their pages with captionText; the screen shows it in its language.
    setWindowTitle(shownCaption());
    emit captionChanged(windowTitle());
    if (frame_)
        frame_->refreshCaptionBar();
}

void DataViewPage::onDocumentUpdated(const QString &path) {
    if (path.isEmpty() || !frame_)
        return;
    if (frame_->openRecordFile(path))
        frame_->addRecentFile(path);
}

// ---------------------------------------------------------------------------------------------
// Record list and trend fill

void DataViewPage::setupRecordList() {
    recordList_->setUpdatesEnabled(false);
    recordList_->setSource(nullptr);
    auto cols =
        channelGroups(f_.viewDevType) != 0 ? setupRecordColumns(f_.viewDevType) : std::vector<RecordColumn>{};
    std::vector<int> widths;
    QStringList titles;
    for (const RecordColumn &c : cols) {
        widths.push_back(c.width);
        titles << qs(c.header);
    }
    setColumns(*recordList_, widths, titles);
    // An empty table with these columns until the first fill.
    RecordTable empty;
    empty.devType = f_.viewDevType;
    empty.columns = std::move(cols);
    *table_ = std::move(empty);
    recordList_->setSource(recordSource_.get());
    recordList_->setUpdatesEnabled(true);

    printSources_.columnCount = std::min<int>(static_cast<int>(widths.size()), 20);
    printSources_.columnWidths.fill(100);
    for (int i = 0; i < printSources_.columnCount; ++i)
        printSources_.columnWidths[i] = widths[i];
}

namespace {
// Shows "Custom" in a zoom box, or its last chosen entry again once the chart is back there.
void showCustom(QComboBox *box, bool custom, int entry) {
    if (custom) {
        if (box->count() <= DataViewPage::kZoomCustom)
            box->addItem(DataViewPage::tr("Custom"));
        box->setCurrentIndex(DataViewPage::kZoomCustom);
    } else {
        box->setCurrentIndex(entry);
        if (box->count() > DataViewPage::kZoomCustom)
            box->removeItem(DataViewPage::kZoomCustom);
    }
}
} // namespace

void DataViewPage::resetZoomBoxes() {
    xZoomEntry_ = kXZoomRestore;
    yZoomEntry_ = kYZoomRestore;
    showCustom(xZoomBox_, false, xZoomEntry_);
    showCustom(yZoomBox_, false, yZoomEntry_);
}

void DataViewPage::syncZoomBoxes() {
    if (f_.selectedCount == 0)
        return;
    const ChartViewport &vp = chart_->model().viewport();
    bool boxRanges = true;
    for (int ch = 0; ch < kChannelCount && static_cast<size_t>(ch) < vp.axisCount(); ++ch) {
        const ValueRange &r = vp.range(static_cast<size_t>(ch));
        if (r.lo != boxRanges_[ch].first || r.hi != boxRanges_[ch].second)
            boxRanges = false;
    }
    // Backspace or "Fit all" can lead back to what a box's entry gave: the box names it again.
    showCustom(xZoomBox_, vp.window().span() != boxSpan_, xZoomEntry_);
    showCustom(yZoomBox_, !boxRanges, yZoomEntry_);
}

void DataViewPage::applyEnabling() {
    const bool any = f_.selectedCount >= 1;
    xZoomBox_->setEnabled(any);
    yZoomBox_->setEnabled(any);
    nodeTagCheck_->setEnabled(any);
    browseButton_->setEnabled(f_.recordCount >= 1);
}

void DataViewPage::fillRecords(int32_t start, int32_t end) {
    ChartBatch batch(*this);
    resetZoomBoxes();
    f_.selectedCount = 0;
    SeriesChartModel &m = chart_->model();

    if (f_.recordCount < 1 || !currentTest_) {
        RecordTable empty;
        empty.devType = table_->devType;
        empty.columns = table_->columns;
        *table_ = std::move(empty);
        recordList_->sourceChanged();
        m.clearSeries();
        refreshChart();
        applyEnabling();
        emit selectionShown();
        return;
    }

    recordList_->setUpdatesEnabled(false);
    fillStart_ = start;
    fillEnd_ = end;
    *table_ = buildRecordTable(*currentTest_, start, end, dates_);
    channels_ = table_->channels;
    legendFrame_->update();
    // Column headers now carry the test's units; widths are those set up for the model.
    recordList_->sourceChanged();
    for (int i = 0; i < table_->columnCount() && i < recordList_->columnCount(); ++i)
        recordList_->setColumnWidth(i, table_->columns[i].width);

    const int n = table_->rowCount();
    f_.selectedCount = n;
    applyEnabling();
    // The same series as paper and the report get; "Restore(1x)" is the whole selection, so the
    // list's last row and the chart's window show the same place.
    fill_ = fillRecordingChart(m, *table_, currentTest_->param(), theme_);
    for (int ch = 0; ch < kChannelCount; ++ch)
        m.series(ch).name = shownChannelName(channels_.names[ch]);
    f_.axisMin = fill_.axisMin;
    f_.axisMax = fill_.axisMax;
    showEmptyMessage(n == 0);
    if (n == 0) {
        refreshChart();
        recordList_->setUpdatesEnabled(true);
        emit selectionShown();
        return;
    }
    boxSpan_ = m.viewport().window().span();
    recordList_->scrollToBottom();
    for (int ch = 0; ch < kChannelCount; ++ch)
        m.series(ch).markerRadius = f_.showNodeTags ? 3 : 0;

    recordList_->setUpdatesEnabled(true);
    showForm();
    // Visibility and panes from the boxes (fixed up for this model), then the ranges of the Y zoom.
    applyChannelChecks();
}

void DataViewPage::applyYScale(int divisions) {
    SeriesChartModel &m = chart_->model();
    chart_->style().theme = theme_;
    applyRecordingTheme(m, theme_);
    if (m.seriesCount() < kChannelCount || m.axisCount() < kChannelCount) {
        refreshChart();
        return;
    }
    // A layout or resize keeps the Y zoom the box shows, and the ranges of a gesture while
    // the box says "Custom": axes and box always agree.
    const bool custom = yZoomBox_->currentIndex() == kZoomCustom;
    const double factor = f_.selectedCount > 0 ? yZoomFactor(yZoomEntry_) : 1.0;
    if (!custom) {
        for (int ch = 0; ch < kChannelCount; ++ch) {
            double lo = 0, hi = 0;
            visibleDataRange(ch, &lo, &hi);
            const YZoomRange z = yZoomRange(f_.axisMin[ch], f_.axisMax[ch], lo, hi, factor, divisions);
            ValueAxis &a = m.axis(ch);
            a.fixedLo = z.lo;
            a.fixedHi = z.hi;
        }
    }
    refreshChart();
    if (!custom) {
        const ChartViewport &vp = m.viewport();
        for (int ch = 0; ch < kChannelCount; ++ch)
            boxRanges_[ch] = {vp.range(static_cast<size_t>(ch)).lo, vp.range(static_cast<size_t>(ch)).hi};
    }
}

void DataViewPage::setChartTheme(ChartTheme theme) {
    theme_ = theme;
    if (store_)
        store_->setValue(QStringLiteral("TREND/ChartTheme"), static_cast<int>(theme));
    if (themeActions_[0] && themeActions_[1]) {
        themeActions_[0]->setChecked(theme == ChartTheme::Dark);
        themeActions_[1]->setChecked(theme == ChartTheme::Light);
    }
    applyYScale(f_.showList ? 10 : 5);
    legendFrame_->update();
    emit chartThemeChanged(theme);
}

void DataViewPage::setDateStyle(DateStyle style) {
    dates_ = style;
    if (dateActions_[0] && dateActions_[1]) {
        dateActions_[0]->setChecked(style == DateStyle::Logger);
        dateActions_[1]->setChecked(style == DateStyle::Iso);
    }
    SeriesChartModel &m = chart_->model();
    m.timeFormat = sampleTimeFormat(style);
    m.dateFormat = style == DateStyle::Iso ? "%Y-%m-%d" : "%m-%d-%y";
    if (currentTest_ && f_.recordCount >= 1) {
        // Same rows, new time texts: the list keeps its selection and scroll position.
        *table_ = buildRecordTable(*currentTest_, fillStart_, fillEnd_, dates_);
        recordList_->listModel()->sourceTextsChanged();
    }
    refreshChart();
}

void DataViewPage::addViewActions(QMenu *menu, QSettings *store) {
    store_ = store;
    if (store_) {
        theme_ = store_->value(QStringLiteral("TREND/ChartTheme"), 0).toInt() == 1 ? ChartTheme::Light
                                                                                   : ChartTheme::Dark;
        // Until the user chooses, the logger's month-first form only where the language has
        // that habit; the choice is kept, the default follows the language.
        const int byLanguage = WindowLocale::monthFirstDates() ? 0 : 1;
        dates_ = store_->value(QStringLiteral("TREND/DateStyle"), byLanguage).toInt() == 1 ? DateStyle::Iso
                                                                                           : DateStyle::Logger;
    }
    menu->addSeparator();
    auto *group = new QActionGroup(menu);
    const char *names[2] = {QT_TR_NOOP("Chart: &Dark"), QT_TR_NOOP("Chart: Li&ght")};
    const char *themeObjects[2] = {"ChartDarkAction", "ChartLightAction"};
    for (int i = 0; i < 2; ++i) {
        themeActions_[i] = menu->addAction(tr(names[i]));
        themeActions_[i]->setObjectName(QLatin1String(themeObjects[i]));
        themeActions_[i]->setCheckable(true);
        group->addAction(themeActions_[i]);
        const ChartTheme t = static_cast<ChartTheme>(i);
        connect(themeActions_[i], &QAction::triggered, this, [this, t] { setChartTheme(t); });
    }
    menu->addSeparator();
    auto *dateGroup = new QActionGroup(menu);
    const char *dateNames[2] = {QT_TR_NOOP("Dates: MM-DD-YY (logger)"),
                                QT_TR_NOOP("Dates: YYYY-MM-DD (ISO 8601)")};
    const char *dateObjects[2] = {"LoggerDatesAction", "IsoDatesAction"};
    for (int i = 0; i < 2; ++i) {
        dateActions_[i] = menu->addAction(tr(dateNames[i]));
        dateActions_[i]->setObjectName(QLatin1String(dateObjects[i]));
        dateActions_[i]->setCheckable(true);
        dateGroup->addAction(dateActions_[i]);
        const DateStyle d = static_cast<DateStyle>(i);
        connect(dateActions_[i], &QAction::triggered, this, [this, d] {
            setDateStyle(d);
            if (store_)
                store_->setValue(QStringLiteral("TREND/DateStyle"), static_cast<int>(d));
        });
    }
    setChartTheme(theme_);
    setDateStyle(dates_);
}

std::unique_ptr<ListSource> DataViewPage::exportRecordSource(const ListSource &shown) const {
    // The time column is rewritten in the logger's form whatever the screen shows, and
    // carries the sample times for files that write their own form.
    int timeColumn = -1;
    for (int c = 0; c < table_->columnCount(); ++c)
        if (table_->columns[c].kind == ColumnKind::Time)
            timeColumn = c;
    const RecordTable *table = table_.get();
    const ListTableModel *model = recordList_->listModel();
    return std::make_unique<LoggerTimeList>(shown, timeColumn, [table, model](int row) {
        const int r = model->backingRow(row);
        return r >= 0 && r < table->rowCount() ? table->times[r] : int32_t{0};
    });
}

void DataViewPage::visibleDataRange(int axis, double *lo, double *hi) const {
    *lo = INFINITY;
    *hi = -INFINITY;
    const SeriesChartModel &m = chart_->model();
    const TimeWindow w = m.viewport().window();
    // Every curve drawn on the axis (a dew point on its temperature's scale), else its own channel.
    for (int i = 0; i < m.seriesCount(); ++i) {
        const ChartSeries &s = m.series(i);
        if (m.axisOf(i) != axis || (i != axis && !s.visible))
            continue;
        double l = 0, h = 0;
        if (s.valueRange(s.rangeBetween(w.start, w.end), &l, &h)) {
            *lo = std::min(*lo, l);
            *hi = std::max(*hi, h);
        }
    }
}

void DataViewPage::showEmptyMessage(bool empty) {
    if (!empty || !currentTest_ || f_.recordCount < 1) {
        emptyLabel_->hide();
        return;
    }
    const MeterParam block = currentTest_->param();
    const std::string first = formatLocalTime(sampleTime(block, f_.viewDevType, 0), "%Y-%m-%d %H:%M");
    const std::string last =
        formatLocalTime(sampleTime(block, f_.viewDevType, f_.recordCount - 1), "%Y-%m-%d %H:%M");
    emptyLabel_->setText(
        tr("No records in this selection.\nThe record runs from %1 to %2.").arg(qs(first), qs(last)));
    emptyLabel_->setGeometry(chart_->rect());
    emptyLabel_->show();
    emptyLabel_->raise();
}

// ---------------------------------------------------------------------------------------------
// Layout, legend and view controls

void DataViewPage::arrangePanes() {
    if (chart_ && recordList_) {
        const PaneArrangement a = paneArrangement(f_.showList, f_.showTrend, f_.layoutMode);
        paneSplitter_->setOrientation(a.panes);
        listSplitter_->setOrientation(a.lists);
        listSplitter_->setVisible(a.listsShown);
        recordList_->setVisible(a.listsShown);
        paramList_->setVisible(a.listsShown);
        chart_->setVisible(a.chartShown);
        // A new arrangement starts from the usual shares; a dragged handle keeps what the user
        // chose.
        const int arrangement = (f_.showList ? 1 : 0) | (f_.showTrend ? 2 : 0) | (f_.layoutMode << 2);
        if (arrangement != splitFor_) {
            splitFor_ = arrangement;
            paneSplitter_->setSizes(
                {kListShare * kSplitterRest / 100, (100 - kListShare) * kSplitterRest / 100});
            // The record list takes three fifths, the parameters two.
            listSplitter_->setSizes({3 * kSplitterRest / 5, 2 * kSplitterRest / 5});
        }
        multiPane_ = a.multiPane;
        arrangeRecordingPanes(chart_->model(), fill_, multiPane_);
        applyYScale(f_.showList ? 10 : 5);
    }
    const int pitch = checkPitch(channelChecks_[0]->geometry(), channelChecks_[2]->geometry());
    legendFrame_->setFixedHeight(legendRows(f_.viewDevType) * pitch + 4);
    // Wide enough for the longest row in this language and a short stretch of its line.
    const QFontMetrics fm(viewFont_);
    int textWidth = fm.horizontalAdvance(QCoreApplication::translate("Legend", "Low Alarm(dB)"));
    for (const LegendEntry &e : legendEntries(f_.viewDevType, channels_))
        textWidth = std::max(textWidth, fm.horizontalAdvance(shownLegendText(e)) +
                                            (e.entry < kChannelCount ? channelChecks_[0]->width() + 2 : 0));
    legendFrame_->setMinimumWidth(textWidth + kLegendLineMinimum + 14);
    // The form's width in this language (the date pickers whole), and room for the scroll bar
    // it may need.
    formScroll_->widget()->adjustSize();
    formScroll_->setFixedWidth(formScroll_->widget()->sizeHint().width() +
                               style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
}

void DataViewPage::paintLegend(QPainter &p) {
    legendDrawn_ = 0;
    if (!channelChecks_[0] || !channelChecks_[2])
        return;
    if (channelGroups(f_.viewDevType) == 0)
        return;
    const QRect frame = legendFrame_->rect().adjusted(-1, -1, 1, 1);
    const int fLeft = frame.x(), fRight = frame.x() + frame.width();
    const int pitch = checkPitch(channelChecks_[0]->geometry(), channelChecks_[2]->geometry());
    p.save();
    p.setFont(viewFont_);
    p.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics fm(viewFont_);
    const int boxShift = channelChecks_[0]->width() + 2;
    std::vector<LegendEntry> entries = legendEntries(f_.viewDevType, channels_);
    // The channel rows take the theme's curve colours, so the legend names what is drawn.
    for (LegendEntry &e : entries)
        if (e.entry < kChannelCount)
            e.colour = channelColour(e.entry, theme_);
    const auto shown = shownLegendText;
    // The lines start past "Low Alarm(dB)", or past a wider text of this face, so no line
    // crosses its text.
    int textWidth = fm.horizontalAdvance(QCoreApplication::translate("Legend", "Low Alarm(dB)"));
    for (const LegendEntry &e : entries)
        textWidth =
            std::max(textWidth, fm.horizontalAdvance(shown(e)) + (e.entry < kChannelCount ? boxShift : 0));
    const int lineRight = fRight - 6;
    const int lineLeft = std::min(fLeft + 4 + textWidth + 4, lineRight - kLegendLineMinimum);
    int top = channelChecks_[0]->y();
    for (const LegendEntry &e : entries) {
        const int textLeft = fLeft + 4 + (e.entry < kChannelCount ? boxShift : 0);
        const QRect textRect = rectLTRB(textLeft, top, fRight - 4, top + pitch);
        const uint32_t rowFill = legendDrawn_ % 2 ? 0xC8C8C8 : 0xDCDCDC;
        p.fillRect(textRect, colourOf(rowFill));
        const QColor colour = colourOf(e.colour);
        // Yellow and bright green texts do not read on grey: they are darkened, the line keeps
        // the curve's own colour.
        p.setPen(colourOf(readableOn(e.colour, rowFill)));
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown(e));
        QPen pen(colour, 1, penOf(e.pen));
        pen.setCosmetic(true);
        p.setPen(pen);
        const int y = top + pitch / 2;
        p.drawLine(lineLeft, y, lineRight, y);
        top += pitch;
        ++legendDrawn_;
    }
    p.restore();
}

void DataViewPage::showChannelChecks() {
    const int n = static_cast<int>(slots_.size());
    for (int k = 0; k < kChannelCount; ++k)
        channelChecks_[k]->setHidden(k >= n);
}

void DataViewPage::applyChannelChecks() {
    const auto remembered = f_.channelChecks;
    for (int k = 0; k < kChannelCount; ++k)
        f_.channelChecks[k] = channelChecks_[k]->isChecked();
    const int n = static_cast<int>(slots_.size());
    auto anyShown = [&] {
        for (int k = 0; k < n; ++k)
            if (f_.channelChecks[k])
                return true;
        return false;
    };
    if (n > 0 && !anyShown()) {
        // The last visible channel cannot be switched off.
        f_.channelChecks = remembered;
        // After a model change the remembered boxes may all lie beyond the new model's
        // channels; the first channel is then shown rather than none.
        if (!anyShown())
            f_.channelChecks[0] = true;
        for (int k = 0; k < kChannelCount; ++k)
            channelChecks_[k]->setChecked(f_.channelChecks[k]);
        if (remembered == f_.channelChecks)
            return;
    }
    if (!recordLoaded())
        return;
    showCheckedChannels();
    emit selectionShown();
}

void DataViewPage::showCheckedChannels() {
    const int n = static_cast<int>(slots_.size());
    SeriesChartModel &m = chart_->model();
    for (int ch = 0; ch < kChannelCount && ch < m.seriesCount(); ++ch) {
        bool v = false;
        for (int k = 0; k < n; ++k)
            if (slots_[k] == ch && f_.channelChecks[k])
                v = true;
        m.series(ch).visible = v;
    }
    // A selected sample stays marked on a curve that is shown.
    if (m.selection.series >= 0 && m.selection.series < m.seriesCount() && !m.series(m.selection.series).visible)
        for (int ch = 0; ch < m.seriesCount(); ++ch)
            if (m.series(ch).visible) {
                m.selection.series = ch;
                break;
            }
    arrangeRecordingPanes(m, fill_, multiPane_);
    applyYScale(f_.showList ? 10 : 5);
}

void DataViewPage::onXZoomChanged(int entry) {
    if (f_.selectedCount == 0 || entry < 0 || entry >= kZoomCustom)
        return;
    xZoomEntry_ = entry;
    showCustom(xZoomBox_, false, entry);
    ChartViewport &vp = chart_->model().viewport();
    const TimeWindow whole = vp.extent();
    const int64_t span = xZoomSpan(entry, whole.span());
    // About the middle of what is shown, kept inside the selection.
    const TimeWindow w = vp.window();
    int64_t start = w.start + w.span() / 2 - span / 2;
    start = std::clamp(start, std::min(whole.start, whole.end - span), std::max(whole.start, whole.end - span));
    vp.pushView();
    vp.setWindow({start, start + span});
    refreshChart();
    boxSpan_ = vp.window().span();
}

void DataViewPage::onYZoomChanged(int entry) {
    if (f_.selectedCount == 0 || entry < 0 || entry >= kZoomCustom)
        return;
    yZoomEntry_ = entry;
    showCustom(yZoomBox_, false, entry);
    // Every axis zooms about the middle of its visible data, so the curves stay in view; a
    // gesture's value zoom gives way to the box's.
    chart_->model().viewport().clearUserRanges();
    applyYScale(f_.showList ? 10 : 5);
}

void DataViewPage::onNodeTag() {
    f_.showNodeTags = nodeTagCheck_->isChecked();
    SeriesChartModel &m = chart_->model();
    for (int ch = 0; ch < m.seriesCount(); ++ch)
        m.series(ch).markerRadius = f_.showNodeTags ? 3 : 0;
    refreshChart();
}

void DataViewPage::onLayoutChanged() {
    f_.layoutMode = layoutButtons_[1]->isChecked() ? 1 : 0;
    arrangePanes();
    if (frame_)
        frame_->storeTrendPos(f_.layoutMode);
}

void DataViewPage::onPaneChecks() {
    f_.showList = listCheck_->isChecked();
    f_.showTrend = trendCheck_->isChecked();
    arrangePanes();
}

void DataViewPage::onRecordDoubleClicked(int row) {
    markRow(row, -1);
}

void DataViewPage::markRow(int row, int series) {
    if (f_.selectedCount == 0 || row < 0 || row >= table_->rowCount())
        return;
    // The marker sits on the given curve when it is shown, else on the first shown one; the
    // window moves only as far as it must.
    SeriesChartModel &m = chart_->model();
    if (series < 0 || series >= m.seriesCount() || !m.series(series).visible) {
        series = 0;
        for (int ch = 0; ch < m.seriesCount(); ++ch)
            if (m.series(ch).visible) {
                series = ch;
                break;
            }
    }
    m.selection = {series, row};
    m.viewport().reveal(int64_t{table_->times[static_cast<size_t>(row)]} * 1000);
    refreshChart();
}

void DataViewPage::onSampleSelected(int series, qint64 sample) {
    if (sample < 0 || sample >= recordList_->rowCount())
        return;
    chart_->model().selection = {series, static_cast<long>(sample)};
    refreshChart();
    const int row = static_cast<int>(sample);
    const QModelIndex index = recordList_->listModel()->index(row, 0);
    recordList_->scrollTo(index);
    recordList_->setCurrentIndex(index);
    recordList_->selectRow(row);
}

void DataViewPage::showExcursion(int channel, int first, int last) {
    // An excursion of a channel not shown: its box is ticked, so its curve shows it.
    for (size_t k = 0; k < slots_.size() && k < channelChecks_.size(); ++k)
        if (slots_[k] == channel && !channelChecks_[k]->isChecked()) {
            channelChecks_[k]->setChecked(true);
            applyChannelChecks();
        }
    showRows(first, last, channel);
}

void DataViewPage::showRows(int first, int last, int channel) {
    const int n = table_->rowCount();
    if (f_.selectedCount == 0 || first < 0 || first >= n)
        return;
    last = std::clamp(last, first, n - 1);
    // The run and as much again around it, never below ten samples: in time, the run's span
    // plus as much again, at least ten sample intervals.
    const int run = last - first + 1;
    const int from = std::max(0, first - run / 2), to = std::min(n - 1, std::max(last + (run + 1) / 2, from + 9));
    const int64_t t0 = int64_t{table_->times[static_cast<size_t>(from)]} * 1000;
    const int64_t t1 = int64_t{table_->times[static_cast<size_t>(to)]} * 1000;
    ChartViewport &vp = chart_->model().viewport();
    vp.pushView();
    vp.setWindow({t0, std::max(t1, t0 + ChartViewport::kMinSpan)});
    markRow(first, channel);
    // A window the zoom boxes did not give: they say so, as after a gesture.
    syncZoomBoxes();
    const QModelIndex index = recordList_->listModel()->index(first, 0);
    recordList_->scrollTo(index);
    recordList_->setCurrentIndex(index);
    recordList_->selectRow(first);
}

void DataViewPage::requestPrint(PrintCommand command) {
    if (!recordLoaded())
        return;
    emit printRequested(command);
}

DataViewPrintJob DataViewPage::beginPrintJob() const {
    DataViewPrintJob job;
    job.hasInfoLine1 = paramList_->rowCount() >= 1;
    if (job.hasInfoLine1)
        job.infoLine1 = qs(f_.captionText);
    job.hasChart = recordLoaded();
    const std::string printed = formatLocalTime(now(), "%Y-%m-%d %H:%M");
    const QString title = frame_ ? frame_->recordFileTitle() : QString();
    job.footerText =
        QStringLiteral("Print Time:%1  Data File:%2.%3").arg(qs(printed), title, QStringLiteral("QDRec"));
    return job;
}

bool DataViewPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == legendFrame_ && event->type() == QEvent::Paint) {
        QPainter p(legendFrame_);
        paintLegend(p);
    }
    // The empty-selection message covers the chart at every size the splitter gives it.
    if (watched == chart_ && event->type() == QEvent::Resize && emptyLabel_)
        emptyLabel_->setGeometry(chart_->rect());
    return QWidget::eventFilter(watched, event);
}

void DataViewPage::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    arrangePanes();
}

} // namespace vl
