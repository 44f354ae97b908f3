// SummaryPanel: the statistics of the Data View's selection beside the record list: the verdict
// in colour, one row of figures per shown channel and the list of excursions. A click on an
// excursion asks the owner to bring it into view.
#pragma once

#include "model/record_table.h"
#include "model/recording_statistics.h"

#include <QWidget>

#include <vector>

class QLabel;
class QTableWidget;

namespace vl {

class SummaryPanel : public QWidget {
    Q_OBJECT

  public:
    explicit SummaryPanel(QWidget *parent = nullptr);

    // Shows the statistics of the channels in shownChannels (browser channel indices); the
    // verdict and the excursion list take every channel of the list, shown or not.
    void setStatistics(const RecordingStatistics &stats, int devType, const RecordingUnits &units,
                       const std::vector<int> &shownChannels);
    // No record: an empty panel.
    void clear();

    QLabel *verdictLabel() const { return verdict_; }
    // Shown above the verdict while the test's file holds fewer samples than its header says.
    QLabel *incompleteLabel() const { return incomplete_; }
    QLabel *detailLabel() const { return detail_; }
    QTableWidget *statisticsTable() const { return table_; }
    QTableWidget *excursionList() const { return excursions_; }

  signals:
    // The clicked excursion: its channel (browser index) and the rows of the record table it spans.
    void excursionActivated(int channel, int firstRow, int lastRow);

  private:
    QLabel *incomplete_ = nullptr;
    QLabel *verdict_ = nullptr;
    QLabel *detail_ = nullptr;
    QTableWidget *table_ = nullptr;
    QTableWidget *excursions_ = nullptr;
};

} // namespace vl
