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

    void ResetToDefaults() { *this = OptionData(); }
    /// Resets the three assignment tables alone.
    void SetDefaultKeys();

    /// The first flag: which pictures the key guide shows.
    static constexpr int kPadPictures = 0;
    static constexpr int kKeyboardPictures = 1;
    /// The third flag: which controls stand on the screen.
    static constexpr int kOnScreenButtons = 0;
    static constexpr int kKeyGuide = 1;

    /// Fits the controls shown to the machine, as a first launch with no options file has them: the key guide where
    /// no screen is touched, and the pictures of a pad only where one is connected.
    void SuitDevices(bool touchScreen, bool pad);
    /// The key guide follows the device that was used last.
    void FollowDevice(bool pad) { flagA = pad ? kPadPictures : kKeyboardPictures; }

    int GetFlagA() const { return flagA; }
    void SetFlagA(int value) { flagA = static_cast<std::uint8_t>(value); }
    /// 1 hides the on-screen touch controls.
    int GetFlag() const { return flagC; }
    void SetFlag(int value) { flagC = static_cast<std::uint8_t>(value); }

    Block Pack() const;
    /// Takes the options from a stored block and applies the keys and volumes. A short block, a key that is not
    /// assignable, a key or a pad button that two commands share, a mouse button other than left or right or a volume
    /// above full gives the defaults, and false.
    bool Unpack(std::span<const std::uint8_t> block);

    /// Starts writing the game's options to their file.
    static void Save();

    /// 9 once an event has stopped at a break in its script.
    static constexpr int kStoppedAtBreak = 9;
    static inline int ModeValue = 0;

    /// The command bit of each pad button; always a permutation.
    std::array<std::uint8_t, 12> keysA{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    /// The key of each command, as an index of the assignable keys: at first the arrows, Return, Escape, C, V, E, Q
    /// and Tab. The last command has no key.
    std::array<std::uint8_t, 12> keysB{22, 18, 0, 3, 23, 39, 2, 21, 4, 16, 41, 70};
    /// The mouse buttons for confirm and cancel: 0 left, 1 right.
    std::array<std::uint8_t, 2> keysC{0, 1};
    std::uint8_t flagA = 0;
    std::uint8_t flagB = 0;
    std::uint8_t flagC = 0;
    std::uint8_t bgmVolume = kFullVolume;  ///< Percent.
    std::uint8_t seVolume = kFullVolume;   ///< Percent.
    std::uint8_t flagD = 0;

private:
    bool HasUsableKeys() const;
    bool HasUsableSettings() const;
};

}  // namespace ember
