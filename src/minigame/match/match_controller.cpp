/*
 * Runs a match as a state machine stepped once per frame: `Update` carries out the step of the
 * current state, then draws the board and updates the menus. `Start` sets up the board, the piles
 * and the opening stake; the match then waits for its screen, lets the stake settle and enters
 * `Play`. From there it branches into a choice screen, the retreat or the result. What the player
 * decides comes back as an event in the queue that both sides share. `Leave` releases what `Start`
 * made and puts the state back to `Start`, ready for the next match.
 */
#include "minigame/match/match_controller.h"

#include <cmath>

#include "engine/app/screen.h"
#include "minigame/management_game.h"

namespace ember {
namespace {

// The choice screens' numbers serve twice: they are requested from the surroundings, and `SubMenu`
// switches on them to tell which choice it is reading.
constexpr int kMatchScreen = 76;
constexpr int kHoldingsScreen = 77;
constexpr int kGroupScreen = 78;
constexpr int kGroupMemberScreen = 79;
constexpr int kActionScreen = 80;
constexpr int kFundsScreen = 81;
constexpr int kAfterChosenMatch = 96;
constexpr int kAfterChallenge = 97;
/// Returns to the match screen, closing whatever stands above it.
constexpr int kBackToMatch = 113;
constexpr int kMatchMusic = 67;
constexpr int kFadeFrames = 20;
// Gauge units per frame of a retreat: from 0 the gauge needs 64 frames to reach -256.
constexpr int kRetreatStep = 4;
constexpr float kOpeningShare = 0.7f;
constexpr engine::Vec2 kPlayerPileAt{660, 320};
constexpr engine::Vec2 kRivalPileAt{300, 320};

}  // namespace

MatchController::MatchController(MatchSurroundings& surroundings) : _surroundings(surroundings) {
    // Room for every event a match queues at once, so that a running match makes no new memory.
    _events.reserve(32);
    _activeActions.reserve(32);
    // The lists that a move fills with a side's holdings: at most every entry.
    for (std::vector<int>* list : {&_scratch.entries, &_scratch.before, &_scratch.after}) {
        list->reserve(ManagementGame::kEntrySlots);
    }
}

// `Leave` clears `_madeParts` after releasing, so this releases only a match that is still under
// way.
MatchController::~MatchController() {
    if (_madeParts) {
        _board.Destroy();
        _playerPile.Release();
        _rivalPile.Release();
    }
}

// `at` throws for an action outside 0 to 63; a negative number turns into a huge index and throws
// too.
int MatchController::GetActionCount(bool player, int action) const {
    const std::array<int, kActionSlots>& counts = player ? _playerActionCounts : _rivalActionCounts;
    return counts.at(static_cast<std::size_t>(action));
}

// One state runs per call: a state set during the step takes effect on the next call. The board is
// drawn after the step, so it shows the gauge of this frame.
void MatchController::Update() {
    switch (_state) {
        case MatchState::Start:
            Start();
            break;
        case MatchState::WaitForMatchScreen:
            WaitForMatchScreen();
            break;
        case MatchState::Intro:
            Intro();
            break;
        case MatchState::Play:
            Play();
            break;
        case MatchState::HoldingsMenu:
            SubMenu(kHoldingsScreen);
            break;
        case MatchState::GroupMenu:
            SubMenu(kGroupScreen);
            break;
        case MatchState::GroupMemberMenu:
            SubMenu(kGroupMemberScreen);
            break;
        case MatchState::ActionMenu:
            SubMenu(kActionScreen);
            break;
        case MatchState::FundsMenu:
            SubMenu(kFundsScreen);
            break;
        case MatchState::Retreat:
            Retreat();
            break;
        case MatchState::Result:
            ShowResult();
            break;
        case MatchState::ResultScreen:
            WaitForResultScreen();
            break;
        case MatchState::FadeOut:
            WaitForFade();
            break;
        case MatchState::Leave:
            Leave();
            break;
    }
    // The board stands behind the match in every state, the choosing screens' too; only its scrolling waits on the
    // states that step it.
    _board.Draw();
    _surroundings.UpdateMenus();
}

// Works from any state, even before `Start` has run. During the fade or the leave it does nothing,
// so a second request cannot begin the fade again.
void MatchController::RequestEnd() {
    if (_state == MatchState::FadeOut || _state == MatchState::Leave) {
        return;
    }
    _surroundings.FadeOut(kFadeFrames);
    _state = MatchState::FadeOut;
}

void MatchController::Start() {
    ManagementGame::ResetDeveloperSwitches();
    ManagementGame::PrepareMatchOnState();

    const bool pictures = _surroundings.ShowsPictures();
    _playerPile.Init(&_surroundings, pictures);
    _playerPile.SetPosition(kPlayerPileAt.x, kPlayerPileAt.y);
    _rivalPile.Init(&_surroundings, pictures);
    _rivalPile.SetPosition(kRivalPileAt.x, kRivalPileAt.y);
    _surroundings.RequestScreen(kMatchScreen);
    // The drawn part of the window keeps 16:9 or wider, bars filling the rest of a narrower window: the board's
    // travel stays whole there, as the part that it crosses is as wide as ever.
    _board.Init(engine::Screen::GetWidth(), engine::Screen::GetHeight(), pictures);
    // From here on there is something to release; `Leave` and the destructor both go by this flag.
    _madeParts = true;

    _gauge = 0;
    const std::int64_t price = ManagementGame::GetMemberPrice(ManagementGame::GetMatchEntry());
    // The gauge's pull divides by the base price: a free entry still pulls by a unit.
    _basePrice = std::max<std::int64_t>(price, 1);
    // The fraction is cut off: a price of 5 gives a stake of 3, and a free entry gives 0 although
    // its base price is 1.
    _openingStake = static_cast<std::int64_t>(static_cast<float>(price) * kOpeningShare);
    _playerTotal = 0;
    _rivalTotal = 0;
    // The opener's total is set at once, while its coins have yet to settle. It moves nothing yet,
    // because the velocity is first computed when `Intro` ends.
    if (ManagementGame::GetPlayerOpens() != 0) {
        _playerPile.AddAmount(_openingStake);
        _playerTotal = _openingStake;
    } else {
        _rivalPile.AddAmount(_openingStake);
        _rivalTotal = _openingStake;
    }

    _velocity = 0;
    _drift = 0;
    _timers.levelFrames = 0;
    _timers.rivalInterval = kRivalStartInterval;
    _timers.playerInterval = kPlayerStartInterval;
    _timers.rivalTimer = kRivalStartInterval;
    _events.clear();
    _activeActions.clear();
    _playerBusy = false;
    _rivalBusy = false;
    _levelUpPending = false;
    _playerActionCounts.fill(0);
    _rivalActionCounts.fill(0);
    _timers.resultDelay = 10;
    _retreated = false;
    _matchScreen = nullptr;
    _choiceScreen = nullptr;
    _state = MatchState::WaitForMatchScreen;
    _surroundings.PlayMusic(kMatchMusic);
}

// Asks each frame until the screen is there. The piles are laid out but not animated, so the
// opening stake does not move before the player can see it.
void MatchController::WaitForMatchScreen() {
    _board.Step();
    LayoutPiles();
    _matchScreen = _surroundings.IdleMatchScreen();
    if (_matchScreen != nullptr) {
        _state = MatchState::Intro;
    }
}

// Waits for both piles, then gives the velocity its first push from the opening stake, towards the
// side that opened.
void MatchController::Intro() {
    _board.Step();
    StepPiles();
    LayoutPiles();
    if (_playerPile.IsSettled() && _rivalPile.IsSettled()) {
        _state = MatchState::Play;
        RecomputeVelocity();
    }
}

// The order matters: piles move before events, so an event sees this frame's settled state, and
// the end is checked last, after all that may move the gauge. While the screen is holding, only
// the board's scrolling and the layout go on. An open quit dialog stops the rival, the level cycle
// and the drift, but events and commands are still worked on.
void MatchController::Play() {
    // `_matchScreen` is not null here, as `Intro` is entered only once the screen has been found.
    if (!_matchScreen->IsReady()) {
        return;
    }
    _board.Step();
    const bool holding = _matchScreen->IsHolding();
    if (!holding) {
        StepPiles();
    }
    LayoutPiles();
    if (holding) {
        return;
    }
    ProcessEvents();
    HandleCommands();
    if (!_surroundings.IsQuitDialogOpen()) {
        RivalStep();
        StepLevelCycle();
        StepDrift();
    }
    CheckEnd();
}

// With the command menu open, it reads a command or a retreat and returns, so the player's wait
// stands still meanwhile. Otherwise it counts the wait down and sets the screen's value to 1 when
// the player may act again.
void MatchController::HandleCommands() {
    if (_matchScreen->IsCommandMenuOpen()) {
        if (_matchScreen->IsCommandChosen()) {
            switch (static_cast<MatchScreenView::Command>(_matchScreen->GetChosenCommand())) {
                case MatchScreenView::Command::Holding:
                    _surroundings.RequestScreen(kHoldingsScreen);
                    _state = MatchState::HoldingsMenu;
                    break;
                case MatchScreenView::Command::Group:
                    _surroundings.RequestScreen(kGroupScreen);
                    _state = MatchState::GroupMenu;
                    break;
                case MatchScreenView::Command::Action:
                    _surroundings.RequestScreen(kActionScreen);
                    _state = MatchState::ActionMenu;
                    break;
                case MatchScreenView::Command::Funds:
                    _surroundings.RequestScreen(kFundsScreen);
                    _state = MatchState::FundsMenu;
                    break;
                case MatchScreenView::Command::Share:
                    // This command needs no choice screen: the event is queued at once and the
                    // match stays in `Play`.
                    _matchScreen->SetValue(0);
                    AddEvent(true, MatchEventKind::Share, ManagementGame::GetListShare(1), -1);
                    break;
            }
        } else if (_matchScreen->IsRetreatChosen()) {
            _matchScreen->BeginRetreat();
            _state = MatchState::Retreat;
        }
        return;
    }
    --_timers.playerTimer;
    // The timer has to fall below zero: after an interval of 70 that is the 71st call. A side with
    // an event still being worked on waits longer, however low its timer is.
    if (_timers.playerTimer >= 0 || _playerBusy) {
        return;
    }
    // Back to 0, so that the next call falls below zero again and repeats the value until the menu
    // opens or an event restarts the wait.
    _timers.playerTimer = 0;
    _matchScreen->SetValue(1);
}

// Polled each frame by the menu states. It first looks for the idle screen, then waits until the
// player decides or cancels, and turns a decision into an event or a further menu.
void MatchController::SubMenu(int screen) {
    if (_choiceScreen == nullptr) {
        _choiceScreen = _surroundings.IdleChoiceScreen(screen);
        if (_choiceScreen == nullptr) {
            return;
        }
        // Taken anew for each choice screen: a group pledge counts from the member screen, not
        // from the group screen before it. With 500 here and 650 at the decision, the gain is 150.
        _purseAtChoice = ManagementGame::GetMatchFunds();
    }
    MatchChoiceView& choice = *_choiceScreen;
    const bool decided = choice.IsDecided();
    if (!decided && !choice.IsCancelled()) {
        return;
    }
    // Cleared so that the next menu state looks up its own screen; the reads below go through
    // `choice`.
    _choiceScreen = nullptr;
    int returnTo = kBackToMatch;
    MatchState next = MatchState::Play;
    switch (screen) {
        case kHoldingsScreen:
            if (decided) {
                // This screen can end in two kinds of event: a holding, or funds tied to the
                // selected entry.
                const bool holding = choice.IsHoldingChosen();
                AddEvent(true, holding ? MatchEventKind::Holding : MatchEventKind::Funds, choice.GetChosenAmount(),
                         holding ? choice.GetChosenValue() : choice.GetSelectedEntry());
                // `back` is the event that `AddEvent` has just pushed, so nothing may be queued
                // between the two lines.
                _events.back().purseGain = ManagementGame::GetMatchFunds() - _purseAtChoice;
            }
            break;
        case kGroupScreen:
            if (decided) {
                // Another choice screen follows, so this returns early and skips the request to go
                // back to the match.
                next = MatchState::GroupMemberMenu;
                _state = next;
                _surroundings.RequestScreen(kGroupMemberScreen);
                return;
            }
            break;
        case kGroupMemberScreen:
            if (decided) {
                AddEvent(true, MatchEventKind::Group, choice.GetChosenAmount(), choice.GetChosenGroup());
                _events.back().purseGain = ManagementGame::GetMatchFunds() - _purseAtChoice;
                returnTo = kMatchScreen;
            } else {
                next = MatchState::GroupMenu;
            }
            break;
        case kActionScreen:
            if (decided) {
                AddEvent(true, MatchEventKind::Action, choice.GetSelectedAction(), -1);
            }
            break;
        case kFundsScreen:
            if (decided) {
                AddEvent(true, MatchEventKind::FundsMenu, choice.GetChosenAmount(), -1);
            }
            break;
        default:
            break;
    }
    _state = next;
    _surroundings.RequestReturnTo(returnTo);
}

// `StepDrift` clamps the gauge to exactly ±256, so the comparisons include the ends. The win
// switch forces the player's end.
void MatchController::CheckEnd() {
    if (ManagementGame::Switches().win) {
        _gauge = kGaugeEnd;
    }
    if (_gauge >= kGaugeEnd || _gauge <= -kGaugeEnd) {
        EndPlay();
    }
}

// Shared by a gauge that reached its end and by a finished retreat. The value goes back to 0, as
// `HandleCommands` may have left it at 1.
void MatchController::EndPlay() {
    _surroundings.StopMusic();
    _matchScreen->SetValue(0);
    _state = MatchState::Result;
}

// Slides the gauge to the rival's end without working on events, rival or drift. From 100 it takes
// 89 frames. A gauge with a fraction may stop a little below -256, as nothing clamps it here.
void MatchController::Retreat() {
    _board.Step();
    LayoutPiles();
    _gauge -= kRetreatStep;
    _board.SetGauge(static_cast<int>(_gauge));
    if (_gauge <= -kGaugeEnd) {
        _retreated = true;
        EndPlay();
    }
}

void MatchController::WaitForFade() {
    if (_surroundings.IsFadeDone()) {
        _state = MatchState::Leave;
    }
}

void MatchController::Leave() {
    // Only what this match's start made is released: a match cut short before it began has nothing.
    if (_madeParts) {
        _board.Destroy();
        _playerPile.Release();
        _rivalPile.Release();
        // Keeps the destructor from releasing the same parts again.
        _madeParts = false;
    }
    _matchScreen = nullptr;
    _choiceScreen = nullptr;
    if (_surroundings.IsResetRequested()) {
        _surroundings.CloseCurrentScreen();
        _surroundings.LeaveForReset();
    } else {
        _surroundings.LeaveForMenus(ManagementGame::GetPlayerOpens() != 0 ? kAfterChallenge : kAfterChosenMatch);
    }
    // The next `Update` begins a new match.
    _state = MatchState::Start;
    ManagementGame::ResetTraces();
}

// The screen gets the piles' own totals. `_playerTotal` and `_rivalTotal`, which drive the gauge,
// follow only when an event settles.
void MatchController::StepPiles() {
    _playerPile.Animate();
    _rivalPile.Animate();
    if (_matchScreen != nullptr) {
        _matchScreen->SetRivalTotal(_rivalPile.GetTotal());
        _matchScreen->SetPlayerTotal(_playerPile.GetTotal());
    }
}

// Kept apart from `StepPiles` so that states which do not animate the piles can still place them
// every frame.
void MatchController::LayoutPiles() {
    _playerPile.Layout();
    _rivalPile.Layout();
}

}  // namespace ember
