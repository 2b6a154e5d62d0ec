/*
 * Gives the command pages their shared small services without any state of its own: each call
 * reads the preset, the options, the sound pool or the input at that moment. The member searches
 * are all built on one question, whether the ally at an index takes commands. The party action
 * checks go through the plan availability, and the input readers let a touch outrank the keys.
 */
#include "menu/command/menu_helper.h"

#include <algorithm>
#include <array>

#include "battle/control/game_preset.h"
#include "battle/units/plan_availability.h"
#include "core/game_main.h"
#include "core/option_data.h"
#include "data/master/master_data.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "sound/sound_player_pool.h"
#include "text/panels/menu_page_buttons.h"

namespace ember {
namespace {

constexpr int kMenuSoundCategory = 0;
constexpr int kCursorSound = 17;
/// The formations whose own party action strikes a single enemy, so that choosing one asks where to aim.
constexpr std::array<int, 7> kAimedFormations{1, 2, 3, 5, 6, 7, 10};

// Reads the unit without checking the index, so it is only for indexes from 0 up to
// `slots::kPerSide` - 1, the range that the searches keep to.
bool IsSelectable(int index) {
    return GameMain::Preset().AllyUnits[static_cast<std::size_t>(index)]->IsSelectableInMenu();
}

void PlayMenuSound(int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(kMenuSoundCategory, number));
}

}  // namespace

int MenuHelper::FindFirstSelectableMember() const {
    // Starting at -1 makes index 0 the first one tested. The result 0 can mean the first ally or
    // nobody; `CountSelectableMembers` tells the two apart.
    return FindNextSelectableMember(-1);
}

int MenuHelper::CountSelectableMembers() const {
    int count = 0;
    for (int index = 0; index < slots::kPerSide; ++index) {
        count += IsSelectable(index) ? 1 : 0;
    }
    return count;
}

int MenuHelper::FindNextSelectableMember(int current) const {
    for (int index = current + 1; index < slots::kPerSide; ++index) {
        if (IsSelectable(index)) {
            return index;
        }
    }
    // For a `current` of 0 or more, 0 can only mean that none follows, because a real result is
    // greater than `current`.
    return 0;
}

int MenuHelper::FindPreviousSelectableMember(int current) const {
    for (int index = current - 1; index >= 0; --index) {
        if (IsSelectable(index)) {
            return index;
        }
    }
    return 0;
}

void MenuHelper::PlayCursorSound() const {
    PlayMenuSound(kCursorSound);
}

void MenuHelper::PlaySe5() const {
    PlayMenuSound(5);
}

void MenuHelper::PlaySe3() const {
    PlayMenuSound(3);
}

void MenuHelper::PlaySe2() const {
    PlayMenuSound(2);
}

std::string MenuHelper::GetSePath(int number) const {
    // Built from the same sound name that `PlayMenuSound` plays, so the result can be handed to
    // `IsSePlaying`, which compares whole names.
    return SoundNames::SeFullName(AudioManager::MakeSoundName(kMenuSoundCategory, number));
}

bool MenuHelper::IsSePlaying(std::string_view fullName) const {
    const SoundPlayerPool* pool = AudioManager::SePool();
    if (pool == nullptr) {
        return false;
    }
    for (const auto& player : pool->Players()) {
        if (player != nullptr && player->Name() == fullName) {
            return true;
        }
    }
    return false;
}

void MenuHelper::SetUpKeyGuide() const {
    MenuManager& menus = MenuManager::GetInstance();
    menus.SetGuideCell(kPageHintCell, kPageHint);
    menus.SetGuideCell(kMessageCell, kResetHint);
    menus.InvokeGuideCell(kPageHintCell, false);
    menus.InvokeGuideCell(kMessageCell, false);
}

void MenuHelper::SetGuideSlot2Visible(bool visible) const {
    // Without a menu manager there is no key guide to change.
    if (MenuManager::Exists()) {
        MenuManager::GetInstance().InvokeGuideCell(kMessageCell, visible);
    }
}

bool MenuHelper::IsJointActionAvailable(int entry) const {
    return PlanAvailability::IsTableEntryAvailable(entry);
}

bool MenuHelper::IsSpecialActionAvailable(int formation) const {
    if (std::ranges::count(kAimedFormations, formation) == 0) {
        return false;
    }
    // The table counts its action entries from 1 and the availability check from 0: entry 4 asks
    // for row 3, and entry 0 becomes -1, which is never available.
    return IsJointActionAvailable(MasterData::FormationTable[formation]._actionEntry - 1);
}

bool MenuHelper::ReserveJointActionMembers(int actionId) const {
    GamePreset& preset = GameMain::Preset();
    // Marking has to come first, since the question below is about the allies that are left after
    // it.
    preset.MarkTargetsOfEntry(actionId);
    return preset.AllyParty.AnySelectableInMenu();
}

void MenuHelper::RequestRestart() const {
    GameMain::Flags().resetRequested = true;
}

bool MenuHelper::IsOptionFlagSet() const {
    return GameMain::Options().GetFlag() == 1;
}

int MenuHelper::ReadMenuInput(std::string_view touchedName, const MenuPageHighlight& /*backButton*/,
                              bool /*allowBack*/) const {
    // The desktop has no system back key, so only the touch and the input codes count.
    if (!touchedName.empty()) {
        // This is -1, in which every bit is set. Callers must turn away codes of 0 or less before
        // testing single bits, or a touch would pass for every key at once.
        return kNoInput;
    }
    return InputManager::GetInputCode(false, InputManager::kGameSlot, InputManager::kRepeatStartToo);
}

int MenuHelper::ReadMenuInputSimple(std::string_view touchedName, bool /*allowBack*/) const {
    if (!touchedName.empty()) {
        return kNoInput;
    }
    return InputManager::GetInputCode(false, InputManager::kGameSlot, InputManager::kRepeatCursor);
}

}  // namespace ember
