// MonitorPage: the "Communication" page. Left, the readings panel drawn over a display face on
// a tiled background; right, the setting list above the test list; along the top, automatic
// refresh and the instrument buttons. The page never talks to the logger: its buttons ask the
// frame to run a command (the ...Requested signals) and the frame redraws it with
// updateControls, refreshDisplay, showSettingBlock and showTestBlock.
#pragma once

#include "model/meter_param.h"
#include "model/meter_status.h"
#include "model/reading_trace.h"
#include "model/texts.h"
#include "monitor/readings_panel.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;
class QSettings;
class QSplitter;

namespace vl {

class LiveTrend;
class ReportList;

// What the page reads of the frame's link state when it redraws.
struct MonitorState {
    bool connected = false;
    bool statusOk = false;    // the last status query succeeded
    bool statusValid = false; // a status has ever been received
    MeterStatus status;
    int devType = 0;
    const ReadingTrace *trace = nullptr; // the live readings of the connection
};

class MonitorPage : public QWidget {
    Q_OBJECT

  public:
    // The room the controls row needs, so no caption is cut while the page is shown.
    QSize minimumSizeHint() const override;

    explicit MonitorPage(QWidget *parent = nullptr);
    ~MonitorPage() override;

    // Where the page reads the link state; called at every redraw.
    void setStateSource(std::function<MonitorState()> source) { stateSource_ = std::move(source); }
    // The refresh controls as the settings have them; the controls follow the link state.
    void setRefresh(bool autoRead, int intervalSeconds);

    // Enables the controls by the link state, fits the panel, redraws the readings.
    void updateControls();
    // Redraws the readings.
    void refreshDisplay() { showReadings(); }
    // A null block leaves the names with empty contents.
    void showSettingBlock(const MeterParam *block, int devType);
    void showTestBlock(const MeterParam *block, int devType);

    void ensurePanel(int devType, bool invalidate);
    void drawPanel();
    void showReadings();

    bool autoRead() const;
    int readInterval() const;

    // Where the splitter between the panel and the trend keeps its sizes.
    void setSettingsStore(QSettings *store);
    // "Save Readings...": asks for a file (CSV or workbook, by the type chosen) and writes
    // the trace; false when cancelled or failed (a failure has been shown).
    bool saveReadings();
    // The writing part: the workbook when asked, otherwise CSV. Error text on failure.
    static bool writeReadings(const ReadingTrace &trace, const QString &path, bool workbook, QString *error);
    // Replaces the save dialog (tests): returns the path and sets workbook, empty for cancel.
    std::function<QString(const QString &proposed, bool *workbook)> savePathHook;

    // For tests and screenshots.
    const QImage &panelImage() const { return panel_; }
    QRect panelRect() const { return panelRect_; }
    QPoint panelPosition() const;
    bool panelPending() const { return panelPending_; }
    const ReadingTexts &readingTexts() const { return readingTexts_; }
    ReportList *settingList() const { return settingList_; }
    ReportList *testList() const { return testList_; }
    QCheckBox *autoRefreshBox() const { return autoRefresh_; }
    LiveTrend *liveTrend() const { return trend_; }
    QSplitter *splitter() const { return splitter_; }
    QComboBox *intervalBox() const { return interval_; }

  signals:
    // The instrument buttons ask the frame to run their commands.
    void refreshRequested();
    void setTimeRequested();
    void readParametersRequested();
    void setParametersRequested();
    void dataDownloadRequested();
    void stopRecordingRequested();
    // "Auto Refresh" changed: the frame stores it, polls at the next tick and updates its
    // status indicator; the page redraws the panel in the new ink itself.
    void autoRefreshToggled(bool on);
    // The interval list changed: seconds 1 to 5; the frame stores it and polls at the next tick.
    void readIntervalChanged(int seconds);

  protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void syncTrend();
    // "Last reading <time>" once the logger is no longer connected, else empty.
    static QString staleNote(const MonitorState &s);
    MonitorState state() const;
    // The panel area follows the upper part of the splitter.
    void placePanel();
    void fillParamList(ReportList &list, const ParamTexts *texts, int devType);

    std::function<MonitorState()> stateSource_;
    ReadingTexts readingTexts_;
    ParamTexts paramTexts_;
    QImage panel_;
    int panelHeight_ = 0;
    int panelOffsetX_ = 20;
    int panelDevType_ = 0;
    QRect panelRect_;
    bool panelPending_ = true;
    QFont listFont_;
    PanelFonts fonts_;
    QImage tile_, face_, tallFace_;

    QWidget *controlsRow_;
    QSplitter *splitter_;
    QSplitter *listSplitter_ = nullptr; // the two parameter lists
    QWidget *upper_;                    // the panel area and the lists; the page paints the panel under it
    LiveTrend *trend_;
    QSettings *store_ = nullptr;
    QCheckBox *autoRefresh_;
    QComboBox *interval_;
    QPushButton *buttons_[6];
    ReportList *settingList_;
    ReportList *testList_;
};

} // namespace vl
