// FieldManager: construction, the field's states and the drawing half of the frame.

#include "field/field_manager.h"
#include "field/field_map_names.h"

#include "core/game_main.h"
#include "core/game_registry.h"
#include "core/util/debug_overlay.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "engine/app/time.h"
#include "field/destination/destination_map.h"
#include "field/gimmicks/field_gimmick.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "input/input_manager.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "sound/audio_manager.h"
#include "storage/save/save_manager.h"
#include "text/panels/field_touch_buttons.h"
#include "text/panels/text_overlay.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

/// By `Facing`: the way behind it.
constexpr std::array<int, 4> kOppositeFacings{Facing::kDown, Facing::kUp, Facing::kRight, Facing::kLeft};

/// The masks of `InputManager::GetPressedButtons`.
struct FieldButton {
    static constexpr int kUp = 1;
    static constexpr int kDown = 2;
    static constexpr int kLeft = 4;
    static constexpr int kRight = 8;
    static constexpr int kAction = 16;
    static constexpr int kDash = 32;
    static constexpr int kMenu = 64;
    static constexpr int kCheck = 128;
    static constexpr int kPause = 1024;
    // This is kPause and kAction together, 1024 + 16, so either button closes the pause message.
    static constexpr int kCloseMessage = 0x410;
};

/// The directions of the touch pad, as `FieldTouchButtons::GetPadDirection` gives them.
struct PadDirection {
    // These equal the first FieldButton masks, but the pad's value is compared whole instead of
    // bit by bit, so a mixed value such as 5 would match no direction.
    static constexpr int kUp = 1;
    static constexpr int kDown = 2;
    static constexpr int kLeft = 4;
    static constexpr int kRight = 8;
    static constexpr int kAction = 16;
};

/// The vertical offsets of a jump, frame by frame: up and down again.
constexpr std::array<std::int16_t, 8> kJumpProfile{6, 11, 14, 15, 14, 11, 6, 0};

constexpr int kPauseMessage = 373;
constexpr int kRefusedSound = 2;
constexpr int kPauseSound = 10;
// Counted by LayerSwitch after the closing transition is done, before the upper layers are
// swapped.
constexpr int kLayerSwitchFrames = 8;
constexpr int kLayerSwitchLength = 30;
constexpr int kBoundsQueue = 4000;

void PlaySystemSound(int number) {
    AudioManager::PlaySe(AudioManager::MakeSoundName(1, number));
}

}  // namespace

// The leader has to be in the list before PlaceLeader can place it, and the tile map must exist
// because x = -1 asks for the middle of its grid.
FieldManager::FieldManager()
    : _tileMap(std::make_unique<TileMap>()), _touchButtons(std::make_unique<FieldTouchButtons>()) {
    _touchButtons->Load();
    _longJumpProfile = kJumpProfile;
    _shortJumpProfile = kJumpProfile;
    auto leader = std::make_unique<CharacterSprite>();
    leader->SetGraphic(0);
    leader->_objectId = CharacterSprite::kPlayerId;
    leader->SetSpeed(1);
    _objects.push_back(std::move(leader));
    PlaceLeader(-1, 0, 0);
}

// Defaulted here, where the includes give the full types that the `unique_ptr` members need in
// order to delete what they own.
FieldManager::~FieldManager() = default;

const MapRecord& FieldManager::GetMapRecord() const {
    return TileMap::GetMapEntry(_mapNumber);
}

// Gives null for an index outside the list, so callers must check the result. The list keeps
// ownership.
CharacterSprite* FieldManager::GetFieldObject(int index) const {
    if (index < 0 || index >= std::ssize(_objects)) {
        return nullptr;
    }
    return _objects[static_cast<std::size_t>(index)].get();
}

// The returned reference outlives growth of the list, because the list holds pointers and the
// sprite itself doesn't move. It ends when the object is removed or replaced.
CharacterSprite& FieldManager::AddFieldObject(int graphic, int x, int y) {
    auto object = std::make_unique<CharacterSprite>();
    object->SetGraphic(graphic);
    // The count is taken before the object is added, so the id equals its index at that moment.
    // Removing an earlier object shifts the indices, but RemoveFieldObject doesn't renumber the
    // ids.
    object->_objectId = GetFieldObjectCount();
    object->SetTilePosition(x, y);
    object->SetFacing(Facing::kUp);
    object->_eventNumber = ObjectEvent::kBlocks;
    UpdateObjectLayer(*object);
    _objects.push_back(std::move(object));
    return *_objects.back();
}

// Index 0 is the leader and can't be removed here. An index outside the list is ignored.
void FieldManager::RemoveFieldObject(int index) {
    if (index <= 0 || index >= GetFieldObjectCount()) {
        return;
    }
    const auto removed = _objects.begin() + index;
    // `_facedObject` and `_encounterObject` point into the list without owning anything. They must
    // be cleared before the erase, or SetControlDisabled and UpdateBattleStart would use a freed
    // sprite.
    if (_facedObject == removed->get()) {
        _facedObject = nullptr;
    }
    if (_encounterObject == removed->get()) {
        _encounterObject = nullptr;
    }
    (*removed)->ReleaseGraphic();
    _objects.erase(removed);
}

// Takes over the new object and keeps its index, so the leader's place can be changed too. With a
// bad index or a null object the list stays as it was.
void FieldManager::ReplaceFieldObject(int index, std::unique_ptr<CharacterSprite> object) {
    if (index < 0 || index >= GetFieldObjectCount() || !object) {
        return;
    }
    std::unique_ptr<CharacterSprite>& place = _objects[static_cast<std::size_t>(index)];
    // The plain pointers move over to the new object while the old one still exists to compare
    // with. The assignment at the end destroys the old one, so its graphic is released before
    // that.
    if (_facedObject == place.get()) {
        _facedObject = object.get();
    }
    if (_encounterObject == place.get()) {
        _encounterObject = object.get();
    }
    place->ReleaseGraphic();
    place = std::move(object);
}

// A negative x puts the leader in the middle of the grid, ignores y and the direction, and keeps
// the present facing. Otherwise the tile and facing are taken as given.
void FieldManager::PlaceLeader(int x, int y, int direction) {
    CharacterSprite& leader = GetLeader();
    // A way pressed on the map before belongs to no check on this one.
    _leaderTurnedAsideFrom = -1;
    if (x < 0) {
        leader._tileX = _tileMap->gridColumns / 2;
        leader._tileY = _tileMap->gridRows / 2;
    } else {
        leader._tileX = x;
        leader._tileY = y;
        leader.SetFacing(direction);
        // A key still held towards the way behind would walk the leader straight back. Arriving
        // with facing down while up is held stores up, and UpdateWalkingInput ignores it until it
        // is let go. The mask keeps the index within the four facings.
        const int behind = kOppositeFacings[static_cast<std::size_t>(leader._facing & 3)];
        _heldAgainstArrival = IsPressedToward(behind) ? behind : -1;
    }
    // The pixel position must follow the new tile first, since the screen place is worked out from
    // it less the scroll.
    leader.SyncPixelFromTile();
    SetScreenPlace(leader, leader._pixelX - _scrollX, leader._pixelY - _scrollY);
    UpdateObjectLayer(leader);
    // Keeps bits 4 and 5 of the attribute, so the group is 0, 16, 32 or 48: an attribute of 0x75
    // gives 0x30. The layer switch in Update uses the stored value later.
    _areaBits = _tileMap->GetTileAttribute(leader._tileX, leader._tileY) & 0x30;
    if (_tileMap->mapName == field_map_names::kTwoFloors) {
        ShowFloorsAround(leader._tileX, leader._tileY);
    } else if (!_tileMap->childMaps.empty()) {
        _tileMap->SetUpperLayerGroup(_areaBits, false);
    }
    UpdateLeaderDistances();
    CheckLeaderHalfHidden();
}

// Picks child maps by the leader's tile: (44, 31) shows 0 and 2, (44, 32) shows 1, and any x from
// 45 on shows 1 and 2. It only shows maps and hides none of the others.
void FieldManager::ShowFloorsAround(int x, int y) {
    constexpr int kEastPart = 45;
    constexpr int kSouthPart = 32;
    constexpr int kUpperFloorQueue = 2900;
    constexpr int kVisible = 1;
    std::vector<int> shown;
    if (x < kEastPart) {
        shown = y < kSouthPart ? std::vector{0, 2} : std::vector{1};
    } else {
        shown = {1, 2};
    }
    for (const int child : shown) {
        // A map with fewer children than expected just shows those it has.
        if (child < std::ssize(_tileMap->childMaps)) {
            _tileMap->SetChildLayerVisible(child, kVisible, kUpperFloorQueue);
        }
    }
}

// The overlay needs both the tile's flag and a vertical draw offset of 0, so a leader drawn off
// the ground line goes without it. The result is written both ways, which also turns an old
// overlay off.
void FieldManager::CheckLeaderHalfHidden() {
    CharacterSprite& leader = GetLeader();
    const bool hidden =
        (FlagsAt(leader._tileX, leader._tileY) & tile_flags::kHalfHidden) != 0 && leader._drawOffsetY == 0;
    leader._overlay = hidden;
}

// Only the value 1 takes control away; any other value gives it back. Giving it back also turns
// the object that was faced to its stored direction and forgets it, so this happens once per
// object.
void FieldManager::SetControlDisabled(int disable) {
    if (disable == 1) {
        _touchButtonsShown = false;
        _controlDisabled = 1;
        return;
    }
    if (_facedObject != nullptr) {
        _facedObject->SetFacing(_facedObjectDirection);
        _facedObject = nullptr;
    }
    _touchButtonsShown = true;
    _controlDisabled = 0;
    GetLeader()._motionType = 0;
}

void FieldManager::ReleaseField() {
    DestroyMapEffectObject();
    ReleaseFieldObjects();
    CreateLeader();
    _tileMap->Dispose();
    _touchButtons->ResetPad();
}

void FieldManager::ResetFieldFlags() {
    _shakeX = 0;
    _shakeY = 0;
    _scrollFrozen = false;
    _fadeOnChange = true;
    _walkEnabled = true;
}

bool FieldManager::IsUpPressed() const {
    return _touchButtons->GetPadDirection() == PadDirection::kUp || InputManager::IsButtonPressed(FieldButton::kUp);
}

bool FieldManager::IsDownPressed() const {
    return _touchButtons->GetPadDirection() == PadDirection::kDown || InputManager::IsButtonPressed(FieldButton::kDown);
}

bool FieldManager::IsLeftPressed() const {
    return _touchButtons->GetPadDirection() == PadDirection::kLeft || InputManager::IsButtonPressed(FieldButton::kLeft);
}

bool FieldManager::IsRightPressed() const {
    return _touchButtons->GetPadDirection() == PadDirection::kRight ||
           InputManager::IsButtonPressed(FieldButton::kRight);
}

// A value that is no facing, such as the -1 of an empty `_heldAgainstArrival`, counts as not
// pressed.
bool FieldManager::IsPressedToward(int facing) const {
    switch (facing) {
        case Facing::kUp:
            return IsUpPressed();
        case Facing::kDown:
            return IsDownPressed();
        case Facing::kLeft:
            return IsLeftPressed();
        case Facing::kRight:
            return IsRightPressed();
        default:
            return false;
    }
}

bool FieldManager::IsActionHeld() const {
    // A newly pressed button, so that one press checks the tile ahead once.
    return _touchButtons->GetPadDirection() == PadDirection::kAction ||
           InputManager::IsJustPressedButton(FieldTouchButtons::kActionButton) ||
           InputManager::IsButtonNewlyPressed(FieldButton::kAction);
}

bool FieldManager::IsDashActive() const {
    const bool held = _touchButtons->IsButton2Held() || InputManager::IsButtonPressed(FieldButton::kDash);
    // The comparison makes the button reverse the setting: without auto dash, holding it runs;
    // with auto dash, holding it walks.
    return held != GameMain::Progress()._autoDash;
}

bool FieldManager::IsFrozen() const {
    return DebugOverlay::Freeze;
}

// Each call reads the pad, runs one state and then draws. A state set here is acted on in the next
// call, so a map change passes through MapChangeRequested, FadingOut and FadingIn back to Walking.
// Only an open overlay and a finished battle start return before drawing.
void FieldManager::Update() {
    _touchButtons->UpdatePad();
    switch (_state) {
        case FieldState::Walking:
            // An open quit dialog stops the walking state's update, but the field is still drawn.
            if (!GameMain::IsQuitDialogOpen()) {
                if (_controlDisabled == 1) {
                    UpdateScripted();
                } else {
                    UpdateControl();
                }
            }
            break;
        case FieldState::Paused:
            UpdatePauseMessage();
            break;
        case FieldState::MapChangeRequested:
            UpdateControl();
            // The state stays as it is, so the request is tried again next frame. UpdateControl
            // steps the gimmick meanwhile, which is how the wait comes to an end.
            if (IsBeamArrivalMap() && _gimmick) {
                break;  // The beam finishes first.
            }
            if (_fadeOnChange) {
                if (_whiteTransition) {
                    ScreenManager::FadeOutToWhite(kFadeLength);
                } else {
                    ScreenManager::FadeOutToBlack(kFadeLength);
                }
            }
            GetLeader().ResetMotion();
            _state = FieldState::FadingOut;
            break;
        case FieldState::FadingOut:
            UpdateFadingOut();
            break;
        case FieldState::FadingIn:
            UpdateControl();
            // Walking resumes when the fade is done, or at once if none was wanted, but in either
            // case not while a gimmick runs on a beam arrival map.
            if ((ScreenManager::IsFadeDone() || !_fadeOnChange) && !(IsBeamArrivalMap() && _gimmick)) {
                _state = FieldState::Walking;
                _walkEnabled = true;
            }
            break;
        case FieldState::MenuOpening:
            if (ScreenManager::IsFadeDone()) {
                ScreenManager::FadeInFromBlack(kFadeLength);
                // The state is set before the menu opens, and BackFromMenu then spends one update
                // of its own before walking goes on.
                _state = FieldState::BackFromMenu;
                GameMain::OpenFieldMenu();
            }
            break;
        case FieldState::BackFromMenu:
            _state = FieldState::Walking;
            break;
        case FieldState::AfterOverlayEvent:
            UpdateAfterOverlayEvent();
            break;
        case FieldState::OverlayShown:
            GameMain::Overlay().Update();
            if (!GameMain::IsOverlayClosed()) {
                // While the overlay is open the field isn't drawn.
                return;
            }
            // The overlay's update may have asked for another state, such as a map change. Only an
            // unchanged state falls back to Walking, so that request isn't lost.
            if (_state == FieldState::OverlayShown) {
                _state = FieldState::Walking;
            }
            break;
        case FieldState::LayerSwitchStart:
            ScreenManager::StartTransition(480, 270, 960, 960, kLayerSwitchLength, ScreenEffect::IrisClose);
            _state = FieldState::LayerSwitch;
            _layerSwitchCountdown = kLayerSwitchFrames;
            break;
        case FieldState::LayerSwitch:
            // The countdown runs only once the closing transition is done, because the second test
            // is skipped until then. The eighth such frame swaps the layers, while the iris is
            // closed, and starts opening it.
            if (ScreenManager::IsTransitionDone() && --_layerSwitchCountdown <= 0) {
                _tileMap->SetUpperLayerGroup(_areaBits, false);
                ScreenManager::StartTransition(480, 270, 960, 960, kLayerSwitchLength, ScreenEffect::IrisOpen);
                _state = FieldState::LayerSwitchEnd;
            }
            break;
        case FieldState::LayerSwitchEnd:
            if (ScreenManager::IsTransitionDone()) {
                _state = FieldState::Walking;
            }
            break;
        case FieldState::BattleStart:
            // True means the state has already moved on, so this frame skips the drawing.
            if (UpdateBattleStart()) {
                return;
            }
            break;
    }
    Draw();
}

// Objects keep moving during the fade. The map is changed only when the fade is done and no save
// is running; until then each call ends early.
void FieldManager::UpdateFadingOut() {
    UpdateControl();
    if (!ScreenManager::IsFadeDone() || SaveManager::IsBusy()) {
        return;
    }
    ChangeMap(_pendingMapId, _pendingX, _pendingY, _pendingFlags, false);
    // Runs once more on the new map, so that scroll and sprites are set for it before the fade in
    // begins.
    UpdateControl();
    // `_fadeInOnly` asks for a fade in even when there was no fade out. Setting `_fadeOnChange`
    // again makes FadingIn wait for this fade; with neither flag set, it stays false and FadingIn
    // needn't wait.
    if (_fadeOnChange || _fadeInOnly) {
        if (_whiteTransition) {
            ScreenManager::FadeInFromWhite(kFadeLength);
        } else {
            ScreenManager::FadeInFromBlack(kFadeLength);
        }
        _fadeOnChange = true;
        _fadeInOnly = false;
    }
    _state = FieldState::FadingIn;
    // Cleared only now, because the choice between white and black above still reads it.
    _whiteTransition = false;
    _scrollFrozen = false;
}

// Moves the leader one tile away from what it faces and turns it round: facing up at (10, 5), it
// ends at (10, 6) facing down. This is left out when a script has control or an action is queued.
void FieldManager::UpdateAfterOverlayEvent() {
    if (!ScreenManager::IsFadeDone()) {
        return;
    }
    if (_controlDisabled == 0 && !_actionQueued) {
        const CharacterSprite& leader = GetLeader();
        const int x = leader._tileX;
        const int y = leader._tileY;
        switch (leader._facing) {
            case Facing::kUp:
                PlaceLeader(x, y + 1, Facing::kDown);
                break;
            case Facing::kDown:
                PlaceLeader(x, y - 1, Facing::kUp);
                break;
            case Facing::kLeft:
                // Above row 7 of the narrow stair, the way back also goes one tile down: (5, 6)
                // leads to (6, 7).
                if (constexpr int kStairTop = 7; _tileMap->mapName == field_map_names::kNarrowStair && y < kStairTop) {
                    PlaceLeader(x + 1, y + 1, Facing::kRight);
                } else {
                    PlaceLeader(x + 1, y, Facing::kRight);
                }
                break;
            default:
                PlaceLeader(x - 1, y, Facing::kLeft);
                break;
        }
        // On this map a fixed tile and facing replace the step back just made.
        if (_tileMap->mapName == field_map_names::kLanding) {
            PlaceLeader(4, 14, Facing::kRight);
        }
    }
    _actionQueued = false;
    _state = FieldState::OverlayShown;
}

// Lets a running gimmick finish first and returns false meanwhile, so the field is still drawn.
// After that it returns true, whether or not there is an object to fight.
bool FieldManager::UpdateBattleStart() {
    if (_gimmick) {
        StepGimmick();
        return false;
    }
    // Set before the battle starts, so the field isn't left in BattleStart, even without an
    // encounter object.
    _state = FieldState::Walking;
    if (_encounterObject == nullptr) {
        return true;
    }
    const int event = _encounterObject->_eventNumber;
    // The lowest two hex digits hold the two group numbers: an event of 0x35 gives 5 as the low
    // group and 3 as the high one.
    _battleSetup.groupLow = event & 0xF;
    _battleSetup.groupHigh = event >> 4 & 0xF;
    GameState::EncounterValue5 = 0;
    if (event >= ObjectEvent::kFirstBattleArgument) {
        // The low byte plus one, so an argument set here runs from 1 to 256. Events below the
        // limit keep whatever argument was set before.
        _encounterArgument = (event & 0xFF) + 1;
    }
    GameMain::StartFieldBattle(-1, *_encounterObject, _encounterArgument);
    // Used up by this battle, so that the next one doesn't inherit it.
    _encounterArgument = 0;
    return true;
}

void FieldManager::DrawControlPanel() {
    _touchButtons->UpdateTouchAreas();
}

void FieldManager::SetMenuButtonEnabled(bool enabled) {
    _touchButtons->SetMenuButtonEnabled(enabled);
}

void FieldManager::SetActionButtonEnabled(bool enabled) {
    _touchButtons->SetActionButtonEnabled(enabled);
}

// Takes ownership. Passing null empties the slot, and a gimmick that was there is destroyed at
// once.
void FieldManager::SetGimmick(std::unique_ptr<FieldGimmick> gimmick) {
    _gimmick = std::move(gimmick);
}

void FieldManager::StepGimmick() {
    if (!_gimmick) {
        return;
    }
    FieldGimmick* current = _gimmick.get();
    current->Update();
    // The update may have put another gimmick in the slot; only the finished one goes.
    if (_gimmick.get() == current && current->IsFinished()) {
        _gimmick.reset();
    }
}

void FieldManager::OpenMenu() {
    _state = FieldState::MenuOpening;
    ScreenManager::FadeOutToBlack(kFadeLength);
}

// Runs while walking and also around a map change. Input is read in the Walking state alone; in
// the others only motion, scrolling, triggers and the gimmick go on.
void FieldManager::UpdateControl() {
    std::string_view touched = InputManager::GetTouchedButtonName(0);
    // The second touch counts only when the first one is on no named button.
    if (touched.empty()) {
        touched = InputManager::GetTouchedButtonName(1);
    }
    // A reference, so the shared countdown itself goes down by one per call and stops at 0.
    int& cooldown = GameMain::Flags().afterBattleCountdown;
    if (cooldown > 0) {
        --cooldown;
    }
    CharacterSprite& leader = GetLeader();
    UpdateScroll(leader._pixelX, leader._pixelY);
    if (_state == FieldState::Walking) {
        _noClip = DebugOverlay::WalkThrough;
        UpdateWalkingInput(touched);
    }
    // Both marks are worked out afresh each frame, after the input. Running needs the dash, a
    // moving leader and no sliding.
    _leaderRunning = false;
    leader._fast = false;
    if (IsDashActive() && leader._moving && !leader._sliding) {
        _leaderRunning = true;
        leader._fast = true;
    }
    // The flag leaves out one frame of motion for all objects and then clears itself.
    if (_skipMotionOnce) {
        _skipMotionOnce = false;
    } else {
        // The index loop reads the list's size again on each turn, so an object added during the
        // loop is reached too, where a range loop's iterators could become invalid.
        for (std::size_t i = 0; i < _objects.size(); ++i) {
            UpdateObjectMotion(*_objects[i]);
        }
    }
    UpdateLeaderDistances();
    StepCameraOffset();
    // The scroll is set a second time because the leader may have moved since the first; the
    // sprites placed next depend on it.
    UpdateScroll(leader._pixelX, leader._pixelY);
    if (IsFrozen()) {
        PlaceSprite(leader, 3);
    } else {
        PlaceAllSprites();
    }
    // The triggers wait until every object has moved and been placed, so none of them acts on a
    // half-updated field.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        UpdateObjectTriggers(*_objects[i]);
    }
    StepGimmick();
}

// Does nothing during a jump or while walking is switched off. Otherwise the action comes first,
// then a step, and the menu, check and pause keys only when no step is asked for and the leader
// stands still.
void FieldManager::UpdateWalkingInput(std::string_view touched) {
    CharacterSprite& leader = GetLeader();
    if (leader._jumpCounter >= 1 || !_walkEnabled) {
        return;
    }
    leader._jumpCounter = 0;
    if (IsActionHeld()) {
        // The ignored press doesn't check the tile ahead, but a held direction can still start a
        // step. A check that succeeds ends the input for this frame.
        if (_ignoreNextAction) {
            _ignoreNextAction = false;
        } else if (CheckAhead(leader)) {
            return;
        }
    } else {
        // A press counts in the frame it began, so the one that closed the pause is over.
        _ignoreNextAction = false;
    }
    // Letting go of the direction held on arrival makes it usable again.
    if (_heldAgainstArrival >= 0 && !IsPressedToward(_heldAgainstArrival)) {
        _heldAgainstArrival = -1;
    }
    const auto walks = [this](int facing) { return facing != _heldAgainstArrival && IsPressedToward(facing); };
    const auto step = [this, &leader](int facing) {
        // True only for the length of the call, which marks the step as one the player asked for.
        _leaderStepPressed = true;
        TryStep(leader, facing, _noClip, false);
        _leaderStepPressed = false;
    };
    // One step at most starts per frame, in the order left, right, up, down: left and up together
    // go left. A direction ignored since arrival passes the turn to the next one.
    if (walks(Facing::kLeft)) {
        step(Facing::kLeft);
    } else if (walks(Facing::kRight)) {
        step(Facing::kRight);
    } else if (walks(Facing::kUp)) {
        step(Facing::kUp);
    } else if (walks(Facing::kDown)) {
        step(Facing::kDown);
    } else if (!leader._moving) {
        const bool menuPressed = InputManager::IsButtonNewlyPressed(FieldButton::kMenu);
        if (menuPressed && !_touchButtons->IsMenuButtonEnabled()) {
            PlaySystemSound(kRefusedSound);
        }
        if (touched == FieldTouchButtons::kMenuButton || (_touchButtons->IsMenuButtonEnabled() && menuPressed)) {
            OpenMenu();
        } else if (touched == FieldTouchButtons::kActionButton ||
                   (_touchButtons->IsActionButtonEnabled() &&
                    InputManager::IsButtonNewlyPressed(FieldButton::kCheck))) {
            // The trigger and the flag are only stored here. Without map data the trigger is 0.
            _pendingTrigger = _mapData ? _mapData->packedValue : 0;
            _actionQueued = true;
        }
        // The menu may have been opened just above, and the state test keeps a pause pressed in
        // the same frame from replacing it.
        if (_state == FieldState::Walking && InputManager::IsButtonNewlyPressed(FieldButton::kPause)) {
            _state = FieldState::Paused;
            PlaySystemSound(kPauseSound);
            _touchButtonsShown = false;
        }
    }
    // The pause button is touched while walking too; a menu opened this frame keeps its place.
    if (touched == FieldTouchButtons::kPauseButton && _state == FieldState::Walking) {
        _state = FieldState::Paused;
        PlaySystemSound(kPauseSound);
        _touchButtonsShown = false;
    }
}

// The field's update while control is taken away: no input is read, and only objects marked to
// move during events get motion and triggers.
void FieldManager::UpdateScripted() {
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        if (_objects[i]->_movesDuringEvents) {
            UpdateObjectMotion(*_objects[i]);
        }
    }
    StepCameraOffset();
    CharacterSprite& leader = GetLeader();
    UpdateScroll(leader._pixelX, leader._pixelY);
    // The leader is placed even when the field is frozen; the others only when it isn't.
    PlaceSprite(leader, 3);
    if (!IsFrozen()) {
        PlaceAllSprites();
    }
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        if (_objects[i]->_movesDuringEvents) {
            UpdateObjectTriggers(*_objects[i]);
        }
    }
    StepGimmick();
}

// Called on each frame of the pause, so the message is built again each time, on the last text
// layer. The play time stands still until a touch or one of the closing buttons ends the pause.
void FieldManager::UpdatePauseMessage() {
    constexpr int kClipWidth = 208;
    TextOverlay& overlay = GameMain::TextLayer(GameMain::kTextLayerCount - 1);
    overlay.Clear();
    overlay.SetStyle(PanelStyle::Framed);
    overlay.SetOrigin(376, 230);
    overlay.SetSize(kClipWidth, 80);
    std::string text = MessageTable::GetTextInCurrentLanguage(MessageCategory::System, kPauseMessage);
    // Centres the text in the clip and then moves it 24 to the left: a text 100 wide starts at
    // (208 - 100) / 2 - 24 = 30.
    const int x = (kClipWidth - ScreenManager::MeasureText(text)) / 2 - 24;
    overlay.AddText(std::move(text), x, 5);
    GameMain::SetPlayTimePaused(true);
    const bool touched = !InputManager::GetBeganTouchIds(true).empty();
    if (touched || (InputManager::GetNewlyPressedButtons() & FieldButton::kCloseMessage) != 0) {
        overlay.Clear();
        PlaySystemSound(kPauseSound);
        _touchButtonsShown = true;
        _state = FieldState::Walking;
        GameMain::SetPlayTimePaused(false);
        // The action button can close the message, so UpdateWalkingInput is told to pass over that
        // press instead of checking the tile ahead.
        _ignoreNextAction = true;
    }
}

void FieldManager::ScrollTileMap() {
    // The shake is added after the conversion to screen units, so it doesn't scale with the
    // scroll. The parallax goes in negated and at a quarter: 20 becomes -5.
    _tileMap->SetScroll(_shakeX + ToScreen(_scrollX + _viewOffset.x), _shakeY + ToScreen(_scrollY + _viewOffset.y),
                        -_parallaxX / 4, -_parallaxY / 4);
}

// Needs a loaded map, and colours and tints come before the sprites and the tile map are updated.
void FieldManager::Draw() {
    if (_tileMap->mapName.empty()) {
        return;
    }
    const int frame = engine::Time::GetFrameCount();
    // A second call in the same frame does nothing, so tints and animations don't advance twice.
    if (frame == _lastDrawnFrame) {
        return;
    }
    _lastDrawnFrame = frame;
    if (_colourMode != 0) {
        _tileMap->SetColour(_fieldColour);
        for (const auto& object : _objects) {
            object->SetColor(_fieldColour);
        }
    }
    // Applied once, and after the field colour, so it wins over that colour for this frame.
    if (_mapColourPending) {
        _tileMap->SetColour(_mapColour);
        _mapColourPending = false;
    }
    if (_mapTint.active) {
        StepMapTintFade();
    }
    if (_objectTint.active) {
        StepObjectTintFade();
    }
    if (IsFrozen()) {
        GetLeader().Update();
    } else {
        for (std::size_t i = 0; i < _objects.size(); ++i) {
            _objects[i]->Update();
        }
    }
    // A frozen scroll ends the drawing here: the sprites have been updated, but the tile map, the
    // touch buttons and the bounds are left alone.
    if (_scrollFrozen) {
        return;
    }
    ScrollTileMap();
    // During the battle start the tile map gets its scroll but no update, and the capture effect
    // isn't drawn either.
    if (_state != FieldState::BattleStart) {
        if (_captureEffectOn) {
            DrawCaptureEffect();
        } else {
            _tileMap->Update();
        }
    }
    // Depends on the order of FieldState: the buttons show only in states declared before
    // MenuOpening, so adding or moving a state can change when they appear.
    if (_touchButtonsShown && static_cast<int>(_state) < static_cast<int>(FieldState::MenuOpening)) {
        const MapRecord& record = GetMapRecord();
        _touchButtons->Draw(record.id, record.nameTextId);
    }
    if (DebugOverlay::Bounds) {
        DrawBounds();
    }
}

void FieldManager::DrawBounds() const {
    constexpr int kCell = 18;
    const auto outline = [this](const GridLines& lines, engine::Color32 colour) {
        ScreenManager::DrawRectOutline(lines.left * kCell - _tileMap->viewX, lines.top * kCell - _tileMap->viewY,
                                       lines.right * kCell - _tileMap->viewX, lines.bottom * kCell - _tileMap->viewY,
                                       colour, kBoundsQueue);
    };
    // Blue marks the map's edge lines and cyan the scroll bounds, which are drawn second.
    outline(_tileMap->edgeLines, engine::Color32{0, 0, 255, 255});
    outline(_tileMap->scrollBounds, engine::Color32{0, 255, 255, 255});
}

std::uint32_t FieldManager::FlagsAt(int x, int y) const {
    return _tileMap->GetTileFlags(x, y);
}

}  // namespace ember
