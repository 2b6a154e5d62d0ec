// The fixed exits of the closing scenes of some battles: units leave the stage, fly along a curve or drop out of it.
// Each is a track of steps from the place where its unit stands when it is built; the closing scene that asks for one
// passes what should happen when its track reaches the frame that hands over to the scene's next part.

#include <cmath>

#include "render/virtual_screen.h"
#include "script/scene/scene_stage.h"
#include "sound/audio_manager.h"

namespace ember {

/// One step of a track: a wait at the point reached, or a move to a point along a curve with two tangents.
struct TrackStep {
    int frames = 0;
    bool move = false;
    engine::Vec2 to{};
    engine::Vec2 startTangent{};
    engine::Vec2 endTangent{};
    TweenEase ease = TweenEase::Linear;
};

namespace {

TrackStep Wait(int frames) {
    return {.frames = frames};
}

TrackStep Move(int frames, engine::Vec2 to, engine::Vec2 startTangent, engine::Vec2 endTangent,
               TweenEase ease = TweenEase::Linear) {
    return {
        .frames = frames, .move = true, .to = to, .startTangent = startTangent, .endTangent = endTangent, .ease = ease};
}

engine::Vec2 UnitToward(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 way = to - from;
    const float length = std::hypot(way.x, way.y);
    return length > 0 ? way / length : engine::Vec2{};
}

void PlayExitSound(int category, int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(category, number));
}

/// The slot's track replaced by these steps from where it stands; gives the steps, for their frame events.
std::vector<TweenStep*> BuildTrack(Tween& tween, engine::Vec2 start, const std::vector<TrackStep>& steps) {
    tween.Clear();
    tween = Tween(start.x, start.y);
    std::vector<TweenStep*> added;
    engine::Vec2 at = start;
    for (const TrackStep& row : steps) {
        TweenStep step(at.x, at.y);
        if (row.move) {
            step.SetMove(row.frames, row.ease, at, row.to, row.startTangent, row.endTangent);
            at = row.to;
        } else {
            step.SetWait(row.frames);
        }
        added.push_back(&tween.AddStep(std::move(step)));
    }
    return added;
}

/// The slots of the staggered exits: three members and one enemy.
constexpr std::array<int, 4> kExitSlots{0, 1, 2, 10};
constexpr float kFlightTop = 2160.0F / 7.0F;
/// The member rides this far above the enemy that carries it.
constexpr engine::Vec2 kRiderOffset{-32, -182};

}  // namespace

std::vector<TweenStep*> SceneStage::BuildSlotTrack(int slot, const std::vector<TrackStep>& steps) {
    const auto checked = static_cast<std::size_t>(CheckedSlot(slot));
    Tween& tween = checked < kSideSlots ? _slotTweens[checked] : _modelTweens[checked - kSideSlots];
    return BuildTrack(tween, _slotPositions[checked], steps);
}

void SceneStage::MoveModelOffRight(int index) {
    const int slot = kSideSlots + index;
    const engine::Vec2 p = _slotPositions[static_cast<std::size_t>(CheckedSlot(slot))];
    BuildSlotTrack(slot, {Wait(15), Move(15, p + engine::Vec2(480, 0), {480, 0}, {480, 0})});
}

void SceneStage::PlayStaggeredExit(const std::function<void()>& nextPhase) {
    for (const int slot : kExitSlots) {
        const engine::Vec2 p = _slotPositions[static_cast<std::size_t>(slot)];
        const auto steps = BuildSlotTrack(slot, {Move(20, p + engine::Vec2(480, 0), {240, 0}, {240, 0}), Wait(3),
                                                 Move(15, p + engine::Vec2(-960, 0), {-960, 0}, {-960, 0}), Wait(45),
                                                 Move(24, p + engine::Vec2(960, 0), {960, 0}, {960, 0})});
        steps.back()->AddFrameEvent(24, nextPhase);
    }
}

void SceneStage::PlayStaggeredRetreat(const std::function<void()>& nextState) {
    for (const int slot : kExitSlots) {
        const engine::Vec2 p = _slotPositions[static_cast<std::size_t>(slot)];
        const auto steps = BuildSlotTrack(
            slot, {Wait(105), Move(15, p + engine::Vec2(-6.0F * 960.0F / 7.0F, 0), {-960, 0}, {-960, 0}), Wait(16)});
        steps.back()->AddFrameEvent(14, nextState);
    }
}

void SceneStage::MoveModelZeroOff(const std::function<void()>& nextPhase) {
    const engine::Vec2 p = _slotPositions[kSideSlots];
    const auto steps =
        BuildSlotTrack(kSideSlots, {Move(15, p + engine::Vec2(-960, 0), {-480, 0}, {-480, 0}, TweenEase::In)});
    steps.back()->AddFrameEvent(14, nextPhase);
}

void SceneStage::MemberZeroSpinOut() {
    constexpr engine::Vec2 kLanding{320, 607.5F};
    constexpr int kSpinTurn = 15;
    const engine::Vec2 u = UnitToward(_slotPositions[0], kLanding);
    const auto steps = BuildSlotTrack(0, {Wait(kEntryDelayFrames), Move(96, kLanding, u, u)});
    TweenStep& spin = *steps.back();
    spin.AddFrameEvent(1, [this] { _slotTurn[0] = kSpinTurn; });
    spin.AddFrameEvent(4, [] { PlayExitSound(2, 184); });
    for (int frame = 1; frame <= 95; frame += 2) {
        spin.AddFrameEvent(frame, [this] {
            const int c = _frameCounter;
            _unitStates[0] = (c / 2) * 3 - (c / 6) * 9;
        });
    }
    spin.AddFrameEvent(96, [this] { _slotTurn[0] = 0; });
}

void SceneStage::ModelOneDrop() {
    const int slot = kSideSlots + 1;
    const engine::Vec2 p = _slotPositions[static_cast<std::size_t>(slot)];
    const engine::Vec2 offset{320, 405};
    const engine::Vec2 u = UnitToward({}, offset);
    const auto steps = BuildSlotTrack(slot, {Wait(kEntryDelayFrames), Move(48, p + offset, u, u)});
    steps.front()->AddFrameEvent(5, [] { PlayExitSound(0, 154); });
}

void SceneStage::ModelZeroRise() {
    const engine::Vec2 p = _slotPositions[kSideSlots];
    BuildSlotTrack(kSideSlots, {Move(24, p + engine::Vec2(0, -540), {0, -1}, {0, -1})});
}

void SceneStage::FlyAcross(int slot, engine::Vec2 shift, int sound) {
    const auto steps =
        BuildSlotTrack(slot, {Move(30, engine::Vec2(576, 630) + shift, {0, -720}, {720, 720}),
                              Move(30, engine::Vec2(960, kFlightTop) + shift, {675, 675}, {675, -675}), Wait(2),
                              Move(35, engine::Vec2(-192, kFlightTop) + shift, {-900, 900}, {-900, -900})});
    if (sound >= 0) {
        steps.front()->AddFrameEvent(1, [sound] { PlayExitSound(2, sound); });
    }
}

void SceneStage::MemberZeroFlight() {
    FlyAcross(0, kRiderOffset, -1);
}

void SceneStage::ModelOneFlight() {
    constexpr int kFlightSound = 187;
    FlyAcross(kSideSlots + 1, {}, kFlightSound);
}

}  // namespace ember
