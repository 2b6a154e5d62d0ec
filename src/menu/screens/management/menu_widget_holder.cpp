/*
 * Draws a resizable framed board out of nine sprites that share four pictures. `Init` loads the
 * pictures, builds the pieces and gives each its picture and flip; `SetRect` only stores the
 * rectangle, and `Draw` works out the placements from it on each call, so a board can move or grow
 * without being rebuilt. The setters for queue and alpha loop over the existing pieces, so they
 * change nothing before `Init` or after `Release`.
 */
#include "menu/screens/management/menu_widget_holder.h"

#include <string_view>

#include "engine/graphics/material.h"
#include "render/sprite_2d.h"
#include "render/virtual_screen.h"
#include "storage/file_util.h"

namespace ember {
namespace {

constexpr std::string_view kCornerPicture = "menu/trade_frame_corner.png";
constexpr std::string_view kCentrePicture = "menu/trade_frame_centre.png";
constexpr std::string_view kSidePicture = "menu/trade_frame_side.png";
constexpr std::string_view kEdgePicture = "menu/trade_frame_edge.png";
constexpr float kHalf = 0.5F;

// A decoded picture needs the vertical flip to stand upright, so the pictures are the top-left corner, the top edge
// and the left edge, and a piece without that flip is one turned upside down.
constexpr int kUpright = DrawFlags::kFlipY;
constexpr int kUpsideDown = DrawFlags::kNone;
constexpr int kMirrored = DrawFlags::kFlipX;
constexpr int kUprightMirrored = DrawFlags::kFlipY | DrawFlags::kFlipX;

// The values are positions both in `_pieces` and in the array that `GetPlacements` returns, so a
// reordering here also changes which piece `GetPiece(index)` hands out.
enum Piece : std::size_t {
    kTopLeft = 0,
    kBottomLeft = 1,
    kBottomRight = 2,
    kTopRight = 3,
    kMiddle = 4,
    kTop = 5,
    kBottom = 6,
    kLeft = 7,
    kRight = 8,
};

/// The order of drawing: corners, the edges across, the edges down, the middle.
constexpr std::array<Piece, MenuWidgetHolder::kPieceCount> kDrawOrder{
    kTopLeft, kBottomLeft, kBottomRight, kTopRight, kTop, kBottom, kLeft, kRight, kMiddle};

}  // namespace

MenuWidgetHolder::MenuWidgetHolder() = default;

// The board owns its pictures, and copying is deleted in the header, so no second holder can
// release the same handles.
MenuWidgetHolder::~MenuWidgetHolder() {
    Release();
}

void MenuWidgetHolder::Init(int left, int top, int right, int bottom) {
    // Lets a board be made again: the earlier pictures are given back before their handles are
    // overwritten below, and `_pieces` is emptied, so the nine pieces start afresh.
    Release();
    SetRect(left, top, right, bottom);
    _cornerTexture = FileUtil::LoadTexture(kCornerPicture, false);
    _centreTexture = FileUtil::LoadTexture(kCentrePicture, false);
    _sideTexture = FileUtil::LoadTexture(kSidePicture, false);
    _edgeTexture = FileUtil::LoadTexture(kEdgePicture, false);
    for (const engine::TextureHandle& texture : {_cornerTexture, _centreTexture, _sideTexture, _edgeTexture}) {
        if (texture) {
            // Clamping keeps a stretched piece from blending in the picture's opposite edge along
            // its border. A handle left empty by a failed load is passed over.
            texture->wrapMode = engine::WrapMode::Clamp;
        }
    }
    _pieces.resize(kPieceCount);
    for (Sprite2D& piece : _pieces) {
        piece.SetScale(kHalf);
        piece.SetRenderQueue(kRenderQueue);
        piece.SetZTest(engine::DepthTest::Less);
        piece.SetOpacity(0);
        piece.SetZWrite(true);
    }
    struct Look {
        Piece piece;
        const engine::TextureHandle* texture;
        int flip;
    };
    // The table points at the texture members, which are already loaded by now. One corner picture
    // serves four corners, and one edge and one side picture serve two pieces each, told apart by
    // the flip alone.
    const std::array<Look, kPieceCount> looks{{
        {kTopLeft, &_cornerTexture, kUpright},
        {kBottomLeft, &_cornerTexture, kUpsideDown},
        {kBottomRight, &_cornerTexture, kMirrored},
        {kTopRight, &_cornerTexture, kUprightMirrored},
        {kMiddle, &_centreTexture, kUpsideDown},
        {kTop, &_edgeTexture, kUpright},
        {kBottom, &_edgeTexture, kUpsideDown},
        {kLeft, &_sideTexture, kUpsideDown},
        {kRight, &_sideTexture, kMirrored},
    }};
    for (const Look& look : looks) {
        Sprite2D& piece = _pieces[look.piece];
        piece.SetTexture(*look.texture);
        piece.SetFlipFlags(look.flip);
    }
    _visible = true;
}

// `right` and `bottom` lie just past the board: (10, 20, 210, 128) gives 200 x 108 at (10, 20).
void MenuWidgetHolder::SetRect(int left, int top, int right, int bottom) {
    _x = left;
    _y = top;
    _width = right - left;
    _height = bottom - top;
}

// `Init` puts the pieces back on `kRenderQueue`, so another queue has to be set again after each
// `Init`.
void MenuWidgetHolder::SetRenderQueue(int queue) {
    for (Sprite2D& piece : _pieces) {
        piece.SetRenderQueue(queue);
    }
}

void MenuWidgetHolder::SetAlpha(int alpha) {
    for (Sprite2D& piece : _pieces) {
        piece.SetAlpha255(alpha);
    }
}

// The corners keep their size and the other pieces fill what is left. For a width of 200, `across`
// is (200 - 72) / 72 = 1.78, which covers 128 from x + 36 to x + 164, just where the right corners
// begin. A width of 72 leaves a stretch of 0, and a smaller one turns it negative and makes the
// corners overlap; the height follows the same rule.
std::array<MenuWidgetHolder::Placement, MenuWidgetHolder::kPieceCount> MenuWidgetHolder::GetPlacements() const {
    const auto x = static_cast<float>(_x);
    const auto y = static_cast<float>(_y);
    const auto farX = static_cast<float>(_x + _width - kCorner);
    const auto farY = static_cast<float>(_y + _height - kCorner);
    const auto inX = static_cast<float>(_x + kCorner);
    const auto inY = static_cast<float>(_y + kCorner);
    // Single precision from the whole sizes, as the pieces are laid out.
    const float across = static_cast<float>(_width - kPictureSize) / static_cast<float>(kPictureSize);
    const float down = static_cast<float>(_height - kPictureSize) / static_cast<float>(kPictureSize);
    std::array<Placement, kPieceCount> placements{};
    placements[kTopLeft] = {x, y, kHalf, kHalf};
    placements[kBottomLeft] = {x, farY, kHalf, kHalf};
    placements[kBottomRight] = {farX, farY, kHalf, kHalf};
    placements[kTopRight] = {farX, y, kHalf, kHalf};
    placements[kMiddle] = {inX, inY, across, down};
    placements[kTop] = {inX, y, across, kHalf};
    placements[kBottom] = {inX, farY, across, kHalf};
    placements[kLeft] = {x, inY, kHalf, down};
    placements[kRight] = {farX, inY, kHalf, down};
    return placements;
}

void MenuWidgetHolder::Draw() {
    if (!_visible || _pieces.empty()) {
        return;
    }
    const std::array<Placement, kPieceCount> placements = GetPlacements();
    for (const Piece index : kDrawOrder) {
        Sprite2D& piece = _pieces[index];
        const Placement& place = placements[index];
        piece.SetScaleXY(place.scaleX, place.scaleY);
        piece.Draw(place.x, place.y);
    }
}

// Can be called twice, since the handles are null and the list is empty after the first call.
// `_visible` keeps its value; it is the empty `_pieces` that stops `Draw`.
void MenuWidgetHolder::Release() {
    for (engine::TextureHandle* texture : {&_cornerTexture, &_centreTexture, &_sideTexture, &_edgeTexture}) {
        if (*texture) {
            FileUtil::ReleaseTexture(*texture);
        }
        *texture = nullptr;
    }
    for (Sprite2D& piece : _pieces) {
        piece.Release();
    }
    _pieces.clear();
}

// Null before `Init`, after `Release` and for an index outside 0-8. The pointer must not be kept
// past the next `Init` or `Release`, which destroy the pieces.
const Sprite2D* MenuWidgetHolder::GetPiece(int index) const {
    return HasPieces() && index >= 0 && index < kPieceCount ? &_pieces[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace ember
