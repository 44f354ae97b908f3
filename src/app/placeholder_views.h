// Stand-ins for the "Communication" and "Data View" pages until their own work lands.
// They keep the interfaces the frame relies on, so replacing them touches no caller.
#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;

namespace vl {
struct MeterParam;
struct MeterStatus;
struct TestData;
} // namespace vl

// The monitor page: shows the link state, the last readings and both parameter lists.
class CQD310View : public QWidget {
    Q_OBJECT
  public:
    explicit CQD310View(QWidget *parent = nullptr);

    // Command 32779: controls follow the link state.
    void UpdataControl(bool connected, bool statusOk, int devType);
    // Command 32783: the readings panel redraws from the last good status.
    void RefreshDisp(const vl::MeterStatus &status, int devType);
    // A null block clears the list.
    void showSettingBlock(const vl::MeterParam *block, int devType);
    void showTestBlock(const vl::MeterParam *block, int devType);

    QString stateText() const;
    int settingRowCount() const;

  signals:
    // The page's buttons send the frame's commands by ID.
    void commandRequested(int commandId);

  private:
    QLabel *state_;
    QLabel *readings_;
    QTreeWidget *settingList_;
    QTreeWidget *testList_;
};

// The record browser: shows the loaded test's parameters and its record count.
class CDataView : public QWidget {
    Q_OBJECT
  public:
    explicit CDataView(QWidget *parent = nullptr);

    // The browser keeps the pointer and never changes the test; null clears the page.
    void LoadTest(const vl::TestData *test);
    const vl::TestData *test() const { return test_; }
    QString summaryText() const;
    int parameterRowCount() const;

    // Export, clipboard copy and printing belong to the browser; this stand-in has none.
    bool handlesCommand(int commandId) const { return (void)commandId, false; }
    void onCommand(int commandId) { (void)commandId; }

  private:
    const vl::TestData *test_ = nullptr;
    QLabel *summary_;
    QTreeWidget *params_;
};
