#include "engine/graphics/renderer/programs.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include "engine/app/fatal_error.h"

namespace engine {
namespace {

constexpr const char* kVertexSource = R"(
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 uvs;
layout(location = 2) in vec4 color;
out vec2 uv;
out vec2 secondUv;
out vec4 tint;

void main() {
    gl_Position = position;
    uv = uvs.xy;
    secondUv = uvs.zw;
    tint = color;
}
)";

// GetEffectValues says what each effect finds in `values`.
constexpr const char* kFragmentSource = R"(
#define WAVE 1
#define SWIRL 2
#define MOSAIC 3
#define STREAK 4
#define RIPPLE 5
#define RIPPLE_ROWS 6
#define SLIDE 7
#define WHITEN 8
#define SPLIT_AT_COLUMN 9
#define SHIFT_BELOW_ROW 10
#define SHEET 1
#define MASK 2

precision highp float;
uniform sampler2D mainTexture;
uniform sampler2D paletteTexture;
uniform sampler2D secondTexture;
uniform vec4 values[3];
in vec2 uv;
in vec2 secondUv;
in vec4 tint;
out vec4 result;

const float kTurn = 6.2831853;
const float kRipplesPerPicture = 12.0;
const float kSlideRowTexels = 2.0;
const float kStreakLength = 0.25;
const int kStreakSamples = 8;

float Wave(vec4 wave, float along) {
    return wave.y * sin(kTurn * (wave.x * along + wave.z));
}

vec2 Bend(vec2 at) {
#if EFFECT == SWIRL
    vec2 stretch = vec2(values[2].w, 1.0);
    vec2 arm = (at - values[2].xy) * stretch;
    float angle = kTurn * values[2].z * max(0.0, 1.0 - length(arm));
    at = values[2].xy + mat2(cos(angle), sin(angle), -sin(angle), cos(angle)) * arm / stretch;
#endif
#if EFFECT == WAVE || EFFECT == SWIRL
    at += vec2(Wave(values[0], at.y), Wave(values[1], at.x));
#elif EFFECT == MOSAIC
    at = (floor(at / values[0].xy) + 0.5) * values[0].xy;
#elif EFFECT == RIPPLE
    vec2 stretch = vec2(values[0].y, 1.0);
    vec2 arm = (at - 0.5) * stretch;
    float reach = max(length(arm), 0.0001);
    at += arm / reach / stretch * values[0].x * sin(kTurn * kRipplesPerPicture * reach);
#elif EFFECT == RIPPLE_ROWS
    at.x += values[0].x / values[0].y * sin(kTurn * kRipplesPerPicture * at.y);
#elif EFFECT == SLIDE
    at.x += values[0].x * (mod(floor(at.y * values[0].w / kSlideRowTexels), 2.0) * 2.0 - 1.0);
#elif EFFECT == SPLIT_AT_COLUMN
    if (at.x >= values[0].x) at.y -= values[0].y;
#elif EFFECT == SHIFT_BELOW_ROW
    if (at.y >= values[0].y) at.x -= values[0].x;
#endif
    return at;
}

vec4 Look(vec2 at) {
#if !TEXTURED
    return vec4(1.0);
#elif PALETTED
    return texture(paletteTexture, vec2(texture(mainTexture, at).a * (255.0 / 256.0) + 0.5 / 256.0, 0.5));
#else
    return texture(mainTexture, at);
#endif
}

void main() {
#if SECOND == SHEET
    if (texture(secondTexture, secondUv).a == 0.0) discard;
#endif

#if EFFECT == STREAK
    vec2 stride = (values[0].xy - uv) * values[0].z * kStreakLength / float(kStreakSamples);
    vec4 color = vec4(0.0);
    for (int i = 0; i < kStreakSamples; ++i) {
        color += Look(uv + stride * float(i)) / float(kStreakSamples);
    }
#else
    vec4 color = Look(Bend(uv));
#endif

#if EFFECT == WHITEN
    color.rgb = mix(color.rgb, vec3(1.0), values[0].x);
#endif
#if SECOND == MASK
    color *= texture(secondTexture, secondUv);
#endif
    result = color * tint;
#if DISCARDS
    if (result.a <= 0.0) discard;
#endif
}
)";

constexpr int kLogLength = 512;

GLuint Attach(GLuint program, GLenum stage, const std::string& header, const char* body) {
    const GLuint shader = glCreateShader(stage);
    const std::array sources = {header.c_str(), body};
    glShaderSource(shader, sources.size(), sources.data(), nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_FALSE) {
        std::array<char, kLogLength> log{};
        glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
        throw FatalError(fmt::format("the graphics driver cannot compile a shader: {}", log.data()));
    }
    glAttachShader(program, shader);
    glDeleteShader(shader);
    return shader;
}

}  // namespace

void Programs::Use(const ProgramKey& key, const std::array<Vec4, 3>& effectValues) {
    auto found = _programs.find(key);
    if (found == _programs.end()) {
        found = _programs.emplace(key, Build(key)).first;
    }
    glUseProgram(found->second.name);
    if (key.effect != Effect::None) {
        glUniform4fv(found->second.effectValues, effectValues.size(), &effectValues[0].x);
    }
}

Programs::Program Programs::Build(const ProgramKey& key) {
    const std::string header = fmt::format(
        "#version 300 es\n#define TEXTURED {:d}\n#define PALETTED {:d}\n#define DISCARDS {:d}\n"
        "#define SECOND {}\n#define EFFECT {}\n",
        key.textured, key.paletted, key.discards, static_cast<int>(key.second), static_cast<int>(key.effect));
    const GLuint program = glCreateProgram();
    const GLuint vertex = Attach(program, GL_VERTEX_SHADER, header, kVertexSource);
    const GLuint fragment = Attach(program, GL_FRAGMENT_SHADER, header, kFragmentSource);
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_FALSE) {
        throw FatalError("the graphics driver cannot link a shader");
    }

    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "mainTexture"), static_cast<int>(TextureUnit::Main));
    glUniform1i(glGetUniformLocation(program, "paletteTexture"), static_cast<int>(TextureUnit::Palette));
    glUniform1i(glGetUniformLocation(program, "secondTexture"), static_cast<int>(TextureUnit::Second));
    return {program, glGetUniformLocation(program, "values")};
}

}  // namespace engine
