#pragma once

namespace engine {

/// What a material draws. The numbers 0 to 50 are the template numbers that content and game tables store.
///
/// Every shader multiplies by Material::color. All but `Flat` leave out pixels whose alpha is 0. All but the tile
/// and model shaders draw at the one depth Material::depth. "Texel UV" is divided by Material::mainTextureSize;
/// v = 0 is the texture's row 0. A wave is (crests across the texture, amplitude, phase in turns), with the
/// amplitude in UV up to 1 and in texels above: A moves sideways, B up and down.
enum class Shader {
    Flat = 0,                ///< No texture. Alpha is the greater of the colour's alpha and `depth`.
    Textured = 1,            ///< Texel UV.
    TileLayer = 2,           ///< Texel UV from the top of a decoded file; depth is the vertex z. Leaves out
                             ///< pixels where `secondTexture` holds index 0 at the second UV. With a
                             ///< `paletteTexture`, the texture's alpha is an index into it, as for Paletted.
    TileLayerDepth = 3,      ///< As TileLayer, for layers that write depth.
    TileLayerPlain = 4,      ///< As TileLayer.
    TileLayerWaved = 5,      ///< As TileLayer, waved by `effectVectorA` and `effectVectorB`.
    Paletted = 6,            ///< Texel UV; the texture's alpha is an index into `paletteTexture`.
    WavedBoth = 8,           ///< As Textured, waved by `effectVectorA` and `effectVectorB`.
    WavedSideways = 9,       ///< As Textured, with `effectVector` as wave A.
    WavedUpright = 10,       ///< As Textured, with `effectVector` as wave B.
    Mosaic = 11,             ///< As Textured, in blocks that grow with `strength` (20 to 200).
    Warped = 12,             ///< As Textured, with `effectVector` as both waves.
    Sprite = 13,             ///< The unit quad, placed by `destinationRect` and `sourceRect`.
    SpriteStencil = 14,      ///< As Sprite, for marking depth.
    SpritePaletted = 15,     ///< As Sprite, through `paletteTexture`.
    SpritePalettedAlt = 16,  ///< As SpritePaletted.
    SpritePlain = 19,        ///< As Sprite.
    SpriteWaved = 20,        ///< As Sprite, waved by `effectVectorA` and `effectVectorB`.
    Text = 21,               ///< Glyph coverage times the vertex colour; texel UV, as the font's texture grows.
    Model = 22,              ///< True depth, face culling, vertex colour; UV 0..1 plus `textureOffset`.
    ModelMorphed = 23,       ///< As Model.
    ModelAlt = 24,           ///< As Model.
    ModelAltMorphed = 25,    ///< As Model.
    Part = 28,               ///< Display model part: UV 0..1, times `alpha`.
    PartGroup0 = 30,         ///< As Part. 30 + 2 x group (0 to 3), plus 1 to use vertex colours.
    PartGroup0Colored = 31,
    PartGroup1 = 32,
    PartGroup1Colored = 33,
    PartGroup2 = 34,
    PartGroup2Colored = 35,
    PartGroup3 = 36,
    PartGroup3Colored = 37,
    MapPart = 38,             ///< As Part.
    MapPartReplacement = 39,  ///< As Part, turned towards white by `value`.
    MapPartReplacementAlt = 40,
    PointBurst = 41,        ///< As Textured, streaked away from `point` by `value`.
    Glow = 42,              ///< As Textured, streaked away from the middle by `value`; drawn additively.
    Swirl = 43,             ///< As WavedBoth, twisted by `screenVector` (centre u, centre v, angle).
    PalettedDissolve = 44,  ///< As Paletted, times `maskTexture` laid over the screen at `maskRect`.
    Shifted = 45,           ///< As Textured, with what lies right of `screenVector.x` moved down by `screenVector.y`.
    ShiftedAlt = 46,        ///< As Textured, with what lies below `screenVector.y` moved right by `screenVector.x`.
    Ripple = 47,            ///< As Textured, in rings of height `effectVector.x`.
    Zoom = 48,              ///< As Textured, enlarged `effectVector.x` times about the middle.
    RippleRows = 49,        ///< As Textured, with rows swaying by `effectVector.x`.
    Slide = 50,             ///< As Textured, with alternate rows sliding apart by `effectVector.x`.
    Widget = 51,            ///< UV 0..1 with v up, plus `textureOffset`; shows decoded files upright.
    Board = 52,             ///< As Widget.
    Blit = 53,              ///< As Widget, keeping pixels whose alpha is 0.
    Particle = 54,          ///< As Widget, times the vertex colour.
    /// As TileLayer, for tiles whose pixels all fill their cell with full alpha: the sheet could leave none out, so
    /// it is not looked at.
    TileLayerWhole = 55,
};

inline constexpr int kShaderTemplateCount = 51;

/// The shader of a template number; throws std::out_of_range outside 0 to 50. Unnamed numbers draw as Textured.
Shader ShaderFromTemplate(int number);

}  // namespace engine
