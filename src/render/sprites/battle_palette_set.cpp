/*
 * Turns two buffers of packed 15-bit colours into one table of 32-bit palettes. Building from
 * files reads both buffers first, then hands them to the overload that checks their sizes,
 * converts entry by entry and patches a few entries last. Lookups return references into the
 * table, so they last no longer than the set.
 */
#include "render/sprites/battle_palette_set.h"

#include <fmt/format.h>

#include "core/util/checked.h"
#include "engine/platform/errors.h"
#include "storage/file_util.h"

namespace ember {
namespace {

constexpr int kChannelMask = 31;
constexpr int kChannelScale = 8;
constexpr int kGreenShift = 5;
constexpr int kBlueShift = 10;
constexpr std::uint16_t kColourBits = 0x7FFF;
constexpr std::uint8_t kOpaque = 255;

/// The last palette serves the effects' plain white and black.
constexpr int kPlainPalette = 119;
constexpr int kPlainWhiteEntry = 1;
constexpr int kPlainBlackEntry = 6;
/// This palette leaves its four highest entries but one clear.
constexpr int kCutOutPalette = 49;
constexpr std::array kCutOutEntries{10, 13, 14, 15};

}  // namespace

BattlePaletteSet::BattlePaletteSet() = default;

std::vector<std::uint16_t> BattlePaletteSet::LoadColours(std::string_view name) {
    std::vector<std::uint16_t> colours;
    const std::optional<Bytes> bytes = FileUtil::ReadBytes(name);
    if (!bytes) {
        return colours;
    }
    colours.reserve(bytes->size() / 2);
    for (std::size_t at = 0; at + 1 < bytes->size(); at += 2) {
        // The low byte comes first: bytes 0x1F, 0x7C give 0x7C1F, which is red 31, green 0, blue
        // 31.
        colours.push_back(static_cast<std::uint16_t>((*bytes)[at] | (*bytes)[at + 1] << 8));
    }
    return colours;
}

engine::Color32 BattlePaletteSet::ToColor(std::uint16_t colour, bool blackIsClear, int entry) {
    // Entry 0 is clear whatever its colour. The mask drops the top bit, so 0x8000 counts as black
    // too.
    const bool clear = entry == 0 || (blackIsClear && (colour & kColourBits) == 0);
    // A full channel gives 31 * 8 = 248, not 255.
    return {(colour & kChannelMask) * kChannelScale, (colour >> kGreenShift & kChannelMask) * kChannelScale,
            (colour >> kBlueShift & kChannelMask) * kChannelScale, clear ? 0 : kOpaque};
}

void BattlePaletteSet::Build() {
    Build(LoadColours(kFirstFile), LoadColours(kSecondFile));
}

void BattlePaletteSet::Build(const std::vector<std::uint16_t>& first, const std::vector<std::uint16_t>& second) {
    constexpr std::size_t kFirstCount = static_cast<std::size_t>(kFirstFilePalettes) * kColorsPerPalette;
    constexpr std::size_t kSecondCount =
        static_cast<std::size_t>(kPaletteCount - kFirstFilePalettes) * kColorsPerPalette;
    // Needs 480 and 1440 colours; extra ones are ignored. Checking before the loop means that a
    // failure changes no palette.
    if (first.size() < kFirstCount || second.size() < kSecondCount) {
        throw engine::DataError(fmt::format("the battle palettes need {} and {} colours, and have {} and {}",
                                            kFirstCount, kSecondCount, first.size(), second.size()));
    }
    for (int number = 0; number < kPaletteCount; ++number) {
        const bool fromFirst = number < kFirstFilePalettes;
        const std::vector<std::uint16_t>& source = fromFirst ? first : second;
        // Palette 49 is number 19 of the second source, so it starts at colour 304.
        const int start = (fromFirst ? number : number - kFirstFilePalettes) * kColorsPerPalette;
        for (int entry = 0; entry < kColorsPerPalette; ++entry) {
            _palettes[number][entry] = ToColor(source[static_cast<std::size_t>(start + entry)], !fromFirst, entry);
        }
    }
    // These patches must follow the loop, which would overwrite them. A black from the second
    // source would otherwise be clear.
    _palettes[kPlainPalette][kPlainWhiteEntry] = {kOpaque, kOpaque, kOpaque, kOpaque};
    _palettes[kPlainPalette][kPlainBlackEntry] = {0, 0, 0, kOpaque};
    for (const int entry : kCutOutEntries) {
        _palettes[kCutOutPalette][entry].a = 0;
    }
}

const BattlePaletteSet::Palette& BattlePaletteSet::Get(int number) const {
    return At(_palettes, number);
}

}  // namespace ember
