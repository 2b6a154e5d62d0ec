/*
 * Draws text through the static ScreenManager inside a test frame, then reads the pixels back and
 * counts or locates the marked ones. The text calls return a pen position or a glyph count, which
 * is checked against the measuring functions. ScreenManager keeps its settings and glyph queue in
 * shared statics, so the fixture restores the two settings that tests change, and the queue is
 * inspected inside the Draw callback, before the frame ends.
 */
#include <functional>
#include <string>
#include <vector>

#include "render/screen_manager.h"
#include "support/render_test.h"

namespace ember {
namespace {

constexpr engine::Color32 kWhite{255, 255, 255, 255};

// TextBaseSize and LineSpacing outlive a test, so the destructor puts them back even when an
// ASSERT leaves the body early.
class ScreenText : public test::RenderTest {
protected:
    ScreenText() { ScreenManager::Initialize(); }
    ~ScreenText() override {
        ScreenManager::TextBaseSize = 30;
        ScreenManager::LineSpacing = 0;
    }

    /// The rows of a band of columns on which ink begins after a row without any.
    std::vector<int> InkStarts(int left, int right) {
        std::vector<int> starts;
        bool inked = false;
        for (int y = 0; y < 540; ++y) {
            bool row = false;
            for (int x = left; x < right && !row; ++x) {
                row = VirtualPixel(x, y).r > 128;
            }
            // Only the change from an empty row to an inked one is recorded, so a letter 20 rows
            // tall adds one entry.
            if (row && !inked) {
                starts.push_back(y);
            }
            inked = row;
        }
        return starts;
    }

    int CountInk(engine::Rect area) {
        int count = 0;
        for (int y = area.y; y < area.y + area.height; ++y) {
            for (int x = area.x; x < area.x + area.width; ++x) {
                count += VirtualPixel(x, y).r > 128 ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(ScreenText, ABackslashXAndACharacterMoveThePenToEightTimesItsCode) {
    int pen = 0;
    // The parenthesis has code 40, so the pen jumps to 8 * 40 = 320 from wherever A and B left it;
    // the start at 10 is not added.
    Draw([&] { pen = ScreenManager::DrawTextLine("AB\\x(C", 10, 100, kWhite, TextFlags::kNone); });
    EXPECT_EQ(pen, 320 + ScreenManager::MeasureTextTight("C"));
    EXPECT_GT(CountInk({10, 90, 60, 50}), 50);
    EXPECT_EQ(CountInk({80, 90, 235, 50}), 0) << "the three characters draw nothing";
    EXPECT_GT(CountInk({320, 90, 40, 50}), 30);
}

TEST_F(ScreenText, ALineFeedStartsAgainOneFontSizeLowerAndDrawTextAddsTheLineSpacing) {
    Draw([] { ScreenManager::DrawTextLine("I\nI", 100, 100, kWhite, TextFlags::kNone); });
    const std::vector<int> lines = InkStarts(95, 120);
    ASSERT_EQ(lines.size(), 2U);
    // Both lines hold the same letter, so the gap above its ink cancels out and the difference is
    // the pure line advance.
    EXPECT_EQ(lines[1] - lines[0], ScreenManager::GetFontSize());

    ScreenManager::LineSpacing = 10;
    Draw([] { ScreenManager::DrawText("I\nI", 100, 100, kWhite, TextFlags::kNone, TextAlign::Left, 0.5f); });
    const std::vector<int> spaced = InkStarts(95, 120);
    ASSERT_EQ(spaced.size(), 2U);
    EXPECT_EQ(spaced[1] - spaced[0], ScreenManager::GetFontSize() + 10) << "whatever the scale";
}

TEST_F(ScreenText, TheSizeLimitShrinksDrawnAndFittedTextButNotTheMeasure) {
    const std::string text = "Lamplight";
    const int tight = ScreenManager::MeasureTextTight(text);
    const int measured = ScreenManager::MeasureText(text);
    ScreenManager::TextBaseSize = 24;
    EXPECT_EQ(ScreenManager::MeasureText(text), measured);
    // The limit of 24 against the usual 30 gives 24 / 30 = 0.8.
    EXPECT_NEAR(ScreenManager::MeasureTextFitted(text), 0.8f * static_cast<float>(measured), 0.01f);
    int shrunk = 0;
    int free = 0;
    Draw([&] {
        shrunk = ScreenManager::DrawTextLine(text, 0, 100, kWhite, TextFlags::kNone);
        free = ScreenManager::DrawTextLine(text, 0, 200, kWhite, TextFlags::kNoSizeLimit);
    });
    // The line starts at x 0, so the returned pen position equals the drawn width; a pixel of
    // slack covers the rounding to an integer.
    EXPECT_NEAR(shrunk, 0.8f * static_cast<float>(tight), 1.0f);
    EXPECT_EQ(free, tight);
    // The shrinking must not stay behind in the shared scale, or the next text would be scaled by
    // it as well.
    EXPECT_EQ(ScreenManager::TextScaleX, 1);

    ScreenManager::TextBaseSize = 40;
    EXPECT_EQ(ScreenManager::MeasureTextFitted(text), static_cast<float>(measured)) << "a larger limit never enlarges";
}

TEST_F(ScreenText, AFrameQueuesAtMost512Glyphs) {
    // 600 letters overrun the 512 slots by 88. The surplus is dropped and the pen stops advancing,
    // so the result equals the width of 512 letters.
    const std::string many(600, 'i');
    int first = 0;
    int second = -1;
    Draw([&] {
        first = ScreenManager::DrawTextLine(many, 0, 100, kWhite, TextFlags::kNone);
        EXPECT_EQ(ScreenManager::GlyphCount, ScreenManager::kMaxGlyphs);
        second = ScreenManager::DrawTextLine("more", 0, 200, kWhite, TextFlags::kNone);
    });
    EXPECT_EQ(first, ScreenManager::MeasureTextTight(std::string(ScreenManager::kMaxGlyphs, 'i')));
    EXPECT_EQ(second, 0);
    EXPECT_EQ(CountInk({0, 190, 200, 50}), 0);
    Draw([&] { second = ScreenManager::DrawTextLine("more", 0, 200, kWhite, TextFlags::kNone); });
    EXPECT_GT(second, 0) << "the next frame starts afresh";
}

TEST_F(ScreenText, TextFlushedIntoACameraSendsItsOutlineToTheScreen) {
    Draw([] {
        // The letters are queued and flushed while camera 1 is current, and the camera is rendered
        // before its texture is drawn. The second letter has no outline and serves as the control
        // for the first.
        ScreenManager::BeginCamera(1);
        ScreenManager::DrawTextLine("I", 100, 100, kWhite, TextFlags::kShadow | TextFlags::kOutline);
        ScreenManager::DrawTextLine("I", 300, 100, kWhite, TextFlags::kShadow);
        ScreenManager::FlushLayers(true);
        EXPECT_EQ(ScreenManager::GlyphCount, 0);
        ScreenManager::RenderCamera(1);
        // The camera's picture, shown 300 lower.
        ScreenManager::DrawTexture(0, 300, ScreenManager::GetCameraTexture(1), 3000, DrawFlags::kNone);
    });
    EXPECT_GT(CountInk({90, 60, 40, 60}), 10) << "the outline is on the screen";
    EXPECT_EQ(CountInk({290, 60, 40, 60}), 0) << "the text itself is not";
    EXPECT_GT(CountInk({90, 360, 40, 60}), 10);
    EXPECT_GT(CountInk({290, 360, 40, 60}), 10) << "it is in the camera's picture";
}

TEST_F(ScreenText, AlignmentsAndAnchorsPlaceALineAsALeftAlignedOneMovedByItsWidthOrHeight) {
    // Renders one frame and reduces columns 300 to 699 of its top 300 rows to a map of bright and
    // dark, so comparing two results compares the placement of the text pixel by pixel.
    const auto ink = [this](const std::function<void()>& draw) {
        Draw(draw);
        std::vector<bool> pixels;
        for (int y = 0; y < 300; ++y) {
            for (int x = 300; x < 700; ++x) {
                pixels.push_back(VirtualPixel(x, y).r > 128);
            }
        }
        return pixels;
    };
    const auto left = [&](std::string_view text, int x, int y, float scale) {
        return ink([=] { ScreenManager::DrawText(text, x, y, kWhite, TextFlags::kNone, TextAlign::Left, scale); });
    };
    const int width = ScreenManager::MeasureTextTight("Wide");
    const int half = static_cast<int>(0.5f * static_cast<float>(width));
    const int size = ScreenManager::GetFontSize();
    struct Case {
        TextAlign align;
        TextAnchor anchor;
        float scale;
        int leftX;
        int leftY;
    };
    // Right takes off the full width and Centre half of it; Bottom takes off the font size and
    // Middle half the scaled size. At size 30 and scale 0.5 the height is 15, so Middle lifts the
    // line by 7.
    for (const Case& c : {
             Case{TextAlign::Right, TextAnchor::Top, 1, 500 - width, 100},
             Case{TextAlign::Centre, TextAnchor::Top, 1, 500 - width / 2, 100},
             Case{TextAlign::Centre, TextAnchor::Middle, 0.5f, 500 - half / 2, 100 - size / 2 / 2},
             Case{TextAlign::Left, TextAnchor::Bottom, 1, 500, 100 - size},
         }) {
        EXPECT_EQ(ink([&] {
                      ScreenManager::DrawText("Wide", 500, 100, kWhite, TextFlags::kNone, c.align, c.scale, c.anchor);
                  }),
                  left("Wide", c.leftX, c.leftY, c.scale))
            << static_cast<int>(c.align) << " " << static_cast<int>(c.anchor);
    }
    // A block ends its widest line at x and starts every line where that one starts, whatever the anchor.
    EXPECT_EQ(ink([] {
                  ScreenManager::DrawText("Wide\nI", 600, 100, kWhite, TextFlags::kNone, TextAlign::Block, 1,
                                          TextAnchor::Bottom);
              }),
              left("Wide\nI", 600 - width, 100, 1));
}

TEST_F(ScreenText, ImmediateTextSharesTheSlotsQueueOnlyWhenOpaqueBlackAndInFront) {
    // A blue sheet at the queued text's own queue, laid down first: what is drawn under that queue stays hidden.
    constexpr engine::Color32 kBlue{0, 0, 255, 255};
    struct Case {
        engine::Color32 color;
        int flags;
        bool shows;
    };
    for (const Case& c : {
             Case{{255, 0, 0, 255}, TextFlags::kNone, false},
             Case{{255, 0, 0, 128}, TextFlags::kShadow, false},
             Case{{255, 0, 0, 255}, TextFlags::kAppend, true},
             Case{{0, 0, 0, 255}, TextFlags::kNone, true},
         }) {
        Draw([&] {
            ScreenManager::FillRectColor(RenderQueue::kText, kBlue, 0, 0, 960, 540);
            // The result is 4 in the hidden cases too, so it does not tell whether the text can be
            // seen.
            EXPECT_EQ(ScreenManager::DrawTextImmediate("IIII", 100, 100, c.color, c.flags), 4);
        });
        int marked = 0;
        for (int y = 80; y < 160; ++y) {
            for (int x = 90; x < 200; ++x) {
                // Red and black letters alike lower the sheet's blue of 255. Even red at alpha 128
                // would leave about 127, under the limit of 160, so it would be counted if it
                // showed.
                marked += VirtualPixel(x, y).b < 160 ? 1 : 0;
            }
        }
        EXPECT_EQ(marked > 20, c.shows) << c.color.r << " " << c.color.a << " flags " << c.flags;
    }
}

}  // namespace
}  // namespace ember
