// Models that play once and vanish.

#include "script/scene/one_shot_model_list.h"

#include "render/display/display_model.h"

namespace ember {

// Keeps a list of models that are spawned with an animation, stepped and drawn by UpdateAll, and
// dropped once that animation reports done. Spawn adds a model only after it has loaded and been
// set up, so the list holds no failed entries. Release is called on a model before its owner
// destroys it, both when it finishes and in Clear.
OneShotModelList::OneShotModelList() = default;

OneShotModelList::~OneShotModelList() {
    Clear();
}

void OneShotModelList::Spawn(std::string_view name, int queue, int animation, int frame, bool loop, float x, float y,
                             float scaleX, float scaleY) {
    auto model = std::make_unique<DisplayModel>();
    if (!model->LoadByName(name, true)) {
        return;
    }
    model->SetRenderQueue(queue);
    model->SetPosition(x, y);
    model->SetScale(scaleX, scaleY);
    model->PlayAnimation(animation);
    model->SetFrame(frame);
    model->SetLoop(loop);
    model->SetVisible(true);
    _models.push_back(std::move(model));
}

void OneShotModelList::UpdateAll() {
    // Every model present at the start is visited once, whatever was dropped before it.
    std::erase_if(_models, [](const std::unique_ptr<DisplayModel>& model) {
        model->UpdateAnimation();
        model->Draw();
        // Tested after the draw, so a model is still drawn on the frame its animation ends.
        if (!model->IsAnimationDone()) {
            return false;
        }
        model->SetVisible(false);
        model->Release();
        return true;
    });
}

void OneShotModelList::Clear() {
    for (const auto& model : _models) {
        model->Release();
    }
    _models.clear();
}

}  // namespace ember
