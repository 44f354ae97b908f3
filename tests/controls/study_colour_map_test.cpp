// The study's colour map: where the panels go (no window), and what the widget paints.
#include "controls/study_colour_map.h"
#include "controls/study_map_render.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace vl;

namespace {

// Builds a member at the given grid row and column on level 1. Leaving both row and column empty
// is how the tests make a member that the geometry test expects in a panel apart from the level
// grids.
StudyMember member(const char *name, std::optional<int> row, std::optional<int> column) {
    StudyMember m;
    m.position = name;
    m.row = row;
    m.column = column;
    m.level = 1;
    return m;
}

// Twelve grid members (two levels, each two rows by three columns) come first, indexes 0 to 11,
// and the door last, index 12: thirteen members in all, the count the render test gives labels and
// values for.
StudyMapLayout twoLevelsAndDoor() {
    std::vector<StudyMember> ms;
    for (int level = 1; level <= 2; ++level)
        for (int r = 1; r <= 2; ++r)
            for (int c = 1; c <= 3; ++c) {
                // The helper fixes the level at 1, so it is set again here for the second level.
                StudyMember m = member("p", r, c);
                m.level = level;
                ms.push_back(m);
            }
    ms.push_back(member("door", std::nullopt, std::nullopt));
    return layoutStudyMap(ms);
}

TEST(StudyMapGeometry, CellsOfOneSizeInsideTheAreaAndApart) {
    const StudyMapLayout layout = twoLevelsAndDoor();
    // Wide, wide and offset, tall and small areas. The offset one checks that panels are placed
    // from the area's own origin and not from 0,0.
    const QRect areas[] = {QRect(0, 0, 600, 270), QRect(10, 20, 1200, 300), QRect(0, 0, 300, 900),
                           QRect(0, 0, 120, 90)};
    for (const QRect &area : areas) {
        SCOPED_TRACE(QString("%1x%2").arg(area.width()).arg(area.height()).toStdString());
        // The 18 shows up again below as the height one panel has above its single row of cells.
        const StudyMapGeometry g = studyMapGeometry(layout, area, 18, 24);
        ASSERT_EQ(g.panels.size(), 3u) << "two levels and the members apart";
        EXPECT_GT(g.cell.width(), 0);
        EXPECT_GT(g.cell.height(), 0);
        // Neither bars nor slivers.
        EXPECT_LE(g.cell.width(), g.cell.height() * 5 / 2 + 1);
        EXPECT_LE(g.cell.height(), g.cell.width() * 3 / 2 + 1);
        for (size_t i = 0; i < g.panels.size(); ++i) {
            EXPECT_TRUE(area.contains(g.panels[i])) << i;
            if (i > 0) {
                // Strictly greater, so at least one free pixel lies between neighbouring panels.
                EXPECT_GT(g.panels[i].left(), g.panels[i - 1].right()) << "panels side by side, apart";
            }
            EXPECT_LE(g.panels[i].bottom(), g.legend.top()) << "the legend below every panel";
        }
        // The door is the only member apart, so its panel holds exactly one cell plus the 18-pixel
        // strip above it.
        EXPECT_EQ(g.panels[2].width(), g.cell.width()) << "the members apart in one column";
        EXPECT_EQ(g.panels[2].height(), 18 + g.cell.height());
        // Centred: the room left and right differs by a pixel at most.
        const int left = g.panels.front().left() - area.left(),
                  right = area.right() - g.panels.back().right();
        EXPECT_LE(std::abs(left - right), 1);
        EXPECT_TRUE(area.contains(g.legend));
    }
    // An area too small for any grid keeps no panel, and nothing negative.
    const StudyMapGeometry none = studyMapGeometry(layout, QRect(0, 0, 50, 30), 18, 24);
    EXPECT_TRUE(none.panels.empty());
    EXPECT_GE(none.legend.height(), 0);
}

// The render routine on its own, as a report page uses it: on a 300 dpi page the text takes
// the share of a cell it takes on the screen, not a thumbnail's.
TEST(StudyMapRender, APageAtPrinterResolutionLooksAsTheScreenDoes) {
    StudyMapPicture pic;
    pic.layout = twoLevelsAndDoor();
    for (int m = 0; m < 13; ++m) {
        pic.labels.push_back(QString("Position %1").arg(m + 1));
        pic.values.push_back(3.0 + 0.4 * m);
        pic.valueTexts.push_back(QString::number(3.0 + 0.4 * m, 'f', 1));
    }
    pic.hotSpot = 12;
    pic.coldSpot = 0;
    // The values run from 3.0 to 3.0 + 0.4 × 12 = 7.8, all inside the 2 to 8 scale, so every cell
    // gets an in-range colour.
    pic.scale = StudyColourScale(2, 8);
    pic.lowText = "2.0";
    pic.highText = "8.0";
    pic.unit = "C";

    // The share of pixels in a member's cell that are not the cell's colour: its text and marks.
    auto inkShare = [&pic](int dpi, int member) {
        // A metre is 1 / 0.0254 inches: 96 dpi gives about 3780 dots a metre, 300 dpi about 11811.
        const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
        // k scales the 600 by 270 screen size, so the 300 dpi page is 1875 by 843 pixels, the same
        // picture in more pixels.
        const double k = dpi / 96.0;
        QImage image(static_cast<int>(600 * k), static_cast<int>(270 * k), QImage::Format_RGB32);
        // The resolution is stored in the image so that QFont(font, &image) turns the 9 points
        // into pixels for this device and not for the screen.
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        image.fill(Qt::white);
        QFont font;
        font.setPointSize(9);
        {
            QPainter p(&image);
            paintStudyMap(p, image.rect(), pic, QFont(font, &image));
        }
        // Geometry is worked out again with the same font and device, so it finds the cell the
        // paint call drew.
        const StudyMapGeometry g = studyMapGeometry(pic.layout, image.rect(), QFont(font, &image), &image);
        const QRect cell = studyMapMemberCell(pic.layout, g, member);
        // Every pixel not exactly the member's scale colour counts as ink: name, value text or
        // marks.
        const MapColour c = pic.scale.colour(pic.values[static_cast<size_t>(member)]);
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                n += image.pixel(x, y) != qRgb(c.r, c.g, c.b);
        return double(n) / (cell.width() * cell.height());
    };
    // The first grid member, the last member of level 1, and the door, which is also the hot spot.
    for (const int member : {0, 5, 12}) {
        SCOPED_TRACE(member);
        const double screen = inkShare(96, member), page = inkShare(300, member);
        EXPECT_GT(screen, 0.03) << "the cell shows its name and value";
        EXPECT_LT(screen, 0.5);
        // The page's ink share must stay within 0.6 to 1.6 times the screen's. Text sized in
        // screen pixels on a 300 dpi page would cover roughly a tenth of the share and fail the
        // lower bound.
        EXPECT_GT(page, screen * 0.6);
        EXPECT_LT(page, screen * 1.6);
    }
}

// Level 1 of two by two with a gap at the back right, and a door beside it: the front right
// position is the hot spot (9 degC, above the range), the back left the cold one; the door
// reads 3 for the first half hour and 7 after.
class StudyColourMapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        d.name = "small room";
        d.channel = "Temp";
        d.low = 2;
        d.high = 8;
        // Indexes 0 to 3 follow this order; there is no member at row 2, column 2.
        d.members = {member("front L", 1, 1), member("front R", 1, 2), member("back L", 2, 1),
                     member("door", std::nullopt, std::nullopt)};
        auto l = std::make_shared<LoadedStudy>();
        l->channel = 0;
        l->devType = 1;
        l->unit = "℃";
        l->channelName = "Temp";
        // Seven samples 600 s apart, offsets 0 to 3600 s: one hour.
        auto series = [](std::vector<double> values) {
            StudySeries s;
            s.intervalS = 600;
            for (size_t i = 0; i < values.size(); ++i)
                s.times.push_back(kStart + static_cast<int64_t>(i) * 600);
            s.values = std::move(values);
            return s;
        };
        // The series are listed in member order: member 1 peaks at 9 at step 2, member 2 dips to
        // 2.5 at step 3, and the door changes from 3 to 7 at step 3, 1800 s in.
        l->series = {series({5, 5, 5, 5, 5, 5, 5}), series({6, 6, 9, 6, 6, 6, 6}),
                     series({3, 3, 3, 2.5, 3, 3, 3}), series({3, 3, 3, 7, 7, 7, 7})};
        StudyParameters p;
        p.low = d.low;
        p.high = d.high;
        // The results come from the same series the map is given, so the hot and cold spots the
        // map shows match them.
        const StudyOutcome o = computeStudyResults(l->series, p);
        ASSERT_TRUE(o.ok()) << o.error;
        results = o.results;
        loaded = l;
        map = std::make_unique<StudyColourMap>();
        map->resize(600, 300);
        map->show();
        map->setStudy(d, loaded, results);
        // Handles the pending show and resize events before any test grabs the widget.
        QApplication::processEvents();
    }

    // The share of a cell's pixels in exactly the colour.
    double share(int memberIndex, MapColour colour) {
        // Grabs what the widget shows now, so each call sees the mode and step set last.
        const QImage image = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect cell = map->memberCell(memberIndex);
        EXPECT_FALSE(cell.isEmpty()) << memberIndex;
        const QRgb want = qRgb(colour.r, colour.g, colour.b);
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                n += image.pixel(x, y) == want;
        // An empty cell gives 0 after the failure is recorded above, and never divides by zero.
        return cell.isEmpty() ? 0.0 : double(n) / (cell.width() * cell.height());
    }

    // In seconds, not milliseconds: the sample times step by 600.
    static constexpr int64_t kStart = 1782885600; // 2026-07-01 06:00 UTC
    StudyDefinition d;
    std::shared_ptr<LoadedStudy> loaded;
    StudyResults results;
    std::unique_ptr<StudyColourMap> map;
};

TEST_F(StudyColourMapTest, HotSpotCellIsPaintedInItsColour) {
    ASSERT_TRUE(results.hotSpot);
    // Position 1, front R, is the only member that goes above 8.
    ASSERT_EQ(results.hotSpot->position, 1);
    const StudyColourScale scale(2, 8);
    EXPECT_EQ(map->mode(), StudyMapMode::Max);
    // More than half the cell, not all of it, since the cell's texts cover the rest.
    EXPECT_GT(share(1, StudyColourScale::kAbove), 0.5) << "the hot spot's max, 9, lies above the range";
    // Member 0 is 5 throughout, member 2 never goes above 3, and the door reaches 7.
    EXPECT_GT(share(0, scale.colour(5)), 0.5);
    EXPECT_GT(share(2, scale.colour(3)), 0.5);
    EXPECT_GT(share(3, scale.colour(7)), 0.5) << "the door, apart from the grid, coloured as well";

    // Min: the cold spot's 2.5 and the hot spot's 6.
    map->setMode(StudyMapMode::Min);
    // In Min mode member 2 shows its 2.5 and member 1 its 6, so the above-range colour must be
    // gone from member 1.
    EXPECT_GT(share(2, scale.colour(2.5)), 0.5);
    EXPECT_GT(share(1, scale.colour(6)), 0.5);
    EXPECT_LT(share(1, StudyColourScale::kAbove), 0.01);
}

TEST_F(StudyColourMapTest, MovingTheSliderPlaysTheStudy) {
    // The children are found by object name, so renaming them breaks this test.
    auto *slider = map->findChild<QSlider *>("studyMapTime");
    auto *mode = map->findChild<QComboBox *>("studyMapMode");
    auto *time = map->findChild<QLabel *>("studyMapTimeText");
    ASSERT_TRUE(slider && mode && time);
    // Seven samples give slider values 0 to 6.
    EXPECT_EQ(slider->maximum(), 6) << "one step a grid time, 600 s, over the hour";
    const StudyColourScale scale(2, 8);

    // Step 1 is kStart + 600, when the door still reads 3 and member 1 reads 6.
    slider->setValue(1);
    EXPECT_EQ(map->mode(), StudyMapMode::AtTime) << "moving the slider shows the instant";
    // The mode combo box follows the slider to its fourth entry.
    EXPECT_EQ(mode->currentIndex(), 3);
    EXPECT_EQ(time->text(), "07-01-26 06:10:00");
    EXPECT_GT(share(3, scale.colour(3)), 0.5);
    const double hotBefore = share(1, scale.colour(6));
    EXPECT_GT(hotBefore, 0.5);

    slider->setValue(2);
    EXPECT_GT(share(1, StudyColourScale::kAbove), 0.5) << "the hot spot at its peak";
    // Step 4 is 2400 s in, after the door's change to 7 at 1800 s.
    slider->setValue(4);
    EXPECT_EQ(time->text(), "07-01-26 06:40:00");
    EXPECT_GT(share(3, scale.colour(7)), 0.5) << "the door has warmed";
    EXPECT_LT(share(3, scale.colour(3)), 0.01);
    EXPECT_GT(share(1, scale.colour(6)), 0.5);
    slider->setValue(0);
    EXPECT_GT(share(3, scale.colour(3)), 0.5) << "and back";
}

TEST_F(StudyColourMapTest, NoValueBeforeAMemberStarts) {
    // The door starts twenty minutes late: nothing to show for it at the first instants.
    auto l = std::make_shared<LoadedStudy>(*loaded);
    StudySeries &door = l->series[3];
    for (int64_t &t : door.times)
        t += 1200;
    StudyParameters p;
    p.low = 2;
    p.high = 8;
    // The hour of the study, from kStart to kStart + 3600.
    p.from = kStart;
    p.to = kStart + 3600;
    const StudyOutcome o = computeStudyResults(l->series, p);
    ASSERT_TRUE(o.ok()) << o.error;
    map->setStudy(d, l, o.results);
    map->setMode(StudyMapMode::AtTime);
    // Step 1, kStart + 600, lies before the door's first sample at kStart + 1200.
    map->setStep(1);
    EXPECT_GT(share(3, StudyColourScale::kNoValue), 0.5);
    // At step 2 the door has its first sample, 3.
    map->setStep(2);
    EXPECT_GT(share(3, StudyColourScale(2, 8).colour(3)), 0.5);
}

} // namespace
