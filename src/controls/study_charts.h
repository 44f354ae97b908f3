// The charts of a mapping study as series chart models: the members' curves on one time axis
// with the range lines and the events, and the spread between positions. The study's window
// and its report build them alike, so paper shows what the screen does.
#pragma once

#include "controls/chart_theme.h"
#include "controls/series_chart_model.h"
#include "model/mapping_study.h"
#include "model/study_file.h"

#include <QString>

namespace vl {

// The chart's own words; English unless the window passes its translations.
struct StudyChartTexts {
    QString low = QStringLiteral("Low %1"), high = QStringLiteral("High %1");
    QString spread = QStringLiteral("Spread");
};

// One curve per member in the series colours of the theme, values with the member's offset; the
// range's low and high lines on the first; a marker per event. Shows the study's window.
void fillStudyOverlay(SeriesChartModel &m, const StudyDefinition &definition, const LoadedStudy &loaded,
                      const StudyResults &results, ChartTheme theme, const StudyChartTexts &texts = {});
// The spread at each time of the study's grid, as the results count it, with the events' markers.
// Shows the study's window.
void fillStudySpread(SeriesChartModel &m, const StudyDefinition &definition, const LoadedStudy &loaded,
                     const StudyResults &results, ChartTheme theme, const StudyChartTexts &texts = {});

// The colour of an event's marker line.
inline const QColor kStudyEventColour(230, 120, 0);

} // namespace vl
