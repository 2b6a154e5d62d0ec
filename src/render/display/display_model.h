#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "render/display/display_model_animation.h"
#include "render/mirror_mode.h"
#include "render/virtual_screen.h"

namespace ember {

class DisplayModel;
class DisplayModelPreload;

struct DisplayModelTextureEntry {
    std::string path;  ///< Its name in the screen manager's cache.
    engine::TextureHandle texture;
};

/// Names one group of a model's parts. It lasts until that model is released or loaded again.
struct DisplayModelPartHandle {
    void SetHidden(bool hidden) const;
    float GetAlpha() const;

    int groupId = 0;
    std::string name;
    DisplayModel* model = nullptr;
};

/// An animated picture made of textured quads: an enemy or an effect. Main thread only.
///
/// Its owner calls `UpdateAnimation` and `Draw` once a frame. Without a file it draws nothing and has no frames.
class DisplayModel {
public:
    DisplayModel() = default;
    DisplayModel(const DisplayModel&) = delete;
    DisplayModel& operator=(const DisplayModel&) = delete;
    virtual ~DisplayModel() = default;

    // ---- Loading. A loaded model is visible, loops animation 0 and stands in the middle of the screen.

    /// An entry of the pack. False when there is none; a malformed one is a DataError.
    /// `pointFilter` keeps even the smooth parts sharp.
    virtual bool LoadByName(std::string_view name, bool pointFilter);
    /// Textures are looked for beside the model's name.
    virtual bool LoadFromBytes(engine::ByteView file, bool pointFilter);
    virtual void AfterLoad() {}

    /// Ends the model's use, and leaves its textures in the cache.
    virtual void Release();
    /// The same, but it keeps its name and gives its textures back.
    virtual void Unload();
    /// Takes its textures out of the cache, whoever else uses them.
    virtual void ReleaseTextures();

    /// Reads a model in the background, for the next `LoadByName` of that name. Null when there is no such file.
    static std::shared_ptr<DisplayModelPreload> Preload(std::string_view name);
    static std::shared_ptr<DisplayModelPreload> FindPreload(std::string_view name);
    /// Null forgets them all.
    static void RemovePreload(const std::shared_ptr<DisplayModelPreload>& preload);

    static std::string MakeTexturePath(std::string_view modelName, std::string_view textureName);

    // Set around a load.
    static inline engine::Shader defaultPartTemplate = engine::Shader::Part;  ///< For template groups of 4 and more.
    static inline bool mapPartSwitch = false;  ///< Given to the parts of `Shader::MapPart`. Every load clears it.
    static inline int animationFilter = DisplayModelData::kAllAnimations;

    // ---- Placement, in points of the virtual screen unless it says otherwise.

    virtual void SetPosition(float x, float y);
    virtual void SetPosition(float x, float y, float z);
    void SetPosition(engine::Vec2 point) { SetPosition(point.x, point.y); }
    virtual engine::Vec2 GetPosition() const { return WorldToScreen(_position); }
    void SetWorldPosition(engine::Vec3 position);
    engine::Vec3 GetWorldPosition() const { return _position; }
    void SetScale(float x, float y) { SetScaleVector({x, y, _scale.z}); }
    void SetScale(engine::Vec2 scale) { SetScale(scale.x, scale.y); }
    void SetUniformScale(float scale) { SetScale(scale, scale); }
    void SetScaleVector(engine::Vec3 scale);
    engine::Vec3 GetScale() const { return _scale; }
    /// Degrees, anticlockwise.
    void SetRotation(float angle);
    float GetRotation() const { return _angle; }
    /// Sets the `MirrorMode`.
    void SetUserValue(int mirrorMode) { _mirrorMode = mirrorMode; }
    int GetUserValue() const { return _mirrorMode; }
    /// The box around the origin and the first frame that was drawn, at the scale of that time, with y up.
    const engine::Rect& GetBounds() const { return _bounds; }

    // ---- Looks.

    void SetVisible(bool visible) { _visible = visible; }
    bool IsVisible() const { return _visible; }
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    int GetRenderQueue() const { return _renderQueue; }
    void SetAlpha(float alpha);
    float GetAlpha() const { return _alpha; }
    /// The depth of every part, which each then also writes.
    virtual void SetOpacity(float opacity);
    /// The same, but additive and translucent parts do not write it.
    void SetOpacityAutoDepth(float opacity);
    void SetZTest(engine::DepthTest test);

    // ---- Animation: one frame for each update.

    virtual void UpdateAnimation();
    virtual void SetPaused(bool paused) { _paused = paused; }
    bool IsPaused() const { return _paused; }
    void SetLoop(bool loop) { _loop = loop; }
    bool GetLoop() const { return _loop; }

    /// Shows that animation's first frame. An unknown number changes nothing.
    void SetAnimation(int number);
    /// Its first frame comes with the next update. Returns the number, limited to those that exist.
    int PlayAnimation(int number);
    /// Its first frame shows at once.
    void PlayAnimationFrom(int number, bool loop);
    /// Goes on in another animation at the same frame.
    void SwitchAnimation(int number, bool loop);
    /// The first animation whose name contains the text, if any.
    void SetAnimationByName(std::string_view text);
    void PlayAnimationByName(std::string_view text);
    /// Follows when the current animation, and those queued before, have ended.
    void QueueAnimation(int number) { _animationRequests.push_back(number); }
    /// Neither checks nor rewinds.
    void SetAnimationIndex(int number) { _currentAnimation = number; }
    int GetAnimationIndex() const { return _currentAnimation; }
    int GetAnimationCount() const { return static_cast<int>(_animations.size()); }
    const std::vector<DisplayModelAnimation>& GetAnimations() const { return _animations; }

    int GetFrame() const;
    /// The number of frames.
    int GetEndFrame() const;
    void SetFrame(int frame);
    /// The last frame is showing.
    bool IsAnimationDone() const { return GetEndFrame() == GetFrame() + 1 || _animations.empty(); }
    /// The latest update went past the last frame.
    bool HasAnimationEnded() const { return _animationDone; }

    // ---- Drawing.

    virtual void Draw();
    /// Draws the normally blended parts with another material, as it stands now. Neither this nor the next
    /// heeds visibility, alpha, hidden parts or mirroring.
    void DrawWithMaterial(const engine::MaterialHandle& replacement, bool copies = false);
    /// Here the other parts take the replacement's alpha too.
    void DrawWithMaterialCopies(const engine::MaterialHandle& replacement);

    // ---- Parts and tracks.

    /// Null when no part has that name.
    const DisplayModelPartHandle* FindPartHandle(std::string_view name) const;
    void SetGroupColor(const DisplayModelPartHandle& group, float red, float green, float blue);
    void SetGroupAlpha(const DisplayModelPartHandle& group, float alpha);
    float GetGroupAlpha(const DisplayModelPartHandle& group) const;
    void SetGroupVisible(const DisplayModelPartHandle& group, bool visible);
    /// Where the group's first quad of the very first frame lies on the screen, for a model that was not moved.
    engine::Rect GetGroupRect(const DisplayModelPartHandle& group) const;
    void ReplaceTexture(int textureIndex, const engine::TextureHandle& texture);

    /// The first key of that track of the current animation, or null. It lasts as long as a part handle.
    const DisplayModelKey* FindTrackKey(std::string_view name) const;

    /// The materials of the current frame's first and second sub-mesh, if it has them.
    engine::MaterialHandle GetCurrentMaterial() const { return MaterialOfSubMesh(0); }
    engine::MaterialHandle GetSecondMaterial() const { return MaterialOfSubMesh(1); }
    /// The colour of the current frame's first vertex; white without one.
    engine::Color GetCurrentVertexColor() const;

    /// One for each part.
    const std::vector<engine::MaterialHandle>& GetMaterials() const { return _materials; }
    void SetMaterial(int partIndex, const engine::MaterialHandle& material);
    const std::vector<DisplayModelPart>& GetParts() const { return _parts; }
    const std::vector<DisplayModelTextureEntry>& GetTextures() const { return _textures; }

    const std::string& GetName() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

private:
    void Load(std::shared_ptr<const DisplayModelData> data, DisplayModelPreload* preload, bool pointFilter);
    void ResetState();
    void ReleaseGeometry();
    void UnloadTextures(bool force);
    engine::MaterialHandle MakeMaterial(const DisplayModelPart& part, bool pointFilter) const;

    DisplayModelAnimation& CurrentAnimation();
    const DisplayModelAnimation& CurrentAnimation() const;
    const DisplayModelFrame& CurrentSubMeshes() const;
    std::optional<int> FindAnimation(std::string_view text) const;
    engine::MaterialHandle MaterialOfSubMesh(std::size_t slot) const;

    const engine::Mat4& ModelMatrix();
    void ComputeBounds();
    void DrawSubMesh(const DisplayModelSubMesh& subMesh, const engine::MeshHandle& mesh,
                     const engine::MaterialHandle& material, engine::Mat4& matrix);

    std::string _name;
    std::shared_ptr<const DisplayModelData> _data;
    std::vector<DisplayModelTextureEntry> _textures;
    std::vector<DisplayModelPart> _parts;
    std::vector<engine::MaterialHandle> _materials;
    std::vector<DisplayModelPartHandle> _partHandles;

    std::vector<DisplayModelAnimation> _animations;
    std::deque<int> _animationRequests;
    int _currentAnimation = 0;
    bool _loop = false;
    bool _paused = false;
    bool _animationDone = false;

    engine::Vec3 _position{};
    engine::Vec3 _scale{};
    float _angle = 0;
    bool _transformDirty = false;
    engine::Mat4 _modelMatrix = engine::kIdentityMatrix;
    int _mirrorMode = MirrorMode::kNone;
    engine::Mat4 _mirrorMatrix = engine::kIdentityMatrix;
    engine::Rect _bounds;
    bool _boundsComputed = false;

    int _renderQueue = 0;
    bool _visible = false;
    float _alpha = 0;
};

}  // namespace ember
