#pragma once

#include <array>
#include <vector>

#include "engine/graphics/texture.h"

namespace ember {

class Sprite2D;

/// A board of the trading game drawn straight into the drawing layer from nine pieces: four corners, four edges
/// stretched along the sides and a stretched middle. It is no widget; its owner draws it every frame. The pieces are
/// pictures of 72 x 72 drawn at half size, so a corner covers 36 x 36 and a stretch of s covers 72 x s.
class MenuWidgetHolder {
public:
    static constexpr int kPieceCount = 9;
    static constexpr int kPictureSize = 72;
    static constexpr int kCorner = kPictureSize / 2;
    static constexpr int kRenderQueue = 4000;

    /// Where a piece is drawn (its top-left corner on the virtual screen) and how far it is stretched.
    struct Placement {
        float x = 0;
        float y = 0;
        float scaleX = 0;
        float scaleY = 0;
    };

    MenuWidgetHolder();
    MenuWidgetHolder(const MenuWidgetHolder&) = delete;
    MenuWidgetHolder& operator=(const MenuWidgetHolder&) = delete;
    ~MenuWidgetHolder();

    /// Loads the pictures, makes the pieces and shows the board.
    void Init(int left, int top, int right, int bottom);
    void SetRect(int left, int top, int right, int bottom);
    void SetRenderQueue(int queue);
    /// 0-255.
    void SetAlpha(int alpha);
    void SetFlags(bool visible) { _visible = visible; }
    void Draw();
    /// Frees pictures and pieces; the board draws nothing until it is made again.
    void Release();

    bool IsVisible() const { return _visible; }
    bool HasPieces() const { return !_pieces.empty(); }
    int GetX() const { return _x; }
    int GetY() const { return _y; }
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    /// The pieces as they stand now: the corners top-left, bottom-left, bottom-right and top-right, the middle, the top
    /// and bottom edges, the left and right edges.
    std::array<Placement, kPieceCount> GetPlacements() const;
    const Sprite2D* GetPiece(int index) const;

private:
    int _x = 0;
    int _y = 0;
    int _width = 0;
    int _height = 0;
    engine::TextureHandle _cornerTexture;
    engine::TextureHandle _centreTexture;
    engine::TextureHandle _sideTexture;
    engine::TextureHandle _edgeTexture;
    std::vector<Sprite2D> _pieces;
    bool _visible = false;
};

}  // namespace ember
