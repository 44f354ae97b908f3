#include "monitor/readings_panel.h"

#include <gtest/gtest.h>

using namespace vl;

namespace {

const QColor kFace(161, 214, 0);

ReadingTexts modelOneTexts() {
    ReadingTexts t;
    t.dateText = "12-15-2026 10:00:00";
    t.recordText = "120";
    t.temperatureText = "23.4";
    t.humidityText = "45.6";
    t.temperatureLowText = "0";
    t.temperatureHighText = "70";
    t.humidityLowText = "10";
    t.humidityHighText = "95";
    return t;
}

QImage draw(const ReadingTexts &t, int devType, QColor ink) {
    QImage panel(kPanelWidth, panelHeight(devType), QImage::Format_RGB32);
    drawReadingsPanel(panel, makeDisplayFaceFor(devType), t, devType, ink, makePanelFonts());
    return panel;
}

bool anyPixel(const QImage &image, const QRect &area, QColor colour) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

TEST(ReadingsPanel, RowsAndHeightPerModel) {
    using C = PanelChannel;
    const struct {
        int devType;
        std::vector<PanelChannel> rows;
        int height;
    } cases[] = {
        {1, {C::Temperature, C::Humidity}, 139},
        {3, {C::Temperature, C::Humidity}, 139},
        {5, {C::Temperature, C::Humidity, C::Pressure}, 139},
        {8, {C::Temperature, C::Humidity, C::Co2}, 139},
        {11, {C::Temperature, C::Humidity, C::Hcho}, 139},
        {6, {C::Temperature, C::Humidity, C::Pressure, C::DiffPressure, C::SoundPlain, C::Flow}, 238},
        {7, {C::Sound}, 139},
        {9, {C::Sound}, 139},
        {4, {C::Temperature}, 139},
        {0, {C::Temperature}, 139},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(panelRows(c.devType), c.rows) << c.devType;
        EXPECT_EQ(panelHeight(c.devType), c.height) << c.devType;
    }
    // The tallest panel: value rows of 32 under two limit rows of 38.
    const auto boxes = panelRowBoxes(6);
    EXPECT_EQ(boxes[2].top, 102);
    EXPECT_EQ(boxes.back().top, 207);
    EXPECT_EQ(boxes[0].top, 20);
    EXPECT_EQ(panelRowBoxes(1)[1].top, 22 + 52 + 9);
    EXPECT_EQ(panelRowBoxes(7)[0].top, 47);
}

TEST(ReadingsPanel, ExceededLimitCellIsInverted) {
    ReadingTexts t = modelOneTexts();
    const QColor ink(0, 0, 0);
    const QImage calm = draw(t, 1, ink);
    // Row 0: top 22, bottom 74, middle 48; the H cell is (18, 48, 81, 74).
    EXPECT_EQ(calm.pixelColor(70, 70), kFace);
    EXPECT_FALSE(anyPixel(calm, QRect(19, 49, 61, 24), panelAlarmText()));
    EXPECT_EQ(calm.pixelColor(0, 17), ink); // rule under the header

    t.temperatureText = "71.0";
    t.temperatureHighAlarm = 1;
    const QImage alarm = draw(t, 1, ink);
    EXPECT_EQ(alarm.pixelColor(70, 70), ink);
    EXPECT_TRUE(anyPixel(alarm, QRect(19, 49, 61, 24), panelAlarmText()));
    // The low cell and the humidity cells stay as they were.
    EXPECT_EQ(alarm.pixelColor(70, 30), kFace);
    EXPECT_EQ(alarm.pixelColor(70, 100), kFace);
}

TEST(ReadingsPanel, OldReadingsShowTheirTimeAndNoAlarm) {
    ReadingTexts t = modelOneTexts();
    t.temperatureText = "71.0";
    t.temperatureHighAlarm = 1;
    t.co2Alarm = 1;
    const QColor ink = panelInk(false, true);
    QImage stale(kPanelWidth, panelHeight(1), QImage::Format_RGB32);
    drawReadingsPanel(stale, makeDisplayFaceFor(1), t, 1, ink, makePanelFonts(),
                      QStringLiteral("Last reading 2026-12-16 05:21:03"));
    // The exceeded cell is no longer inverted, nor written in the alarm colour.
    EXPECT_EQ(stale.pixelColor(70, 70), kFace);
    EXPECT_FALSE(anyPixel(stale, QRect(19, 49, 61, 24), panelAlarmText()));
    // The top line is the note, not the logger's date and counter: it differs from the live
    // panel's and runs further right than the date does.
    const QImage live = draw(t, 1, ink);
    EXPECT_NE(stale.copy(0, 0, kPanelWidth, 16), live.copy(0, 0, kPanelWidth, 16));
    EXPECT_TRUE(anyPixel(stale, QRect(150, 2, 70, 13), ink));
    EXPECT_FALSE(anyPixel(stale, QRect(235, 2, 12, 13), ink)) << "no record counter at the right";
    // The value stays readable.
    EXPECT_EQ(draw(t, 1, ink).copy(85, 22, 120, 52), stale.copy(85, 22, 120, 52));
}

TEST(ReadingsPanel, InkFollowsLinkAndAutomaticReading) {
    EXPECT_EQ(panelInk(false, true), QColor(100, 120, 60));
    EXPECT_EQ(panelInk(true, false), QColor(60, 80, 60));
    EXPECT_EQ(panelInk(true, true), QColor(0, 0, 0));
    const QImage image = draw(modelOneTexts(), 1, panelInk(true, false));
    EXPECT_EQ(image.pixelColor(120, 17), QColor(60, 80, 60));
    EXPECT_EQ(image.pixelColor(0, 22), QColor(60, 80, 60)); // corner of row 0's box
}

TEST(ReadingsPanel, GasBoxAndModelSevenWords) {
    ReadingTexts t = modelOneTexts();
    t.co2Text = "950";
    t.co2LimitText = "800";
    t.co2Alarm = 1;
    const QImage gas = draw(t, 8, QColor(0, 0, 0));
    // Rows of 38: row 1 ends at 20 + 38 + 3 + 38 = 99; the gas box runs 102..139, middle 120.
    EXPECT_EQ(gas.pixelColor(70, 135), QColor(0, 0, 0));
    EXPECT_TRUE(anyPixel(gas, QRect(19, 121, 61, 16), panelAlarmText()));

    ReadingTexts s;
    s.soundText = "52.3";
    s.soundLowText = "40";
    s.soundHighText = "85";
    s.sampleLevel = 1;
    const QImage sound = draw(s, 7, QColor(0, 0, 0));
    // FAST/SLOW at (2, 20): ink above the row box, which starts at 47.
    EXPECT_TRUE(anyPixel(sound, QRect(2, 20, 40, 14), QColor(0, 0, 0)));
    EXPECT_TRUE(anyPixel(sound, QRect(236, 20, 10, 14), QColor(0, 0, 0)));
    const QImage none = draw(modelOneTexts(), 4, QColor(0, 0, 0));
    EXPECT_FALSE(anyPixel(none, QRect(2, 20, 40, 14), QColor(0, 0, 0)));
}

// The temperature unit is drawn, for Celsius and Fahrenheit, on every model with the
// temperature row: ink in the unit's area, and a different picture for each sign.
TEST(ReadingsPanel, TemperatureUnitSignIsDrawn) {
    const QColor ink(0, 0, 0);
    for (int devType : {1, 2, 4, 5, 6, 8, 10, 11}) {
        const PanelRowBox row = panelRowBoxes(devType)[0];
        ASSERT_EQ(row.channel, PanelChannel::Temperature);
        const int valueRight =
            devType == 6 || devType == 5 || devType == 8 || devType == 11 ? 85 + 6 * 16 + 8 : 85 + 6 * 20 + 8;
        const QRect unitArea(QPoint(valueRight + 8, row.top + 2), QPoint(kPanelWidth - 1, row.bottom - 1));
        QImage signs[2];
        for (int fahrenheit = 0; fahrenheit < 2; ++fahrenheit) {
            ReadingTexts t = modelOneTexts();
            t.unitFlags = static_cast<uint8_t>(fahrenheit);
            const QImage panel = draw(t, devType, ink);
            signs[fahrenheit] = panel.copy(unitArea);
            int inked = 0;
            for (int y = 0; y < signs[fahrenheit].height(); ++y)
                for (int x = 0; x < signs[fahrenheit].width(); ++x)
                    inked += signs[fahrenheit].pixelColor(x, y) == ink;
            EXPECT_GT(inked, 20) << "model " << devType << (fahrenheit ? " F" : " C");
        }
        EXPECT_NE(signs[0], signs[1]) << "model " << devType;
    }
}
