// Pane arrangement, legend rows, check pitch and zoom steps: the Data View's geometry rules.
#include "browser_layout.h"
#include "model_table.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

// The client area the panes are laid out in, 1000 by 600 pixels.
const QRect kClient(0, 0, 1000, 600);
// The form's placeholder rectangle mapped from dialog units, as the last test checks; its left
// edge, 144, is where every pane begins.
const QRect kPlaceholder = rectLTRB(144, 11, 443, 258);

// Lists take two fifths of the height at the bottom: 600 * 2 / 5 = 240, so the record list ends at
// 360 and the parameter list starts one pixel lower. Both lists keep the placeholder's columns,
// 144 to 443, and the chart takes the rest.
TEST(PaneLayout, HorizontalPutsListsLeftOfTheChartSplitAtTwoFifths) {
    const PaneRects r = layoutPanes(kClient, kPlaceholder, true, true, 0);
    ASSERT_TRUE(r.moved);
    // h = 600, y = 600 - 240.
    EXPECT_EQ(r.recordList, rectLTRB(144, 0, 443, 360));
    EXPECT_EQ(r.paramList, rectLTRB(144, 361, 443, 600));
    EXPECT_EQ(r.chart, rectLTRB(443, 0, 1000, 600));
    EXPECT_FALSE(r.multiPane);
}

// The width right of 144 is 856; two fifths of it, 342, goes to the parameter list, which then
// begins one pixel past 658. The lists end at the placeholder's bottom, 258, where the chart
// begins.
TEST(PaneLayout, VerticalPutsListsAboveTheChart) {
    const PaneRects r = layoutPanes(kClient, kPlaceholder, true, true, 1);
    // w = 856, x = 1000 - 342.
    EXPECT_EQ(r.recordList, rectLTRB(144, 0, 658, 258));
    EXPECT_EQ(r.paramList, rectLTRB(659, 0, 1000, 258));
    EXPECT_EQ(r.chart, rectLTRB(144, 258, 1000, 600));
}

// A 100-pixel height is laid out as 120: 120 * 2 / 5 = 48 gives the split at 72. A 200-pixel width
// is likewise widened to 120 right of 144.
TEST(PaneLayout, SmallAreasAreLaidOutAtTheMinimum) {
    const PaneRects h = layoutPanes(QRect(0, 0, 1000, 100), kPlaceholder, true, true, 0);
    EXPECT_EQ(h.recordList, rectLTRB(144, 0, 443, 72));
    EXPECT_EQ(h.paramList, rectLTRB(144, 73, 443, 120));
    EXPECT_EQ(h.chart.height(), 120);

    const PaneRects v = layoutPanes(QRect(0, 0, 200, 600), kPlaceholder, true, true, 1);
    EXPECT_EQ(v.paramList.right() + 1, 144 + 120);
    EXPECT_EQ(v.chart.width(), 120);
}

// The third argument shows the lists and the fourth the chart; with neither shown, nothing is
// moved.
TEST(PaneLayout, SinglePaneChoices) {
    const PaneRects trend = layoutPanes(kClient, kPlaceholder, false, true, 0);
    EXPECT_EQ(trend.chart, rectLTRB(144, 0, 1000, 600));
    EXPECT_TRUE(trend.chartShown);
    EXPECT_FALSE(trend.listsShown);
    EXPECT_TRUE(trend.multiPane);

    const PaneRects list = layoutPanes(kClient, kPlaceholder, true, false, 0);
    EXPECT_EQ(list.recordList, rectLTRB(144, 0, 658, 600));
    EXPECT_EQ(list.paramList, rectLTRB(659, 0, 1000, 600));
    EXPECT_FALSE(list.chartShown);

    EXPECT_FALSE(layoutPanes(kClient, kPlaceholder, false, false, 0).moved);
}

// Each model's legend entry count must equal its row count.
TEST(Legend, RowsPerModelMatchTheFrameSize) {
    const ChannelTables names = startupChannelTables();
    for (int model = 1; model <= kModelCount; ++model)
        EXPECT_EQ(static_cast<int>(legendEntries(model, names).size()), legendRows(model))
            << "model " << model;
}

TEST(Legend, EntriesOfGasAndSoundModels) {
    ChannelTables names = startupChannelTables();
    std::vector<std::string> texts;
    for (const LegendEntry &e : legendEntries(8, names))
        texts.push_back(e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Temp", "Humi", "DP", "CO2", "Low Alarm(T)", "High Alarm(T)",
                                               "Low Alarm(RH)", "High Alarm(RH)", "CO2 Alarm"}));

    const auto sound = legendEntries(7, names);
    ASSERT_EQ(sound.size(), 3u);
    EXPECT_EQ(sound[0].text, "Noise");
    EXPECT_EQ(sound[1].text, "Low Alarm(dB)");
    EXPECT_EQ(sound[1].pen, LegendPen::Dash);
    EXPECT_EQ(sound[2].pen, LegendPen::DashDotDot);

    names.names[7] = "HCHO";
    const auto hcho = legendEntries(11, names);
    EXPECT_EQ(hcho[3].text, "HCHO");
    EXPECT_EQ(hcho.back().text, "HCHO Alarm");
    // The colour holds red in its low byte.
    EXPECT_EQ(hcho.back().colour, 0x6478DCu); // RGB(220,120,100)
}

TEST(Legend, PitchOfEvenlySpacedBoxesIsTheirDistance) {
    // Tops 338 and 368 give 15, tops 100 and 140 give 20: in both cases the pitch is half the gap
    // between the tops.
    EXPECT_EQ(checkPitch(dluRect(6, 225, 8, 10), dluRect(6, 245, 8, 10)), 15);
    EXPECT_EQ(checkPitch(QRect(0, 100, 10, 12), QRect(0, 140, 10, 12)), 20);
}

TEST(Zoom, XEntriesScaleTheDefaultSpan) {
    struct Case {
        int entry;
        float span;
        int wantSpan, wantTick;
    };
    const Case cases[] = {
        {6, 10, 1, 1}, // in 10x: never below one point
        {0, 500, 5000, 833}, {3, 500, 500, 83}, {4, 10, 5, 1}, {1, 10, 50, 8},
    };
    for (const Case &c : cases) {
        const XZoom z = xZoom(c.entry, c.span);
        EXPECT_EQ(z.span, c.wantSpan) << c.entry << " " << c.span;
        EXPECT_EQ(z.tickStep, c.wantTick) << c.entry << " " << c.span;
    }
    EXPECT_FLOAT_EQ(yZoomFactor(3), 2.0f);
    EXPECT_FLOAT_EQ(yZoomFactor(0), 1.0f);
}

TEST(DialogUnits, FormRectanglesMapEdgeByEdge) {
    // Arguments are left, top, width and height; each edge is scaled by 1.5 and rounded, e.g. 96 +
    // 199 = 295 becomes 442.5 and then 443.
    EXPECT_EQ(dluRect(96, 7, 199, 165), rectLTRB(144, 11, 443, 258));
    EXPECT_EQ(dluRect(6, 225, 8, 10), rectLTRB(9, 338, 21, 353));
}

} // namespace
