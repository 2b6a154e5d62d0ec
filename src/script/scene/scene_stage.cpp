// Setting the battle stage up and taking it down.

#include "script/scene/scene_stage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "battle/control/game_preset.h"
#include "battle/units/battle_unit.h"
#include "core/game_main.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "field/models/map_model.h"
#include "render/display/display_object.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/action_type_helper.h"
#include "script/scene/command_args.h"
#include "script/scene/motion_helpers.h"

namespace ember {
namespace {

/// Models that stand hidden until a scene shows them.
constexpr std::array kHiddenModels{257, 258, 286, 287};
/// Unit 257 in slot 8 stands at a fixed point above the others; the forced entry brings slot 8 on.
constexpr int kRaisedUnit = 257;
constexpr int kForcedEntrySlot = 8;
constexpr glm::ivec2 kRaisedUnitHome{384, 320};
/// While a guest is shown the enemies wait off the stage this long; in the guest's battle they wait for its run.
constexpr int kGuestEntryDelay = 60;
constexpr int kGuestBattleEntryDelay = 50;

/// Each object lets go of what it drew with, and its place is emptied.
template <typename Objects>
void ReleaseEach(Objects& objects) {
    // Empty places are passed over, so releasing the same objects twice does no harm.
    for (auto& object : objects) {
        if (object) {
            object->Release();
            object.reset();
        }
    }
}

}  // namespace

SceneStage::SceneStage() = default;
SceneStage::~SceneStage() {
    Release();
}

// Clears what the last battle left on the enemies' side, then loads a model for each entry and
// starts its entry. Places beyond the entries stay empty, and entries beyond kSideSlots get no
// model.
void SceneStage::SetUpStage() {
    _memberJitters = {};
    _modelJitters = {};
    // No slot's colours are held yet; the tint a held figure shows at its feet is black until a palette cycle sets it.
    _paletteBlendActive.fill(false);
    _slotTints.fill(engine::Color{0, 0, 0, 1});
    for (int i = 0; i < kSideSlots; ++i) {
        _slotModels[static_cast<std::size_t>(i)].reset();
        _modelTweens[static_cast<std::size_t>(i)] = Tween(0, 0);
    }
    // These switches cancel only the delay for a visible guest inside the loop. The wait in the
    // guest's own battle and the one for the forced entry do not look at them.
    const bool delayOff = GameState::EntryDelayOffA || GameState::EntryDelayOffB;
    BuildEntryList();
    const auto& entries = GameState::EnemyEntries;
    for (int i = 0; i < static_cast<int>(entries.size()) && i < kSideSlots; ++i) {
        const engine::Vec2 place = BattleHelpers::GetPositionForMember(i);
        const int unit = entries[static_cast<std::size_t>(i)].KindId;
        glm::ivec2 home{static_cast<int>(place.x), static_cast<int>(place.y)};
        if (unit == kRaisedUnit && i == kForcedEntrySlot) {
            home = kRaisedUnitHome;
        }
        // Model numbers are one above the unit's KindId: unit 257 loads model 258, which is in
        // kHiddenModels and so starts out hidden.
        LoadModelSlot(i, unit + 1, home.x, home.y);
        // Without the caption the models get no entry and stand at home from the start.
        if (GameState::SkipCaption) {
            continue;
        }
        StartModelEntry(i);
        if (GameState::GuestVisible && !delayOff && !GameState::SpecialEffectMode) {
            HoldModelOffStage(i, kGuestEntryDelay);
        }
        if (GameState::EventBattleCode == kGuestBattle) {
            HoldModelOffStage(i, kGuestBattleEntryDelay);
        }
    }
    // Slot 8 is filled only if there are at least nine entries, hence the test for a model. It may
    // have been loaded hidden, so it is shown here, and its entry starts even when SkipCaption
    // left out the others.
    if ((GameState::ForcedEntryA || GameState::ForcedEntryB) && _slotModels[kForcedEntrySlot]) {
        _slotModels[kForcedEntrySlot]->SetVisible(true);
        StartModelEntry(kForcedEntrySlot);
        if (GameState::GuestVisible) {
            HoldModelOffStage(kForcedEntrySlot, kGuestEntryDelay);
        }
    }
}

// `index` counts the enemies from 0, as _modelTweens does; it is not a stage slot and is not
// checked.
void SceneStage::HoldModelOffStage(int index, int frames) {
    constexpr engine::Vec2 kOffStage{-960, -540};
    TweenStep wait(kOffStage.x, kOffStage.y);
    wait.SetWait(frames);
    _modelTweens[static_cast<std::size_t>(index)].SetSteps(std::move(wait));
}

// Puts a model into an enemy's place, whether or not one stands there. `member` counts the enemies
// from 0, while the positions are stored under kSideSlots + member. A member outside the enemies'
// side is a ScriptError.
void SceneStage::LoadModelSlot(int member, int number, int x, int y) {
    if (member < 0 || member >= kSideSlots) {
        throw ScriptError(fmt::format("there is no enemy slot {}", member));
    }
    auto model = std::make_unique<MapModel>();
    if (!model->Load(number)) {
        engine::ReportError(fmt::format("there is no model {} for an enemy", number));
    }
    model->SetPositionOffset(x, y);
    model->SetRenderQueue(stage_queues::kModel);
    model->SetLoop(true);
    model->PlayAnimation(0);
    if (std::ranges::find(kHiddenModels, number) != kHiddenModels.end()) {
        model->SetVisible(false);
    }
    // The former model is released only now, when the new one is ready, so an exception further up
    // leaves the slot as it was.
    auto& slot = _slotModels[static_cast<std::size_t>(member)];
    if (slot) {
        slot->Release();
    }
    slot = std::move(model);
    const glm::ivec2 home{x, y};
    // The base position is the unit's home, and the other is where it stands at the moment. A
    // newly loaded model starts with both the same.
    _slotBasePositions[static_cast<std::size_t>(kSideSlots + member)] = home;
    _slotPositions[static_cast<std::size_t>(kSideSlots + member)] = engine::Vec2(home);
}

// Takes the first empty place and returns its number among the enemies, not its stage slot. With
// no place free it reports an error and returns -1, which the caller has to expect.
int SceneStage::AddModelSlot(int number, int x, int y) {
    for (int member = 0; member < kSideSlots; ++member) {
        if (!_slotModels[static_cast<std::size_t>(member)]) {
            LoadModelSlot(member, number, x, y);
            return member;
        }
    }
    engine::ReportError(fmt::format("no enemy slot is free for model {}", number));
    return -1;
}

// Brings in enemies by their index in EnemyEntries, each replacing the model in its place. A
// number without an entry is reported and skipped, and the rest are still shown.
void SceneStage::ShowOtherMembers(const std::vector<int>& members) {
    const auto& entries = GameState::EnemyEntries;
    for (const int member : members) {
        if (member < 0 || member >= kSideSlots || member >= static_cast<int>(entries.size())) {
            engine::ReportError(fmt::format("there is no enemy {} to show", member));
            continue;
        }
        const engine::Vec2 place = BattleHelpers::GetPositionForMember(member);
        LoadModelSlot(member, entries[static_cast<std::size_t>(member)].KindId + 1, static_cast<int>(place.x),
                      static_cast<int>(place.y));
        MapModel& model = *_slotModels[static_cast<std::size_t>(member)];
        // LoadModelSlot may have hidden the model because of its number, so it has to be made
        // visible afterwards.
        model.SetVisible(true);
        model.PlayMotion(0);
        model.SetOpacity(1.0F);
        _slotConditions[static_cast<std::size_t>(kSideSlots + member)] = 0;
    }
}

// Builds the party's figures and resets the state of the entrance and the results. The order
// matters: the figures must exist before HideWaitingMembers can move or hide them, and _unitCount
// must be 0 before AddMemberFigure counts them.
void SceneStage::SetUpParty() {
    ProgressRecord& progress = GameMain::Progress();
    const int formation = progress._formation;
    _unitCount = 0;
    static_assert(kPartyPlaces <= kSideSlots, "every place of the formation has a slot on its side of the stage");
    for (auto& sprite : _characterSprites) {
        sprite.reset();
    }
    if (GameState::EventCode21) {
        // The pair battle shows the leader, and beside it the partner whose own figure stands with the enemies.
        const int leader = progress._members[0];
        // A leader number that is no character falls back to graphic 0, which the partner's place
        // below uses in any case.
        AddMemberFigure(0, IsCharacter(leader) ? GameMain::Character(leader).ResourceIndex : 0, formation);
        AddMemberFigure(1, 0, formation);
    } else {
        // A guest is taken to stand in the last member's place: with four members that is place 3.
        const int last = progress._memberCount - 1;
        for (int k = 0; k < kPartyPlaces; ++k) {
            const int character = progress._formationSlots[k];
            // An empty place gets no figure, so Sprite returns null for it and users of the slot
            // have to check.
            if (character == kNoCharacter) {
                continue;
            }
            // A guest who is not shown keeps the last place empty on the stage.
            if (GameState::GuestMember && k == last && !GameState::GuestVisible) {
                continue;
            }
            AddMemberFigure(k, GameMain::Character(character).ResourceIndex, formation);
            // AddMemberFigure has just set the ready pose, so this must follow it. Except in the
            // repeated challenge, a battle without the caption starts in the pose that SetIdlePose
            // gives once the cues settle.
            if (GameState::SkipCaption && GameState::EventBattleCode != kRepeatedChallengeBattle) {
                _unitStates[static_cast<std::size_t>(k)] = stage_poses::kTired;
            }
        }
    }
    HideWaitingMembers();
    const GamePreset& preset = GameMain::Preset();
    // The units of both sides are taken over, not only the party's, so that Unit works for every
    // stage slot.
    for (int slot = 0; slot < kSlotCount; ++slot) {
        _partyUnits[static_cast<std::size_t>(slot)] = preset.AllUnits[static_cast<std::size_t>(slot)];
    }
    SetUpGuest();
    _unitsVisible = false;
    _entranceDone = false;
    _altEntrance = progress.IsModeOne();
    _entrancePhase2 = false;
    _resultsStep = 0;
    _resultsNeedConfirm = true;
    _resultIndex = 0;
    _victoryJumping = false;
    _resultUnits.clear();
    _frameCounter = 0;
    _line = 0;
    _movingCount = 0;
    _moveFrames.fill(0);
}

// Gives the place a new figure at its cell of the formation grid, with home and current position
// the same. Every call adds one to _unitCount, so a place must be filled only once per setup.
void SceneStage::AddMemberFigure(int place, int graphic, int formation) {
    const engine::Vec2 cell = MasterData::GetGridCell(formation, place);
    const glm::ivec2 home{ToPixel(cell.x), ToPixel(cell.y)};
    const auto index = static_cast<std::size_t>(place);
    _slotBasePositions[index] = home;
    _slotPositions[index] = engine::Vec2(home);
    auto sprite = std::make_unique<CharacterSprite>();
    sprite->SetGraphic(graphic);
    sprite->SetRenderQueue(stage_queues::kMember);
    _characterSprites[index] = std::move(sprite);
    _unitStates[index] = stage_poses::kReady;
    ++_unitCount;
}

// Applies three separate rules to figures that are already built. The first only moves them and
// leaves their homes in _slotBasePositions; the other two mark them as gone.
void SceneStage::HideWaitingMembers() {
    const ProgressRecord& progress = GameMain::Progress();
    if (GameState::PresetFlagH) {
        // Only the leader stands on the stage at first; the others wait below its right-hand corner.
        constexpr glm::ivec2 kWaitingPlace{1160, 740};
        // A guest is left out of the count and stays where it is: with four members, one of them a
        // guest, only places 1 and 2 are moved.
        const int members = progress._memberCount - (GameState::GuestMember ? 1 : 0);
        for (int place = 1; place < members && place < kSideSlots; ++place) {
            if (CharacterSprite* sprite = Sprite(place)) {
                sprite->SetScreenPosition(kWaitingPlace.x, kWaitingPlace.y);
            }
        }
    }
    // A battle that plays by itself skips the run-in, and with it the run-off by which a hero who directs from the
    // reserve leaves the stage; the hero's place lies at the stage's edge, where a raised arm would show.
    constexpr int kReservePlace = 5;
    if (GameState::PresetActive && progress.IsModeOne() && GameState::EventBattleCode != kRepeatedChallengeBattle) {
        if (CharacterSprite* sprite = Sprite(kReservePlace)) {
            sprite->SetGone(true);
        }
    }
    // The repeat of the challenge shows only the places that stood on the field, and never character 2, unless the
    // challenge was fought with the hero in the reserve.
    constexpr int kReserveCommander = 2;
    if (GameState::EventBattleCode != kRepeatedChallengeBattle || GameState::NewGameFlag) {
        return;
    }
    // With 3 in SceneValueB, places 0 to 2 stay and the later ones are marked as gone; a place
    // among the first three goes too if character 2 holds it.
    const int onTheField = GameState::SceneValueB;
    for (int place = 0; place < kPartyPlaces; ++place) {
        CharacterSprite* sprite = Sprite(place);
        if (sprite != nullptr && (progress._formationSlots[place] == kReserveCommander || place >= onTheField)) {
            sprite->SetGone(true);
        }
    }
}

// Runs for every battle, so that a guest figure left from an earlier one is removed even when this
// battle has none. The guest's sprite is kept apart from _characterSprites, and Sprite does not
// find it.
void SceneStage::SetUpGuest() {
    constexpr int kGuestCharacter = 20;
    constexpr glm::ivec2 kGuestHome{320, 270};
    constexpr engine::Vec2 kGuestWaiting{-1000, -1000};
    if (_extraMemberSprite) {
        _extraMemberSprite->ReleaseGraphic();
        _extraMemberSprite.reset();
    }
    _guestEntrance = GameState::EventBattleCode == kGuestBattle;
    if (!_guestEntrance) {
        return;
    }
    _leadCounters = {};
    const auto guest = static_cast<std::size_t>(kGuestSlot);
    _slotBasePositions[guest] = kGuestHome;
    // The guest starts far outside the stage, while its home is already set for the entrance to
    // bring it to.
    _slotPositions[guest] = kGuestWaiting;
    _extraMemberSprite = std::make_unique<CharacterSprite>();
    _extraMemberSprite->SetGraphic(GameMain::Character(kGuestCharacter).ResourceIndex);
    _extraMemberSprite->SetRenderQueue(stage_queues::kMember);
}

// Takes down all that the stage shows. The destructor calls it as well, so it can run on a stage
// that is already empty and has to allow for that. Afterwards Current throws until another action
// is set.
void SceneStage::Release() {
    ReleaseStatusMarks();
    _slotFinishingBlow = {};
    _finishingShown = false;
    ReleaseEach(_overlays);
    ReleaseEach(_targetBursts);
    ReleaseEach(_actorEffects);
    ReleaseSprites();
    ReleaseEach(_slotModels);
    ReleaseEach(_slots);
    ReleaseEffectObjects();
    for (Tween& tween : _slotTweens) {
        tween.Clear();
    }
    for (Tween& tween : _modelTweens) {
        tween.Clear();
    }
    _tween.Clear();
    // The grid is an array of rows, and ReleaseEach works on one row of objects at a time.
    for (auto& row : _effectGrid) {
        ReleaseEach(row);
    }
    _screenTintOn = false;
    _fadeStartPalettes = {};
    _shownMemberNumbers = {};
    ReleaseBackgroundEffect();
    _current = nullptr;
}

void SceneStage::ReleaseEffectObjects() {
    ReleaseEach(_effectObjects);
}

// Figures let go through ReleaseGraphic and not Release, so ReleaseEach cannot be used for them.
void SceneStage::ReleaseSprites() {
    for (auto& sprite : _characterSprites) {
        if (sprite) {
            sprite->ReleaseGraphic();
            sprite.reset();
        }
    }
    if (_extraMemberSprite) {
        _extraMemberSprite->ReleaseGraphic();
        _extraMemberSprite.reset();
    }
    // The copies must release their graphics before the assignment below overwrites the pointers
    // to them.
    for (auto& copy : _silhouettes.darkCopies) {
        if (copy) {
            copy->ReleaseGraphic();
        }
    }
    _silhouettes = {};
    _captures = {};
}

// Throws instead of returning something empty, so callers may use the result unchecked, but only
// while an action is being shown.
const SceneRequest& SceneStage::Current() const {
    if (_current == nullptr) {
        throw ScriptError("no action is being shown");
    }
    return *_current;
}

SceneRequest& SceneStage::Current() {
    if (_current == nullptr) {
        throw ScriptError("no action is being shown");
    }
    return *_current;
}

// Keeps the numbers for one place of the party until TakeShownMemberNumbers collects them. A
// second call before that replaces the first, and slots outside the party's places are ignored.
void SceneStage::ShowMemberNumbers(int slot, const MemberNumbers& numbers) {
    if (slot >= 0 && slot < kPartyPlaces) {
        _shownMemberNumbers.at(static_cast<std::size_t>(slot)) = numbers;
    }
}

std::optional<MemberNumbers> SceneStage::TakeShownMemberNumbers(int place) {
    if (place < 0 || place >= kPartyPlaces) {
        return std::nullopt;
    }
    // Hands the numbers over and empties the place in one go, so the same numbers are never taken
    // twice.
    return std::exchange(_shownMemberNumbers.at(static_cast<std::size_t>(place)), std::nullopt);
}

// An action without an actor is an error here, whereas FirstTarget answers -1 for one without a
// target.
int SceneStage::ActorSlot() const {
    const SceneRequest& request = Current();
    if (request._actorSlots.empty()) {
        throw ScriptError("the action has no actor");
    }
    return CheckedSlot(request._actorSlots.front());
}

int SceneStage::FirstTarget() const {
    const SceneRequest& request = Current();
    // The slot is returned as the request gives it, without the range check that ActorSlot makes.
    return request._targetSlots.empty() ? -1 : request._targetSlots.front();
}

bool SceneStage::IsAllySkillOnAlly() const {
    return EffectObjectRules::IsAllySkillOnAlly(Current());
}

// Looks up the id plus one: action 700 is found as 701 and is class 1, 720 is class 2 and 740 is
// class 3. The lists leave gaps, so action 716, looked up as 717, is in none of them and gives 0.
int SceneStage::GetActionAnimationClass(int actionId) {
    // Action ids plus one; the ids are those of actions that no table of ours gives yet.
    static constexpr std::array<int, 16> kClassOne{701, 702, 703, 704, 705, 706, 707, 708,
                                                   709, 710, 711, 712, 713, 714, 715, 716};
    static constexpr std::array<int, 15> kClassTwo{721, 722, 723, 724, 725, 726, 727, 728,
                                                   729, 730, 731, 732, 733, 734, 735};
    static constexpr std::array<int, 15> kClassThree{741, 742, 743, 744, 745, 746, 747, 748,
                                                     749, 750, 751, 752, 753, 754, 755};
    const int id = actionId + 1;
    if (std::ranges::find(kClassOne, id) != kClassOne.end()) {
        return 1;
    }
    if (std::ranges::find(kClassTwo, id) != kClassTwo.end()) {
        return 2;
    }
    return std::ranges::find(kClassThree, id) != kClassThree.end() ? 3 : 0;
}

// Chooses by the action's class and the first of the target extras. Action 700 is class 1, and
// with kind 4 it gives animation 2. Without extras, or for a class or kind not listed, the answer
// is 0.
int SceneStage::ChooseActionAnimation() const {
    const SceneRequest& scene = Current();
    if (scene._targetExtras.empty()) {
        return 0;
    }
    const int kind = scene._targetExtras.front();
    switch (GetActionAnimationClass(scene._code)) {
        case 3:
            return kind == 19 ? 2 : kind == 21 ? 1 : 0;
        case 2:
            return kind == 17 ? 1 : kind == 23 ? 2 : 0;
        case 1:
            return kind == 2 ? 1 : kind == 4 ? 2 : kind == 18 ? 3 : 0;
        default:
            return 0;
    }
}

// Returns the slot it was given, so that the check can stand inside an index expression. Valid
// slots cover both sides: the party's from 0, the enemies' from kSideSlots.
int SceneStage::CheckedSlot(int slot) {
    if (slot < 0 || slot >= kSlotCount) {
        throw ScriptError(fmt::format("there is no slot {}", slot));
    }
    return slot;
}

// Always makes a fresh object, releasing the one that stood there. References and pointers to the
// old object must not be used after this call.
DisplayObject& SceneStage::PutSlot(int index) {
    if (index < 0 || index >= kSpriteSlotCount) {
        throw ScriptError(fmt::format("there is no sprite slot {}", index));
    }
    std::unique_ptr<DisplayObject>& slot = _slots[static_cast<std::size_t>(index)];
    if (slot) {
        slot->Release();
    }
    slot = std::make_unique<DisplayObject>();
    return *slot;
}

// Sprite slots have their own numbering, separate from the units' slots. An empty one gives null,
// while a number out of range is a ScriptError.
DisplayObject* SceneStage::Slot(int index) const {
    if (index < 0 || index >= kSpriteSlotCount) {
        throw ScriptError(fmt::format("there is no sprite slot {}", index));
    }
    return _slots[static_cast<std::size_t>(index)].get();
}

void SceneStage::ReleaseSlot(int index) {
    // Slot checks the range, so a wrong number throws here as well; an empty slot is left alone.
    if (DisplayObject* object = Slot(index)) {
        object->Release();
        _slots[static_cast<std::size_t>(index)].reset();
    }
}

// Answers only for the enemies' slots, and Sprite only for the party's. For a given slot at most
// one of the two is not null, which is why the methods below try one and then the other.
MapModel* SceneStage::Model(int slot) const {
    if (slot < kSideSlots || slot >= kSlotCount) {
        return nullptr;
    }
    return _slotModels[static_cast<std::size_t>(slot - kSideSlots)].get();
}

CharacterSprite* SceneStage::Sprite(int slot) const {
    if (slot < 0 || slot >= kSideSlots) {
        return nullptr;
    }
    return _characterSprites[static_cast<std::size_t>(slot)].get();
}

void SceneStage::SetUnitRenderQueue(int slot, int queue) const {
    if (MapModel* model = Model(slot)) {
        model->SetRenderQueue(queue);
    } else if (CharacterSprite* sprite = Sprite(slot)) {
        sprite->SetRenderQueue(queue);
    }
}

// A figure takes the mode as its mirror mode, a model as its user value. `keepAlpha` matters only
// for a model with an overlay: unless it is set, mode 0 makes the model itself opaque and any
// other mode makes it transparent.
void SceneStage::SetSlotDisplayMode(int slot, int mode, bool keepAlpha) const {
    if (CharacterSprite* sprite = Sprite(slot)) {
        sprite->SetMirrorMode(mode);
    } else if (MapModel* model = Model(slot)) {
        model->SetUserValue(mode);
        if (!keepAlpha && model->GetOverlay() != nullptr) {
            model->SetAlpha(mode == 0 ? 1.0F : 0.0F);
        }
    }
}

// Null for a slot out of range, and also for a valid slot to which the preset gave no unit.
BattleUnit* SceneStage::Unit(int slot) const {
    if (slot < 0 || slot >= kSlotCount) {
        return nullptr;
    }
    return _partyUnits[static_cast<std::size_t>(slot)].get();
}

}  // namespace ember
