// Stand-in for the "Data View" page until the record browser is wired in.
// It keeps the interface the frame relies on, so replacing it touches no caller.
#pragma once

#include <QWidget>

class QLabel;
class QTreeWidget;

namespace vl {
struct MeterParam;
struct TestData;
} // namespace vl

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
