// What a frame costs at the least, and what the engine adds to that. Other figures are read as ratios to Frame/Floor.

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/app/application.h"
#include "engine/graphics/graphics.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"

namespace {

using namespace engine;

// Times two ways of filling the screen on an offscreen Application, which has to exist first
// because everything else uses its context. Floor goes round the engine's drawing: it sets up its
// own program, textures and buffer, then uploads and draws one vertex array a frame. Sprites goes
// through Application::Step, whose callback builds a mesh and clones a material for each quad.
// Both call glFinish inside the loop, so the time covers the drawing and not just its submission.
constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr int kTileSide = 18;
constexpr int kTileLayers = 3;
// Fourteen tiles of 18 take 252 of the sheet's 256 texels; a fifteenth would run over the edge.
constexpr int kSheetTiles = 14;
constexpr int kSheetSide = 256;
constexpr int kPaletteSize = 256;
constexpr int kSpriteCount = 2000;
constexpr int kSpriteSide = 32;

constexpr const char* kFloorVertexShader = R"(#version 300 es
layout(location = 0) in vec4 corner;
out vec2 uv;
void main() { gl_Position = vec4(corner.xy, 0.0, 1.0); uv = corner.zw; })";

// The sheet's red channel is an index into the palette: byte 128 reads entry 128. The 0.5 is the
// middle of the palette's single row.
constexpr const char* kFloorFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D sheet;
uniform sampler2D palette;
in vec2 uv;
out vec4 result;
void main() { result = texture(palette, vec2(texture(sheet, uv).r, 0.5)); })";

/// Bytes without a pattern that a renderer could take a short cut on.
std::vector<std::uint8_t> Noise(int count) {
    std::vector<std::uint8_t> bytes(count);
    for (std::uint32_t index = 0; index < bytes.size(); ++index) {
        // The unsigned product wraps at 32 bits and its top byte is kept, so the bytes begin 0,
        // 158, 60, 218 and are the same in every run.
        bytes[index] = static_cast<std::uint8_t>(index * 2654435761U >> 24);
    }
    return bytes;
}

void UseFloorProgram() {
    const GLuint program = glCreateProgram();
    for (const auto& [stage, source] :
         {std::pair{GL_VERTEX_SHADER, kFloorVertexShader}, {GL_FRAGMENT_SHADER, kFloorFragmentShader}}) {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
    }
    glLinkProgram(program);
    glUseProgram(program);
    // Sets the program in use, so it must follow glUseProgram. The sheet sampler keeps its initial
    // unit 0, which matches the units that Floor binds.
    glUniform1i(glGetUniformLocation(program, "palette"), 1);
}

void BindNoiseTexture(GLenum unit, GLint storage, GLenum format, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Four bytes a texel are enough for either format; GL_RED reads only the first quarter of
    // them.
    glTexImage2D(GL_TEXTURE_2D, 0, storage, width, height, 0, format, GL_UNSIGNED_BYTE,
                 Noise(width * height * 4).data());
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete. Nearest sampling also keeps two neighbouring indices from mixing into a third
    // colour.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

/// Two triangles a tile: clip x and y, then u and v.
std::vector<Vec4> TileCorners() {
    // 960 / 18 gives 53 whole tiles, and one more covers the rest of the width. The 30 rows fit
    // exactly, so three layers make 4860 tiles and 29160 vertices.
    constexpr int kColumns = kWidth / kTileSide + 1;
    constexpr int kRows = kHeight / kTileSide;
    std::vector<Vec4> corners;
    for (int tile = 0; tile < kTileLayers * kRows * kColumns; ++tile) {
        // The row wraps at the end of a layer: tile 1700 is in the second layer, at column 26 of
        // row 1, and shows cell 6, 9 of the sheet.
        const Vec2 place(tile % kColumns, tile / kColumns % kRows);
        const Vec2 cell(tile % kSheetTiles, tile / kSheetTiles % kSheetTiles);
        for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 0), Vec2(1, 1), Vec2(0, 1)}) {
            // Pixels 0 to 960 map to clip -1 to 1; the last column ends at pixel 972 and is cut
            // off by the viewport.
            corners.emplace_back((place + corner) * float{kTileSide} / Vec2(kWidth, kHeight) * 2.0f - 1.0f,
                                 (cell + corner) * float{kTileSide} / float{kSheetSide});
        }
    }
    return corners;
}

/// Three full layers of blended palette tiles, in one bare GL call.
void Floor(benchmark::State& state) {
    // The application only lends its context, with the screen bound as the target.
    Application application({.offscreen = true});
    // No step follows this one, so the GL state set below stays in force through the whole loop.
    application.Step();
    UseFloorProgram();
    BindNoiseTexture(GL_TEXTURE0, GL_R8, GL_RED, kSheetSide, kSheetSide);
    BindNoiseTexture(GL_TEXTURE1, GL_RGBA8, GL_RGBA, kPaletteSize, 1);
    std::array<GLuint, 2> names{};
    glGenVertexArrays(1, &names[0]);
    glBindVertexArray(names[0]);
    glGenBuffers(1, &names[1]);
    glBindBuffer(GL_ARRAY_BUFFER, names[1]);
    glEnableVertexAttribArray(0);
    // Records the buffer bound at this moment, so the bind must come first. The loop refills that
    // same buffer, which keeps the pointer valid.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const std::vector<Vec4> corners = TileCorners();

    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, std::ssize(corners) * sizeof(Vec4), corners.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(corners.size()));
        glFinish();
    }
    // GL keeps an error until it is read, so one check here covers the set-up and every frame
    // without adding to the timing.
    if (glGetError() != GL_NO_ERROR) {
        state.SkipWithError("a GL call failed");
    }
}

void DrawSprite(const Material& model, int x, int y) {
    constexpr float kSide = kSpriteSide;
    const MeshHandle mesh = Mesh::Create();
    mesh->vertices = {{0, 0, 0}, {0, -kSide, 0}, {kSide, -kSide, 0}, {kSide, 0, 0}};
    mesh->uv = {{0, 0}, {0, kSide}, {kSide, kSide}, {kSide, 0}};
    mesh->SetIndices(std::array{0, 1, 2, 3}, Topology::Quads);
    // Turns a top-left pixel position into a centred one with y upwards: 0, 0 becomes -480, 270,
    // and the quad hangs down from there.
    Graphics::DrawMesh(mesh, TranslationMatrix({x - kWidth / 2, kHeight / 2 - y, 0}), model.Clone());
}

/// Moving quads, each with a mesh and a material made in that frame, as the drawing layer makes them.
void Sprites(benchmark::State& state) {
    Application application({.offscreen = true});
    const MaterialHandle model = Material::Create(Shader::Textured);
    model->state.depthTest = DepthTest::Always;
    model->state.depthWrite = false;
    model->mainTexture = Texture::Create(kSpriteSide, kSpriteSide);
    model->mainTexture->filterMode = FilterMode::Point;
    model->mainTexture->LoadRawData(Noise(kSpriteSide * kSpriteSide * 4));
    int frame = 0;
    // Holds model and frame by reference, so the application may step only while both are alive.
    application.SetFrameCallback([&] {
        ++frame;
        for (int sprite = 0; sprite < kSpriteCount; ++sprite) {
            // Each quad moves one pixel right and down a frame, and the remainder keeps it wholly
            // on the screen: sprite 100 is at 917, 221 in frame 1 and at 918, 222 in frame 2.
            DrawSprite(*model, (sprite * 37 + frame) % (kWidth - kSpriteSide),
                       (sprite * 53 + frame) % (kHeight - kSpriteSide));
        }
    });
    application.Step();

    for (auto _ : state) {
        application.Step();
        glFinish();
    }
}

// RatioReporter finds the floor by the start of this name; under another name no ratios would be
// printed.
BENCHMARK(Floor)->Name("Frame/Floor")->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Sprites)->Name("Frame/Sprites")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
