#pragma once

#include <cstdint>

namespace ember {

/// What a match asks of its screen: the totals, the messages of both sides, the command menu and the result. The match
/// screen implements it, and the game's surroundings find it among the menus.
class MatchScreenView {
public:
    /// The messages that a side's event shows.
    enum class Message : int {
        Pledge = 0,
        Holding = 1,
        Group = 2,
        ActionAnnounced = 3,
        Share = 4,
        ActionRefused = 7,
        ActionResult = 8,
        ActionBlocked = 9,
    };
    /// How a match ended, as the screen's result text says it.
    enum class Result : int { Won = 0, Lost = 1, WonOpening = 2, LostOpening = 3, Retreated = 4 };
    /// A line under the result: what was won, and what the match's end takes from the trader.
    enum class ResultLine : int { EntryGained = 0, MoveWon = 1, HoldingGivenUp = 2, PurseChanged = 3 };
    /// The commands of the screen's menu.
    enum class Command : int { Holding = 0, Group = 1, Action = 2, Funds = 3, Share = 4 };

    virtual ~MatchScreenView() = default;

    virtual bool IsReady() const = 0;
    /// The match stands still while this holds.
    virtual bool IsHolding() const = 0;
    virtual bool IsCommandMenuOpen() const = 0;
    /// 1 opens the command menu, 0 closes it.
    virtual void SetValue(int phase) = 0;
    /// In the result phase: the player has closed the result.
    virtual bool IsCommandChosen() const = 0;
    virtual int GetChosenCommand() const = 0;
    virtual bool IsRetreatChosen() const = 0;
    virtual void BeginRetreat() = 0;
    virtual void ShowPlayerMessage(Message message, std::int64_t value) = 0;
    virtual void ShowRivalMessage(Message message, std::int64_t value) = 0;
    virtual void ShowLevelUpMessage() = 0;
    virtual void ShowLevelMessage(int level) = 0;
    virtual void SetPlayerTotal(std::int64_t amount) = 0;
    virtual void SetRivalTotal(std::int64_t amount) = 0;
    virtual void ShowResult(Result result) = 0;
    virtual void AddResultLine(ResultLine line, std::int64_t value) = 0;
};

/// What a match asks of the screens on which the player chooses a pledge or an action (holdings, groups, a group's
/// members, actions, funds), which implement it. Each screen answers the questions that fit it; the rest give 0 or
/// false.
class MatchChoiceView {
public:
    virtual ~MatchChoiceView() = default;

    virtual bool IsDecided() const = 0;
    virtual bool IsCancelled() const = 0;
    virtual std::int64_t GetChosenAmount() const = 0;
    /// The holdings list: a holding rather than an entry of the market.
    virtual bool IsHoldingChosen() const = 0;
    virtual int GetChosenValue() const = 0;
    virtual int GetSelectedEntry() const = 0;
    virtual int GetChosenGroup() const = 0;
    virtual int GetSelectedAction() const = 0;
};

/// Everything outside the rules that a match uses: the menus, music and sounds, the fades and the main state. The game
/// gives the real ones; tests give a stand-in.
class MatchSurroundings {
public:
    virtual ~MatchSurroundings() = default;

    virtual void RequestScreen(int screen) = 0;
    virtual void RequestReturnTo(int screen) = 0;
    virtual void UpdateMenus() = 0;
    virtual void CloseCurrentScreen() = 0;
    /// The match screen once it has become the menus' idle screen; null before.
    virtual MatchScreenView* IdleMatchScreen() = 0;
    /// The choosing screen of that number once it is idle; null before.
    virtual MatchChoiceView* IdleChoiceScreen(int screen) = 0;

    /// Whether the board and the piles draw their pictures.
    virtual bool ShowsPictures() const = 0;
    virtual void PlayMusic(int number) = 0;
    virtual void StopMusic() = 0;
    /// A sound of the match's own category.
    virtual void PlaySound(int number) = 0;
    virtual bool IsSoundPlaying(int number) = 0;

    virtual void FadeOut(int frames) = 0;
    virtual void FadeIn(int frames) = 0;
    virtual bool IsFadeDone() = 0;
    virtual bool IsQuitDialogOpen() = 0;
    virtual bool IsResetRequested() = 0;
    /// The match is over: back to the menus (with the screen that follows it), or on to the title after a reset.
    virtual void LeaveForMenus(int screen) = 0;
    virtual void LeaveForReset() = 0;
};

}  // namespace ember
