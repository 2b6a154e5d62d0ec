#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/input/key.h"
#include "engine/math/vector.h"

namespace ember {

/// Joins the game's commands to keys and pad buttons, as the options assign them.
class ControllerMapping {
public:
    static constexpr int kActionCount = 12;
    /// The last command has no key.
    static constexpr int kKeyboardCommandCount = 11;
    static constexpr int kAssignableKeyCount = 69;
    /// The assignable keys, an empty name, and the name shown for the command without a key.
    static constexpr int kKeyNameCount = 71;

    /// Options store a key as its place in this table.
    static const std::array<engine::Key, kAssignableKeyCount> AssignableKeys;
    static const std::array<std::string_view, kKeyNameCount> KeyNames;
    static const std::array<std::string_view, kActionCount> PadButtonLabels;

    /// Makes the options' key assignments take effect.
    static void Apply();

    /// The menu pictures of a pad button and of a key.
    static std::string GetPadButtonLabel(int action);
    static std::string GetKeyName(int key);

    /// The first pad button, or assignable key, that went down in this frame; -1 for none.
    static int FindPressedPadAction();
    static int FindPressedKey();

    /// Gives a command that pad button, or key. The command that had it gets the old one in exchange. Arguments out of
    /// range change nothing.
    static void AssignPadCommand(int command, int action);
    static void AssignKey(int command, int key);
};

/// Reads the pad and keyboard directly: no slots, no suspension and no repeat.
struct PadReader {
    static int GetHeldMask();
    /// The right stick.
    static engine::Vec2 GetStick();
    static bool IsActionHeld(std::string_view action);
};

}  // namespace ember
