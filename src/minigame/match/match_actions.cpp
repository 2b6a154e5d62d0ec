// Actions in a match: their announcement, blocks, lasting effects and refusals, and what each does.

#include <limits>

#include "engine/platform/random.h"
#include "menu/menu_data.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"
#include "minigame/match/match_controller.h"

namespace ember {
namespace {

// A wait ends when the timer exceeds this, so on the 21st call.
constexpr int kMessageFrames = 20;
constexpr int kRefusedSound = 125;
// A rival's action is the player's number plus 18: 22 is the rival's form of 4.
constexpr int kMirrorOffset = 18;
constexpr int kSwingAction = 4;
constexpr int kMirroredSwing = 22;
constexpr int kStatusRaiseAction = 13;
constexpr int kFundsShareAction = 36;
constexpr int kSwingGoodMessage = 46;
constexpr int kSwingBadMessage = 47;
constexpr int kStatusRaise = 7;

// False for an action without a row, which is then handled as an immediate one.
bool IsLasting(const ActionRecord* row) {
    return row != nullptr && (row->lastingKind == 2 || row->lastingKind == 4);
}

// Both ends can come up: `Range` gets `last + 1` because it stops short of its upper bound.
int Uniform(int first, int last) {
    return engine::Random::Shared().Range(first, last + 1);
}

}  // namespace

// The match entry's effect code counts from 1 and the lists from 0, so code 3 looks in list 2.
bool MatchController::IsBlocked(int action) {
    const int codeList = ManagementRows::Entry(ManagementGame::GetMatchEntry()).effectCode - 1;
    return MenuData::EntryLinksValue(codeList, action);
}

// Runs one action as a state machine and returns true once the event is finished; false means it
// must be called again. The usual path is announce (0), wait (1), check (3), apply (5), wait (7).
// A blocked action goes from 1 to 4 and a refused one from 3 to 6, and both then join the wait in
// 7. `event.amount` holds the action number.
bool MatchController::OnActionEvent(MatchEvent& event) {
    const int action = static_cast<int>(event.amount);
    const bool player = event.player;
    switch (event.step) {
        case 0:
            if (action == kPassAction) {
                Finish(event);
                return true;
            }
            ShowMessage(player, MatchScreenView::Message::ActionAnnounced, action);
            event.step = 1;
            return false;
        case 1: {
            ++event.timer;
            if (event.timer <= kMessageFrames) {
                return false;
            }
            // Step 7 counts with the same timer and needs it to start from zero.
            event.timer = 0;
            // The two swings pass here even when blocked, because `Swing` makes that test itself
            // once it knows which way the gauge would go.
            const bool blocked =
                action != kSwingAction && action != kMirroredSwing &&
                (IsBlocked(action) ||
                 (action == kStatusRaiseAction && ManagementGame::GetRivalIndex() >= ManagementGame::kCompetitors));
            event.step = blocked ? 4 : 3;
            return false;
        }
        case 3: {
            const ActionRecord* row = ManagementRows::FindAction(action);
            // A lasting action is refused while the same side already has it active. Another is
            // refused when its row allows one use per match and that side's count is 1 or more.
            // The range test comes before the count is read, as the number is the index.
            const bool refused =
                IsLasting(row) ? std::ranges::any_of(_activeActions,
                                                     [&](const MatchEvent& active) {
                                                         return active.player == player && active.amount == action;
                                                     })
                               : row != nullptr && row->oncePerMatch && action >= 0 && action < kActionSlots &&
                                     CountsOf(player)[static_cast<std::size_t>(action)] >= 1;
            if (refused) {
                event.step = 6;
                // Calls itself so that the refusal shows in this same call, not a frame later.
                return OnActionEvent(event);
            }
            if (IsLasting(row)) {
                // A lasting action is stored as a copy and is neither applied nor counted here.
                _activeActions.push_back(event);
                Finish(event);
                return true;
            }
            event.step = 5;
            return OnActionEvent(event);
        }
        case 4:
            _surroundings.PlaySound(kRefusedSound);
            // The message uses the player's numbering, so a rival's 24 is shown as 6.
            ShowMessage(player, MatchScreenView::Message::ActionBlocked, player ? action : action - kMirrorOffset);
            event.step = 7;
            return false;
        case 5:
            ApplyAction(action, player);
            if (action >= 0 && action < kActionSlots) {
                ++CountsOf(player)[static_cast<std::size_t>(action)];
            }
            // Step 8 has no case of its own: the default ends the event on the next call, without
            // the message wait, since this action shows no message.
            event.step = action == kFundsShareAction ? 8 : 7;
            return false;
        case 6:
            _surroundings.PlaySound(kRefusedSound);
            ShowMessage(player, MatchScreenView::Message::ActionRefused, 0);
            event.step = 7;
            return false;
        case 7:
            ++event.timer;
            if (event.timer <= kMessageFrames) {
                return false;
            }
            Finish(event);
            return true;
        default:
            Finish(event);
            return true;
    }
}

void MatchController::MoveGauge(float amount) {
    _gauge = std::clamp(_gauge + amount, -kGaugeEnd, kGaugeEnd);
}

// The number must be a valid slot, as it indexes the counts directly. Going from 1 to 0 lets a
// once-per-match action pass the check of step 3 again.
void MatchController::LowerCount(bool player, int action) {
    --CountsOf(player)[static_cast<std::size_t>(action)];
}

void MatchController::DoubleBasePrice() {
    constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
    // Compared with half the maximum before doubling, because signed overflow is undefined; a
    // larger price stays at the maximum.
    _basePrice = _basePrice > kLargest / 2 ? kLargest : _basePrice * 2;
}

// Draws from -48 to 48, where plus favours the player and minus the rival. A draw against the user
// moves the gauge even when the action is blocked; the block stops only a favourable one. For the
// player, -30 is applied regardless, while +30 needs the action to be free. Zero counts as
// favourable.
void MatchController::Swing(bool player) {
    const int swing = Uniform(-48, 48);
    const bool against = player ? swing < 0 : swing > 0;
    if (against) {
        _surroundings.PlaySound(126);
        MoveGauge(static_cast<float>(swing));
        ShowMessage(player, MatchScreenView::Message::ActionResult, kSwingBadMessage);
    } else if (IsBlocked(kSwingAction)) {
        _surroundings.PlaySound(kRefusedSound);
        ShowMessage(player, MatchScreenView::Message::ActionBlocked, kSwingAction);
    } else {
        _surroundings.PlaySound(127);
        MoveGauge(static_cast<float>(swing));
        ShowMessage(player, MatchScreenView::Message::ActionResult, kSwingGoodMessage);
    }
}

// Does the action's work at once, then shows the message value from its row. Actions that return
// early skip that message. `sign` turns each push towards the side that acts.
void MatchController::ApplyAction(int action, bool player) {
    const auto sign = static_cast<float>(Sign(player));
    int& ownInterval = player ? _timers.playerInterval : _timers.rivalInterval;
    int& otherInterval = player ? _timers.rivalInterval : _timers.playerInterval;
    const auto pull = [&](int sound, float amount) {
        _surroundings.PlaySound(sound);
        _velocity += amount * sign;
    };
    // Working lists kept in `_scratch`, lent to the status changes below.
    std::vector<int>& entries = _scratch.entries;
    std::vector<int>& before = _scratch.before;
    std::vector<int>& after = _scratch.after;
    switch (action) {
        case 0:
            pull(129, 0.1f);
            break;
        case 1:
            pull(129, 0.4f);
            break;
        case 2:
            pull(126, 0.6f);
            break;
        case 3:
        case 8:
            _surroundings.PlaySound(127);
            // Changes the drift, where `pull` changes the velocity.
            _drift += 0.127f * sign;
            break;
        case kSwingAction:
            Swing(player);
            return;
        case 6:
            _surroundings.PlaySound(130);
            ownInterval /= 2;
            // 25 is the rival's form of 7, the action that doubles the other side's interval.
            // Halving one's own interval takes one use off the opponent's count for it; case 7
            // does the same for 6 and 24.
            player ? LowerCount(false, 25) : LowerCount(true, 7);
            break;
        case 7:
            _surroundings.PlaySound(126);
            // The interval stays at the largest int when doubling would overflow.
            otherInterval = otherInterval > std::numeric_limits<int>::max() / 2 ? std::numeric_limits<int>::max()
                                                                                : otherInterval * 2;
            player ? LowerCount(false, 24) : LowerCount(true, 6);
            break;
        case 9:
            _surroundings.PlaySound(128);
            MoveGauge(sign * static_cast<float>(Uniform(0, 128)));
            break;
        case 10:
            _surroundings.PlaySound(128);
            ownInterval = player ? kPlayerStartInterval : kRivalStartInterval;
            break;
        case 11:
            _surroundings.PlaySound(132);
            DoubleBasePrice();
            break;
        case 12:
            _surroundings.PlaySound(128);
            // Kept at a unit at least: the pull divides by it.
            _basePrice = std::max<std::int64_t>(_basePrice / 2, 1);
            break;
        case kStatusRaiseAction:
            _surroundings.PlaySound(126);
            // Names the opposing side, where action 14 names the user's own.
            ManagementGame::RaiseStatuses(player ? MatchSide::Rival : MatchSide::Player, kStatusRaise, entries, before,
                                          after);
            break;
        case 14:
            _surroundings.PlaySound(133);
            ManagementGame::HalveStatuses(player ? MatchSide::Player : MatchSide::Rival, entries, before, after);
            break;
        case 15:
            _surroundings.PlaySound(128);
            MoveGauge(sign * static_cast<float>(Uniform(0, 32)));
            break;
        case kFundsShareAction:
            // The share travels as a separate funds event, so this returns before the common
            // message.
            AddEvent(false, MatchEventKind::Funds, ManagementGame::GetListShare(0), -1);
            return;
        case 37:
            pull(134, 0.9f);
            break;
        case 38:
            pull(129, 0.2f);
            break;
        case 39:
            // The draw is 0 or 1: 1 halves the base price (12), 0 resets the user's interval (10).
            ApplyAction(engine::Random::Shared().Range(0, 2) == 1 ? 12 : 10, player);
            break;
        default:
            // 18 to 33 run as 0 to 15 with the side unchanged, so a rival's 20 pulls like 2 but
            // the other way. Other numbers without a case change nothing and only show their
            // message.
            if (action >= kMirrorOffset && action <= 33) {
                ApplyAction(action - kMirrorOffset, player);
            }
            break;
    }
    const ActionRecord* row = ManagementRows::FindAction(action);
    ShowMessage(player, MatchScreenView::Message::ActionResult, row != nullptr ? row->messageValue : 0);
}

}  // namespace ember
