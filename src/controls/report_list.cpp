/*
 * Shows report tables through Qt item views, with translated headers, units and worded values.
 * ListTableModel reads cells either from a ListSource or from its own row lists, and maps shown
 * rows to backing rows through order_, which stays empty until a header sort fills it. Every read
 * goes through that mapping, so sorting, appending and editing must keep order_ and the rows in
 * step. ReportList wires the model into a table view, and the free helpers set columns and append
 * rows on it.
 */
#include "controls/report_list.h"

#include "controls/window_locale.h"

#include "model/list_source.h"
#include "model/texts.h"

#include <QCoreApplication>
#include <QHeaderView>

#include <algorithm>
#include <limits>

namespace vl {

QString shownUnit(const QString &unit) {
    // Only the humidity unit has a word of its own in a language ("%rF"); the others are symbols.
    static const char *const kUnits[] = {QT_TRANSLATE_NOOP("Units", "%RH")};
    for (const char *u : kUnits)
        if (unit == QLatin1String(u))
            return QCoreApplication::translate("Units", u);
    return unit;
}

QString shownColumnTitle(const QString &title) {
    // "Name(unit)": the name and the unit in the window's language.
    const qsizetype open = title.indexOf(QLatin1Char('('));
    // Example: "Humi(%RH)" splits at index 4 into "Humi" and "%RH". A title that starts with '('
    // or lacks the closing ')' is translated whole.
    if (open > 0 && title.endsWith(QLatin1Char(')'))) {
        const QByteArray name = title.left(open).toUtf8();
        QString shown = QCoreApplication::translate("ListHeaders", name.constData());
        // A channel's own name ("Humi" in the summary and some lists) reads as on the chart.
        if (shown == title.left(open))
            shown = QCoreApplication::translate("Channels", name.constData());
        const QString unit = title.mid(open + 1, title.size() - open - 2);
        // The title is rebuilt only when the name or the unit changed; otherwise the whole-title
        // lookup below still gets its chance.
        if (shown != title.left(open) || shownUnit(unit) != unit)
            return shown + QLatin1Char('(') + shownUnit(unit) + QLatin1Char(')');
    }
    return QCoreApplication::translate("ListHeaders", title.toUtf8().constData());
}

QString shownChannelName(const std::string &name) {
    // Qt returns the name itself when the Channels context has no translation for it.
    return QCoreApplication::translate("Channels", name.c_str());
}

QString shownParamValue(const QString &name, const QString &value) {
    // Only rows whose values the program words itself: a test name is the user's own text.
    if (value.isEmpty() || !paramValueWorded(name.toStdString()))
        return value;
    // A translation of the whole value wins. Only without one is each space-separated word looked
    // up, and empty words from double spaces stay so the spacing survives.
    const QString whole = QCoreApplication::translate("ParamValues", value.toUtf8().constData());
    if (whole != value)
        return whole;
    QStringList words = value.split(QLatin1Char(' '));
    for (QString &w : words)
        if (!w.isEmpty())
            w = QCoreApplication::translate("ParamValues", w.toUtf8().constData());
    return words.join(QLatin1Char(' '));
}

long long leadingInteger(const QString &text) {
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // The cap keeps value * 10 + 9 from overflowing; longer digit runs stay at kMax.
    constexpr long long kMax = std::numeric_limits<long long>::max() / 10 - 9;
    long long value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value >= kMax ? kMax : value * 10 + (text[i].unicode() - u'0');
    // Example: " -42kB" gives -42, and text without leading digits gives 0.
    return negative ? -value : value;
}

// --- ListTableModel ---

ListTableModel::ListTableModel(QObject *parent) : QAbstractTableModel(parent) {}

int ListTableModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    // A flat table: a valid parent has no children, and a set source overrides the row lists.
    return source_ ? source_->rowCount() : int(rows_.size());
}

int ListTableModel::columnCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return source_ ? source_->columnCount() : int(titles_.size());
}

int ListTableModel::backingRow(int row) const {
    // order_[shown] holds the backing row; when it is empty the list is unsorted and the two
    // match.
    return order_.empty() ? row : order_[size_t(row)];
}

QString ListTableModel::backingCell(int row, int column) const {
    if (source_) {
        const std::string_view text = source_->cell(row, column);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    const QStringList &cells = rows_[size_t(row)];
    // Rows shorter than the titles read as empty in the missing columns.
    return column < cells.size() ? cells[column] : QString();
}

QString ListTableModel::cellText(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    return backingCell(backingRow(row), column);
}

QString ListTableModel::columnTitle(int column) const {
    if (column < 0 || column >= columnCount())
        return {};
    if (source_) {
        const std::string_view text = source_->header(column);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return titles_[column];
}

QVariant ListTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole) {
        const QString text = cellText(index.row(), index.column());
        // One column can be looked up in a fixed context and one read as a parameter value named
        // by column 0 of the same row; the rest pass through WindowLocale::shownNumber.
        if (index.column() == translatedColumn_)
            return QCoreApplication::translate(translationContext_, text.toUtf8().constData());
        if (index.column() == paramValueColumn_)
            return shownParamValue(cellText(index.row(), 0), text);
        return WindowLocale::shownNumber(text);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

void ListTableModel::setTranslatedColumn(int column, const char *context) {
    translatedColumn_ = column;
    translationContext_ = context;
}

QVariant ListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return {};
    if (role == Qt::DisplayRole)
        return shownColumnTitle(columnTitle(section));
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags ListTableModel::flags(const QModelIndex &index) const {
    // Cells can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ListTableModel::sort(int column, Qt::SortOrder order) {
    const int n = rowCount();
    if (column < 0 || column >= columnCount() || n < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes are recorded as backing rows before order_ changes, so they can follow
    // their rows afterwards.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> shownBefore(static_cast<size_t>(before.size()));
    for (qsizetype i = 0; i < before.size(); ++i)
        shownBefore[size_t(i)] = backingRow(before[i].row());

    // Sorting starts from the shown order, so rows equal in this column keep their last order.
    std::vector<int> next(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        next[size_t(i)] = backingRow(i);
    // Keys are built once: the record list sorts tens of thousands of rows.
    if (column == 0) {
        std::vector<long long> keys(static_cast<size_t>(n));
        // Column 0 sorts by its leading integer, so "10" follows "9". Keys are indexed by backing
        // row, as the comparator's arguments are.
        for (int i = 0; i < n; ++i)
            keys[size_t(i)] = leadingInteger(backingCell(i, 0));
        std::stable_sort(next.begin(), next.end(), [&](int a, int b) {
            // Descending swaps the arguments, so equal keys still compare false and stable_sort
            // keeps their order.
            return order == Qt::AscendingOrder ? keys[size_t(a)] < keys[size_t(b)]
                                               : keys[size_t(b)] < keys[size_t(a)];
        });
    } else {
        std::vector<QString> keys(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            keys[size_t(i)] = backingCell(i, column).toCaseFolded();
        std::stable_sort(next.begin(), next.end(), [&](int a, int b) {
            return order == Qt::AscendingOrder ? keys[size_t(a)] < keys[size_t(b)]
                                               : keys[size_t(b)] < keys[size_t(a)];
        });
    }
    order_ = std::move(next);

    std::vector<int> position(static_cast<size_t>(n));
    // The inverse of order_, from backing row to shown row, moves each persistent index to where
    // its row went.
    for (int i = 0; i < n; ++i)
        position[size_t(order_[size_t(i)])] = i;
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(position[size_t(shownBefore[size_t(i)])], before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ListTableModel::setColumns(const QStringList &titles) {
    // Switches to the model's own rows: the source is dropped, and the rows and the sort are
    // cleared.
    beginResetModel();
    source_ = nullptr;
    titles_ = titles;
    rows_.clear();
    order_.clear();
    endResetModel();
}

void ListTableModel::clearRows() {
    beginResetModel();
    // A source's rows are not held here, so only the sort is dropped.
    if (!source_)
        rows_.clear();
    order_.clear();
    endResetModel();
}

int ListTableModel::appendRow(const QStringList &texts) {
    // Returns -1 in source mode, for an empty row, or before any columns exist; cells past the
    // last title are cut off.
    if (source_ || texts.isEmpty() || titles_.isEmpty())
        return -1;
    const int row = int(rows_.size());
    beginInsertRows({}, row, row);
    rows_.push_back(texts.mid(0, titles_.size()));
    // A sorted list shows new rows at the end until the next header click.
    if (!order_.empty())
        order_.push_back(row);
    endInsertRows();
    // Both the backing index and, since the row goes last in order_, its shown row.
    return row;
}

bool ListTableModel::setCell(int row, int column, const QString &text) {
    if (source_ || row < 0 || row >= int(rows_.size()) || column < 0 || column >= titles_.size())
        return false;
    // row is a shown row, mapped to its backing row; a short row is padded out to the column.
    QStringList &cells = rows_[size_t(backingRow(row))];
    while (cells.size() <= column)
        cells.append(QString());
    cells[column] = text;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole});
    return true;
}

void ListTableModel::setSource(const ListSource *source) {
    beginResetModel();
    source_ = source;
    rows_.clear();
    // Without a source the titles go too, which leaves an empty table; with one, the source's
    // header is used instead.
    if (!source)
        titles_.clear();
    order_.clear();
    endResetModel();
}

void ListTableModel::sourceChanged() {
    beginResetModel();
    // The source's rows may have changed in number, so the old order is dropped with a reset.
    order_.clear();
    endResetModel();
}

void ListTableModel::sourceTextsChanged() {
    // When texts change in place, one dataChanged over the whole table repaints it and the sort
    // order stays.
    if (rowCount() > 0 && columnCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// --- ReportList ---

ReportList::ReportList(QWidget *parent) : QTableView(parent), model_(new ListTableModel(this)) {
    setModel(model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setShowGrid(false);
    verticalHeader()->hide();
    // Report rows are one text line high, not the roomy default of the style.
    verticalHeader()->setMinimumSectionSize(fontMetrics().height() + 2);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    // No sort until the user clicks a header: rows keep the order they were added in.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // sort() returns early for column -1, so while no column is indicated the rows keep the order
    // they were added in.
    setSortingEnabled(true);
    // A refill drops the sort; its arrow on the header goes with it.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        if (!model_->isSorted())
            horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    });
}

void ReportList::setSource(const ListSource *source) {
    // Column widths survive a source swap when the new table has as many columns.
    std::vector<int> widths;
    for (int c = 0; c < model_->columnCount(); ++c)
        widths.push_back(columnWidth(c));
    // Cleared first, because the model drops its sort on the reset.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    model_->setSource(source);
    if (int(widths.size()) == model_->columnCount())
        for (int c = 0; c < int(widths.size()); ++c)
            setColumnWidth(c, widths[size_t(c)]);
}

void setListStyle(ReportList &list) {
    list.setFrameShape(QFrame::StyledPanel);
    list.setFrameShadow(QFrame::Sunken);
    list.setShowGrid(true);
    list.setGridStyle(Qt::SolidLine);
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
}

void setColumns(ReportList &list, std::span<const int> widths, const QStringList &titles) {
    QStringList columnTitles;
    // Titles are padded with empty strings or cut to the number of widths, which sets the column
    // count.
    for (size_t i = 0; i < widths.size(); ++i)
        columnTitles.append(qsizetype(i) < titles.size() ? titles[qsizetype(i)] : QString());
    list.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    list.listModel()->setColumns(columnTitles);
    for (size_t i = 0; i < widths.size(); ++i)
        list.setColumnWidth(int(i), std::max(0, widths[i]));
}

int appendRow(ReportList &list, const QStringList &texts) {
    return list.listModel()->appendRow(texts);
}

int appendRow(ReportList &list, std::span<const std::string> texts) {
    QStringList cells;
    cells.reserve(qsizetype(texts.size()));
    for (const std::string &text : texts)
        cells.append(QString::fromStdString(text));
    return appendRow(list, cells);
}

} // namespace vl
