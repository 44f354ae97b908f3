// A read-only table of texts: what a report list shows, and what the exports and the
// printout read. The record table and the parameter rows both present themselves as one.
#pragma once

#include "model/record_table.h"
#include "model/texts.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vl {

class ListSource {
  public:
    virtual ~ListSource() = default;
    virtual int columnCount() const = 0;
    virtual std::string_view header(int column) const = 0;
    virtual int rowCount() const = 0;
    virtual std::string_view cell(int row, int column) const = 0;
    // The column holding sample times, or -1; files that write times in their own form (CSV)
    // take them from rowTime rather than from the shown text.
    virtual int timeColumn() const { return -1; }
    virtual int64_t rowTime(int /*row*/) const { return 0; }
};

class RecordTableList : public ListSource {
  public:
    explicit RecordTableList(const RecordTable &table) : table_(table) {}
    int columnCount() const override { return table_.columnCount(); }
    std::string_view header(int column) const override { return table_.columns[column].header; }
    int rowCount() const override { return table_.rowCount(); }
    std::string_view cell(int row, int column) const override { return table_.cell(row, column); }
    int timeColumn() const override {
        for (int c = 0; c < table_.columnCount(); ++c)
            if (table_.columns[c].kind == ColumnKind::Time)
                return c;
        return -1;
    }
    int64_t rowTime(int row) const override { return table_.times[row]; }

  private:
    const RecordTable &table_;
};

// A list seen with its time column in the logger's date form, every other cell as it is: what
// the exports write while the screen shows another date style.
class LoggerTimeList : public ListSource {
  public:
    // rowTime: the sample time of the row at a position of `list`.
    LoggerTimeList(const ListSource &list, int timeColumn, std::function<int32_t(int)> rowTime)
        : list_(list), timeColumn_(timeColumn), rowTime_(std::move(rowTime)) {}
    int columnCount() const override { return list_.columnCount(); }
    std::string_view header(int column) const override { return list_.header(column); }
    int rowCount() const override { return list_.rowCount(); }
    std::string_view cell(int row, int column) const override {
        if (column != timeColumn_)
            return list_.cell(row, column);
        return cell_ = formatLocalTime(rowTime_(row), sampleTimeFormat(DateStyle::Logger));
    }
    int timeColumn() const override { return timeColumn_; }
    int64_t rowTime(int row) const override { return rowTime_(row); }

  private:
    const ListSource &list_;
    int timeColumn_;
    std::function<int32_t(int)> rowTime_;
    mutable std::string cell_;
};

class ParamList : public ListSource {
  public:
    explicit ParamList(std::vector<ParamRow> rows) : rows_(std::move(rows)) {}
    int columnCount() const override { return 2; }
    std::string_view header(int column) const override { return kParamListHeaders[column]; }
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    std::string_view cell(int row, int column) const override {
        return column == 0 ? rows_[row].name : rows_[row].text;
    }

  private:
    std::vector<ParamRow> rows_;
};

} // namespace vl
