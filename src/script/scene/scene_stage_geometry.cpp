// Where things stand on the battle stage, and how big they are.

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "field/models/map_model.h"
#include "render/sprites/character_sprite.h"
#include "script/scene/command_args.h"
#include "script/scene/scene_keywords.h"
#include "script/scene/scene_stage.h"
#include "script/scene/unit_sizes.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

// Turns slot numbers and script text into points and sizes on the stage, where y grows downwards.
// Slots below kSideSlots show character sprites measured as a scaled cell, and the slots from
// there on show enemy models measured by their records, bounds or a fixed table. Two shared arrays
// hold the places: the setters write only _slotPositions, while _slotBasePositions stays as the
// home that depth sorting and the home lookups read. Position requests start from one of these
// arrays and add the model's anchor and the caller's offsets; text offsets go through the same
// size lookup as the lift of a character.
constexpr float kCellWidth = 24.0F;
constexpr float kCellHeight = 32.0F;

/// The play area that moves may reach.
constexpr float kPlayLeft = 120.0F;
constexpr float kPlayRight = 840.0F;
constexpr float kPlayTop = 0.0F;
constexpr float kPlayBottom = 540.0F;

// Decides whether GetPosition may shift to an anchor point of the slot's model. A slot refused
// here still has a position and still takes offsets, whatever the request's kind is.
bool AnchorApplies(int slot) {
    if (slot < SceneStage::kSideSlots) {
        return false;
    }
    // The escort battle keeps the anchors of its first and fourth models only.
    if (GameState::EventCode28 && slot != SceneStage::kSideSlots && slot != 13) {
        return false;
    }
    // With this flag set only slots from 18 upwards keep their anchors, so 17 is refused and 18
    // passes.
    if (GameState::EventCode9Or10 && slot <= 17) {
        return false;
    }
    return true;
}

}  // namespace

// Starts from the slot's home or current place, then applies the anchor, the offsets or the lift.
// Positive offsetY moves the point up, because it is subtracted from a y that grows downwards.
engine::Vec2 SceneStage::GetPosition(const SceneValue& request, bool applyOffsets, bool liftCharacter) const {
    if (request.slot == SceneValue::kNoSlot) {
        return {0, 0};
    }
    const auto slot = static_cast<std::size_t>(CheckedSlot(request.slot));
    engine::Vec2 point = request.useBase ? engine::Vec2(_slotBasePositions[slot]) : _slotPositions[slot];
    if (AnchorApplies(request.slot)) {
        // A kind outside 0 to 4 asks for the bare slot point, and this return also skips the
        // offsets even when applyOffsets is set.
        if (request.kind < 0 || request.kind > 4) {
            return point;
        }
        // Without a model, or without this anchor on it, the slot point itself stands in and the
        // offsets below still count.
        if (const MapModel* model = Model(request.slot)) {
            if (const std::optional<engine::Vec2> anchor = model->GetAnchor(request.kind)) {
                point.x += MapModel::kScaleX * anchor->x;
                point.y -= MapModel::kScaleY * anchor->y;
            }
        }
        if (applyOffsets) {
            point.x += static_cast<float>(request.offsetX);
            point.y -= static_cast<float>(request.offsetY);
        }
        return point;
    }
    // Offsets and lift exclude each other: a caller that asks for offsets gets no lift, even when
    // both offsets are 0. The lift is half the scaled cell height, so at scale 1 a character's
    // point rises by 16.
    if (applyOffsets) {
        point.x += static_cast<float>(request.offsetX);
        point.y -= static_cast<float>(request.offsetY);
    } else if (liftCharacter && request.slot < kSideSlots) {
        point.y -= static_cast<float>(GetSlotDimension(request.slot, 3, false));
    }
    return point;
}

// The model's anchor in stage units, or zero for a character slot, an empty model slot or an
// anchor that the model lacks. AnchorApplies is not asked here, so the battle exceptions in
// GetPosition do not affect this result.
engine::Vec2 SceneStage::GetSlotAnchorOffset(int slot, int kind, bool zeroX, bool zeroY) const {
    if (slot < kSideSlots) {
        return {0, 0};
    }
    engine::Vec2 offset{0, 0};
    if (const MapModel* model = Model(CheckedSlot(slot))) {
        if (const std::optional<engine::Vec2> anchor = model->GetAnchor(kind)) {
            offset = {MapModel::kScaleX * anchor->x, MapModel::kScaleY * anchor->y};
        }
    }
    if (zeroX) {
        offset.x = 0;
    }
    if (zeroY) {
        offset.y = 0;
    }
    return offset;
}

// The kind codes are shared by all the size methods: 0 is width, 1 height, 2 half width, 3 half
// height, and other kinds give 0. Fractions are cut off; at a scale of 1.5 the four results are
// 36, 48, 18 and 24.
int SceneStage::GetCellDimension(int slot, int kind) {
    if (slot >= kSideSlots) {
        return 0;
    }
    const engine::Vec2 scale = CharacterSprite::_baseScale;
    switch (kind) {
        case 0:
            return static_cast<int>(kCellWidth * scale.x);
        case 1:
            return static_cast<int>(kCellHeight * scale.y);
        case 2:
            return static_cast<int>(kCellWidth * scale.x * 0.5F);
        case 3:
            return static_cast<int>(kCellHeight * scale.y * 0.5F);
        default:
            return 0;
    }
}

// Picks the source of the size: the cell for characters, the live bounds of the model when
// useModelRect is set, and otherwise the figures from GetSlotDimensionAlt, which need no loaded
// model except in its special cases.
int SceneStage::GetSlotDimension(int slot, int kind, bool useModelRect) const {
    if (slot < kSideSlots) {
        return GetCellDimension(slot, kind);
    }
    if (!useModelRect) {
        return GetSlotDimensionAlt(slot, kind);
    }
    const MapModel* model = Model(CheckedSlot(slot));
    if (model == nullptr) {
        return 0;
    }
    // The bounds are cut to whole numbers before halving, so a width of 187.9 counts as 187 and
    // its half as 93.
    const auto width = static_cast<int>(model->GetBounds().width);
    const auto height = static_cast<int>(model->GetBounds().height);
    switch (kind) {
        case 0:
            return width;
        case 1:
            return height;
        case 2:
            return width / 2;
        case 3:
            return height / 2;
        default:
            return 0;
    }
}

int SceneStage::GetSlotDimensionAlt(int slot, int kind) const {
    if (slot < kSideSlots) {
        return 0;
    }
    // In the escorted line's battle and in battles 9 and 10 these slots measure the model that they show.
    if (((slot == 13 || slot == 10) && GameState::EventCode28) || (slot == 18 && GameState::EventCode9Or10)) {
        return SpecialModelDimension(slot, kind);
    }
    // Enemy records are counted from 0 within their own half, hence the subtraction.
    const engine::Vec2 size = GetEnemyRecordSize(CheckedSlot(slot) - kSideSlots);
    return ScaleDimension(kind, size.x, size.y);
}

// Looks the size up by the number of the model now shown, so it follows a change of model in the
// slot. A model that is not in the table measures 0.
int SceneStage::SpecialModelDimension(int slot, int kind) const {
    struct ModelSize {
        int model;
        engine::Vec2 size;
    };
    static constexpr std::array kModelSizes{ModelSize{257, {188, 166}}, ModelSize{281, {136, 72}}};
    if (!GameState::EventCode28 && !GameState::EventCode9Or10) {
        return 0;
    }
    // The remainder folds a slot of either half onto the enemy half, so the model looked up is
    // never a character's slot.
    const MapModel* model = Model(kSideSlots + CheckedSlot(slot) % kSideSlots);
    if (model == nullptr) {
        return 0;
    }
    const auto found = std::ranges::find(kModelSizes, model->GetModelNumber(), &ModelSize::model);
    return found == kModelSizes.end() ? 0 : ScaleDimension(kind, found->size.x, found->size.y);
}

// Returns the keyword's index in kSides, so the order of that table is part of the result. Only
// the input is lowered, which means the table's entries must be in lower case to match.
int SceneStage::ParseSideKeyword(std::string_view text) {
    std::string lower(text);
    // Taking unsigned char matters: std::tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (int side = 0; side < static_cast<int>(scene_keywords::kSides.size()); ++side) {
        if (lower == scene_keywords::kSides[static_cast<std::size_t>(side)]) {
            return side;
        }
    }
    return SceneValue::kNoAnchor;
}

bool SceneStage::IsSkipMode() {
    return GameState::EventCode21 || GameState::EventCode28;
}

void SceneStage::PlaySound(int number, float x) {
    AudioManager::PlaySeAtScreenX(AudioManager::MakeSoundName(0, number), x);
}

// The parameters stand in a different order from those of PlaySePanSweep, which takes the frames
// before both ends. Numbers convert silently between int and float, so a swapped pair would still
// compile.
void SceneStage::PlaySweepSound(int number, float startX, int frames, float endX) {
    AudioManager::PlaySePanSweep(AudioManager::MakeSoundName(0, number), frames, startX, endX);
}

// Follows a ray to the border it meets first. From (480, 270) along (1, -1) the right edge is 360
// steps away and the top 270, so the result is (750, 0). The direction need not have length 1,
// since the reach is counted in multiples of it.
engine::Vec2 SceneStage::GetPlayAreaEdgePoint(engine::Vec2 from, engine::Vec2 direction) {
    // The distance to the border ahead along each axis, counted as a length even from outside the area; an axis
    // along which the ray does not move is never reached.
    constexpr float kNever = std::numeric_limits<float>::infinity();
    const float reachX = direction.x < 0   ? std::abs((from.x - kPlayLeft) / direction.x)
                         : direction.x > 0 ? std::abs((kPlayRight - from.x) / direction.x)
                                           : kNever;
    const float reachY = direction.y < 0   ? std::abs((from.y - kPlayTop) / direction.y)
                         : direction.y > 0 ? std::abs((kPlayBottom - from.y) / direction.y)
                                           : kNever;
    const float reach = std::min(reachX, reachY);
    // Both axes are unreachable only when the ray does not move. Returning here avoids multiplying
    // zero by infinity, which would give NaN coordinates.
    if (reach == kNever) {
        return from;
    }
    return from + direction * reach;
}

}  // namespace ember

namespace ember {
namespace {

/// The base of the party's draw orders; each figure lower on the screen draws one later.
constexpr int kDepthQueueBase = 2655;

/// A figure's slot and its place in the depth order.
struct ScoredIndex {
    int index = 0;
    // SortSpritesByDepth stores the y of the slot's home here; a larger value stands lower on the
    // screen.
    float score = 0;

    /// Ascending by score: 1 when `a` comes after `b`, -1 when before, 0 when either may come first.
    static int Compare(const ScoredIndex& a, const ScoredIndex& b) {
        if (a.score > b.score) {
            return 1;
        }
        return a.score < b.score ? -1 : 0;
    }
};

}  // namespace

// Accepts either a keyword, matched with its exact case, or an axis letter followed by a whole
// number. With kNoSlot the text is not looked at, so even malformed text yields zero there instead
// of a ScriptError.
engine::Vec2 SceneStage::ParseSlotOffset(int slot, std::string_view text) const {
    engine::Vec2 offset{0, 0};
    if (slot == SceneValue::kNoSlot) {
        return offset;
    }
    const auto& keywords = scene_keywords::kSlotOffsets;
    if (const auto found = std::ranges::find(keywords, text); found != keywords.end()) {
        // The keywords alternate between the axes: a width or half width along x, a height or half height along y,
        // first towards the right and down, then towards the left and up.
        const auto index = static_cast<int>(found - keywords.begin());
        // The remainder doubles as the kind code for GetSlotDimension. Index 6 gives kind 2 with a
        // minus sign, so a character at scale 1 gets -12 along x.
        const int dimension = index % 4;
        const float size = static_cast<float>(GetSlotDimension(slot, dimension, false)) * (index < 4 ? 1.0F : -1.0F);
        (dimension % 2 == 0 ? offset.x : offset.y) = size;
        return offset;
    }
    if (text.size() < 2 || (text[0] != scene_keywords::kAxisPrefixX && text[0] != scene_keywords::kAxisPrefixY)) {
        throw ScriptError(fmt::format("\"{}\" names no offset", text));
    }
    const std::string_view digits = text.substr(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number must fill the rest of the text. A minus sign is accepted, but a plus sign, a
    // space, trailing letters or a value too large for int all end in the error.
    if (error != std::errc() || end != digits.data() + digits.size()) {
        throw ScriptError(fmt::format("\"{}\" names no offset", text));
    }
    (text[0] == scene_keywords::kAxisPrefixX ? offset.x : offset.y) = static_cast<float>(value);
    return offset;
}

// Sorts by home rather than current place, so a figure that has moved away during a scene keeps
// its draw order.
void SceneStage::SortSpritesByDepth() {
    std::array<ScoredIndex, kSideSlots> entries{};
    for (int slot = 0; slot < kSideSlots; ++slot) {
        entries[static_cast<std::size_t>(slot)] = {
            slot, static_cast<float>(_slotBasePositions[static_cast<std::size_t>(slot)].y)};
    }
    // The sort is not stable, so figures whose homes share the same y may come out in either
    // order.
    std::ranges::sort(entries,
                      [](const ScoredIndex& a, const ScoredIndex& b) { return ScoredIndex::Compare(a, b) < 0; });
    for (std::size_t place = 0; place < entries.size(); ++place) {
        // A slot without a sprite still uses up its place, which leaves a gap in the queue numbers
        // but does not disturb the order.
        if (CharacterSprite* sprite = Sprite(entries[place].index)) {
            sprite->SetRenderQueue(kDepthQueueBase + static_cast<int>(place));
        }
    }
}

// The first frame already takes one step and the last lands exactly on `to`. With frames 1 to 4
// and a path from 0 to 100, frame 1 gives 25 and frame 4 gives 100. The frame is not clamped, and
// last must not be first - 1, which makes the divisor zero.
engine::Vec2 SceneStage::LerpByFrame(int first, int last, int frame, engine::Vec2 from, engine::Vec2 to) {
    const auto reached = static_cast<float>(frame - first + 1);
    const auto remaining = static_cast<float>(last - frame);
    return (to * reached + from * remaining) / static_cast<float>(last - first + 1);
}

// Moves the first actor so that its chosen anchor, rather than its slot point, lies on (x, y).
// Other actors stay put, and with no current scene or no actor nothing happens.
void SceneStage::SetActorPosition(int kind, float x, float y) {
    if (!HasCurrent() || Current()._actorSlots.empty()) {
        return;
    }
    const int slot = CheckedSlot(Current()._actorSlots.front());
    const engine::Vec2 anchor =
        kind == SceneValue::kNoAnchor ? engine::Vec2{0, 0} : GetSlotAnchorOffset(slot, kind, false, false);
    // Undoes the anchor step of GetPosition, which adds x and subtracts y. For a scaled anchor of
    // (10, 40) and a goal of (300, 200) the slot goes to (290, 240).
    _slotPositions[static_cast<std::size_t>(slot)] = {x - anchor.x, y + anchor.y};
}

// The index counts within the current scene's target list and is not a slot number; one outside
// the list is ignored without an error.
void SceneStage::SetTargetPosition(int kind, int index, float x, float y) {
    if (!HasCurrent() || index < 0 || index >= static_cast<int>(Current()._targetSlots.size())) {
        return;
    }
    const int slot = CheckedSlot(Current()._targetSlots[static_cast<std::size_t>(index)]);
    const engine::Vec2 anchor =
        kind == SceneValue::kNoAnchor ? engine::Vec2{0, 0} : GetSlotAnchorOffset(slot, kind, false, false);
    _slotPositions[static_cast<std::size_t>(slot)] = {x - anchor.x, y + anchor.y};
}

// Reads only the first slot of the chosen list. The origin is also the answer when there is no
// current scene or the list is empty, so a caller cannot tell these cases from a real point at (0,
// 0).
engine::Vec2 SceneStage::GetAnchorPosition(bool useActor, int kind, bool useHome) const {
    if (!HasCurrent()) {
        return {0, 0};
    }
    const std::vector<int>& slots = useActor ? Current()._actorSlots : Current()._targetSlots;
    if (slots.empty()) {
        return {0, 0};
    }
    const auto slot = static_cast<std::size_t>(CheckedSlot(slots.front()));
    const engine::Vec2 point = useHome ? engine::Vec2(_slotBasePositions[slot]) : _slotPositions[slot];
    return point + GetSlotAnchorOffset(static_cast<int>(slot), kind, false, false);
}

}  // namespace ember
