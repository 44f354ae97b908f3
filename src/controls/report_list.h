// ReportList: the report list of the views, a QTableView over a table model. Small lists own
// their rows (appendRow); a large read-only table (the record list, tens of thousands of rows)
// is shown through setSource without copying a cell. A header click sorts: the first column by
// its leading integer, the others as case-insensitive text.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QTableView>

#include <span>
#include <string>
#include <vector>

namespace vl {

// A column title as the header shows it, in the window's language (context "ListHeaders");
// printouts and exports take the title itself.
QString shownColumnTitle(const QString &title);
// A unit as the window shows it ("%RH" reads "%rF" in German; context "Units").
QString shownUnit(const QString &unit);
// A channel's short name ("Temp", "Humi") as the chart, legend and live trend show it
// (context "Channels").
QString shownChannelName(const std::string &name);
// A parameter's value as the parameter lists show it: the words of a value the program
// wrote ("Immediately", "1 min", "NONE") in the window's language (context "ParamValues");
// names, serials and numbers stay as they are.
QString shownParamValue(const QString &name, const QString &value);

class ListSource;

// The rows behind a ReportList: either its own texts or a borrowed ListSource, seen through a
// row order that a sort permutes (the rows themselves never move).
class ListTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit ListTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order) override;

    // Cell text in display order; empty outside the table.
    QString cellText(int row, int column) const;
    QString columnTitle(int column) const;

    void setColumns(const QStringList &titles);
    void clearRows();
    // Appends a row of up to columnCount() cells (missing ones stay empty); returns its index.
    int appendRow(const QStringList &texts);
    bool setCell(int row, int column, const QString &text);

    // Shows source instead of the own rows; the source must outlive the model or be replaced.
    void setSource(const ListSource *source);
    const ListSource *source() const { return source_; }
    // Call after the source's rows changed: rereads its size and drops the sort.
    void sourceChanged();
    // Call after the source's texts changed but not its rows: selection and scroll stay.
    void sourceTextsChanged();

    // The cells of `column` are names the window shows in its language, looked up in
    // `context`; cellText keeps them as they are for printouts and exports.
    void setTranslatedColumn(int column, const char *context);
    // The cells of `column` are parameter values named by column 0 (shownParamValue).
    void setParamValueColumn(int column) { paramValueColumn_ = column; }

    // Row of the backing table shown at display row `row`.
    int backingRow(int row) const;
    bool isSorted() const { return !order_.empty(); }

  private:
    QString backingCell(int row, int column) const;

    const ListSource *source_ = nullptr;
    QStringList titles_;
    std::vector<QStringList> rows_;
    std::vector<int> order_; // empty: backing order
    int translatedColumn_ = -1;
    const char *translationContext_ = nullptr;
    int paramValueColumn_ = -1;
};

class ReportList : public QTableView {
    Q_OBJECT

  public:
    explicit ReportList(QWidget *parent = nullptr);

    ListTableModel *listModel() const { return model_; }

    // Queries the print renderer and the exports use: rows in their shown order.
    int rowCount() const { return model_->rowCount(); }
    int columnCount() const { return model_->columnCount(); }
    QString columnTitle(int column) const { return model_->columnTitle(column); }
    QString itemText(int row, int column) const { return model_->cellText(row, column); }

    void deleteAllItems() { model_->clearRows(); }

    // Shows a whole read-only table; the columns and titles come from the source, widths stay as
    // set by setColumns where the count matches. nullptr returns to the own (empty) rows.
    void setSource(const ListSource *source);
    void sourceChanged() { model_->sourceChanged(); }

  private:
    ListTableModel *model_;
};

// Report look: sunken frame, grid lines, full-row selection.
void setListStyle(ReportList &list);

// Drops every row and column, then sets count = widths.size() left-aligned columns of the given
// pixel widths, titled when titles has an entry for the column. Leaves source mode.
void setColumns(ReportList &list, std::span<const int> widths, const QStringList &titles = {});

// Appends a row whose cells are texts (as many as there are columns); -1 when texts is empty or
// the list shows a borrowed source.
int appendRow(ReportList &list, const QStringList &texts);
int appendRow(ReportList &list, std::span<const std::string> texts);

// Leading integer of a text as the first column's sort key: optional spaces and sign, then
// decimal digits; 0 when there are none. Saturates instead of overflowing.
long long leadingInteger(const QString &text);

} // namespace vl
