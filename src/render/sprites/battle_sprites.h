#pragma once

#include <array>
#include <optional>
#include <span>

#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/object/handle.h"
#include "render/sprites/battle_palette_set.h"

namespace ember {

class PaletteImage;

/// What the two army-battle drawables share: a copy of the palette material and the matrix that places it. The sheets'
/// pixels are magnified 2.25 times, and a mesh is built once for each picture and orientation, in the figures' cache.
struct BattleSpriteQuad {
    static constexpr float kScale = 2.25f;
    static constexpr int kDefaultQueue = 2650;

    /// The material, with its palette texture when `ownPalette`.
    void Initialize(bool ownPalette);
    void Release();
    bool IsMade() const { return static_cast<bool>(material); }
    void SetTexture(const engine::TextureHandle& texture);
    void SetPaletteTexture(const engine::TextureHandle& texture);
    /// Integer world units, from the screen point.
    void SetPositionF(float x, float y);
    /// Writes the colours into the palette texture's first pixels, and applies it.
    void SetPaletteColors(std::span<const engine::Color32> colors);
    /// The cached mesh of that key, empty until its first user builds it.
    static engine::MeshHandle& CachedMesh(int key);
    /// Adds one 8 x 8 tile of a sheet, its top-left corner at (left, top) in sheet pixels with y up.
    static void AddTile(engine::Mesh& mesh, float left, float top, int tileColumn, int tileRow, bool flipX, bool flipY);
    /// Draws a built mesh at the quad's position.
    void Draw(const engine::MeshHandle& mesh);

    engine::MaterialHandle material;
    engine::TextureHandle paletteTexture;
    engine::Mat4 transform{1};
    int x = 0;
    int y = 0;
};

/// A figure of the army battles chosen by its picture number: 0-63 lie on sheet B, 64 and up on sheet A, each laid out
/// by fixed rules. It draws itself in `Rebuild`, in one palette of the battle's palette set.
class BattleSprite {
public:
    /// The first picture number of sheet A.
    static constexpr int kFirstSheetAImage = 64;
    /// Picture palette p is row (p + this) of the set, wrapping at the set's size.
    static constexpr int kPaletteOffset = 30;

    BattleSprite();
    BattleSprite(BattleSprite&&) = default;
    BattleSprite& operator=(BattleSprite&&) = default;
    ~BattleSprite();

    /// Gives back the quad, places the sprite at (0, 0) and shows it.
    void Reset();
    void Setup(int image, int palette, bool facing, float x, float y);
    void SetImage(int image);
    void SetPalette(int palette);
    void SetPosition(float x, float y) { _position = {x, y}; }
    void SetPositionVector(engine::Vec2 position) { _position = position; }
    engine::Vec2 GetPosition() const { return _position; }
    /// Unmirrored when set.
    void SetFacing(bool facing) { _facing = facing; }
    /// Upright when set.
    void SetUpright(bool upright) { _upright = upright; }
    void SetVisible(bool visible) { _visible = visible; }
    bool IsVisible() const { return _visible; }
    int GetImage() const { return _image; }
    /// The set's row, after the offset.
    int GetPalette() const { return _palette; }
    /// 0 sorts the sprite by its y.
    void SetRenderQueue(int queue);
    int GetRenderQueue() const;
    /// Draws the sprite for this frame, when it has a picture and is shown. A palette outside the set draws nothing.
    void Rebuild();
    void Release() { _quad.Release(); }

    /// The palettes of the running battle.
    static const BattlePaletteSet* GetPaletteSet() { return BattlePaletteSet::Current(); }
    /// The mesh cache key of a picture in an orientation.
    static int MeshKey(int image, bool facing, bool upright);

private:
    const PaletteImage* _sheet = nullptr;
    BattleSpriteQuad _quad;
    int _image = 0;
    int _palette = 0;
    engine::Vec2 _position{};
    bool _facing = true;
    bool _upright = true;
    bool _visible = true;
    int _renderQueue = 0;
};

/// The figure of one combatant: a picture of 16 x 16 pixels, or 32 x 32 when large, found on sheet A through the
/// battle's table of tile addresses and its animation frame. A colour can be added to its palette for flashes, and its
/// palette can be replaced for a colour cycle.
class BattleOverlaySprite {
public:
    static constexpr int kQueueBase = 2600;
    static constexpr int kTileBytes = 32;
    /// Bytes from one frame of a picture to the next.
    static constexpr int kSmallFrameBytes = 128;
    static constexpr int kLargeFrameBytes = 512;
    static constexpr std::string_view kSheetAName = "battle/sheet_a.bmp";
    static constexpr std::string_view kSheetBName = "battle/sheet_b.bmp";

    using Palette = BattlePaletteSet::Palette;

    /// The two sheets, shared by every battle sprite. A missing sheet is a DataError, and leaves it out.
    static void LoadImages();
    static void ReleaseImages();
    static const PaletteImage* GetSheet(bool sheetA);
    /// The byte addresses of each appearance's first frame, which the battle hands over with its tables.
    static void SetTileTable(std::span<const int> addresses) { _tileTable = addresses; }

    /// Draws nothing until `Initialize`, so that a battle's rules can run without a screen.
    BattleOverlaySprite();
    BattleOverlaySprite(BattleOverlaySprite&&) = default;
    BattleOverlaySprite& operator=(BattleOverlaySprite&&) = default;
    ~BattleOverlaySprite();

    /// A fresh quad and palette texture; palette 0, no added colour, enabled.
    void Initialize();
    void Release();
    /// `facing` draws the picture unmirrored; `queue` 0 sorts it by its y.
    void Draw(int tableIndex, int frame, int palette, bool large, bool facing, int queue, float x, float y);

    void SetColor(int red, int green, int blue);
    void AddColor(int red, int green, int blue);
    void SubtractColor(int red, int green, int blue);
    void SetPaletteNumber(int palette) { _palette = palette; }
    int GetPaletteNumber() const { return _palette; }
    void SetPaletteOverride(const Palette& colors) { _override = colors; }
    void ClearPaletteOverride() { _override.reset(); }
    bool HasPaletteOverride() const { return _override.has_value(); }
    void SetEnabled(bool enabled) { _enabled = enabled; }
    bool IsEnabled() const { return _enabled; }
    void SetAuxFlag(bool flag) { _auxFlag = flag; }
    bool GetAuxFlag() const { return _auxFlag; }
    void SetRenderQueue(int queue);
    int GetRenderQueue() const;
    /// How often the palette texture has been uploaded.
    int GetUploadCount() const { return _uploads; }
    const engine::Color32& GetWorkingColor(int entry) const { return _working.at(static_cast<std::size_t>(entry)); }

    static int MeshKey(int tableIndex, int frame, bool large, bool facing);

private:
    BattleSpriteQuad _quad;
    std::array<engine::Color32, 256> _working{};
    std::optional<Palette> _override;
    int _palette = 0;
    int _addedRed = 0;
    int _addedGreen = 0;
    int _addedBlue = 0;
    bool _enabled = true;
    bool _auxFlag = true;
    int _uploads = 0;

    static inline std::span<const int> _tileTable;
};

}  // namespace ember
