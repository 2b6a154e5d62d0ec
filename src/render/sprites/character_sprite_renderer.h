#pragma once

#include <string_view>

#include "engine/graphics/material.h"
#include "engine/math/matrix.h"
#include "render/mirror_mode.h"

namespace ember {

class CharacterSprite;
struct SpriteFrame;

/// Draws one `CharacterSprite`: it owns the sprite's materials and turns its frames into meshes.
class CharacterSpriteRenderer {
public:
    /// Added to a facing: draws the figure upside down, as its reflection.
    static constexpr int kUpsideDown = 0x80;

    /// Keeps the textures, and nothing else, of earlier materials.
    void CreateMaterials(engine::Shader shader);
    void CreateDefaultMaterials() { CreateMaterials(engine::Shader::Paletted); }
    /// Shows a plain picture of the pack instead of an indexed sheet.
    void UseTexture(std::string_view name);
    void Release();

    // These go to both materials.
    void SetMainTexture(const engine::TextureHandle& texture);
    void SetPaletteTexture(const engine::TextureHandle& texture);
    void SetZTest(engine::DepthTest test);
    void SetZWrite(bool write);
    void SetOpacity(float opacity);

    void SetOffset(int x, int y);

    void DrawAnimated(const CharacterSprite& sprite, int frameSet, int facing, int counter, bool fast);
    /// `rotation` counts quarter turns clockwise, but 2 and 15 flip the figure upside down.
    void DrawPose(const CharacterSprite& sprite, int frameSet, int pose, int rotation);
    /// For the two graphics that are one whole picture.
    void DrawSpecial(const CharacterSprite& sprite);
    /// The upside-down form: turned over about x, then by `rollDegrees` about the view axis.
    static engine::Quat TurnedOverRotation(float rollDegrees);

    engine::MaterialHandle _material;
    engine::MaterialHandle _translucentMaterial;
    int _offsetX = 0;  ///< The anchor, in world units.
    int _offsetY = 0;
    engine::Vec3 _position{};       ///< Of the last draw. The owner may set its z.
    bool _translucentFeet = false;  ///< The lower cells show through, as in water or tall grass.
    int _mirrorMode = MirrorMode::kNone;
    float _rollAngle = 0;  ///< Degrees by which the upside-down form is turned.

private:
    void Place(const CharacterSprite& sprite, float lift, engine::Quat rotation);
    void DrawFrame(const SpriteFrame& frame);
    void DrawSingleImage(const SpriteFrame& frame, int partIndex);
    void DrawPart(const SpriteFrame& frame, int partIndex);
    void DrawFrameMesh(const SpriteFrame& frame);

    engine::Mat4 _transform{};
    engine::Mat4 _mirrorTransform = engine::kIdentityMatrix;
    engine::TextureHandle _plainTexture;
};

}  // namespace ember
