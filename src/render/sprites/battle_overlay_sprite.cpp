// The army battles' combatant figures, and the two sheets that every battle sprite shares.

#include <algorithm>

#include "core/util/checked.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "render/images/palette_image.h"
#include "render/quad_mesh.h"
#include "render/screen_manager.h"
#include "render/sprites/battle_sprites.h"

namespace ember {
namespace {

constexpr int kTile = 8;
constexpr int kSheetColumns = 16;
constexpr float kQueueSlope = 0.125f;
constexpr int kChannelMax = 255;
constexpr int kSmallSide = 2;
constexpr int kLargeSide = 4;

struct Sheets {
    std::optional<PaletteImage> a;
    std::optional<PaletteImage> b;
};

Sheets& TheSheets() {
    static Sheets sheets;
    return sheets;
}

void LoadSheet(std::optional<PaletteImage>& sheet, std::string_view name) {
    sheet.emplace();
    try {
        // A failed load must not leave a half-loaded sheet behind, as GetSheet would hand it out.
        // The sheet is emptied and the error goes on to the caller.
        sheet->LoadByName(name);
    } catch (...) {
        sheet.reset();
        throw;
    }
}

}  // namespace

void BattleOverlaySprite::LoadImages() {
    Sheets& sheets = TheSheets();
    LoadSheet(sheets.a, kSheetAName);
    LoadSheet(sheets.b, kSheetBName);
}

void BattleOverlaySprite::ReleaseImages() {
    Sheets& sheets = TheSheets();
    for (std::optional<PaletteImage>* sheet : {&sheets.a, &sheets.b}) {
        if (*sheet) {
            (*sheet)->Release();
            sheet->reset();
        }
    }
}

// Null while the sheet isn't loaded. Hold the pointer no longer than until the sheets are released
// or loaded again.
const PaletteImage* BattleOverlaySprite::GetSheet(bool sheetA) {
    const std::optional<PaletteImage>& sheet = sheetA ? TheSheets().a : TheSheets().b;
    return sheet ? &*sheet : nullptr;
}

BattleOverlaySprite::BattleOverlaySprite() = default;

BattleOverlaySprite::~BattleOverlaySprite() {
    _quad.Release();
}

void BattleOverlaySprite::Initialize() {
    Release();
    _quad.Initialize(true);
    if (const PaletteImage* sheet = GetSheet(true)) {
        _quad.SetTexture(sheet->GetIndexTexture());
    }
    _working.fill({});
    _palette = 0;
    _addedRed = 0;
    _addedGreen = 0;
    _addedBlue = 0;
    _enabled = true;
    _auxFlag = true;
}

void BattleOverlaySprite::Release() {
    _quad.Release();
}

void BattleOverlaySprite::SetColor(int red, int green, int blue) {
    _addedRed = red;
    _addedGreen = green;
    _addedBlue = blue;
}

// Sums stop at 255 here, and differences stop at 0 in SubtractColor; SetColor takes its values as
// they are.
void BattleOverlaySprite::AddColor(int red, int green, int blue) {
    _addedRed = std::min(kChannelMax, _addedRed + red);
    _addedGreen = std::min(kChannelMax, _addedGreen + green);
    _addedBlue = std::min(kChannelMax, _addedBlue + blue);
}

void BattleOverlaySprite::SubtractColor(int red, int green, int blue) {
    _addedRed = std::max(0, _addedRed - red);
    _addedGreen = std::max(0, _addedGreen - green);
    _addedBlue = std::max(0, _addedBlue - blue);
}

void BattleOverlaySprite::SetRenderQueue(int queue) {
    if (_quad.IsMade()) {
        _quad.material->renderQueue = queue;
    }
}

int BattleOverlaySprite::GetRenderQueue() const {
    return _quad.IsMade() ? _quad.material->renderQueue : kQueueBase;
}

// Packs facing into bit 0, large into bit 1, the table index from bit 3 and the frame from bit 16.
// Index 5, frame 2, large and not facing give 131072 + 40 + 2 = 131114. An index of 8192 or more
// would run into the frame's bits.
int BattleOverlaySprite::MeshKey(int tableIndex, int frame, bool large, bool facing) {
    return frame << 16 | tableIndex << 3 | (large ? 2 : 0) | (facing ? 1 : 0);
}

void BattleOverlaySprite::Draw(int tableIndex, int frame, int palette, bool large, bool facing, int queue, float x,
                               float y) {
    _palette = palette;
    if (!_quad.IsMade() || !_enabled) {
        return;
    }
    const BattlePaletteSet* set = BattlePaletteSet::Current();
    if (set == nullptr && !_override) {
        return;
    }
    // An override wins over the set, and lets the sprite be drawn when no set is current.
    const Palette& source = _override ? *_override : set->Get(palette);
    bool changed = false;
    for (std::size_t entry = 0; entry < source.size(); ++entry) {
        const engine::Color32 color(std::min(kChannelMax, source[entry].r + _addedRed),
                                    std::min(kChannelMax, source[entry].g + _addedGreen),
                                    std::min(kChannelMax, source[entry].b + _addedBlue), source[entry].a);
        // The palette is uploaded only if an entry differs from the working copy, so steady
        // colours cost no upload.
        if (!(color == _working[entry])) {
            _working[entry] = color;
            changed = true;
        }
    }
    if (changed) {
        _quad.SetPaletteColors(_working);
        ++_uploads;
    }
    // A queue of 0 means order by y: 100 gives 12, so a figure with a larger y gets a later queue.
    // This replaces what SetRenderQueue set.
    _quad.material->renderQueue = kQueueBase + (queue != 0 ? queue : static_cast<int>(y * kQueueSlope));
    _quad.SetPositionF(x, y);

    // The mesh depends on the key, not on position or colours, so it is built at the first use and
    // then reused. The reference puts a new mesh straight into the cache.
    engine::MeshHandle& mesh = BattleSpriteQuad::CachedMesh(MeshKey(tableIndex, frame, large, facing));
    if (!mesh) {
        mesh = ScreenManager::CreateMesh();
        const int side = large ? kLargeSide : kSmallSide;
        const int frameBytes = large ? kLargeFrameBytes : kSmallFrameBytes;
        // The table holds a byte offset; adding whole frames and dividing by a tile's bytes gives
        // the first tile's number.
        const int first = (At(_tileTable, tableIndex) + frame * frameBytes) / kTileBytes;
        // A large figure spans 32 units, from y 24 down to -8, and a small one 16, from 8 down to
        // -8.
        const int top = large ? 3 * kTile : kTile;
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column) {
                const int tile = first + side * row + column;
                // Without `facing` the figure is mirrored in two steps: the columns swap places,
                // and each tile is flipped itself. In a large one, column 0 goes to place 3.
                const int placeColumn = facing ? column : side - 1 - column;
                BattleSpriteQuad::AddTile(*mesh, static_cast<float>(kTile * placeColumn - kTile),
                                          static_cast<float>(top - kTile * row), tile % kSheetColumns,
                                          tile / kSheetColumns, !facing, false);
            }
        }
        FinishQuads(*mesh);
    }
    _quad.Draw(mesh);
}

}  // namespace ember
