#include <functional>
#include <vector>

#include "engine/drawing_fixtures.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using namespace drawing_test;

constexpr int kSide = 64;

/// A texel that tells where it lies: red is four times its column and green four times its row.
TextureHandle Grid() {
    std::vector<Color32> pixels;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            pixels.emplace_back(x * 4 + 2, y * 4 + 2, 128);
        }
    }
    return TextureOf(kSide, pixels);
}

/// A screen point of the 64 x 64 square at the top-left corner, and the texel that must show there.
struct Sample {
    glm::ivec2 at;
    glm::ivec2 texel;
};

struct TemplateCase {
    const char* name;
    int number;
    std::function<void(Material&)> set;
    std::vector<Sample> samples;
    int tolerance = 0;  ///< In texels, for effects that curve.
};

void PrintTo(const TemplateCase& row, std::ostream* out) {
    *out << row.name;
}

/// Mesh UVs in texels, as the drawing layer gives them, or 0 to 1 for the templates that ask for that.
class ShaderTemplates : public ember::test::EngineTest, public ::testing::WithParamInterface<TemplateCase> {
protected:
    glm::ivec2 TexelAt(glm::ivec2 point) {
        const Color32 pixel = VirtualPixel(point.x, point.y);
        return {pixel.r / 4, pixel.g / 4};
    }
};

TEST_P(ShaderTemplates, ShowTheTexelsThatTheirValuesAskFor) {
    const TemplateCase& row = GetParam();
    const MaterialHandle material = Showing(Grid(), ShaderFromTemplate(row.number));
    row.set(*material);
    const bool normalized = row.number >= 28 && row.number <= 40;
    Frame([&] { Draw(Quad({0, 0, kSide, kSide}, normalized ? Vec2(1) : Vec2(kSide)), material); });
    Screenshot(std::string("template_") + row.name);
    for (const Sample& sample : row.samples) {
        const glm::ivec2 texel = TexelAt(sample.at);
        EXPECT_NEAR(texel.x, sample.texel.x, row.tolerance) << sample.at.x << ", " << sample.at.y;
        EXPECT_NEAR(texel.y, sample.texel.y, row.tolerance) << sample.at.x << ", " << sample.at.y;
    }
}

void NoValues(Material&) {}

// Waves are (frequency, amplitude, phase); an amplitude above 1 counts texels. A phase of a quarter puts the crest at
// the top row, and half way down the trough.
constexpr Vec4 kCrestAtTop{1, 4, 0.25f, 0};

INSTANTIATE_TEST_SUITE_P(
    WithUsers, ShaderTemplates,
    ::testing::Values(
        TemplateCase{"textured", 1, NoValues, {{{10, 20}, {10, 20}}, {{63, 0}, {63, 0}}}},
        TemplateCase{"waved_sideways",
                     9,
                     [](Material& m) { m.effectVector = kCrestAtTop; },
                     {{{20, 0}, {24, 0}}, {{20, 32}, {16, 32}}},
                     1},
        TemplateCase{"waved_upright",
                     10,
                     [](Material& m) { m.effectVector = kCrestAtTop; },
                     {{{0, 20}, {0, 24}}, {{32, 20}, {32, 16}}},
                     1},
        TemplateCase{"waved_both",
                     8,
                     [](Material& m) {
                         m.effectVectorA = kCrestAtTop;
                         m.effectVectorB = {0, 0, 0, 0};
                     },
                     {{{20, 0}, {24, 0}}, {{20, 32}, {16, 32}}},
                     1},
        TemplateCase{"warped",
                     12,
                     [](Material& m) { m.effectVector = kCrestAtTop; },
                     {{{20, 32}, {16, 30}}, {{32, 20}, {30, 16}}},
                     1},
        // A strength of 62 makes blocks of 8 texels, each showing its middle.
        TemplateCase{"mosaic",
                     11,
                     [](Material& m) { m.strength = 62; },
                     {{{1, 1}, {4, 4}}, {{7, 6}, {4, 4}}, {{9, 30}, {12, 28}}}},
        TemplateCase{"swirl",
                     43,
                     [](Material& m) {
                         m.screenVector = {0.5f, 0.5f, 0.25f, 0};
                     },
                     {{{32, 32}, {32, 32}}, {{40, 32}, {33, 39}}},
                     1},
        // Right of the middle column the picture rises by a quarter; left of it, it stays.
        TemplateCase{"shifted",
                     45,
                     [](Material& m) {
                         m.screenVector = {0.5f, -0.25f, 0, 0};
                     },
                     {{{10, 20}, {10, 20}}, {{31, 40}, {31, 40}}, {{32, 20}, {32, 36}}, {{60, 4}, {60, 20}}}},
        // Below the middle row the picture moves an eighth to the left; above it, it stays.
        TemplateCase{"shifted_alt",
                     46,
                     [](Material& m) {
                         m.screenVector = {-0.125f, 0.5f, 0, 0};
                     },
                     {{{10, 20}, {10, 20}}, {{10, 31}, {10, 31}}, {{10, 32}, {18, 32}}, {{40, 60}, {48, 60}}}},
        TemplateCase{"zoom",
                     48,
                     [](Material& m) {
                         m.effectVector = {2, 0, 0, 0};
                     },
                     {{{32, 32}, {32, 32}}, {{42, 12}, {37, 22}}, {{0, 63}, {16, 47}}}},
        // Alternate pairs of rows slide apart by an eighth of the picture.
        TemplateCase{"slide",
                     50,
                     [](Material& m) {
                         m.effectVector = {0.125f, 0, 0, 0};
                     },
                     {{{20, 0}, {12, 0}}, {{20, 1}, {12, 1}}, {{20, 2}, {28, 2}}, {{20, 5}, {12, 5}}}},
        TemplateCase{"point_burst_at_rest", 41, [](Material& m) { m.point = {0.5f, 0.5f}; }, {{{10, 20}, {10, 20}}}},
        // Eight samples a quarter of the way to the middle average to about an eighth of the way.
        TemplateCase{"glow", 42, [](Material& m) { m.value = 1; }, {{{0, 0}, {3, 3}}, {{32, 32}, {32, 32}}}, 1},
        // A tile page is a decoded file, stored bottom row first, and its sheet leaves out index 0.
        TemplateCase{"tile_layer",
                     2,
                     [](Material& m) { m.secondTexture = TextureOf(1, {{0, 0, 0, 3}}, TextureFormat::Alpha8); },
                     {{{10, 20}, {10, 43}}}},
        TemplateCase{
            "tile_layer_waved",
            5,
            [](Material& m) {
                m.secondTexture = TextureOf(1, {{0, 0, 0, 3}}, TextureFormat::Alpha8);
                m.effectVectorA = kCrestAtTop;
            },
            {{{20, 32}, {16, 31}}},
            1},
        // Display model parts take UVs from 0 to 1, and one of them turns towards white.
        TemplateCase{"part", 28, NoValues, {{{10, 20}, {10, 20}}}},
        TemplateCase{"part_group", 34, [](Material& m) { m.textureOffset = {0.25f, 0}; }, {{{10, 20}, {26, 20}}}},
        TemplateCase{"map_part_whitened", 39, [](Material& m) { m.value = 0.5f; }, {{{0, 0}, {32, 32}}}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShaderTemplateNumbers, ReachTheirShadersAndRefuseNumbersOutsideTheTable) {
    EXPECT_EQ(ShaderFromTemplate(0), Shader::Flat);
    EXPECT_EQ(ShaderFromTemplate(44), Shader::PalettedDissolve);
    EXPECT_EQ(ShaderFromTemplate(50), Shader::Slide);
    EXPECT_THROW(ShaderFromTemplate(51), std::out_of_range);
    EXPECT_THROW(ShaderFromTemplate(-1), std::out_of_range);
}

class TemplateLooks : public ember::test::EngineTest {};

// Effects of a family share a program, which each draw tells its effect: a mosaic and then a slide in one frame, and
// again the other way round, each show the texels that they show alone.
TEST_F(TemplateLooks, EffectsDrawnOneAfterAnotherEachShowTheirOwn) {
    const MaterialHandle mosaic = Showing(Grid(), ShaderFromTemplate(11));
    mosaic->strength = 62;
    const MaterialHandle slide = Showing(Grid(), ShaderFromTemplate(50));
    slide->effectVector = {0.125f, 0, 0, 0};
    constexpr float kMosaicAt = 100;
    const auto texelAt = [&](int x, int y) {
        const Color32 pixel = VirtualPixel(x, y);
        return glm::ivec2(pixel.r / 4, pixel.g / 4);
    };
    for (const bool mosaicFirst : {true, false}) {
        Frame([&] {
            const MeshHandle mosaicQuad = Quad({kMosaicAt, 0, kSide, kSide}, Vec2(kSide));
            const MeshHandle slideQuad = Quad({0, 0, kSide, kSide}, Vec2(kSide));
            if (mosaicFirst) {
                Draw(mosaicQuad, mosaic);
            }
            Draw(slideQuad, slide);
            if (!mosaicFirst) {
                Draw(mosaicQuad, mosaic);
            }
        });
        EXPECT_EQ(texelAt(kMosaicAt + 7, 6), glm::ivec2(4, 4)) << mosaicFirst;
        EXPECT_EQ(texelAt(kMosaicAt + 9, 30), glm::ivec2(12, 28)) << mosaicFirst;
        EXPECT_EQ(texelAt(20, 0), glm::ivec2(12, 0)) << mosaicFirst;
        EXPECT_EQ(texelAt(20, 2), glm::ivec2(28, 2)) << mosaicFirst;
    }
}

TEST_F(TemplateLooks, ModelPartsMultiplyTheirAlphaAndTheColouredOnesTheirVertexColours) {
    const MeshHandle quad = Quad({0, 0, 100, 100});
    quad->colors.assign(4, Color32{255, 0, 0, 255});
    const TextureHandle white = TextureOf(1, {kBright});
    for (const auto& [number, expected] : {std::pair{30, Color32{128, 128, 128}},
                                           {31, Color32{128, 0, 0}},
                                           {37, Color32{128, 0, 0}},
                                           {38, Color32{128, 128, 128}}}) {
        const MaterialHandle part = Showing(white, ShaderFromTemplate(number));
        part->alpha = 0.5f;
        Frame([&] { Draw(quad, part); });
        EXPECT_TRUE(ColorNear(VirtualPixel(50, 50), expected)) << number;
    }
}

TEST_F(TemplateLooks, SpritesArePlacedByTheirRectanglesAndTheStencilOnlyMarksDepth) {
    const MeshHandle unitQuad = Mesh::Create();
    unitQuad->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    unitQuad->SetIndices(std::array{0, 1, 2, 3}, Topology::Quads);
    const auto sprite = [&](int number) {
        const MaterialHandle material = Showing(Grid(), ShaderFromTemplate(number));
        material->destinationRect = {-480, 270, 64, 64};
        material->sourceRect = {8, 16, 16, 16};
        return material;
    };
    for (const int number : {13, 19, 20}) {
        Frame([&] { Draw(unitQuad, sprite(number)); });
        const Color32 pixel = VirtualPixel(41, 2);
        EXPECT_EQ(glm::ivec2(pixel.r / 4, pixel.g / 4), glm::ivec2(18, 16)) << number;
    }

    // As the field uses it: black, added, writing depth, so that what comes behind it is hidden.
    Frame([&] {
        const MaterialHandle picture = Flat({40, 160, 220}, 1000);
        picture->state.depthWrite = false;
        Draw(Quad({0, 0, 100, 100}), picture);
        const MaterialHandle stencil = sprite(14);
        stencil->color = kBlack;
        stencil->state = {.sourceBlend = BlendFactor::One, .destinationBlend = BlendFactor::One};
        stencil->depth = 0.2f;
        stencil->renderQueue = 2000;
        Draw(unitQuad, stencil);
        const MaterialHandle behind = Flat(kRed, 2500);
        behind->depth = 0.5f;
        Draw(Quad({0, 0, 100, 100}), behind);
    });
    EXPECT_TRUE(ColorNear(VirtualPixel(30, 30), {40, 160, 220}));
    EXPECT_TRUE(ColorNear(VirtualPixel(80, 80), kRed));
}

TEST_F(TemplateLooks, WidgetsShowDecodedFilesUprightAndParticlesTakeTheirVertexColour) {
    const TextureHandle picture = Texture::Create(1, 1);
    picture->LoadImage(EncodePng({2, 2, {kRed, kGreen, kBlue, kBright}}));
    picture->filterMode = FilterMode::Point;
    const MeshHandle quad = Quad({0, 0, 100, 100});
    quad->uv = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    for (const Shader shader : {Shader::Widget, Shader::Board}) {
        Frame([&] { Draw(quad, Showing(picture, shader)); });
        EXPECT_TRUE(ColorNear(VirtualPixel(25, 25), kRed));
        EXPECT_TRUE(ColorNear(VirtualPixel(75, 75), kBright));
    }
    quad->colors.assign(4, Color32{255, 0, 0, 255});
    Frame([&] { Draw(quad, Showing(picture, Shader::Particle)); });
    EXPECT_TRUE(ColorNear(VirtualPixel(75, 75), kRed));
    EXPECT_TRUE(ColorNear(VirtualPixel(75, 25), kDark));
}

TEST_F(TemplateLooks, AWallHidesAFigureBehindItAndNotOneInFrontOnTheTopAndBottomRowsAlike) {
    // Tiles and figures both stand at a depth of 1 - 0.005 x their row, so a wall one row further south is nearer.
    const TextureHandle page = Texture::Create(1, 1);
    page->LoadImage(EncodePng({1, 1, {kBlue}}));
    const MaterialHandle wall = Showing(page, Shader::TileLayerDepth);
    wall->secondTexture = TextureOf(1, {{0, 0, 0, 1}}, TextureFormat::Alpha8);
    constexpr Color32 kFigure{200, 120, 40};
    const auto depthOfRow = [](int row) { return 1.0f - 0.005f * static_cast<float>(row); };
    for (const int row : {0, 1, 100, 199}) {
        for (const int wallRow : {row + 1, row - 1}) {
            Frame([&] {
                Draw(Quad({0, 0, 100, 100}, {1, 1}, depthOfRow(wallRow)), wall);
                const MaterialHandle figure = Showing(TextureOf(1, {kFigure}));
                figure->depth = depthOfRow(row);
                Draw(Quad({25, 25, 50, 50}), figure);
            });
            EXPECT_EQ(VirtualPixel(50, 50), wallRow > row ? kBlue : kFigure) << row << " behind " << wallRow;
            EXPECT_EQ(VirtualPixel(10, 10), kBlue);
        }
    }
}

}  // namespace
}  // namespace engine
