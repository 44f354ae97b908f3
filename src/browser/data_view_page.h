// DataViewPage: the "Data View" page. Shows one test: a "Browse" group choosing which samples
// are shown, the record list and parameter list, the trend chart with its legend, channel
// check boxes and zoom boxes. Values, texts and axis ranges come from the core (record
// table, trend fill, browse spans); the view only hands them to its controls.
#pragma once

#include "browser/browser_layout.h"
#include "controls/print_command.h"
#include "model/browse_span.h"
#include "model/list_source.h"
#include "model/record_table.h"
#include "model/texts.h"
#include "output/whole_recording_chart.h"

#include <QAction>
#include <QPointer>
#include <QSettings>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QButtonGroup;
class QMenu;
class QSettings;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSplitter;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace vl {

class ReportList;
class SeriesChart;

// What the view needs from the main window. Without one the view treats its own loaded test
// as the frame's record and does nothing else.
class DataViewHost {
  public:
    virtual ~DataViewHost() = default;
    virtual bool recordLoaded() const = 0;
    // Opens a record file as the frame's record; true on success.
    virtual bool openRecordFile(const QString &path) = 0;
    virtual void addRecentFile(const QString &path) = 0;
    // The caption bar shows the page name and the view's title.
    virtual void refreshCaptionBar() = 0;
    // TREND/TrendPos.
    virtual void storeTrendPos(int layoutMode) = 0;
    // Title of the frame's record file: name without folder and extension.
    virtual QString recordFileTitle() const = 0;
};

// What the print renderer is handed: the record list (as the control and as a read-only
// table), the chart, and the record list's columns as set on screen.
struct DataViewPrintSources {
    ReportList *list = nullptr;
    const ListSource *listSource = nullptr;
    SeriesChart *chart = nullptr;
    int columnCount = 1;
    std::array<int, 20> columnWidths{100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                                     100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
};
// Set at the start of each print job.
struct DataViewPrintJob {
    bool hasInfoLine1 = false; // only when the parameter list has rows
    QString infoLine1;
    bool hasChart = false;
    QString footerText;
};

class DataViewPage : public QWidget {
    Q_OBJECT

  public:
    // Fields the browse, the fill, the layout and the exports share.
    struct Fields {
        int64_t fromDate = 0;
        int64_t toDate = 0;
        int forwardDays = 1;
        int forwardMonths = 1;
        BrowseMode browseMode = BrowseMode::All;
        int layoutMode = 1;
        bool showNodeTags = false;
        bool showList = true;
        bool showTrend = true;
        std::array<bool, kChannelCount> channelChecks{true, false, false, false, false, false, false, false};
        int viewDevType = 0;
        int recordCount = 0;
        int selectedCount = 0;
        ParamTexts paramTexts;
        std::string browseText, headerText, captionText;
        std::string exportPath;
        // Each channel's value range at 1x.
        std::array<float, kChannelCount> axisMax{}, axisMin{};
    };

    // layoutMode: the TREND/TrendPos setting. clock: seconds since 1970, the system's by default.
    explicit DataViewPage(QWidget *parent = nullptr, int layoutMode = 1, DataViewHost *frame = nullptr,
                          std::function<int64_t()> clock = {});
    ~DataViewPage() override;

    // --- browse and selection ---
    void loadTest(const RecordingData *test);
    void browse();
    void onBrowseModeChanged();
    // Up-down change request of the days (1040) or months (1043) control.
    void onDaysUpDown(int delta);
    void onMonthsUpDown(int delta);
    void updateCaption();
    // The caption in the window's language; equal to fields().captionText in English.
    QString shownCaption() const;
    // The document was updated with a path: open it as a record file through the frame.
    void onDocumentUpdated(const QString &path);

    // --- list and chart fill ---
    void setupRecordList();
    void fillRecords(int32_t start, int32_t end);
    void applyYScale(int divisions);

    // --- layout, legend and view controls ---
    void arrangePanes();
    // Paints the legend rows with a painter in the legend frame's coordinates.
    void paintLegend(QPainter &painter);
    void showChannelChecks();
    void applyChannelChecks();
    void onXZoomChanged(int entry);
    void onYZoomChanged(int entry);
    void onNodeTag();
    void onLayoutChanged(); // "Horizontal" / "Vertical"
    void onPaneChecks();    // "List" / "Trend"
    void onRecordDoubleClicked(int row);
    // Chart theme; the choice is remembered in the store handed to addViewActions.
    void setChartTheme(ChartTheme theme);
    ChartTheme chartTheme() const { return theme_; }
    // How the list, the chart and the printout write dates; remembered like the theme. The
    // exports keep the logger's form (exportRecordSource).
    void setDateStyle(DateStyle style);
    DateStyle dateStyle() const { return dates_; }
    // Adds the theme and date choices to the frame's View menu and restores the remembered ones.
    void addViewActions(QMenu *menu, QSettings *store);
    // The record list as shown (sort order included), with its dates in the logger's form.
    std::unique_ptr<ListSource> exportRecordSource(const ListSource &shown) const;
    // The zoom boxes' entry for a window or axes changed by a gesture on the chart.
    static constexpr int kZoomCustom = 7;
    // A double click on the chart selected a sample: its row is selected and shown.
    void onSampleSelected(int series, qint64 sample);
    // Zooms the chart onto rows first..last with as much again around them (at least ten
    // samples wide) and selects the first, marked on the channel's curve when it is shown.
    void showRows(int first, int last, int channel = -1);
    // An excursion chosen in the summary: its channel is ticked if it was not, and its rows shown
    // and marked on that channel's curve.
    void showExcursion(int channel, int first, int last);
    // Print, direct print and preview: handed on only while a record is loaded.
    void requestPrint(PrintCommand command);
    bool printEnabled() const { return recordLoaded(); }
    // Begin printing: what the renderer gets for this job.
    DataViewPrintJob beginPrintJob() const;
    DataViewPrintSources &printSources() { return printSources_; }

    // Reads the form into the fields; false when an edit was rejected (the message is shown).
    bool readForm();
    // Writes the fields into the form.
    void showForm();

    const Fields &fields() const { return f_; }
    void setExportPath(const std::string &path) { f_.exportPath = path; }
    const RecordingData *currentTest() const { return currentTest_; }
    const RecordTable &recordTable() const { return *table_; }
    const ListSource &paramSource() const { return *paramSource_; }
    const ChannelTables &channelTables() const { return channels_; }
    const std::vector<int> &channelSlotMap() const { return slots_; }
    int legendRowsDrawn() const { return legendDrawn_; }

    // Controls, for the frame, the output and tests.
    ReportList *recordList() const { return recordList_; }
    ReportList *paramList() const { return paramList_; }
    SeriesChart *chart() const { return chart_; }
    QPushButton *browseButton() const { return browseButton_; }
    QRadioButton *modeButton(BrowseMode mode) const { return modeButtons_[static_cast<int>(mode)]; }
    QLineEdit *daysEdit() const { return daysEdit_; }
    QLineEdit *monthsEdit() const { return monthsEdit_; }
    QDateTimeEdit *fromPicker() const { return fromPicker_; }
    QDateTimeEdit *toPicker() const { return toPicker_; }
    QRadioButton *layoutButton(int mode) const { return layoutButtons_[mode]; }
    QCheckBox *listCheck() const { return listCheck_; }
    QCheckBox *trendCheck() const { return trendCheck_; }
    QComboBox *xZoomBox() const { return xZoomBox_; }
    QComboBox *yZoomBox() const { return yZoomBox_; }
    QCheckBox *nodeTagCheck() const { return nodeTagCheck_; }
    QCheckBox *channelCheck(int k) const { return channelChecks_[k]; }
    QWidget *legendFrame() const { return legendFrame_; }
    // The lists against the chart, and the two lists against each other.
    QSplitter *paneSplitter() const { return paneSplitter_; }
    QSplitter *listSplitter() const { return listSplitter_; }
    QLabel *emptyMessage() const { return emptyLabel_; }

  signals:
    // The print commands hand over to the print renderer (choice dialog, orientation, job).
    void printRequested(vl::PrintCommand command);
    void captionChanged(const QString &caption);
    // The shown selection or the shown channels changed: what summarises them is stale.
    void selectionShown();
    // The chart theme chosen in View (also at start, from the settings); other charts follow it.
    void chartThemeChanged(vl::ChartTheme theme);

  protected:
    // The form's standard validation message; a warning box unless overridden.
    virtual void showValidationMessage(const QString &text);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void buildForm();
    // Fills the lists, boxes and panes once the form is built.
    void setUpControls();
    void applyEnabling();
    void resetZoomBoxes();
    // The checked channels' curves, in one pane or a pane each, at the Y zoom of the box.
    void showCheckedChannels();
    // Selects a row's sample on a series' curve (the first shown when that one is not).
    void markRow(int row, int series);
    // The chart after a change of its model: painted now, or once at the end of a fill.
    void refreshChart();
    class ChartBatch;
    // After a gesture on the chart: each zoom box names the zoom the chart shows, or "Custom".
    void syncZoomBoxes();
    // Lowest and highest finite value the curves of a value axis have in the chart's visible window.
    void visibleDataRange(int axis, double *lo, double *hi) const;
    // An empty selection says so and gives the record's span, over the chart.
    void showEmptyMessage(bool empty);
    bool recordLoaded() const;
    int64_t now() const;
    bool readEdit(QLineEdit *edit, int lo, int hi, int &value);

    Fields f_;
    DataViewHost *frame_;
    std::function<int64_t()> clock_;
    const RecordingData *currentTest_ = nullptr;
    bool loadedHere_ = false;
    ChannelTables channels_;
    std::vector<int> slots_;
    std::unique_ptr<RecordTable> table_;
    std::unique_ptr<RecordTableList> recordSource_;
    std::unique_ptr<ParamList> paramSource_;
    DataViewPrintSources printSources_;
    int legendDrawn_ = 0;
    bool zoomSync_ = false;

    QFont viewFont_;
    QGroupBox *browseGroup_ = nullptr;
    std::array<QRadioButton *, 4> modeButtons_{};
    QButtonGroup *modeGroup_ = nullptr;
    QLineEdit *daysEdit_ = nullptr, *monthsEdit_ = nullptr;
    QWidget *daysUpDown_ = nullptr, *monthsUpDown_ = nullptr;
    QDateTimeEdit *fromPicker_ = nullptr, *toPicker_ = nullptr;
    QPushButton *browseButton_ = nullptr;
    std::array<QRadioButton *, 2> layoutButtons_{};
    QCheckBox *listCheck_ = nullptr, *trendCheck_ = nullptr;
    QComboBox *xZoomBox_ = nullptr, *yZoomBox_ = nullptr;
    QCheckBox *nodeTagCheck_ = nullptr;
    QWidget *legendFrame_ = nullptr;
    std::array<QCheckBox *, kChannelCount> channelChecks_{};
    QScrollArea *formScroll_ = nullptr; // the form column
    QSplitter *paneSplitter_ = nullptr, *listSplitter_ = nullptr;
    // The arrangement the splitters were last split for; -1 before the first.
    int splitFor_ = -1;
    ReportList *recordList_ = nullptr;
    ReportList *paramList_ = nullptr;
    SeriesChart *chart_ = nullptr;
    RecordingChartFill fill_;
    bool multiPane_ = false;
    int chartBatch_ = 0;
    bool chartStale_ = false;
    QLabel *emptyLabel_ = nullptr;
    ChartTheme theme_ = ChartTheme::Dark;
    DateStyle dates_ = DateStyle::Logger;
    int32_t fillStart_ = -1, fillEnd_ = -1; // bounds of the last fill
    int xZoomEntry_ = 3, yZoomEntry_ = 0;   // the boxes' last chosen zooms, under "Custom"
    int64_t boxSpan_ = 0;                   // the window span (ms) the X-zoom box's entry gave
    // The value ranges the Y-zoom box's entry gave, to tell a gesture's ranges from them.
    std::array<std::pair<double, double>, kChannelCount> boxRanges_{};
    // The frame owns the store and the menu; they may go before the page does.
    QPointer<QSettings> store_;
    std::array<QPointer<QAction>, 2> themeActions_{};
    std::array<QPointer<QAction>, 2> dateActions_{};
};

} // namespace vl
