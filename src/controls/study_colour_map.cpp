/*
 * A widget showing a study's colour map: a mode combo box, a time slider with its text label, and
 * a canvas that paints picture_ through paintStudyMap. setStudy copies the definition and results
 * and shares the loaded study. It then builds the StudyInstants grid and the fixed parts of
 * picture_, sizes the slider to the grid's steps, and has refreshValues fill the per-member values
 * and texts for the current mode. Moving the slider switches to At time mode and emits
 * instantChanged. The canvas keeps a reference to picture_, so every change to picture_ is
 * followed by canvas_->update().
 */
#include "controls/study_colour_map.h"

#include "model/record_table.h"
#include "model/statistics_text.h"
#include "model/study_text.h"
#include "model/texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <cmath>

namespace vl {

namespace {

// The map itself: the render routine on a white page, as it prints.
class StudyMapCanvas : public QWidget {
  public:
    // picture_ is held by reference to the owner's member; the canvas is a child of that owner, so
    // the owner outlives it.
    StudyMapCanvas(const StudyMapPicture &picture, QWidget *parent) : QWidget(parent), picture_(picture) {
        setObjectName(QStringLiteral("studyMapCanvas"));
        setMinimumSize(240, 140);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

  protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // The page is filled white first because paintStudyMap draws the map and legend without a
        // background of their own.
        p.fillRect(rect(), Qt::white);
        paintStudyMap(p, rect(), picture_, font());
    }

  private:
    const StudyMapPicture &picture_;
};

} // namespace

StudyColourMap::StudyColourMap(QWidget *parent) : QWidget(parent) {
    modeBox_ = new QComboBox(this);
    modeBox_->setObjectName(QStringLiteral("studyMapMode"));
    // In the order of StudyMapMode.
    modeBox_->addItems({tr("Min"), tr("Mean"), tr("Max"), tr("At time")});
    // The index follows mode_'s initial value, so the box and mode_ agree before any signal is
    // connected.
    modeBox_->setCurrentIndex(static_cast<int>(mode_));
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("studyMapTime"));
    slider_->setToolTip(tr("Drag to play the study over time"));
    timeText_ = new QLabel(this);
    timeText_->setObjectName(QStringLiteral("studyMapTimeText"));
    // Wide enough for any time, so the slider does not jump while the text changes.
    timeText_->setMinimumWidth(
        timeText_->fontMetrics().horizontalAdvance(QStringLiteral("00-00-00 00:00:00")) + 4);
    // picture_ is a member that is already constructed here, so the canvas can bind its reference
    // before setStudy fills it.
    canvas_ = new StudyMapCanvas(picture_, this);

    auto *controls = new QHBoxLayout;
    controls->addWidget(modeBox_);
    controls->addWidget(slider_, 1);
    controls->addWidget(timeText_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(controls);
    layout->addWidget(canvas_, 1);

    connect(modeBox_, &QComboBox::currentIndexChanged, this, &StudyColourMap::onModeIndex);
    connect(slider_, &QSlider::valueChanged, this, &StudyColourMap::onSlider);
    // The connections are made before clear(), but clear blocks the slider's signals, so
    // construction does not switch the mode.
    clear();
}

StudyColourMap::~StudyColourMap() = default;

void StudyColourMap::clear() {
    loaded_.reset();
    definition_ = {};
    results_ = {};
    instants_ = {};
    picture_ = {};
    // Without the blocker, setRange could emit valueChanged, and onSlider would switch the mode to
    // At time.
    const QSignalBlocker block(slider_);
    slider_->setRange(0, 0);
    slider_->setEnabled(false);
    timeText_->clear();
    canvas_->update();
}

void StudyColourMap::setStudy(const StudyDefinition &definition, std::shared_ptr<const LoadedStudy> loaded,
                              const StudyResults &results) {
    // A null study is treated as no study: everything is reset and the slider is disabled.
    if (!loaded) {
        clear();
        return;
    }
    definition_ = definition;
    loaded_ = std::move(loaded);
    results_ = results;
    instants_ = StudyInstants(loaded_->series, results_.from, results_.to);
    extraDecimals_ = studyExtraDecimals(definition_, *loaded_);

    picture_ = {};
    picture_.layout = layoutStudyMap(definition_.members);
    for (const StudyMember &m : definition_.members)
        picture_.labels.push_back(QString::fromStdString(m.label()));
    // A missing hot or cold spot becomes -1, which matches no member index, so no cell gets a
    // mark.
    picture_.hotSpot = results_.hotSpot ? results_.hotSpot->position : -1;
    picture_.coldSpot = results_.coldSpot ? results_.coldSpot->position : -1;
    picture_.scale = StudyColourScale(definition_.low, definition_.high);
    picture_.lowText = valueText(definition_.low, extraDecimals_);
    picture_.highText = valueText(definition_.high, extraDecimals_);
    picture_.unit = QString::fromStdString(loaded_->unit);

    const QSignalBlocker block(slider_);
    // The slider holds ints, so the step count is capped at INT_MAX. With one step or none, the
    // range is 0..0 and the slider stays disabled.
    const int64_t steps = std::min<int64_t>(instants_.steps(), INT_MAX);
    slider_->setRange(0, static_cast<int>(std::max<int64_t>(steps - 1, 0)));
    slider_->setSingleStep(1);
    // The page step is about one hour of grid steps. For example, a 300 s grid gives 12, and a
    // grid of an hour or more gives 1.
    slider_->setPageStep(static_cast<int>(std::max<int64_t>(1, 3600 / instants_.gridStep())));
    slider_->setEnabled(steps > 1);
    // The reset to step 0 is still blocked, so the mode is kept; the values are refreshed
    // explicitly below instead.
    slider_->setValue(0);
    refreshValues();
}

void StudyColourMap::setMode(StudyMapMode mode) {
    // The mode changes only through the combo box: its currentIndexChanged runs onModeIndex, which
    // sets mode_ and refreshes. Choosing the index already shown emits nothing.
    modeBox_->setCurrentIndex(static_cast<int>(mode));
}

int64_t StudyColourMap::step() const {
    return slider_->value();
}

void StudyColourMap::setStep(int64_t step) {
    // The step is clamped to the slider's range. A changed value goes through onSlider, so setting
    // a step also turns on At time mode.
    slider_->setValue(static_cast<int>(std::clamp<int64_t>(step, slider_->minimum(), slider_->maximum())));
}

int64_t StudyColourMap::instant() const {
    return instants_.timeAt(step());
}

QRect StudyColourMap::memberCell(int member) const {
    // The geometry is recomputed from the canvas's current rect and font, so the cell follows
    // resizes. It is then shifted by the canvas's position into this widget's coordinates.
    const StudyMapGeometry g = studyMapGeometry(picture_.layout, canvas_->rect(), canvas_->font());
    const QRect r = studyMapMemberCell(picture_.layout, g, member);
    return r.isEmpty() ? r : r.translated(canvas_->pos());
}

void StudyColourMap::onModeIndex(int index) {
    // The index is clamped to the four modes; -1, from an emptied box, would become Min.
    mode_ = static_cast<StudyMapMode>(std::clamp(index, 0, 3));
    refreshValues();
}

// When the mode changes here, the combo's signal runs refreshValues, so the else branch avoids
// refreshing twice.
void StudyColourMap::onSlider(int) {
    if (mode_ != StudyMapMode::AtTime)
        setMode(StudyMapMode::AtTime); // refreshes through the mode change
    else
        refreshValues();
    if (loaded_)
        emit instantChanged(instant());
}

QString StudyColourMap::valueText(double v, int extra) const {
    // NaN gives an empty text, and the painter writes "no value" in that cell instead.
    if (!loaded_ || std::isnan(v))
        return {};
    return QString::fromStdString(
        channelValueText(v, loaded_->channel, loaded_->devType, loaded_->units, extra));
}

void StudyColourMap::refreshValues() {
    if (!loaded_) {
        canvas_->update();
        return;
    }
    const bool atTime = mode_ == StudyMapMode::AtTime;
    // In At time mode the values are the instants at the slider's step; otherwise they are the
    // window's min, mean or max from the results.
    picture_.values = atTime ? instants_.valuesAt(step()) : studyWindowValues(results_, mode_);
    // Means get one decimal more, as the study's tables write them.
    const int extra = extraDecimals_ + (mode_ == StudyMapMode::Mean ? 1 : 0);
    picture_.valueTexts.clear();
    for (const double v : picture_.values)
        picture_.valueTexts.push_back(valueText(v, extra));
    // The time text is kept current in every mode, but it is shown disabled unless the map shows
    // an instant.
    const int64_t t = instants_.timeAt(step());
    timeText_->setText(QString::fromStdString(formatLocalTime(t, sampleTimeFormat(DateStyle::Logger))));
    timeText_->setEnabled(atTime);
    canvas_->update();
}

} // namespace vl
