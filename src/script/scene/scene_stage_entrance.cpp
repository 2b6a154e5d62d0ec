// The party's run-in, and the group moves that share its stagger.

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "battle/control/battle_audio.h"
#include "battle/control/game_preset.h"
#include "battle/units/battle_unit.h"
#include "battle/units/skill_lists.h"
#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/virtual_screen.h"
#include "script/scene/command_args.h"
#include "script/scene/motion_helpers.h"
#include "script/scene/scene_stage.h"
#include "sound/audio_manager.h"
#include "text/windows/window_pool.h"

namespace ember {
namespace {

/// How many units move at each point of a staggered group move: row r for r + 1 units, column by frame. Entry + 1
/// units move, so column 3 of row r lets every unit go.
constexpr std::array<std::array<int, 5>, 5> kStaggerTable{{
    {0, 0, 0, 0, 0},
    {0, 1, 1, 1, 1},
    {0, 1, 2, 2, 2},
    {0, 1, 2, 3, 3},
    {0, 1, 2, 3, 4},
}};
// The column is the frame counter less one, held at 3, so the count stops growing from the fourth
// frame on.
constexpr int kStaggerLastColumn = 3;

constexpr int kRunInFrames = 16;
constexpr float kRunInHeight = 200.0F;
/// Once every member is home the party stands still this many counts before the fight goes on.
constexpr int kSettleCounts = 8;
// The normal entrance shows the party when the frame counter reaches 5, the alternative one only
// once it has passed 5. Until then the members already move but Draw leaves them out.
constexpr int kShownFromFrame = 5;
constexpr int kSettleAfterFrame = 25;
/// The entrance of a party led from behind: the line stops short of its places and steps back into them.
constexpr float kAltStepBack = 160.0F;
constexpr int kStepInFrames = 20;
constexpr float kStepInHeight = 100.0F;
/// The run-offs to the side: the guest's away from the centre, and the reserve's beyond the right edge.
constexpr int kRunOffFrames = 30;
constexpr float kGuestRunPivotX = 960;
constexpr float kReserveRunEndX = 2880;
constexpr int kRunOffPoseA = 17;
constexpr int kRunOffPoseB = 15;
constexpr int kRunOffPoseC = 16;
/// The battle whose first enemy bears a mark from the start.
constexpr int kMarkedLeaderBattle = 14;
/// Without a caption the sixth place stands off the stage.
constexpr std::size_t kParkedPlace = 5;
constexpr engine::Vec2 kOffStage{1920, 1080};

}  // namespace

// Says how many units of the line may move by now, read from the frame counter that StepMotion
// raises. An extra member is not counted. With three members the row is 2, so frame 1 lets one
// unit go, frame 2 two and frame 3 all three. The cap cuts the count down to the places the caller
// can move.
int SceneStage::StaggerCount(int cap) const {
    const int members = GameMain::Progress()._memberCount - (GameState::ExtraMemberFlag ? 1 : 0);
    const int row = std::clamp(members - 1, 0, static_cast<int>(kStaggerTable.size()) - 1);
    const int column = std::clamp(_frameCounter - 1, 0, kStaggerLastColumn);
    int count = kStaggerTable[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] + 1;
    count = std::min(count, cap);
    return count == 0 ? cap : count;
}

// Moves a slot one frame along an arc and says whether it has landed. Each call raises the slot's
// own counter, so a slot must be stepped once a frame. The call after the last frame puts it
// exactly on its end, and later calls go on returning true. The counters must therefore be zeroed
// before the slot starts another move. Slot -1 stands for nobody and counts as landed at once.
bool SceneStage::StepArcMove(int frames, int slot, engine::Vec2 from, engine::Vec2 to, float height) {
    if (slot == -1) {
        return true;
    }
    const auto index = static_cast<std::size_t>(CheckedSlot(slot));
    const int k = ++_moveFrames[index];
    if (k > frames) {
        _slotPositions[index] = to;
        return true;
    }
    const auto n = static_cast<float>(frames);
    const auto step = static_cast<float>(k);
    // The sine runs through half a turn and is negative, which lifts the figure since y grows
    // downwards. Over 16 frames with a height of 200, step 8 stands 200 pixels above the straight
    // line and step 16 is back on it.
    _slotPositions[index] =
        LerpPoint(frames, k, from, to) + engine::Vec2{0, std::sin(-std::numbers::pi_v<float> / n * step) * height};
    return false;
}

// Gives the point after k of n equal steps, without clamping k. The count n must not be 0;
// StepArcMove keeps to that, as with 0 frames its first step already counts as landed.
engine::Vec2 SceneStage::LerpPoint(int n, int k, engine::Vec2 from, engine::Vec2 to) {
    const auto frames = static_cast<float>(n);
    const auto step = static_cast<float>(k);
    return {from.x + (to.x - from.x) / frames * step, from.y + (to.y - from.y) / frames * step};
}

// Steps one slot of the entrance, choosing its path from the two entrance flags and the phase, and
// sets the pose that goes with the frame. The path is worked out afresh on each call, so the base
// positions and flags must not change in the middle of a move.
bool SceneStage::StepEntranceMove(int slot) {
    const auto index = static_cast<std::size_t>(CheckedSlot(slot));
    const engine::Vec2 home = engine::Vec2(_slotBasePositions[index]);
    const float leadX = static_cast<float>(_slotBasePositions[0].x);
    // Every slot is shifted by the same distance, so the line keeps its shape on the way in. The
    // distance mirrors the first slot about x 960: with its home at 400 the shift is 1120 and it
    // starts at 1520.
    engine::Vec2 start = home + engine::Vec2(1920.0F - 2.0F * leadX, 0);
    engine::Vec2 end = _altEntrance ? home + engine::Vec2(-kAltStepBack, 0) : home;
    if (_guestEntrance && !_entrancePhase2) {
        // The guest comes from the other side.
        start = home + engine::Vec2(2.0F * leadX - 1920.0F, 0);
        end = home;
    }
    int frames = kRunInFrames;
    float height = kRunInHeight;
    // The second phase begins where the alternative entrance ended its first, 160 pixels left of
    // home, and closes that gap with a lower jump. It is tested last so that it replaces whatever
    // path was chosen above.
    if (_entrancePhase2) {
        start = home + engine::Vec2(-kAltStepBack, 0);
        end = home;
        frames = kStepInFrames;
        height = kStepInHeight;
    }
    // A landed slot gets this pose again on each further call, so the ready poses can only be set
    // once the whole line has settled and is no longer stepped.
    if (StepArcMove(frames, slot, start, end, height)) {
        _unitStates[index] = stage_poses::kWeak;
        return true;
    }
    // Poses change on the first two frames only; the running pose then holds until the landing.
    const int k = _moveFrames[index];
    if (k == 2) {
        _unitStates[index] = stage_poses::kRunLeft;
    } else if (k == 1) {
        _unitStates[index] = stage_poses::kReady;
    }
    return false;
}

// Call it once a frame until it returns true. The result is kept in _entranceDone, so later calls
// neither move anyone nor touch the marks.
bool SceneStage::UpdateEntrance() {
    if (_entranceDone) {
        return true;
    }
    _entranceDone = RunEntrance();
    // This runs on every call up to the one that ends the entrance, so the slot's marks are
    // cleared before the curse is put on again.
    if (GameState::EventBattleCode == kMarkedLeaderBattle) {
        // The first enemy of this battle comes on already cursed.
        constexpr int kLeader = kSideSlots;
        constexpr int kCurseMark = 5;
        ClearSlotMarks(kLeader);
        SetSlotMarkId(kLeader, kCurseMark, 1);
        AddStatusMark(kLeader, kCurseMark);
    }
    return _entranceDone;
}

// The mark is checked before it is used as an index, and one out of range ends in a ScriptError
// instead of a write outside the slot's row.
void SceneStage::SetSlotMarkId(int slot, int mark, int id) {
    if (mark < 0 || mark >= kMarksPerSlot) {
        throw ScriptError(fmt::format("there is no status mark {}", mark));
    }
    _slotMarkIds[static_cast<std::size_t>(CheckedSlot(slot))][static_cast<std::size_t>(mark)] = id;
}

// Both skipping flags end the entrance on the first call. NoEntrance is asked first, so with both
// set the sixth place stays where it is. The guest's entrance is not run from here;
// UpdateGuestEntrance has its own result.
bool SceneStage::RunEntrance() {
    if (GameState::NoEntrance) {
        return true;
    }
    if (GameState::SkipCaption) {
        _slotPositions[kParkedPlace] = kOffStage;
        return true;
    }
    return _altEntrance ? UpdateAltEntrance() : UpdateNormalEntrance();
}

// The guest jumps to its place, waits there and then runs off. It returns true at once when there
// is no such entrance to play, and false on each call while the guest is still busy.
bool SceneStage::UpdateGuestEntrance() {
    if (GameState::EventBattleCode != kGuestBattle || !_guestEntrance) {
        return true;
    }
    const auto guest = static_cast<std::size_t>(kGuestSlot);
    if (!_entrancePhase2) {
        // The settle counter is only reached once the jump has landed. The landing comes on call
        // 17 and the ninth count on call 25, which opens the second phase.
        if (StepEntranceMove(kGuestSlot) && SettleCount()) {
            _movingCount = 0;
            _entrancePhase2 = true;
            _moveFrames.fill(0);
            _unitStates[guest] = stage_poses::kReady;
        }
        return false;
    }
    const engine::Vec2 from = engine::Vec2(_slotBasePositions[guest]);
    // Running 1.5 times its distance from the pivot takes the guest away from the centre on
    // whichever side it stands. From x 400 the shift is -840 and the run ends at -440.
    const engine::Vec2 to = from + engine::Vec2((from.x - kGuestRunPivotX) * 1.5F, 0);
    if (StepArcMove(kRunOffFrames, kGuestSlot, from, to, 0)) {
        _movingCount = 0;
        _entrancePhase2 = false;
        _moveFrames.fill(0);
        _guestEntrance = false;
        // The party's stagger is read from the frame counter, so it is set back to 0 to let the
        // line start one by one after the guest has gone.
        _frameCounter = 0;
        return true;
    }
    SetRunOffPose(kGuestSlot);
    return false;
}

// Call it after StepArcMove has raised the slot's counter. The pose changes on odd frames and
// holds on even ones, giving 17, 15, 16, 15 over eight frames.
void SceneStage::SetRunOffPose(int slot) {
    const auto index = static_cast<std::size_t>(slot);
    switch (_moveFrames[index] % 8) {
        case 1:
            _unitStates[index] = kRunOffPoseA;
            break;
        case 3:
        case 7:
            _unitStates[index] = kRunOffPoseB;
            break;
        case 5:
            _unitStates[index] = kRunOffPoseC;
            break;
        default:
            break;
    }
}

// Steps the members that the stagger has released and ends once the line has stood for a while.
// Places without a sprite are passed over and do not count towards the settling.
bool SceneStage::UpdateNormalEntrance() {
    _movingCount = StaggerCount(5);
    for (int i = 0; i < _movingCount; ++i) {
        if (Sprite(i) == nullptr) {
            continue;
        }
        // Each landed member adds a count of its own, so the wait is shorter for a longer line.
        // One member needs nine frames after frame 25; three members reach the ninth count in the
        // third frame. The conditions stand in this order so that nothing is counted during the
        // run.
        if (StepEntranceMove(i) && _frameCounter > kSettleAfterFrame && SettleCount()) {
            _movingCount = 0;
            _moveFrames.fill(0);
            SetEntranceReadyPoses();
            return true;
        }
    }
    if (_frameCounter >= kShownFromFrame) {
        _unitsVisible = true;
    }
    return false;
}

// Counts 1 to 8 and returns true on the ninth call, when the counter wraps to 0. It is then ready
// for the next wait without a reset. The formation jumps count on the same _line, so two waits
// must not overlap.
bool SceneStage::SettleCount() {
    _line = _line + 1 > kSettleCounts ? 0 : _line + 1;
    return _line == 0;
}

// The first phase is the normal run-in, ending 160 pixels left of the places. The second moves the
// line into them, or sends its last member off when ProgressMismatch is set. Each phase zeroes the
// move counters for the next one.
bool SceneStage::UpdateAltEntrance() {
    if (!_entrancePhase2) {
        _movingCount = StaggerCount(kPartyPlaces);
        for (int i = 0; i < _movingCount; ++i) {
            if (Sprite(i) == nullptr) {
                continue;
            }
            if (StepEntranceMove(i) && _frameCounter > kSettleAfterFrame && SettleCount()) {
                // The second phase does not use the stagger table. It starts from nobody and lets
                // one more unit go after each call, so its first call moves no one.
                _movingCount = 0;
                _entrancePhase2 = true;
                _moveFrames.fill(0);
                _unitStates.fill(stage_poses::kReady);
                return false;
            }
        }
        if (_frameCounter > kShownFromFrame) {
            _unitsVisible = true;
        }
        return false;
    }
    // The line steps back into its places. When its last member is the one who leads from the reserve, that member
    // runs off to it, and the line settles once the member before it has landed; a line of one settles when its only
    // member is gone. A hero who leads from the reserve without a place in the line never came on.
    const int last = _unitCount - 1;
    if (!GameState::ProgressMismatch) {
        for (int i = 0; i < _movingCount; ++i) {
            // Only the last member's landing is counted here, so the line stands for nine calls
            // however long it is.
            if (StepEntranceMove(i) && i == last && SettleCount()) {
                _movingCount = 0;
                _entrancePhase2 = false;
                _moveFrames.fill(0);
                SetEntranceReadyPoses();
                return true;
            }
        }
        if (_movingCount < _unitCount) {
            ++_movingCount;
        }
        return false;
    }
    for (int i = 0; i < _movingCount; ++i) {
        if (i == last) {
            const auto index = static_cast<std::size_t>(i);
            const engine::Vec2 home = engine::Vec2(_slotBasePositions[index]);
            const engine::Vec2 from{home.x - kAltStepBack, home.y};
            // The end mirrors the start about a point beyond x 960, so the run covers a different
            // distance for each home. With a home at 400 the member runs from 240 to 2080.
            const engine::Vec2 to{kReserveRunEndX - 2.0F * home.x, home.y};
            if (StepArcMove(kRunOffFrames, i, from, to, 0)) {
                _movingCount = 0;
                _entrancePhase2 = false;
                _moveFrames.fill(0);
                // A line of one has nobody before the runner whose landing could close the
                // entrance, so the end of the run closes it.
                if (_unitCount < 2) {
                    LeaveForReserve();
                    return true;
                }
                return false;
            }
            SetRunOffPose(i);
            continue;
        }
        // This member starts one call before the runner. It lands on its step 21 and has settled
        // on step 29, when the runner has made 27 of its 30 steps, so the runner is marked as gone
        // while still on its way.
        if (StepEntranceMove(i) && i == _unitCount - 2 && SettleCount()) {
            LeaveForReserve();
            return true;
        }
    }
    if (_movingCount < _unitCount) {
        ++_movingCount;
    }
    return false;
}

// The last member's sprite is kept but marked as gone, which makes DrawMembers pass over it. A
// place without a sprite needs no mark, yet the shared counters are reset all the same.
void SceneStage::LeaveForReserve() {
    if (CharacterSprite* sprite = Sprite(_unitCount - 1)) {
        sprite->SetGone(true);
    }
    _movingCount = 0;
    _entrancePhase2 = false;
    _moveFrames.fill(0);
    SetEntranceReadyPoses();
}

void SceneStage::SetEntranceReadyPoses() {
    // A unit in either of its stances comes on braced; the battle's own stance rule plays no part here.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const BattleUnit* unit = Unit(slot);
        // Slots of both sides are set, and one without a unit gets the ready pose too.
        const bool braced = unit != nullptr && (unit->_reactionTraitB || unit->_reactionTraitA);
        _unitStates[static_cast<std::size_t>(slot)] = braced ? stage_poses::kBraced : stage_poses::kReady;
    }
}

// Plays a short step 72 pixels to the right and back for one of the first five slots; other slots
// are ignored. Home is where the figure stands at the call, not its base position.
void SceneStage::StartSlotReaction(int slot) {
    if (slot < 0 || slot > 4) {
        return;
    }
    const auto index = static_cast<std::size_t>(slot);
    const engine::Vec2 home = _slotPositions[index];
    const engine::Vec2 forward = home + engine::Vec2(72, 0);
    Tween tween(home.x, home.y);
    // The returned action keeps its own copies of the index and the pose, because it runs frames
    // later, long after this function has returned.
    auto pose = [this, index](int code) { return [this, index, code] { _unitStates[index] = code; }; };

    TweenStep out(home.x, home.y);
    out.SetMove(8, TweenEase::Linear, home, forward, {72, 0}, {72, 0});
    constexpr std::array kOutPoses{5, 10, 2, 8, 5, 10, 2, 8, 5};
    for (int frame = 1; frame <= static_cast<int>(kOutPoses.size()); ++frame) {
        out.AddFrameEvent(frame, pose(kOutPoses[static_cast<std::size_t>(frame - 1)]));
    }
    tween.AddStep(std::move(out));

    TweenStep hold(forward.x, forward.y);
    hold.SetWait(3);
    constexpr std::array kHoldPoses{10, 2, 7, 5};
    for (int frame = 1; frame <= static_cast<int>(kHoldPoses.size()); ++frame) {
        hold.AddFrameEvent(frame, pose(kHoldPoses[static_cast<std::size_t>(frame - 1)]));
    }
    tween.AddStep(std::move(hold));

    TweenStep back(forward.x, forward.y);
    back.SetMove(8, TweenEase::Linear, forward, home, {-72, 0}, {-72, 0});
    constexpr std::array kBackPoses{10, 2, 8, 5, 10, 1, 2, 8};
    // The poses of the way back start on its second frame, hence the index of frame less 2.
    for (int frame = 2; frame <= 9; ++frame) {
        back.AddFrameEvent(frame, pose(kBackPoses[static_cast<std::size_t>(frame - 2)]));
    }
    tween.AddStep(std::move(back));
    _slotTweens[index] = std::move(tween);
}

}  // namespace ember

namespace ember {

// Takes the model's number on its own side. Model 2 stands in slot 12 but uses tween 2, because
// StepMotion writes each model tween to the slot kSideSlots further on.
void SceneStage::SlideModelOutLeft(int index) {
    constexpr float kSlide = 640;
    constexpr int kSlideFrames = 180;
    const auto slot = static_cast<std::size_t>(CheckedSlot(kSideSlots + index));
    const engine::Vec2 from = _slotPositions[slot];
    const engine::Vec2 to = from - engine::Vec2(kSlide, 0);
    Tween& tween = _modelTweens[slot - kSideSlots];
    tween.Clear();
    tween = Tween(from.x, from.y);
    TweenStep slide(from.x, from.y);
    slide.SetMove(kSlideFrames, TweenEase::Linear, from, to, {-kSlide / 2, 0}, {-kSlide / 2, 0});
    tween.AddStep(std::move(slide));
}

}  // namespace ember

namespace ember {

// Sends a member off in three hops and a long glide. From (400, 500) it hops to (280, 590), then
// about 137 pixels right twice, and glides 480 further. Slots of the enemy side are ignored, as
// only members have these tweens.
void SceneStage::MemberHopOut(int slot) {
    constexpr float kHop = 960.0F / 7;
    constexpr int kHopFrames = 8;
    constexpr int kHopQueue = 2660;
    constexpr int kLeaveSound = 44;
    constexpr int kTurned = 15;
    const auto index = static_cast<std::size_t>(CheckedSlot(slot));
    if (index >= kSideSlots) {
        return;
    }
    const engine::Vec2 from = _slotPositions[index];
    const engine::Vec2 first = from + engine::Vec2{-120, 90};
    const engine::Vec2 second = first + engine::Vec2{kHop, 0};
    const engine::Vec2 third = second + engine::Vec2{kHop, 0};
    const engine::Vec2 carried = third + engine::Vec2{480, 0};
    Tween& tween = _slotTweens[index];
    tween.Clear();
    tween = Tween(from.x, from.y);
    // Returns the step as the tween stores it, so that events added afterwards belong to the step
    // that plays.
    auto add = [&tween](int frames, engine::Vec2 start, engine::Vec2 end, engine::Vec2 startTangent,
                        engine::Vec2 endTangent) -> TweenStep& {
        TweenStep step(start.x, start.y);
        step.SetMove(frames, TweenEase::Linear, start, end, startTangent, endTangent);
        return tween.AddStep(std::move(step));
    };
    TweenStep wait(from.x, from.y);
    // Members called together leave one after another: slot 0 starts at once and slot 3 waits 6
    // frames.
    wait.SetWait(2 * slot);
    tween.AddStep(std::move(wait));
    TweenStep& out = add(kHopFrames, from, first, {0, -270}, {0, 270});
    // The sprite is looked up when the frame plays, since the slot may have lost or changed it
    // since the call.
    out.AddFrameEvent(1, [this, index] {
        if (CharacterSprite* sprite = _characterSprites[index].get()) {
            sprite->SetRenderQueue(kHopQueue);
        }
    });
    out.AddFrameEvent(kHopFrames, [] { PlaySound(kLeaveSound, kScreenCentreX); });
    add(kHopFrames, first, second, {0, -360}, {0, 360}).AddFrameEvent(1, [this, index] {
        _slotTurn[index] = kTurned;
        _unitStates[index] = stage_poses::kStruck;
    });
    add(kHopFrames, second, third, {0, -180}, {0, 180}).AddFrameEvent(1, [this, index] {
        _slotTurn[index] = 0;
        _unitStates[index] = stage_poses::kFallen;
    });
    add(32, third, carried, {160, 0}, {160, 0});
    // One last frame throws the figure 19200 pixels to the right, so that it ends far outside the
    // stage wherever it started.
    add(1, carried, carried + engine::Vec2{19200, 0}, {960, 0}, {960, 0});
}

namespace {

/// The poses that a running member cycles through, one a frame.
constexpr std::array<int, 8> kRunCycle{9, 10, 9, 11, 9, 10, 9, 11};
/// The slots that a formation shift moves: three members and the first enemy.
constexpr std::array<int, 4> kShiftSlots{0, 1, 2, 10};

// The tangents shape the path between the two points. The result refers to the step inside the
// tween, so callers hang their frame events on it.
TweenStep& AddMove(Tween& tween, int frames, engine::Vec2 from, engine::Vec2 to, engine::Vec2 first,
                   engine::Vec2 second) {
    TweenStep step(from.x, from.y);
    step.SetMove(frames, TweenEase::Linear, from, to, first, second);
    return tween.AddStep(std::move(step));
}

// The point is absolute, so callers pass the end of the step before it; another point would make
// the figure jump.
TweenStep& AddHold(Tween& tween, int frames, engine::Vec2 at) {
    TweenStep step(at.x, at.y);
    step.SetWait(frames);
    return tween.AddStep(std::move(step));
}

// Base positions are whole pixels. Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes
// -3.
glm::ivec2 ToCell(engine::Vec2 point) {
    return {static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))};
}

}  // namespace

bool SceneStage::UpdateFormationEntry(int formation) {
    return StepFormationJumps(formation, true);
}

bool SceneStage::UpdateFormationReturn(int formation) {
    return StepFormationJumps(formation, false);
}

// Steps one member's jump from its base position to its cell in the formation. The base is
// replaced only on landing, because the path is computed from it on every frame before that.
bool SceneStage::StepFormationJump(int unit, int formation) {
    constexpr int kJumpFrames = 20;
    constexpr float kJumpHeight = 100;
    const auto index = static_cast<std::size_t>(unit);
    // Both the formation and the member's index are checked before the grid is read; if either is
    // out of range, a default cell takes its place.
    const bool known = formation >= 0 && formation < static_cast<int>(MasterData::FormationGrid.size()) &&
                       index < MasterData::FormationGrid[static_cast<std::size_t>(formation)].size();
    const FormationCell cell =
        known ? MasterData::FormationGrid[static_cast<std::size_t>(formation)][index] : FormationCell{};
    // Turns a tile into a whole pixel. Tile (10, 5) gives 72 * 2.25 + 155 = 317 and 32 * 2.15 + 35
    // = 103.8, which rounds to 104.
    const glm::ivec2 target{static_cast<int>(std::nearbyint((cell._tileX * 8 - 8) * 2.25 + 155)),
                            static_cast<int>(std::nearbyint((cell._tileY * 8 - 8) * 2.15 + 35))};
    if (StepArcMove(kJumpFrames, unit, engine::Vec2(_slotBasePositions[index]), engine::Vec2(target), kJumpHeight)) {
        _slotBasePositions[index] = target;
        _unitStates[index] = stage_poses::kWeak;
        return true;
    }
    if (_moveFrames[index] == 2) {
        _unitStates[index] = stage_poses::kRunLeft;
    } else if (_moveFrames[index] == 1) {
        _unitStates[index] = stage_poses::kReady;
    }
    return false;
}

// Both directions share the same jump, one member starting per call, and differ in how many
// members move and in the poses left at the end. The caller repeats it each frame until it returns
// true.
bool SceneStage::StepFormationJumps(int formation, bool entering) {
    constexpr int kSettleLines = 15;
    auto close = [this, entering] {
        _movingCount = 0;
        _moveFrames.fill(0);
        if (!entering) {
            for (std::size_t slot = 0; slot < 5; ++slot) {
                _unitStates[slot] = _unitStates[slot + kSideSlots];
            }
            return true;
        }
        _unitStates.fill(stage_poses::kReady);
        // The loop stops before the last member, which keeps the ready pose whatever its
        // condition. The others show theirs: 2 lies fallen, 1 is weak and anything else stands
        // ready.
        for (int slot = 0; slot < _unitCount - 1; ++slot) {
            const int condition = _slotConditions[static_cast<std::size_t>(slot)];
            _unitStates[static_cast<std::size_t>(slot)] = condition == 2   ? stage_poses::kFallen
                                                          : condition == 1 ? stage_poses::kWeak
                                                                           : stage_poses::kReady;
        }
        return true;
    };
    // The line settles once the next to last member has landed. With a single member that member's landing closes
    // the jumps; a return with a single member moves nobody, and closes at once.
    const int cap = entering ? _unitCount : _unitCount - 1;
    if (cap < 1) {
        return close();
    }
    const int settling = std::max(_unitCount - 2, 0);
    for (int i = 0; i < _movingCount; ++i) {
        if (!StepFormationJump(i, formation) || i != settling) {
            continue;
        }
        if (_unitCount < 2) {
            return close();
        }
        _line += 1;
        // The wait lasts 16 calls from the landing. The counter is zeroed before closing because
        // the entrance's settling uses it too.
        if (_line > kSettleLines) {
            _line = 0;
            return close();
        }
    }
    if (_movingCount < cap) {
        ++_movingCount;
    }
    return false;
}

// Brings a member in from 480 pixels to the right of a fixed place, which on a stage of 1920 by
// 1080 is (1536, 720). The settled callback may be empty. Any tween the member was playing is
// dropped.
void SceneStage::PlayMemberRunIn(int member, std::function<void()> settled) {
    const auto index = static_cast<std::size_t>(CheckedSlot(member));
    if (index >= kSideSlots) {
        return;
    }
    const engine::Vec2 place{kScreenWidth * 4.0F / 5, kScreenHeight * 2.0F / 3};
    const engine::Vec2 start = place + engine::Vec2{480, 0};
    Tween& tween = _slotTweens[index];
    tween.Clear();
    tween = Tween(start.x, start.y);
    TweenStep& run = AddMove(tween, 24, start, place, {-480, 0}, {-480, 0});
    // The sprite is made when the run's first frame plays, so the formation is read at that
    // moment. A slot beyond the party or without a character gets a sprite with no graphic.
    run.AddFrameEvent(1, [this, index] {
        const ProgressRecord& progress = GameMain::Progress();
        const int character = index < static_cast<std::size_t>(ProgressRecord::kPartySize)
                                  ? progress._formationSlots[index]
                                  : kNoCharacter;
        auto sprite = std::make_unique<CharacterSprite>();
        if (character != kNoCharacter) {
            sprite->SetGraphic(GameMain::Character(character).ResourceIndex);
        }
        sprite->SetRenderQueue(stage_queues::kMember);
        _characterSprites[index] = std::move(sprite);
    });
    for (int frame = 1; frame <= 24; ++frame) {
        run.AddFrameEvent(frame, [this, index] {
            // The slot is added to the shared frame counter so that members running together are
            // out of step. The counter is kept from going below 0 before it becomes an unsigned
            // index.
            _unitStates[index] =
                kRunCycle[(index + static_cast<std::size_t>(std::max(_frameCounter, 0))) % kRunCycle.size()];
        });
    }
    run.AddFrameEvent(24, [this, index] { _unitStates[index] = stage_poses::kReady; });
    TweenStep& settle = AddHold(tween, 4, place);
    settle.AddFrameEvent(2, [this, index] { _unitStates[index] = stage_poses::kWeak; });
    // The callback runs before the new base position is stored and the flags are cleared, so it
    // still sees the old ones. The flags of all five slots are cleared, not just this member's.
    settle.AddFrameEvent(4, [this, index, place, settled = std::move(settled)] {
        if (settled) {
            settled();
        }
        _slotBasePositions[index] = ToCell(place);
        for (std::size_t slot = 0; slot < 5; ++slot) {
            _slotFlagsA[slot] = false;
            _slotFlagsB[slot] = false;
            _slotFlagsC[slot] = false;
            _slotFlagsD[slot] = false;
        }
    });
}

// Only slot 0 moves here. It starts from where it stands but then passes through fixed points of
// the stage, so the first hop's length depends on the start.
void SceneStage::PlayPartyRunAway() {
    const engine::Vec2 from = _slotPositions[0];
    Tween& tween = _slotTweens[0];
    tween.Clear();
    tween = Tween(from.x, from.y);
    auto poses = [this](TweenStep& step, std::initializer_list<std::pair<int, int>> list) {
        for (const auto& [frame, pose] : list) {
            // The pose is copied into the action, as the list it comes from is gone by the time
            // the frame plays.
            step.AddFrameEvent(frame, [this, pose = pose] { _unitStates[0] = pose; });
        }
    };
    const engine::Vec2 first{720, 432};
    const engine::Vec2 second{840, 180};
    poses(AddMove(tween, 8, from, first, {0, -270}, {0, 270}), {{1, 9}, {3, 10}, {5, 9}, {7, 11}});
    poses(AddHold(tween, 1, first), {{1, 9}});
    poses(AddMove(tween, 8, first, second, {0, -270}, {0, 270}), {{1, 10}, {3, 9}, {5, 11}, {7, 9}});
    poses(AddHold(tween, 1, second), {{1, 10}});
    AddMove(tween, 8, second, {1200, 108}, {0, -180}, {0, 180});
}

// The newcomer takes the first place. Its home comes from the current formation's grid, not from
// where the member before it stood, and the old sprite stays until the run's first frame replaces
// it.
void SceneStage::PlayMemberArrive(int character) {
    const engine::Vec2 home = MasterData::GetGridCell(GameMain::Progress()._formation, 0);
    const engine::Vec2 start = home + engine::Vec2{480, 0};
    Tween& tween = _slotTweens[0];
    tween.Clear();
    tween = Tween(start.x, start.y);
    TweenStep& run = AddMove(tween, 16, start, home, {-480, 0}, {-480, 0});
    run.AddFrameEvent(1, [this, character] {
        auto sprite = std::make_unique<CharacterSprite>();
        if (character != kNoCharacter) {
            sprite->SetGraphic(GameMain::Character(character).ResourceIndex);
        }
        sprite->SetRenderQueue(stage_queues::kMember);
        _characterSprites[0] = std::move(sprite);
        _unitStates[0] = 12;
    });
    constexpr std::array<std::pair<int, int>, 7> kSteps{
        {{3, 13}, {5, 12}, {7, 14}, {9, 12}, {11, 13}, {13, 12}, {15, 14}}};
    for (const auto& [frame, pose] : kSteps) {
        run.AddFrameEvent(frame, [this, pose = pose] { _unitStates[0] = pose; });
    }
    // The newcomer carries none of the marks of the one it replaces.
    run.AddFrameEvent(16, [this, home] {
        _unitStates[0] = stage_poses::kReady;
        _slotConditions[0] = 0;
        ClearSlotMarks(0);
        _slotBasePositions[0] = ToCell(home);
    });
}

// Changes the music and turns the leader on the spot, in three holds of 8, 16 and 2 frames.
void SceneStage::PlayLeaderStep() {
    const engine::Vec2 from = _slotPositions[0];
    Tween& tween = _slotTweens[0];
    tween.Clear();
    tween = Tween(from.x, from.y);
    TweenStep& out = AddHold(tween, 8, from);
    out.AddFrameEvent(1, [] {
        BattleAudio::StopMusic();
        BattleAudio::PlayMusic(0);
    });
    out.AddFrameEvent(3, [this] { _unitStates[0] = stage_poses::kWeak; });
    out.AddFrameEvent(8, [this] { _leadCounters[0] = 0; });
    TweenStep& turn = AddHold(tween, 16, from);
    TweenStep& rest = AddHold(tween, 2, from);
    // The turn follows the leader's point, so that whatever moves the leader meanwhile keeps it where it put it, and
    // the leader rests where the turn ends, on whole pixels.
    TweenStep* const turning = &turn;
    // The actions below keep the addresses of both steps, so the steps must not be moved in memory
    // while the tween plays.
    TweenStep* const resting = &rest;
    for (int frame = 1; frame <= 16; ++frame) {
        // StepMotion writes the tween's value over the leader's position, so a step that kept its
        // old point would pull a moved leader back.
        turn.AddFrameEvent(frame, [this, turning] {
            turning->SetX(_slotPositions[0].x);
            turning->SetY(_slotPositions[0].y);
        });
    }
    turn.AddFrameEvent(16, [this, turning, resting] {
        const engine::Vec2 settled{static_cast<float>(ToPixel(_slotPositions[0].x)),
                                   static_cast<float>(ToPixel(_slotPositions[0].y))};
        for (TweenStep* step : {turning, resting}) {
            step->SetX(settled.x);
            step->SetY(settled.y);
            step->SetEnd(settled);
        }
    });
    constexpr std::array<std::pair<int, int>, 8> kTurns{
        {{1, 2}, {3, 10}, {5, 5}, {7, 7}, {9, 2}, {11, 10}, {13, 5}, {15, 25}}};
    for (const auto& [frame, pose] : kTurns) {
        turn.AddFrameEvent(frame, [this, pose = pose] { _unitStates[0] = pose; });
    }
}

// Shifts the three members and the first enemy 160 pixels sideways over 32 frames. The base
// positions follow only on the last frame, so a shift that is cut short leaves them at the old
// places.
void SceneStage::ShiftFormation(bool left) {
    const engine::Vec2 shift{left ? -160.0F : 160.0F, 0};
    for (const int slot : kShiftSlots) {
        const auto index = static_cast<std::size_t>(slot);
        const engine::Vec2 from = _slotPositions[index];
        const engine::Vec2 to = from + shift;
        // Slot 10 belongs to the enemy side and uses model tween 0; the members use the slot
        // tweens under their own numbers.
        Tween& tween = slot < kSideSlots ? _slotTweens[index] : _modelTweens[index - kSideSlots];
        tween.Clear();
        tween = Tween(from.x, from.y);
        AddMove(tween, 32, from, to, shift, shift).AddFrameEvent(32, [this, index, to] {
            _slotPositions[index] = to;
            _slotBasePositions[index] = ToCell(to);
        });
    }
}

}  // namespace ember

namespace ember {

// Lets the first enemy show the skill's name, pause, dash at the given slot in 5 frames and return
// in 16. Both points are read at the call, so a target that moves later is not followed.
void SceneStage::PlayEnemyLunge(int slot) {
    constexpr int kCaptionX = 145;
    constexpr int kCaptionY = 5;
    constexpr int kCaptionPadding = 40;
    constexpr int kLungeSound = 114;
    const engine::Vec2 home = _slotPositions[kSideSlots];
    const engine::Vec2 aim = _slotPositions[static_cast<std::size_t>(CheckedSlot(slot))];
    // The name is copied now, so the window does not depend on the current scene when its frame
    // plays. An empty name opens no window.
    const std::string caption = HasCurrent() ? Current()._skillName : std::string();
    Tween& tween = _modelTweens[0];
    tween.Clear();
    tween = Tween(home.x, home.y);
    TweenStep& named = AddHold(tween, 16, home);
    named.AddFrameEvent(1, [caption] {
        if (!caption.empty()) {
            // Measured as drawn: a Japanese letter is three bytes and about twice as wide as an English one.
            const int width = ScreenManager::MeasureText(caption) + kCaptionPadding;
            WindowPool::ShowListItemPx(kCaptionWindow, kCaptionX, kCaptionY, width, 2, caption);
        }
    });
    named.AddFrameEvent(16, [] {
        WindowPool::HideWindow(kCaptionWindow);
        WindowPool::ClearWindow(kCaptionWindow);
    });
    AddHold(tween, 12, home);
    AddMove(tween, 5, home, aim, {240, 0}, {240, 0}).AddFrameEvent(1, [] {
        PlaySound(kLungeSound, kScreenWidth / 2.0F);
    });
    AddMove(tween, 16, aim, home, {0, -540}, {0, 540});
}

// A member wards only if it has the guarding skill and at least one of the five statuses is set.
// Without a unit or a skill list the answer is no.
bool SceneStage::CoverWards(int member) const {
    const BattleUnit* unit = Unit(member);
    if (unit == nullptr || unit->_skillList == nullptr || !unit->_skillList->Contains(kGuardingSkill)) {
        return false;
    }
    return unit->_status1 || unit->_status2 || unit->_status3 || unit->_status4 || unit->_status5;
}

// Plays a member's cover: it waits off the stage, runs in front of the given slot, takes or wards
// the blow, and returns to where it stood at the call. The steps of 16, 16, 21, 32, 16 and 16
// frames add up to 117. A slot that is no member's throws before anything is changed.
void SceneStage::PlayMemberCover(int member, int slot, const std::function<void(int frame)>& ward) {
    constexpr engine::Vec2 kOffStage{1020, 270};
    constexpr int kCoverSoundA = 64;
    constexpr int kCoverSoundB = 65;
    constexpr int kWardSound = 75;
    const auto index = static_cast<std::size_t>(CheckedSlot(member));
    if (index >= kSideSlots) {
        throw ScriptError(fmt::format("slot {} is no member who could cover", member));
    }
    // The guard point lies 70 pixels left of the covered slot, so a slot at x 700 is covered from
    // 630.
    const engine::Vec2 guard = _slotPositions[static_cast<std::size_t>(CheckedSlot(slot))] + engine::Vec2(-70, 0);
    const engine::Vec2 home = _slotPositions[index];
    // Decided once at the call, so the sounds and poses of both holds below agree even if the
    // unit's statuses change meanwhile.
    const bool wards = CoverWards(member);
    // Draw leaves the members out while this is false, and the cover would play unseen.
    _unitsVisible = true;
    Tween& tween = _slotTweens[index];
    tween.Clear();
    tween = Tween(kOffStage.x, kOffStage.y);
    AddHold(tween, 16, kOffStage);
    TweenStep& run = AddMove(tween, 16, kOffStage, guard, {-240, 0}, {-240, 0});
    run.AddFrameEvent(1, [this, index] {
        // The member has used its cover up.
        GamePreset& preset = GameMain::Preset();
        preset.CoverReady[index] = false;
        ++preset.CoverCount;
        if (CharacterSprite* sprite = Sprite(static_cast<int>(index))) {
            sprite->SetRenderQueue(stage_queues::kActor);
        }
    });
    for (int frame = 1; frame <= 16; ++frame) {
        run.AddFrameEvent(frame, [this, index] {
            _unitStates[index] = kRunCycle[static_cast<std::size_t>(std::max(_frameCounter, 0)) % kRunCycle.size()];
        });
    }
    run.AddFrameEvent(16, [this, index] { _unitStates[index] = stage_poses::kReady; });
    TweenStep& braced = AddHold(tween, 21, guard);
    if (!wards) {
        // The sounds come with four frames of this hold left, just before the flinching starts.
        braced.AddFrameEvent(17, [] {
            PlaySound(kCoverSoundA, kScreenWidth / 2.0F);
            PlaySound(kCoverSoundB, kScreenWidth / 2.0F);
        });
    }
    TweenStep& struck = AddHold(tween, 32, guard);
    if (wards) {
        // The member wards the blow off, alone in the scene.
        constexpr std::array<std::pair<int, int>, 5> kWardPoses{
            {{1, 47}, {2, 15}, {3, stage_poses::kTired}, {27, stage_poses::kWeak}, {31, stage_poses::kRunLeft}}};
        for (const auto& [frame, pose] : kWardPoses) {
            struck.AddFrameEvent(frame, [this, index, pose = pose] { _unitStates[index] = pose; });
        }
        struck.AddFrameEvent(1, [this, member] {
            if (HasCurrent()) {
                Current()._actorSlots = {member};
            }
            PlaySound(kWardSound, kScreenWidth / 2.0F);
        });
        // An empty callback adds no events. Each event holds its own copy of the callback, so the
        // caller's need not outlive this call.
        for (int frame = 1; frame <= kWardFrames && ward; ++frame) {
            struck.AddFrameEvent(frame, [ward, frame] { ward(frame); });
        }
    } else {
        // The blow lands on the member who covers: it flinches, falls, and gets up again.
        constexpr std::array<std::pair<int, int>, 8> kStruckPoses{{{3, stage_poses::kTired},
                                                                   {7, stage_poses::kStruck},
                                                                   {14, stage_poses::kFallen},
                                                                   {17, stage_poses::kWeak},
                                                                   {23, stage_poses::kReady},
                                                                   {25, stage_poses::kTired},
                                                                   {28, stage_poses::kWeak},
                                                                   {31, stage_poses::kRunLeft}}};
        for (const auto& [frame, pose] : kStruckPoses) {
            struck.AddFrameEvent(frame, [this, index, pose = pose] { _unitStates[index] = pose; });
        }
    }
    AddMove(tween, 16, guard, home, {0, -540}, {0, 540});
    TweenStep& back = AddHold(tween, 16, home);
    back.AddFrameEvent(1, [this, index] { _unitStates[index] = stage_poses::kWeak; });
    // The member stays in the actor's queue through the jump home and goes back to the members'
    // queue only here, once it stands in its place.
    back.AddFrameEvent(9, [this, index] {
        _unitStates[index] = stage_poses::kReady;
        if (CharacterSprite* sprite = Sprite(static_cast<int>(index))) {
            sprite->SetRenderQueue(stage_queues::kMember);
        }
    });
}

}  // namespace ember
