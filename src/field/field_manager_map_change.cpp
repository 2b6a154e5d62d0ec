// FieldManager: leaving one map for another, and taking back the figures of a saved game.

#include <algorithm>
#include <array>
#include <charconv>

#include "core/game_main.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "engine/platform/memory.h"
#include "engine/scene/scene_object.h"
#include "field/destination/destination_map.h"
#include "field/field_manager.h"
#include "field/field_map_names.h"
#include "field/gimmicks/field_gimmick.h"
#include "field/gimmicks/leader_drop_gimmick.h"
#include "field/gimmicks/motion_gimmicks.h"
#include "field/gimmicks/screen_effect_gimmicks.h"
#include "field/gimmicks/tile_gimmicks.h"
#include "field/objects/field_object_script_runner.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "script/event/picture_slots.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "storage/save/save_manager.h"
#include "text/panels/field_touch_buttons.h"

namespace ember {
namespace {

/// The tune of each leader's own music, by graphic, less one: every hero walks to the village song for now.
constexpr std::array<int, 8> kCharacterMusic{19, 19, 19, 19, 19, 19, 19, 19};
constexpr int kDisguisedLeader = 108;
constexpr int kDisguisedLeaderSlot = 7;
constexpr int kTwinLeader = 106;

constexpr int kFloatingKind = 16;
constexpr int kNoSightRange = 1800;  ///< This event number makes a figure reachable only from straight ahead.
constexpr int kMovementPacedAnimated = 30;
constexpr int kAutosaveSlot = 0;

/// The beam of a beam arrival only brings the leader's colours back; the change waits for it.
constexpr int kBeamArrivalMode = 3;
/// Leaving a beam arrival map, the field greys and the beam takes the leader up before the fade.
constexpr int kBeamDepartureMode = 0;
/// Figures that keep their own animation phase.
constexpr std::array<int, 2> kOwnPhaseGraphics{118, 230};

/// The container kinds that are three tiles high.
constexpr std::array kTallContainers{7, 8, 15};

/// The packed fifth value of a saved figure.
struct SavedWord {
    static constexpr int kFacingMask = 3;
    static constexpr int kActiveBit = 0x80;
    static constexpr int kAttributeShift = 8;
    static constexpr int kVariantShift = 16;
};

/// What a map starts as the party enters it, chosen by the map's name.
enum class MapEntryBehaviour {
    ResetFirstVariable = 0,
    FollowingFloor = 1,  ///< Entered at column 22, a child map comes along under the leader.
    Raft = 2,
    Pontoon = 3,
    ArrivalPan = 4,
    ParallaxFollow = 5,  ///< And then as `ResetSecondVariable`.
    ResetSecondVariable = 6,
    HiddenLeader = 7,  ///< The leader is gone, and only its script moves it.
    ParticleScene = 8,
    Sway = 9,
    None = 10,
};

struct EntryBehaviourRow {
    std::string_view map;
    MapEntryBehaviour behaviour;
};

/// The maps with a behaviour of their own. Our maps use none of these names yet; a map takes one to gain it.
constexpr std::array<EntryBehaviourRow, 15> kEntryBehaviours{{
    {"maps/special/watch_post", MapEntryBehaviour::ResetFirstVariable},
    {field_map_names::kFollowingFloor, MapEntryBehaviour::FollowingFloor},
    {"maps/special/raft", MapEntryBehaviour::Raft},
    {"maps/special/pontoon", MapEntryBehaviour::Pontoon},
    {"maps/special/high_arrival", MapEntryBehaviour::ArrivalPan},
    {"maps/special/far_vista", MapEntryBehaviour::ParallaxFollow},
    {"maps/special/gate_north", MapEntryBehaviour::ResetSecondVariable},
    {"maps/special/gate_south", MapEntryBehaviour::ResetSecondVariable},
    {"maps/special/gate_yard", MapEntryBehaviour::ResetSecondVariable},
    {"maps/special/dream", MapEntryBehaviour::HiddenLeader},
    {"maps/special/starfall", MapEntryBehaviour::ParticleScene},
    {"maps/special/rope_bridge", MapEntryBehaviour::Sway},
    {"maps/special/hanging_deck", MapEntryBehaviour::Sway},
    {"maps/special/swing_hall", MapEntryBehaviour::Sway},
    {"maps/special/quiet_room", MapEntryBehaviour::None},
}};
/// The event variables that entering some maps sets back to 0.
constexpr std::string_view kFirstEntryVariable = "watch_post_rounds";
constexpr std::string_view kSecondEntryVariable = "gate_passes";
/// On maps whose names begin so, the figures are placed but not seen.
constexpr std::string_view kUnseenFiguresPrefix = "maps/special/unseen_";
/// A map that links either of these scenes rides on the ship.
constexpr int kShipScene = 5949;
constexpr int kShipSceneAtRest = 5950;
/// The one map on which a figure is moved after it was placed.
constexpr std::string_view kPlacementFixMap = "maps/special/old_quarry";

int LeaderMusic(int graphic) {
    if (graphic == kDisguisedLeader) {
        graphic = kDisguisedLeaderSlot;
    } else if (graphic == kTwinLeader) {
        graphic = 0;
    }
    if (graphic < 0 || graphic >= std::ssize(kCharacterMusic)) {
        return MapId::kLeaderMusic;
    }
    return kCharacterMusic[static_cast<std::size_t>(graphic)];
}

/// A saved music name selects one of the game's numbered tunes, and nothing else.
bool IsShippedMusic(std::string_view name) {
    const std::size_t digits = name.find_last_not_of("0123456789") + 1;
    int number = -1;
    const auto [end, error] = std::from_chars(name.data() + digits, name.data() + name.size(), number);
    return error == std::errc() && end == name.data() + name.size() && digits < name.size() &&
           AudioManager::FormatBgmNumber(number) == name;
}

}  // namespace

void FieldManager::RequestMapChange(int mapId, int x, int y, int flags) {
    _pendingMapId = mapId;
    _pendingX = x;
    _pendingY = y;
    _pendingFlags = flags;
    _state = FieldState::MapChangeRequested;
    if ((flags & MapChangeFlags::kWhite) == MapChangeFlags::kWhite) {
        _whiteTransition = true;
    }
    _walkEnabled = false;
    if (IsBeamArrivalMap()) {
        LeaderBeamGimmick::Start(kBeamDepartureMode);
    }
}

void FieldManager::ChangeMapByRecord(int index) {
    if (!_mapData) {
        return;
    }
    if (const MapQuad* record = _mapData->GetRecord(index)) {
        ChangeMap((*record)[0], (*record)[2], (*record)[3], (*record)[1], false);
    }
}

void FieldManager::ChangeMapByTableEntry(int index) {
    const MapQuad entry = FieldMapData::GetTileEntry(index);
    ChangeMap(entry[0], entry[2], entry[3], entry[1], false);
}

void FieldManager::ReturnToPreviousMap(int direction) {
    constexpr int kUpLeft = 4;
    const MapQuad target = PreviousMapTarget(direction == kUpLeft ? 0 : direction);
    ChangeMap(target[0], target[2], target[3], target[1], false);
}

MapQuad FieldManager::PreviousMapTarget(int direction) const {
    int x = _previousX;
    int y = _previousY;
    int arrival = Facing::kUp;
    switch (direction) {
        case 0:
            y += 1;
            arrival = Facing::kDown;
            break;
        case 1:
            x -= 1;
            arrival = Facing::kLeft;
            break;
        case 2:
            x += 1;
            arrival = Facing::kRight;
            break;
        case 3:
            y -= 1;
            arrival = Facing::kUp;
            break;
        default:
            break;
    }
    return {_previousMapId, arrival, x, y};
}

void FieldManager::CreateLeader() {
    auto leader = std::make_unique<CharacterSprite>();
    leader->SetGraphic(_leaderGraphic);
    leader->_objectId = CharacterSprite::kPlayerId;
    leader->_active = true;
    leader->SetSpeed(1);
    leader->_flags = SpriteFlags::kHalfHidden;
    leader->_movesDuringEvents = true;
    _objects.push_back(std::move(leader));
}

void FieldManager::ReleaseFieldObjects() {
    for (const auto& object : _objects) {
        object->ReleaseGraphic();
    }
    _objects.clear();
    _facedObject = nullptr;
    _encounterObject = nullptr;
}

void FieldManager::DestroyMapEffectObject() {
    _gimmick.reset();
    // A drop onto a map with falling particles leaves two of them.
    while (engine::SceneObjectHandle effect = engine::SceneObject::Find(LeaderDropGimmick::kMapEffectObject)) {
        engine::DestroyNow(effect);
    }
}

void FieldManager::PrepareRestore() {
    const ProgressRecord& progress = GameMain::Progress();
    _restoring = true;
    _previousMapId = progress._fieldState1;
    _previousX = progress._fieldState2;
    _previousY = progress._fieldState3;
}

void FieldManager::CaptureObjects() const {
    ProgressRecord& progress = GameMain::Progress();
    const int count = std::min(GetFieldObjectCount(), ProgressRecord::kMaxFieldObjects);
    progress._fieldObjectCount = count;
    for (int i = 0; i < count; ++i) {
        const CharacterSprite& object = *_objects[static_cast<std::size_t>(i)];
        progress._objValue1[i] = object._tileX;
        progress._objValue2[i] = object._tileY;
        progress._objValue3[i] = object._pixelX;
        progress._objValue4[i] = object._pixelY;
        progress._objValue5[i] = (object._facing & SavedWord::kFacingMask) |
                                 (object._active ? SavedWord::kActiveBit : 0) |
                                 (object._attributeByte & 0xFF) << SavedWord::kAttributeShift |
                                 (object.GetSpeed() & 0xFF) << SavedWord::kVariantShift;
        progress._objFlag[i] = object._suspended;
        progress._objValue6[i] = object._graphic;
        progress._objValue7[i] = object._eventNumber;
        progress._objValue8[i] = object._motionType;
        progress._objValue9[i] = object._heightLayer;
        progress._objScriptPos[i] =
            i < EventScriptEngine::kRunnerCount ? GameMain::Events().ObjectRunner(i).GetLine() : 0;
    }
    progress._fieldState1 = _previousMapId;
    progress._fieldState2 = _previousX;
    progress._fieldState3 = _previousY;
}

void FieldManager::ChangeMap(int mapId, int x, int y, int flags, bool fromLoad) {
    CharacterSprite::ReleaseAll();
    _tileMap->Dispose();
    _tileMap = std::make_unique<TileMap>();
    // Behind the fade that covers the change, what the old map held goes back before the new one is read.
    engine::ReturnFreeMemory();
    _whiteTransition = (flags & MapChangeFlags::kWhite) == MapChangeFlags::kWhite;
    DestinationMap::_closeLocked = 0;

    ProgressRecord& progress = GameMain::Progress();
    _previousMapId = progress._mapId;
    if (!_objects.empty()) {
        _previousX = GetLeader()._tileX;
        _previousY = GetLeader()._tileY;
        _previousDirection = GetLeader()._facing;
    }
    progress._mapId = mapId;

    _fieldColour = {0, 0, 0, 1};
    _colourMode = 0;
    _triggersSuspended = false;
    _actionQueued = false;
    StopCaptureEffect();
    _mapColourPending = false;
    _mapColour = {0, 0, 0, 1};
    _cameraLocked = false;
    _cameraReturning = false;
    GameMain::ClearTextOverlays();

    ReleaseFieldObjects();
    DestroyMapEffectObject();
    // A script's pictures belong to the map that showed them.
    PictureSlots::ClearAll();
    CreateLeader();
    _edgeBlockBits = 0;
    PlayArrivalMusic(mapId, flags);

    _mapNumber = MapId::Number(mapId);
    const MapRecord& entry = TileMap::GetMapEntry(_mapNumber);
    _tileMap->LoadById(_mapNumber);
    _mapData.reset();
    if (entry.id != -1) {
        _mapData = FieldMapData::Parse(entry.id);
        _tileMap->CheckEventCells(_mapData->codePairs.size());
        _touchButtons->SetMenuButtonEnabled((_mapData->value1 & FieldMapData::kMenuLocked) == 0);
        ApplyEdgeLinkLines();
        _touchButtons->SetActionButtonEnabled(_mapData->packedValue != 0);
        if ((_mapData->value1 & FieldMapData::kWraps) != 0) {
            _tileMap->wrapX = true;
        }
        PlaceMapObjects();
        _objectCount = GetFieldObjectCount();
        if (_restoring) {
            RestoreSavedObjects();
        }
        PlaceContainers();
        _battleSetup.backgroundName = TileMap::GetBackgroundName(entry.backgroundId);
        GameState::MapName = _battleSetup.backgroundName;
        _battleSetup.mapValue0 = _mapData->extra0;
        _battleSetup.mapValue1 = _mapData->extra1;
        // A split cut short by the change would otherwise refuse every later one.
        FieldObjectScriptRunner::EndSplits();
    }
    _cameraOffset = {};
    if ((flags & MapChangeFlags::kDropIn) != 0 && (flags & MapChangeFlags::kWhite) != MapChangeFlags::kWhite) {
        LeaderDropGimmick::Begin();
    }
    PlaceLeader(x, y, flags & MapChangeFlags::kDirectionMask);
    UpdateScroll(GetLeader()._pixelX, GetLeader()._pixelY);
    _parallaxX = 0;
    _parallaxY = 0;
    _pendingTrigger = 0;
    _skipMotionOnce = true;
    StartMapBehaviour(x);

    if (_restoring) {
        AppendSavedObjects();
    }
    if (GameMain::Events()._ready != 0) {
        GameMain::Events().CheckMapEntryTriggers();
    }
    if (_restoring) {
        ResumeSavedScripts();
    }
    PlaceSprite(GetLeader(), 3);
    // The switch under the arriving party is found on the screen, so the map's view must already follow the camera.
    ScrollTileMap();
    _tileMap->silent = true;
    CheckTileEventChange(GetLeader(), FlagsAt(GetLeader()._tileX, GetLeader()._tileY), 0);
    _tileMap->silent = false;
    ApplyMapPlacementFix();
    if (_restoring) {
        const int count = std::min(progress._fieldObjectCount, GetFieldObjectCount());
        for (int i = 0; i < count; ++i) {
            _objects[static_cast<std::size_t>(i)]->_heightLayer = progress._objValue9[i];
        }
    }
    if (!GameMain::IsEventRunning() && !fromLoad) {
        GameMain::CaptureFieldState();
        SaveManager::Save(kAutosaveSlot);
    }
    if (IsBeamArrivalMap() && !_restoring) {
        LeaderBeamGimmick::Start(kBeamArrivalMode);
    }
    for (const auto& object : _objects) {
        if (object->_motionType == MotionType::kAlwaysAnimated &&
            std::ranges::count(kOwnPhaseGraphics, object->_graphic) == 0) {
            object->_frameCounter = object->_objectId & 1;
        }
    }
    _restoring = false;
}

bool FieldManager::IsBeamArrivalMap() const {
    return _mapData && (_mapData->value1 & FieldMapData::kKindBits) == FieldMapData::kBeamArrival;
}

void FieldManager::PlayArrivalMusic(int mapId, int flags) {
    int music = MapId::Music(mapId);
    if (music == 0) {
        if ((flags & MapChangeFlags::kStopMusic) != 0) {
            AudioManager::StopBgm();
            if (!_restoring) {
                AudioManager::SaveCurrentBgm();
            }
        }
        return;
    }
    if (music == MapId::kLeaderMusic) {
        music = LeaderMusic(_leaderGraphic);
    }
    AudioManager::PlayBgmByNumber(music + 1);
    if (!_restoring) {
        AudioManager::SaveCurrentBgm();
    }
}

void FieldManager::ApplyEdgeLinkLines() {
    if (_mapData->pairsB.size() < 4) {
        return;
    }
    // A walk-off exit lies one cell beyond the usual edge, so that the leader can step onto it.
    GridLines& lines = _tileMap->edgeLines;
    const auto isExit = [this](int link) { return _mapData->pairsB[static_cast<std::size_t>(link)][0] < 16; };
    if (isExit(0)) {
        lines.top -= 1;
    }
    if (isExit(1)) {
        lines.bottom += 1;
    }
    if (isExit(2)) {
        lines.left -= 1;
    }
    if (isExit(3)) {
        lines.right += 1;
    }
}

void FieldManager::PlaceMapObjects() {
    for (std::size_t i = 0; i < _mapData->objects.size(); ++i) {
        const MapObjectRecord& entry = _mapData->objects[i];
        auto object = std::make_unique<CharacterSprite>();
        object->SetGraphic(entry.q1);
        object->_objectId = static_cast<int>(i);
        object->SetTilePosition(entry.p0, entry.p1);
        object->_eventNumber = entry.q0;
        object->_attributeByte = entry.r0;
        object->_kind = entry.r1;
        object->_motionType = entry.r2 == kMovementPacedAnimated ? MotionType::kAlwaysAnimated : entry.r2;
        object->_active = entry.visible;
        object->SetFacing(entry.direction);
        object->SetSpeed(entry.p2);
        object->_flags = entry.bits;
        if (entry.q0 == kNoSightRange) {
            object->_footprintHalfWidth = 0;
        }
        UpdateObjectLayer(*object);
        if (entry.r1 == kFloatingKind) {
            object->SetZTest(engine::DepthTest::Always);
        }
        object->_suspended = !entry.visible;
        _objects.push_back(std::move(object));
    }
}

void FieldManager::RestoreSavedObjects() {
    const ProgressRecord& progress = GameMain::Progress();
    // The count comes from the file: it may claim more figures than the save or the map holds.
    const int count = std::min({progress._fieldObjectCount, GetFieldObjectCount(), ProgressRecord::kMaxFieldObjects});
    for (int i = 0; i < count; ++i) {
        CharacterSprite& object = *_objects[static_cast<std::size_t>(i)];
        const int packed = progress._objValue5[i];
        object._active = (packed & SavedWord::kActiveBit) != 0;
        object._attributeByte = packed >> SavedWord::kAttributeShift & 0xFF;
        object.SetSpeed(packed >> SavedWord::kVariantShift & 0xFF);
        const int graphic = progress._objValue6[i];
        if (i > 0 && graphic != 0 && graphic != object._graphic) {
            object.ChangeGraphic(graphic);
        }
        object._eventNumber = progress._objValue7[i];
        object._motionType = progress._objValue8[i];
        object._tileX = progress._objValue1[i];
        object._tileY = progress._objValue2[i];
        object._pixelX = progress._objValue3[i];
        object._pixelY = progress._objValue4[i];
        object.SetFacing(packed & SavedWord::kFacingMask);
        object._suspended = object._active ? progress._objFlag[i] : true;
    }
    _previousMapId = progress._fieldState1;
    _previousX = progress._fieldState2;
    _previousY = progress._fieldState3;
    if (IsShippedMusic(progress._savedMusic)) {
        AudioManager::PlayBgm(progress._savedMusic);
    }
    AudioManager::SaveCurrentBgm();
}

void FieldManager::AppendSavedObjects() {
    const ProgressRecord& progress = GameMain::Progress();
    const int count = std::min(progress._fieldObjectCount, ProgressRecord::kMaxFieldObjects);
    for (int i = GetFieldObjectCount(); i < count; ++i) {
        const int packed = progress._objValue5[i];
        auto object = std::make_unique<CharacterSprite>();
        object->SetGraphic(progress._objValue6[i]);
        object->_objectId = i;
        object->_tileX = progress._objValue1[i];
        object->_tileY = progress._objValue2[i];
        object->_pixelX = progress._objValue3[i];
        object->_pixelY = progress._objValue4[i];
        object->_eventNumber = progress._objValue7[i];
        object->_motionType = progress._objValue8[i];
        object->SetFacing(packed & SavedWord::kFacingMask);
        object->_active = (packed & SavedWord::kActiveBit) != 0;
        object->_attributeByte = packed >> SavedWord::kAttributeShift & 0xFF;
        object->SetSpeed(packed >> SavedWord::kVariantShift & 0xFF);
        object->_suspended = object->_active ? progress._objFlag[i] : true;
        // Its script is bound with those of the map's own figures.
        _objects.push_back(std::move(object));
    }
}

void FieldManager::ResumeSavedScripts() {
    const ProgressRecord& progress = GameMain::Progress();
    const int count = std::min({progress._fieldObjectCount, GetFieldObjectCount(), EventScriptEngine::kRunnerCount});
    for (int i = 0; i < count; ++i) {
        // A runner without a script would run rows that belong to nobody: only bound ones go on.
        if (FieldObjectScriptRunner& runner = GameMain::Events().ObjectRunner(i); runner.IsActive()) {
            runner.StartAtLine(progress._objScriptPos[i]);
        }
    }
}

void FieldManager::PlaceContainers() {
    for (const MapSextet& container : _mapData->sextets) {
        const int flag = container[2];
        const int x = container[3];
        const int y = container[4];
        const int kind = container[5];
        const bool opened = GameMain::GetProgressCounter(flag) != 0;
        _tileMap->SetContainerTiles(kind, x, y, opened);
        // A chest is drawn over its own row and most of the one above, and the leader's figure over the two rows
        // above his feet: the row below the chest is taken too, so that he stands in front of it, not on it, and
        // reaches it from its side as well as from below.
        for (const auto& [dx, dy] :
             {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, -1}, {1, -1}, {-1, -1}, {0, 1}, {1, 1}, {-1, 1}}) {
            _tileMap->SetDynamicFlags(x + dx, y + dy, tile_flags::kOccupied);
        }
        if (std::ranges::find(kTallContainers, kind) != kTallContainers.end()) {
            _tileMap->SetDynamicFlags(x, y - 2, tile_flags::kOccupied);
            _tileMap->SetDynamicFlags(x + 1, y - 2, tile_flags::kOccupied);
        }
    }
}

void FieldManager::StartMapBehaviour(int x) {
    constexpr int kFollowingFloorColumn = 22;
    constexpr int kFollowingFloorShift = 7;
    constexpr float kSwayAmplitude = 4;
    const auto found = std::ranges::find(kEntryBehaviours, _tileMap->mapName, &EntryBehaviourRow::map);
    const MapEntryBehaviour behaviour = found == kEntryBehaviours.end() ? MapEntryBehaviour::None : found->behaviour;
    switch (behaviour) {
        case MapEntryBehaviour::ResetFirstVariable:
            if (!_restoring) {
                GameMain::Events().SetVariable(kFirstEntryVariable, 0);
            }
            break;
        case MapEntryBehaviour::FollowingFloor:
            if (x == kFollowingFloorColumn) {
                _tileMap->gridOffsetX -= kFollowingFloorShift;
                FollowChildMapGimmick::Begin();
            }
            break;
        case MapEntryBehaviour::Raft:
        case MapEntryBehaviour::Pontoon:
            BobGimmick::Start();
            break;
        case MapEntryBehaviour::ArrivalPan:
            if (!_restoring) {
                ArrivalPanGimmick::Start();
            }
            break;
        case MapEntryBehaviour::ParallaxFollow:
            ParallaxFollowGimmick::Start();
            GameMain::Events().SetVariable(kSecondEntryVariable, 0);
            break;
        case MapEntryBehaviour::ResetSecondVariable:
            GameMain::Events().SetVariable(kSecondEntryVariable, 0);
            break;
        case MapEntryBehaviour::HiddenLeader:
            GetLeader()._suspended = true;
            GetLeader()._runsWhileRemoved = true;
            break;
        case MapEntryBehaviour::ParticleScene:
            SetGimmick(std::make_unique<ParticleSceneGimmick>());
            break;
        case MapEntryBehaviour::Sway:
            SwayGimmick::Start(kSwayAmplitude);
            break;
        case MapEntryBehaviour::None:
            break;
    }
    if (_tileMap->mapName.starts_with(kUnseenFiguresPrefix)) {
        for (const auto& object : _objects) {
            object->SetColor({0, 0, 0, 0});
        }
    }
    if (_mapData && _mapData->box && ((*_mapData->box)[0] == kShipScene || (*_mapData->box)[0] == kShipSceneAtRest)) {
        ShipScrollGimmick::Start();
    }
}

void FieldManager::ApplyMapPlacementFix() {
    constexpr int kMovedGraphic = 89;
    constexpr int kMovedToX = 44;
    constexpr int kMovedToY = 43;
    if (_tileMap->mapName != kPlacementFixMap) {
        return;
    }
    const auto moved = std::ranges::find_if(
        _objects, [](const auto& object) { return object->_graphic == kMovedGraphic && !object->_suspended; });
    if (moved != _objects.end()) {
        (*moved)->SetTilePosition(kMovedToX, kMovedToY);
    }
}

void FieldManager::RequestDestination(const MapQuad& destination) {
    RequestMapChange(destination[0], destination[2], destination[3], destination[1]);
}

bool FieldManager::RequestTableEntry(int index) {
    if (!FieldMapData::HasTileEntry(index)) {
        return false;
    }
    RequestDestination(FieldMapData::GetTileEntry(index));
    return true;
}

void FieldManager::RequestPreviousMap(int direction) {
    RequestDestination(PreviousMapTarget(direction));
}

}  // namespace ember
