#pragma once

#include <memory>
#include <string_view>

#include "render/display/display_model.h"

namespace ember {

/// The holder through which scenes and battles show a display model. Each file is read only once, however many objects
/// show it. `Update`, `Draw`, `Release` and `GetEndFrame` accept an object without a model; all else throws then.
class DisplayObject {
public:
    /// A missing file is reported and gives false, and a model that draws nothing.
    bool CreateModel(std::string_view name, bool pointFilter = true);
    bool HasModel() const { return _model != nullptr; }
    DisplayModel& Model() const;
    void Release();

    /// Forgets the files that were read, and destroys the textures of their models.
    static void ReleaseModelCache();

    void Update();
    void Draw();

    void SetPosition(float x, float y) { Model().SetPosition(x, y); }
    engine::Vec2 GetScreenPosition() const { return Model().GetPosition(); }
    void SetWorldPosition(engine::Vec3 position) { Model().SetWorldPosition(position); }
    /// In world units.
    engine::Vec3 GetPosition() const { return Model().GetWorldPosition(); }
    void SetScale(float x, float y) { Model().SetScale(x, y); }
    void SetUniformScale(float scale) { Model().SetUniformScale(scale); }
    void SetScaleVector(engine::Vec3 scale) { Model().SetScaleVector(scale); }
    engine::Vec3 GetScale() const { return Model().GetScale(); }
    void SetRotation(float angle) { Model().SetRotation(angle); }

    void SetVisible(bool visible) { Model().SetVisible(visible); }
    bool IsVisible() const { return Model().IsVisible(); }
    void SetRenderQueue(int queue) { Model().SetRenderQueue(queue); }
    void SetOpacity(float opacity) { Model().SetOpacity(opacity); }
    void SetZTest(engine::DepthTest test) { Model().SetZTest(test); }
    const std::vector<engine::MaterialHandle>& GetMaterials() const { return Model().GetMaterials(); }
    void SetMaterial(int part, const engine::MaterialHandle& material) { Model().SetMaterial(part, material); }

    void SetLoop(bool loop) { Model().SetLoop(loop); }
    bool GetLoop() const { return Model().GetLoop(); }
    void SetPaused(bool paused) { Model().SetPaused(paused); }
    /// Pauses the model as it is, passing over whatever a kind of model does when told.
    void SetPausedFlag(bool paused) { Model().DisplayModel::SetPaused(paused); }
    bool IsPaused() const { return Model().IsPaused(); }
    void PlayAnimation(int number) { Model().PlayAnimation(number); }
    void PlayAnimationFrom(int number, bool loop) { Model().PlayAnimationFrom(number, loop); }
    void SetAnimationChecked(int number) { Model().SetAnimation(number); }
    void SetAnimationByName(std::string_view text) { Model().SetAnimationByName(text); }
    void SetAnimationIndex(int number) { Model().SetAnimationIndex(number); }
    int GetAnimationIndex() const { return Model().GetAnimationIndex(); }
    int GetAnimationCount() const { return Model().GetAnimationCount(); }
    const std::vector<DisplayModelAnimation>& GetAnimations() const { return Model().GetAnimations(); }
    void SetFrame(int frame) { Model().SetFrame(frame); }
    int GetFrame() const { return Model().GetFrame(); }
    int GetEndFrame() const { return _model ? _model->GetEndFrame() : 0; }
    bool IsAnimationDone() const { return Model().IsAnimationDone(); }

private:
    std::unique_ptr<DisplayModel> _model;
};

}  // namespace ember
