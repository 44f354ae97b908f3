// The curve colours of the record channels on both themes and on paper.
#include "controls/chart_theme.h"
#include "model/model_table.h"
#include "model/record_table.h"

#include <gtest/gtest.h>

using namespace vl;

TEST(ChartTheme, CurvesOfOneModelStayApartOnBothThemesAndPaper) {
    // Paper prints the light colours.
    for (ChartTheme theme : {ChartTheme::Dark, ChartTheme::Light}) {
        for (int model = 1; model <= kModelCount; ++model) {
            const std::vector<int> slots = channelSlots(model);
            for (size_t i = 0; i < slots.size(); ++i)
                for (size_t j = i + 1; j < slots.size(); ++j)
                    EXPECT_TRUE(coloursApart(channelColour(slots[i], theme), channelColour(slots[j], theme)))
                        << "model " << model << " channels " << slots[i] << " and " << slots[j] << " theme "
                        << static_cast<int>(theme);
        }
    }
}

TEST(ChartTheme, ApartMeansHueOrLightnessNotJustDistance) {
    struct Case {
        uint32_t a, b;
        bool apart;
    } cases[] = {
        {0x961C19, 0xFF0000, false}, // dark blue and blue: the temperature and dew point that were confused
        {0x961C19, 0x800000, false}, // dark blue and navy
        {0x961C19, 0xE600E6, true},  // dark blue and magenta
        {0x0000FF, 0x00FF00, true},  // red and green
        {0x000000, 0xFFFFFF, true},  // black and white: lightness alone
        {0x008000, 0x008000, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(coloursApart(c.a, c.b), c.apart) << std::hex << c.a << " " << c.b;
}
