#include "engine/graphics/renderer/draw_combination.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>

#include "engine/drawing_fixtures.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/platform/errors.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using namespace drawing_test;

TEST(DrawCombinations, AreWrittenAndReadBackInTheirListForm) {
    struct Case {
        DrawCombination combination;
        std::string_view text;
    };
    const SampledTexture glyphs{.alphaOnly = true,
                                .filter = FilterMode::Bilinear,
                                .wrap = WrapMode::Clamp,
                                .powerOfTwoWidth = true,
                                .powerOfTwoHeight = true};
    const SampledTexture picture{.filter = FilterMode::Bilinear, .powerOfTwoWidth = true};
    const SampledTexture palette{.wrap = WrapMode::Clamp, .powerOfTwoWidth = true, .powerOfTwoHeight = true};
    RenderState additive{.sourceBlend = BlendFactor::SrcAlpha,
                         .destinationBlend = BlendFactor::One,
                         .sourceAlphaBlend = BlendFactor::Zero,
                         .destinationAlphaBlend = BlendFactor::DstAlpha,
                         .blendOp = BlendOp::ReverseSubtract,
                         .depthTest = DepthTest::Disabled,
                         .depthWrite = false};
    RenderState plain{.sourceAlphaBlend = BlendFactor::SrcAlpha,
                      .destinationAlphaBlend = BlendFactor::OneMinusSrcAlpha,
                      .depthTest = DepthTest::Always,
                      .depthWrite = true};
    additive.cull = plain.cull = CullMode::Off;
    const std::array cases = {
        Case{{.program = {.textured = true, .discards = true},
              .state = plain,
              .targetHasDepth = true,
              .textures = {glyphs, std::nullopt, std::nullopt}},
             "TD/0/0 5/10/5/10/0 8w d abc22 - -"},
        Case{{.program = {.textured = true, .paletted = true, .second = SecondLookup::Mask, .effect = Effect::Wave},
              .state = additive,
              .textures = {SampledTexture{}, palette, picture}},
             "TP/2/1 5/1/0/7/2 - c cprnn cpc22 cbr2n"},
        Case{{.program = {}, .state = additive, .lines = true}, "-/0/0 5/1/0/7/2 - cl - - -"},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(FormatDrawCombination(row.combination), row.text);
        EXPECT_EQ(ParseDrawCombination(row.text), row.combination) << row.text;
    }
}

TEST(DrawCombinations, RefuseTextsThatAreNoCombination) {
    for (const std::string_view text : {
             "",
             "T/0/0 5/10/5/10/0 - c cbr22 -",              // A field short.
             "TT/0/0 5/10/5/10/0 - c cbr22 - -",           // A flag twice.
             "T/0/11 5/10/5/10/0 - c cbr22 - -",           // No such effect.
             "T/0/0 5/9/5/10/0 - c cbr22 - -",             // A factor that no material uses.
             "T/0/0 5/10/5/10 - c cbr22 - -",              // No operation.
             "T/0/0 5/10/5/10/0 4w c cbr22 - -",           // Depth on a target without a depth buffer.
             "T/0/0 5/10/5/10/0 8 d cbr22 - -",            // A test that lets every pixel through and writes nothing.
             "T/0/0 5/10/5/10/0 - x cbr22 - -",            // No such target.
             "T/0/0 5/10/5/10/0 - c xbr22 - -",            // No such format.
             "T/0/0 5/10/5/10/0 - c cbr2 - -",             // A letter short.
             "-/0/0 5/10/5/10/0 - c cbr22 - -",            // A texture that the program does not sample.
             "TP/0/0 5/10/5/10/0 - c cbr22 - -",           // No palette for a paletted program.
             "T/1/0 5/10/5/10/0 - c cbr22 - apr22 extra",  // A field too many.
         }) {
        EXPECT_THROW(ParseDrawCombination(text), DataError) << text;
    }
}

TEST(DrawCombinations, HoldWhatTheDriverSeesOfABatch) {
    const TextureHandle indices = Texture::Create(3, 4, TextureFormat::Alpha8);
    indices->filterMode = FilterMode::Bilinear;
    const TextureHandle palette = Texture::Create(256, 1);
    BatchState batch{.program = {.textured = true, .paletted = true},
                     .state = {.depthTest = DepthTest::LessEqual, .depthWrite = true, .cull = CullMode::Back},
                     .mainTexture = indices,
                     .paletteTexture = palette};

    // A target without a depth buffer tests no depth, and culling is no part of what the driver builds code for.
    const DrawCombination colourOnly = DrawCombination::Of(batch, false);
    EXPECT_EQ(FormatDrawCombination(colourOnly), "TP/0/0 5/10/5/10/0 - c aprn2 cpr22 -");
    EXPECT_EQ(colourOnly.state.cull, CullMode::Off);
    EXPECT_EQ(FormatDrawCombination(DrawCombination::Of(batch, true)), "TP/0/0 5/10/5/10/0 4w d aprn2 cpr22 -");

    // Indices are sampled by point, whatever their texture says; a plain picture by its own filter.
    batch.program.paletted = false;
    batch.paletteTexture = nullptr;
    EXPECT_EQ(FormatDrawCombination(DrawCombination::Of(batch, true)), "T/0/0 5/10/5/10/0 4w d abrn2 - -");

    // An always-passing test that writes nothing is no test at all.
    batch.state.depthTest = DepthTest::Always;
    batch.state.depthWrite = false;
    EXPECT_EQ(FormatDrawCombination(DrawCombination::Of(batch, true)), "T/0/0 5/10/5/10/0 - d abrn2 - -");
}

class PreparedDrawing : public ember::test::EngineTest {
protected:
    static Renderer& Current() { return *Renderer::Current(); }

    static bool WasFirstDrawn(std::string_view text) {
        const DrawCombination wanted = ParseDrawCombination(text);
        return std::ranges::count(Current().GetFirstDrawnCombinations(), wanted) > 0;
    }
};

TEST_F(PreparedDrawing, ACombinationPreparedAheadIsNotPreparedAgainByTheFrameThatNeedsIt) {
    const TextureHandle picture = Quarters();
    // The flat fill opens the device, which every frame draws the screen's pass with.
    Frame([] { Draw(Quad({0, 0, 10, 10}), Flat(kRed)); });
    EXPECT_EQ(VirtualPixel(5, 5), kRed);
    EXPECT_TRUE(WasFirstDrawn("-/0/0 5/10/5/10/0 4w d - - -"));
    const int firstDrawn = Current().GetPreparations().onFirstDraw;

    // The screen has a depth buffer; the quarters are point sampled, repeat, and two texels a side.
    constexpr std::string_view kPicture = "TD/0/0 5/10/5/10/0 4w d cpr22 - -";
    const std::array ahead = {ParseDrawCombination(kPicture), ParseDrawCombination("-/0/0 1/0/1/0/0 4w d - - -")};
    Current().QueuePreparations(ahead);
    // The frame that opened the device prepares nothing.
    Current().PrepareQueued(60);
    EXPECT_TRUE(Current().HasQueuedPreparations());
    Current().PrepareQueued(60);
    EXPECT_FALSE(Current().HasQueuedPreparations());
    EXPECT_EQ(Current().GetPreparations().ahead, 2);

    // What was drawn ahead leaves the frame as it would be without.
    Frame([&] { Draw(Quad({0, 0, 100, 100}, {2, 2}), Showing(picture)); });
    EXPECT_EQ(VirtualPixel(25, 25), kRed);
    EXPECT_EQ(VirtualPixel(75, 75), kBright);
    EXPECT_EQ(Current().GetPreparations().onFirstDraw, firstDrawn);
    EXPECT_FALSE(WasFirstDrawn(kPicture));

    // Preparing again what is known draws nothing.
    Current().QueuePreparations(ahead);
    Current().PrepareQueued(60);
    EXPECT_EQ(Current().GetPreparations().ahead, 2);

    // A combination that nobody prepared is counted and listed when a frame first draws with it.
    picture->filterMode = FilterMode::Bilinear;
    Frame([&] { Draw(Quad({0, 0, 100, 100}, {2, 2}), Showing(picture)); });
    ScreenImage();
    EXPECT_EQ(Current().GetPreparations().onFirstDraw, firstDrawn + 1);
    EXPECT_TRUE(WasFirstDrawn("TD/0/0 5/10/5/10/0 4w d cbr22 - -"));
}

// Before anything has been drawn the screen is black, and the queue is prepared whole: by the frames that prepare,
// which then take their time, or else by the first draw, so that nothing is drawn with a combination that waits.
TEST_F(PreparedDrawing, TheFirstDrawWaitsForTheQueueThatNoFrameHasPrepared) {
    constexpr std::string_view kPicture = "TD/0/0 5/10/5/10/0 4w d cpr22 - -";
    const std::array ahead = {ParseDrawCombination("T/0/0 5/10/5/10/0 - d cbrnn - -"), ParseDrawCombination(kPicture)};
    Current().QueuePreparations(ahead);
    // The draw opens the device, in a frame that prepares nothing.
    const TextureHandle picture = Quarters();
    Frame([&] { Draw(Quad({0, 0, 100, 100}, {2, 2}), Showing(picture)); });
    EXPECT_EQ(VirtualPixel(75, 75), kBright);
    EXPECT_FALSE(Current().HasQueuedPreparations());
    EXPECT_EQ(Current().GetPreparations().ahead, 2);
    EXPECT_FALSE(WasFirstDrawn(kPicture));
}

// The driver's shader compiler keeps megabytes of its own once it has built a program, which only building another
// needs: the start lets it go once the queue's programs are built, and a frame that built one has it let go by the
// next.
TEST_F(PreparedDrawing, TheShaderCompilerIsLetGoOnceTheProgramsAreBuilt) {
    // The address sanitizer keeps its own heap, which the allocator's counts do not see.
#ifndef EMBERROAD_SANITIZED
    const auto heapInUse = [] {
        const struct mallinfo2 heap = mallinfo2();
        return static_cast<std::int64_t>(heap.uordblks + heap.hblkhd);
    };
    // Less than the compiler holds, and more than a program and its draws.
    constexpr std::int64_t kCompiler = 4 << 20;
    App().SetRasterizing(true);
    const std::array ahead = {ParseDrawCombination("T/0/0 5/10/5/10/0 - d cbrnn - -"),
                              ParseDrawCombination("TD/0/0 5/10/5/10/0 4w d cpr22 - -")};
    Current().QueuePreparations(ahead);
    const TextureHandle picture = Quarters();
    // The draw opens the device, and the queue is prepared before it.
    Frame([&] { Draw(Quad({0, 0, 100, 100}, {2, 2}), Showing(picture)); });
    EXPECT_EQ(Current().GetPreparations().ahead, 2);
    const std::int64_t prepared = heapInUse();

    // A program that was not prepared has the driver set its compiler up again, until the next frame.
    Frame([] { Draw(Quad({0, 0, 10, 10}), Flat(kRed)); });
    EXPECT_GT(heapInUse() - prepared, kCompiler) << "the compiler outlived the start's programs";
    Frame([] { Draw(Quad({0, 0, 10, 10}), Flat(kRed)); });
    EXPECT_LT(heapInUse() - prepared, kCompiler / 2) << "the compiler outlived the frame that built a program";
    EXPECT_EQ(VirtualPixel(5, 5), kRed);
#endif
}
}  // namespace
}  // namespace engine
