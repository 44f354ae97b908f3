// StudyColourMap: a mapping study's colour map on screen. Every level side by side, coloured
// by the positions' min, mean or max over the window or by their values at one instant; a
// slider steps the instant along the spread's grid, so dragging it plays the study over time.
// The drawing is study_map_render's, which a report page uses as well.
#pragma once

#include "controls/study_map_render.h"
#include "model/mapping_study.h"
#include "model/study_file.h"
#include "model/study_map.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QSlider;

namespace vl {

class StudyColourMap : public QWidget {
    Q_OBJECT

  public:
    explicit StudyColourMap(QWidget *parent = nullptr);
    ~StudyColourMap() override;

    // The study to show; the loaded members stay shared with the caller.
    void setStudy(const StudyDefinition &definition, std::shared_ptr<const LoadedStudy> loaded,
                  const StudyResults &results);
    void clear();

    StudyMapMode mode() const { return mode_; }
    void setMode(StudyMapMode mode);
    // The instant shown in At time mode, as a grid step.
    int64_t step() const;
    void setStep(int64_t step);
    int64_t instant() const;

    const StudyMapPicture &picture() const { return picture_; }
    // Where a member's cell is drawn on the map, in this widget's coordinates; empty when the
    // member has no cell.
    QRect memberCell(int member) const;

  signals:
    void instantChanged(qint64 utcSeconds);

  private:
    void onModeIndex(int index);
    void onSlider(int value);
    void refreshValues();
    QString valueText(double v, int extraDecimals) const;

    QComboBox *modeBox_;
    QSlider *slider_;
    QLabel *timeText_;
    QWidget *canvas_;

    StudyDefinition definition_;
    std::shared_ptr<const LoadedStudy> loaded_;
    StudyResults results_;
    StudyInstants instants_;
    StudyMapMode mode_ = StudyMapMode::Max;
    StudyMapPicture picture_;
    int extraDecimals_ = 0;
};

} // namespace vl
