#pragma once

#include <optional>

#include "engine/graphics/shader.h"
#include "engine/math/color.h"
#include "engine/object/handle.h"
#include "engine/object/live_count.h"

namespace engine {

// Content and scripts store these four by number, so the values are fixed.
enum class BlendFactor {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    OneMinusSrcAlpha = 10,
};
enum class BlendOp { Add = 0, Subtract = 1, ReverseSubtract = 2 };
enum class DepthTest {
    Disabled = 0,
    Never = 1,
    Less = 2,
    Equal = 3,
    LessEqual = 4,
    Greater = 5,
    NotEqual = 6,
    GreaterEqual = 7,
    Always = 8,
};
enum class CullMode { Off = 0, Front = 1, Back = 2 };

/// How a draw meets what is already in the target.
struct RenderState {
    BlendFactor sourceBlend = BlendFactor::SrcAlpha;
    BlendFactor destinationBlend = BlendFactor::OneMinusSrcAlpha;
    std::optional<BlendFactor> sourceAlphaBlend;       ///< When empty, alpha blends like the colour.
    std::optional<BlendFactor> destinationAlphaBlend;  ///< Likewise.
    BlendOp blendOp = BlendOp::Add;
    DepthTest depthTest = DepthTest::LessEqual;
    bool depthWrite = true;
    CullMode cull = CullMode::Back;  ///< Only the model shaders obey it. Front faces wind clockwise.

    bool operator==(const RenderState&) const = default;
};

inline constexpr int kDefaultRenderQueue = 3000;

/// Everything that a material gives its shader. shader.h says which shader reads what.
struct MaterialProperties {
    int renderQueue = kDefaultRenderQueue;  ///< Lower queues are drawn first.
    RenderState state;
    Color color = kWhite;

    /// The depth that the draw tests and writes, 0 near to 1 far. The game calls it opacity; it is not alpha.
    float depth = 0.0f;

    TextureHandle mainTexture;  ///< None draws white; a destroyed one draws nothing.
    TextureHandle secondTexture;
    TextureHandle paletteTexture;  ///< 256 x 1.
    TextureHandle maskTexture;
    Vec2 mainTextureSize{};    ///< What texel UVs are divided by; zero stands for the texture's own size.
    Vec2 secondTextureSize{};  ///< Likewise for the second UV.
    Vec2 textureOffset{};

    Vec4 destinationRect{};  ///< Left, top, width, height in world units; the sprite hangs down from its top.
    Vec4 sourceRect{};       ///< Left, top, width, height in texels; a negative size mirrors.
    Vec4 maskRect{};         ///< x, y, width, height in 0..1 of the 960 x 540 picture, y up.

    Vec4 effectVector{};
    Vec4 effectVectorA{};
    Vec4 effectVectorB{};
    Vec4 screenVector{};
    Vec2 point{};
    float strength = 0.0f;

    /// The one free number: an effect's value, a part's value, a morph's blend or a layer's index.
    float value = 0.0f;

    float alpha = 1.0f;       ///< A display model's alpha, on top of the colour's.
    float partSwitch = 0.0f;  ///< Set on the parts of some map models.
};

/// A shader with its properties: a plain record, cheap enough to make for one draw.
/// It is read when a camera renders, not when the draw is queued.
class Material final : public Object, public MaterialProperties {
public:
    static MaterialHandle Create(Shader shader);

    /// A new material with the same name, shader, properties and queue.
    MaterialHandle Clone() const;

    Shader GetShader() const { return _shader; }

    /// Keeps the properties and puts the render queue back to its default.
    void SetShader(Shader shader);

private:
    void Dispose() override;

    Shader _shader = Shader::Flat;
    LiveCountEntry _live{&LiveCounts::materials};
};

}  // namespace engine
