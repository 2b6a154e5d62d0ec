// The maps under maps/special/ that look different as the story goes on, or need more than their files can say.

#include <algorithm>

#include "core/game_main.h"
#include "engine/scene/camera.h"
#include "engine/scene/scene_object.h"
#include "field/models/model_object.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/tile_flags.h"
#include "field/tilemap/tile_map.h"

namespace ember {
namespace {

using engine::DepthTest;

constexpr std::string_view kSpecialFolder = "maps/special/";

// The names that these maps give the objects that change.
constexpr std::string_view kProp = "prop";
constexpr std::string_view kSecondProp = "second_prop";
constexpr std::string_view kThirdProp = "third_prop";

/// A stretch of one of the story's progress values.
struct Stage {
    // Both ends count as inside, so {155, 1, 1} holds only while progress value 155 is exactly 1.
    int index;
    int first;
    int last;

    bool IsNow() const { return TileMap::IsProgressInRange(index, first, last); }
};

// The stage is a template argument so that each instance is an ordinary function and fits the bare
// function pointer in kAdjustments, which has no room for data.
template <Stage When>
void HideDuring(TileMap& map) {
    if (When.IsNow()) {
        map.SetObjectValueByName(kProp, false);
    }
}

template <Stage When>
void HideUnless(TileMap& map) {
    if (!When.IsNow()) {
        map.SetObjectValueByName(kProp, false);
    }
}

/// The prop stands in the way until it goes.
template <Stage When, int Column, int Row>
void BlockUnless(TileMap& map) {
    // Prop and wall are opposite cases. For mine_head, value 206 at 6 leaves the prop and makes
    // cell (48, 44) a wall; from 7 to 14 the prop is hidden and the cell stays as the file has it;
    // at 15 the wall is back.
    HideDuring<When>(map);
    if (!When.IsNow()) {
        map.SetLayerTile(Column, Row, static_cast<int>(TileType::Wall));
    }
}

template <int First, int Last>
void HideNumbered(TileMap& map) {
    // Both ends are included: belfry's <2, 13> covers "prop2" to "prop13" and leaves "prop" and
    // "prop1" alone.
    for (int number = First; number <= Last; ++number) {
        map.SetObjectValueByName(fmt::format("{}{}", kProp, number), false);
    }
}

void HideProp(TileMap& map) {
    map.SetObjectValueByName(kProp, false);
}

void HideBothProps(TileMap& map) {
    HideProp(map);
    map.SetObjectValueByName(kSecondProp, false);
}

void HideAllProps(TileMap& map) {
    for (const auto& object : map.mapObjects) {
        // Goes by the start of the name, so "prop" and "prop7" are hidden but "second_prop" is
        // not. The &= keeps objects hidden that already were.
        object->visible &= !object->name.starts_with(kProp);
    }
}

void SwitchPropOn(TileMap& map) {
    if (MapObject* prop = map.FindObjectByName(kProp)) {
        // DrawObject leaves out a floor switch once this is set.
        prop->switchedOn = true;
    }
}

/// The picture no longer shows, but hides the figures behind it.
MapObject* MakeStencil(const TileMap& map, std::string_view name, int queue, float depth) {
    MapObject* object = map.FindObjectByName(name);
    if (object != nullptr && object->sprite) {
        object->sprite->SetAdditiveMode();
        object->sprite->SetRenderQueue(queue);
        // The value called depth is used as the sprite's opacity. An object without a sprite is
        // still returned, unchanged, so a caller's null test says only that the name was found.
        object->sprite->SetOpacity(depth);
    }
    return object;
}

constexpr int kStencilQueue = 2599;

void AdjustMill(TileMap& map) {
    constexpr Stage kStopped{151, 2, 9};
    HideUnless<kStopped>(map);
    // The two effects never meet: at 5 the prop stays and updateModels is cleared, while at 10 the
    // prop is hidden and updateModels keeps its value.
    if (kStopped.IsNow()) {
        map.updateModels = false;
    }
}

void AdjustCauseway(TileMap& map) {
    constexpr std::pair<int, int> kRailings[] = {{30, 40}, {30, 38}, {29, 40}, {29, 39}, {29, 38}, {29, 37}, {29, 36},
                                                 {34, 40}, {34, 38}, {35, 40}, {35, 39}, {35, 38}, {35, 37}, {35, 36}};
    for (const auto& [column, row] : kRailings) {
        map.SetDynamicFlags(column, row, tile_flags::kBlocksAll);
    }
}

void AdjustVault(TileMap& map) {
    if (MapObject* prop = MakeStencil(map, kProp, kStencilQueue + 1, 0)) {
        // The sprite is set up first and then hidden, so Update passes over it until something
        // sets visible again.
        prop->visible = false;
    }
    if (!Stage{181, 0, 7}.IsNow()) {
        map.SetObjectValueByName(kSecondProp, false);
    }
}

void AdjustCamp(TileMap& map) {
    if (Stage{217, 8, 15}.IsNow()) {
        HideNumbered<1, 5>(map);
    }
}

void AdjustShore(TileMap& map) {
    constexpr int kSortedQueue = 2602;
    for (const auto& model : map.models) {
        model->SetDepthTestRecursive(DepthTest::Always);
    }
    MakeStencil(map, kProp, kStencilQueue, 0);
    MakeStencil(map, kSecondProp, kStencilQueue, 0);
    const MapObject* third = map.FindObjectByName(kThirdProp);
    if (third != nullptr && third->childMap && !third->childMap->layers.empty()) {
        // Queue 2602 comes after the stencils' 2599, so the stencils are drawn first and this
        // layer is then tested against the depth they leave. Only the child map's first layer
        // takes part.
        third->childMap->layers.front().SetDepthTest(DepthTest::Less);
        third->childMap->layers.front().SetRenderQueue(kSortedQueue);
    }
}

void AdjustHarbour(TileMap& map) {
    for (TileMapLayer& layer : map.layers) {
        layer.SetDepthTest(DepthTest::LessEqual);
    }
    AdjustShore(map);
}

void AdjustFalls(TileMap& map) {
    constexpr std::size_t kWaterLayer = 3;
    MakeStencil(map, kProp, kStencilQueue, 0.0001f);
    if (map.layers.size() > kWaterLayer) {
        map.layers[kWaterLayer].SetDepthTest(DepthTest::Less);
    }
}

/// Only models are seen, in front of what the backdrop camera clears.
void AdjustSky(TileMap& map) {
    for (TileMapLayer& layer : map.layers) {
        layer.visible = false;
    }
    if (const auto backdrop = engine::SceneObject::Find(engine::Camera::kBackdropName)) {
        const auto camera = backdrop->GetComponent<engine::Camera>();
        camera->depth = -2;
        camera->clearFlags = engine::ClearFlags::SolidColor;
        // Has to come after ApplyMapProgressState has set the main camera to a solid colour, since
        // this replaces that setting; a clearing main camera would wipe out the backdrop.
        engine::Camera::Main()->clearFlags = engine::ClearFlags::Nothing;
    }
}

/// A name stands for itself and for its family: "harbour", "harbour1", "harbour2" and so on.
struct Adjustment {
    std::string_view name;
    void (*apply)(TileMap&);
};

// Names are compared whole, after the trailing digits are cut off. "mill" therefore does not catch
// "mill_yard", and an entry that itself ended in a digit could never match.
constexpr Adjustment kAdjustments[] = {
    {"shrine_of_dawn", HideDuring<Stage{155, 1, 1}>},
    {"shrine_of_noon", HideDuring<Stage{155, 2, 2}>},
    {"shrine_of_dusk", HideDuring<Stage{155, 3, 3}>},
    {"shrine_of_night", HideDuring<Stage{155, 4, 4}>},
    {"shrine_of_stars", HideDuring<Stage{155, 5, 5}>},
    {"shrine_of_embers", HideDuring<Stage{155, 6, 6}>},
    {"mill", AdjustMill},
    {"mill_yard", HideDuring<Stage{151, 5, 8}>},
    {"manor", HideDuring<Stage{182, 8, 15}>},
    {"gallery", HideAllProps},
    {"causeway", AdjustCauseway},
    {"belfry", HideNumbered<2, 13>},
    {"vault", AdjustVault},
    {"camp", AdjustCamp},
    {"cellar", HideProp},
    {"gatehouse", HideBothProps},
    {"watchroom", HideBothProps},
    {"quarry", HideDuring<Stage{138, 12, 15}>},
    {"attic", HideProp},
    {"mine_head", BlockUnless<Stage{206, 7, 14}, 48, 44>},
    {"mine_heart", HideUnless<Stage{206, 11, 14}>},
    {"mine_shaft", BlockUnless<Stage{206, 8, 14}, 42, 33>},
    {"sluice", SwitchPropOn},
    {"harbour", AdjustHarbour},
    {"shore", AdjustShore},
    {"falls", AdjustFalls},
    {"crypt", HideAllProps},
    {"sky", AdjustSky},
};

}  // namespace

bool TileMap::IsProgressInRange(int index, int min, int max) {
    const int value = GameMain::GetProgressValue(index);
    return value >= min && value <= max;
}

void TileMap::ApplyMapProgressState() {
    // Done for maps of every folder, before the early return, so that the next map undoes what
    // AdjustSky did to the main camera.
    if (const engine::CameraHandle camera = engine::Camera::Main()) {
        camera->clearFlags = engine::ClearFlags::SolidColor;
    }
    if (!mapName.starts_with(kSpecialFolder)) {
        return;
    }
    std::string_view family = std::string_view(mapName).substr(kSpecialFolder.size());
    // "maps/special/harbour2" becomes "harbour2" and then "harbour". For a name of digits alone
    // find_last_not_of gives npos, and npos + 1 wraps to 0, so the family is empty and matches no
    // entry.
    family = family.substr(0, family.find_last_not_of("0123456789") + 1);
    if (const auto* found = std::ranges::find(kAdjustments, family, &Adjustment::name);
        found != std::end(kAdjustments)) {
        found->apply(*this);
    }
}

}  // namespace ember
