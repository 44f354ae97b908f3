/*
 * Builds the Set Parameters window and moves values between its widgets and the rule functions of
 * set_param_rules.h, which decide everything about the values themselves. The constructor creates
 * the widgets, fills the lists, hides the groups the model does not use, then loads the block
 * through openForm and writeForm. After that, every keystroke rebuilds a SetParamForm with
 * readForm and runs checkField over the exchanged fields to colour them and fill the message line.
 * The temperature unit radios rewrite both limit edits, remembering each edit's previous text in
 * convertedFrom_. OK runs applyForm, optionally asks confirm_, and only then replaces block_.
 */
#include "dialogs/set_parameters_dialog.h"

#include "dialogs/dialog_texts.h"
#include "model/texts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <ctime>

namespace vl {

namespace {

// A field holding a wrong value (dark text on it in any theme), and the line that says why.
const QColor kWrongField(255, 214, 214);
const QColor kWrongText(176, 22, 22);

// Single-character degree signs shown after the limit edits; setTemperatureUnitLabels swaps
// between them.
const QString kCelsius = QStringLiteral("\u2103");
const QString kFahrenheit = QStringLiteral("\u2109");

// Packs several widgets into one margin-free horizontal layout so they share a single grid cell;
// the optional stretch keeps them pushed to the left.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets, bool stretch = true) {
    auto *box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    for (QWidget *w : widgets)
        box->addWidget(w);
    if (stretch)
        box->addStretch(1);
    return box;
}

// 1 when the second radio of a pair is checked, else 0, matching the 0/1 encodings in SetParamForm
// (Fahrenheit gives tempUnit 1). It relies on pair() keeping exactly one of the two checked.
int checkedOf(const QRadioButton *second) {
    return second->isChecked() ? 1 : 0;
}

} // namespace

// The order matters: buildControls creates the widgets and fills groupWidgets_, and the lists are
// filled before writeForm so that the selections it sets point at entries that exist.
SetParametersDialog::SetParametersDialog(const MeterParam &block, int devType, int hostZoneMinutes,
                                         QWidget *parent)
    : QDialog(parent), block_(block), devType_(devType), hostZoneMinutes_(hostZoneMinutes) {
    setWindowTitle(tr("Set Parameters"));
    buildControls();

    totalRecords_->addItems(totalRecordsEntries(devType_));
    alarmMode_->addItems(translatedEntries(alarmModeEntries()));
    workLed_->addItems(translatedEntries(workLedEntries()));
    pressureUnit_->addItems(pressureUnitEntries(devType_));
    flowUnit_->addItems(flowUnitEntries());
    applyVisibility();

    // openForm takes block_ by reference because it may replace a never-set block with the model's
    // default.
    const SetParamForm form = openForm(block_, devType_);
    writeForm(form);
    // Model 2 uses the same rule as the Cycle Record click handler: a cyclic test has no record
    // count to edit.
    if (devType_ == 2)
        totalRecords_->setEnabled(!cycleRecord_->isChecked());
    // Model 11 reuses the gas row for HCHO, in mg/m3 instead of PPM.
    if (devType_ == 11) {
        gasLabel_->setText(tr("HCHO Alarm"));
        gasUnit_->setText(QStringLiteral("mg/m3"));
    }
    // Ticks once a second; the direct call fills the field at once instead of leaving it empty for
    // the first second.
    connect(&clock_, &QTimer::timeout, this, &SetParametersDialog::showClock);
    clock_.start(1000);
    showClock();
}

void SetParametersDialog::buildControls() {
    const auto label = [this](const QString &text, ParamGroup *group = nullptr) {
        auto *l = new QLabel(text, this);
        if (group)
            groupWidgets_[int(*group)].append(l);
        return l;
    };
    // Object names identify each widget by name, for example through findChild.
    const auto lineEdit = [this](const char *name, int width) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setFixedWidth(width);
        return e;
    };
    const auto combo = [this](const char *name, bool editable = false) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(editable);
        c->setMinimumWidth(110);
        return c;
    };
    const auto radio = [this](const char *name, const QString &text) {
        auto *r = new QRadioButton(text, this);
        r->setObjectName(QLatin1String(name));
        return r;
    };
    // The button group makes the two radios exclusive with ids 0 and 1, and the first starts
    // checked, so one of them is always checked.
    const auto pair = [this](QRadioButton *a, QRadioButton *b) {
        auto *g = new QButtonGroup(this);
        g->addButton(a, 0);
        g->addButton(b, 1);
        a->setChecked(true);
    };
    // Registers widgets that applyVisibility shows or hides together; calling it twice for one
    // group, as Flow does, appends to the same list.
    const auto inGroup = [this](ParamGroup g, std::initializer_list<QWidget *> widgets) {
        for (QWidget *w : widgets)
            groupWidgets_[int(g)].append(w);
    };

    address_ = lineEdit("AddressEdit", 60);
    serial_ = lineEdit("SerialEdit", 110);
    // The serial edit holds at most 10 characters, so longer text cannot even be typed.
    serial_->setMaxLength(10);
    testName_ = lineEdit("TestNameEdit", 200);
    totalRecords_ = combo("TotalRecordsBox", true);
    // Enter in the edit confirms the count; it does not add it to the offered entries.
    totalRecords_->setInsertPolicy(QComboBox::NoInsert);
    interval_ = lineEdit("IntervalEdit", 50);
    intervalUnit_ = combo("IntervalUnitBox");
    intervalUnit_->setMinimumWidth(70);
    intervalUnit_->addItems(translatedEntries(intervalUnitEntries()));
    cycleRecord_ = new QCheckBox(tr("Cycle Record"), this);
    cycleRecord_->setObjectName(QStringLiteral("CycleRecordCheck"));
    workLed_ = combo("WorkLedBox");
    duration_ = new QLabel(this);
    duration_->setAlignment(Qt::AlignCenter);
    duration_->setObjectName(QStringLiteral("DurationLabel"));
    celsius_ = radio("CelsiusRadio", tr("℃(Celsius)"));
    fahrenheit_ = radio("FahrenheitRadio", tr("℉(Fahrenheit)"));
    pair(celsius_, fahrenheit_);
    tempLow_ = lineEdit("TempLowEdit", 60);
    tempHigh_ = lineEdit("TempHighEdit", 60);
    // Both unit labels start in Celsius; writeForm switches them for the loaded unit except on
    // models 7 and 9.
    tempUnitLow_ = new QLabel(kCelsius, this);
    tempUnitHigh_ = new QLabel(kCelsius, this);
    tempUnitLow_->setObjectName(QStringLiteral("TempUnitLowLabel"));
    tempUnitHigh_->setObjectName(QStringLiteral("TempUnitHighLabel"));
    soundLow_ = lineEdit("SoundLowEdit", 60);
    soundHigh_ = lineEdit("SoundHighEdit", 60);
    auto *dbLow = new QLabel(QStringLiteral("dB"), this);
    auto *dbHigh = new QLabel(QStringLiteral("dB"), this);
    dbLow->setObjectName(QStringLiteral("DbLowLabel"));
    dbHigh->setObjectName(QStringLiteral("DbHighLabel"));
    humLow_ = lineEdit("HumLowEdit", 60);
    humHigh_ = lineEdit("HumHighEdit", 60);
    gasHigh_ = lineEdit("GasHighEdit", 60);
    gasUnit_ = new QLabel(QStringLiteral("PPM"), this);
    gasUnit_->setObjectName(QStringLiteral("GasUnitLabel"));
    alarmMode_ = combo("AlarmModeBox");
    pressureUnit_ = combo("PressureUnitBox");
    flowUnit_ = combo("FlowUnitBox");
    k1_ = lineEdit("K1Edit", 70);
    k2_ = lineEdit("K2Edit", 70);
    k3_ = lineEdit("K3Edit", 70);
    fast_ = radio("FastRadio", tr("Fast"));
    slow_ = radio("SlowRadio", tr("Slow"));
    pair(fast_, slow_);
    weightA_ = radio("WeightARadio", tr("A"));
    weightC_ = radio("WeightCRadio", tr("C"));
    pair(weightA_, weightC_);
    manual_ = radio("ManualRadio", tr("Manual"));
    immediately_ = radio("ImmediatelyRadio", tr("Immediately"));
    pair(manual_, immediately_);
    delay_ = lineEdit("DelayEdit", 60);
    auto *delayUnit = new QLabel(tr("Min."), this);
    delayUnit->setObjectName(QStringLiteral("DelayUnitLabel"));
    currentTime_ = lineEdit("CurrentTimeEdit", 160);
    currentTime_->setReadOnly(true);
    auto *defaults = new QPushButton(tr("Default"), this);
    auto *ok = new QPushButton(tr("&OK"), this);
    auto *cancel = new QPushButton(tr("&Cancel"), this);
    defaults->setObjectName(QStringLiteral("DefaultButton"));
    ok->setObjectName(QStringLiteral("OkButton"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    ok->setDefault(true);
    fieldMessage_ = new QLabel(this);
    fieldMessage_->setObjectName(QStringLiteral("FieldMessage"));
    fieldMessage_->setWordWrap(true);
    {
        // Only the message line gets the red text; the wrong edits are coloured separately in
        // refreshMarks.
        QPalette pal = fieldMessage_->palette();
        pal.setColor(QPalette::WindowText, kWrongText);
        fieldMessage_->setPalette(pal);
    }
    // A line is kept for the message, so that the dialog does not jump as it comes and goes.
    fieldMessage_->setMinimumHeight(fieldMessage_->fontMetrics().height());

    // Columns: caption | "Low" | field | unit | caption or "High" | field | unit.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    int r = 0;
    grid->addWidget(label(tr("Address(1-254):")), r, 0, right);
    grid->addWidget(address_, r, 1, 1, 3);
    grid->addWidget(label(tr("Serial Number:")), r, 4, right);
    grid->addWidget(serial_, r, 5, 1, 2);
    ++r;
    grid->addWidget(label(tr("Test Name:")), r, 0, right);
    grid->addWidget(testName_, r, 1, 1, 6);
    ++r;
    grid->addWidget(label(tr("Total Records:")), r, 0, right);
    grid->addWidget(totalRecords_, r, 1, 1, 3);
    grid->addWidget(label(tr("Interval:")), r, 4, right);
    grid->addLayout(row({interval_, intervalUnit_}), r, 5, 1, 2);
    ++r;
    // Sits under the Total Records box, which it disables while ticked.
    grid->addWidget(cycleRecord_, r, 1, 1, 3);
    inGroup(ParamGroup::CycleRecord, {cycleRecord_});
    ++r;
    // Spans all seven columns so the duration text is centred under both rows above it.
    grid->addWidget(duration_, r, 0, 1, 7);
    ++r;
    QLabel *workLedLabel = label(tr("Work LED:"));
    QLabel *alarmModeLabel = label(tr("Alarm Mode:"));
    grid->addWidget(workLedLabel, r, 0, right);
    grid->addWidget(workLed_, r, 1, 1, 3);
    grid->addWidget(alarmModeLabel, r, 4, right);
    grid->addWidget(alarmMode_, r, 5, 1, 2);
    inGroup(ParamGroup::WorkLedAndAlarmMode, {workLedLabel, workLed_, alarmModeLabel, alarmMode_});
    ++r;
    QLabel *pressureLabel = label(tr("Pressure Unit:"));
    QLabel *flowLabel = label(tr("Flow Unit:"));
    grid->addWidget(pressureLabel, r, 0, right);
    grid->addWidget(pressureUnit_, r, 1, 1, 3);
    grid->addWidget(flowLabel, r, 4, right);
    grid->addWidget(flowUnit_, r, 5, 1, 2);
    inGroup(ParamGroup::PressureUnit, {pressureLabel, pressureUnit_});
    inGroup(ParamGroup::Flow, {flowLabel, flowUnit_});
    ++r;
    QLabel *tempUnitLabel = label(tr("Temperature Unit:"));
    grid->addWidget(tempUnitLabel, r, 0, right);
    grid->addLayout(row({celsius_, fahrenheit_}), r, 1, 1, 6);
    ++r;
    QLabel *tempAlarmLabel = label(tr("Temperature Alarm:"));
    grid->addWidget(tempAlarmLabel, r, 0, right);
    grid->addWidget(label(tr("Low")), r, 1, right);
    grid->addWidget(tempLow_, r, 2);
    // The sound edits share the temperature edits' cells, so the two overlap unless groupShown
    // hides one group for the model.
    grid->addWidget(soundLow_, r, 2);
    grid->addWidget(tempUnitLow_, r, 3);
    grid->addWidget(dbLow, r, 3);
    grid->addWidget(label(tr("High")), r, 4, right);
    grid->addWidget(tempHigh_, r, 5);
    grid->addWidget(soundHigh_, r, 5);
    grid->addWidget(tempUnitHigh_, r, 6);
    grid->addWidget(dbHigh, r, 6);
    inGroup(ParamGroup::Temperature, {tempUnitLabel, celsius_, fahrenheit_, tempAlarmLabel, tempLow_,
                                      tempUnitLow_, tempHigh_, tempUnitHigh_});
    // The sound edits stand where the temperature ones are, under a caption of their own.
    QLabel *soundAlarmLabel = label(tr("Sound Alarm:"));
    grid->addWidget(soundAlarmLabel, r, 0, right);
    inGroup(ParamGroup::SoundAlarm, {soundAlarmLabel, soundLow_, dbLow, soundHigh_, dbHigh});
    ++r;
    QLabel *humLabel = label(tr("Humidity Alarm:"));
    QLabel *humLowLabel = label(tr("Low"));
    QLabel *humHighLabel = label(tr("High"));
    QLabel *rhLow = label(tr("%RH"));
    QLabel *rhHigh = label(tr("%RH"));
    grid->addWidget(humLabel, r, 0, right);
    grid->addWidget(humLowLabel, r, 1, right);
    grid->addWidget(humLow_, r, 2);
    grid->addWidget(rhLow, r, 3);
    grid->addWidget(humHighLabel, r, 4, right);
    grid->addWidget(humHigh_, r, 5);
    grid->addWidget(rhHigh, r, 6);
    inGroup(ParamGroup::HumidityAlarm,
            {humLabel, humLowLabel, humLow_, rhLow, humHighLabel, humHigh_, rhHigh});
    ++r;
    gasLabel_ = label(tr("CO2 Alarm:"));
    QLabel *gasHighLabel = label(tr("High"));
    grid->addWidget(gasLabel_, r, 0, right);
    grid->addWidget(gasHighLabel, r, 4, right);
    grid->addWidget(gasHigh_, r, 5);
    grid->addWidget(gasUnit_, r, 6);
    inGroup(ParamGroup::GasAlarm, {gasLabel_, gasHighLabel, gasHigh_, gasUnit_});
    ++r;
    QLabel *flowParamLabel = label(tr("Flow Param:"));
    grid->addWidget(flowParamLabel, r, 0, right);
    grid->addLayout(row({k1_, k2_, k3_}), r, 1, 1, 6);
    inGroup(ParamGroup::Flow, {flowParamLabel, k1_, k2_, k3_});
    ++r;
    QLabel *sampleLabel = label(tr("SampleLevel:"));
    QLabel *noiseLabel = label(tr("NoiseLevel:"));
    grid->addWidget(sampleLabel, r, 0, right);
    grid->addLayout(row({fast_, slow_}), r, 1, 1, 3);
    grid->addWidget(noiseLabel, r, 4, right);
    grid->addLayout(row({weightA_, weightC_}), r, 5, 1, 2);
    inGroup(ParamGroup::SampleAndNoiseLevel, {sampleLabel, fast_, slow_, noiseLabel, weightA_, weightC_});
    ++r;
    QLabel *delayLabel = label(tr("Delay:"));
    // The start-mode radios belong to no group, so applyVisibility never hides them; only the
    // delay caption, edit and unit follow StartDelay.
    grid->addLayout(row({manual_, immediately_}), r, 1, 1, 3);
    grid->addWidget(delayLabel, r, 4, right);
    grid->addLayout(row({delay_, delayUnit}), r, 5, 1, 2);
    inGroup(ParamGroup::StartDelay, {delayLabel, delay_, delayUnit});
    ++r;
    grid->addWidget(label(tr("Current Time:")), r, 0, right);
    grid->addWidget(currentTime_, r, 1, 1, 6, Qt::AlignLeft);
    // Column 7 and the spacer take any spare width, so the fields keep their fixed sizes instead
    // of stretching.
    grid->setColumnStretch(7, 1);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding), 0, 7);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(defaults);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(grid);
    outer->addSpacing(6);
    outer->addWidget(fieldMessage_);
    outer->addLayout(buttons);
    // The window takes the layout's size and cannot be resized, so hiding a model's groups shrinks
    // it.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &SetParametersDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &SetParametersDialog::reject);
    connect(defaults, &QPushButton::clicked, this, &SetParametersDialog::restoreDefaults);
    // clicked comes only from the user, not from setChecked in writeForm. refreshMarks runs again
    // because the total records check is skipped while the box is disabled, which clears its mark.
    connect(cycleRecord_, &QCheckBox::clicked, this, [this](bool checked) {
        totalRecords_->setEnabled(!checked);
        refreshMarks();
    });
    // Every field is checked as it is typed; the duration follows every keystroke too.
    for (ParamField f : exchangedFields(devType_)) {
        QLineEdit *e = edit(f);
        connect(e, &QLineEdit::textEdited, this, [this, e] { refreshMarks(e); });
    }
    // The duration depends on the interval too, so it is recomputed with the count currently in
    // the box.
    connect(interval_, &QLineEdit::textEdited, this,
            [this] { updateDuration(totalRecords_->currentText()); });
    // The typed text is passed directly, and the box's own line edit is named as the edited field
    // so that its message takes precedence.
    connect(totalRecords_->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &text) {
        updateDuration(text);
        refreshMarks(totalRecords_->lineEdit());
    });
    // Picking an entry from the list reads the count from the chosen item.
    connect(totalRecords_, &QComboBox::activated, this, [this](int index) {
        updateDuration(totalRecords_->itemText(index));
        refreshMarks();
    });
    // The interval's allowed range depends on its unit, so the interval edit is re-checked as if
    // just edited and its message is shown first.
    connect(intervalUnit_, &QComboBox::activated, this, [this] {
        updateDuration(totalRecords_->currentText());
        refreshMarks(interval_);
    });
    // A click on the radio that is already checked also arrives here; onUnitRadio then finds no
    // change and converts nothing.
    connect(celsius_, &QRadioButton::clicked, this, &SetParametersDialog::onUnitRadio);
    connect(fahrenheit_, &QRadioButton::clicked, this, &SetParametersDialog::onUnitRadio);
}

void SetParametersDialog::applyVisibility() {
    // The loop covers the ten ParamGroup values and the ten lists in groupWidgets_; adding a group
    // means changing all three together.
    for (int g = 0; g < 10; ++g) {
        const bool shown = groupShown(ParamGroup(g), devType_);
        for (QWidget *w : groupWidgets_[g])
            w->setVisible(shown);
    }
}

// Maps a field to its edit, for the typing connections, the marks and the focus after a failed OK.
QLineEdit *SetParametersDialog::edit(ParamField field) const {
    switch (field) {
    case ParamField::Address:
        return address_;
    case ParamField::Serial:
        return serial_;
    case ParamField::Interval:
        return interval_;
    case ParamField::TestName:
        return testName_;
    case ParamField::TempLow:
        return tempLow_;
    case ParamField::TempHigh:
        return tempHigh_;
    case ParamField::HumLow:
        return humLow_;
    case ParamField::HumHigh:
        return humHigh_;
    case ParamField::GasHigh:
        return gasHigh_;
    case ParamField::SoundLow:
        return soundLow_;
    case ParamField::SoundHigh:
        return soundHigh_;
    case ParamField::K1:
        return k1_;
    case ParamField::K2:
        return k2_;
    case ParamField::K3:
        return k3_;
    case ParamField::Delay:
        return delay_;
    }
    return nullptr;
}

// Captures every control, hidden ones included; the rule functions decide by devType which values
// count. On the editable combo, currentText is the edit's text, which may be a number that is not
// in the list.
SetParamForm SetParametersDialog::readForm() const {
    SetParamForm f;
    f.address = address_->text();
    f.serial = serial_->text();
    f.testName = testName_->text();
    f.totalRecords = totalRecords_->currentText();
    f.interval = interval_->text();
    f.intervalUnit = intervalUnit_->currentIndex();
    f.cycleRecord = cycleRecord_->isChecked();
    f.workLed = workLed_->currentIndex();
    f.tempUnit = checkedOf(fahrenheit_);
    f.tempLow = tempLow_->text();
    f.tempHigh = tempHigh_->text();
    f.soundLow = soundLow_->text();
    f.soundHigh = soundHigh_->text();
    f.humLow = humLow_->text();
    f.humHigh = humHigh_->text();
    f.gasHigh = gasHigh_->text();
    f.alarmMode = alarmMode_->currentIndex();
    f.pressureUnit = pressureUnit_->currentIndex();
    f.flowUnit = flowUnit_->currentIndex();
    f.k1 = k1_->text();
    f.k2 = k2_->text();
    f.k3 = k3_->text();
    f.sampleLevel = checkedOf(slow_);
    f.noiseLevel = checkedOf(weightC_);
    f.startMode = checkedOf(immediately_);
    f.delay = delay_->text();
    return f;
}

// setText and setChecked do not emit textEdited or clicked, so this method calls updateDuration
// and refreshMarks itself afterwards.
void SetParametersDialog::writeForm(const SetParamForm &f) {
    address_->setText(f.address);
    serial_->setText(f.serial);
    testName_->setText(f.testName);
    totalRecords_->setEditText(f.totalRecords);
    interval_->setText(f.interval);
    intervalUnit_->setCurrentIndex(f.intervalUnit);
    cycleRecord_->setChecked(f.cycleRecord);
    workLed_->setCurrentIndex(f.workLed);
    (f.tempUnit ? fahrenheit_ : celsius_)->setChecked(true);
    // Kept in step with the radios so that the next click compares against the loaded unit rather
    // than an older one.
    lastTempUnit_ = f.tempUnit;
    tempLow_->setText(f.tempLow);
    tempHigh_->setText(f.tempHigh);
    soundLow_->setText(f.soundLow);
    soundHigh_->setText(f.soundHigh);
    humLow_->setText(f.humLow);
    humHigh_->setText(f.humHigh);
    gasHigh_->setText(f.gasHigh);
    alarmMode_->setCurrentIndex(f.alarmMode);
    pressureUnit_->setCurrentIndex(f.pressureUnit);
    flowUnit_->setCurrentIndex(f.flowUnit);
    k1_->setText(f.k1);
    k2_->setText(f.k2);
    k3_->setText(f.k3);
    (f.sampleLevel ? slow_ : fast_)->setChecked(true);
    (f.noiseLevel ? weightC_ : weightA_)->setChecked(true);
    (f.startMode ? immediately_ : manual_)->setChecked(true);
    delay_->setText(f.delay);
    if (devType_ != 7 && devType_ != 9)
        setTemperatureUnitLabels(f.tempUnit != 0);
    updateDuration(totalRecords_->currentText());
    // Loaded texts are not the results of a conversion; without clearing, a loaded value equal to
    // an earlier converted text would be swapped back to that edit's old number.
    convertedFrom_.clear();
    refreshMarks();
}

// Uses the interval edit and unit as they are now; only the count arrives as a parameter, because
// its signals carry the newer text.
void SetParametersDialog::updateDuration(const QString &totalRecordsText) {
    duration_->setText(durationText(totalRecordsText, interval_->text(), intervalUnit_->currentIndex()));
}

void SetParametersDialog::setTemperatureUnitLabels(bool fahrenheit) {
    tempUnitLow_->setText(fahrenheit ? kFahrenheit : kCelsius);
    tempUnitHigh_->setText(fahrenheit ? kFahrenheit : kCelsius);
}

// Every exchanged field goes through checkField, including the range warnings. A good field gets
// the dialog's own base and text colours back and loses its tooltip. Total Records is not an
// exchanged field, so it is checked separately and only while enabled. The message names the
// edited field when that field is wrong, otherwise the first wrong one in exchangedFields order,
// with Total Records last. Example: with a wrong address, typing a wrong high temperature shows
// the temperature message, and the address message returns once that is fixed.
void SetParametersDialog::refreshMarks(const QLineEdit *edited) {
    const SetParamForm form = readForm();
    QString first, own;
    const auto mark = [&](QLineEdit *e, const std::optional<QString> &message) {
        QPalette pal = e->palette();
        pal.setColor(QPalette::Base, message ? kWrongField : palette().color(QPalette::Base));
        pal.setColor(QPalette::Text, message ? QColor(Qt::black) : palette().color(QPalette::Text));
        e->setPalette(pal);
        e->setToolTip(message.value_or(QString()));
        if (!message)
            return;
        if (first.isEmpty())
            first = *message;
        if (e == edited)
            own = *message;
    };
    for (ParamField f : exchangedFields(devType_)) {
        const std::optional<FieldError> error = checkField(f, form, devType_);
        mark(edit(f), error ? std::optional<QString>(error->message) : std::nullopt);
    }
    mark(totalRecords_->lineEdit(),
         totalRecords_->isEnabled() ? totalRecordsTypingCheck(form.totalRecords, devType_) : std::nullopt);
    fieldMessage_->setText(own.isEmpty() ? first : own);
}

void SetParametersDialog::onUnitRadio() {
    // Converts only on a real change of unit.
    if (checkedOf(fahrenheit_) != lastTempUnit_)
        convertTemperatureLimits(checkedOf(fahrenheit_) != 0);
    lastTempUnit_ = checkedOf(fahrenheit_);
    setTemperatureUnitLabels(lastTempUnit_ != 0);
    refreshMarks();
}

// When an edit still holds the text the last conversion wrote, the text it replaced comes back;
// otherwise the text is converted. Example: typing 21.7, switching to Fahrenheit gives 71 and
// stores (71, 21.7). Switching back without an edit restores 21.7 instead of a rounded 22, then
// stores (21.7, 71).
void SetParametersDialog::convertTemperatureLimits(bool toFahrenheit) {
    for (QLineEdit *e : {tempLow_, tempHigh_}) {
        const QString now = e->text();
        const auto last = convertedFrom_.constFind(e);
        const QString next = last != convertedFrom_.constEnd() && last->first == now
                                 ? last->second
                                 : convertedTemperatureText(now, toFahrenheit);
        convertedFrom_.insert(e, {next, now});
        e->setText(next);
    }
}

// Starting from the current controls lets loadForm leave the values the model does not use as they
// are shown. block_ is replaced too, so OK encodes into the default block.
void SetParametersDialog::restoreDefaults() {
    block_ = defaultBlock(devType_);
    SetParamForm form = readForm();
    loadForm(form, block_, devType_);
    writeForm(form);
}

// Local time as month-day-year with a 24-hour clock.
void SetParametersDialog::showClock() {
    currentTime_->setText(QString::fromStdString(formatLocalTime(std::time(nullptr), "%m-%d-%Y %H:%M:%S")));
}

void SetParametersDialog::accept() {
    // The checks and the encoding all run on a copy; block_ stays untouched until every step has
    // passed.
    const ApplyResult result = applyForm(readForm(), block_, devType_, hostZoneMinutes_);
    // The first failing field gets the warning, the focus and its text selected, so the user can
    // retype it at once.
    if (result.error) {
        showDialogMessage(this, result.error->message, QMessageBox::Warning);
        QLineEdit *failed = edit(result.error->field);
        failed->setFocus();
        failed->selectAll();
        return;
    }
    if (confirm_) {
        // The question and a download run while the dialog waits: it takes no second OK.
        setEnabled(false);
        const SettingsVerdict verdict = confirm_(result.block);
        setEnabled(true);
        // Write goes on to accept. KeepEditing leaves the dialog open with its values, and Close
        // rejects it; neither changes block_.
        switch (verdict) {
        case SettingsVerdict::Write:
            break;
        case SettingsVerdict::KeepEditing:
            return;
        case SettingsVerdict::Close:
            reject();
            return;
        }
    }
    // block_ is replaced only here, so block() holds the written block only after an accepted
    // dialog.
    block_ = result.block;
    QDialog::accept();
}

// The dialog lives on the stack for a single modal run. Cancel, a Close verdict or any other
// rejection gives nothing; acceptance gives a copy of the edited block.
std::optional<MeterParam> editSettingBlockDialog(QWidget *parent, const MeterParam &block, int devType,
                                                 int hostZoneMinutes,
                                                 std::function<SettingsVerdict(const MeterParam &)> confirm) {
    SetParametersDialog dialog(block, devType, hostZoneMinutes, parent);
    dialog.setConfirm(std::move(confirm));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.block();
}

} // namespace vl
