// A heavy blow's effect on its targets: the enemies it hit fly off along a fixed path, the others tremble.

#include <cstddef>

#include "core/util/ranges.h"
#include "data/battle/scene_request.h"
#include "render/motion/tween.h"
#include "script/scene/scene_stage.h"
#include "script/scene/unit_sizes.h"

namespace ember {
namespace {

constexpr int kTrembleFrames = 134;
constexpr int kTrembleLeast = 1;
constexpr int kTrembleMost = 4;
/// Each later target waits this much longer before it flies, after the first one's wait.
constexpr int kFirstWait = 30;
constexpr int kWaitPerTarget = 10;
constexpr engine::Vec2 kLanding{480, 405};
constexpr int kFlightFrames = 17;
constexpr float kFlightSpeed = 480;
constexpr engine::Vec2 kSpinStart{525, 405};
constexpr engine::Vec2 kSpinTangent{90, 0};
constexpr int kBounceFrames = 3;
/// The spin swings 90 pixels to the left and back, twice; then each bounce also rises 180 pixels, three times.
constexpr float kSwing = 90;
constexpr float kRise = 180;
constexpr int kSpins = 2;
constexpr int kBounces = 3;
/// A blow that misses: the rush of air at each bounce.
constexpr int kBounceSound = 221;

}  // namespace

void SceneStage::PrepareTargetReactions() {
    const SceneRequest& scene = Current();
    for (std::size_t i = 0; i < scene._targetSlots.size(); ++i) {
        const int unit = scene._targetSlots[i];
        if (!ValueAt(scene._targetMarkA, i) && !ValueAt(scene._targetMarkB, i)) {
            StartKnockbackPath(unit, static_cast<int>(i));
        } else {
            StartHitParticles(unit);
        }
    }
}

void SceneStage::StartHitParticles(int unit) {
    if (CheckedSlot(unit) < kSideSlots) {
        return;
    }
    _modelJitters[static_cast<std::size_t>(unit - kSideSlots)].Start(kTrembleFrames, kTrembleLeast, kTrembleMost,
                                                                     kTrembleLeast, kTrembleMost);
}

void SceneStage::StartKnockbackPath(int unit, int order) {
    if (CheckedSlot(unit) < kSideSlots) {
        return;
    }
    const engine::Vec2 start = _slotPositions[static_cast<std::size_t>(unit)];
    Tween& tween = _modelTweens[static_cast<std::size_t>(unit - kSideSlots)];
    tween = Tween(start.x, start.y);

    TweenStep wait(start.x, start.y);
    wait.SetWait(order * kWaitPerTarget + kFirstWait);
    tween.AddStep(std::move(wait));

    const engine::Vec2 heading =
        start == kLanding ? engine::Vec2{0, 0} : DirectionTo(kLanding.x, kLanding.y, start.x, start.y) * kFlightSpeed;
    TweenStep flight(start.x, start.y);
    flight.SetMove(kFlightFrames, TweenEase::Linear, start, kLanding, heading, heading);
    tween.AddStep(std::move(flight));

    TweenStep skid(kLanding.x, kLanding.y);
    skid.SetMove(1, TweenEase::Linear, kLanding, kSpinStart, kSpinTangent, kSpinTangent);
    tween.AddStep(std::move(skid));

    engine::Vec2 point = kSpinStart;
    const auto bounce = [&](engine::Vec2 way, float lift) {
        TweenStep step(point.x, point.y);
        step.SetMove(kBounceFrames, TweenEase::Linear, point, point + way, {0, lift}, {0, -lift});
        step.AddFrameEvent(1,
                           [this, unit] { PlaySound(kBounceSound, _slotPositions[static_cast<std::size_t>(unit)].x); });
        tween.AddStep(std::move(step));
        point += way;
    };
    for (int i = 0; i < kSpins; ++i) {
        bounce({-kSwing, 0}, -kSwing);
        bounce({kSwing, 0}, kSwing);
    }
    for (int i = 0; i < kBounces; ++i) {
        bounce({-kSwing, 0}, -kRise);
        bounce({kSwing, -kRise}, kRise);
    }
}

}  // namespace ember
