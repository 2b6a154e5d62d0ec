// The developer pages that play the game's sounds by number and that start army battles by hand.

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "core/debug/debug_page_frame.h"
#include "core/game_main.h"
#include "core/util/unavailable.h"
#include "core/variable_id.h"
#include "data/progress/progress_record.h"
#include "engine/input/input.h"
#include "menu/menu_manager.h"
#include "menu/screen_factory.h"
#include "sound/audio_manager.h"
#include "sound/sound_test_panel.h"

namespace ember {
namespace {

using debug_pages::StepButton;
using engine::Input;
using engine::Key;

/// The lines of the sound page: the music, then effects of categories 1, 0 and 2, each with its largest number.
struct SoundLine {
    int category;  ///< -1 for the music.
    int most;
};
constexpr std::array kSoundLines{SoundLine{-1, 255}, SoundLine{1, 255}, SoundLine{0, 300}, SoundLine{2, 255}};

constexpr std::array kSoundSteps{StepButton{200, 42, -10}, StepButton{260, 42, 10}};

int& SoundNumber(const SoundLine& line) {
    return line.category < 0 ? DebugOverlay::SoundTestMusic
                             : DebugOverlay::SoundTestEffects[static_cast<std::size_t>(line.category)];
}

/// Whether the key is down in this pass and was not in the last.
bool NewlyDown(Key key, bool& lastReading) {
    const bool down = Input::IsKeyHeld(key);
    const bool newly = down && !lastReading;
    lastReading = down;
    return newly;
}

// The battle starter's buttons stand where they are, whatever the list's place.
constexpr int kBattleLines = 26;
constexpr int kBattleButtonWidth = 100;
constexpr int kBattleButtonHeight = 40;
constexpr int kBattleCloseX = 32;
constexpr int kBattleStartX = 232;
constexpr int kBattleTop = 80;
constexpr int kBattleRow = 42;
/// The event variables that say whether the battle takes the preset's set-up.
constexpr int kPresetValueA = 202;
constexpr int kPresetValueB = 203;
constexpr int kPresetFlagsLow = 28;
constexpr int kPresetFlagsHigh = 16;
/// The army's loadout, which the unlock opens.
constexpr auto kArmyLoadoutScreen = static_cast<ScreenId>(45);

bool BattleButton(int row, int x, std::string_view label) {
    return DebugOverlay::Button(x, kBattleTop + row * kBattleRow, kBattleButtonWidth, kBattleButtonHeight, label);
}

void StartBattle(int kind, bool preset) {
    const int value = preset ? 1 : 0;
    if (preset) {
        GameMain::SetVariable(VariableId::kRulesBattleFlagsLow, kPresetFlagsLow);
        GameMain::SetVariable(VariableId::kRulesBattleFlagsHigh, kPresetFlagsHigh);
    }
    GameMain::SetProgressValue(kPresetValueA, value);
    GameMain::SetProgressValue(kPresetValueB, value);
    DebugOverlay::BattleKeep = true;
    GameMain::BeginRulesBattle(0, kind, -1);
}

/// Every formation and order of the army, and the screen that arranges them; a game without that screen says so.
void UnlockArmy() {
    ProgressRecord& progress = GameMain::Progress();
    std::ranges::fill(progress._flagSet32, true);
    std::ranges::fill(progress._flagSet96, true);
    MenuManager& menus = MenuManager::GetInstance();
    if (!menus.Factory().CanBuild(kArmyLoadoutScreen)) {
        ReportUnavailable("the army's loadout screens");
        return;
    }
    menus.RequestScreen(kArmyLoadoutScreen, true);
    GameMain::SetState(MainState::Menu);
}

}  // namespace

bool DebugOverlay::SoundTestPage() {
    DebugLineList& list = debug_pages::BeginPage();
    list.AddLine(fmt::format("Music {}", SoundTestMusic));
    for (const SoundLine& line : std::span(kSoundLines).subspan(1)) {
        list.AddLine(fmt::format("Effect {}-{}", line.category, SoundNumber(line)));
    }
    if (debug_pages::DrawListAndClose(list)) {
        return true;
    }
    const bool keyA = NewlyDown(Key::A, LastKeyA);
    const bool keyD = NewlyDown(Key::D, LastKeyD);
    int step = 0;
    if (debug_pages::EditButton(list, 200, 0, "-1") || keyA) {
        step = -1;
    }
    if (debug_pages::EditButton(list, 260, 0, "+1") || keyD) {
        step = 1;
    }
    if (const int big = debug_pages::StepButtons(list, kSoundSteps); big != 0) {
        step = big;
    }
    const bool play = debug_pages::EditButton(list, 200, 84, "Play") || Input::IsKeyPressed(Key::W) || keyA || keyD;
    const bool stop = debug_pages::EditButton(list, 260, 84, "Stop") || Input::IsKeyPressed(Key::S);
    if (step != 0) {
        AudioManager::StopAllSe();
    }
    if (stop) {
        AudioManager::StopBgm();
        AudioManager::StopAllSe();
    }
    if (list.selectedIndex < 0 || list.selectedIndex >= std::ssize(kSoundLines)) {
        return false;
    }
    const SoundLine& line = kSoundLines[static_cast<std::size_t>(list.selectedIndex)];
    int& number = SoundNumber(line);
    number = SoundTestPanel::Step(number, step, line.most);
    if (play && line.category < 0) {
        SoundTestPanel::PlayMusic(number);
    } else if (play) {
        SoundTestPanel::PlayEffect(line.category, number);
    }
    return false;
}

bool DebugOverlay::BattleStartPage() {
    if (!PageList) {
        PageList = std::make_unique<DebugLineList>();
    }
    DebugLineList& list = *PageList;
    list.lines.clear();
    for (int i = 0; i < kBattleLines; ++i) {
        list.AddLine(fmt::format("Battle {}", i));
    }
    list.Draw();
    // Closing keeps the list, so that the next opening finds the same battle selected.
    if (BattleButton(0, kBattleCloseX, "Close")) {
        return true;
    }
    if (BattleButton(0, kBattleStartX, "Start")) {
        StartBattle(list.selectedIndex, false);
        return true;
    }
    if (BattleButton(1, kBattleStartX, "Preset")) {
        StartBattle(list.selectedIndex, true);
        return true;
    }
    if (BattleButton(2, kBattleStartX, "Unlock")) {
        UnlockArmy();
        return true;
    }
    return false;
}

}  // namespace ember
