#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace ember {

/// The 120 palettes of 16 colours that the army battles' figures and effect sprites are drawn in. The battle builds a
/// fresh set when its screen is set up and drops it at the end; the sprites reach it through `Current`.
///
/// The colours come from two packed files of little-endian 15-bit colours (red in the low five bits): the first holds
/// palettes 0-29, the second 30-119.
class BattlePaletteSet {
public:
    static constexpr int kPaletteCount = 120;
    static constexpr int kColorsPerPalette = 16;
    /// Palettes below this come from the first file.
    static constexpr int kFirstFilePalettes = 30;
    static constexpr std::string_view kFirstFile = "battle/palettes_a.bin";
    static constexpr std::string_view kSecondFile = "battle/palettes_b.bin";

    using Palette = std::array<engine::Color32, kColorsPerPalette>;

    /// All palettes clear until `Build`.
    BattlePaletteSet();

    /// The set that the running battle draws with; null outside a battle's screen.
    static BattlePaletteSet* Current() { return _current.get(); }
    /// Makes a new set the current one, replacing any earlier; null drops it.
    static void SetCurrent(std::unique_ptr<BattlePaletteSet> set) { _current = std::move(set); }

    /// The colours of a packed file, two bytes each; an odd last byte is left out. A missing file gives none.
    static std::vector<std::uint16_t> LoadColours(std::string_view name);
    /// One 15-bit colour as the sprites show it.
    static engine::Color32 ToColor(std::uint16_t colour, bool blackIsClear, int entry);

    /// Fills the palettes from the two files. A missing or short file is a DataError, and leaves the set clear.
    void Build();
    /// The same from colours already read, for the content's tests.
    void Build(const std::vector<std::uint16_t>& first, const std::vector<std::uint16_t>& second);

    /// Throws std::out_of_range outside 0 to 119.
    const Palette& Get(int number) const;

private:
    std::array<Palette, kPaletteCount> _palettes{};

    static inline std::unique_ptr<BattlePaletteSet> _current;
};

}  // namespace ember
