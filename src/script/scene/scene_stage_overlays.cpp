// What the stage draws for commands: the objects of a volley, the stage's tint and the layers behind it.

#include "engine/math/color.h"
#include "render/display/display_object.h"
#include "render/screen_manager.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// Drawn over the stage's figures and under the fades.
constexpr int kScreenTintQueue = 2615;

void ReleaseObject(std::unique_ptr<DisplayObject>& object) {
    if (object) {
        object->Release();
        object.reset();
    }
}

}  // namespace

void SceneStage::UpdateEffectGrid() {
    for (auto& row : _effectGrid) {
        for (auto& object : row) {
            if (object && object->HasModel()) {
                object->Update();
                object->Draw();
            }
        }
    }
}

void SceneStage::DrawScreenTint() const {
    if (_screenTintOn) {
        ScreenManager::FillScreenColor(kScreenTintQueue, engine::ToColor32(_screenTint));
    }
}

void SceneStage::ReleaseBackgroundEffect() {
    ReleaseObject(_backgroundBack);
    ReleaseObject(_backgroundFront);
    // The next backdrop loads its models again, even one of the same kind.
    _backdropKind = 0;
}

}  // namespace ember
