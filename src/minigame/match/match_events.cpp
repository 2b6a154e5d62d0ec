// The match's event queue, and the velocity, drift and level that move the gauge.

#include <cmath>

#include "engine/platform/random.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"
#include "minigame/match/match_controller.h"

namespace ember {
namespace {

constexpr int kMessageFrames = 20;
constexpr int kHoldingSound = 123;
constexpr int kLevelLimit = 999;
constexpr int kHalfCycle = 250;
constexpr int kFullCycle = 500;
constexpr float kDriftLimit = 2;
/// A lasting action of this kind may stay in force over a level-up.
constexpr int kStayingKind = 4;

/// Counts a frame of a wait; true once it is over.
bool Wait(MatchEvent& event) {
    // Counts first and then compares, so a wait starting at 0 ends on the 21st call. The counter
    // is not reset here; a second wait in the same event needs that done by its caller.
    ++event.timer;
    return event.timer > kMessageFrames;
}

}  // namespace

// Queues an event and, for a pledge or an action, restarts its side's wait and marks the side busy
// until `Finish`. A level-up belongs to neither side: it only sets the flag that halts the level
// cycle.
void MatchController::AddEvent(bool player, MatchEventKind kind, std::int64_t amount, int param) {
    // `purseGain` is not given and so starts at 0; `SubMenu` fills it in afterwards.
    _events.push_back({player, kind, amount, param, 0, 0});
    if (kind == MatchEventKind::LevelUp) {
        _levelUpPending = true;
    } else if (player) {
        _timers.playerTimer = _timers.playerInterval;
        _playerBusy = true;
    } else {
        _timers.rivalTimer = _timers.rivalInterval;
        _rivalBusy = true;
    }
}

// Gives the front event one step. A step function that returns true must have removed the event
// from the queue itself; one that returns false must have left it at the front.
void MatchController::ProcessEvents() {
    if (_events.empty()) {
        return;
    }
    // A copy, because the step functions may erase from or add to the vector, which would
    // invalidate a reference into it.
    MatchEvent event = _events.front();
    bool finished = false;
    switch (event.kind) {
        case MatchEventKind::Funds:
        case MatchEventKind::FundsMenu:
        case MatchEventKind::Share:
            finished = StepFundsEvent(event);
            break;
        case MatchEventKind::Holding:
            finished = StepPledgeEvent(event, true);
            break;
        case MatchEventKind::Group:
            finished = StepPledgeEvent(event, false);
            break;
        case MatchEventKind::Action:
            finished = OnActionEvent(event);
            break;
        case MatchEventKind::LevelUp:
            finished = StepLevelUpEvent(event);
            break;
    }
    if (!finished) {
        // Stores the step and timer reached; without this the event would repeat the same step
        // every frame.
        _events.front() = event;
    }
    // An empty queue returned early above, so the level message appears only on the frame that
    // finishes the last event.
    if (_events.empty() && _matchScreen != nullptr) {
        _matchScreen->ShowLevelMessage(ManagementGame::GetMatchLevel());
    }
}

// Frees the event's side to act again and removes the front, which must be this event.
void MatchController::Finish(const MatchEvent& event) {
    (event.player ? _playerBusy : _rivalBusy) = false;
    _events.erase(_events.begin());
}

// Does nothing without a match screen, so events can be stepped with none attached.
void MatchController::ShowMessage(bool player, MatchScreenView::Message message, std::int64_t value) {
    if (_matchScreen == nullptr) {
        return;
    }
    if (player) {
        _matchScreen->ShowPlayerMessage(message, value);
    } else {
        _matchScreen->ShowRivalMessage(message, value);
    }
}

// With an amount of 0 and a gain of 300 the message is the share one with 300; with an amount of
// 50 it is the caller's message with 50, whatever the gain.
void MatchController::ShowPledgeMessage(const MatchEvent& event, MatchScreenView::Message message) {
    // A call that took holdings outright may pile nothing; what it brought into the purse is then the news.
    if (event.amount <= 0 && event.purseGain > 0) {
        ShowMessage(event.player, MatchScreenView::Message::Share, event.purseGain);
        return;
    }
    ShowMessage(event.player, message, event.amount);
}

// Takes the pile's total over only once its coins rest, then pushes the velocity. Moving to the
// next step matters, since `RecomputeVelocity` adds to the velocity and would do so again each
// frame.
bool MatchController::Settle(MatchEvent& event) {
    CoinPile& pile = PileOf(event.player);
    if (!pile.IsSettled()) {
        return false;
    }
    TotalOf(event.player) = pile.GetTotal();
    RecomputeVelocity();
    ++event.step;
    return true;
}

// Step 0 drops the coins and shows the message, step 1 waits for the pile to settle, and the last
// step keeps the message up before the event ends.
bool MatchController::StepFundsEvent(MatchEvent& event) {
    switch (event.step) {
        case 0: {
            PileOf(event.player).AddAmount(event.amount);
            const bool share = event.kind == MatchEventKind::Share;
            ShowPledgeMessage(event, share ? MatchScreenView::Message::Share : MatchScreenView::Message::Pledge);
            event.step = 1;
            return false;
        }
        case 1:
            Settle(event);
            return false;
        default:
            if (Wait(event)) {
                Finish(event);
                return true;
            }
            return false;
    }
}

// Announces the holding or group first, and drops its coins only after a wait. `sound` also
// chooses between the two wordings.
bool MatchController::StepPledgeEvent(MatchEvent& event, bool sound) {
    switch (event.step) {
        case 0:
            if (sound) {
                _surroundings.PlaySound(kHoldingSound);
            }
            ShowMessage(event.player, sound ? MatchScreenView::Message::Holding : MatchScreenView::Message::Group,
                        event.param);
            event.step = 1;
            return false;
        case 1:
            if (!Wait(event)) {
                return false;
            }
            // The closing wait uses the same counter and would end at once if it were not cleared.
            event.timer = 0;
            event.step = 2;
            [[fallthrough]];
        case 2:
            PileOf(event.player).AddAmount(event.amount);
            ShowPledgeMessage(event, MatchScreenView::Message::Pledge);
            event.step = 3;
            return false;
        case 3:
            Settle(event);
            return false;
        default:
            if (Wait(event)) {
                Finish(event);
                return true;
            }
            return false;
    }
}

// Shows its message, waits 20 frames and then raises the level, up to 999. It does not use
// `Finish`: the event carries `player` as true, and finishing it would clear the busy flag of a
// player whose own event may still be queued.
bool MatchController::StepLevelUpEvent(MatchEvent& event) {
    if (event.step == 0) {
        if (_matchScreen != nullptr) {
            _matchScreen->ShowLevelUpMessage();
        }
        event.step = 1;
        return false;
    }
    if (event.timer < kMessageFrames) {
        ++event.timer;
        return false;
    }
    ManagementGame::SetMatchLevel(std::min(ManagementGame::GetMatchLevel() + 1, kLevelLimit));
    _timers.secondHalf = false;
    _events.erase(_events.begin());
    _levelUpPending = false;

    // Each lasting action either stays in force or comes up again to take effect.
    std::size_t kept = 0;
    for (MatchEvent& active : _activeActions) {
        const ActionRecord* row = ManagementRows::FindAction(static_cast<int>(active.amount));
        // An action with no row, or of another kind, never stays. The random draw is made only for
        // rows of the staying kind.
        const bool staying =
            row != nullptr && row->lastingKind == kStayingKind && engine::Random::Shared().Range(0, 3) != 0;
        if (staying) {
            // Packs the staying actions to the front in place. If the first and third of three
            // stay, they end at 0 and 1 and the list is cut to two.
            _activeActions[kept++] = active;
        } else {
            MatchEvent renewed = active;
            // Enters `OnActionEvent` at step 5 rather than at its beginning. Pushed directly
            // instead of through `AddEvent`, it leaves the side's timer and busy flag as they are.
            renewed.step = 5;
            _events.push_back(renewed);
        }
    }
    _activeActions.resize(kept);
    return true;
}

// Adds a push towards the side with the larger total; a tie counts for the player. Speed built up
// against that side is dropped first. With base 1000, level 1 and 700 against 0, the velocity
// grows by 0.7 × 1.1 × 0.38, about 0.29. If the rival then reaches 1400, it is set to 0 and
// becomes about -0.59. The base price starts at 1 or more, so the division holds.
void MatchController::RecomputeVelocity() {
    const auto player = static_cast<float>(_playerTotal);
    const auto rival = static_cast<float>(_rivalTotal);
    const auto base = static_cast<float>(_basePrice);
    const auto level = static_cast<float>(ManagementGame::GetMatchLevel());
    float pull = 0;
    if (player < rival) {
        pull = -((rival * 0.01f) / (base * 0.01f));
        if (_velocity > 0) {
            _velocity = 0;
            _drift = 0;
        } else if (_drift > 0) {
            _drift = 0;
        }
    } else {
        pull = (player * 0.01f) / (base * 0.01f);
        if (_velocity < 0) {
            _velocity = 0;
            _drift = 0;
        } else if (_drift < 0) {
            _drift = 0;
        }
    }
    _velocity = _velocity + pull * (level * 0.1f + 1) * 0.38f;
}

// Queues a level-up on the 501st counted frame. Counting stops while one is pending, so two never
// wait at once through this path.
void MatchController::StepLevelCycle() {
    if (ManagementGame::Switches().levelFreeze || _levelUpPending) {
        return;
    }
    ++_timers.levelFrames;
    if (_timers.levelFrames >= kHalfCycle && !_timers.secondHalf) {
        _timers.secondHalf = true;
    }
    if (_timers.levelFrames > kFullCycle) {
        _timers.levelFrames = 0;
        AddEvent(true, MatchEventKind::LevelUp, 0, -1);
    }
}

void MatchController::StepDrift() {
    if (ManagementGame::Switches().driftFreeze || ManagementGame::GetMatchEntry() == ManagementGame::kFreeEntry) {
        return;
    }
    // The timer runs 1, 0, -1, so the drift grows every second call, while the gauge moves on each
    // call.
    --_timers.driftTimer;
    if (_timers.driftTimer < 0) {
        _timers.driftTimer = 1;
        const auto level = static_cast<float>(ManagementGame::GetMatchLevel());
        // The velocity acts as an acceleration: at level 1 a velocity of 0.29 adds about 0.00029
        // to the drift each time.
        _drift = _drift + _velocity * (level * 0.0001f + 0.0009f);
    }
    // At 2 units a call, drifting from the middle to an end takes at least 128 calls.
    _drift = std::clamp(_drift, -kDriftLimit, kDriftLimit);
    _gauge = std::clamp(_gauge + _drift, -kGaugeEnd, kGaugeEnd);
    // Only the board gets a rounded number; `_gauge` keeps its fraction, or a slow drift would
    // never add up. At 255.6 the board already stands at 256, but the match goes on.
    _board.SetGauge(static_cast<int>(std::nearbyint(_gauge)));
}

}  // namespace ember
