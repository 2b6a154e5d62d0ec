/*
 * Translates between the player's saved assignments, the engine's key and button state, and
 * command bits. The two option tables run in opposite directions: keysA is indexed by pad button
 * and holds a command, while keysB is indexed by command and holds a place in kKeys. AssignKey
 * changes only the options, so Apply must run afterwards to copy the keys into the action player's
 * map; pad assignments are looked up on each read and count at once. The menu side finds a press
 * as an index, which also serves to label and assign it.
 */
#include "input/controller_mapping.h"

#include <algorithm>

#include "core/game_main.h"
#include "core/option_data.h"
#include "core/util/checked.h"
#include "engine/input/action_player.h"
#include "engine/input/input.h"

namespace ember {
namespace {

using engine::Key;

constexpr std::string_view kPadIconPrefix = "pad_";
constexpr std::string_view kKeyIconPrefix = "key_";

struct NamedKey {
    Key key;
    std::string_view name;
};

// Options files hold places in this table, so its order is fixed. It is the alphabet, but for the places that the
// default assignments name; the letters that gave way follow the digits.
// clang-format off
constexpr std::array<NamedKey, ControllerMapping::kAssignableKeyCount> kKeys{{
    {Key::Left, "left"}, {Key::B, "b"}, {Key::C, "c"}, {Key::Right, "right"}, {Key::E, "e"}, {Key::F, "f"},
    {Key::G, "g"}, {Key::H, "h"}, {Key::I, "i"}, {Key::J, "j"}, {Key::K, "k"}, {Key::L, "l"},
    {Key::M, "m"}, {Key::N, "n"}, {Key::O, "o"}, {Key::P, "p"}, {Key::Q, "q"}, {Key::R, "r"},
    {Key::Down, "down"}, {Key::T, "t"}, {Key::U, "u"}, {Key::V, "v"}, {Key::Up, "up"}, {Key::Return, "return"},
    {Key::Y, "y"}, {Key::Z, "z"}, {Key::Digit0, "0"}, {Key::Digit1, "1"}, {Key::Digit2, "2"}, {Key::Digit3, "3"},
    {Key::Digit4, "4"}, {Key::Digit5, "5"}, {Key::Digit6, "6"}, {Key::Digit7, "7"}, {Key::Digit8, "8"},
    {Key::Digit9, "9"}, {Key::A, "a"}, {Key::D, "d"}, {Key::S, "s"}, {Key::Escape, "escape"}, {Key::Space, "space"},
    {Key::Tab, "tab"}, {Key::W, "w"}, {Key::X, "x"}, {Key::Backspace, "backspace"},
    {Key::LeftShift, "left_shift"}, {Key::RightShift, "right_shift"},
    {Key::LeftControl, "left_control"}, {Key::RightControl, "right_control"},
    {Key::Insert, "insert"}, {Key::Delete, "delete"}, {Key::Home, "home"}, {Key::End, "end"},
    {Key::PageUp, "page_up"}, {Key::PageDown, "page_down"},
    {Key::Comma, "comma"}, {Key::Period, "period"}, {Key::Slash, "slash"},
    {Key::Keypad0, "keypad_0"}, {Key::Keypad1, "keypad_1"}, {Key::Keypad2, "keypad_2"}, {Key::Keypad3, "keypad_3"},
    {Key::Keypad4, "keypad_4"}, {Key::Keypad5, "keypad_5"}, {Key::Keypad6, "keypad_6"}, {Key::Keypad7, "keypad_7"},
    {Key::Keypad8, "keypad_8"}, {Key::Keypad9, "keypad_9"}, {Key::KeypadEnter, "keypad_enter"},
}};
// clang-format on
static_assert(kKeys.back().key != Key::None);

// Keys and names are both drawn from kKeys, so one index fits both tables and a new entry cannot
// put them out of step.
constexpr auto ListKeys() {
    std::array<Key, ControllerMapping::kAssignableKeyCount> keys{};
    std::ranges::transform(kKeys, keys.begin(), &NamedKey::key);
    return keys;
}

// The 69 key names fill the front. Place 69 keeps the empty view from the braces, and the last
// place, 70, becomes "none".
constexpr auto ListKeyNames() {
    std::array<std::string_view, ControllerMapping::kKeyNameCount> names{};
    std::ranges::transform(kKeys, names.begin(), &NamedKey::name);
    names.back() = "none";
    return names;
}

/// Stores the value at that place, and moves the place's old value to where the new one was.
void Exchange(std::array<std::uint8_t, ControllerMapping::kActionCount>& table, int place, int value) {
    // Read before anything is written, since the old value goes to the holder. With {0, 1, 2},
    // storing 2 at place 0 gives {2, 1, 0}.
    const std::uint8_t old = At(table, place);
    // The search runs from the back, so if a value occurs twice its last holder takes the old one.
    // If the holder is the place itself, the table ends up unchanged.
    const auto holder = std::find(table.rbegin(), table.rend(), value);
    if (holder != table.rend()) {
        *holder = old;
    }
    At(table, place) = static_cast<std::uint8_t>(value);
}

template <typename Range, typename Test>
int IndexWhere(const Range& range, Test test) {
    const auto found = std::ranges::find_if(range, test);
    return found == range.end() ? -1 : static_cast<int>(found - range.begin());
}

}  // namespace

// The initialiser is a constant expression, so the tables are ready before any code runs at
// start-up.
const std::array<Key, ControllerMapping::kAssignableKeyCount> ControllerMapping::AssignableKeys = ListKeys();
const std::array<std::string_view, ControllerMapping::kKeyNameCount> ControllerMapping::KeyNames = ListKeyNames();
const std::array<std::string_view, ControllerMapping::kActionCount> ControllerMapping::PadButtonLabels{
    "up",   "down",  "left",           "right",         "south", "east",
    "west", "north", "right_shoulder", "left_shoulder", "start", "back"};

void ControllerMapping::Apply() {
    const OptionData& options = GameMain::Options();
    for (std::size_t command = 0; command < kKeyboardCommandCount; ++command) {
        // The index is the command and the stored byte is a place in AssignableKeys: a byte of 23
        // binds the command to Return.
        engine::ActionPlayer::Get().keyboardMap[command] = At(AssignableKeys, options.keysB[command]);
    }
}

std::string ControllerMapping::GetPadButtonLabel(int action) {
    return std::string(kPadIconPrefix).append(At(PadButtonLabels, action));
}

// Takes 0 to 70, two more than can be assigned, so the command without a key can be labelled too:
// 70 gives "key_none".
std::string ControllerMapping::GetKeyName(int key) {
    return std::string(kKeyIconPrefix).append(At(KeyNames, key));
}

int ControllerMapping::FindPressedPadAction() {
    return IndexWhere(engine::kPadActionNames,
                      [](std::string_view action) { return engine::ActionPlayer::Get().IsPressed(action); });
}

// The result is the number AssignKey and GetKeyName take. When several keys go down together the
// earliest in the table wins, so Left at 0 beats B at 1.
int ControllerMapping::FindPressedKey() {
    return IndexWhere(AssignableKeys, engine::Input::IsKeyPressed);
}

void ControllerMapping::AssignPadCommand(int command, int action) {
    auto& commands = GameMain::Options().keysA;
    if (HasIndex(commands, command) && HasIndex(commands, action)) {
        // The button is the place and the command the value, the reverse of AssignKey.
        Exchange(commands, action, command);
    }
}

void ControllerMapping::AssignKey(int command, int key) {
    // The last command's byte names no assignable key, so it must not be handed to another command in exchange.
    if (command >= 0 && command < kKeyboardCommandCount && HasIndex(AssignableKeys, key)) {
        // If command 4 has key 23 and command 5 has key 39, giving 39 to command 4 leaves command
        // 5 with 23.
        Exchange(GameMain::Options().keysB, command, key);
    }
}

int PadReader::GetHeldMask() {
    const auto& padCommands = GameMain::Options().keysA;
    int mask = 0;
    for (std::size_t action = 0; action < padCommands.size(); ++action) {
        if (IsActionHeld(engine::kPadActionNames[action])) {
            // Pad buttons go through the options here: if keysA[4] is 5, holding button 4 sets bit
            // 5, kCancel.
            mask |= 1 << padCommands[action];
        }
        if (IsActionHeld(engine::kKeyboardActionNames[action])) {
            // Keyboard actions are already numbered by command, because Apply put the player's
            // keys into the map. Translating through keysA here would remap them a second time.
            mask |= 1 << action;
        }
    }
    return mask;
}

engine::Vec2 PadReader::GetStick() {
    const engine::ActionPlayer& player = engine::ActionPlayer::Get();
    return {player.GetAxis(engine::kLookHorizontalAxis), player.GetAxis(engine::kLookVerticalAxis)};
}

bool PadReader::IsActionHeld(std::string_view action) {
    return engine::ActionPlayer::Get().IsHeld(action);
}

}  // namespace ember
