#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/debug_navigator.h"
#include "engine/math/color.h"

namespace ember {

/// A text that the game places over the frame for developers, for one frame.
struct DebugTextItem {
    int x = 0;  ///< Virtual-screen pixels from the top left.
    int y = 0;
    std::string text;
    engine::Color color = engine::kWhite;
};

/// The developer switches that the running game consults, and the pages that show and change the game's values
/// while it runs (`--developer`). All switches are off in normal play, and nothing of the game opens a page.
struct DebugOverlay {
    /// While true, the input layer and the widgets ignore the player.
    static bool IsInputBlocked() { return InputBlocked; }

    static inline bool InputBlocked = false;
    /// The developers' switch and colour that the bootstrap hands on every frame.
    static inline bool DebugSwitch = false;
    static inline engine::Color DebugColor = engine::kWhite;
    /// True until the game has woken up.
    static inline bool StartingUp = true;
    /// Lowered whenever a party battle begins.
    static inline bool BattleStarted = false;
    /// An army battle was started by hand: it keeps its set-up variables and never belongs to the intro.
    static inline bool BattleKeep = false;
    /// In an army battle, every order that has uses left shows a single use.
    static inline bool AllItems = false;
    /// A break in an event script stops its stepping until the step key goes on by hand. Off, a break does nothing:
    /// in normal play nobody is there to step on, and the event would hold the game for ever.
    static inline bool EventBreaks = false;
    /// Raised where the game stops for a developer, as at a break in an event script: the developer panel, where
    /// there is one, opens its picker.
    static inline bool PanelRequested = false;
    // The field's switches.
    static inline bool WalkThrough = false;   ///< Steps are taken without a test.
    static inline bool NoEncounters = false;  ///< Enemies on the map stand in the way and start no battle.
    static inline bool Freeze = false;        ///< Only the leader moves, and nobody is found in the way.
    static inline bool Bounds = false;        ///< Draws the map's scroll bounds and edge lines.

    /// Added to a value of each combatant when an army battle is set up, the sum kept within 0..255. The tuning page
    /// keeps them within 0..255 as well. Element 0 is the first adjustment.
    static inline std::array<int, 3> BattleAdjustments{};

    // ---- Texts over the frame, and the log.
    static constexpr int kMostLogLines = 20;

    static void AddText(int x, int y, std::string text);
    static void AddColoredText(int x, int y, std::string text, engine::Color color);
    /// "value (a, b)".
    static void AddPairText(int x, int y, std::string_view value, int a, int b);
    /// Once a frame, before the game's update.
    static void ClearTexts() { TextItems.clear(); }
    /// In a GUI pass.
    static void DrawTexts();
    /// Keeps the latest kMostLogLines.
    static void AddLog(std::string text);

    static inline std::vector<DebugTextItem> TextItems;
    static inline std::vector<std::string> LogLines;

    // ---- Helpers of the pages.

    /// Forwards to the navigator.
    static bool Button(int x, int y, int w, int h, std::string_view label);
    /// The text with a filler appended up to n characters.
    static std::string PadRight(std::string_view text, int n);
    /// Progress value [index] := (value + amount) AND 15, so 255 steps back by one.
    static void StepVariable(int index, int amount);
    /// Two neighbouring progress values read as the high and low halves of a byte.
    static int GetVariableByte(int index);
    static void AddVariableByte(int index, int amount);

    // ---- The pages. Each draws itself in a GUI pass while it is open, and returns true in the pass in which it
    // closes. They share one line list, which the page that runs makes and its close button drops.

    static bool VariablesPage();
    static bool CountersPage();
    static bool ItemSlotsPage();
    static bool ItemCountsPage();
    static bool MoneyPage();
    static bool TuningPage();
    static bool SpriteTuningPage();
    static bool SoundTestPage();
    static bool BattleStartPage();

    static inline std::unique_ptr<DebugLineList> PageList;

    // The sound test's numbers: music, and effects of categories 0, 1 and 2.
    static inline int SoundTestMusic = 0;
    static inline std::array<int, 3> SoundTestEffects{};
    // The last readings of the sound test's keys 'a' and 'd'.
    static inline bool LastKeyA = false;
    static inline bool LastKeyD = false;
};

}  // namespace ember
