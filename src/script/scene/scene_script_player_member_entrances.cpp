// How the party's members come into view in the battles that give them entrance tracks: a hop into the line, a slide
// from the right, a drift down onto the first place, or a run in from beyond the right edge under a black cover.

#include <array>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "field/models/map_model.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/scene_script_player.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

using engine::Vec2;

/// The poses of a member running across the stage to the left, one a frame.
constexpr std::array<int, 8> kRunningPoses{12, 13, 12, 14, 12, 13, 12, 14};
/// The first places start this far beyond the right edge, and every second place 12 pixels further.
constexpr float kRunStartX = 1020;
constexpr float kRunStartStep = 12;
/// Where a shown guest starts its run, and how far to the right of its place it stops.
constexpr Vec2 kGuestRunStart{1140, 302};
constexpr Vec2 kGuestRunStop{192, 0};
/// The hop of sequence 1 lands this far to the left of the place.
constexpr float kHopShift = -960.0F / 11.0F;

void PlaySound(int category, int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(category, number));
}

// Builds a step that stands at one point for the given number of frames. Its frame events are
// counted from 1 within the step, not from the start of the track.
TweenStep Wait(Vec2 at, int frames) {
    TweenStep step(at.x, at.y);
    step.SetWait(frames);
    return step;
}

// The step is created at the start point and then given the whole move, so the caller's previous
// step should end at the same point or the figure jumps.
TweenStep Move(int frames, TweenEase ease, Vec2 from, Vec2 to, Vec2 startTangent, Vec2 endTangent) {
    TweenStep step(from.x, from.y);
    step.SetMove(frames, ease, from, to, startTangent, endTangent);
    return step;
}

// Places count from 0: with a member count of 5, only k = 4 is the last one.
bool IsLastMember(int k) {
    return k + 1 == GameMain::Progress()._memberCount;
}

}  // namespace

// Picks one entrance by testing the flags in a fixed order, and the first match wins. The resting
// place must already be in _slotPositions, because the tracks built from here copy it and don't
// follow later changes.
void SceneScriptPlayer::StartMemberEntrance(int k) {
    const auto index = static_cast<std::size_t>(SceneStage::CheckedSlot(k));
    if (index >= SceneStage::kSideSlots) {
        return;
    }
    Tween& track = _stage._slotTweens[index];
    const Vec2 place = _stage._slotPositions[index];
    // A battle without entrances gets a track with no steps, which simply holds the member at its
    // place.
    if (!GameState::PresetFlagE) {
        track = Tween(place.x, place.y);
        return;
    }
    if (GameState::EntryDelayOffA || GameState::EntryDelayOffB) {
        // A visible guest in the last place gets no hop, and its track is left as it was.
        if (!(IsLastMember(k) && GameState::GuestVisible)) {
            MemberEntranceHop(k);
        }
        return;
    }
    if (GameState::EventCode28) {
        // Takes no k: it writes the tracks of the first three places whichever member it was
        // called for.
        MemberEntranceSlideIn();
        return;
    }
    if (GameState::EventCode21) {
        MemberEntranceDrift();
        return;
    }
    if (!GameState::SpecialEffectMode) {
        track = Tween(place.x, place.y);
        return;
    }
    if (GameState::PresetFlagF && IsLastMember(k)) {
        if (CharacterSprite* sprite = _stage.Sprite(k)) {
            sprite->SetGone(true);
        }
        return;
    }
    MemberEntranceRun(k);
}

// Builds one member's wait, hop and rest. A member leaves k frames after the first one, so places
// 0 and 4 start their hops after 28 and 32 frames.
void SceneScriptPlayer::MemberEntranceHop(int k) {
    constexpr int kHopFrames = 6;
    constexpr int kRestFrames = 41;
    constexpr int kLandedPose = 27;
    constexpr int kHopDepth = 9000;
    constexpr int kHopSound = 197;
    _stage._unitsVisible = true;
    // The negative horizontal scale mirrors the first model.
    if (MapModel* model = _stage._slotModels[0].get()) {
        model->SetScale(-MapModel::kScaleX, MapModel::kScaleY);
    }
    const auto index = static_cast<std::size_t>(k);
    const Vec2 p = _stage._slotPositions[index];
    const Vec2 h = p + Vec2{kHopShift, 0};
    Tween track(p.x, p.y);
    track.AddStep(Wait(p, k + 28));
    TweenStep& hop = track.AddStep(Move(kHopFrames, TweenEase::Linear, p, h, {0, -360}, {0, 360}));
    CharacterSprite* sprite = _stage.Sprite(k);
    // Read before the next lines change it, so that the landing event can put the sprite's own
    // queue back.
    const int queue = sprite != nullptr ? sprite->GetRenderQueue() : stage_queues::kMember;
    if (sprite != nullptr) {
        // Until it lands, the member is sorted by the height of its place: y = 310 gives queue
        // 9310. This takes effect at once, so it covers the wait as well as the hop.
        sprite->SetRenderQueue(static_cast<int>(p.y) + kHopDepth);
    }
    hop.AddFrameEvent(1, [this, index] { _stage._unitStates[index] = stage_poses::kStruck; });
    // One sound serves the whole line, so only the first member's track carries it.
    if (k == 0) {
        hop.AddFrameEvent(1, [] { PlaySound(1, kHopSound); });
    }
    hop.AddFrameEvent(kHopFrames, [this, index] { _stage._unitStates[index] = kLandedPose; });
    // The sprite is looked up again on landing instead of keeping the pointer, since some 30
    // frames pass between building the track and this event.
    hop.AddFrameEvent(kHopFrames, [this, k, queue] {
        if (CharacterSprite* landed = _stage.Sprite(k)) {
            landed->SetRenderQueue(queue);
        }
    });
    TweenStep& rest = track.AddStep(Wait(h, kRestFrames));
    // Must happen once per battle, hence the first track only. It comes 28 + 6 + 40 = 74 frames
    // in, while place k lands after k + 34 frames, so the fifth member is down by frame 38.
    if (k == 0) {
        // The line has formed: the battle moves on to its next state.
        rest.AddFrameEvent(kRestFrames - 1, [] { GameMain::Preset().SelectNextState(); });
    }
    _stage._slotTweens[index] = std::move(track);
}

// Three places start 640 pixels to the right, hold for 64 frames and slide home in 80. Both
// tangents equal the full displacement, so they point straight along the path.
void SceneScriptPlayer::MemberEntranceSlideIn() {
    constexpr Vec2 kShift{640, 0};
    _stage._unitsVisible = true;
    for (std::size_t k = 0; k < 3; ++k) {
        const Vec2 p = _stage._slotPositions[k];
        Tween track(p.x + kShift.x, p.y);
        track.AddStep(Wait(p + kShift, 64));
        track.AddStep(Move(80, TweenEase::Linear, p + kShift, p, -kShift, -kShift));
        _stage._slotTweens[k] = std::move(track);
    }
}

// Moves the first place only. The jitter begins with the drift and is given the same 96 frames, so
// the two lengths should be changed together.
void SceneScriptPlayer::MemberEntranceDrift() {
    constexpr Vec2 kShift{480, -180};
    constexpr int kDriftFrames = 96;
    _stage._unitsVisible = true;
    const Vec2 p = _stage._slotPositions[0];
    const Vec2 s = p + kShift;
    Tween track(s.x, s.y);
    track.AddStep(Wait(s, 32));
    TweenStep& drift = track.AddStep(Move(kDriftFrames, TweenEase::Smooth, s, p, {-480, 0}, {-480, 0}));
    drift.AddFrameEvent(1, [this] { _stage._memberJitters[0].Start(kDriftFrames, 0, 1, 0, 1); });
    _stage._slotTweens[0] = std::move(track);
}

// Three running legs and a rest: 240 pixels to the left, then on to 120 pixels left of the place,
// then back to the right onto the stopping point. Place 0 needs 48 + 48 + 60 = 156 frames and
// place 4 needs 160.
void SceneScriptPlayer::MemberEntranceRun(int k) {
    constexpr int kRunFrames = 48;
    constexpr int kRestFrames = 368;
    constexpr int kCoverLiftFrames = 600;
    constexpr int kCoverLiftSound = 34;
    _stage._unitsVisible = true;
    const auto index = static_cast<std::size_t>(k);
    const Vec2 p = _stage._slotPositions[index];
    const bool last = IsLastMember(k) && GameState::GuestVisible;
    Vec2 s = kGuestRunStart;
    if (!last) {
        const ProgressRecord& progress = GameMain::Progress();
        const int formation = ProgressRecord::GetFormationForCount(progress.GetFormationSize());
        // The integer division pairs the places: k = 0 starts at x 1020, k = 1 and 2 at 1032, k =
        // 3 and 4 at 1044. The height comes from the formation's grid cell.
        s = {kRunStartX + kRunStartStep * static_cast<float>((k + 1) / 2), MasterData::GetGridCell(formation, k).y};
    }
    const Vec2 e = last ? kGuestRunStop : Vec2{};
    const Vec2 first = s + Vec2{-240, 0};
    const Vec2 second = p + Vec2{-120, 0};
    const Vec2 stop = p + e;
    // Adding k shifts each member's phase so that they don't run in step. With k = 3 and a frame
    // count of 8, entry 11 % 8 = 3 gives pose 14.
    auto running = [this, index, k] {
        _stage._unitStates[index] = kRunningPoses[static_cast<std::size_t>((k + _stage._frameCounter) %
                                                                           static_cast<int>(kRunningPoses.size()))];
    };
    auto pose = [this, index](int code) { return [this, index, code] { _stage._unitStates[index] = code; }; };

    Tween track(s.x, s.y);
    TweenStep& run = track.AddStep(Move(kRunFrames, TweenEase::Linear, s, first, {-240, 0}, {-240, 0}));
    run.AddFrameEvent(1, [this] { _screenFade.Start(0, 0, 0, 255, 1); });
    TweenStep& on = track.AddStep(Move(kRunFrames, TweenEase::Linear, first, second, {-120, 0}, {-120, 0}));
    TweenStep& in = track.AddStep(Move(k + 60, TweenEase::Linear, second, stop, {60, 0}, {60, 0}));
    // The references to earlier steps are still used after later steps were added, so AddStep must
    // keep them valid.
    for (int frame = 1; frame <= kRunFrames; ++frame) {
        run.AddFrameEvent(frame, running);
        on.AddFrameEvent(frame, running);
    }
    for (int frame = 1; frame <= k + 60; ++frame) {
        in.AddFrameEvent(frame, running);
    }
    TweenStep& rest = track.AddStep(Wait(stop, kRestFrames));
    // The cover belongs to the whole party, so one track lifts it, at frame 156 + 13 = 169. The
    // fifth member takes its last settling pose at 160 + 8 = 168, just before that when the tracks
    // start together.
    if (k == 0) {
        rest.AddFrameEvent(13, [this] {
            _screenFade.InitTo(255, kCoverLiftFrames, false);
            PlaySound(0, kCoverLiftSound);
        });
    }
    // Pairs of rest frame and pose. Frames 2 and 5 have no entry, so the pose before them stays;
    // the last pose, 25, is kept from frame 8 on.
    constexpr std::array<std::array<int, 2>, 6> kSettlingPoses{{{1, 2}, {3, 7}, {4, 11}, {6, 4}, {7, 5}, {8, 25}}};
    for (const auto& [frame, code] : kSettlingPoses) {
        rest.AddFrameEvent(frame, pose(code));
    }
    _stage._slotTweens[index] = std::move(track);
}

}  // namespace ember
