#include <GLES3/gl3.h>
#include <unistd.h>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/drawing_fixtures.h"
#include "engine/graphics/font.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/renderer/device.h"
#include "engine/graphics/renderer/device_texture.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/graphics/texture.h"
#include "engine/object/live_count.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "engine/platform/resources.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/camera.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "support/allocation_counter.h"
#include "support/engine_test.h"

namespace engine {
namespace {

using namespace drawing_test;

class Mirror : public Behaviour {
    void OnPreCull() override {
        const CameraHandle camera = GetSceneObject()->GetComponent<Camera>();
        camera->ResetProjectionMatrix();
        camera->SetProjectionMatrix(camera->GetProjectionMatrix() * ScaleMatrix({1, -1, 1}));
    }
};

CameraHandle OffscreenCamera() {
    const SceneObjectHandle object = SceneObject::Create("offscreen");
    object->SetLocalPosition({0, 0, -1000});
    object->AddComponent<Mirror>();
    object->SetActive(false);
    const CameraHandle camera = object->AddComponent<Camera>();
    camera->orthographic = true;
    camera->backgroundColor = kTransparent;
    camera->cullingMask = 1 << kOffscreenLayer;
    camera->targetTexture = RenderTexture::Create(960, 540);
    return camera;
}

class Drawing : public ember::test::EngineTest {
protected:
    /// The colours in the middle of each quarter of the square from 0, 0 to 100, 100, row by row.
    std::array<Color32, 4> QuartersOnScreen() {
        return {VirtualPixel(25, 25), VirtualPixel(75, 25), VirtualPixel(25, 75), VirtualPixel(75, 75)};
    }
};

TEST_F(Drawing, ARectangleCoversExactlyItsPixels) {
    Frame([] { Draw(Quad({10, 20, 30, 40}), Flat(kRed)); });
    EXPECT_EQ(CountPixelsOtherThan(kDark, kWholeScreen), 30 * 40);
    EXPECT_EQ(VirtualPixel(10, 20), kRed);
    EXPECT_EQ(VirtualPixel(39, 59), kRed);

    Frame();
    EXPECT_EQ(CountPixelsOtherThan(kDark, kWholeScreen), 0);
}

TEST_F(Drawing, OrderIsByQueueThenFarFirstThenSubmission) {
    Frame([] {
        Draw(Quad({0, 0, 10, 10}), Flat(kGreen, 8501), 5);
        Draw(Quad({0, 0, 10, 10}), Flat(kRed, 0), -5);
        Draw(Quad({10, 0, 10, 10}), Flat(kGreen), -0.001f);
        Draw(Quad({10, 0, 10, 10}), Flat(kRed));
        for (int count = 0; count < 50; ++count) {
            Draw(Quad({20, 0, 10, 10}), Flat(kRed));
        }
        Draw(Quad({20, 0, 10, 10}), Flat(kGreen));
    });
    for (const int x : {5, 15, 25}) {
        EXPECT_EQ(VirtualPixel(x, 5), kGreen) << x;
    }
}

TEST_F(Drawing, SortingOrdersPlaceRenderersAmongQueuedDraws) {
    struct Case {
        int order;
        int otherQueue;
        bool onTop;
    };
    const SceneObjectHandle object = SceneObject::Create();
    const MeshRendererHandle renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::CreateQuad(20, 20);
    renderer->SetMaterial(Flat(kGreen));
    for (const Case& row : {Case{-1, 3000, false}, Case{-1, 2999, true}, Case{0, 3001, false}, Case{10, 6001, true},
                            Case{10, 8000, false}, Case{6000, 6001, false}, Case{9100, 8501, true}}) {
        renderer->sortingOrder = row.order;
        Frame([&] { Draw(Quad(kWholeScreen), Flat(kRed, row.otherQueue)); });
        EXPECT_EQ(VirtualPixel(480, 270), row.onTop ? kGreen : kRed) << row.order << " against " << row.otherQueue;
    }
    object->SetActive(false);
    Frame();
    EXPECT_EQ(VirtualPixel(480, 270), kDark);
}

TEST_F(Drawing, ADrawReadsItsObjectsWhenTheCameraRenders) {
    Frame([] {
        const MaterialHandle changed = Flat(kRed);
        Draw(Quad({0, 0, 10, 10}), changed);
        changed->color = ToColor(kGreen);

        const MeshHandle mesh = Quad({10, 0, 10, 10});
        Draw(mesh, Flat(kRed));
        Destroy(mesh);

        const TextureHandle texture = Quarters();
        Draw(Quad({20, 0, 10, 10}), Showing(texture));
        DestroyNow(texture);
    });
    EXPECT_EQ(VirtualPixel(5, 5), kGreen);
    EXPECT_EQ(CountPixelsOtherThan(kDark, kWholeScreen), 100);
}

TEST_F(Drawing, DepthMasksWorkBetweenShaders) {
    Frame([] {
        // A mask with a hole in its right half, and then a cover that shows only on the mask.
        const MaterialHandle mask = Showing(TextureOf(2, {kRed, Color32()}));
        mask->depth = 0.5f;
        Draw(Quad({0, 0, 100, 100}, {2, 1}), mask);
        const MaterialHandle cover = Showing(nullptr, Shader::Text);
        cover->depth = 0.5f;
        cover->state.depthTest = DepthTest::Equal;
        Draw(Quad({-3000, -2000, 9000, 2050}), cover);
    });
    EXPECT_EQ(QuartersOnScreen(), (std::array{kBright, kDark, kRed, kDark}));
    EXPECT_EQ(CountPixelsOtherThan(kBright, {0, 1, 50, 50}), 0);
}

TEST_F(Drawing, TilesHideFiguresByVertexDepthAndLeaveOutIndexZero) {
    const TextureHandle page = Texture::Create(1, 1);
    page->LoadImage(EncodePng({2, 2, {kRed, kGreen, kBlue, kBright}}));
    page->filterMode = FilterMode::Point;
    const MaterialHandle tiles = Showing(page, Shader::TileLayerDepth);
    tiles->secondTexture =
        TextureOf(2, {{0, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 9}, {0, 0, 0, 9}}, TextureFormat::Alpha8);
    constexpr Color32 kFigure{90, 90, 90};

    for (const float figureDepth : {0.905f, 0.895f}) {
        Frame([&] {
            Draw(Quad({0, 0, 100, 100}, {2, 2}, 0.9f), tiles);
            const MaterialHandle figure = Showing(TextureOf(1, {kFigure}));
            figure->depth = figureDepth;
            Draw(Quad({0, 0, 100, 50}), figure);
        });
        EXPECT_EQ(QuartersOnScreen(), (std::array{figureDepth > 0.9f ? kRed : kFigure, kFigure, kBlue, kBright}));
    }
}

TEST_F(Drawing, ATileDrawThatWritesDepthLeavesOutItsClearPixelsRightAfterOneThatHadNoNeedTo) {
    // Both draws look into the sheet; only the second writes depth, so only there must a clear texel write none.
    const TextureHandle page = Texture::Create(1, 1);
    page->LoadImage(EncodePng({2, 2, {kRed, {0, 255, 0, 0}, kBlue, kBright}}));
    page->filterMode = FilterMode::Point;
    const TextureHandle sheet =
        TextureOf(2, {{0, 0, 0, 9}, {0, 0, 0, 9}, {0, 0, 0, 9}, {0, 0, 0, 9}}, TextureFormat::Alpha8);
    const MaterialHandle unmarked = Showing(page, Shader::TileLayer);
    unmarked->state.depthWrite = false;
    unmarked->secondTexture = sheet;
    const MaterialHandle marking = Showing(page, Shader::TileLayerDepth);
    marking->secondTexture = sheet;
    constexpr Color32 kFigure{90, 90, 90};
    for (int frame = 0; frame < 2; ++frame) {
        Frame([&] {
            Draw(Quad({0, 0, 100, 100}, {2, 2}, 0.9f), unmarked);
            Draw(Quad({0, 0, 100, 100}, {2, 2}, 0.9f), marking);
            const MaterialHandle figure = Showing(TextureOf(1, {kFigure}));
            figure->depth = 0.905f;
            Draw(Quad({0, 0, 100, 50}), figure);
        });
        EXPECT_EQ(QuartersOnScreen(), (std::array{kRed, kFigure, kBlue, kBright})) << frame;
    }
}

TEST_F(Drawing, APageOfManyColoursDrawsThroughTheProgramOfPagesKeptAsIndicesAndEachShowsItsOwnColours) {
    // How many programs the driver holds: the game asks it for no other kind of object by these names.
    const auto programsHeld = [] {
        constexpr GLuint kNamesLooked = 512;
        int held = 0;
        for (GLuint name = 1; name <= kNamesLooked; ++name) {
            held += glIsProgram(name) == GL_TRUE ? 1 : 0;
        }
        return held;
    };
    const TextureHandle sheet =
        TextureOf(2, {{0, 0, 0, 9}, {0, 0, 0, 9}, {0, 0, 0, 9}, {0, 0, 0, 9}}, TextureFormat::Alpha8);
    const MaterialHandle full = Showing(Quarters(), Shader::TileLayer);
    full->secondTexture = sheet;
    std::vector<Color32> colours(256, kDark);
    colours[1] = kGreen;
    colours[2] = kRed;
    const MaterialHandle indexed =
        Showing(TextureOf(2, {{0, 0, 0, 1}, {0, 0, 0, 2}, {0, 0, 0, 2}, {0, 0, 0, 1}}, TextureFormat::Alpha8),
                Shader::TileLayer);
    indexed->paletteTexture = TextureOf(256, colours);
    indexed->secondTexture = sheet;
    const auto square = [](int left) { return Quad({static_cast<float>(left), 0, 100, 100}, {2, 2}); };
    const auto shownAt = [&](int left) {
        return std::array{VirtualPixel(left + 25, 25), VirtualPixel(left + 75, 25), VirtualPixel(left + 25, 75),
                          VirtualPixel(left + 75, 75)};
    };

    // The frames are drawn when their pixels are read.
    Frame([&] { Draw(square(0), indexed); });
    const std::array<Color32, 4> indexedColours = shownAt(0);
    const int held = programsHeld();
    EXPECT_EQ(std::ranges::count(indexedColours, kRed), 2);
    EXPECT_EQ(std::ranges::count(indexedColours, kGreen), 2);
    Frame([&] { Draw(square(0), full); });
    std::array<Color32, 4> fullColours = shownAt(0);
    EXPECT_EQ(programsHeld(), held) << "the page of many colours had a program of its own";
    std::array<Color32, 4> sorted = fullColours;
    const auto byValue = [](Color32 color) { return std::tuple{color.r, color.g, color.b, color.a}; };
    std::ranges::sort(sorted, {}, byValue);
    std::array<Color32, 4> wanted{kRed, kGreen, kBlue, kBright};
    std::ranges::sort(wanted, {}, byValue);
    EXPECT_EQ(sorted, wanted);
    // In either order, in one frame, each draw looks its colours up or not as its page asks.
    for (const bool indexedFirst : {false, true}) {
        Frame([&] {
            Draw(square(0), indexedFirst ? indexed : full);
            Draw(square(200), indexedFirst ? full : indexed);
        });
        EXPECT_EQ(shownAt(0), indexedFirst ? indexedColours : fullColours) << indexedFirst;
        EXPECT_EQ(shownAt(200), indexedFirst ? fullColours : indexedColours) << indexedFirst;
    }
}

TEST_F(Drawing, APictureLetsGoOfItsPixelsOnceDrawnAndAMadeTextureKeepsThem) {
    const TextureHandle picture = Texture::Create(1, 1);
    picture->LoadImage(EncodePng({2, 2, {kRed, kGreen, kBlue, kBright}}));
    picture->filterMode = FilterMode::Point;
    EXPECT_EQ(picture->GetPixel(0, 0), kBlue);
    const TextureHandle made = TextureOf(1, {kRed});

    for (int frame = 0; frame < 2; ++frame) {
        Frame([&] {
            Draw(Quad({0, 0, 100, 100}, {2, 2}), Showing(picture));
            Draw(Quad({200, 0, 10, 10}), Showing(made));
        });
        // The file's bottom row is row 0, and v runs down here.
        EXPECT_EQ(QuartersOnScreen(), (std::array{kBlue, kBright, kRed, kGreen}));
        EXPECT_EQ(picture->GetPixelStore(), PixelStore::Device);
        EXPECT_TRUE(picture->GetStoredBytes().empty());
        EXPECT_THROW(picture->GetPixel(0, 0), std::logic_error);
    }

    EXPECT_EQ(VirtualPixel(205, 5), kRed);
    made->SetPixel(0, 0, kGreen);
    made->Apply();
    Frame([&] { Draw(Quad({200, 0, 10, 10}), Showing(made)); });
    EXPECT_EQ(VirtualPixel(205, 5), kGreen);
    EXPECT_EQ(made->GetPixel(0, 0), kGreen);

    // A drawn picture takes a new file as a fresh one.
    picture->LoadImage(EncodePng({1, 1, {kGreen}}));
    EXPECT_EQ(picture->GetPixel(0, 0), kGreen);
    Frame([&] { Draw(Quad({0, 0, 100, 100}), Showing(picture)); });
    EXPECT_EQ(VirtualPixel(50, 50), kGreen);
}

TEST_F(Drawing, APictureHandedOverSoonIsSentInAFrameBeforeItsFirstDrawWhichThenSendsNothing) {
    App().SetRasterizing(true);
    Frame();
    const auto uploads = [] { return Renderer::Current()->GetFrameWork().uploads; };
    const auto picture = [] {
        const TextureHandle texture = Texture::Create(1, 1);
        texture->LoadImage(EncodePng({2, 2, {kRed, kGreen, kBlue, kBright}}));
        texture->filterMode = FilterMode::Point;
        return texture;
    };
    const TextureHandle soon = picture();
    const TextureHandle letGo = picture();
    Renderer::UploadSoon(letGo);
    Renderer::UploadSoon(soon);
    DestroyNow(letGo);

    Frame();
    EXPECT_EQ(uploads(), 1);
    EXPECT_EQ(soon->GetPixelStore(), PixelStore::Device);
    EXPECT_EQ(Renderer::Current()->QueuedUploadCount(), 0U);
    Frame([&] { Draw(Quad({0, 0, 100, 100}, {2, 2}), Showing(soon)); });
    EXPECT_EQ(uploads(), 0);
    EXPECT_EQ(QuartersOnScreen(), (std::array{kBlue, kBright, kRed, kGreen}));

    // Without drawing there is no device to send to: the picture goes when it is first drawn, as any other.
    App().SetRasterizing(false);
    const TextureHandle later = picture();
    Renderer::UploadSoon(later);
    EXPECT_EQ(Renderer::Current()->QueuedUploadCount(), 0U);
}

TEST_F(Drawing, AResizedTextureKeepsThePixelsBothSizesHoldAndIsDrawnAtItsNewSize) {
    struct Case {
        TextureFormat format;
        int width;
        int height;
        std::vector<Color32> expected;
    };
    constexpr Color32 kClear{0, 0, 0, 0};
    const std::vector<Case> cases = {
        {TextureFormat::Rgba32, 3, 3, {kRed, kGreen, kClear, kBlue, kBright, kClear, kClear, kClear, kClear}},
        {TextureFormat::Rgb24, 2, 3, {kRed, kGreen, kBlue, kBright, kDark, kDark}},
        {TextureFormat::Rgba32, 1, 2, {kRed, kBlue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const TextureHandle texture = TextureOf(2, {kRed, kGreen, kBlue, kBright}, c.format);
        Frame([&] { Draw(Quad({0, 0, 100, 100}, {2, 2}), Showing(texture)); });
        texture->Resize(c.width, c.height);
        texture->Apply();
        ASSERT_EQ(texture->GetStoredBytes().size(), c.expected.size() * sizeof(Color32));
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                EXPECT_EQ(texture->GetPixel(x, y), c.expected.at(y * c.width + x)) << x << ", " << y;
            }
        }
        // The device takes the new size: each texel of the last row covers its own part of the quad.
        const float texel = 100.0f / static_cast<float>(c.height);
        Frame([&] { Draw(Quad({0, 0, texel * c.width, 100}, Vec2(c.width, c.height)), Showing(texture)); });
        for (int x = 0; x < c.width; ++x) {
            const Color32 last = c.expected.at((c.height - 1) * c.width + x);
            const Color32 shown = last.a == 0 ? kDark : last;
            EXPECT_EQ(VirtualPixel(static_cast<int>(texel * (x + 0.5f)), static_cast<int>(100 - texel / 2)), shown);
        }
    }
    const TextureHandle picture = Texture::Create(1, 1);
    picture->LoadImage(EncodePng({1, 1, {kGreen}}));
    Frame([&] { Draw(Quad({0, 0, 10, 10}), Showing(picture)); });
    EXPECT_EQ(VirtualPixel(5, 5), kGreen);
    EXPECT_THROW(picture->Resize(2, 2), std::logic_error);
}

TEST_F(Drawing, APictureChangedInFrameAfterFrameShowsEveryChangeWithTheRowsChangedBefore) {
    // As the glyphs of typed text do: a row or two at a time, while the frames before may still be drawing it, so
    // that each change may land in a copy on the device that has missed the changes of the frames in between.
    const TextureHandle rows = TextureOf(1, {kRed, kRed, kRed, kRed});
    std::array<Color32, 4> expected{kRed, kRed, kRed, kRed};
    const std::array colors{kGreen, kBlue, kBright, kRed, kDark};
    for (int frame = 0; frame < 15; ++frame) {
        const int row = frame * 3 % 4;
        expected.at(row) = colors.at(frame % colors.size());
        rows->SetPixel(0, row, expected.at(row));
        rows->Apply();
        Frame([&] { Draw(Quad({0, 0, 100, 100}, {1, 4}), Showing(rows)); });
        for (int shown = 0; shown < 4; ++shown) {
            EXPECT_EQ(VirtualPixel(50, 12 + 25 * shown), expected.at(shown)) << "frame " << frame << ", row " << shown;
        }
    }
    Frames(4, [&] { Draw(Quad({0, 0, 100, 100}, {1, 4}), Showing(rows)); });
    for (int shown = 0; shown < 4; ++shown) {
        EXPECT_EQ(VirtualPixel(50, 12 + 25 * shown), expected.at(shown)) << "left alone, row " << shown;
    }
}

TEST_F(Drawing, BlendsByTheMaterialsFactors) {
    using enum BlendFactor;
    struct Case {
        BlendFactor source;
        BlendFactor destination;
        BlendOp operation;
        Color32 expected;
    };
    // (200, 100, 0) at alpha 0.4 over (100, 100, 100).
    for (const Case& row :
         {Case{One, Zero, BlendOp::Add, {200, 100, 0}}, Case{SrcAlpha, OneMinusSrcAlpha, BlendOp::Add, {140, 100, 60}},
          Case{SrcAlpha, One, BlendOp::Add, {180, 140, 100}},
          Case{SrcAlpha, One, BlendOp::ReverseSubtract, {20, 60, 100}}, Case{Zero, SrcColor, BlendOp::Add, {78, 39, 0}},
          Case{OneMinusDstColor, OneMinusSrcColor, BlendOp::Add, {143, 122, 100}}}) {
        Frame([&] {
            Draw(Quad({0, 0, 10, 10}), Flat({100, 100, 100}));
            const MaterialHandle over = Flat({200, 100, 0, 102});
            over->state = {.sourceBlend = row.source, .destinationBlend = row.destination, .blendOp = row.operation};
            Draw(Quad({0, 0, 10, 10}), over);
        });
        EXPECT_TRUE(ColorNear(VirtualPixel(5, 5), row.expected));
    }
}

TEST_F(Drawing, PalettedSpritesFollowTheirRectanglesAndTheirPalette) {
    const TextureHandle indices = Texture::Create(3, 2, TextureFormat::Alpha8);
    indices->LoadRawData(std::array<std::uint8_t, 6>{7, 1, 255, 7, 128, 0});
    indices->Apply();
    const MaterialHandle sprite = Showing(indices, Shader::SpritePaletted);
    sprite->paletteTexture = Texture::Create(256, 1);
    for (const auto& [index, color] : {std::pair{1, kRed}, {255, kGreen}, {128, kBlue}}) {
        sprite->paletteTexture->SetPixel(index, 0, color);
    }
    sprite->paletteTexture->Apply();
    sprite->destinationRect = {-480, 270, 100, 100};
    const MeshHandle unitQuad = Mesh::Create();
    unitQuad->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    unitQuad->SetIndices(std::array{0, 1, 2, 3}, Topology::Quads);

    sprite->sourceRect = {1, 0, 2, 2};
    Frame([&] { Draw(unitQuad, sprite); });
    EXPECT_EQ(QuartersOnScreen(), (std::array{kRed, kGreen, kBlue, kDark}));

    sprite->sourceRect = {3, 0, -2, 2};
    sprite->paletteTexture->SetPixel(1, 0, kBright);
    sprite->paletteTexture->Apply();
    Frame([&] { Draw(unitQuad, sprite); });
    EXPECT_EQ(QuartersOnScreen(), (std::array{kGreen, kBright, kDark, kBlue}));

    sprite->SetShader(Shader::SpritePalettedAlt);
    Frame([&] { Draw(unitQuad, sprite); });
    EXPECT_EQ(QuartersOnScreen(), (std::array{kGreen, kBright, kDark, kBlue})) << "the other paletted sprite";
}

TEST_F(Drawing, TheDissolveMaskLiesOverTheScreen) {
    const MaterialHandle figure =
        Showing(TextureOf(1, {{0, 0, 0, 0}}, TextureFormat::Alpha8), Shader::PalettedDissolve);
    figure->paletteTexture = TextureOf(1, {kRed});
    figure->maskTexture = TextureOf(2, {Color32(), kBright, kBright, kBright});
    figure->maskRect = {0, 440.0f / 540, 100.0f / 960, 100.0f / 540};
    Frame([&] { Draw(Quad({0, 0, 100, 100}), figure); });
    EXPECT_EQ(QuartersOnScreen(), (std::array{kRed, kRed, kDark, kRed}));
}

TEST_F(Drawing, EveryEffectIsAtRestWithoutValuesAndMovesThePictureWithThem) {
    std::vector<Color32> noise;
    for (int index = 0; index < 64 * 64; ++index) {
        noise.emplace_back(index * 37, index / 64 * 59, index % 64 * 4);
    }
    const TextureHandle texture = TextureOf(64, noise);
    const auto picture = [&](const MaterialHandle& material) {
        Frame([&] { Draw(Quad({0, 0, 64, 64}, {64, 64}), material); });
        return ScreenImage().pixels;
    };
    const std::vector<Color32> plain = picture(Showing(texture));

    for (const int number : {8, 9, 10, 11, 12, 41, 42, 43, 45, 46, 47, 48, 49, 50}) {
        const MaterialHandle material = Showing(texture, ShaderFromTemplate(number));
        EXPECT_TRUE(picture(material) == plain) << number;
        material->effectVector = material->effectVectorA = {0.4f, 0.1f, 0.1f, 0};
        material->screenVector = {0.5f, 0.5f, 0.3f, 0};
        material->strength = 100;
        material->value = 1;
        EXPECT_FALSE(picture(material) == plain) << number;
    }
}

TEST_F(Drawing, ARenderTextureKeepsItsTopInRowZeroAndOutlivesItsFrame) {
    const CameraHandle camera = OffscreenCamera();
    for (const bool rasterizing : {true, false}) {
        App().SetRasterizing(rasterizing);
        const Color32 color = rasterizing ? kRed : kGreen;
        Frame([&] {
            const MaterialHandle material = Flat(color);
            material->state.depthTest = DepthTest::Equal;
            Graphics::DrawMesh(Quad({0, 0, 50, 50}), kIdentityMatrix, material, kOffscreenLayer, camera);
            camera->Render();
            Graphics::DrawMesh(Quad({50, 50, 50, 50}), kIdentityMatrix, Flat(kBlue), kOffscreenLayer, camera);
            camera->Render();
        });
        Frames(40);
        Frame([&] {
            Draw(Quad(kWholeScreen), Flat(kBright));
            Draw(Quad(kWholeScreen, {960, 540}), Showing(camera->targetTexture));
        });
        EXPECT_EQ(QuartersOnScreen(), (std::array{color, kBright, kBright, kBlue}));
    }
}

TEST_F(Drawing, ARenderTextureWithLittleInItShowsAsAPlainCopyOfItDoesWhereverItsWavesCarryIt) {
    // A draw that reads a render texture covers only the part of the screen where what the texture holds can land.
    const CameraHandle camera = OffscreenCamera();
    Frame([&] {
        Graphics::DrawMesh(Quad({4, 200, 40, 30}), kIdentityMatrix, Flat(kRed), kOffscreenLayer, camera);
        Graphics::DrawMesh(Quad({600, 500, 30, 40}), kIdentityMatrix, Flat(kBlue), kOffscreenLayer, camera);
        camera->Render();
    });
    const TextureHandle copy = Texture::Create(960, 540);
    copy->SetPixels(camera->targetTexture->ReadPixels().pixels);
    copy->filterMode = camera->targetTexture->filterMode;
    copy->wrapMode = camera->targetTexture->wrapMode;
    copy->Apply();

    const auto screenShowing = [&](const TextureHandle& texture, Vec4 sideways, Vec4 upright) {
        const MaterialHandle material = Showing(texture, Shader::WavedBoth);
        material->effectVectorA = sideways;
        material->effectVectorB = upright;
        Frame([&] {
            Draw(Quad(kWholeScreen), Flat(kBright));
            Draw(Quad(kWholeScreen, {960, 540}), material);
        });
        return ScreenImage().pixels;
    };
    const std::vector<Color32> blank = screenShowing(Texture::Create(4, 4), {}, {});
    // At rest, then waves of 40 and of 60 texels: far more than the texture's margin of a texel.
    for (const auto& [sideways, upright] :
         {std::pair{Vec4(0), Vec4(0)}, std::pair{Vec4(2, 40, 0.1f, 0), Vec4(0)},
          std::pair{Vec4(0), Vec4(3, 60, 0.3f, 0)}, std::pair{Vec4(1, 40, 0.7f, 0), Vec4(1, 60, 0.2f, 0)}}) {
        const std::vector<Color32> fromTarget = screenShowing(camera->targetTexture, sideways, upright);
        EXPECT_TRUE(fromTarget == screenShowing(copy, sideways, upright)) << sideways.y << " " << upright.y;
        EXPECT_FALSE(fromTarget == blank);
    }
}

TEST_F(Drawing, ACameraPictureThatIsReadFrameAfterFrameIsReadFromACopyThatFollowsEachPassAndGoesWhenUnread) {
    // A draw that read the picture itself could wait for everything handed to the driver before it.
    App().SetRasterizing(true);
    const CameraHandle camera = OffscreenCamera();
    const CameraHandle reader = OffscreenCamera();
    const auto drawPicture = [&](Color32 color) {
        Graphics::DrawMesh(Quad({0, 0, 50, 50}), kIdentityMatrix, Flat(color), kOffscreenLayer, camera);
        camera->Render();
    };
    const auto showPicture = [&] {
        const PixelRect size = RenderPass::Covering(camera->targetTexture).viewport;
        Draw(Quad(kWholeScreen, {static_cast<float>(size.width), static_cast<float>(size.height)}),
             Showing(camera->targetTexture));
    };
    const auto copies = [] { return Renderer::Current()->GetFrameWork().copies; };
    const auto picturesRead = [] { return Renderer::Current()->GetFrameWork().targetReads; };

    // The first frame that reads the picture reads it as it is; from the next, the copy.
    for (const auto& [color, expectedCopies] : {std::pair{kRed, 0}, std::pair{kGreen, 1}, std::pair{kBlue, 1}}) {
        Frame([&] {
            drawPicture(color);
            showPicture();
        });
        EXPECT_EQ(copies(), expectedCopies);
        EXPECT_EQ(picturesRead(), 1 - expectedCopies);
        EXPECT_EQ(VirtualPixel(25, 25), color);
    }

    // Read by another camera's pass, then drawn again before the screen reads it: each read sees what was drawn
    // before it.
    Frame([&] {
        drawPicture(kBlue);
        Graphics::DrawMesh(Quad({50, 0, 960, 540}, {960, 540}), kIdentityMatrix, Showing(camera->targetTexture),
                           kOffscreenLayer, reader);
        reader->Render();
        drawPicture(kRed);
        Draw(Quad(kWholeScreen, {960, 540}), Showing(reader->targetTexture));
        showPicture();
    });
    EXPECT_EQ(copies(), 2);
    // Only the second camera's picture, read for the first time, is read as it is.
    EXPECT_EQ(picturesRead(), 1);
    EXPECT_EQ(VirtualPixel(25, 25), kRed);
    EXPECT_EQ(VirtualPixel(75, 25), kBlue);

    // A picture of another size in its place.
    DestroyNow(camera->targetTexture);
    camera->targetTexture = RenderTexture::Create(480, 270);
    for (const auto& [color, expectedCopies] : {std::pair{kGreen, 0}, std::pair{kBlue, 1}}) {
        Frame([&] {
            drawPicture(color);
            showPicture();
        });
        EXPECT_EQ(copies(), expectedCopies);
        EXPECT_EQ(picturesRead(), 1 - expectedCopies);
        EXPECT_EQ(VirtualPixel(25, 25), color);
        EXPECT_EQ(VirtualPixel(75, 75), kDark);
    }

    // Drawn but no longer read, the picture loses its copy, and is read as it is when it is read again. Then held,
    // as a capture is, and read frame after frame without being drawn: copied at its next read, then read from the
    // copy as it stands.
    Frames(2, [&] { drawPicture(kGreen); });
    EXPECT_EQ(copies(), 0);
    struct Step {
        bool drawn;
        int copies;
    };
    for (const auto& [drawn, expectedCopies] : {Step{true, 0}, Step{false, 1}, Step{false, 0}}) {
        Frame([&] {
            if (drawn) {
                drawPicture(kRed);
            }
            showPicture();
        });
        EXPECT_EQ(copies(), expectedCopies);
        EXPECT_EQ(picturesRead(), drawn ? 1 : 0);
        EXPECT_EQ(VirtualPixel(25, 25), kRed);
    }
}

TEST_F(Drawing, ARenderTextureLeftIdleLetsGoOfItsStorageAndComesBackClearedWhenDrawnOrReadAgain) {
    App().SetRasterizing(true);
    const CameraHandle camera = OffscreenCamera();
    const DeviceTexture& device = camera->targetTexture->GetDeviceTexture();
    const auto drawPicture = [&](Color32 color) {
        Graphics::DrawMesh(Quad({0, 0, 50, 50}), kIdentityMatrix, Flat(color), kOffscreenLayer, camera);
        camera->Render();
    };
    const auto showPicture = [&] {
        Draw(Quad(kWholeScreen), Flat(kBright));
        Draw(Quad(kWholeScreen, {960, 540}), Showing(camera->targetTexture));
    };
    constexpr int kIdle = Device::kIdleFramesBeforeRelease;

    // Read frame after frame without being drawn, as a held capture is, the picture keeps its storage.
    Frame([&] { drawPicture(kRed); });
    Frames(kIdle + 5, showPicture);
    EXPECT_NE(device.deviceSerial, 0);
    EXPECT_EQ(VirtualPixel(25, 25), kRed);

    // Neither drawn nor read, it lets go of it; a read then finds it cleared.
    Frames(kIdle - 1);
    EXPECT_NE(device.deviceSerial, 0);
    Frames(2);
    EXPECT_EQ(device.deviceSerial, 0);
    EXPECT_EQ(device.copy, 0U);
    Frame(showPicture);
    EXPECT_EQ(VirtualPixel(25, 25), kBright);

    // Drawn again once the effect that uses it runs again, it shows what is drawn now, and is let go of again later.
    Frames(kIdle + 1);
    EXPECT_EQ(device.deviceSerial, 0);
    Frame([&] {
        drawPicture(kGreen);
        showPicture();
    });
    EXPECT_EQ(VirtualPixel(25, 25), kGreen);
    EXPECT_EQ(VirtualPixel(75, 75), kBright);
    Frames(kIdle + 1);
    EXPECT_EQ(device.deviceSerial, 0);
}

TEST_F(Drawing, AnUnpresentedFrameIsDrawnWholeBeforeTheNextFrameHandsOverItsFirstPass) {
    App().SetRasterizing(true);
    const CameraHandle camera = OffscreenCamera();
    const Renderer& renderer = *Renderer::Current();
    const auto drawPicture = [&](Color32 color) {
        Graphics::DrawMesh(Quad({0, 0, 50, 50}), kIdentityMatrix, Flat(color), kOffscreenLayer, camera);
        camera->Render();
    };
    Frame([&] { drawPicture(kRed); });
    for (const Color32 color : {kGreen, kBlue}) {
        // The update runs while the driver may still be drawing the frame before; the first pass waits for it.
        std::array<bool, 2> awaiting{};
        Frame([&] {
            awaiting[0] = renderer.IsAwaitingUnpresentedFrame();
            drawPicture(color);
            awaiting[1] = renderer.IsAwaitingUnpresentedFrame();
        });
        EXPECT_TRUE(awaiting[0]);
        EXPECT_FALSE(awaiting[1]);
        EXPECT_TRUE(renderer.IsAwaitingUnpresentedFrame());
    }
    Frame([&] { Draw(Quad(kWholeScreen, {960, 540}), Showing(camera->targetTexture)); });
    EXPECT_EQ(VirtualPixel(25, 25), kBlue);
}

TEST_F(Drawing, AnOpaquePictureOverTheWholeScreenHidesWhatCameBeforeItButKeepsTheirDepth) {
    constexpr Color32 kLate{200, 200, 0};
    std::array<int, 2> batches{};
    for (const bool opaque : {true, false}) {
        // One texel of the other picture lets a 255th of what lies below show through.
        const Color32 corner{0, 255, 0, static_cast<std::uint8_t>(opaque ? 255 : 254)};
        const TextureHandle picture = Texture::Create(1, 1);
        picture->LoadImage(EncodePng({2, 2, {corner, corner, corner, corner}}));
        picture->filterMode = FilterMode::Point;
        const auto scene = [&] {
            const MaterialHandle under = Flat(kRed);
            under->state.depthWrite = false;
            Draw(Quad(kWholeScreen), under);
            // A near mark over the left half of the corner, where the late square may not draw.
            const MaterialHandle mark = Flat(kBlue);
            mark->depth = 0.2f;
            Draw(Quad({0, 0, 50, 100}), mark);
            const MaterialHandle cover = Showing(picture);
            cover->state.depthTest = DepthTest::Always;
            cover->state.depthWrite = false;
            // Past every edge of the screen, as a full-screen picture has to be to hide what lies below.
            Draw(Quad({-10, -10, 980, 560}, {2, 2}), cover);
            const MaterialHandle late = Flat(kLate);
            late->depth = 0.5f;
            Draw(Quad({0, 0, 100, 100}), late);
        };
        // The device learns that a picture is opaque when it is first given it, in the first frame that draws it.
        Frame(scene);
        QuartersOnScreen();
        Frame(scene);
        // Reading the screen draws the frame, when the test does not draw each one as it goes.
        const std::array<Color32, 4> quarters = QuartersOnScreen();
        batches[opaque ? 0 : 1] = Renderer::Current()->GetFrameWork().batches;
        const std::array<Color32, 4> expected{kGreen, kLate, kGreen, kLate};
        for (std::size_t quarter = 0; quarter < quarters.size(); ++quarter) {
            EXPECT_TRUE(ColorNear(quarters[quarter], expected[quarter])) << opaque << " " << quarter;
        }
    }
    // The red under the opaque picture is left out; under the other it is drawn. The mark, which sets depth, is not.
    EXPECT_EQ(batches[0], batches[1] - 1);
}

TEST_F(Drawing, TheScreensDepthIsClearedOnlyWhereADrawHasWrittenDepthSinceItsLastClearThere) {
    struct Row {
        std::optional<Rect> mark;  // A near mark that writes depth, where the far square that follows cannot draw.
        int leftOut;               // Clears left out, or kept to a part, in the frame.
    };
    constexpr Rect kLeft{0, 0, 50, 100};
    // The first frame starts the count. After it, depth is cleared only where the frame before wrote it.
    const std::array kRows{Row{kLeft, -1},       Row{std::nullopt, 1}, Row{std::nullopt, 1}, Row{kWholeScreen, 1},
                           Row{std::nullopt, 0}, Row{kLeft, 1},        Row{kLeft, 1},        Row{std::nullopt, 1}};
    for (std::size_t frame = 0; frame < kRows.size(); ++frame) {
        const Row& row = kRows[frame];
        Frame([&] {
            if (row.mark) {
                const MaterialHandle mark = Flat(kBlue);
                mark->depth = 0.2f;
                Draw(Quad(*row.mark), mark);
            }
            const MaterialHandle far = Flat(kRed);
            far->depth = 0.5f;
            far->state.depthWrite = false;
            Draw(Quad({0, 0, 100, 100}), far);
        });
        const Color32 left = row.mark ? kBlue : kRed;
        const Color32 right = row.mark == kWholeScreen ? kBlue : kRed;
        EXPECT_EQ(QuartersOnScreen(), (std::array{left, right, left, right})) << frame;
        if (row.leftOut >= 0) {
            EXPECT_EQ(Renderer::Current()->GetFrameWork().clearsLeftOut, row.leftOut) << frame;
        }
    }
}

TEST_F(Drawing, AnOpaquePictureThatLeavesAStripOfTheScreenLetsWhatCameBeforeItShowThereAndOnlyThere) {
    const TextureHandle picture = Texture::Create(1, 1);
    picture->LoadImage(EncodePng({2, 2, {kGreen, kGreen, kGreen, kGreen}}));
    picture->filterMode = FilterMode::Point;
    struct Case {
        const char* name;
        Rect cover;                                   ///< Of the virtual screen, from its top-left corner.
        std::vector<std::pair<Vec2, Color32>> shown;  ///< Pixels, from the top-left corner.
    };
    for (const Case& row : {
             // One pixel low, as a full-screen picture is laid: the top row still shows the red.
             Case{"low", {-10, 1, 980, 560}, {{{480, 0}, kRed}, {{480, 1}, kGreen}, {{0, 539}, kGreen}}},
             Case{"short of the right", {-10, -10, 950, 560}, {{{939, 270}, kGreen}, {{940, 270}, kRed}}},
             // Strips on all four sides: the red is drawn in them, and only there.
             Case{"inset", {5, 5, 950, 530}, {{{2, 2}, kRed}, {{957, 537}, kRed}, {{480, 270}, kGreen}}},
         }) {
        const auto scene = [&] {
            const MaterialHandle under = Flat(kRed);
            under->state.depthWrite = false;
            Draw(Quad(kWholeScreen), under);
            const MaterialHandle cover = Showing(picture);
            cover->state.depthTest = DepthTest::Always;
            cover->state.depthWrite = false;
            Draw(Quad(row.cover, {2, 2}), cover);
        };
        // The device learns that a picture is opaque when it is first given it.
        Frame(scene);
        VirtualPixel(0, 0);
        Frame(scene);
        for (const auto& [place, color] : row.shown) {
            EXPECT_TRUE(ColorNear(VirtualPixel(static_cast<int>(place.x), static_cast<int>(place.y)), color))
                << row.name << " " << place.x << " " << place.y;
        }
    }
}

TEST_F(Drawing, TheScreensColourIsClearedOnlyWhereAnOpaquePictureOverItLeavesAny) {
    const TextureHandle picture = Texture::Create(1, 1);
    picture->LoadImage(EncodePng({2, 2, {kGreen, kGreen, kGreen, kGreen}}));
    picture->filterMode = FilterMode::Point;
    struct Case {
        const char* name;
        Rect cover;                                   ///< Of the virtual screen, from its top-left corner.
        std::vector<std::pair<Vec2, Color32>> shown;  ///< Pixels, from the top-left corner.
        int clearsLeftOut;
    };
    for (const Case& row : {
             Case{"whole", {-10, -10, 980, 560}, {{{0, 0}, kGreen}, {{959, 539}, kGreen}}, 1},
             // The top row that a picture laid one pixel low leaves is cleared, and shows nothing of the last frame.
             Case{"low", {-10, 1, 980, 560}, {{{480, 0}, kDark}, {{480, 1}, kGreen}, {{0, 539}, kGreen}}, 1},
             // Only the four strips around the picture are cleared.
             Case{"inset", {5, 5, 950, 530}, {{{2, 2}, kDark}, {{957, 537}, kDark}, {{480, 270}, kGreen}}, 1},
             // A part as large as this costs the driver more to clear alone than all of the screen.
             Case{"half", {-10, -10, 490, 560}, {{{478, 270}, kGreen}, {{481, 270}, kDark}}, 0},
         }) {
        const auto cover = [&] {
            const MaterialHandle material = Showing(picture);
            material->state.depthTest = DepthTest::Always;
            material->state.depthWrite = false;
            Draw(Quad(row.cover, {2, 2}), material);
        };
        // The device learns that a picture is opaque when it is first given it. The red frame leaves its colour, and
        // its depth, for the next to clear.
        Frame(cover);
        VirtualPixel(0, 0);
        Frame([] { Draw(Quad(kWholeScreen), Flat(kRed)); });
        VirtualPixel(0, 0);
        Frame(cover);
        for (const auto& [place, color] : row.shown) {
            EXPECT_TRUE(ColorNear(VirtualPixel(static_cast<int>(place.x), static_cast<int>(place.y)), color))
                << row.name << " " << place.x << " " << place.y;
        }
        EXPECT_EQ(Renderer::Current()->GetFrameWork().clearsLeftOut, row.clearsLeftOut) << row.name;
    }
}

TEST_F(Drawing, CurtainsDrawnInFromTheSidesAndAFadeAtItsEndHideWhatLiesUnderThemAndLeaveTheRestToShow) {
    App().SetRasterizing(true);
    // Each part of the scene under the curtains is a picture of its own, and so a batch of its own.
    const TextureHandle red = TextureOf(1, {kRed});
    const TextureHandle blue = TextureOf(1, {kBlue});
    const TextureHandle yellow = TextureOf(1, {Color32{255, 255, 0}});
    const TextureHandle white = TextureOf(1, {kBright});
    const TextureHandle curtain = TextureOf(1, {kGreen});
    const TextureHandle seeThrough = TextureOf(1, {Color32{0, 255, 0, 254}});
    struct Case {
        const char* name;
        float reach;                ///< How far each curtain comes in from its side of the screen.
        float top;                  ///< Of both curtains: 1 lays them a pixel low, as a full-screen picture is laid.
        std::optional<float> fade;  ///< The alpha of a black fill over all that lies under the curtains.
        bool seeThrough;
        int leftOut;  ///< Draws fewer than with everything under the curtains drawn whole.
    };
    for (const Case& row : {
             // The blue square lies wholly under the left curtain; the others show in the gap.
             Case{"apart", 320, -10, std::nullopt, false, 1},
             // The top row shows the white strip, all along.
             Case{"apart, a pixel low", 320, 1, std::nullopt, false, 1},
             Case{"closed", 480, -10, std::nullopt, false, 4},
             Case{"closed, a pixel low", 480, 1, std::nullopt, false, 3},
             // The fade is drawn only in the gap, and what lies under it nowhere.
             Case{"a fade at its end", 320, -10, 1.0f, false, 4},
             Case{"a fade on its way", 320, -10, 0.5f, false, 1},
             Case{"see-through curtains", 320, -10, std::nullopt, true, 0},
         }) {
        const auto screen = [&](bool underMayGo) {
            const auto frame = [&] {
                // What writes depth is drawn whatever covers it.
                const auto under = [&](const TextureHandle& picture) {
                    const MaterialHandle material = Showing(picture);
                    material->state.depthWrite = !underMayGo;
                    return material;
                };
                Draw(Quad({0, 10, 960, 530}), under(red));
                Draw(Quad({40, 200, 100, 100}), under(blue));
                Draw(Quad({100, 250, 760, 40}), under(yellow));
                Draw(Quad({0, 0, 960, 1}), under(white));
                if (row.fade) {
                    const MaterialHandle fade = Flat(kDark);
                    fade->color.a = *row.fade;
                    fade->state.depthTest = DepthTest::Always;
                    fade->state.depthWrite = !underMayGo;
                    Draw(Quad({-10, -10, 980, 560}), fade);
                }
                const MaterialHandle curtains = Showing(row.seeThrough ? seeThrough : curtain);
                curtains->state.depthTest = DepthTest::Always;
                curtains->state.depthWrite = false;
                curtains->renderQueue = kDefaultRenderQueue + 1;
                Draw(Quad({-10, row.top, 10 + row.reach, 560}), curtains);
                Draw(Quad({960 - row.reach, row.top, 10 + row.reach, 560}), curtains);
            };
            // The device learns that a picture is opaque in the first frame that draws it.
            Frames(2, frame);
            // Reading the screen may draw again what the frame kept.
            const int batches = Renderer::Current()->GetFrameWork().batches;
            return std::pair{ScreenImage().pixels, batches};
        };
        const auto [pixels, batches] = screen(true);
        const auto [drawnUnder, batchesDrawingUnder] = screen(false);
        EXPECT_TRUE(pixels == drawnUnder) << row.name;
        EXPECT_EQ(batches, batchesDrawingUnder - row.leftOut) << row.name;
    }
}

TEST_F(Drawing, ACameraPictureThatItsPassLeftOpaqueHidesWhatLiesUnderItWhereverItsEffectMovesItsRows) {
    // A camera clears its picture transparent, then an opaque map covers it: a draw of all of that picture hides what
    // lies under it, as an opaque picture that was sent to the device does, and the driver leaves it out.
    App().SetRasterizing(true);
    const CameraHandle camera = OffscreenCamera();
    const TextureHandle ground = Quarters();
    struct Case {
        const char* name;
        Rect cover;                       ///< Of the picture that the opaque ground covers.
        std::optional<Color32> laidOver;  ///< A square over the ground, blended; none for nothing.
        bool hides;
    };
    for (const Case& row : {
             Case{"covered", {0, 0, 960, 540}, std::nullopt, true},
             // Nothing of it shows, but the device cannot know that of a colour.
             Case{"under a clear square", {0, 0, 960, 540}, Color32{0, 0, 255, 0}, false},
             Case{"under a see-through square", {0, 0, 960, 540}, Color32{0, 0, 255, 128}, false},
             Case{"short of the top", {0, 20, 960, 520}, std::nullopt, false},
         }) {
        const auto screen = [&](bool underMayGo) {
            const auto frame = [&] {
                // In two halves, as a map's pages lie side by side.
                const Rect& c = row.cover;
                for (const Rect half : {Rect{c.x, c.y, c.width / 2, c.height},
                                        Rect{c.x + c.width / 2, c.y, c.width - c.width / 2, c.height}}) {
                    Graphics::DrawMesh(Quad(half, {2, 2}), kIdentityMatrix, Showing(ground), kOffscreenLayer, camera);
                }
                if (row.laidOver) {
                    Graphics::DrawMesh(Quad({100, 100, 200, 200}), kIdentityMatrix, Flat(*row.laidOver),
                                       kOffscreenLayer, camera);
                }
                camera->Render();

                // What writes depth is drawn whatever covers it.
                const MaterialHandle below = Flat(kRed);
                below->state.depthWrite = !underMayGo;
                Draw(Quad(kWholeScreen), below);
                // The picture as it is, replacing what lay there.
                const MaterialHandle under = Showing(camera->targetTexture);
                under->state = {.sourceBlend = BlendFactor::One,
                                .destinationBlend = BlendFactor::Zero,
                                .depthTest = DepthTest::Always,
                                .depthWrite = !underMayGo};
                // Past every edge of the screen, as a full-screen picture has to be to hide all that lies below.
                const Rect beyond{-10, -10, 980, 560};
                Draw(Quad(beyond, {980, 560}), under);
                // Then its rows slid apart, blended over it.
                const MaterialHandle slid = Showing(camera->targetTexture, Shader::Slide);
                slid->effectVector.x = 40.0f / 960;
                slid->state.depthTest = DepthTest::Always;
                slid->state.depthWrite = false;
                Draw(Quad(beyond, {980, 560}), slid);
            };
            // The first frame that reads the picture finds out what its pass leaves.
            Frames(2, frame);
            // Reading the screen may draw again what the frame kept.
            const int batches = Renderer::Current()->GetFrameWork().batches;
            return std::pair{ScreenImage().pixels, batches};
        };
        const auto [pixels, batches] = screen(true);
        const auto [drawnUnder, batchesDrawingUnder] = screen(false);
        EXPECT_TRUE(pixels == drawnUnder) << row.name;
        EXPECT_EQ(batches, batchesDrawingUnder - (row.hides ? 2 : 0)) << row.name;
    }
}

TEST_F(Drawing, PicturesThatShareNoPixelGatherIntoABatchEachAndOverlappingOnesKeepTheirOrder) {
    const TextureHandle red = TextureOf(1, {kRed});
    const TextureHandle green = TextureOf(1, {kGreen});
    struct Case {
        const char* name;
        std::vector<float> lefts;  ///< Of squares 10 wide, red and green by turns.
        int batches;
        std::vector<std::pair<int, Color32>> expected;  ///< Along the row y = 5.
    };
    for (const Case& row : {
             // Side by side, touching: one batch for each picture.
             Case{"apart", {0, 10, 20, 30, 40}, 2, {{5, kRed}, {15, kGreen}, {25, kRed}, {35, kGreen}, {45, kRed}}},
             // Each square lies half over the one before it.
             Case{"overlapping", {0, 5, 10}, 3, {{2, kRed}, {7, kGreen}, {12, kRed}, {17, kRed}}},
             // The second red may not join the first, as the green between lies under it.
             Case{"apart, then over", {0, 20, 25}, 3, {{5, kRed}, {15, kDark}, {22, kGreen}, {27, kRed}}},
         }) {
        Frame([&] {
            for (std::size_t at = 0; at < row.lefts.size(); ++at) {
                Draw(Quad({row.lefts[at], 0, 10, 10}), Showing(at % 2 == 0 ? red : green));
            }
        });
        for (const auto& [x, color] : row.expected) {
            EXPECT_EQ(VirtualPixel(x, 5), color) << row.name << " " << x;
        }
        EXPECT_EQ(Renderer::Current()->GetFrameWork().batches, row.batches) << row.name;
    }
}

TEST_F(Drawing, AModelCameraDrawsOverTheFrameWithTrueDepthAndCulling) {
    class Model : public Behaviour {
    public:
        Shader shader = Shader::Model;

    private:
        void OnPreRender() override {
            const auto draw = [this](Color32 color, Vec3 position, float turn, int queue) {
                const MaterialHandle material = Flat(color);
                material->SetShader(shader);
                material->renderQueue = queue;
                const Mat4 matrix = TrsMatrix(position, EulerRotation({0, turn, 0}), Vec3(1));
                Graphics::DrawMesh(Mesh::CreateQuad(2, 2), matrix, material, kOffscreenLayer);
            };
            draw(kGreen, {0, 0, 10}, 0, 1);
            draw(kRed, {2, 0, 20}, 0, 2);
            draw(kBlue, {0, 0, 5}, 180, 3);
        }
    };
    // The morphed and alternative model shaders draw alike.
    for (const Shader shader : {Shader::Model, Shader::ModelMorphed, Shader::ModelAlt, Shader::ModelAltMorphed}) {
        const SceneObjectHandle object = SceneObject::Create();
        object->AddComponent<Model>()->shader = shader;
        const CameraHandle camera = object->AddComponent<Camera>();
        camera->fieldOfView = 90;
        camera->clearFlags = ClearFlags::Nothing;
        camera->cullingMask = 1 << kOffscreenLayer;

        Frame([] { Draw(Quad({0, 0, 10, 10}), Flat(kBright)); });
        // A unit is 27 pixels at distance 10, and 13.5 at 20.
        EXPECT_EQ(Pixel(480 + 22, 270), kGreen);
        EXPECT_EQ(Pixel(480 + 35, 270), kRed);
        EXPECT_EQ(Pixel(480 - 35, 270), kDark);
        EXPECT_EQ(VirtualPixel(5, 5), kBright);
        DestroyNow(object);
    }
}

TEST_F(Drawing, AnImageEffectReceivesTheCamerasPicture) {
    class RedFilter : public Behaviour {
        bool HasImageEffect() const override { return true; }
        void OnRenderImage(const RenderTextureHandle& source, const RenderTextureHandle& destination) override {
            const MaterialHandle material = Material::Create(Shader::Blit);
            material->color = ToColor(kRed);
            Graphics::Blit(source, destination, material);
        }
    };
    Camera::Main()->GetSceneObject()->AddComponent<RedFilter>();
    Frame([] { Draw(Quad({0, 0, 100, 100}, {2, 2}), Showing(Quarters())); });
    EXPECT_EQ(QuartersOnScreen(), (std::array{kRed, kDark, kDark, kRed}));
}

TEST_F(Drawing, WideWindowsShowMoreWorldAndNarrowOnesGetBars) {
    const auto drawPicture = [] { Draw(Quad(kWholeScreen), Flat(kRed)); };
    InjectedInput::ResizeWindow(640, 270);
    Frame(drawPicture);
    EXPECT_EQ(CountPixelsOtherThan(kDark, {0, 100, 640, 1}), 480);

    InjectedInput::ResizeWindow(480, 480);
    Frame(drawPicture);
    EXPECT_EQ(ScreenImage().height, 270);
    EXPECT_EQ(CountPixelsOtherThan(kDark, {0, 100, 480, 1}), 480);
}

TEST_F(Drawing, BadDataIsReportedAndTheRestIsDrawn) {
    Frame([] {
        const MeshHandle broken = Quad({0, 0, 10, 10});
        broken->SetIndices(std::array{0, 1, 2, 4}, Topology::Quads);
        Draw(broken, Flat(kRed));

        const TextureHandle undecodable = Quarters();
        std::vector<std::uint8_t> file = EncodePng({1, 1, {kRed}});
        file.resize(file.size() / 2);
        EXPECT_FALSE(undecodable->LoadImage(file));
        Draw(Quad({10, 0, 10, 10}), Showing(undecodable));
        Draw(Quad({20, 0, 10, 10}), Flat(kGreen));
    });
    EXPECT_EQ(TakeErrorCount(), 2);
    EXPECT_EQ(CountPixelsOtherThan(kDark, kWholeScreen), 100);
}

/// What the process holds in memory now, from the kernel's own count of its resident pages.
std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t totalPages = 0;
    std::size_t residentPages = 0;
    statm >> totalPages >> residentPages;
    return residentPages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST_F(Drawing, TexturesLetGoOfEachFrameAreGivenBackWithoutAWindow) {
    // Each frame draws a picture of 4 MiB of its own and lets it go, as text, captures and fades do.
    constexpr int kSide = 1024;
    constexpr int kFramesDrawn = 120;
    const std::vector<Color32> pixels(static_cast<std::size_t>(kSide) * kSide, kGreen);
    const auto drawFreshPicture = [&] { Draw(Quad(kWholeScreen), Showing(TextureOf(kSide, pixels))); };
    App().SetRasterizing(true);
    Frames(10, drawFreshPicture);
    // Reading the screen waits for the driver, which then gives back what the frames in flight let go of.
    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kGreen));
    const int texturesBefore = GetLiveCounts().textures;
    const std::size_t residentBefore = ResidentBytes();

    Frames(kFramesDrawn, drawFreshPicture);

    EXPECT_TRUE(ColorNear(VirtualPixel(480, 270), kGreen));
    EXPECT_EQ(GetLiveCounts().textures, texturesBefore);
    // Held on to, they would come to 480 MiB; given back, what is left is the driver's and the heap's slack,
    // which grows with the load on the machine.
    constexpr std::size_t kMostGrowth = 240 << 20;
    EXPECT_LT(ResidentBytes(), residentBefore + kMostGrowth);
}

class Text : public Drawing {
protected:
    /// Draws from a pen on the baseline.
    void DrawText(std::u32string_view text, Vec2 pen) {
        for (const char32_t character : text) {
            const Glyph glyph = _font->GetGlyph(character);
            const MeshHandle mesh =
                Quad({pen.x + glyph.rect.x, pen.y - glyph.rect.y, glyph.rect.width, -glyph.rect.height});
            mesh->uv = {glyph.uvTopLeft, glyph.uvBottomLeft, glyph.uvBottomRight, glyph.uvTopRight};
            mesh->colors.assign(4, kGreen);
            Draw(mesh, Showing(_font->GetTexture(), Shader::Text));
            pen.x += glyph.advance - 1;
        }
    }

    FontHandle _font = Font::Load();
};

TEST_F(Text, StandsUprightOnItsBaselineInEnglishAndJapanese) {
    Frame([&] {
        DrawText(U"L", {100, 100});
        DrawText(U"Emberroad: a lantern at dusk. 灯りの街道へ、ようこそ！", {100, 200});
    });
    Screenshot("engine_text");
    // The foot of the L is wider than its top, and nothing hangs below it.
    EXPECT_GT(CountPixelsOtherThan(kDark, {100, 99, 30, 1}), 2 * CountPixelsOtherThan(kDark, {100, 85, 30, 1}));
    EXPECT_EQ(CountPixelsOtherThan(kDark, {100, 101, 30, 10}), 0);
    EXPECT_EQ(Pixel(108, 99), kGreen);

    EXPECT_EQ(_font->GetGlyph(U'灯').advance, 31);
    EXPECT_EQ(_font->GetAdvance(U'\n'), 1);
}

TEST_F(Drawing, AScreenshotIsWrittenABandOfRowsAtATimeAndShowsTheScreenOpaque) {
    Frame([&] {
        Draw(Quad({100, 300, 300, 200}), Flat(kRed));
        Draw(Quad({600, 100, 200, 80}), Flat({0, 0, 255, 128}));
    });
    const Image screen = ScreenImage();
    const TemporaryFolder folder;
    const std::string path = (folder.Path() / "screenshot.png").string();
    ember::test::TakeLargestAllocation();
    App().SaveScreenshot(path);
    const std::size_t largest = ember::test::TakeLargestAllocation();
    const std::size_t screenBytes = screen.pixels.size() * sizeof(Color32);
    // A band and one chunk of the file, where the whole screen and the whole file were held before.
    EXPECT_LT(largest, screenBytes / 8) << largest << " bytes at once for a screen of " << screenBytes;
    const std::optional<Image> read = DecodeImage(ReadFile(path).value());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, screen.width);
    EXPECT_EQ(read->height, screen.height);
    EXPECT_TRUE(read->pixels == screen.pixels);
    EXPECT_EQ(read->At(200, 400), kRed);
    EXPECT_EQ(read->At(700, 140).a, 255);
}

/// What the allocator has handed out, in its small blocks and its mapped ones.
std::size_t HeapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

TEST(FontFile, TheTypefaceReadsItsFileAsItsGlyphsNeedItAndNeverHoldsItWhole) {
    const std::size_t fileBytes =
        std::filesystem::file_size(folders::Content() / ResourcePath(ResourceKind::Font, Font::kDefaultName));
    ASSERT_GT(fileBytes, 1u << 20);
    const std::size_t before = HeapInUse();
    FontHandle font = Font::Load();
    for (const char32_t character : std::u32string_view(U"Emberroad: a lantern at dusk. 灯りの街道へ、ようこそ！")) {
        font->GetGlyph(character);
    }
    const std::size_t held = HeapInUse() - before;
    // The typeface's own tables and the glyphs' strip of texture, which together are less than the file.
    EXPECT_LT(held, fileBytes) << held << " bytes held for a file of " << fileBytes;
    EXPECT_EQ(font->GetGlyph(U'灯').advance, 31);
    EXPECT_TRUE(font->HasGlyph(U'L'));
    EXPECT_EQ(Font::Load("fonts/none"), nullptr);
}

TEST_F(Text, TheTextureGrowsOnlyAsItsRowsFillAndTextLaidOutBeforeItGrewStillDraws) {
    constexpr std::u32string_view kLine = U"Emberroad: a lantern at dusk, 0123456789!";
    Frame([&] { DrawText(kLine, {100, 100}); });
    const std::vector<Color32> before = ScreenImage().pixels;
    // English keeps to a strip of 256 KiB, where a square would take 4 MiB here and again on the device.
    const TextureHandle texture = _font->GetTexture();
    EXPECT_EQ(texture->GetWidth(), 2048);
    EXPECT_EQ(texture->GetHeight(), 128);
    EXPECT_EQ(texture->GetStoredBytes().size(), 2048u * 128);

    char32_t next = U'一';
    Frame([&] {
        DrawText(kLine, {100, 100});
        for (int count = 0; count < 200; ++count) {
            _font->GetGlyph(next++);
        }
    });
    EXPECT_GT(texture->GetHeight(), 128);
    EXPECT_TRUE(ScreenImage().pixels == before);
    EXPECT_EQ(_font->GetTexture(), texture);
}

TEST_F(Text, SurvivesMoreCharactersThanTheTextureHolds) {
    Frame([&] { DrawText(U"道", {100, 100}); });
    const std::vector<Color32> before = ScreenImage().pixels;
    char32_t next = U'一';
    Frames(5, [&] {
        for (int count = 0; count < 400; ++count) {
            EXPECT_GT(_font->GetGlyph(next++).rect.width, 0);
        }
    });
    Frame([&] { DrawText(U"道", {100, 100}); });
    EXPECT_TRUE(ScreenImage().pixels == before);
}

}  // namespace
}  // namespace engine
