#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#include "effects/popups/number_popup.h"
#include "render/screen_manager.h"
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

/// What a pop-up leaves on the screen over a backdrop of one colour.
struct PopupInk {
    int height = 0;      ///< Rows of the virtual screen that differ from the backdrop.
    int fill = 0;        ///< Pixels of the light fill.
    int fillAtEdge = 0;  ///< Fill pixels that have the backdrop within two pixels: an outline thinner than that.
};

PopupInk MeasureInk(const std::function<engine::Color32(int, int)>& pixel, engine::Color32 backdrop) {
    constexpr engine::Rect kArea{400, 250, 160, 100};
    const auto isBackdrop = [&](int x, int y) { return ColorNear(pixel(x, y), backdrop, 30); };
    PopupInk ink;
    int top = kArea.y + kArea.height;
    int bottom = kArea.y - 1;
    for (int y = static_cast<int>(kArea.y); y < static_cast<int>(kArea.y + kArea.height); ++y) {
        for (int x = static_cast<int>(kArea.x); x < static_cast<int>(kArea.x + kArea.width); ++x) {
            const engine::Color32 c = pixel(x, y);
            if (!isBackdrop(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            if (std::min({c.r, c.g, c.b}) <= 235) {
                continue;
            }
            ++ink.fill;
            bool nearBackdrop = false;
            for (int dy = -2; dy <= 2 && !nearBackdrop; ++dy) {
                for (int dx = -2; dx <= 2 && !nearBackdrop; ++dx) {
                    nearBackdrop = isBackdrop(x + dx, y + dy);
                }
            }
            ink.fillAtEdge += nearBackdrop ? 1 : 0;
        }
    }
    ink.height = std::max(0, bottom - top + 1);
    return ink;
}

/// A damage number and a word must read over any figure at 960 x 540, a pale moth's wings as well as the road: the
/// white fill is ringed by a dark outline at least two pixels wide, and a digit stands at least 16 pixels tall. The
/// old pictures drew 14-pixel digits whose outline was one pixel or less, so that most of their fill touched a light
/// backdrop directly.
TEST_F(NumberPopupTest, NumbersAndWordsStandTallWithADarkOutlineOverLightAndDarkFigures) {
    struct Case {
        const char* what;
        bool word;
        engine::Color32 backdrop;
        bool light;
        int height;
    };
    const std::array<Case, 4> cases{{
        {"a number over the road", false, {214, 180, 120, 255}, true, 16},
        {"a number over a pale moth", false, {226, 222, 208, 255}, true, 16},
        {"a number over a sootling", false, {38, 32, 44, 255}, false, 12},
        {"a word over a pale moth", true, {226, 222, 208, 255}, true, 16},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.word) {
            WordPopup::Create(480, 300, 0, true, PopupColor::White);
        } else {
            NumberPopup::Create(480, 300, 104, true, PopupColor::White);
        }
        for (int frame = 0; frame < 20; ++frame) {
            Frame([&] {
                ScreenManager::FillScreenColor(0, c.backdrop);
                NumberPopup::Update();
                NumberPopup::Draw();
                WordPopup::Update();
                WordPopup::Draw();
            });
        }
        const PopupInk ink = MeasureInk([this](int x, int y) { return VirtualPixel(x, y); }, c.backdrop);
        EXPECT_GE(ink.height, c.height);
        EXPECT_GE(ink.fill, 250) << "the light fill is what reads";
        if (c.light) {
            EXPECT_LE(ink.fillAtEdge * 2, ink.fill) << "most of the fill lies inside its outline";
        }
        NumberPopup::Clear();
        WordPopup::Clear();
    }
}

}  // namespace
}  // namespace ember::test
