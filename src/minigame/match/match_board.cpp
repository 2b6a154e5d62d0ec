/*
 * Draws the match's board from the parts of a prefab and slides it sideways with the gauge. `Init`
 * loads the textures, builds the parts and works out the scale; `Step` then advances the lanes'
 * scrolling and `Draw` places the parts around the shifted middle. `Destroy` lets the pictures go,
 * after which `Init` can build them again.
 */
#include "minigame/match/match_board.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "engine/platform/errors.h"
#include "engine/scene/prefab.h"
#include "minigame/management_game_tables.h"
#include "storage/file_util.h"

namespace ember {
namespace {

constexpr float kVirtualWidth = 960;
constexpr float kVirtualHeight = 540;
constexpr float kGaugeEnd = 256;
constexpr int kBaseQueue = 2000;
constexpr int kLaneQueue = 2100;
// The base node makes two parts, itself and its seam; the rest are lanes.
constexpr std::size_t kMostParts = 1 + 1 + MatchBoard::kScrollingParts;

enum class PartKind { None, Base, RivalLane, TraderLane };

PartKind KindOf(std::string_view name) {
    if (name == MatchBoard::kBasePart) {
        return PartKind::Base;
    }
    if (std::ranges::find(MatchBoard::kPartsA, name) != MatchBoard::kPartsA.end()) {
        return PartKind::RivalLane;
    }
    if (std::ranges::find(MatchBoard::kPartsB, name) != MatchBoard::kPartsB.end()) {
        return PartKind::TraderLane;
    }
    return PartKind::None;
}

}  // namespace

void MatchBoard::DecodeSoon() {
    for (const char* texture : kTextures) {
        FileUtil::DecodeSoon(ManagementGameTables::TexturePath(texture));
    }
}

void MatchBoard::Init(int screenWidth, int screenHeight, bool pictures) {
    // Parts already built are kept, so another `Init` only resets the movement and scale. Without
    // pictures the list stays empty and `Draw` has nothing to show, but `GetX` still works.
    if (pictures && _parts.empty()) {
        for (std::size_t n = 0; n < kTextures.size(); ++n) {
            _textures[n] = ManagementGameTables::LoadTexture(kTextures[n]);
        }
        BuildParts();
    }
    _gauge = 0;
    _offset = 0;
    _frameToggle = 0;
    if (screenWidth > 0) {
        // Compares the screen's shape with 960 by 540: 1440 by 1080 gives 0.5 * 1.5 = 0.75, and
        // 1920 by 1080 gives 1. Wider screens are held at 1 below. A width of zero or less keeps
        // the earlier scale.
        const float height = screenHeight <= 0 ? 1.0f : kVirtualHeight / static_cast<float>(screenHeight);
        _scale = height * static_cast<float>(screenWidth) / kVirtualWidth;
    }
    _scale = std::min(_scale, 1.0f);
    _built = true;
}

void MatchBoard::BuildParts() {
    const std::optional<engine::Prefab> prefab = engine::Prefab::Load(kPrefab);
    if (!prefab) {
        throw engine::DataError("there is no board prefab for a match");
    }
    _parts.reserve(kMostParts);
    _scrolling = 0;
    for (const engine::PrefabNode& node : prefab->GetRoot().children) {
        const PartKind kind = KindOf(node.name);
        // Nodes with an unknown name or no size are skipped without an error.
        if (kind == PartKind::None || !node.size) {
            continue;
        }
        const engine::Vec2 size = *node.size;
        if (kind == PartKind::Base) {
            if (node.materialCount < 2) {
                throw engine::DataError("the board's base part has fewer than two materials");
            }
            AddPart(0, node.position.x, node.position.y, size.x, size.y, false);
            // The seam shares the base's centre and height, and only its width differs.
            AddPart(1, node.position.x, node.position.y, kSeamWidth, size.y, false);
            continue;
        }
        if (_scrolling >= kScrollingParts) {
            throw engine::DataError("the board has more scrolling parts than it can move");
        }
        AddPart(kind == PartKind::RivalLane ? 2 : 3, node.position.x, node.position.y, size.x, size.y, true);
        ++_scrolling;
    }
}

void MatchBoard::AddPart(int texture, float x, float y, float width, float height, bool scrolls) {
    Part& part = _parts.emplace_back();
    part.sprite.SetTexture(_textures[static_cast<std::size_t>(texture)], false);
    part.sprite.SetRenderQueue(scrolls ? kLaneQueue : kBaseQueue);
    part.x = x;
    part.y = y;
    part.width = width;
    part.height = height;
    part.scrolls = scrolls;
}

// The offset moves on every second call and returns to 0 on reaching 1, so it remains a fraction
// of a part's width.
void MatchBoard::Step() {
    const int was = _frameToggle;
    ++_frameToggle;
    if (was == 1) {
        _frameToggle = 0;
        _offset += kScrollStep;
        if (_offset >= 1) {
            _offset = 0;
        }
    }
}

void MatchBoard::Draw() {
    if (!_built) {
        return;
    }
    const float middle = kVirtualWidth / 2 + GetX();
    for (Part& part : _parts) {
        const float left = middle + part.x - part.width / 2;
        // Prefab positions count from the middle with y upwards, the screen from the top down: y
        // 100 and height 40 give 270 - 100 - 20 = 150.
        const float top = kVirtualHeight / 2 - part.y - part.height / 2;
        // A scrolling part shows its texture from further along each step; the texture repeats past its edge.
        const float source = part.scrolls ? _offset * part.width : 0;
        part.sprite.DrawRegion(0, left, top, source, 0, part.width, part.height);
    }
}

// A full gauge moves the board half the virtual width the opposite way: at scale 1, 256 gives -480
// and 128 gives -240.
float MatchBoard::GetX() const {
    return _scale * -kVirtualWidth * 0.5f * (1.0f / kGaugeEnd) * static_cast<float>(_gauge);
}

// The sprites go before the textures they draw. Emptying the part list is what makes the next
// `Init` load again.
void MatchBoard::Destroy() {
    for (Part& part : _parts) {
        part.sprite.Release();
    }
    _parts.clear();
    for (engine::TextureHandle& texture : _textures) {
        if (texture) {
            FileUtil::ReleaseTexture(texture);
        }
        texture = {};
    }
    _scrolling = 0;
    _built = false;
}

}  // namespace ember
