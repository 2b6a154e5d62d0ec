/*
 * Turns a figure's frames into textured quads and draws them with one of two materials, an
 * ordinary one and a translucent one for the feet. Each draw call first has `Place` set the
 * position and transform, then picks a frame from the palette table and hands it to `DrawFrame`,
 * which chooses between a single image, separate parts and a cached mesh. The materials have to
 * exist before anything is drawn or set on them, so `CreateMaterials` or `UseTexture` comes first.
 * Frame meshes are shared between figures, while transforms and materials belong to one renderer.
 */
#include "render/sprites/character_sprite_renderer.h"

#include <algorithm>

#include "core/util/checked.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "render/materials/material_library.h"
#include "render/quad_mesh.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using namespace sprite_files;
using engine::MaterialHandle;
using engine::MeshHandle;

constexpr float kTranslucentAlpha = 0.4f;
/// Parts that start at this height or lower are a figure's feet.
constexpr int kFeetTop = -8;

/// Keeps a cell's neighbours out of it at any scale.
constexpr float kTexelInset = 0.25f;

/// A flipped part is laid out from the far side of a block.
constexpr int kFlipShift = (SpriteFramePart::kBlockSide - 1) * kCellSize;

/// Twice the figure's middle, from its anchor.
constexpr engine::Vec2 kMirrorSpan{8, 16};

/// How far above its anchor a figure that is turned over is drawn.
constexpr float kTurnedLift = 8;
constexpr float kHalfTurn = 180;
constexpr float kQuarterTurn = 90;
constexpr int kRotationUpsideDown = 2;
constexpr int kRotationReflected = 15;

/// A sheet of single images has a second page of this size below, or beside, its first.
constexpr int kPageSize = kSheetColumns * kCellSize;

/// The region of a single-image frame.
struct ImageShape {
    // `Plain` is wherever the cell number leads, which on a sheet of ordinary width is the second
    // page; `FirstPage` takes that page offset off again. The last three name their page outright.
    enum class Origin { Plain, FirstPage, FirstPageIfOnlyOne, Below, Beside, BelowBeside };

    int width;
    int height;
    // Pixels added to the part's x: a shape with -8 starts one step further left than its part
    // says.
    int shiftX;
    Origin origin;
};

/// By shape number; the last row serves all higher ones.
constexpr ImageShape kImageShapes[] = {
    {24, 32, 0, ImageShape::Origin::FirstPageIfOnlyOne},
    {40, 32, -8, ImageShape::Origin::Plain},
    {40, 40, -8, ImageShape::Origin::FirstPage},
    {40, 48, -8, ImageShape::Origin::FirstPage},
    {56, 32, 0, ImageShape::Origin::FirstPage},
    {56, 32, 0, ImageShape::Origin::Plain},
    {40, 48, 0, ImageShape::Origin::FirstPage},
    {56, 48, 0, ImageShape::Origin::FirstPage},
    {64, 56, 0, ImageShape::Origin::Plain},
    {64, 64, 0, ImageShape::Origin::Below},
    {64, 64, 0, ImageShape::Origin::Beside},
    {64, 64, 0, ImageShape::Origin::BelowBeside},
    {24, 32, 0, ImageShape::Origin::Plain},
};

// The second remainder wraps the row, so the result always lies within one page. Cell
// `kSheetColumns + 1` is column 1 of row 1, and cell `kSheetColumns * kSheetColumns` is back at
// the top-left corner.
glm::ivec2 CellCorner(int cell) {
    return glm::ivec2(cell % kSheetColumns, cell / kSheetColumns % kSheetColumns) * kCellSize;
}

glm::ivec2 ImageCorner(ImageShape::Origin origin, int cell, const engine::Texture& sheet) {
    constexpr glm::ivec2 kBelow{0, kPageSize};
    constexpr glm::ivec2 kBeside{kPageSize, 0};
    // A sheet of double width gives the column and the row a byte each.
    const bool wide = sheet.GetWidth() == 2 * kPageSize;
    // On a wide sheet, cell 0x0203 is column 3 of row 2. Otherwise the number counts cells along
    // the rows, and the page below is assumed until `origin` says otherwise.
    const glm::ivec2 plain = wide ? glm::ivec2(cell & 0xFF, cell >> 8) * kCellSize : CellCorner(cell) + kBelow;
    switch (origin) {
        case ImageShape::Origin::FirstPage:
            return plain - kBelow;
        case ImageShape::Origin::FirstPageIfOnlyOne:
            // A sheet just one page high has nothing below, so the page offset is taken back off.
            return sheet.GetHeight() == kPageSize ? plain - kBelow : plain;
        case ImageShape::Origin::Below:
            return CellCorner(cell) + kBelow;
        case ImageShape::Origin::Beside:
            return CellCorner(cell) + kBeside;
        case ImageShape::Origin::BelowBeside:
            return CellCorner(cell) + kBelow + kBeside;
        default:
            return plain;
    }
}

/// `place` is in pixels from the anchor, with y down.
void AddRegion(engine::Mesh& mesh, const SpriteFramePart& part, engine::Vec2 place, engine::Vec2 corner,
               engine::Vec2 size) {
    // The flags turn only the picture inside the quad; the callers have already worked out where
    // it goes. Negating y takes the place from y down to the mesh's y up: a place of -24 with a
    // height of 32 spans from 24 down to -8.
    const int flags = (part.FlipsX() ? DrawFlags::kFlipX : 0) | (part.FlipsY() ? DrawFlags::kFlipY : 0);
    AddQuad(mesh, {place.x, -place.y, place.x + size.x, -place.y - size.y},
            QuadEdges::Texels({corner.x, corner.y, size.x, size.y}, flags, kTexelInset));
}

// In a part flipped in y the rows are stacked the other way round: row 0 lands at `kFlipShift`
// below `_y`, and row `kBlockSide - 1` on `_y` itself.
int RowTop(const SpriteFramePart& part, int row) {
    return part._y + (part.FlipsY() ? kFlipShift - row * kCellSize : row * kCellSize);
}

// Only a block has its columns reversed. In any other part the columns keep their order, and a
// flip in x shows only within each cell.
int ColumnLeft(const SpriteFramePart& part, int column) {
    return part._x + (part.FlipsX() && part.IsBlock() ? kFlipShift - column * kCellSize : column * kCellSize);
}

void AddCells(engine::Mesh& mesh, const SpriteFrame& frame, const SpriteFramePart& part) {
    // Cuts the part off at the edge of the layout. With a layout 5 cells wide, a part that starts
    // at column 4 gets one column at most; going on would read cells of the next row. A part that
    // starts beyond the edge gets a count of zero or less and adds nothing.
    const int rows = std::min(part.Side(), frame._layoutHeight - part.FirstRow());
    const int columns = std::min(part.Side(), frame._layoutWidth - part.FirstColumn());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int cell =
                At(frame._cells, (part.FirstRow() + row) * frame._layoutWidth + part.FirstColumn() + column);
            if (cell != kEmptyCell) {
                AddRegion(mesh, part, {ColumnLeft(part, column), RowTop(part, row)}, CellCorner(cell),
                          engine::Vec2(kCellSize));
            }
        }
    }
}

/// Some frame sets keep the animations of their floating form further on.
int FloatingAnimationOffset(int frameSet, int fileNumber) {
    struct Offset {
        int frameSet;
        std::optional<int> fileNumber;
        int offset;
    };
    // The first match wins, so the rows for particular files must stand before the general row of
    // the same frame set. Frame set 0 gives 0 for file 28, 7 for file 2 and 5 for any other file;
    // a frame set that is not listed gives 0.
    constexpr Offset kOffsets[] = {{36, {}, 4}, {51, {}, 4}, {0, 28, 0}, {0, 2, 7}, {0, {}, 5}};
    for (const Offset& row : kOffsets) {
        if (row.frameSet == frameSet && row.fileNumber.value_or(fileNumber) == fileNumber) {
            return row.offset;
        }
    }
    return 0;
}

MaterialHandle MakeMaterial(engine::Shader shader) {
    MaterialHandle material = MaterialLibrary::CreateMaterial(shader);
    // A figure turned over about x shows the back of its quads, which culling would drop.
    MaterialLibrary::SetCull(material, engine::CullMode::Off);
    MaterialLibrary::SetZWrite(material, false);
    return material;
}

}  // namespace

void CharacterSpriteRenderer::CreateMaterials(engine::Shader shader) {
    // The textures are fetched before the old materials are destroyed, since they are read from
    // there. Depth test, depth writing, colour, opacity and queue start afresh, so a caller that
    // had changed them has to set them again.
    const engine::TextureHandle mainTexture = _material ? _material->mainTexture : nullptr;
    const engine::TextureHandle paletteTexture = _material ? _material->paletteTexture : nullptr;
    engine::DestroyNow(_material);
    engine::DestroyNow(_translucentMaterial);

    _material = MakeMaterial(shader);
    _material->renderQueue = RenderQueue::kCharacter;
    _translucentMaterial = MakeMaterial(shader);
    _translucentMaterial->color.a = kTranslucentAlpha;
    if (mainTexture) {
        SetMainTexture(mainTexture);
    }
    if (paletteTexture) {
        SetPaletteTexture(paletteTexture);
    }
}

void CharacterSpriteRenderer::UseTexture(std::string_view name) {
    // Has to come before the load below, because `_plainTexture` is about to be overwritten and
    // `Release` needs the old handle to give that texture back.
    Release();
    CreateMaterials(engine::Shader::Textured);
    _plainTexture = FileUtil::LoadTexture(name);
    SetMainTexture(_plainTexture);
}

// Gives back only the plain texture. A sheet or palette that was passed in through the setters is
// not released here.
void CharacterSpriteRenderer::Release() {
    engine::DestroyNow(_material);
    engine::DestroyNow(_translucentMaterial);
    FileUtil::ReleaseTexture(_plainTexture);
}

void CharacterSpriteRenderer::SetMainTexture(const engine::TextureHandle& texture) {
    MaterialLibrary::SetMainTexture(_material, texture);
    MaterialLibrary::SetMainTexture(_translucentMaterial, texture);
}

void CharacterSpriteRenderer::SetPaletteTexture(const engine::TextureHandle& texture) {
    MaterialLibrary::SetPaletteTexture(_material, texture);
    MaterialLibrary::SetPaletteTexture(_translucentMaterial, texture);
}

void CharacterSpriteRenderer::SetZTest(engine::DepthTest test) {
    MaterialLibrary::SetZTest(_material, test);
    MaterialLibrary::SetZTest(_translucentMaterial, test);
}

void CharacterSpriteRenderer::SetZWrite(bool write) {
    MaterialLibrary::SetZWrite(_material, write);
    MaterialLibrary::SetZWrite(_translucentMaterial, write);
}

void CharacterSpriteRenderer::SetOpacity(float opacity) {
    MaterialLibrary::SetOpacity(_material, engine::Clamp01(opacity));
    MaterialLibrary::SetOpacity(_translucentMaterial, engine::Clamp01(opacity));
}

void CharacterSpriteRenderer::SetOffset(int x, int y) {
    _offsetX = x;
    _offsetY = y;
}

void CharacterSpriteRenderer::DrawAnimated(const CharacterSprite& sprite, int frameSet, int facing, int counter,
                                           bool fast) {
    // The low seven bits are the facing and the top one is the turned-over flag: 0x82 is facing 2
    // upside down, and with an animation base of 4 it plays animation 6.
    int animation = (facing & (kUpsideDown - 1)) + sprite._animationBase;
    if (sprite._kind == SpriteKind::kFloating) {
        animation += FloatingAnimationOffset(frameSet, sprite._fileNumber);
    }
    if ((facing & kUpsideDown) != 0) {
        Place(sprite, kTurnedLift, TurnedOverRotation(_rollAngle));
    } else {
        Place(sprite, CharacterSprite::_standingOffsetY, engine::kNoRotation);
    }
    // `kNeverFast` on the sprite overrules the caller's wish for the fast animation.
    const bool runs = fast && (sprite._flags & SpriteFlags::kNeverFast) == 0;
    DrawFrame(PaletteTable::GetAnimationFrame(frameSet, animation, counter, runs));
}

engine::Quat CharacterSpriteRenderer::TurnedOverRotation(float rollDegrees) {
    // The roll turns the figure as the player sees it, whichever way up it stands.
    return engine::EulerRotation({0, 0, rollDegrees}) * engine::EulerRotation({kHalfTurn, 0, 0});
}

void CharacterSpriteRenderer::DrawPose(const CharacterSprite& sprite, int frameSet, int pose, int rotation) {
    if (rotation == 0) {
        Place(sprite, CharacterSprite::_standingOffsetY, engine::kNoRotation);
    } else if (rotation == kRotationUpsideDown || rotation == kRotationReflected) {
        Place(sprite, kTurnedLift, engine::EulerRotation({kHalfTurn, 0, 0}));
    } else {
        Place(sprite, kTurnedLift, engine::EulerRotation({0, 0, -kQuarterTurn * static_cast<float>(rotation)}));
    }
    DrawFrame(PaletteTable::GetFrame(frameSet, pose));
}

void CharacterSpriteRenderer::DrawSpecial(const CharacterSprite& sprite) {
    Place(sprite, 0, engine::kNoRotation);
    // `Place` is called for the position; its transform is replaced by a plain shift, so neither
    // the sprite's scale nor any rotation affects these pictures.
    _transform = engine::TranslationMatrix(_position);
    if (sprite._graphic != CharacterSprite::kPlainTextureGraphic) {
        ScreenManager::DrawMaterialQuad(_material, _transform, DrawFlags::kNone);
        return;
    }
    // Its picture holds the view from the front, and beside that the one for every other facing.
    constexpr int kViewWidth = 72;
    constexpr int kViewHeight = 54;
    const int sourceX = sprite._facing == Facing::kDown ? 0 : kViewWidth;
    ScreenManager::DrawMaterialRegion(_material, _transform, sourceX, 0, kViewWidth, kViewHeight, DrawFlags::kFlipY);
}

// Sets x and y but leaves z as the owner last set it. The draw methods below read `_transform`, so
// this has to run before them. `lift` moves the figure up, as y points up here.
void CharacterSpriteRenderer::Place(const CharacterSprite& sprite, float lift, engine::Quat rotation) {
    _position.x = static_cast<float>(sprite._drawOffsetX + _offsetX);
    _position.y = static_cast<float>(sprite._drawOffsetY + _offsetY) + lift;
    _transform = engine::TrsMatrix(_position, rotation, sprite._scaleVector);
}

void CharacterSpriteRenderer::DrawFrame(const SpriteFrame& frame) {
    // A single image ignores `_translucentFeet`, and `_mirrorMode` counts only on the last path.
    // See-through feet need a mesh for each part, because one mesh is drawn with one material.
    if (frame.IsSingleImage()) {
        DrawSingleImage(frame, 0);
    } else if (_translucentFeet) {
        for (int part = 0; part < frame._partCount; ++part) {
            DrawPart(frame, part);
        }
    } else {
        DrawFrameMesh(frame);
    }
}

void CharacterSpriteRenderer::DrawSingleImage(const SpriteFrame& frame, int partIndex) {
    const SpriteFramePart& part = frame._parts[partIndex];
    // Shape numbers index the table directly up to 12, its last row; 13 and above are brought down
    // to 12.
    const ImageShape& shape = kImageShapes[std::min<std::size_t>(part.Shape(), std::size(kImageShapes) - 1)];
    const MeshHandle mesh = ScreenManager::CreateTrackedMesh();
    // Only the frame's first cell is used, as the corner of the whole picture. The corner also
    // depends on the size of the sheet, so the main texture must be set by now.
    AddRegion(*mesh, part, {part._x + shape.shiftX, part._y},
              ImageCorner(shape.origin, frame._cells[0], *_material->mainTexture), {shape.width, shape.height});
    FinishQuads(*mesh);
    ScreenManager::DrawMesh(mesh, _transform, _material);
}

void CharacterSpriteRenderer::DrawPart(const SpriteFrame& frame, int partIndex) {
    const SpriteFramePart& part = frame._parts[partIndex];
    const MeshHandle mesh = ScreenManager::CreateTrackedMesh();
    AddCells(*mesh, frame, part);
    FinishQuads(*mesh);
    // y counts down here, so a larger top is lower on the figure: a part whose top is at -8 or 0
    // is drawn translucent, one at -16 is not.
    ScreenManager::DrawMesh(mesh, _transform, RowTop(part, 0) >= kFeetTop ? _translucentMaterial : _material);
}

void CharacterSpriteRenderer::DrawFrameMesh(const SpriteFrame& frame) {
    // The cache is shared by all figures and a mesh is built once for each key, so frames with the
    // same key must have the same parts and cells. Nothing that belongs to one figure may go into
    // the mesh; place, scale and colour come from the transform and the material.
    MeshHandle& mesh = CharacterSprite::_meshCache[frame._key];
    if (!mesh) {
        mesh = ScreenManager::CreateMesh();
        for (int part = 0; part < frame._partCount; ++part) {
            AddCells(*mesh, frame, frame._parts[part]);
        }
        FinishQuads(*mesh);
    }
    if (_mirrorMode == MirrorMode::kNone) {
        ScreenManager::DrawMesh(mesh, _transform, _material);
        return;
    }
    // A mode that yields no matrix keeps the one used last, which is the identity at first. The
    // mirroring is multiplied in on the right, so it acts on the mesh about the figure's own
    // middle before the figure is scaled and placed.
    _mirrorTransform = MirrorMode::Matrix(_mirrorMode, kMirrorSpan).value_or(_mirrorTransform);
    ScreenManager::DrawMesh(mesh, _transform * _mirrorTransform, _material);
}

}  // namespace ember
