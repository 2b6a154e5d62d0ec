#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/object/handle.h"
#include "field/models/map_model_points.h"
#include "render/display/display_model.h"
#include "render/sprite_2d.h"

namespace ember {

/// A display model chosen by number, as the battle stage shows its enemies: drawn at the figures' scale, with named
/// points on it where effects and moves aim.
class MapModel : public DisplayModel {
public:
    static constexpr float kScaleX = 2.25F;
    static constexpr float kScaleY = 1.95F;
    /// Points 1 to 5 are the anchors of kinds 0 to 4; point 0 is where the shadow lies.
    static constexpr int kPointCount = static_cast<int>(map_model_points::kNames.size());
    static constexpr int kNoLoad = -1;
    static constexpr int kRenderQueue = 2610;
    /// A model loaded when the animation before it ended stands in front of those loaded at once.
    static constexpr int kReloadedQueue = 2652;
    /// Every map model borrows its motions from this one: motion n is its animation n - 1, whose colour the model
    /// is drawn in.
    static constexpr std::string_view kSharedModelName = "models/enemies/motions.mdl";
    /// The shadow drawn under the model's first point.
    static constexpr std::string_view kOverlayTextureName = "battle/enemy_shadow.png";
    /// How the model is drawn: as it is, or through one of its replacement materials.
    enum class DrawMode { Normal = 0, MaterialA = 1, MaterialB = 2, Tinted = 3 };

    MapModel() = default;
    MapModel(const MapModel&) = delete;
    MapModel& operator=(const MapModel&) = delete;
    ~MapModel() override;

    /// The numbering of model files: some numbers share the file of another.
    static int RemapNumber(int number);
    /// The file that a model number loads, after the remapping.
    static std::string FileName(int number);

    /// Loads the shared motion model and the shadow; the first load does so by itself.
    static void CreateShared();
    static void ReleaseShared();
    static const DisplayModel* SharedModel() { return _sharedModel.get(); }

    /// False when the file cannot be loaded; the model then draws nothing.
    bool Load(int number);
    /// Loads that model once the current animation has ended.
    void RequestLoad(int number, int motion);

    void SetPositionOffset(int x, int y);
    /// A tile position, kept in pixels of eight to a tile.
    void SetTilePosition(int x, int y) { _tilePixel = {8 * x, 8 * y}; }
    glm::ivec2 GetTilePixel() const { return _tilePixel; }
    void SetOffset(int x, int y) { _offset = {x, y}; }

    /// The anchor of a kind (0 to 4) in picture pixels, with y upwards; a missing point falls back to the centre.
    std::optional<engine::Vec2> GetAnchor(int kind) const;

    int GetModelNumber() const { return _modelNumber; }

    /// Motions 8 and 10 fade the model away; the others loop until stopped.
    void PlayMotion(int motion);
    void StopMotion();
    bool IsMotionIdle() const { return _motionCounter == 0; }
    /// The motion that plays; 0 for none.
    int GetMotion() const { return _motion; }

    void Update();
    void Draw() override;
    void Release() override;
    /// The depth of every part; models 275 and 276 keep their additive and translucent parts out of it.
    void SetPartsValue(float value);
    /// The shadow under the model, while it has one.
    const Sprite2D* GetOverlay() const { return _overlay.get(); }

    /// The shadow's alpha; nothing without a shadow.
    void SetAlpha(float alpha);
    /// Normal drawing turns into tinted drawing while the tint is not white. Gives the colour back.
    engine::Color SetDrawMode(DrawMode mode, engine::Color colour);
    DrawMode GetDrawMode() const { return _drawMode; }
    /// The value of the first replacement material's effect.
    void SetMaterialValue(float value);
    void SetTint(float red, float green, float blue, float alpha);
    void SetTint255(int red, int green, int blue);
    engine::Color GetTint() const;

private:
    /// Draws the model in the colour of its motion's frame.
    void DrawInMotionColour(int frame);
    void DrawOverlay();

    static inline std::unique_ptr<DisplayModel> _sharedModel;
    static inline engine::TextureHandle _sharedOverlayTexture;

    int _modelNumber = kNoLoad;
    int _pendingNumber = kNoLoad;
    int _pendingMotion = kNoLoad;
    bool _pendingDone = false;
    glm::ivec2 _offset{};
    int _motion = 0;
    int _motionLength = 0;
    int _motionCounter = 0;
    glm::ivec2 _tilePixel{};
    DrawMode _drawMode = DrawMode::Normal;
    std::unique_ptr<Sprite2D> _overlay;
    /// Made at each load: two whitening ones, a plain one and the tint.
    engine::MaterialHandle _materialA;
    engine::MaterialHandle _materialB;
    engine::MaterialHandle _materialC;
    engine::MaterialHandle _materialD;
};

}  // namespace ember
