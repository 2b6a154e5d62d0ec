#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace ember {

/// The player's options. They belong to the device, not to a saved game, and are kept in a file of their own.
class OptionData {
public:
    static constexpr int PackedSize = 32;
    static constexpr std::uint8_t kFullVolume = 100;
    using Block = std::array<std::uint8_t, PackedSize>;

    OptionData() { SetDefaultKeys(); }

    void ResetToDefaults() { *this = OptionData(); }
    /// Resets the three assignment tables alone.
    void SetDefaultKeys();

    int GetFlagA() const { return flagA; }
    void SetFlagA(int value) { flagA = static_cast<std::uint8_t>(value); }
    /// 1 hides the on-screen touch controls.
    int GetFlag() const { return flagC; }
    void SetFlag(int value) { flagC = static_cast<std::uint8_t>(value); }

    Block Pack() const;
    /// Takes the options from a stored block and applies the keys and volumes. A short or damaged block gives the
    /// defaults.
    void Unpack(std::span<const std::uint8_t> block);

    /// Starts writing the game's options to their file.
    static void Save();

    std::array<std::uint8_t, 12> keysA{};  ///< The command bit of each pad button; always a permutation.
    std::array<std::uint8_t, 12> keysB{};  ///< The key of each command, as an index of the assignable keys.
    std::array<std::uint8_t, 2> keysC{};   ///< The mouse buttons for confirm and cancel: 0 left, 1 right.
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;
    std::uint8_t flagC = 0;
    std::uint8_t bgmVolume = kFullVolume;  ///< Percent.
    std::uint8_t seVolume = kFullVolume;   ///< Percent.
    std::uint8_t flagD = 0;

private:
    bool IsSound() const;
};

}  // namespace ember
