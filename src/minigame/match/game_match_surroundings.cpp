/*
 * Carries a match's requests to the menu manager, the audio and screen managers and the main
 * state, without keeping any state of its own. Screens travel as plain numbers and become
 * `ScreenId` only here, so a match needs no menu types. In the other direction the match gets the
 * idle screen back as a narrow view, or null when another screen is there.
 */
#include "minigame/match/game_match_surroundings.h"

#include "core/game_main.h"
#include "menu/menu_manager.h"
#include "menu/menu_screen.h"
#include "render/screen_manager.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

constexpr int kMatchSoundCategory = 2;
constexpr int kMatchScreen = 76;

MenuManager& Menus() {
    return MenuManager::GetInstance();
}

}  // namespace

// The cast checks nothing, so the number must be a `ScreenId` value.
void GameMatchSurroundings::RequestScreen(int screen) {
    Menus().RequestScreen(static_cast<ScreenId>(screen), false);
}

void GameMatchSurroundings::RequestReturnTo(int screen) {
    Menus().RequestReturnTo(static_cast<ScreenId>(screen));
}

void GameMatchSurroundings::UpdateMenus() {
    Menus().Update();
}

void GameMatchSurroundings::CloseCurrentScreen() {
    Menus().CloseCurrentScreen();
}

// Null when no screen is idle, when the idle one is not screen 76, or when it does not implement
// `MatchScreenView`.
MatchScreenView* GameMatchSurroundings::IdleMatchScreen() {
    MenuScreen* screen = Menus().GetIdleScreen();
    if (screen == nullptr || static_cast<int>(screen->GetScreenId()) != kMatchScreen) {
        return nullptr;
    }
    return dynamic_cast<MatchScreenView*>(screen);
}

MatchChoiceView* GameMatchSurroundings::IdleChoiceScreen(int id) {
    MenuScreen* screen = Menus().GetIdleScreen();
    if (screen == nullptr || static_cast<int>(screen->GetScreenId()) != id) {
        return nullptr;
    }
    return dynamic_cast<MatchChoiceView*>(screen);
}

void GameMatchSurroundings::PlayMusic(int number) {
    AudioManager::PlayBgmByNumber(number);
}

void GameMatchSurroundings::StopMusic() {
    AudioManager::StopBgm();
}

void GameMatchSurroundings::PlaySound(int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(kMatchSoundCategory, number));
}

// Reports silence for any number, so a wait on a sound ends at its first check.
bool GameMatchSurroundings::IsSoundPlaying(int /*number*/) {
    return false;
}

void GameMatchSurroundings::FadeOut(int frames) {
    ScreenManager::FadeOutToBlack(frames);
}

void GameMatchSurroundings::FadeIn(int frames) {
    ScreenManager::FadeInFromBlack(frames);
}

bool GameMatchSurroundings::IsFadeDone() {
    return ScreenManager::IsFadeDone();
}

bool GameMatchSurroundings::IsQuitDialogOpen() {
    return GameMain::IsQuitDialogOpen();
}

bool GameMatchSurroundings::IsResetRequested() {
    return GameMain::Flags().resetRequested;
}

// Fades in over 20 frames and requests the screen before the main state changes to the menu.
void GameMatchSurroundings::LeaveForMenus(int screen) {
    ScreenManager::FadeInFromBlack(20);
    RequestScreen(screen);
    GameMain::SetState(MainState::Menu);
}

void GameMatchSurroundings::LeaveForReset() {
    // The field's next frame sees the reset and goes on to the title.
    GameMain::SetState(MainState::Field);
    ScreenManager::FadeInFromBlack(20);
}

}  // namespace ember
