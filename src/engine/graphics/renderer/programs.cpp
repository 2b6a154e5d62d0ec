#include "engine/graphics/renderer/programs.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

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

// GetEffectValues says what each effect finds in `values`. IS(kind), which the header defines, holds for the effect
// drawn: it is false for every effect that the program leaves out, so that the compiler drops their code.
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
#if PICKS_EFFECT
uniform int effect;
#endif
#if PICKS_DISCARD
uniform bool discardsClear;
#endif
#if PICKS_PALETTE
uniform bool looksUpPalette;
#endif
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
    if (IS(SWIRL)) {
        vec2 stretch = vec2(values[2].w, 1.0);
        vec2 arm = (at - values[2].xy) * stretch;
        float angle = kTurn * values[2].z * max(0.0, 1.0 - length(arm));
        at = values[2].xy + mat2(cos(angle), sin(angle), -sin(angle), cos(angle)) * arm / stretch;
    }
    if (IS(WAVE) || IS(SWIRL)) {
        at += vec2(Wave(values[0], at.y), Wave(values[1], at.x));
    } else if (IS(MOSAIC)) {
        at = (floor(at / values[0].xy) + 0.5) * values[0].xy;
    } else if (IS(RIPPLE)) {
        vec2 stretch = vec2(values[0].y, 1.0);
        vec2 arm = (at - 0.5) * stretch;
        float reach = max(length(arm), 0.0001);
        at += arm / reach / stretch * values[0].x * sin(kTurn * kRipplesPerPicture * reach);
    } else if (IS(RIPPLE_ROWS)) {
        at.x += values[0].x / values[0].y * sin(kTurn * kRipplesPerPicture * at.y);
    } else if (IS(SLIDE)) {
        at.x += values[0].x * (mod(floor(at.y * values[0].w / kSlideRowTexels), 2.0) * 2.0 - 1.0);
    } else if (IS(SPLIT_AT_COLUMN)) {
        if (at.x >= values[0].x) at.y -= values[0].y;
    } else if (IS(SHIFT_BELOW_ROW)) {
        if (at.y >= values[0].y) at.x -= values[0].x;
    }
    return at;
}

vec4 Look(vec2 at) {
#if !TEXTURED
    return vec4(1.0);
#elif PALETTED
#if PICKS_PALETTE
    if (!looksUpPalette) return texture(mainTexture, at);
#endif
    return texture(paletteTexture, vec2(texture(mainTexture, at).a * (255.0 / 256.0) + 0.5 / 256.0, 0.5));
#else
    return texture(mainTexture, at);
#endif
}

void main() {
#if SECOND == SHEET
    if (texture(secondTexture, secondUv).a == 0.0) discard;
#endif

    // A streak averages its samples along the way to its centre; every other effect looks once, where Bend puts it.
    int samples = 1;
    vec2 at = uv;
    vec2 stride = vec2(0.0);
    if (IS(STREAK)) {
        samples = kStreakSamples;
        stride = (values[0].xy - uv) * values[0].z * kStreakLength / float(kStreakSamples);
    } else {
        at = Bend(uv);
    }
    vec4 color = vec4(0.0);
    for (int i = 0; i < samples; ++i) {
        color += Look(at + stride * float(i)) / float(samples);
    }

    if (IS(WHITEN)) {
        color.rgb = mix(color.rgb, vec3(1.0), values[0].x);
    }
#if SECOND == MASK
    color *= texture(secondTexture, secondUv);
#endif
    result = color * tint;
#if DISCARDS
    if (result.a <= 0.0) discard;
#elif PICKS_DISCARD
    if (discardsClear && result.a <= 0.0) discard;
#endif
}
)";

constexpr int kLogLength = 512;

constexpr int kLastEffect = static_cast<int>(Effect::ShiftBelowRow);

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

/// Which of the programs that hold effects draws this one: those that only move or whiten the picture share one, those
/// that curve it with sines another, and the wave, which battles and waved map layers draw in frame after frame, and
/// the streak, which looks many times, have their own. Each costs what its effects cost together, so that a cheap or
/// a frequent effect never pays for a dear one.
EffectFamily FamilyOf(Effect effect) {
    switch (effect) {
        case Effect::None:
            return EffectFamily::None;
        case Effect::Mosaic:
        case Effect::Slide:
        case Effect::Whiten:
        case Effect::SplitAtColumn:
        case Effect::ShiftBelowRow:
            return EffectFamily::Shifts;
        case Effect::Wave:
            return EffectFamily::Waves;
        case Effect::Swirl:
        case Effect::Ripple:
        case Effect::RippleRows:
            return EffectFamily::Curves;
        case Effect::Streak:
            return EffectFamily::Streaks;
    }
    return EffectFamily::None;
}

/// The lines that tell the fragment shader which effects its program holds: IS(kind) is false for the others, and
/// where the family has more than one, the uniform `effect` says which is drawn.
std::string EffectLines(EffectFamily family) {
    std::vector<int> members;
    for (int effect = 1; effect <= kLastEffect; ++effect) {
        if (FamilyOf(static_cast<Effect>(effect)) == family && family != EffectFamily::None) {
            members.push_back(effect);
        }
    }
    if (members.empty()) {
        return "#define PICKS_EFFECT 0\n#define IS(kind) false\n";
    }
    if (members.size() == 1) {
        return fmt::format("#define PICKS_EFFECT 0\n#define IS(kind) (kind == {})\n", members.front());
    }
    std::string any;
    for (const int member : members) {
        any += fmt::format("{}kind == {}", any.empty() ? "" : " || ", member);
    }
    return fmt::format("#define PICKS_EFFECT 1\n#define IS(kind) (({}) && effect == kind)\n", any);
}

}  // namespace

const Programs::Program& Programs::Find(const ProgramKey& key) {
    ProgramKey shared = key;
    shared.effect = Effect::None;
    // A lookup in a sheet may discard already, so leaving out clear pixels too costs those draws next to nothing.
    const bool picksDiscard = key.second == SecondLookup::Sheet;
    shared.discards = key.discards && !picksDiscard;
    // Nearly every page of tiles is kept as indices; the few of many colours are drawn by the same program.
    const bool picksPalette = FoldsPalette(key);
    shared.paletted = key.paletted || picksPalette;
    const EffectFamily family = FamilyOf(key.effect);
    auto found = _programs.find({shared, family});
    if (found == _programs.end()) {
        GLint current = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        found = _programs.emplace(std::pair{shared, family}, Build(shared, family, picksDiscard, picksPalette)).first;
        glUseProgram(static_cast<GLuint>(current));
        _compilerHeld = true;
    }
    return found->second;
}

void Programs::Use(const ProgramKey& key, const std::array<Vec4, 3>& effectValues) {
    const Program& program = Find(key);
    glUseProgram(program.name);
    if (key.second == SecondLookup::Sheet) {
        glUniform1i(program.discards, key.discards ? 1 : 0);
    }
    if (FoldsPalette(key)) {
        glUniform1i(program.paletted, key.paletted ? 1 : 0);
    }
    if (FamilyOf(key.effect) != EffectFamily::None) {
        glUniform1i(program.effect, static_cast<int>(key.effect));
        glUniform4fv(program.effectValues, effectValues.size(), &effectValues[0].x);
    }
}

void Programs::BuildAhead(const ProgramKey& key) {
    Find(key);
}

void Programs::ReleaseCompiler() {
    if (std::exchange(_compilerHeld, false)) {
        glReleaseShaderCompiler();
    }
}

bool Programs::FoldsPalette(const ProgramKey& key) {
    return key.textured && key.second == SecondLookup::Sheet;
}

Programs::Program Programs::Build(const ProgramKey& key, EffectFamily family, bool picksDiscard, bool picksPalette) {
    const std::string header =
        fmt::format(
            "#version 300 es\n#define TEXTURED {:d}\n#define PALETTED {:d}\n#define DISCARDS {:d}\n#define "
            "PICKS_DISCARD {:d}\n#define PICKS_PALETTE {:d}\n#define SECOND {}\n",
            key.textured, key.paletted, key.discards, picksDiscard, picksPalette, static_cast<int>(key.second)) +
        EffectLines(family);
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
    return {program, glGetUniformLocation(program, "values"), glGetUniformLocation(program, "effect"),
            glGetUniformLocation(program, "discardsClear"), glGetUniformLocation(program, "looksUpPalette")};
}

}  // namespace engine
