// StudyEditorDialog: the definition of a mapping study, edited in one form: its name, the
// channel and the range it must stay in, the window (the members' overlap, or from and to),
// a table of positions (label, row, column, level, calibration offset) and the events.
// The members themselves (archived tests) are chosen before the editor opens.
#pragma once

#include "model/study_file.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace vl {

class StudyEditorDialog : public QDialog {
    Q_OBJECT

  public:
    // memberTitles names each member of `initial` for the user (serial and test name), in the
    // same order; channels are the channel names the members have in common.
    StudyEditorDialog(const StudyDefinition &initial, const QStringList &memberTitles, const QStringList &channels,
                      QWidget *parent = nullptr);

    // The definition as edited; valid once the dialog was accepted.
    const StudyDefinition &definition() const { return definition_; }
    // Why the form cannot be taken as it stands; empty when it can. Shown under the form.
    QString problem() const { return problem_; }

    // The times the window pickers offer while the whole overlap is chosen (seconds since 1970).
    void suggestWindow(int64_t from, int64_t to);

    void accept() override;

    // Column of the positions table.
    enum PositionColumn { kTest = 0, kPosition, kRow, kColumn, kLevel, kOffset, kPositionColumns };

  private:
    // Reads the form into `out`; false with problem_ set when something cannot be taken.
    bool readForm(StudyDefinition &out);
    void addEvent(int64_t time, const QString &label);

    StudyDefinition definition_;
    QString problem_;
    QLineEdit *name_ = nullptr;
    QComboBox *channel_ = nullptr;
    QLineEdit *low_ = nullptr;
    QLineEdit *high_ = nullptr;
    QCheckBox *overlap_ = nullptr;
    QDateTimeEdit *from_ = nullptr;
    QDateTimeEdit *to_ = nullptr;
    QTableWidget *positions_ = nullptr;
    QTableWidget *events_ = nullptr;
    QLabel *problemLabel_ = nullptr;
};

// A number as the user typed it, with a point or a comma for the decimals; nothing when it is
// not one.
std::optional<double> parseEditedNumber(const QString &text);

} // namespace vl
