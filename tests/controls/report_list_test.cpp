/*
 * Tests a report-style list control and its free helpers. setColumns resets the columns and drops
 * all rows, and appendRow fills cells up to the column count. A header click sorts column 0 by its
 * leading integer and other columns case-insensitively, keeping ties in their previous order. A
 * borrowed ListSource is shown read-only but can still be sorted, and any refill clears the sort.
 * The local helpers build a generated source, read one column in display order, and click the
 * centre of a header section.
 */
#include "controls/report_list.h"

#include "controls/offscreen_application.h"

#include "model/list_source.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vl;

namespace {

// A generated read-only table, as large as a full record list.
class CountingSource : public ListSource {
  public:
    // Cells are stored row by row, two per row. Column 0 holds r+1 as text, and column 1 holds
    // "Alpha" for even r and "beta" for odd r.
    explicit CountingSource(int rows) : rows_(rows) {
        cells_.reserve(size_t(rows) * 2);
        for (int r = 0; r < rows; ++r) {
            cells_.push_back(std::to_string(r + 1));
            cells_.push_back(r % 2 ? "beta" : "Alpha");
        }
    }
    int columnCount() const override { return 2; }
    std::string_view header(int column) const override { return column == 0 ? "Record" : "Name"; }
    int rowCount() const override { return rows_; }
    // Row-major index row*2+column, so callers must stay below rowCount() and 2 columns.
    std::string_view cell(int row, int column) const override { return cells_[size_t(row) * 2 + column]; }

  private:
    int rows_;
    std::vector<std::string> cells_;
};

// Reads the column in the current display order, so after a sort it returns the sorted texts.
QStringList column(const ReportList &list, int c) {
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r)
        out.append(list.itemText(r, c));
    return out;
}

void clickHeader(ReportList &list, int section) {
    QHeaderView *header = list.horizontalHeader();
    // Takes the section's midpoint in viewport coordinates, so the click lands on that section
    // even if the header is scrolled.
    const int x = header->sectionViewportPosition(section) + header->sectionSize(section) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

} // namespace

TEST(ListCtrl, SetColumnsReplacesColumnsAndDropsRows) {
    ReportList list;
    const int five[] = {10, 20, 30, 40, 50};
    // Five widths and five titles here, then two widths and one title below. The column count
    // follows the widths, and a column without a title gets an empty one.
    setColumns(list, five, {"a", "b", "c", "d", "e"});
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(appendRow(list, QStringList{QString::number(i), "x"}), i);

    const int two[] = {120, 80};
    setColumns(list, two, {"Record Parameters"});
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.columnTitle(0), "Record Parameters");
    EXPECT_EQ(list.columnTitle(1), ""); // no title given for it
    EXPECT_EQ(list.columnWidth(0), 120);
    EXPECT_EQ(list.columnWidth(1), 80);
    EXPECT_EQ(list.model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignLeft | Qt::AlignVCenter);
}

TEST(ListCtrl, AppendRowFillsOnlyTheCellsGiven) {
    ReportList list;
    const int widths[] = {50, 50, 50};
    setColumns(list, widths, {"A", "B", "C"});

    // An empty text list adds no row and reports -1.
    EXPECT_EQ(appendRow(list, QStringList{}), -1);
    EXPECT_EQ(list.rowCount(), 0);

    EXPECT_EQ(appendRow(list, QStringList{"only"}), 0);
    EXPECT_EQ(list.itemText(0, 0), "only");
    EXPECT_EQ(list.itemText(0, 1), "");
    EXPECT_EQ(list.itemText(0, 2), "");

    // Texts beyond the columns are not kept; UTF-8 arrives intact.
    const std::vector<std::string> utf8 = {"1", "25.3\u2103", "c", "extra"};
    EXPECT_EQ(appendRow(list, utf8), 1);
    EXPECT_EQ(list.itemText(1, 1), QString::fromUtf8("25.3\u2103"));
    EXPECT_EQ(list.itemText(1, 3), "");
    EXPECT_EQ(list.itemText(5, 0), ""); // outside the table
}

TEST(ListCtrl, LeadingInteger) {
    const struct {
        const char *text;
        long long value;
    } cases[] = {{"", 0},    {"abc", 0}, {"12", 12},   {"  7x", 7},
                 {"-3", -3}, {"+4", 4},  {"10.9", 10}, {"99999999999999999999999", 922337203685477571LL}};
    for (const auto &c : cases)
        EXPECT_EQ(leadingInteger(c.text), c.value) << c.text;
}

TEST(ListCtrl, HeaderClickSortsNumericFirstColumnAndTextOthers) {
    ReportList list;
    setListStyle(list);
    const int widths[] = {60, 80};
    setColumns(list, widths, {"Record", "Name"});
    for (const auto &[n, name] : std::vector<std::pair<QString, QString>>{
             {"10", "banana"}, {"9", "Apple"}, {"100", "cherry"}, {"9", "apple"}, {"x", "Banana"}})
        appendRow(list, QStringList{n, name});
    list.resize(300, 200);
    list.show();

    // Rows keep their insertion order until a header is clicked.
    EXPECT_EQ(column(list, 0), (QStringList{"10", "9", "100", "9", "x"}));

    clickHeader(list, 0);
    const QStringList ascending = column(list, 0);
    clickHeader(list, 0);
    const QStringList descending = column(list, 0);
    // "x" has no leading integer and counts as 0, so it sorts first. The second click reverses the
    // order.
    EXPECT_EQ(ascending, (QStringList{"x", "9", "9", "10", "100"}));
    EXPECT_EQ(descending, (QStringList{"100", "10", "9", "9", "x"}));

    list.sortByColumn(1, Qt::AscendingOrder);
    // Case-insensitive, ties keep their previous relative order.
    EXPECT_EQ(column(list, 1), (QStringList{"Apple", "apple", "banana", "Banana", "cherry"}));
    // Worked through: after the descending sort the rows ran 100, 10, 9 Apple, 9 apple, x Banana.
    // A stable name sort keeps Apple before apple and banana(10) before Banana(x).
    EXPECT_EQ(column(list, 0), (QStringList{"9", "9", "10", "x", "100"}));
}

TEST(ListCtrl, SelectionFollowsItsRowThroughASort) {
    ReportList list;
    setListStyle(list);
    const int widths[] = {60, 80};
    setColumns(list, widths, {"Record", "Name"});
    for (int i = 0; i < 5; ++i)
        appendRow(list, QStringList{QString::number(i), QString(QChar(u'e' - i))});
    list.selectRow(1); // "1", "d"
    list.sortByColumn(1, Qt::AscendingOrder);
    const QModelIndexList rows = list.selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(list.itemText(rows[0].row(), 0), "1");
    // Row "1","d" moves from index 1 to index 3 in a..e order, and the selection moves with it.
    EXPECT_EQ(rows[0].row(), 3);
}

TEST(ListCtrl, ShowsALargeSourceWithoutCopyingAndSortsIt) {
    const CountingSource source(32512);
    ReportList list;
    setListStyle(list);
    const int widths[] = {70, 90};
    // No titles are passed. setSource takes them from header(), and it keeps the widths because
    // the source also has two columns.
    setColumns(list, widths);
    list.setSource(&source);

    EXPECT_EQ(list.rowCount(), 32512);
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.columnTitle(1), "Name");
    EXPECT_EQ(list.columnWidth(0), 70); // widths survive when the column count matches
    EXPECT_EQ(list.itemText(32511, 0), "32512");
    // A list showing a source refuses appendRow and reports -1.
    EXPECT_EQ(appendRow(list, QStringList{"1"}), -1); // a borrowed table is read-only

    list.sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(list.itemText(0, 0), "32512");
    EXPECT_EQ(list.itemText(32511, 0), "1");
    list.sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(list.itemText(0, 1), "Alpha");
    // After the descending sort, the first "Alpha" row in the stable name sort is the highest even
    // r, r=32510, which is record 32511.
    EXPECT_EQ(list.itemText(0, 0), "32511"); // stable: the previous descending order stays within ties
    EXPECT_EQ(list.itemText(32511, 1), "beta");

    // Back to own rows: setColumns leaves the source.
    setColumns(list, widths, {"A", "B"});
    // setColumns detached the source, so the list owns its rows again and appendRow works.
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(appendRow(list, QStringList{"1", "2"}), 0);
}

TEST(ListCtrl, ListStyleGivesReportLook) {
    ReportList list;
    EXPECT_FALSE(list.showGrid());
    // setListStyle switches on the grid and also sets row selection, a sunken frame and no
    // editing.
    setListStyle(list);
    EXPECT_TRUE(list.showGrid());
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list.frameShadow(), QFrame::Sunken);
    EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
}

int main(int argc, char **argv) {
    // The application object must exist before any test creates a widget. InitGoogleTest then
    // strips gtest's own flags from argv.
    vl::OffscreenApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// After a refill the rows are in their added order again, and the header shows no sort.
TEST(ListCtrl, RefillDropsTheSortArrow) {
    const CountingSource source(20);
    const struct {
        const char *refill;
        bool ownRows;
        // Each case applies a different refill to a list that was sorted by clicking its header.
        void (*run)(ReportList &, const CountingSource &);
    } cases[] = {
        {"own rows cleared and added again", true,
         [](ReportList &l, const CountingSource &) {
             l.deleteAllItems();
             appendRow(l, QStringList{"2", "b"});
             appendRow(l, QStringList{"1", "a"});
         }},
        {"source changed", false,
         [](ReportList &l, const CountingSource &) { l.listModel()->sourceChanged(); }},
        {"source set again", false, [](ReportList &l, const CountingSource &s) { l.setSource(&s); }},
    };
    for (const auto &c : cases) {
        ReportList list;
        const int widths[] = {60, 80};
        setColumns(list, widths, {"Record", "Name"});
        // Own rows go in as 1 then 2, so the refill's 2, 1 order cannot be mistaken for a sorted
        // result.
        if (c.ownRows) {
            appendRow(list, QStringList{"1", "a"});
            appendRow(list, QStringList{"2", "b"});
        } else {
            list.setSource(&source);
        }
        list.resize(300, 200);
        list.show();
        clickHeader(list, 0);
        // Two clicks leave column 0 sorted descending, with the indicator on section 0.
        clickHeader(list, 0);
        ASSERT_EQ(list.horizontalHeader()->sortIndicatorSection(), 0) << c.refill;
        c.run(list, source);
        // -1 means no header section shows a sort indicator.
        EXPECT_EQ(list.horizontalHeader()->sortIndicatorSection(), -1) << c.refill;
        EXPECT_FALSE(list.listModel()->isSorted()) << c.refill;
    }
}
