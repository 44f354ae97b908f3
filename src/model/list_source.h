// A read-only table of texts: what a report list shows, and what the exports and the
// printout read. The record table and the parameter rows both present themselves as one.
#pragma once

#include "record_table.h"
#include "texts.h"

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
};

class RecordTableList : public ListSource {
  public:
    explicit RecordTableList(const RecordTable &table) : table_(table) {}
    int columnCount() const override { return table_.columnCount(); }
    std::string_view header(int column) const override { return table_.columns[column].header; }
    int rowCount() const override { return table_.rowCount(); }
    std::string_view cell(int row, int column) const override { return table_.cell(row, column); }

  private:
    const RecordTable &table_;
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
