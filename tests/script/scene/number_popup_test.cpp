#include <gtest/gtest.h>

#include "effects/popups/number_popup.h"
#include "support/game_test.h"

namespace ember::test {
namespace {

TEST(NumberPopupDigits, CountAndPickTheDigitsOfANumber) {
    struct Case {
        int number;
        int count;
    };
    for (const Case& test : {Case{0, 1}, Case{7, 1}, Case{100, 3}, Case{999, 3}, Case{1000, 4}, Case{-5, 0}}) {
        EXPECT_EQ(NumberPopup::DigitCount(test.number), test.count) << test.number;
    }
    EXPECT_EQ(NumberPopup::Digit(1234, 0), 4);
    EXPECT_EQ(NumberPopup::Digit(1234, 3), 1);
    EXPECT_FLOAT_EQ(NumberPopup::Parabola(0.5F), 1);
}

class NumberPopupTest : public GameTest {
protected:
    NumberPopupTest() {
        BootIdle();
        TakeErrorCount();
    }
    ~NumberPopupTest() override { NumberPopup::Clear(); }
};

TEST_F(NumberPopupTest, ANumberIsCentredOnItsPointLivesTwentyFourFramesAndFlysOutDigitByDigit) {
    NumberPopup::Create(480, 300, 100, true, PopupColor::White);
    NumberPopup::Create(200, 300, -5, false, PopupColor::Red);
    ASSERT_EQ(NumberPopup::Items().size(), 2U);
    const PopupItem& number = NumberPopup::Items().front();
    EXPECT_EQ(number._sprites.size(), 3U);
    EXPECT_TRUE(NumberPopup::Items().back()._sprites.empty()) << "a negative number shows no digits";
    EXPECT_EQ(number._points[0], glm::ivec2(-1000, -1000)) << "the first digit is hidden on the first frame";
    for (int frame = 0; frame < 24; ++frame) {
        Frame([] {
            NumberPopup::Update();
            NumberPopup::Draw();
        });
    }
    ASSERT_EQ(NumberPopup::Items().size(), 2U);
    // The ones digit comes out first and stands rightmost; together the digits are centred on the point.
    const PopupItem& settled = NumberPopup::Items().front();
    EXPECT_EQ(settled._points[0].x, 480 + 32 - 16);
    EXPECT_EQ(settled._points[2].x, 480 + 32 - 48);
    Frame([] { NumberPopup::Update(); });
    EXPECT_TRUE(NumberPopup::IsEmpty());
    EXPECT_EQ(TakeErrorCount(), 0) << "the digits' pictures exist";
}

}  // namespace
}  // namespace ember::test
