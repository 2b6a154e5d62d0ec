// How the party leaves the stage once a battle has been decided.

#include <algorithm>

#include "battle/units/battle_unit.h"
#include "core/util/checked.h"
#include "data/battle/game_state.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/scene_stage.h"
#include "sound/audio_manager.h"
#include "text/sources/message_table.h"
#include "text/sources/text_util.h"
#include "text/windows/window_layout.h"
#include "text/windows/window_pool.h"

namespace ember {
namespace {

/// The steps of the closing sequence that the stage plays; the result messages follow it.
constexpr int kStartStep = 0;
constexpr int kEscapeStep = 1;
constexpr int kVictoryStep = 2;
// From this step on UpdateBattleResults hands every call to UpdateResultMessages. Each kind of
// message has a step that shows it and a wait that holds it until it is confirmed. A value that
// neither switch lists ends the results at once, since the last default returns true.
constexpr int kGrowthStep = 3;
constexpr int kGrowthWait = 4;
constexpr int kSpoilStep = 5;
constexpr int kSpoilWait = 6;
constexpr int kPointsStep = 7;
constexpr int kPointsWait = 8;
constexpr int kNamesStep = 9;
constexpr int kNamesWait = 10;
constexpr int kDoneStep = 11;

constexpr int kResultWindow = 0;
constexpr int kResultPoseSteps = 11;
// These least times keep a press that comes too early from dismissing a message before it can be
// read.
constexpr int kLeastGrowthFrames = 16;
constexpr int kLeastNoticeFrames = 24;
constexpr int kGrowthSound = 166;
constexpr int kNoticeSound = 5;
constexpr int kFirstGrowthMessage = 325;
constexpr int kSpoilMessage = 339;
constexpr int kSpoilRows = 3;
constexpr int kPointsMessage = 340;
constexpr int kOverflowMessage = 341;
constexpr int kLearnedMessage = 342;
constexpr int kDiscoveredMessage = 343;
/// Names from this id on were discovered rather than learned.
constexpr int kFirstDiscoveredName = 220;
constexpr std::string_view kItemTag = "item";
constexpr std::string_view kPointsTag = "points";
constexpr std::string_view kNameTag = "name";
constexpr int kNoticeX = 145;
constexpr int kNoticeY = 5;
constexpr int kGrowthWindowShift = 190;
constexpr int kGrowthWindowCells = 8;
constexpr int kMessageYOffset = -70;
constexpr int kLinePixels = 30;

constexpr int kEscapeFrames = 30;
constexpr float kEscapeDistance = 480;
// Higher than kEscapeFrames, so a run that has reached its end is still held until the frame
// counter gets here.
constexpr int kEscapeSettleFrame = 36;
constexpr int kJumpFrames = 16;
constexpr float kJumpHeight = 100;
constexpr int kJumpSettleFrame = 21;
constexpr int kCheerCounts = 5;
/// The sixth place, which never jumps.
constexpr int kReservePlace = 5;

/// The running poses of a unit that runs off to the right, by its move's counter.
void RunningPose(int& pose, int k) {
    // Only odd counts change the pose and even ones keep it, so each pose lasts two counts: 17,
    // 15, 16, 15, then again from the start. A counter of 13 gives 13 % 8 = 5 and so pose 16.
    switch (k % 8) {
        case 1:
            pose = 17;
            break;
        case 3:
        case 7:
            pose = 15;
            break;
        case 5:
            pose = 16;
            break;
        default:
            break;
    }
}

}  // namespace

// Meant to be called again and again until it returns true. A call does the work of the current
// step and returns, so the state between calls lives in _resultsStep, _resultIndex, _line and
// _frameCounter.
bool SceneStage::UpdateBattleResults(int outcome) {
    // Done on every call and ahead of the defeat check, so the marks go even when no closing
    // sequence follows.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (_partyUnits[static_cast<std::size_t>(slot)]) {
            ClearSlotMarks(slot);
        }
    }
    // A lost battle has no poses and no messages: the results are over on the first call, and
    // _resultsStep is left as it was.
    if (outcome == static_cast<int>(BattleResult::Defeat) || outcome == static_cast<int>(BattleResult::KeyMemberFell)) {
        return true;
    }
    switch (_resultsStep) {
        case kStartStep:
            _frameCounter = 0;
            _resultUnits.clear();
            // Only those still on their feet cheer or run: a member who is down or petrified stays where it lies.
            for (int slot = 0; slot < _unitCount; ++slot) {
                const BattleUnit* unit = Unit(slot);
                // A slot that takes no part is stored as -1 rather than left out, so that the
                // position in the list stays equal to the slot number. With slot 1 unable to act,
                // three units give 0, -1, 2.
                _resultUnits.push_back(unit != nullptr && unit->CanAct() ? slot : -1);
            }
            _resultsStep = outcome == static_cast<int>(BattleResult::Left) ? kEscapeStep : kVictoryStep;
            return false;
        case kEscapeStep:
            if (UpdateEscapeRun()) {
                // Jumps past all the messages: after an escape the next call goes straight to the
                // closing check of UpdateResultMessages.
                _resultsStep = kDoneStep;
            }
            return false;
        case kVictoryStep:
            if (UpdateVictoryPoses()) {
                _resultsStep = kGrowthStep;
                _resultIndex = 0;
                // _line counted the cheer and now counts the poses of StepResultPose, which must
                // start from 0 to play in full.
                _line = 0;
            }
            return false;
        default:
            return UpdateResultMessages(outcome);
    }
}

// Returns true once nothing is left to show or to confirm. A step with nothing to show calls this
// method again with the next step set, so skipped messages cost no frame. Those calls only ever
// move forward, from growths to spoil, points, names and done, which bounds their depth.
bool SceneStage::UpdateResultMessages(int outcome) {
    // Confirming any message also settles the question of the done step, so the player need not
    // press once more after the last one.
    const auto hide = [this] {
        WindowPool::HideWindow(kResultWindow);
        _resultsNeedConfirm = false;
    };
    switch (_resultsStep) {
        case kGrowthStep:
            if (!HasIndex(GameState::IntPairs, _resultIndex)) {
                _resultsStep = kSpoilStep;
                // The index is shared by the growths and the names. It goes back to 0 here so that
                // the names start from their first entry.
                _resultIndex = 0;
                return UpdateResultMessages(outcome);
            }
            // The unit plays its poses over several calls before its message appears. The pair's
            // index is the slot and its value is the kind of growth.
            if (StepResultPose(At(GameState::IntPairs, _resultIndex).index)) {
                const IndexValuePair& growth = At(GameState::IntPairs, _resultIndex);
                ShowResultMessage(growth.index, growth.value);
                AudioManager::PlaySe(AudioManager::MakeSoundName(0, kGrowthSound));
                _frameCounter = 0;
                _resultsStep = kGrowthWait;
            }
            return false;
        case kGrowthWait:
            if (IsConfirmPressed() && _frameCounter >= kLeastGrowthFrames) {
                hide();
                // Going back to kGrowthStep handles the next pair, with its own poses, until the
                // index runs past the list. A unit with two growths therefore poses twice.
                ++_resultIndex;
                _resultsStep = kGrowthStep;
            }
            return false;
        case kSpoilStep:
            // A negative index stands for no spoil, while 0 is a valid item whose name is read
            // from entry 1 of the table.
            if (GameState::ScenarioIndexA < 0) {
                _resultsStep = kPointsStep;
                return UpdateResultMessages(outcome);
            }
            // The placeholder has to be filled before ShowNotice, which fetches the message text
            // itself.
            MessageTable::SetPlaceholder(kItemTag,
                                         MessageTable::GetText(MessageCategory::Item, GameState::ScenarioIndexA + 1));
            ShowNotice(kSpoilMessage);
            _resultsStep = kSpoilWait;
            return false;
        case kPointsStep:
            if (GameState::ScenarioIndexB == 0) {
                _resultsStep = kNamesStep;
                return UpdateResultMessages(outcome);
            }
            MessageTable::SetPlaceholder(kPointsTag, std::to_string(GameState::ScenarioIndexB));
            ShowNotice(GameState::PointsOverflowed ? kOverflowMessage : kPointsMessage);
            _resultsStep = kPointsWait;
            return false;
        case kNamesStep:
            if (!HasIndex(GameState::IdList, _resultIndex)) {
                _resultsStep = kDoneStep;
                _resultIndex = 0;
                return UpdateResultMessages(outcome);
            }
            {
                const int id = At(GameState::IdList, _resultIndex);
                MessageTable::SetPlaceholder(kNameTag, MessageTable::GetText(MessageCategory::Skill, id + 1));
                // The text entry is one above the id, but the choice of message goes by the id:
                // 219 counts as learned and 220 as discovered.
                ShowNotice(id < kFirstDiscoveredName ? kLearnedMessage : kDiscoveredMessage);
            }
            _resultsStep = kNamesWait;
            return false;
        case kSpoilWait:
        case kPointsWait:
        case kNamesWait:
            if (IsConfirmPressed() && ++_frameCounter >= kLeastNoticeFrames) {
                hide();
                if (_resultsStep == kNamesWait) {
                    ++_resultIndex;
                }
                // After the spoil come the points; after the points or a name comes kNamesStep,
                // which shows the next name or finishes. Only a confirmed name moves the index, so
                // the first name is not skipped when the points are dismissed.
                _resultsStep = _resultsStep == kSpoilWait ? kPointsStep : kNamesStep;
            }
            return false;
        case kDoneStep:
            // An escape, and a battle that a rule or the rounds ended, go on without an answer.
            if (outcome == static_cast<int>(BattleResult::Left) ||
                outcome == static_cast<int>(BattleResult::EndedByRule) ||
                outcome == static_cast<int>(BattleResult::RoundLimit)) {
                _resultsNeedConfirm = false;
            }
            // If a message was confirmed on the way, the flag is already down and this returns
            // true without another press.
            return !_resultsNeedConfirm || IsConfirmPressed();
        default:
            return true;
    }
}

// Shows a system message in the shared result window, plays the notice sound and restarts the
// frame counter for the wait that follows. Placeholders in the message must be set beforehand.
void SceneStage::ShowNotice(int message) {
    const std::string text = MessageTable::GetText(MessageCategory::System, message);
    LineSet lines;
    // The bound includes text.size(), so an empty text still gives one empty line, and so does a
    // line break at the very end. When no break is left, min turns npos into the end of the text.
    // "ab\ncd" is cut at 0 to 2 and 3 to 5, then start is 6 and the loop ends.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // Sized to the longest line with a row to spare, and the spoils with two: by characters, or in English, where
    // letters are narrower than cells, by a share of the cells that the spoils' longer names get more of.
    const int rows = message == kSpoilMessage ? kSpoilRows : static_cast<int>(std::ssize(lines.lines)) + 1;
    const int longest = lines.GetLongestLength();
    WindowPool::HideWindow(kResultWindow);
    if (IsEnglish()) {
        const int cells = WindowPool::LinesToPixels(longest);
        // If the longest line measures 400 pixels in cells, the spoil notice becomes 240 wide and
        // the others 200.
        const int width = message == kSpoilMessage ? cells * 3 / 5 : cells / 2;
        WindowPool::ShowListPx(kResultWindow, kNoticeX, kNoticeY, width, rows, "");
    } else {
        WindowPool::ShowList(kResultWindow, kNoticeX, kNoticeY, longest, rows, "");
    }
    for (const std::string& line : lines.lines) {
        WindowPool::AddListItem(kResultWindow, line, false);
    }
    AudioManager::PlaySe(AudioManager::MakeSoundName(0, kNoticeSound));
    _frameCounter = 0;
}

// Plays one pose per call and returns true when the sequence is over. A slot outside the party's
// side returns true at once, so its message appears without poses.
bool SceneStage::StepResultPose(int slot) {
    if (slot < 0 || slot >= kSideSlots) {
        return true;
    }
    const auto index = static_cast<std::size_t>(slot);
    const int step = _line + 1;
    if (step > kResultPoseSteps) {
        _line = 0;
        _unitStates[index] = stage_poses::kRunLeft;
        return true;
    }
    _line = step;
    constexpr std::array<int, 4> kPoses{7, 2, 10, 5};
    // The step runs from 1 to 11, so the poses start at the second entry: 2, 10, 5, 7 and so on,
    // ending with 5 at step 11. The twelfth call resets _line for the next unit and reports the
    // end.
    _unitStates[index] = At(kPoses, step % 4);
    return false;
}

void SceneStage::ShowResultMessage(int slot, int type) {
    std::string text;
    // The two ranges use different offsets: a type t of the first reads message 325 + t, one of
    // the skills 324 + t. A type outside both leaves the text empty, and the window then opens
    // with one empty row.
    if (type >= 0 && type <= growth_types::kPointsB) {
        text = MessageTable::GetText(MessageCategory::System, kFirstGrowthMessage + type);
    } else if (type >= growth_types::kFirstSkill && type < growth_types::kCount) {
        text = MessageTable::GetText(MessageCategory::System, kFirstGrowthMessage - 1 + type);
    }
    ShowGrowthText(slot, text);
}

void SceneStage::ShowGrowthText(int slot, std::string_view text) {
    const engine::Vec2 point =
        HasIndex(_slotPositions, slot) ? _slotPositions[static_cast<std::size_t>(slot)] : engine::Vec2(480, 270);
    // Each line of the text is one row, commas and all: a growth's name may hold one.
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const int count = static_cast<int>(std::ssize(lines));
    // The widest line with a cell of margin, as a list sized in cells has.
    const int width =
        std::max(WindowPool::LinesToPixels(kGrowthWindowCells), WidestLineWidth(text) + WindowPool::LinesToPixels(0));
    WindowPool::HideWindow(kResultWindow);
    const int x = std::max(static_cast<int>(point.x) - kGrowthWindowShift, 0);
    // Each further line moves the top up by 30 pixels, so that longer texts grow upwards from the
    // unit. Two lines at the point (480, 270) give x = 290 and y = -70 + 270 - 60 - 1 = 139. Both
    // are held at 0 so that the window does not leave the screen at the left or the top.
    const int y = std::max(kMessageYOffset + static_cast<int>(point.y) - kLinePixels * count - 1, 0);
    WindowPool::ShowListPx(kResultWindow, x, y, width, count + 1, "");
    for (const std::string_view line : lines) {
        WindowPool::AddListItem(kResultWindow, line, false);
    }
}

bool SceneStage::IsConfirmPressed() {
    return InputManager::IsButtonNewlyPressed(CommandCode::kConfirm) || InputManager::IsAnyTouchReleased();
}

bool SceneStage::UpdateEscapeRun() {
    // The first unit runs even if the start step found it unable to act and stored -1.
    if (GameState::ForceFirstUnit && !_resultUnits.empty()) {
        _resultUnits[0] = 0;
    }
    // With nobody left to run, there is nothing to wait for.
    if (std::ranges::all_of(_resultUnits, [](int slot) { return slot == -1; })) {
        return true;
    }
    for (const int slot : _resultUnits) {
        if (slot == -1) {
            continue;
        }
        const auto index = static_cast<std::size_t>(CheckedSlot(slot));
        const engine::Vec2 home = engine::Vec2(_slotBasePositions[index]);
        // An arc of height 0 is a level run, here 480 to the right of the unit's base position.
        if (StepArcMove(kEscapeFrames, slot, home, home + engine::Vec2(kEscapeDistance, 0), 0)) {
            // A unit that has arrived skips its running pose while it waits. The first one found
            // finished once the counter has reached 36 ends the run for all, and the move state is
            // cleared for the next use.
            if (_frameCounter < kEscapeSettleFrame) {
                continue;
            }
            _movingCount = 0;
            _entrancePhase2 = false;
            _moveFrames.fill(0);
            _unitStates[index] = stage_poses::kReady;
            return true;
        }
        RunningPose(_unitStates[index], _moveFrames[index]);
    }
    return false;
}

bool SceneStage::UpdateVictoryPoses() {
    const int count = StaggerCount(5);
    _movingCount = count;
    if (!_victoryJumping) {
        // Calls 1 to 5 set the pose, and the sixth resets the counters and switches to the jumps,
        // which start on the call after.
        if (++_line > kCheerCounts) {
            _line = 0;
            _frameCounter = 0;
            _victoryJumping = true;
            return false;
        }
        for (int slot = 0; slot < count && slot < kSlotCount; ++slot) {
            if (_slotConditions[static_cast<std::size_t>(slot)] != 2) {
                _unitStates[static_cast<std::size_t>(slot)] = stage_poses::kWeak;
            }
        }
        return false;
    }
    for (int i = 0; i < count && i < static_cast<int>(_resultUnits.size()); ++i) {
        // StepVictoryJump also returns true for places that do not jump, so the counter check is
        // what keeps such a place from ending the phase before the others have jumped.
        if (StepVictoryJump(_resultUnits[static_cast<std::size_t>(i)]) && _frameCounter > kJumpSettleFrame) {
            _movingCount = 0;
            _moveFrames.fill(0);
            return true;
        }
    }
    return false;
}

bool SceneStage::StepVictoryJump(int slot) {
    if (slot == -1 || slot == kReservePlace) {
        return true;
    }
    const auto index = static_cast<std::size_t>(CheckedSlot(slot));
    if (CharacterSprite* sprite = Sprite(slot)) {
        sprite->SetRenderQueue(stage_queues::kActor);
    }
    const engine::Vec2 home = engine::Vec2(_slotBasePositions[index]);
    // Start and end are the same point, so the unit goes straight up and comes down where it
    // stood.
    if (StepArcMove(kJumpFrames, slot, home, home, kJumpHeight)) {
        return true;
    }
    // Poses change on odd counts and hold on even ones: 2, 10, 5, 7, then 2, 10, 5 again, and the
    // tired pose at 15, just before the jump's 16 frames are over.
    switch (_moveFrames[index]) {
        case 1:
        case 9:
            _unitStates[index] = 2;
            break;
        case 3:
        case 11:
            _unitStates[index] = 10;
            break;
        case 5:
        case 13:
            _unitStates[index] = 5;
            break;
        case 7:
            _unitStates[index] = 7;
            break;
        case 15:
            _unitStates[index] = stage_poses::kTired;
            break;
        default:
            break;
    }
    return false;
}

}  // namespace ember
