/*
 * Reduces a batch's draw settings to a canonical combination, so that draws differing only in ways
 * that change nothing compare and hash alike. A combination is taken from a batch, or read from
 * seven space-separated text fields, and both paths rely on the same normalising of the render
 * state: the first applies it, the second refuses text that it would alter. From there a
 * combination becomes either a 64-bit code for set lookups or text again. The code can be taken
 * only from a normalised state, since it needs both alpha blend factors filled in. Malformed text
 * ends in a DataError.
 */
#include "engine/graphics/renderer/draw_combination.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <vector>

#include "engine/graphics/renderer/programs.h"
#include "engine/platform/errors.h"

namespace engine {
namespace {

// The highest numbers that parsing accepts for each enum. An enumerator added above one of these
// is refused in text until the constant names it, and it must also still fit the bits that Code
// gives its field.
constexpr int kMostBlendFactor = static_cast<int>(BlendFactor::OneMinusSrcAlpha);
constexpr int kMostBlendOp = static_cast<int>(BlendOp::ReverseSubtract);
constexpr int kMostDepthTest = static_cast<int>(DepthTest::Always);
constexpr int kMostSecondLookup = static_cast<int>(SecondLookup::Mask);
constexpr int kMostEffect = static_cast<int>(Effect::ShiftBelowRow);

bool IsPowerOfTwo(int side) {
    // A side of 256 has one bit set and counts, 96 has two and does not; 0 has none, so it is not
    // a power of two either.
    return std::has_single_bit(static_cast<unsigned>(side));
}

/// Index textures are never filtered: halfway between two indices lies an unrelated colour.
bool HoldsIndices(TextureUnit unit, const ProgramKey& program) {
    switch (unit) {
        case TextureUnit::Main:
            return program.paletted;
        case TextureUnit::Palette:
            return true;
        case TextureUnit::Second:
            return program.second == SecondLookup::Sheet;
    }
    // Reached only by a unit that is none of the three cases.
    return false;
}

// Describes a texture by how it is sampled, not by which texture it is, so two sheets of the same
// kind give the same result. An empty handle gives nothing. For a unit that holds indices the
// texture's own filter mode is overridden with Point, so changing that mode does not make a new
// combination.
std::optional<SampledTexture> SamplingOf(const TextureHandle& texture, TextureUnit unit, const ProgramKey& program) {
    if (!texture) {
        return std::nullopt;
    }
    return SampledTexture{
        .alphaOnly = texture->GetFormat() == TextureFormat::Alpha8,
        .filter = HoldsIndices(unit, program) ? FilterMode::Point : texture->filterMode,
        .wrap = texture->wrapMode,
        .powerOfTwoWidth = IsPowerOfTwo(texture->GetWidth()),
        .powerOfTwoHeight = IsPowerOfTwo(texture->GetHeight()),
    };
}

/// Appends `width` bits to a code.
class BitPacker {
public:
    // The value must be below 2 to the power of `width`: nothing is masked, so a larger one would
    // overwrite bits of the fields put before it. Putting 1 in one bit and then 2 in two bits
    // gives binary 110, or 6.
    void Put(unsigned value, int width) { _code = (_code << width) | value; }
    std::uint64_t Code() const { return _code; }

private:
    std::uint64_t _code = 0;
};

// Takes the whole text as well as the reason, which is why the parsing helpers pass `whole` along:
// the message then quotes the full combination and not just the part that failed.
[[noreturn]] void Refuse(std::string_view text, std::string_view why) {
    throw DataError(fmt::format("\"{}\" is not a draw combination: {}", text, why));
}

// Cuts at every separator, so the result has one part more than there are separators. Empty text
// gives one empty part, and two separators in a row give an empty part between them, which makes
// the callers' counts fail on a doubled space. The parts are views into `text` and last only as
// long as it does.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t end = text.find(separator);
        parts.push_back(text.substr(0, end));
        if (end == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(end + 1);
    }
}

// Accepts a part only if all of it is one number within 0 and `most`. An empty part, a leading
// plus or space, and a number too large for an int come back as an error from from_chars; "3x"
// parses as 3 but stops before the end; "-1" parses and fails the range check.
int ParseNumber(std::string_view whole, std::string_view part, int most) {
    int value = -1;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc() || end != part.data() + part.size() || value < 0 || value > most) {
        Refuse(whole, fmt::format("\"{}\" is not a number from 0 to {}", part, most));
    }
    return value;
}

BlendFactor ParseFactor(std::string_view whole, std::string_view part) {
    const int value = ParseNumber(whole, part, kMostBlendFactor);
    // 9 is a factor that only a source may use, and no material does.
    if (value == 9) {
        Refuse(whole, "blend factor 9 is not drawn with");
    }
    return static_cast<BlendFactor>(value);
}

std::string FormatProgram(const ProgramKey& program) {
    std::string flags;
    flags += program.textured ? "T" : "";
    flags += program.paletted ? "P" : "";
    flags += program.discards ? "D" : "";
    return fmt::format("{}/{}/{}", flags.empty() ? "-" : flags, static_cast<int>(program.second),
                       static_cast<int>(program.effect));
}

ProgramKey ParseProgram(std::string_view whole, std::string_view part) {
    const std::vector<std::string_view> fields = Split(part, '/');
    if (fields.size() != 3) {
        Refuse(whole, "the program has three parts");
    }
    ProgramKey program;
    if (fields[0] != "-") {
        for (const char flag : fields[0]) {
            // Any letter other than T and P picks `discards` here, so the check below must reject
            // unknown letters before the flag is set. Since a flag that is already set is refused
            // too, "TT" fails, while "PT" reads the same as "TP".
            bool& set = flag == 'T' ? program.textured : flag == 'P' ? program.paletted : program.discards;
            if ((flag != 'T' && flag != 'P' && flag != 'D') || set) {
                Refuse(whole, "the program's flags are T, P and D, once each");
            }
            set = true;
        }
    }
    program.second = static_cast<SecondLookup>(ParseNumber(whole, fields[1], kMostSecondLookup));
    program.effect = static_cast<Effect>(ParseNumber(whole, fields[2], kMostEffect));
    return program;
}

// Writes five letters in the order that ParseTexture expects. An alpha-only, point-filtered,
// clamped texture of 256 by 100 becomes "apc2n".
std::string FormatTexture(const std::optional<SampledTexture>& texture) {
    if (!texture) {
        return "-";
    }
    return fmt::format("{}{}{}{}{}", texture->alphaOnly ? 'a' : 'c', texture->filter == FilterMode::Point ? 'p' : 'b',
                       texture->wrap == WrapMode::Repeat ? 'r' : 'c', texture->powerOfTwoWidth ? '2' : 'n',
                       texture->powerOfTwoHeight ? '2' : 'n');
}

std::optional<SampledTexture> ParseTexture(std::string_view whole, std::string_view part) {
    if (part == "-") {
        return std::nullopt;
    }
    // The letters allowed at each position, the first of each pair being the one that sets `first`
    // to true. Position matters: in "cbcn2" the first c means not alpha-only and the second means
    // Clamp. The pairs must stay in step with FormatTexture.
    constexpr std::array<std::string_view, 5> kChoices = {"ac", "pb", "rc", "2n", "2n"};
    if (part.size() != kChoices.size()) {
        Refuse(whole, "a texture is five letters or -");
    }
    std::array<bool, kChoices.size()> first{};
    for (std::size_t at = 0; at < kChoices.size(); ++at) {
        if (kChoices[at].find(part[at]) == std::string_view::npos) {
            Refuse(whole, fmt::format("a texture's letter {} is one of \"{}\"", at + 1, kChoices[at]));
        }
        first[at] = part[at] == kChoices[at][0];
    }
    return SampledTexture{
        .alphaOnly = first[0],
        .filter = first[1] ? FilterMode::Point : FilterMode::Bilinear,
        .wrap = first[2] ? WrapMode::Repeat : WrapMode::Clamp,
        .powerOfTwoWidth = first[3],
        .powerOfTwoHeight = first[4],
    };
}

}  // namespace

// Rewrites a state so that settings with the same outcome become equal: unset alpha factors take
// the colour factors, and depth is switched off where it can neither reject a pixel nor be
// written, or where the target has none. Culling is dropped from the comparison by fixing it to
// Off. Applying it to its own result changes nothing, which ParseDrawCombination uses as its test.
RenderState DrawCombination::Effective(const RenderState& state, bool targetHasDepth) {
    RenderState effective = state;
    effective.sourceAlphaBlend = state.sourceAlphaBlend.value_or(state.sourceBlend);
    effective.destinationAlphaBlend = state.destinationAlphaBlend.value_or(state.destinationBlend);
    effective.cull = CullMode::Off;
    const bool ignoresDepth =
        state.depthTest == DepthTest::Disabled || (state.depthTest == DepthTest::Always && !state.depthWrite);
    if (ignoresDepth || !targetHasDepth) {
        effective.depthTest = DepthTest::Disabled;
        effective.depthWrite = false;
    }
    return effective;
}

// Records only the textures that the program samples. A palette left in a batch whose program is
// not paletted is ignored, and so does not make a second combination of the same draw.
DrawCombination DrawCombination::Of(const BatchState& batch, bool targetHasDepth) {
    const ProgramKey& program = batch.program;
    DrawCombination combination{
        .program = program,
        .state = Effective(batch.state, targetHasDepth),
        .lines = batch.lines,
        .targetHasDepth = targetHasDepth,
    };
    if (program.textured) {
        combination.textures[0] = SamplingOf(batch.mainTexture, TextureUnit::Main, program);
    }
    if (program.paletted) {
        combination.textures[1] = SamplingOf(batch.paletteTexture, TextureUnit::Palette, program);
    }
    if (program.second != SecondLookup::None) {
        combination.textures[2] = SamplingOf(batch.secondTexture, TextureUnit::Second, program);
    }
    return combination;
}

// Packs every field at a fixed width, 52 bits in all: 9 for the program, 16 for the blend factors,
// 9 for the rest of the state and the target, and 6 for each of three textures. Adding a field or
// widening one must keep the sum within 64, or the first bits are shifted out and different
// combinations could share a code. The state must have its alpha factors set, as Effective leaves
// it; value() throws otherwise.
std::uint64_t DrawCombination::Code() const {
    constexpr int kFactorBits = 4;
    BitPacker code;
    code.Put(program.textured, 1);
    code.Put(program.paletted, 1);
    code.Put(program.discards, 1);
    code.Put(static_cast<unsigned>(program.second), 2);
    code.Put(static_cast<unsigned>(program.effect), 4);
    for (const BlendFactor factor : {state.sourceBlend, state.destinationBlend, state.sourceAlphaBlend.value(),
                                     state.destinationAlphaBlend.value()}) {
        code.Put(static_cast<unsigned>(factor), kFactorBits);
    }
    code.Put(static_cast<unsigned>(state.blendOp), 2);
    code.Put(static_cast<unsigned>(state.depthTest), 4);
    code.Put(state.depthWrite, 1);
    code.Put(lines, 1);
    code.Put(targetHasDepth, 1);
    for (const std::optional<SampledTexture>& texture : textures) {
        code.Put(texture.has_value(), 1);
        // An absent texture still puts its five bits, from the default values, so that later
        // fields keep their places and every absent texture packs alike.
        const SampledTexture sampled = texture.value_or(SampledTexture{});
        code.Put(sampled.alphaOnly, 1);
        code.Put(static_cast<unsigned>(sampled.filter), 1);
        code.Put(static_cast<unsigned>(sampled.wrap), 1);
        code.Put(sampled.powerOfTwoWidth, 1);
        code.Put(sampled.powerOfTwoHeight, 1);
    }
    return code.Code();
}

// Writes the fields in the order in which ParseDrawCombination reads them: program, blend, depth,
// target, then the main, palette and second textures.
std::string FormatDrawCombination(const DrawCombination& combination) {
    const RenderState& state = combination.state;
    const auto number = [](auto value) { return static_cast<int>(value); };
    const std::string blend =
        fmt::format("{}/{}/{}/{}/{}", number(state.sourceBlend), number(state.destinationBlend),
                    number(state.sourceAlphaBlend.value_or(state.sourceBlend)),
                    number(state.destinationAlphaBlend.value_or(state.destinationBlend)), number(state.blendOp));
    const std::string depth = state.depthTest == DepthTest::Disabled
                                  ? "-"
                                  : fmt::format("{}{}", number(state.depthTest), state.depthWrite ? "w" : "");
    const std::string target =
        fmt::format("{}{}", combination.targetHasDepth ? "d" : "c", combination.lines ? "l" : "");
    return fmt::format("{} {} {} {} {} {} {}", FormatProgram(combination.program), blend, depth, target,
                       FormatTexture(combination.textures[0]), FormatTexture(combination.textures[1]),
                       FormatTexture(combination.textures[2]));
}

DrawCombination ParseDrawCombination(std::string_view text) {
    const std::vector<std::string_view> fields = Split(text, ' ');
    if (fields.size() != 7) {
        Refuse(text, "it has seven fields");
    }
    DrawCombination combination{.program = ParseProgram(text, fields[0])};

    const std::vector<std::string_view> blend = Split(fields[1], '/');
    if (blend.size() != 5) {
        Refuse(text, "the blend has five parts");
    }
    RenderState& state = combination.state;
    state.sourceBlend = ParseFactor(text, blend[0]);
    state.destinationBlend = ParseFactor(text, blend[1]);
    state.sourceAlphaBlend = ParseFactor(text, blend[2]);
    state.destinationAlphaBlend = ParseFactor(text, blend[3]);
    state.blendOp = static_cast<BlendOp>(ParseNumber(text, blend[4], kMostBlendOp));

    std::string_view depth = fields[2];
    // The w has to come off before the number is parsed, which accepts digits only. "-w" passes
    // this step as a disabled test with writing on, and is refused by the comparison with
    // Effective at the end.
    state.depthWrite = depth.ends_with('w');
    if (state.depthWrite) {
        depth.remove_suffix(1);
    }
    state.depthTest =
        depth == "-" ? DepthTest::Disabled : static_cast<DepthTest>(ParseNumber(text, depth, kMostDepthTest));

    const std::string_view target = fields[3];
    if (target != "c" && target != "d" && target != "cl" && target != "dl") {
        Refuse(text, "the target is c or d, with l for lines");
    }
    combination.targetHasDepth = target.starts_with('d');
    combination.lines = target.ends_with('l');
    for (std::size_t unit = 0; unit < combination.textures.size(); ++unit) {
        combination.textures[unit] = ParseTexture(text, fields[4 + unit]);
    }
    const std::array<bool, 3> sampled = {combination.program.textured, combination.program.paletted,
                                         combination.program.second != SecondLookup::None};
    // Keeps the program and the textures in agreement: a paletted program with "-" as its sixth
    // field is refused, and so is a palette given to a program that is not paletted.
    for (std::size_t unit = 0; unit < sampled.size(); ++unit) {
        if (sampled[unit] != combination.textures[unit].has_value()) {
            Refuse(text, "it names a texture for each one that its program samples, and no other");
        }
    }
    // The text has no field for culling, so it is set to the value that Effective gives; otherwise
    // the default could make the comparison below fail. What can still differ is depth: a test on
    // a target marked c, or Always without w.
    state.cull = CullMode::Off;
    if (DrawCombination::Effective(state, combination.targetHasDepth) != state) {
        Refuse(text, "its depth state is one that the driver never sees");
    }
    return combination;
}

}  // namespace engine
