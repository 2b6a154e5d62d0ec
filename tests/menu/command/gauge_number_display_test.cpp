#include <gtest/gtest.h>

#include "menu/command/gauge_number_display.h"

namespace ember::test {
namespace {

TEST(GaugeNumberDisplay, DigitsComeLeastSignificantFirst) {
    EXPECT_EQ(GaugeNumberDisplay::ToDigits(0), std::vector<int>{0});
    EXPECT_EQ(GaugeNumberDisplay::ToDigits(305), (std::vector<int>{5, 0, 3}));
    EXPECT_EQ(GaugeNumberDisplay::ToDigits(1000), (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(GaugeNumberDisplay::ToDigits(999), (std::vector<int>{9, 9, 9}));
}

TEST(GaugeNumberDisplay, AValueRunsOrangeBelowHalfAndRedAtNothing) {
    struct Case {
        int value, maximum;
        engine::Color expected;
    };
    const engine::Color white{1, 1, 1, 1};
    const engine::Color orange{1, 0.5F, 0, 1};
    const engine::Color red{1, 0, 0, 1};
    for (const Case& test : {Case{0, 0, red}, Case{10, 100, orange}, Case{50, 100, white}, Case{50, 101, white},
                             Case{49, 101, orange}, Case{1, 1, white}}) {
        EXPECT_EQ(GaugeNumberDisplay::GetValueColor(test.value, test.maximum), test.expected)
            << test.value << " of " << test.maximum;
    }
}

TEST(GaugeNumberDisplay, TheFormationShiftsSomePlaces) {
    const auto twelve = GaugeNumberDisplay::GetSlotOffsets(12);
    EXPECT_EQ(twelve[0], engine::Vec2(0, 0));
    EXPECT_EQ(twelve[1], engine::Vec2(134, -20));
    EXPECT_EQ(twelve[2], engine::Vec2(134, 0));
    EXPECT_EQ(twelve[5], engine::Vec2(0, 0));
    for (const engine::Vec2& offset : GaugeNumberDisplay::GetSlotOffsets(3)) {
        EXPECT_EQ(offset, engine::Vec2(0, 0));
    }
    EXPECT_EQ(GaugeNumberDisplay::GetSlotOffsets(0)[5], engine::Vec2(12, 0)) << "the reserve stands a little aside";
}

}  // namespace
}  // namespace ember::test
