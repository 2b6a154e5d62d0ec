// The strip over the battle with both armies' bars and countdowns, as the rules drive it.

#include "battle/rules/battle_state.h"
#include "effects/panels/battle_side_panel.h"

namespace ember {
namespace {

/// Countdowns of more seconds than the strip has pictures for leave the side's own picture.
constexpr int kShownCountdown = 3;

}  // namespace

void BattleState::CreateBackdrop() {
    backdrop = std::make_shared<BattleSidePanel>();
    backdrop->Setup();
    SetBackdropActive(false);
}

void BattleState::SetBackdropActive(bool active) {
    if (backdrop) {
        backdrop->SetActive(active);
    }
}

void BattleState::UpdateBackdrop() {
    if (!backdrop) {
        return;
    }
    backdrop->Update();
    if (!backdrop->HasSideNames()) {
        backdrop->SetSideNames(SideName(RuleSide::A), SideName(RuleSide::B));
    }
    backdrop->SetLeftGauge(SideOf(RuleSide::A).barValue, SideOf(RuleSide::A).barStart);
    backdrop->SetRightGauge(SideOf(RuleSide::B).barValue, SideOf(RuleSide::B).barStart);
}

void BattleState::UpdateBackdropAnimation() {
    if (!backdrop) {
        return;
    }
    for (const RuleSide id : {RuleSide::A, RuleSide::B}) {
        const BattleSide& side = SideOf(id);
        if (side.delayedCountdown <= kShownCountdown) {
            backdrop->SetSidePicture(SideIndex(id), side.delayedCountdown, side.mirror);
        }
    }
}

void BattleState::DestroyBackdrop() {
    if (backdrop) {
        backdrop->Release();
    }
    backdrop.reset();
}

}  // namespace ember
