// The army battles' sprites chosen by picture number, and the quad that both kinds of battle sprite draw with.

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "render/images/palette_image.h"
#include "render/materials/material_library.h"
#include "render/quad_mesh.h"
#include "render/screen_manager.h"
#include "render/sprites/battle_sprites.h"
#include "render/sprites/character_sprite.h"

namespace ember {
namespace {

constexpr int kTile = 8;
constexpr int kSheetColumns = 16;
constexpr float kTexelInset = 0.25f;
// One queue step for every 8 pixels of y.
constexpr float kQueueSlope = 0.125f;
constexpr int kPaletteTextureWidth = 256;
/// Battle sprites keep their meshes under keys of this frame set in the figures' cache.
constexpr int kBattleSpriteKeyBase = 0xFF0000;

/// Where picture n of sheet B, or n - 64 of sheet A, takes the tile of row r and column c from.
struct TileLayout {
    // The defaults describe a 16 x 16 picture. Each half size is the tile count times 8, halved,
    // which centres the mesh on the sprite's position.
    int columns = 2;
    int rows = 2;
    int halfWidth = 8;
    int halfHeight = 8;
};

// Must agree with TileOf, whose step tables for pictures 24, 26 and 28 hold exactly four rows.
TileLayout LayoutOf(int image) {
    if (image >= BattleSprite::kFirstSheetAImage) {
        return {};
    }
    if (image == 24 || image == 26 || image == 28) {
        return {.columns = 2, .rows = 4, .halfWidth = 8, .halfHeight = 16};
    }
    if (image == 48 || image == 50) {
        return {.columns = 4, .rows = 4, .halfWidth = 16, .halfHeight = 16};
    }
    return {};
}

/// Column and row of the sheet's tile.
glm::ivec2 TileOf(int image, int row, int column) {
    if (image >= BattleSprite::kFirstSheetAImage) {
        const int n = image - BattleSprite::kFirstSheetAImage;
        // The four tiles lie side by side in one sheet row, the picture's lower half after its
        // upper. Image 69 has n = 5, so its tiles are columns 4 to 7 of row 1.
        return {4 * n % kSheetColumns + 2 * row + column, 4 * n / kSheetColumns};
    }
    // Eight pictures share a band two tiles high: image 9 gives a = 2 and b = 2.
    const int a = 2 * image % kSheetColumns;
    const int b = 2 * (2 * image / kSheetColumns);
    if (image == 24 || image == 26 || image == 28) {
        // The picture's rows are scattered along the sheet, and the lower two may wrap into the
        // next sheet row. For image 26, a = 4 and b = 6: row 0 starts at tile (4, 6), while row 2
        // reaches 4 + 12 = 16 and so starts at (0, 7).
        constexpr std::array kStep{0, 2, 12, 14};
        constexpr std::array kRowStep{0, 0, 12, 12};
        const int tile = a + kStep[static_cast<std::size_t>(row)] + column;
        return {tile % kSheetColumns, b + (a + kRowStep[static_cast<std::size_t>(row)]) / kSheetColumns};
    }
    if (image >= 29 && image <= 38) {
        // These pictures are four tiles in a line. An odd one lies directly beneath the even one
        // before it: image 30 takes columns 12 to 15 of row 6, and image 31 the same columns of
        // row 7.
        return image % 2 != 0 ? glm::ivec2(a + 2 * row + column - 2, b + 1) : glm::ivec2(a + 2 * row + column, b);
    }
    return {a + column, b + row};
}

}  // namespace

// ---- The quad.

void BattleSpriteQuad::Initialize(bool ownPalette) {
    Release();
    material = MaterialLibrary::CreateMaterial(engine::Shader::Paletted);
    MaterialLibrary::ApplyDefaults(material);
    MaterialLibrary::SetCull(material, engine::CullMode::Off);
    MaterialLibrary::SetZTest(material, engine::DepthTest::LessEqual);
    // The quads leave nothing in the depth buffer, so among themselves the render queue decides
    // which one covers another.
    MaterialLibrary::SetZWrite(material, false);
    material->renderQueue = kDefaultQueue;
    // Without its own palette the quad has no palette texture: the user must supply one through
    // SetPaletteTexture and must not call SetPaletteColors.
    if (ownPalette) {
        paletteTexture = engine::Texture::Create(kPaletteTextureWidth, 1);
        // Neighbouring entries are unrelated colours, so they must not be blended.
        paletteTexture->filterMode = engine::FilterMode::Point;
        paletteTexture->Apply();
        MaterialLibrary::SetPaletteTexture(material, paletteTexture);
    }
}

void BattleSpriteQuad::Release() {
    engine::DestroyNow(material);
    engine::DestroyNow(paletteTexture);
}

void BattleSpriteQuad::SetTexture(const engine::TextureHandle& texture) {
    // A null handle keeps the texture that is already set.
    if (texture) {
        MaterialLibrary::SetMainTexture(material, texture);
    }
}

void BattleSpriteQuad::SetPaletteTexture(const engine::TextureHandle& texture) {
    MaterialLibrary::SetPaletteTexture(material, texture);
}

void BattleSpriteQuad::SetPositionF(float screenX, float screenY) {
    // The origin moves to the screen's centre and y turns upward. The casts drop the fraction
    // toward zero, so 3.7 becomes 3 and -3.7 becomes -3.
    x = static_cast<int>(screenX - kScreenCentreX);
    y = static_cast<int>(kScreenCentreY - screenY);
}

// Takes at most as many colours as the texture is wide. Pixels beyond the span keep what they
// held.
void BattleSpriteQuad::SetPaletteColors(std::span<const engine::Color32> colors) {
    for (std::size_t entry = 0; entry < colors.size(); ++entry) {
        paletteTexture->SetPixel(static_cast<int>(entry), 0, colors[entry]);
    }
    paletteTexture->Apply();
}

void BattleSpriteQuad::AddTile(engine::Mesh& mesh, float left, float top, int tileColumn, int tileRow, bool flipX,
                               bool flipY) {
    const int flags = (flipX ? DrawFlags::kFlipX : 0) | (flipY ? DrawFlags::kFlipY : 0);
    // Tile (7, 1) starts at texel (56, 8).
    const engine::Rect texels{static_cast<float>(tileColumn * kTile), static_cast<float>(tileRow * kTile), kTile,
                              kTile};
    AddQuad(mesh, {left, top, left + kTile, top - kTile}, QuadEdges::Texels(texels, flags, kTexelInset));
}

engine::MeshHandle& BattleSpriteQuad::CachedMesh(int key) {
    // Looking up a new key inserts an empty handle. The reference survives later insertions, but
    // not CharacterSprite::ReleaseAll, which clears the map.
    return CharacterSprite::_meshCache[key];
}

void BattleSpriteQuad::Draw(const engine::MeshHandle& mesh) {
    // The scale applies to the mesh but not to x and y: a 16-pixel picture covers 36 units around
    // the unscaled position.
    transform =
        engine::TrsMatrix({static_cast<float>(x), static_cast<float>(y), 0}, engine::kNoRotation, {kScale, kScale, 1});
    ScreenManager::DrawMesh(mesh, transform, material);
}

// ---- The sprite.

BattleSprite::BattleSprite() {
    Reset();
}

BattleSprite::~BattleSprite() {
    _quad.Release();
}

// Picture, palette number, orientation and render queue keep their values.
void BattleSprite::Reset() {
    _quad.Release();
    _position = {};
    _visible = true;
}

// SetImage makes the quad that Rebuild needs, so it comes first. Rebuild then draws at once, with
// the upright flag and render queue set earlier.
void BattleSprite::Setup(int image, int palette, bool facing, float x, float y) {
    SetImage(image);
    SetPalette(palette);
    _position = {x, y};
    _facing = facing;
    Rebuild();
}

void BattleSprite::SetImage(int image) {
    _image = image;
    _sheet = BattleOverlaySprite::GetSheet(image >= kFirstSheetAImage);
    // The quad is made on first use and kept when the picture changes. A queue requested before
    // that is applied here.
    if (!_quad.IsMade()) {
        _quad.Initialize(true);
        _quad.material->renderQueue = _renderQueue != 0 ? _renderQueue : BattleSpriteQuad::kDefaultQueue;
    }
    if (_sheet != nullptr) {
        _quad.SetTexture(_sheet->GetIndexTexture());
    }
}

void BattleSprite::SetPalette(int palette) {
    // Palette 0 becomes row 30, the first of the second file; 90 wraps round to row 0.
    _palette = (palette + kPaletteOffset) % BattlePaletteSet::kPaletteCount;
}

void BattleSprite::SetRenderQueue(int queue) {
    _renderQueue = queue;
    if (_quad.IsMade()) {
        _quad.material->renderQueue = queue;
    }
}

int BattleSprite::GetRenderQueue() const {
    // Once the quad exists this is the queue in use, which may come from the sprite's y rather
    // than from SetRenderQueue.
    return _quad.IsMade() ? _quad.material->renderQueue : _renderQueue;
}

int BattleSprite::MeshKey(int image, bool facing, bool upright) {
    // The two low bits hold the orientation: image 5, facing and upright, gives 0xFF002B. Images
    // must stay below 8192, or their bits run into the base.
    return kBattleSpriteKeyBase | image << 3 | (upright ? 2 : 0) | (facing ? 1 : 0);
}

void BattleSprite::Rebuild() {
    const BattlePaletteSet* set = GetPaletteSet();
    if (!_quad.IsMade() || !_visible || set == nullptr || _sheet == nullptr) {
        return;
    }
    // A sprite lower on the screen gets a higher queue and is drawn over those behind it: y = 80
    // gives 2650 + 10 = 2660.
    _quad.material->renderQueue = _renderQueue != 0
                                      ? _renderQueue
                                      : BattleSpriteQuad::kDefaultQueue + static_cast<int>(_position.y * kQueueSlope);
    // Written on each call, so a changed palette number or a new current set shows at the next
    // draw.
    _quad.SetPaletteColors(set->Get(_palette));
    _quad.SetPositionF(_position.x, _position.y);
    engine::MeshHandle& mesh = BattleSpriteQuad::CachedMesh(MeshKey(_image, _facing, _upright));
    // The mesh holds neither position nor palette, so sprites with the same picture and
    // orientation can share it.
    if (!mesh) {
        mesh = ScreenManager::CreateMesh();
        const TileLayout layout = LayoutOf(_image);
        for (int row = 0; row < layout.rows; ++row) {
            for (int column = 0; column < layout.columns; ++column) {
                // Mirroring needs both halves: the tiles swap places here, and AddTile flips the
                // pixels within each. With two columns, column 0 then goes to the right, at left =
                // 0 instead of -8.
                const int placeColumn = _facing ? column : layout.columns - 1 - column;
                const int placeRow = _upright ? row : layout.rows - 1 - row;
                const glm::ivec2 tile = TileOf(_image, row, column);
                BattleSpriteQuad::AddTile(*mesh, static_cast<float>(-layout.halfWidth + kTile * placeColumn),
                                          static_cast<float>(layout.halfHeight - kTile * placeRow), tile.x, tile.y,
                                          !_facing, !_upright);
            }
        }
        FinishQuads(*mesh);
    }
    _quad.Draw(mesh);
}

}  // namespace ember
