/*
 * Replaces the menus, music and fades around a match, so that a MatchController can be stepped
 * frame by frame without them. FakeSurroundings hands the match one screen and one choice whose
 * public fields work both ways: a test sets the player's answers there and reads back what the
 * match reported. QuietSurroundings answers with constants and keeps nothing. MatchTest ties a
 * controller to the recording kind and updates it until a wanted state comes up.
 */
#pragma once

#include <map>
#include <vector>

#include "management_fixture.h"
#include "minigame/match/match_controller.h"

namespace ember::test {

/// The match screen as a record of what the match told it.
struct FakeMatchScreen : MatchScreenView {
    // The answers ready, holding, commandChosen, command and retreat are not changed by any method
    // here. A chosen command therefore stays chosen on later frames until the test clears it.
    bool ready = true;
    bool holding = false;
    // Written by both SetValue and BeginRetreat; any value but 0 counts as an open command menu.
    int phase = 0;
    bool commandChosen = false;
    int command = 0;
    bool retreat = false;
    bool retreating = false;
    // The totals keep just the last amount set, while the vectors below keep every call in order,
    // so a result shown twice appears twice.
    std::int64_t playerTotal = 0;
    std::int64_t rivalTotal = 0;
    std::vector<Result> results;
    std::vector<std::pair<ResultLine, std::int64_t>> lines;
    std::vector<std::pair<Message, std::int64_t>> playerMessages;
    std::vector<std::pair<Message, std::int64_t>> rivalMessages;
    int levelUps = 0;

    bool IsReady() const override { return ready; }
    bool IsHolding() const override { return holding; }
    bool IsCommandMenuOpen() const override { return phase != 0; }
    void SetValue(int value) override { phase = value; }
    bool IsCommandChosen() const override { return commandChosen; }
    int GetChosenCommand() const override { return command; }
    bool IsRetreatChosen() const override { return retreat; }
    // Moves the phase too, so IsCommandMenuOpen is true from here until SetValue(0). The
    // retreating flag stays set for the life of the screen.
    void BeginRetreat() override {
        retreating = true;
        phase = 4;
    }
    void ShowPlayerMessage(Message message, std::int64_t value) override {
        playerMessages.emplace_back(message, value);
    }
    void ShowRivalMessage(Message message, std::int64_t value) override { rivalMessages.emplace_back(message, value); }
    void ShowLevelUpMessage() override { ++levelUps; }
    void ShowLevelMessage(int /*level*/) override {}
    void SetPlayerTotal(std::int64_t amount) override { playerTotal = amount; }
    void SetRivalTotal(std::int64_t amount) override { rivalTotal = amount; }
    void ShowResult(Result result) override { results.push_back(result); }
    void AddResultLine(ResultLine line, std::int64_t value) override { lines.emplace_back(line, value); }
};

// Holds plain answers and records nothing. FakeSurroundings puts it back to these defaults when a
// choice screen is requested.
struct FakeChoice : MatchChoiceView {
    bool decided = false;
    bool cancelled = false;
    std::int64_t amount = 0;
    bool holding = false;
    int value = 0;
    int entry = 0;
    int group = 0;
    int action = 0;

    bool IsDecided() const override { return decided; }
    bool IsCancelled() const override { return cancelled; }
    std::int64_t GetChosenAmount() const override { return amount; }
    bool IsHoldingChosen() const override { return holding; }
    int GetChosenValue() const override { return value; }
    int GetSelectedEntry() const override { return entry; }
    int GetChosenGroup() const override { return group; }
    int GetSelectedAction() const override { return action; }
};

/// Menus that open at once, and a record of the music, sounds and fades.
struct FakeSurroundings : MatchSurroundings {
    FakeMatchScreen screen;
    FakeChoice choice;
    std::vector<int> requested;
    std::vector<int> returns;
    std::vector<int> music;
    std::map<int, int> sounds;
    // Kept apart from openChoice, so a choice can be open while the match screen stays available
    // beneath it; openChoice 0 means that none is open.
    bool matchScreenOpen = false;
    int openChoice = 0;
    bool quitDialog = false;
    bool reset = false;
    int fadesOut = 0;
    // Stays -1 until the match leaves for the menus, which tells that case apart from any screen
    // id of 0 or above.
    int leftFor = -1;
    bool leftForReset = false;
    bool pictures = false;

    void RequestScreen(int id) override {
        requested.push_back(id);
        // Id 76 opens the match screen and leaves its fields as they were. Any other id opens the
        // choice with fresh answers, so a test must set those after the request: decided = true
        // set beforehand is lost.
        if (id == 76) {
            matchScreenOpen = true;
        } else {
            openChoice = id;
            choice = {};
        }
    }
    // Closes the open choice whatever the id; its answers remain readable until the next request.
    void RequestReturnTo(int id) override {
        returns.push_back(id);
        openChoice = 0;
    }
    void UpdateMenus() override {}
    void CloseCurrentScreen() override { matchScreenOpen = false; }
    MatchScreenView* IdleMatchScreen() override { return matchScreenOpen ? &screen : nullptr; }
    MatchChoiceView* IdleChoiceScreen(int id) override { return openChoice == id ? &choice : nullptr; }
    bool ShowsPictures() const override { return pictures; }
    void PlayMusic(int number) override { music.push_back(number); }
    // A stop goes into the same list as the starts, as 0, so their order can be checked:
    // PlayMusic(3) and then StopMusic() leave {3, 0}.
    void StopMusic() override { music.push_back(0); }
    void PlaySound(int number) override { ++sounds[number]; }
    // Sounds end and fades finish at once, so waiting on either costs no frames.
    bool IsSoundPlaying(int /*number*/) override { return false; }
    void FadeOut(int /*frames*/) override { ++fadesOut; }
    void FadeIn(int /*frames*/) override {}
    bool IsFadeDone() override { return true; }
    bool IsQuitDialogOpen() override { return quitDialog; }
    bool IsResetRequested() override { return reset; }
    void LeaveForMenus(int id) override { leftFor = id; }
    void LeaveForReset() override { leftForReset = true; }
};

/// Menus that are there at once and draw nothing, so that only the rules are counted.
struct QuietSurroundings : MatchSurroundings {
    struct Screen : MatchScreenView {
        bool IsReady() const override { return true; }
        bool IsHolding() const override { return false; }
        bool IsCommandMenuOpen() const override { return false; }
        void SetValue(int /*phase*/) override {}
        bool IsCommandChosen() const override { return false; }
        int GetChosenCommand() const override { return 0; }
        bool IsRetreatChosen() const override { return false; }
        void BeginRetreat() override {}
        void ShowPlayerMessage(Message /*message*/, std::int64_t /*value*/) override {}
        void ShowRivalMessage(Message /*message*/, std::int64_t /*value*/) override {}
        void ShowLevelUpMessage() override {}
        void ShowLevelMessage(int /*level*/) override {}
        void SetPlayerTotal(std::int64_t /*amount*/) override {}
        void SetRivalTotal(std::int64_t /*amount*/) override {}
        void ShowResult(Result /*result*/) override {}
        void AddResultLine(ResultLine /*line*/, std::int64_t /*value*/) override {}
    } screen;

    void RequestScreen(int /*screen*/) override {}
    void RequestReturnTo(int /*screen*/) override {}
    void UpdateMenus() override {}
    void CloseCurrentScreen() override {}
    // Available from the first call, without a RequestScreen before it.
    MatchScreenView* IdleMatchScreen() override { return &screen; }
    MatchChoiceView* IdleChoiceScreen(int /*screen*/) override { return nullptr; }
    bool ShowsPictures() const override { return false; }
    void PlayMusic(int /*number*/) override {}
    void StopMusic() override {}
    void PlaySound(int /*number*/) override {}
    bool IsSoundPlaying(int /*number*/) override { return false; }
    void FadeOut(int /*frames*/) override {}
    void FadeIn(int /*frames*/) override {}
    bool IsFadeDone() override { return true; }
    bool IsQuitDialogOpen() override { return false; }
    bool IsResetRequested() override { return false; }
    void LeaveForMenus(int /*screen*/) override {}
    void LeaveForReset() override {}
};

/// A match about entry 5, which rival 0 guards, between the small tables' player and rival 0.
class MatchTest : public ManagementTest {
protected:
    // The members world and match are constructed before this body runs, so the controller's
    // constructor cannot see these three settings; they count from the calls that follow.
    MatchTest() {
        ManagementGame::SetMatchMode(0);
        ManagementGame::SetMatchEntry(5);
        ManagementGame::SetRivalIndex(0);
    }

    /// Runs frames until the state holds; false after `frames`.
    bool RunUntil(MatchState state, int frames = 2000) {
        for (int n = 0; n < frames; ++n) {
            // Tested before the update, so a state already reached returns true without advancing
            // the match.
            if (match.GetState() == state) {
                return true;
            }
            match.Update();
        }
        // Catches a state reached by the last update: with frames = 1 the loop checks, updates
        // once, and this line checks again.
        return match.GetState() == state;
    }
    /// Starts the match and lets its opening stake settle.
    void Open() { ASSERT_TRUE(RunUntil(MatchState::Play)); }

    // Declared before match, which is built from it, so that it is constructed first and destroyed
    // last.
    FakeSurroundings world;
    MatchController match{world};
};

}  // namespace ember::test
