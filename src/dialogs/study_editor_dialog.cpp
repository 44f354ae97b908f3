/*
 * Shows a StudyDefinition as an editable form and hands back the edited copy only once it reads
 * without error. The constructor fills the fields, the positions table and the events table from
 * the initial definition. Table rows match initial.members one for one and in order. On OK, accept
 * runs readForm on a copy of definition_. A read that fails leaves definition_ untouched, shows
 * problem_ under the form and keeps the dialog open. A read that succeeds replaces definition_ and
 * closes the dialog.
 */
#include "dialogs/study_editor_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vl {

namespace {

// Numbers are written the same in every language, as the study file holds them.
QString numberText(double v) {
    // Uses 'g' with 12 significant digits, so 0.1 shows as "0.1" rather than "0.100000000000", and
    // a large value such as 1e20 shows as "1e+20".
    return QString::number(v, 'g', 12);
}

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm");

// Used for the Test column so that the member a row belongs to cannot be retyped; the other cells
// of a row stay editable.
QTableWidgetItem *readOnlyItem(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setToolTip(text); // the column may cut it
    return item;
}

// A cell that was never given an item reads as empty, the same as a blank one, and surrounding
// spaces never count.
QString cellText(const QTableWidget *table, int row, int column) {
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text().trimmed() : QString();
}

} // namespace

// A comma becomes a point before parsing with the C locale, so "3,5" and "3.5" both give 3.5. A
// value that is not finite is refused as well as text that is not a number.
std::optional<double> parseEditedNumber(const QString &text) {
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

StudyEditorDialog::StudyEditorDialog(const StudyDefinition &initial, const QStringList &memberTitles,
                                     const QStringList &channels, QWidget *parent)
    : QDialog(parent), definition_(initial) {
    setObjectName(QStringLiteral("StudyEditorDialog"));
    setWindowTitle(tr("Mapping Study"));

    auto *form = new QFormLayout;
    name_ = new QLineEdit(QString::fromStdString(initial.name), this);
    name_->setObjectName(QStringLiteral("StudyName"));
    form->addRow(tr("Name:"), name_);

    channel_ = new QComboBox(this);
    channel_->setObjectName(QStringLiteral("StudyChannel"));
    channel_->setEditable(true);
    channel_->addItems(channels);
    const QString chosen = QString::fromStdString(initial.channel);
    // An empty channel leaves the combo box at its first offered channel instead of showing a
    // blank.
    if (!chosen.isEmpty())
        channel_->setCurrentText(chosen);
    form->addRow(tr("Channel:"), channel_);

    auto *range = new QHBoxLayout;
    low_ = new QLineEdit(numberText(initial.low), this);
    low_->setObjectName(QStringLiteral("StudyLow"));
    high_ = new QLineEdit(numberText(initial.high), this);
    high_->setObjectName(QStringLiteral("StudyHigh"));
    for (QLineEdit *end : {low_, high_})
        end->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("-0000.000")) + 16);
    range->addWidget(low_);
    range->addWidget(new QLabel(tr("to"), this));
    range->addWidget(high_);
    range->addStretch(1);
    form->addRow(tr("Range:"), range);

    overlap_ = new QCheckBox(tr("The time all positions recorded"), this);
    overlap_->setObjectName(QStringLiteral("StudyWholeOverlap"));
    from_ = new QDateTimeEdit(this);
    from_->setObjectName(QStringLiteral("StudyFrom"));
    to_ = new QDateTimeEdit(this);
    to_->setObjectName(QStringLiteral("StudyTo"));
    for (QDateTimeEdit *edit : {from_, to_}) {
        edit->setDisplayFormat(kTimeFormat);
        edit->setCalendarPopup(true);
    }
    const QDateTime now = QDateTime::currentDateTime();
    // A missing start defaults to one day before now and a missing end to now, so the pickers
    // always show a usable window.
    from_->setDateTime(initial.from ? QDateTime::fromSecsSinceEpoch(*initial.from) : now.addDays(-1));
    to_->setDateTime(initial.to ? QDateTime::fromSecsSinceEpoch(*initial.to) : now);
    // The whole overlap is chosen only when both ends are absent; a definition with just one end
    // opens with the pickers enabled.
    overlap_->setChecked(!initial.from && !initial.to);
    auto *window = new QHBoxLayout;
    window->addWidget(from_);
    window->addWidget(new QLabel(tr("to"), this));
    window->addWidget(to_);
    window->addStretch(1);
    form->addRow(tr("Window:"), overlap_);
    form->addRow(QString(), window);
    // The pickers are disabled while the overlap box is checked, and readForm then ignores them.
    const auto windowEnabled = [this] {
        from_->setEnabled(!overlap_->isChecked());
        to_->setEnabled(!overlap_->isChecked());
    };
    connect(overlap_, &QCheckBox::toggled, this, windowEnabled);
    // Called once by hand because toggled fires only on a change, so the initial checked state
    // would otherwise leave the pickers enabled.
    windowEnabled();

    // One row per member; the test it is stays fixed, the rest is the user's.
    positions_ = new QTableWidget(int(initial.members.size()), kPositionColumns, this);
    positions_->setObjectName(QStringLiteral("StudyPositions"));
    positions_->setHorizontalHeaderLabels(
        {tr("Test"), tr("Position"), tr("Row"), tr("Column"), tr("Level"), tr("Offset")});
    positions_->verticalHeader()->hide();
    for (int r = 0; r < positions_->rowCount(); ++r) {
        const StudyMember &m = initial.members[size_t(r)];
        // QStringList::value gives an empty string when there are fewer titles than members, so a
        // missing title leaves the cell blank instead of failing.
        positions_->setItem(r, kTest, readOnlyItem(memberTitles.value(r)));
        positions_->setItem(r, kPosition, new QTableWidgetItem(QString::fromStdString(m.position)));
        // An absent place shows as an empty cell, and readForm reads an empty cell back as absent,
        // so the edit round-trips.
        const auto place = [](const std::optional<int> &v) { return v ? QString::number(*v) : QString(); };
        positions_->setItem(r, kRow, new QTableWidgetItem(place(m.row)));
        positions_->setItem(r, kColumn, new QTableWidgetItem(place(m.column)));
        positions_->setItem(r, kLevel, new QTableWidgetItem(place(m.level)));
        positions_->setItem(r, kOffset, new QTableWidgetItem(numberText(m.offset)));
    }
    // The position's label gets the room; a long test title is cut rather than squeezing it.
    positions_->resizeColumnsToContents();
    positions_->horizontalHeader()->setSectionResizeMode(kPosition, QHeaderView::Stretch);
    // The column first gets its content width, then is capped at 260 pixels; the tooltip set by
    // readOnlyItem still shows the whole title.
    positions_->setColumnWidth(kTest, std::min(positions_->columnWidth(kTest), 260));
    positions_->setWordWrap(false);
    auto *positionsBox = new QGroupBox(tr("Positions"), this);
    auto *positionsLayout = new QVBoxLayout(positionsBox);
    positionsLayout->addWidget(positions_);

    events_ = new QTableWidget(0, 2, this);
    events_->setObjectName(QStringLiteral("StudyEvents"));
    events_->setHorizontalHeaderLabels({tr("Time"), tr("Event")});
    events_->verticalHeader()->hide();
    events_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    events_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    for (const StudyEvent &e : initial.events)
        addEvent(e.time, QString::fromStdString(e.label));
    auto *addButton = new QPushButton(tr("Add Event"), this);
    addButton->setObjectName(QStringLiteral("StudyAddEvent"));
    auto *removeButton = new QPushButton(tr("Remove Event"), this);
    removeButton->setObjectName(QStringLiteral("StudyRemoveEvent"));
    connect(addButton, &QPushButton::clicked, this, [this] {
        // A new event starts at the window's start time with no label, and its label cell opens
        // for typing at once.
        addEvent(from_->dateTime().toSecsSinceEpoch(), QString());
        events_->editItem(events_->item(events_->rowCount() - 1, 1));
    });
    connect(removeButton, &QPushButton::clicked, this, [this] {
        // currentRow is -1 when no row is current, so the click then does nothing.
        if (events_->currentRow() >= 0)
            events_->removeRow(events_->currentRow());
    });
    auto *eventsBox = new QGroupBox(tr("Events"), this);
    auto *eventsLayout = new QVBoxLayout(eventsBox);
    eventsLayout->addWidget(events_);
    auto *eventButtons = new QHBoxLayout;
    eventButtons->addWidget(addButton);
    eventButtons->addWidget(removeButton);
    eventButtons->addStretch(1);
    eventsLayout->addLayout(eventButtons);

    problemLabel_ = new QLabel(this);
    problemLabel_->setObjectName(QStringLiteral("StudyProblem"));
    problemLabel_->setWordWrap(true);
    problemLabel_->setStyleSheet(QStringLiteral("color: #b00020;"));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &StudyEditorDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StudyEditorDialog::reject);

    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(positionsBox, 3);
    column->addWidget(eventsBox, 1);
    column->addWidget(problemLabel_);
    column->addWidget(buttons);
    resize(720, 560);
}

// Has effect only while the whole overlap is chosen, so a window the user set is never
// overwritten. The suggested times are shown but not used unless the user unchecks the box.
void StudyEditorDialog::suggestWindow(int64_t from, int64_t to) {
    if (!overlap_->isChecked())
        return;
    from_->setDateTime(QDateTime::fromSecsSinceEpoch(from));
    to_->setDateTime(QDateTime::fromSecsSinceEpoch(to));
}

void StudyEditorDialog::addEvent(int64_t time, const QString &label) {
    const int r = events_->rowCount();
    events_->insertRow(r);
    // Times are held as text in kTimeFormat, which has no seconds, so an event at 10:15:42 reads
    // back as 10:15:00.
    events_->setItem(r, 0, new QTableWidgetItem(QDateTime::fromSecsSinceEpoch(time).toString(kTimeFormat)));
    events_->setItem(r, 1, new QTableWidgetItem(label));
}

bool StudyEditorDialog::readForm(StudyDefinition &out) {
    // Records the reason and returns false, so every check below can end the read in one
    // statement; the first failed check is the one reported.
    const auto fail = [this](const QString &why) {
        problem_ = why;
        return false;
    };
    out.name = name_->text().trimmed().toStdString();
    if (out.name.empty())
        return fail(tr("Enter a name for the study."));
    out.channel = channel_->currentText().trimmed().toStdString();
    if (out.channel.empty())
        return fail(tr("Choose the channel the study maps."));
    const std::optional<double> low = parseEditedNumber(low_->text());
    const std::optional<double> high = parseEditedNumber(high_->text());
    if (!low || !high)
        return fail(tr("Enter the range as two numbers."));
    // Equal ends are accepted; only a low end strictly above the high end is refused.
    if (*low > *high)
        return fail(tr("The low end of the range is above the high end."));
    out.low = *low;
    out.high = *high;
    if (overlap_->isChecked()) {
        out.from.reset();
        out.to.reset();
    } else {
        out.from = from_->dateTime().toSecsSinceEpoch();
        out.to = to_->dateTime().toSecsSinceEpoch();
        // A window of zero length, with from equal to to, passes.
        if (*out.from > *out.to)
            return fail(tr("The window ends before it begins."));
    }
    for (int r = 0; r < positions_->rowCount(); ++r) {
        // Writes back by row index, so `out` must hold at least as many members as the table has
        // rows; accept passes a copy of definition_, whose members built the rows.
        StudyMember &m = out.members[size_t(r)];
        const QString title = cellText(positions_, r, kTest);
        m.position = cellText(positions_, r, kPosition).toStdString();
        if (m.position.empty())
            return fail(tr("Name the position of %1.").arg(title));
        const int placeColumns[3] = {kRow, kColumn, kLevel};
        std::optional<int> *places[3] = {&m.row, &m.column, &m.level};
        for (int k = 0; k < 3; ++k) {
            const QString text = cellText(positions_, r, placeColumns[k]);
            // Cleared before the cell is read, so an emptied cell removes the earlier value
            // instead of keeping it.
            places[k]->reset();
            if (text.isEmpty())
                continue; // no place in the grid (the door, outside)
            bool ok = false;
            const int v = text.toInt(&ok);
            // "3" gives 3, while "0", "-2", "1.5" and "x" all fail.
            if (!ok || v < 1)
                return fail(tr("The row, column and level of %1 are whole numbers from 1, or empty.").arg(title));
            *places[k] = v;
        }
        const QString offset = cellText(positions_, r, kOffset);
        // An empty offset counts as 0 rather than as an error.
        const std::optional<double> v = offset.isEmpty() ? std::optional<double>(0.0) : parseEditedNumber(offset);
        if (!v)
            return fail(tr("The offset of %1 is not a number.").arg(title));
        m.offset = *v;
    }
    // Events are rebuilt from the table in row order, so removed rows drop out and added rows
    // appear in the order they were added.
    out.events.clear();
    for (int r = 0; r < events_->rowCount(); ++r) {
        const QDateTime t = QDateTime::fromString(cellText(events_, r, 0), kTimeFormat);
        if (!t.isValid())
            return fail(tr("Write the time of event %1 as %2.").arg(r + 1).arg(kTimeFormat));
        out.events.push_back(StudyEvent{t.toSecsSinceEpoch(), cellText(events_, r, 1).toStdString()});
    }
    problem_.clear();
    return true;
}

void StudyEditorDialog::accept() {
    // Works on a copy, so fields written by a read that later fails never reach definition_.
    StudyDefinition edited = definition_;
    if (!readForm(edited)) {
        problemLabel_->setText(problem_);
        return;
    }
    problemLabel_->clear();
    definition_ = std::move(edited);
    QDialog::accept();
}

} // namespace vl
