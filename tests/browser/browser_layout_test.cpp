// Pane arrangement, legend rows, check pitch and zoom steps: the Data View's geometry rules.
#include "browser/browser_layout.h"
#include "model/model_table.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

TEST(PaneLayout, TheChecksAndLayoutButtonsChooseThePanesAndTheirSplit) {
    struct Case {
        bool list, trend;
        int mode;
        bool listsShown, chartShown, multiPane;
        Qt::Orientation panes, lists;
    };
    const Case cases[] = {
        // Horizontal: the lists above each other, left of the chart.
        {true, true, 0, true, true, false, Qt::Horizontal, Qt::Vertical},
        // Vertical: the lists side by side, above the chart.
        {true, true, 1, true, true, false, Qt::Vertical, Qt::Horizontal},
        // Trend only, in either layout: the chart alone, in panes.
        {false, true, 0, false, true, true, Qt::Vertical, Qt::Horizontal},
        {false, true, 1, false, true, true, Qt::Vertical, Qt::Horizontal},
        // List only: the lists side by side.
        {true, false, 0, true, false, false, Qt::Vertical, Qt::Horizontal},
        // Neither: every pane is hidden rather than one left standing.
        {false, false, 0, false, false, false, Qt::Vertical, Qt::Horizontal},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << c.trend << c.mode);
        const PaneArrangement a = paneArrangement(c.list, c.trend, c.mode);
        EXPECT_EQ(a.listsShown, c.listsShown);
        EXPECT_EQ(a.chartShown, c.chartShown);
        EXPECT_EQ(a.multiPane, c.multiPane);
        if (c.listsShown && c.chartShown) {
            EXPECT_EQ(a.panes, c.panes);
        }
        if (c.listsShown) {
            EXPECT_EQ(a.lists, c.lists);
        }
    }
}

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
    EXPECT_EQ(hcho.back().colour, 0x6478DCu); // RGB(220,120,100)
}

TEST(Legend, PitchOfEvenlySpacedBoxesIsTheirDistance) {
    EXPECT_EQ(checkPitch(QRect(9, 338, 12, 15), QRect(9, 368, 12, 15)), 15);
    EXPECT_EQ(checkPitch(QRect(0, 100, 10, 12), QRect(0, 140, 10, 12)), 20);
}

TEST(Zoom, XEntriesScaleTheWholeSelection) {
    struct Case {
        int entry;
        int64_t whole, want; // ms
    };
    const Case cases[] = {
        {3, 30'000'000, 30'000'000}, // 1x: all of it
        {4, 30'000'000, 15'000'000},
        {6, 30'000'000, 3'000'000},
        {0, 30'000'000, 30'000'000}, // zooming out shows no more than all
        {6, 5'000, 1'000},           // never below a second
        {3, 0, 1'000},               // one sample
    };
    for (const Case &c : cases)
        EXPECT_EQ(xZoomSpan(c.entry, c.whole), c.want) << c.entry << " " << c.whole;
    EXPECT_FLOAT_EQ(yZoomFactor(3), 2.0f);
    EXPECT_FLOAT_EQ(yZoomFactor(0), 1.0f);
}

TEST(DialogUnits, MapToPixelsOfTheFormFace) {
    EXPECT_EQ(dluX(199), 299); // 298.5 rounds away from zero
    EXPECT_EQ(dluY(165), 248);
    EXPECT_EQ(dluY(10), 15);
}

} // namespace

TEST(Zoom, YZoomCentresOnTheVisibleDataAndKeepsItInView) {
    struct Case {
        double axisMin, axisMax, dataLo, dataHi, factor;
        int divisions;
        double lo, hi, step;
    };
    const Case cases[] = {
        {0, 80, 46, 66, 1, 10, 0, 80, 10},         // 1x: the axis itself, on a nice step
        {0, 80, 46, 66, 2, 10, 36, 76, 5},         // humidity 46..66 %RH stays in view at 2x
        {-20, 50, -12, 35, 2, 10, -6, 29, 5},      // 35 / 10 = 3.5 -> 5
        {0, 10000, 0, 0, 4, 10, -1250, 1250, 250}, // CO2 at 0 ppm: centred on its data
        {0, 1, 2, 1, 2, 5, 0.25, 0.75, 0.1},       // no data in view: the axis' middle
    };
    for (const Case &c : cases) {
        const YZoomRange z = yZoomRange(c.axisMin, c.axisMax, c.dataLo, c.dataHi, c.factor, c.divisions);
        EXPECT_DOUBLE_EQ(z.lo, c.lo) << c.axisMin << ".." << c.axisMax << " x" << c.factor;
        EXPECT_DOUBLE_EQ(z.hi, c.hi) << c.axisMin << ".." << c.axisMax << " x" << c.factor;
        EXPECT_DOUBLE_EQ(z.step, c.step) << c.axisMin << ".." << c.axisMax << " x" << c.factor;
    }
}

TEST(Theme, CurvesAndLegendTextsKeepTheirContrast) {
    const uint32_t legendRows[2] = {0xC8C8C8, 0xDCDCDC};
    for (int ch = 0; ch < kChannelCount; ++ch) {
        // Light curves stand out on the white plot; dark ones are those of the original.
        EXPECT_GE(contrastRatio(channelColour(ch, ChartTheme::Light), chartColours(ChartTheme::Light).plot),
                  3.0)
            << ch;
        EXPECT_EQ(channelColour(ch, ChartTheme::Dark), channelColour(ch));
        for (ChartTheme t : {ChartTheme::Dark, ChartTheme::Light})
            for (uint32_t row : legendRows)
                EXPECT_GE(contrastRatio(readableOn(channelColour(ch, t), row), row), 3.0) << ch;
    }
    // The alarm yellow of the legend is darkened; a colour that already reads is kept.
    EXPECT_NE(readableOn(0x14C8FA, 0xDCDCDC), 0x14C8FAu);
    EXPECT_EQ(readableOn(0x961C19, 0xDCDCDC), 0x961C19u);
    EXPECT_GE(contrastRatio(readableOn(0x961C19, 0x000000), 0x000000), 3.0);
}
