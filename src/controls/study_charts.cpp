/*
 * Fills a SeriesChartModel with a mapping study's two charts. fillStudyOverlay draws one curve per
 * loaded member, the range lines and the event markers, with a fixed value axis. fillStudySpread
 * draws a single spread curve with the same markers. Both first clear the model's series, axes and
 * markers, so a refill replaces what was there. Every time is multiplied by 1000 on its way into
 * the model, whether it belongs to a sample, a marker or the window. Both end in showStudyWindow,
 * so the chart opens on the results' from..to span.
 */
#include "controls/study_charts.h"

#include "controls/series_chart_render.h"
#include "model/study_text.h"

#include <algorithm>

namespace vl {

namespace {

QString fromStd(const std::string &s) {
    return QString::fromStdString(s);
}

// Fitted to the curves first, so the value axes cover them; then the window of the study, not
// every sample the members hold.
void showStudyWindow(SeriesChartModel &m, const StudyResults &results) {
    m.update();
    m.viewport().fitAll();
    // The window uses the same ×1000 scaling as the samples, so results.from and results.to line
    // up with the curves' times.
    m.viewport().setWindow(TimeWindow{results.from * 1000, results.to * 1000});
    m.update();
}

} // namespace

void fillStudyOverlay(SeriesChartModel &m, const StudyDefinition &definition, const LoadedStudy &loaded,
                      const StudyResults &results, ChartTheme theme, const StudyChartTexts &texts) {
    m.clearSeries();
    m.clearAxes();
    m.markers.clear();
    const QString unit = fromStd(loaded.unit);
    // A member's curve shows one decimal more than the study's extra decimals, and the spread
    // chart uses the same count.
    const int decimals = 1 + studyExtraDecimals(definition, loaded);
    for (size_t k = 0; k < loaded.series.size(); ++k) {
        const StudySeries &member = loaded.series[k];
        ChartSeries s;
        // The label comes from definition.members at the loaded series' index, so the two lists
        // are read as being in the same order.
        s.name = fromStd(definition.members[k].label());
        s.unit = unit;
        s.colour = seriesColour(int(k), theme);
        s.decimals = decimals;
        std::vector<int64_t> times;
        std::vector<float> values;
        times.reserve(member.times.size());
        values.reserve(member.times.size());
        // The values as the study counts them: with the member's offset.
        for (size_t i = 0; i < member.times.size(); ++i) {
            times.push_back(member.times[i] * 1000);
            // The offset is added before the narrowing to float, so the curve matches the values
            // the study's results were counted from.
            values.push_back(static_cast<float>(member.values[i] + member.offset));
        }
        s.setSamples(std::move(times), std::move(values));
        // The range lines are attached only to the first series, so each line is drawn once
        // however many members there are.
        if (k == 0) {
            s.alarms.push_back({definition.low, QColor(60, 120, 230), Qt::DashLine,
                                texts.low.arg(QString::number(definition.low, 'g', 10))});
            s.alarms.push_back({definition.high, QColor(220, 60, 60), Qt::DashLine,
                                texts.high.arg(QString::number(definition.high, 'g', 10))});
        }
        m.addSeries(std::move(s));
    }
    for (const StudyEvent &e : definition.events)
        m.markers.push_back({e.time * 1000, fromStd(e.label), kStudyEventColour});
    // The values over the window and the range with room around them: a range line on the
    // plot's frame would not be seen.
    double lo = std::min(definition.low, definition.high), hi = std::max(definition.low, definition.high);
    // A position without a min or max leaves lo and hi where they are, so the axis always covers
    // at least the low..high range.
    for (const PositionResult &r : results.positions) {
        if (r.min)
            lo = std::min(lo, *r.min);
        if (r.max)
            hi = std::max(hi, *r.max);
    }
    // Example: low 2, high 8 and result extremes of 1.5 and 9 give lo 1.5 and hi 9, so pad =
    // max(0.3, 0.1) = 0.3 and autoValueRange gets 1.2..9.3. When lo equals hi, the 0.1 floor still
    // leaves a span.
    const double pad = std::max(0.04 * (hi - lo), 0.1);
    ValueAxis axis;
    // The axis is fixed, so the curves cannot rescale it and the range lines keep their place.
    axis.autoRange = false;
    const ValueRange range = autoValueRange(lo - pad, hi + pad, 1);
    axis.fixedLo = range.lo;
    axis.fixedHi = range.hi;
    m.addAxis(axis);
    showStudyWindow(m, results);
}

void fillStudySpread(SeriesChartModel &m, const StudyDefinition &definition, const LoadedStudy &loaded,
                     const StudyResults &results, ChartTheme theme, const StudyChartTexts &texts) {
    m.clearSeries();
    m.clearAxes();
    m.markers.clear();
    ChartSeries s;
    s.name = texts.spread;
    s.unit = fromStd(loaded.unit);
    s.colour = seriesColour(0, theme);
    s.decimals = 1 + studyExtraDecimals(definition, loaded);
    std::vector<int64_t> times;
    std::vector<float> values;
    // The spread is taken only over the results' window, so the samples and the shown window
    // agree.
    for (const SpreadPoint &p : studySpreadCurve(loaded.series, results.from, results.to)) {
        times.push_back(p.time * 1000);
        values.push_back(static_cast<float>(p.spread));
    }
    s.setSamples(std::move(times), std::move(values));
    m.addSeries(std::move(s));
    // How the spread answers an event.
    for (const StudyEvent &e : definition.events)
        m.markers.push_back({e.time * 1000, fromStd(e.label), kStudyEventColour});
    showStudyWindow(m, results);
}

} // namespace vl
