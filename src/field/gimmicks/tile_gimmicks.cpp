// The gimmicks that change a map's tiles, move its objects or lead the camera.

#include "field/gimmicks/tile_gimmicks.h"

#include <array>
#include <memory>

#include "core/game_main.h"
#include "field/field_manager.h"
#include "field/models/model_object.h"
#include "field/tilemap/map_object.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"
#include "render/sprites/character_sprite.h"

namespace ember {
namespace {

FieldManager& Field() {
    return GameMain::Field();
}

TileMap& Map() {
    return Field().GetTileMap();
}

/// Cells and the flags that the lift's passage takes, in this order.
constexpr std::array<std::array<int, 3>, 9> kLiftFlags{{{30, 40, 0},
                                                        {29, 40, 0},
                                                        {29, 39, 0},
                                                        {34, 40, 0},
                                                        {35, 40, 0},
                                                        {35, 39, 0},
                                                        {31, 37, 31},
                                                        {32, 37, 31},
                                                        {33, 37, 31}}};

// Start and StartAtOnce both call this, so the cells end with the same flags whether the platform
// is seen rising or jumps. Six cells on rows 39 and 40 get 0, three on row 37 get 31. Start does
// it before the platform has moved, not at the end of the rise.
void OpenLiftPassage() {
    for (const auto& [x, y, flags] : kLiftFlags) {
        Map().SetDynamicFlags(x, y, static_cast<std::uint32_t>(flags));
    }
}

}  // namespace

// ---- The camera that glides down.

void CameraPanDownGimmick::Start() {
    constexpr int kGateX = 16;
    constexpr int kGateY = 45;
    Field().SetGimmick(std::make_unique<CameraPanDownGimmick>());
    Map().SetTileAttribute(kGateX, kGateY, 0);
}

// Runs inside make_unique, before the field gets the gimmick, so the camera is already high when
// the first Update comes. The leader is held by reference and has to outlive the gimmick.
CameraPanDownGimmick::CameraPanDownGimmick() : _leader(Field().GetLeader()) {
    constexpr int kHigh = -256;
    Map().gridOffsetY = -3;
    Field().SetCameraOffset(Field().GetCameraOffset().x, kHigh);
}

// Only y moves, 2 a call, so the way from -256 to -8 takes 124 calls. Finish is not called here;
// once _done is set, further calls return at once.
void CameraPanDownGimmick::Update() {
    constexpr int kStop = -8;
    if (_done != 0) {
        return;
    }
    const glm::ivec2 offset = Field().GetCameraOffset();
    Field().SetCameraOffset(offset.x, offset.y + 2);
    // Tests for equality, so the start height and kStop must differ by a multiple of 2: from -255
    // the camera would step over -8 and glide on.
    if (offset.y + 2 == kStop) {
        _done = 1;
    }
    ++_counter;
}

// ---- The floors around the leader.

void AreaTileResetGimmick::Start() {
    Field().SetGimmick(std::make_unique<AreaTileResetGimmick>());
}

void AreaTileResetGimmick::Update() {
    constexpr std::uint32_t kSpecialFloors = 0x980000;
    const CharacterSprite& leader = Field().GetLeader();
    const int x = leader._tileX;
    const int y = leader._tileY;
    // Covers the 7 by 7 tiles centred on the leader: at (10, 20) that is x 7 to 13 and y 17 to 23.
    // One bit of the mask is enough for a tile to be replaced.
    for (int i = 0; i <= 6; ++i) {
        for (int j = -3; j <= 3; ++j) {
            if ((Map().GetTileFlags(x + i - 3, y + j) & kSpecialFloors) != 0) {
                Map().SetLayerTile(x + i - 3, y + j, 1);
            }
        }
    }
    Finish();
}

// ---- The turning child map.

void ChildMapRotateGimmick::Start() {
    Field().SetGimmick(std::make_unique<ChildMapRotateGimmick>());
}

// The angle falls from 0 by 2 a call. After 90 turning calls it stands at -180, and the next call
// only raises the flag and finishes.
void ChildMapRotateGimmick::Update() {
    constexpr float kHalfTurn = -180;
    constexpr float kStep = 2;
    if (_angle <= kHalfTurn) {
        GameMain::Flags().mapSpecialDone = true;
        Finish();
        return;
    }
    // Looked up by name on each call. When the object or its child map is missing, the angle still
    // counts down, so mapSpecialDone is raised after the same time and whatever waits for it is
    // not held up.
    const MapObject* object = Map().FindObjectByName(gimmick_names::kRotatingObject);
    if (object != nullptr && object->childMap && !object->childMap->layers.empty()) {
        object->childMap->layers.front().rotation = engine::EulerRotation({0, 0, _angle});
    }
    _angle -= kStep;
}

// ---- The arrival seen from above.

void ArrivalPanGimmick::Start() {
    Field().SetGimmick(std::make_unique<ArrivalPanGimmick>());
}

ArrivalPanGimmick::ArrivalPanGimmick() : _leader(Field().GetLeader()) {
    constexpr int kArrivalX = 32;
    constexpr int kArrivalY = 76;
    constexpr int kHigh = -328;
    // Tile and pixel position are stored separately, so both are written here; with the tile
    // alone, _pixelX and _pixelY could still hold the old place.
    _leader.SetTilePosition(kArrivalX, kArrivalY);
    _leader._pixelX = kArrivalX * CharacterSprite::kTilePixels;
    _leader._pixelY = kArrivalY * CharacterSprite::kTilePixels;
    _leader.SetFacing(0);
    Field().SetCameraOffset(Field().GetCameraOffset().x, kHigh);
    // Control is taken here and given back only in Update, on the call where the camera reaches 0.
    Field().SetControlDisabled(1);
    _marker = Map().FindModelByName(gimmick_names::kArrivalMarker);
    if (_marker != nullptr) {
        _marker->SetPlacement(ModelPlacement::Parallax);
    }
}

// The calls with _counter 0 to 29 only wait. Then 164 steps of 2 bring the camera from -328 to 0,
// which makes 194 calls in all.
void ArrivalPanGimmick::Update() {
    constexpr int kWait = 30;
    if (_done != 0) {
        return;
    }
    if (_counter >= kWait) {
        const glm::ivec2 offset = Field().GetCameraOffset();
        Field().SetCameraOffset(offset.x, offset.y + 2);
        // An exact hit on 0 ends the glide and returns control, so kHigh has to stay an even
        // number.
        if (offset.y + 2 == 0) {
            Field().SetControlDisabled(0);
            _done = 1;
        }
    }
    ++_counter;
}

// ---- The lift.

void LiftObjectGimmick::Start() {
    Field().SetGimmick(std::make_unique<LiftObjectGimmick>());
    if (CharacterSprite* rider = Field().GetFieldObject(1)) {
        rider->StartStep(0, 3, false, 0);
    }
    OpenLiftPassage();
}

// Reaches the end of the rise in one call: the whole kRise is moved at once, the flag is raised
// here, and the slot is emptied again so that no Update lifts the object further.
void LiftObjectGimmick::StartAtOnce() {
    Field().SetGimmick(std::make_unique<LiftObjectGimmick>());
    OpenLiftPassage();
    for (const auto& [x, y, value] :
         std::array<std::array<int, 3>, 4>{{{31, 40, 0}, {33, 40, 0}, {31, 38, 31}, {33, 38, 31}}}) {
        Map().SetLayerTile(x, y, value);
    }
    Map().MoveObjectByName(gimmick_names::kLiftedObject, 0, -kRise);
    Field().SetGimmick(nullptr);
    GameMain::Flags().mapSpecialDone = true;
}

void LiftObjectGimmick::Update() {
    constexpr int kPauseFrom = 16;
    constexpr int kPauseTo = 24;
    constexpr int kLast = 35;
    // Calls 16 to 24 pass without a move. Of the 36 calls from 0 to 35, 27 therefore move the
    // object by 2, which gives the 54 of kRise. A change to the pause, the step or kLast must keep
    // that sum, or the two ways of starting end at different heights.
    if (_counter >= kPauseFrom && _counter <= kPauseTo) {
        ++_counter;
        return;
    }
    Map().MoveObjectByName(gimmick_names::kLiftedObject, 0, -2);
    if (_counter == kLast) {
        GameMain::Flags().mapSpecialDone = true;
        Finish();
    }
    ++_counter;
}

// ---- The background that follows.

void ParallaxFollowGimmick::Start() {
    Field().SetGimmick(std::make_unique<ParallaxFollowGimmick>());
    Map().wrapX = true;
}

ParallaxFollowGimmick::ParallaxFollowGimmick() : _leader(Field().GetLeader()) {
    constexpr int kHigh = -96;
    Field().SetCameraOffset(Field().GetCameraOffset().x, kHigh);
    _sign = Map().FindModelByName(gimmick_names::kParallaxSign);
    // Set here as well as in Update, so the offset already fits before the first Update. With
    // _pixelY at 200 it is 24, at 202 it is 23: two pixels of the leader shift the map by one.
    Map().chainedMapOffsetY = 124 - _leader._pixelY / 2;
}

// Worked out afresh from the leader's position instead of added up, so no error builds up and a
// jump of the leader is followed at once. It does not finish by itself.
void ParallaxFollowGimmick::Update() {
    Map().chainedMapOffsetY = 124 - _leader._pixelY / 2;
}

// ---- The gate.

void EntryGateGimmick::Start() {
    constexpr int kWestColumn = 12;
    constexpr int kEastColumn = 43;
    auto gimmick = std::make_unique<EntryGateGimmick>();
    const CharacterSprite& leader = Field().GetLeader();
    gimmick->_entryColumn = leader._tileX;
    gimmick->_entryRow = leader._tileY;
    gimmick->_tileMap = &Map();
    // Taken before the move, because the unique_ptr is empty afterwards while the object stays at
    // the same address.
    EntryGateGimmick& gate = *gimmick;
    Field().SetGimmick(std::move(gimmick));
    std::vector<std::shared_ptr<MapObject>>& objects = gate._tileMap->mapObjects;
    // Objects are addressed by their place in the map's list, so the order of that list matters;
    // an index beyond its end is skipped.
    const auto show = [&objects](std::size_t index) {
        if (index < objects.size()) {
            objects[index]->visible = true;
        }
    };
    int dx = 0;
    int dy = 0;
    // The tile table is written for the west gate. An entry at column 43 shifts it by 31 columns
    // and 12 rows up, so (12, 45) becomes (43, 33).
    if (gate._entryColumn == kWestColumn) {
        show(3);
    } else if (gate._entryColumn == kEastColumn) {
        show(1);
        dx = 31;
        dy = -12;
    }
    constexpr std::array<std::array<int, 3>, 11> kGateTiles{{{12, 45, 1},
                                                             {12, 46, 1},
                                                             {13, 44, 99},
                                                             {13, 43, 99},
                                                             {14, 43, 99},
                                                             {14, 42, 99},
                                                             {15, 42, 99},
                                                             {16, 42, 99},
                                                             {16, 41, 1},
                                                             {15, 41, 0},
                                                             {13, 42, 1}}};
    for (const auto& [x, y, value] : kGateTiles) {
        gate._tileMap->SetLayerTile(x + dx, y + dy, value);
    }
}

// Nothing happens while the leader stands on the entry tile. The first call that finds another
// column or row shows the second object, raises the flag and finishes.
void EntryGateGimmick::Update() {
    const CharacterSprite& leader = Field().GetLeader();
    if (leader._tileX == _entryColumn && leader._tileY == _entryRow) {
        return;
    }
    std::vector<std::shared_ptr<MapObject>>& objects = _tileMap->mapObjects;
    // Start showed object 3 in the west or 1 in the east; the partner is 2 or 0. Since the choice
    // gives 0 for every column but 12, the next test keeps other columns from showing object 0.
    const std::size_t shown = _entryColumn == 12 ? 2 : 0;
    if ((_entryColumn == 12 || _entryColumn == 43) && shown < objects.size()) {
        objects[shown]->visible = true;
    }
    GameMain::Flags().mapSpecialDone = true;
    Finish();
}

}  // namespace ember
