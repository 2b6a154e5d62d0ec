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
    const RuleSide left = PanelSide(RuleSide::A) == 0 ? RuleSide::A : RuleSide::B;
    const RuleSide right = OtherSide(left);
    if (!backdrop->HasSideNames()) {
        backdrop->SetSideNames(SideName(left), SideName(right));
    }
    backdrop->SetLeftGauge(SideOf(left).barValue, SideOf(left).barStart);
    backdrop->SetRightGauge(SideOf(right).barValue, SideOf(right).barStart);
}

void BattleState::UpdateBackdropAnimation() {
    if (!backdrop) {
        return;
    }
    for (const RuleSide id : {RuleSide::A, RuleSide::B}) {
        const BattleSide& side = SideOf(id);
        if (side.delayedCountdown <= kShownCountdown) {
            backdrop->SetSidePicture(PanelSide(id), side.delayedCountdown, side.mirror);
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
