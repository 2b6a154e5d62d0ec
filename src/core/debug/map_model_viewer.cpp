/*
 * Runs a small scene of one tile map and a few models as a state machine that handles one step a
 * frame. Update deals with the current step first and then calls UpdateScene, so the scene keeps
 * moving and drawing under both fades. The map and the models are owned here from the Load step
 * until Release; a null pointer means not loaded, and UpdateScene and Release test for it.
 */
#include "core/debug/map_model_viewer.h"

#include "core/game_main.h"
#include "engine/input/input.h"
#include "field/models/map_model.h"
#include "field/tilemap/tile_map.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

/// The map's view stands a little left of its middle.
constexpr int kScrollLeftOfCentre = 6;

struct ModelPlace {
    int number;
    int x;
    int y;
};
constexpr ModelPlace kModels[] = {{1, 50, 100}, {2, 50, 150}, {3, 50, 200}};

}  // namespace

MapModelViewer::MapModelViewer() = default;

MapModelViewer::~MapModelViewer() {
    Release();
}

void MapModelViewer::Update() {
    switch (_step) {
        case Step::Load:
            LoadMap();
            CreateModels();
            ScreenManager::FadeInFromBlack(kFadeLength);
            _step = Step::FadingIn;
            break;
        case Step::FadingIn:
            if (ScreenManager::IsFadeDone()) {
                _step = Step::Showing;
            }
            break;
        case Step::Showing:
            CheckKey();
            break;
        // Lasts a single frame, so the fade is started once and not restarted while FadingOut
        // waits for it.
        case Step::Leaving:
            ScreenManager::FadeOutToBlack(kFadeLength);
            _step = Step::FadingOut;
            break;
        case Step::FadingOut:
            // The step stays at FadingOut after the release, so HasScene is what keeps a later
            // call from ending the battle flow a second time.
            if (ScreenManager::IsFadeDone() && HasScene()) {
                Release();
                GameMain::EndBattleFlow();
            }
            break;
    }
    UpdateScene();
}

void MapModelViewer::LoadMap() {
    _tileMap = std::make_unique<TileMap>();
    _tileMap->Load(kMapName, TileMap::kByName);
    _tileMap->FinishLoading();
    // The size is read only after FinishLoading. A mapWidth of 40 gives a scroll x of 40 / 2 - 6 =
    // 14.
    _tileMap->SetScroll(_tileMap->mapWidth / 2 - kScrollLeftOfCentre, _tileMap->mapHeight / 2, 0, 0);
}

void MapModelViewer::CreateModels() {
    _models = std::make_unique<std::vector<std::unique_ptr<MapModel>>>();
    for (const ModelPlace& place : kModels) {
        AddModel(place.number, place.x, place.y);
    }
}

// The list must exist already; CreateModels makes it before it adds the first model.
void MapModelViewer::AddModel(int number, int x, int y) {
    auto model = std::make_unique<MapModel>();
    model->Load(number);
    model->SetPositionOffset(x, y);
    _models->push_back(std::move(model));
}

void MapModelViewer::UpdateScene() {
    if (!_tileMap) {
        return;
    }
    _tileMap->Update();
    if (!_models) {
        return;
    }
    for (const std::unique_ptr<MapModel>& model : *_models) {
        // The tint goes through the model's own setter, which also picks the drawing that suits it.
        const engine::Color tint = model->GetTint();
        model->SetTint(tint.r, tint.g, tint.b, tint.a);
        model->Update();
        model->Draw();
    }
}

void MapModelViewer::CheckKey() {
    if (engine::Input::IsKeyPressed(engine::Key::B)) {
        _step = Step::Leaving;
    }
}

void MapModelViewer::Release() {
    if (_tileMap) {
        _tileMap->Dispose();
        _tileMap.reset();
    }
    if (!_models) {
        return;
    }
    for (const std::unique_ptr<MapModel>& model : *_models) {
        model->Release();
    }
    _models.reset();
}

}  // namespace ember
