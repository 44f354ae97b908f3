// A report list control seen as a ListSource, rows in the order the list shows them (after a
// header-click sort), for the exports and the printout.
#pragma once

#include "model/list_source.h"

#include <QString>

#include <string>

namespace vl {

// List needs rowCount(), columnCount(), columnTitle(c) and itemText(r, c) returning QString,
// as ReportList offers. A returned text stays valid until the next call of the same query.
template <class List> class ReportListSource : public ListSource {
  public:
    explicit ReportListSource(const List &list) : list_(list) {}
    int columnCount() const override { return list_.columnCount(); }
    int rowCount() const override { return list_.rowCount(); }
    std::string_view header(int column) const override {
        return header_ = list_.columnTitle(column).toStdString();
    }
    std::string_view cell(int row, int column) const override {
        return cell_ = list_.itemText(row, column).toStdString();
    }

  private:
    const List &list_;
    mutable std::string header_, cell_;
};

} // namespace vl
