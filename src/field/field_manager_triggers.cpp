// FieldManager: what the field starts when the leader arrives somewhere, touches or checks something, and what the
// floors do to whoever stands on them.

#include <cstdlib>

#include "core/game_main.h"
#include "core/util/debug_overlay.h"
#include "core/util/math_util.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "field/field_map_names.h"
#include "field/gimmicks/encounter_flash_gimmick.h"
#include "field/gimmicks/motion_gimmicks.h"
#include "field/gimmicks/tile_gimmicks.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

using namespace tile_flags;

// Starts what the field does when figures arrive on tiles, come into sight, or are touched or
// checked. UpdateObjectTriggers handles a standing figure: it ends a slide, runs the leader's step
// triggers and then lets the floor move it on. CheckAhead serves a check of the cell in front, and
// CheckBlockedTouch a bump. Results go out as events, as a new _state or as a pending map change,
// and _state must be Walking before step and touch triggers run. Used-up records are marked in the
// loaded map data, so the marks last until that data is loaded again.
constexpr std::uint32_t kFloorMask = 0x984000;
constexpr std::uint32_t kConveyorUp = kConveyor;
constexpr std::uint32_t kConveyorDown = kConveyor | kSwitchB;
constexpr std::uint32_t kConveyorLeft = kConveyor | kSlow;
// kSwitchB and kSlow give the direction when set beside kConveyor: neither means up, kSwitchB
// down, kSlow left, and both right. A test for kSlow alone must therefore compare the whole value,
// as TriggerEncounter does.
constexpr std::uint32_t kConveyorRight = kConveyor | kSwitchB | kSlow;
constexpr std::uint32_t kSwitchBits = kSwitchA | kSwitchB;
constexpr int kSlideCode = 6;  ///< One tile down and to the left.
constexpr int kAreaMask = 0x30;
// Sight ranges above this work the other way round: 133 fires when the leader is more than 133 -
// 128 = 5 tiles away.
constexpr int kOutsideSightRange = 128;
constexpr int kResetTileFirstEvent = 1742;
constexpr int kResetTileLastEvent = 1761;
constexpr int kContainerReach = 1;
constexpr int kContainerReachUp = 2;
constexpr int kEventArgumentLeader = -1;
/// A figure that turns by its own script only: a touch leaves it facing as it was.
constexpr int kFixedFacingGraphic = 152;
/// A figure of attribute class 4 with this graphic answers a check only where the checker could step.
constexpr int kReachOnlyGraphic = 86;

/// The story scripts that containers start. The money script reads the amount from work values 1 to 3.
constexpr std::string_view kMoneyScript = "FoundMoney";
constexpr std::string_view kItemScript = "FoundItem";

// An exponent of 0 gives 1, so the first money kind leaves its amount unscaled.
int Pow10(int exponent) {
    int value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

int OppositeFacing(int facing) {
    switch (facing) {
        case Facing::kUp:
            return Facing::kDown;
        case Facing::kDown:
            return Facing::kUp;
        case Facing::kLeft:
            return Facing::kRight;
        default:
            return Facing::kLeft;
    }
}

}  // namespace

// The order matters: arrival clears _moving, which lets the old slide end, then the step triggers
// run, and the floor comes last. Sight is checked whether or not the figure stands.
void FieldManager::UpdateObjectTriggers(CharacterSprite& object) {
    if (!object._active) {
        return;
    }
    const std::uint32_t flags = FlagsAt(object._tileX, object._tileY);
    if (object._pixelX == object._tileX * kFieldPixelsPerTile &&
        object._pixelY == object._tileY * kFieldPixelsPerTile) {
        object._moving = false;
    }
    if (!object._moving) {
        if (object._sliding) {
            object._sliding = false;
            GetLeader().SetSpeed(1);
        }
        CheckStepTriggers(object);
        // _moving is tested again because a step trigger may have set the figure walking. A jump
        // counter of -1 passes here, and the downward conveyor below makes use of it.
        if (!object._moving && object._kind == 0 && !_noClip && object._jumpCounter <= 0) {
            RunFloor(object, flags);
        }
    }
    CheckSightTrigger(object);
}

void FieldManager::RunFloor(CharacterSprite& object, std::uint32_t flags) {
    const auto slideBy = [this, &object, flags](int code) {
        // Set again for each tile, since UpdateObjectTriggers clears it on arrival; a row of
        // conveyor tiles thus carries the figure from one to the next.
        object._sliding = true;
        object.SetSpeed(GetSlideVariant(flags));
        TryStep(object, code, false, false);
    };
    // The masked value is matched whole, not bit by bit, because the conveyor directions share
    // bits with other floors.
    switch (flags & kFloorMask) {
        case kSlide:
            object._sliding = true;
            object.SetSpeed(IsDashActive() ? 2 : 1);
            TryStep(object, kSlideCode, true, false);
            break;
        case kConveyorUp:
            slideBy(Facing::kUp);
            break;
        case kConveyorDown:
            // With the counter at -1, holding left or right gets the figure off the conveyor: it
            // steps the way it faces instead of being carried down.
            if (object._jumpCounter == -1 && (IsLeftPressed() || IsRightPressed())) {
                object._jumpCounter = 0;
                TryStep(object, object._facing, false, false);
            } else {
                slideBy(Facing::kDown);
            }
            break;
        case kConveyorLeft:
            slideBy(Facing::kLeft);
            break;
        case kConveyorRight:
            slideBy(Facing::kRight);
            break;
        default:
            break;
    }
}

// A range of 0 or less means no sight. Distances are counted in whole tiles from pixel positions,
// and the figure must itself be on a tile.
void FieldManager::CheckSightTrigger(CharacterSprite& object) {
    const int range = object._sightRange;
    if (_triggersSuspended || range <= 0 || GameMain::Flags().afterBattleCountdown != 0 ||
        (object._flags & SpriteFlags::kTriggered) != 0 || IsFrozen() || !object.IsOnTile()) {
        return;
    }
    const CharacterSprite& leader = GetLeader();
    const int dx = std::abs(object._pixelX / kFieldPixelsPerTile - leader._pixelX / kFieldPixelsPerTile);
    const int dy = std::abs(object._pixelY / kFieldPixelsPerTile - leader._pixelY / kFieldPixelsPerTile);
    // The area is a square: with range 3, a leader 3 across and 3 down fires it, while one 4
    // across does not. The flag set here blocks another firing even if the figure is given a new
    // range.
    if (range <= kOutsideSightRange) {
        if (dx <= range && dy <= range) {
            GameMain::Events().RestartObjectScript(object);
            object._sightRange = 0;
            object._flags |= SpriteFlags::kTriggered;
        }
    } else if (dx > range - kOutsideSightRange || dy > range - kOutsideSightRange) {
        GameMain::Events().RestartObjectScript(object);
        // No flag is set for this kind, so giving the figure a new range arms it again.
        object._sightRange = 0;
    }
}

// Runs on each update while the leader stands, not once per arrival, so whatever must not repeat
// needs a mark of its own.
void FieldManager::CheckStepTriggers(CharacterSprite& object) {
    if (!object.IsPlayer() || _state != FieldState::Walking) {
        return;
    }
    const int attribute = _tileMap->GetTileAttribute(object._tileX, object._tileY);
    // A trigger left waiting goes before the tile's own. True means it took over, and the rest of
    // the step is skipped.
    if (RunPendingTrigger()) {
        return;
    }
    if ((attribute & kAreaMask) != _areaBits) {
        // Remembered even without child maps, so the comparison above stays quiet until the area
        // changes again.
        _areaBits = attribute & kAreaMask;
        if (!_tileMap->childMaps.empty()) {
            _state = FieldState::LayerSwitchStart;
        }
    }
    if (_tileMap->mapName == field_map_names::kFollowingFloor &&
        object._tileX == field_map_names::kFollowingFloorTileX &&
        object._tileY == field_map_names::kFollowingFloorTileY) {
        FollowChildMapGimmick::Begin();
    }
    if ((attribute & CellGrid::kEventCell) != 0) {
        RunEventRecord(object);
    }
    // Also reached after an event record has acted. If both ask for a new map, the edge's request
    // is written last and replaces the other.
    RunEdgeLink(object);
}

void FieldManager::RunEventRecord(CharacterSprite& leader) {
    if (!_mapData) {
        return;
    }
    const int index = _tileMap->GetEventIndex(leader._tileX, leader._tileY);
    // The index comes from the map's cells and the records from the map data, so it is checked
    // against the number of records.
    if (index < 0 || index >= std::ssize(_mapData->codePairs)) {
        return;
    }
    // Taken by reference, because some kinds overwrite the record to mark it used up.
    MapCodePair& record = _mapData->codePairs[static_cast<std::size_t>(index)];
    _fadeOnChange = true;
    const int kind = record[0];
    const int value = record[1];
    switch (kind) {
        case TriggerKind::kDestination:
            if (const MapQuad* destination = _mapData->GetRecord(value)) {
                RequestDestination(*destination);
            }
            break;
        case TriggerKind::kTableEntry:
            RequestTableEntry(value);
            break;
        case TriggerKind::kOverlay:
            // The kind goes above the low eight bits and the value into them.
            GameMain::ShowOverlayMode(value | TriggerKind::kOverlay << 8);
            _state = FieldState::AfterOverlayEvent;
            break;
        case TriggerKind::kPreviousMap:
            RequestPreviousMap(value);
            break;
        case TriggerKind::kSwitchDoor:
            // Marked first, so the next update on the same tile does not open the door again.
            record[0] = TriggerKind::kUsedUp;
            OpenSwitchDoor();
            break;
        case TriggerKind::kUsedUp:
            break;
        default: {
            // Here kind and value together form an event number. It is worked out before the
            // record may be overwritten, so the event can still start from it.
            const int event = TriggerKind::Make(kind, value);
            if (event >= kResetTileFirstEvent && event <= kResetTileLastEvent) {
                AreaTileResetGimmick::Start();
                record = {TriggerKind::kUsedUp, 0};
            }
            if (!GameMain::IsEventRunning() && _stepTriggerArmed) {
                // Disarmed before the event starts, or the leader, still standing on the tile,
                // would start it again once it had ended.
                _stepTriggerArmed = false;
                GameMain::StartEvent(event, kEventArgumentLeader);
            }
            break;
        }
    }
}

bool FieldManager::CheckEventCell(const CharacterSprite& leader, int x, int y) {
    // Something drawn to be stepped on, such as a loose flagstone, also answers the action button from beside it;
    // cells that lead elsewhere, and used-up ones, wait for the step.
    if (!_mapData || !leader.IsPlayer() || _controlDisabled != 0 || _pendingTrigger != 0 ||
        _state != FieldState::Walking || _triggersSuspended || GameMain::IsEventRunning() ||
        (_tileMap->GetTileAttribute(x, y) & CellGrid::kEventCell) == 0 || !CanEnter(leader, x, y, false)) {
        return false;
    }
    const int index = _tileMap->GetEventIndex(x, y);
    if (index < 0 || index >= std::ssize(_mapData->codePairs)) {
        return false;
    }
    const MapCodePair& record = _mapData->codePairs[static_cast<std::size_t>(index)];
    const int event = TriggerKind::Make(record[0], record[1]);
    const int kind = record[0];
    const bool fieldsOwn = kind == TriggerKind::kDestination || kind == TriggerKind::kTableEntry ||
                           kind == TriggerKind::kKeepLine || kind == TriggerKind::kOverlay ||
                           kind == TriggerKind::kPreviousMap || kind == TriggerKind::kSwitchDoor ||
                           kind == TriggerKind::kUsedUp;
    // Reset tiles wait for the step too, because RunEventRecord also starts their gimmick and uses
    // the record up.
    if (fieldsOwn || (event >= kResetTileFirstEvent && event <= kResetTileLastEvent)) {
        return false;
    }
    GameMain::StartEvent(event, kEventArgumentLeader);
    return true;
}

// Needs four links, in the order top, bottom, left, right. A link with an event is used up after
// one run; the others stay and work again.
void FieldManager::RunEdgeLink(CharacterSprite& leader) {
    if (!_mapData || _mapData->pairsB.size() < 4) {
        return;
    }
    const GridLines& lines = _tileMap->edgeLines;
    int edge = -1;
    // Columns are tested before rows, so in a corner the left or right link wins.
    if (leader._tileX == lines.left) {
        edge = 2;
    } else if (leader._tileX == lines.right) {
        edge = 3;
    } else if (leader._tileY == lines.top + 4) {
        edge = 0;
    } else if (leader._tileY == lines.bottom) {
        edge = 1;
    } else {
        return;
    }
    MapPair& link = _mapData->pairsB[static_cast<std::size_t>(edge)];
    const int kind = link[0];
    const int value = link[1];
    switch (kind) {
        case TriggerKind::kDestination:
            if (const MapQuad* destination = _mapData->GetRecord(value)) {
                RequestDestination(*destination);
            }
            break;
        case TriggerKind::kKeepLine:
            if (const MapQuad* record = _mapData->GetRecord(value)) {
                MapQuad destination = *record;
                // Leaving by the top or bottom keeps the column, and leaving by a side keeps the
                // row. From the left edge at row 17, a record with x 30 and y 9 leads to x 30 and
                // y 17. The change is made on a copy, so the record keeps its own values.
                if (edge < 2) {
                    destination[2] = leader._tileX;
                } else {
                    destination[3] = leader._tileY;
                }
                RequestDestination(destination);
            }
            break;
        case TriggerKind::kTableEntry:
            RequestTableEntry(value);
            break;
        case TriggerKind::kOverlay:
            GameMain::ShowOverlayMode(value | kind << 8);
            _state = FieldState::AfterOverlayEvent;
            break;
        case TriggerKind::kPreviousMap:
            RequestPreviousMap(value);
            break;
        case TriggerKind::kUsedUp:
            break;
        default: {
            const int event = TriggerKind::Make(kind, value);
            if (event != ObjectEvent::kBlocks) {
                GameMain::StartEvent(event, 0);
            }
            // The leader may still stand on the edge at the next update, and without the mark the
            // event would be asked for again.
            link[0] = TriggerKind::kUsedUp;
            break;
        }
    }
}

bool FieldManager::RunPendingTrigger() {
    // Cleared before it is looked at, so a trigger that leads nowhere is dropped and not tried
    // again.
    const int trigger = std::exchange(_pendingTrigger, 0);
    if (trigger == 0) {
        return false;
    }
    const int kind = TriggerKind::Of(trigger);
    const int value = TriggerKind::ValueOf(trigger);
    // Numbers in this range carry the map's own kinds; what is not handled here falls through to
    // the event start below.
    if (trigger >= TriggerKind::Make(TriggerKind::kDestination, 0) && trigger < ObjectEvent::kFirstEncounter) {
        switch (kind) {
            case TriggerKind::kDestination:
                if (const MapQuad* destination = _mapData ? _mapData->GetRecord(value) : nullptr) {
                    RequestDestination(*destination);
                    return true;
                }
                return false;
            case TriggerKind::kTableEntry:
                return RequestTableEntry(value);
            case TriggerKind::kOverlay:
                GameMain::ShowOverlayMode(trigger);
                _state = FieldState::AfterOverlayEvent;
                return true;
            case TriggerKind::kPreviousMap:
                RequestPreviousMap(value);
                // False although a map was requested, so the tile's own triggers still run after
                // it.
                return false;
            default:
                break;
        }
    }
    // A used-up record lies beyond the map's own kinds, and starts nothing.
    if (kind == TriggerKind::kUsedUp) {
        return false;
    }
    GameMain::StartEvent(trigger, 0);
    return false;
}

void FieldManager::FaceLeader(CharacterSprite& object, bool mayTurn) {
    _facedObject = &object;
    // Noted before the turn, so the facing the figure had can still be read afterwards. It is
    // noted even when the figure may not turn.
    _facedObjectDirection = object._facing;
    if (mayTurn && !object.KeepsDirection()) {
        object.SetFacing(OppositeFacing(GetLeader()._facing));
    }
}

// True means the figure has answered, which need not mean that an event or battle began.
bool FieldManager::TriggerObject(CharacterSprite& object, bool byLanding) {
    if (_controlDisabled != 0 || _pendingTrigger != 0 || _state != FieldState::Walking || _triggersSuspended) {
        return false;
    }
    const CharacterSprite& leader = GetLeader();
    // While sliding or by a bump, figures with numbers below the encounters do not answer, and the
    // rest answer only if the leader has left a tile with kSwitchB or kConveyor.
    if (leader._sliding || byLanding) {
        const auto left = static_cast<std::uint32_t>(leader._leftTileFlags);
        if (object._eventNumber < ObjectEvent::kFirstEncounter || (left & (kSwitchB | kConveyor)) == 0) {
            return false;
        }
    }
    // A script name goes before the event number, so a figure without a number still answers, and
    // it does so across height layers.
    if (!object._scriptName.empty()) {
        FaceLeader(object, true);
        GameMain::StartEventByName(object._scriptName, object._objectId);
        return true;
    }
    if (object._eventNumber == ObjectEvent::kNone) {
        return false;
    }
    // On maps with special cells, figures on another height layer are out of reach, except
    // floating ones.
    if (_tileMap->hasSpecialCells && object._heightLayer != leader._heightLayer &&
        object._kind != SpriteKind::kFloating) {
        return false;
    }
    if (object._eventNumber < ObjectEvent::kFirstEncounter) {
        FaceLeader(object, object._graphic != kFixedFacingGraphic);
        GameMain::StartEvent(object._eventNumber, object._objectId);
        return true;
    }
    return TriggerEncounter(object);
}

bool FieldManager::TriggerEncounter(CharacterSprite& object) {
    if (TriggerKind::Of(object._eventNumber) == TriggerKind::kSwitchDoor) {
        OpenSwitchDoor();
        return true;
    }
    // The touch counts as handled, but no battle starts.
    if (object._eventNumber == ObjectEvent::kBlocks || object._suspended || DebugOverlay::NoEncounters ||
        !_walkEnabled || GameMain::Flags().afterBattleCountdown > 0) {
        return true;
    }
    _encounterObject = &object;
    const CharacterSprite& leader = GetLeader();
    _battleSetup.leaderRunning = _leaderRunning;
    // Both tiles must have kSlow and no other flag, so a conveyor that carries kSlow does not
    // count.
    if (FlagsAt(leader._tileX, leader._tileY) == kSlow && FlagsAt(object._tileX, object._tileY) == kSlow) {
        _battleSetup.leaderRunning = false;
    }
    _state = FieldState::BattleStart;
    EncounterFlashGimmick::Start(object);
    return true;
}

// Makes none of the checks of TriggerEncounter: the caller has already decided that the battle
// starts.
void FieldManager::StartEncounterWith(CharacterSprite& object, int argument) {
    _encounterObject = &object;
    _encounterArgument = argument;
    _state = FieldState::BattleStart;
    EncounterFlashGimmick::Start(object);
}

bool FieldManager::CheckAhead(CharacterSprite& object) {
    if (CheckAheadFacing(object)) {
        if (object.IsPlayer()) {
            _leaderTurnedAsideFrom = -1;
        }
        return true;
    }
    // A press against a wall turns the leader's step aside, and can leave it beside someone whom the press was aimed
    // at: the check then turns back the way that was pressed, so that the player talks to what stands there.
    const int turnedFrom = _leaderTurnedAsideFrom;
    if (!object.IsPlayer() || turnedFrom < 0 || turnedFrom == object._facing) {
        return false;
    }
    // Only the facing is tried, so that a check which finds nothing leaves the leader as it was shown.
    const int facing = object._facing;
    // The leader's facing also decides how the figure found will turn: if up was pressed,
    // FaceLeader reads up and turns it down.
    object._facing = turnedFrom;
    if (CheckAheadFacing(object)) {
        _leaderTurnedAsideFrom = -1;
        // Put back first, so that SetFacing starts from the facing the leader was shown with.
        object._facing = facing;
        object.SetFacing(turnedFrom);
        return true;
    }
    object._facing = facing;
    return false;
}

// Looks for a container, then a figure on the cell, then an event cell, and last a figure one cell
// further on. The first one found ends the search.
bool FieldManager::CheckAheadFacing(CharacterSprite& object) {
    const int x = GetAheadX(object, 1);
    const int y = GetAheadY(object, 1);
    if ((FlagsAt(x, y) & kOccupied) != 0) {
        // An occupied cell ends the check even if nothing opens, for example when the container is
        // already empty.
        OpenContainer(x, y);
        return true;
    }
    CharacterSprite* other = FindObjectAt(object, x, y);
    if (other == nullptr) {
        if (CheckEventCell(object, x, y)) {
            return true;
        }
        other = FindFigureBeyond(object, x, y);
        if (other == nullptr) {
            return false;
        }
    }
    if (other->_graphic == kReachOnlyGraphic && other->HasAttributeClass4() && !CanEnter(object, x, y, false)) {
        return false;
    }
    // The result is not used: a figure standing there counts as found even if it does not answer.
    TriggerObject(*other, false);
    return true;
}

CharacterSprite* FieldManager::FindFigureBeyond(const CharacterSprite& object, int x, int y) {
    // Figures are drawn about two tiles wide and stop where their drawings touch, so one that stands a tile off shows
    // a gap no wider than a step between the two: facing it there, the check reaches across the gap, unless
    // something solid fills it.
    if (object._footprintHalfWidth <= 0 || !CanEnter(object, x, y, false)) {
        return nullptr;
    }
    // Goes one more cell the same way: from (10, 8) facing up, x and y are (10, 7) and the cell
    // searched is (10, 6). Both figures need a footprint above 0; PlaceMapObjects sets it to 0 for
    // figures that must be faced directly.
    CharacterSprite* other = FindObjectAt(object, x + (x - object._tileX), y + (y - object._tileY));
    return other != nullptr && other->_footprintHalfWidth > 0 ? other : nullptr;
}

void FieldManager::CheckBlockedTouch(CharacterSprite& object) {
    CharacterSprite* other = FindObjectAt(object, GetAheadX(object, 1), GetAheadY(object, 1));
    if (other == nullptr) {
        return;
    }
    if (object.IsPlayer() && !other->_noTouch) {
        if (!TriggerObject(*other, true) && other->HasAttributeClass12()) {
            TriggerObject(*other, true);
        }
    }
    // The touch works both ways: a figure of class 4 that walks into the leader triggers itself.
    // The bump counts as a landing, so its event number must not be below the encounters.
    if (other->IsPlayer() && object.HasAttributeClass4()) {
        TriggerObject(object, true);
    }
}

void FieldManager::OpenContainer(int x, int y) {
    if (!_mapData) {
        return;
    }
    // On this map containers open only from below, with the leader facing up.
    if (_tileMap->mapName == field_map_names::kShelvesMap && GetLeader()._facing != Facing::kUp) {
        return;
    }
    for (const MapSextet& container : _mapData->sextets) {
        const int content = container[0];
        const int value = container[1];
        const int flag = container[2];
        const int cx = container[3];
        const int cy = container[4];
        // A container at (10, 8) answers for columns 9 to 11 and rows 6 to 10. Opened ones are
        // passed over, so another within reach can still open; one check opens one at most.
        if (std::abs(cx - x) > kContainerReach || std::abs(cy - y) > kContainerReachUp ||
            GameMain::GetProgressCounter(flag) != 0) {
            continue;
        }
        AudioManager::PlaySe(AudioManager::MakeSoundName(1, _mapData->count2));
        _tileMap->SetContainerTiles(container[5], cx, cy, true);
        // Set before the script starts, so the container already counts as opened while the script
        // runs.
        GameMain::SetProgressCounter(flag, 1);
        _openedContainer = container;
        _containerOpened = true;
        GameMain::Progress().StoreMarker(container);
        const int kind = ContainerContent::Of(content);
        if (kind >= ContainerContent::kFirstMoney && kind <= ContainerContent::kLastMoney) {
            // The kind gives the power of ten: value 5 with the third kind after the first makes 5
            // * 1000 = 5000.
            SetEventArgumentBytes(value * Pow10(kind - ContainerContent::kFirstMoney));
            GameMain::StartEventByName(kMoneyScript, GetLeader()._objectId);
        } else if (kind == ContainerContent::kItem) {
            GameMain::Events().Tables().WorkValues()[1] = value;
            GameMain::StartEventByName(kItemScript, GetLeader()._objectId);
        } else if (kind == ContainerContent::kScript) {
            GameMain::StartEventByName(PaletteTable::GetEventName(value), 0);
        }
        // Other contents start no script, and so leave the player in control.
        return;
    }
}

// Splits the number into three bytes, lowest first: 5000 becomes 136, 19 and 0, since 19 * 256 +
// 136 = 5000. Bits above the 24th are dropped, and work value 0 is left alone.
void FieldManager::SetEventArgumentBytes(int n) {
    auto& work = GameMain::Events().Tables().WorkValues();
    work[1] = n & 0xFF;
    work[2] = (n >> 8) & 0xFF;
    work[3] = (n >> 16) & 0xFF;
}

// Called for step records and for figures alike. On maps other than these two it does nothing.
void FieldManager::OpenSwitchDoor() {
    constexpr int kDoorSound = 84;
    if (_tileMap->mapName == field_map_names::kFirstSwitchDoorMap) {
        _tileMap->SetObjectValueByName(field_map_names::kFirstSwitchDoor, true);
        _tileMap->SetDynamicFlags(19, 22, 31);
        AudioManager::PlaySe(AudioManager::MakeSoundName(1, kDoorSound));
    } else if (_tileMap->mapName == field_map_names::kSecondSwitchDoorMap) {
        _tileMap->SetObjectValueByName(field_map_names::kSecondSwitchDoor, true);
        _tileMap->SetLayerTile(15, 13, 0);
        _tileMap->SetLayerTile(15, 14, 0);
    }
}

// Compares the switch bits of the two tiles, so walking between tiles with the same bits presses
// nothing. ChangeMap passes 0 as the old flags, which makes arriving on a switch count as stepping
// onto it.
void FieldManager::CheckTileEventChange(CharacterSprite& object, std::uint32_t newFlags, std::uint32_t oldFlags) {
    if ((newFlags & kSwitchBits) == (oldFlags & kSwitchBits)) {
        return;
    }
    if (_tileMap->mapName == field_map_names::kEntryGate) {
        const int x = object._tileX;
        const int y = object._tileY;
        if ((x == 43 && MathUtil::InRange(y, 32, 34)) || (x == 12 && MathUtil::InRange(y, 44, 46))) {
            EntryGateGimmick::Start();
        }
        // On this map the gate takes the place of the switches, so nothing is toggled even away
        // from the two places above.
        return;
    }
    if (!object._suspended) {
        // The switch is found by screen position, so the map's view must already match the camera.
        // Suspended figures press nothing.
        _tileMap->ToggleSwitchAt(object.GetScreenX(), object.GetScreenY(), -2, newFlags & kSwitchBits);
    }
}

void FieldManager::RestoreEdgeLinks() {
    if (_mapData) {
        // Copies the whole list back, which undoes the used-up marks and kept links of
        // RunEdgeLink. Used-up event cells are not brought back.
        _mapData->pairsB = _mapData->pairsA;
    }
}

}  // namespace ember
