/*
 * Declares the implementation of `MatchSurroundings` that ties a match to the running game.
 */
#pragma once

#include "minigame/match/match_surroundings.h"

namespace ember {

/// The game's own menus, music, fades and main state, as a match uses them.
class GameMatchSurroundings final : public MatchSurroundings {
public:
    void RequestScreen(int screen) override;
    void RequestReturnTo(int screen) override;
    void UpdateMenus() override;
    void CloseCurrentScreen() override;
    // Null unless the idle screen is the match screen, so check the result at every use.
    MatchScreenView* IdleMatchScreen() override;
    // Null unless the idle screen has this id and is a choice view.
    MatchChoiceView* IdleChoiceScreen(int screen) override;
    bool ShowsPictures() const override { return true; }
    void PlayMusic(int number) override;
    void StopMusic() override;
    void PlaySound(int number) override;
    // Does not look at the number and returns false.
    bool IsSoundPlaying(int number) override;
    void FadeOut(int frames) override;
    void FadeIn(int frames) override;
    bool IsFadeDone() override;
    bool IsQuitDialogOpen() override;
    bool IsResetRequested() override;
    void LeaveForMenus(int screen) override;
    void LeaveForReset() override;
};

}  // namespace ember
