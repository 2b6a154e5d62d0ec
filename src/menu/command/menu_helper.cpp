#include "menu/command/menu_helper.h"

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "input/input_manager.h"
#include "sound/audio_manager.h"
#include "text/panels/menu_page_buttons.h"

namespace ember {
namespace {

constexpr int kMenuSoundCategory = 0;
constexpr int kCursorSound = 17;

bool IsSelectable(int index) {
    return GameMain::Preset().AllyUnits[static_cast<std::size_t>(index)]->IsSelectableInMenu();
}

void PlayMenuSound(int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(kMenuSoundCategory, number));
}

}  // namespace

int MenuHelper::FindFirstSelectableMember() const {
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

int MenuHelper::ReadMenuInput(std::string_view touchedName, const MenuPageHighlight& /*backButton*/,
                              bool /*allowBack*/) const {
    // The desktop has no system back key, so only the touch and the input codes count.
    if (!touchedName.empty()) {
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
