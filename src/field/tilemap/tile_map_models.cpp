// The 3D models that a map's layers name: loading, placing as the view scrolls, and the per-frame step.

#include <ranges>

#include <fmt/format.h>

#include "core/game_main.h"
#include "engine/platform/errors.h"
#include "field/models/model_object.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/tile_map.h"

namespace ember {
namespace {

using namespace map_files;

/// Map models stand 36 pixels to a unit, turned so that the model's z axis is the screen's up.
constexpr float kModelScale = 36;
constexpr float kCoveringScale = 18;
constexpr float kModelTurn = 90;
constexpr int kHighModelQueue = 2900;
constexpr float kModelDepth = 10;
constexpr float kRaisedParallaxLift = 40;
constexpr int kHalfScreenWidth = kScreenWidth / 2;
constexpr int kHalfScreenHeight = kScreenHeight / 2;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

}  // namespace

// Raises the caller's topQueue by 2 for each model, so that models named by later layers get
// higher queues: from 100, the first is at 102 and the next at 104, if no layer raises it in
// between.
void TileMap::AddLayerModel(const std::string& name, int& topQueue) {
    auto model = std::make_shared<ModelObject>();
    model->SetSourceName(name);
    // A model's own load may change the class-wide default; the map's models keep the one they found.
    const bool depthWrite = ModelObject::DefaultDepthWrite;
    const bool loaded = model->Load(std::string(kModelFolder) + name);
    // Put back before the result is looked at, so that a load that returns false leaves the
    // default alone too.
    ModelObject::DefaultDepthWrite = depthWrite;
    if (!loaded) {
        throw engine::DataError(fmt::format("there is no model '{}'", name));
    }
    if (model->HasCameraMotion()) {
        model->SetCameraMotion(1, 0);
    }
    model->SetScale(kModelScale, kModelScale, kModelScale);
    model->SetRotation(kModelTurn, 0, 0);
    topQueue += 2;
    model->SetRenderQueueRecursive(topQueue);
    if (name == kCoveringModel) {
        model->SetScale(kCoveringScale, kCoveringScale, kCoveringScale);
        model->BuildGrid(mapWidth, mapHeight);
    }
    if (Contains(name, kHighQueueMarker)) {
        // Replaces the queue given above with a fixed one; topQueue stays raised for the models
        // that follow.
        model->SetRenderQueueRecursive(kHighModelQueue);
    }
    models.push_back(std::move(model));
}

// The world's origin is the middle of the screen with y upwards, while the view counts from the
// map's top-left corner with y downwards, hence the opposite signs. With half a screen of 200, a
// map 1000 wide and viewX at 300, centreX is -200 - 300 + 500 = 0: the map's middle is in the
// middle of the screen.
void TileMap::PlaceModels(int parallaxX, int parallaxY) {
    const auto centreX = static_cast<float>(-kHalfScreenWidth - viewX + mapWidth / 2 + _modelOffsetX);
    const auto centreY = static_cast<float>(viewY - mapHeight / 2 + kHalfScreenHeight);
    const auto px = static_cast<float>(parallaxX);
    const auto py = static_cast<float>(parallaxY);
    for (const auto& model : models) {
        const engine::Vec2 base = model->GetBaseOffset() + engine::Vec2(centreX, centreY);
        switch (model->GetPlacement()) {
            case ModelPlacement::WithMap:
                model->SetPosition(base.x, base.y, kModelDepth);
                break;
            case ModelPlacement::Parallax:
                model->SetPosition(base.x - px, base.y - py, kModelDepth);
                break;
            // Here and in the next case the vertical parallax counts the other way: a py of 10
            // lowers a Parallax model by 10, but raises this one by 50 and the next by 10.
            case ModelPlacement::ParallaxRaised:
                model->SetPosition(base.x - px, base.y + py + kRaisedParallaxLift, kModelDepth);
                break;
            case ModelPlacement::ParallaxRising:
                model->SetPosition(base.x - px, base.y + py, kModelDepth);
                break;
            // Keeps the position that it was last given, so scrolling does not move it.
            case ModelPlacement::OnScreen:
                break;
        }
    }
}

void TileMap::UpdateModels() {
    // A stopped model, or one behind the quit question, stands still but is still drawn.
    const bool moving = updateModels && !GameMain::IsQuitDialogOpen();
    for (const auto& model : models) {
        if (moving) {
            model->Update();
        }
        model->Draw();
    }
}

// Runs the models ahead without drawing them, whatever updateModels says; no frames, or a negative
// number, does nothing.
void TileMap::StepModels(int frames) {
    for (const auto& model : models) {
        for (int step = 0; step < frames; ++step) {
            model->Update();
        }
    }
}

// Places the child's models by this map's view, with x and y in map pixels from the top left.
// Their base offsets and placements are not used, and the queue stays changed afterwards. Each
// call also steps the models, so two calls in a frame run them at double speed.
void TileMap::DrawContainerModels(const TileMap& child, int x, int y, int queue) const {
    const auto worldX = static_cast<float>(-kHalfScreenWidth - viewX + child.mapWidth / 2 + x);
    const auto worldY = static_cast<float>(viewY - child.mapHeight / 2 + kHalfScreenHeight - y);
    for (const auto& model : child.models) {
        model->SetRenderQueueRecursive(queue);
        model->SetPosition(worldX, worldY, 0);
        model->Update();
        model->Draw();
    }
}

ModelObject* TileMap::FindModelByName(std::string_view name) const {
    const auto found = std::ranges::find(models, name, [](const auto& model) { return model->GetSourceName(); });
    return found == models.end() ? nullptr : found->get();
}

// The change may alter a model but must not add or remove any, which would upset the loop over the
// list.
void TileMap::ForModelsNamed(std::string_view name, const std::function<void(ModelObject&)>& change) const {
    for (const auto& model : models) {
        if (model->GetSourceName() == name) {
            change(*model);
        }
    }
}

void TileMap::UnloadModels() {
    for (const auto& model : models) {
        model->Unload();
    }
    models.clear();
}

}  // namespace ember
