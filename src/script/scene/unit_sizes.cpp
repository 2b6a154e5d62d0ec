// The sizes of the units' pictures on the stage, and the small offset and scale tables of the commands.

#include "script/scene/unit_sizes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <span>

#include <fmt/format.h>

#include "battle/units/battle_unit.h"
#include "data/battle/game_state.h"
#include "field/models/map_model.h"
#include "script/scene/command_args.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

/// The reference enemy against which the others are measured, and a second one for their area.
constexpr int kReferenceEnemy = 71;
constexpr int kSecondReferenceEnemy = 312;
// AreaScale returns 1.3 at most, so this cap only matters for the width ratio: an enemy three
// times as wide as the reference gets 2.5.
constexpr float kLargestSlotValue = 2.5F;
/// The giant's slot in the battles that show one, which measures a quarter of its height.
constexpr int kGiantSlot = 18;

/// Actions of each script table whose effects grow with the target's width rather than its area: the greatsword's
/// crossing cut.
constexpr std::array kWideAllySkills{2};
constexpr std::array<int, 0> kWideEnemySkills{};
constexpr std::array<int, 0> kWidePlans{};

bool Holds(std::span<const int> list, int id) {
    return std::ranges::find(list, id) != list.end();
}

/// The picture size of the enemy in that slot. Throws ScriptError for a slot without an enemy.
engine::Vec2 SizeEntryOf(int unit) {
    // Folds a far-side slot onto its enemy record. AreaScale and SlotSizeRatio turn members away
    // before they call this, because a member's slot would fold onto a record too.
    const int index = SceneStage::CheckedSlot(unit) % SceneStage::kSideSlots;
    if (index >= static_cast<int>(GameState::EnemyEntries.size())) {
        throw ScriptError(fmt::format("slot {} holds no enemy", unit));
    }
    return GameState::EnemySpriteSizes[GameState::EnemyEntries[static_cast<std::size_t>(index)].KindId];
}

}  // namespace

// The cast drops the fraction, after any halving. A width of 15 at 2.25 is 33.75, which gives 33
// whole and 16 for the half, so twice the half can fall short of the whole.
int ScaleDimension(int kind, float width, float height) {
    switch (kind) {
        case 0:
            return static_cast<int>(width * MapModel::kScaleX);
        case 1:
            return static_cast<int>(height * MapModel::kScaleY);
        case 2:
            return static_cast<int>(width * MapModel::kScaleX * 0.5F);
        case 3:
            return static_cast<int>(height * MapModel::kScaleY * 0.5F);
        default:
            return 0;
    }
}

int GetSizeEntryDimension(int index, int kind) {
    if (index < 0 || index >= static_cast<int>(GameState::EnemySpriteSizes.size())) {
        return 0;
    }
    const engine::Vec2 size = GameState::EnemySpriteSizes[static_cast<std::size_t>(index)];
    return ScaleDimension(kind, size.x, size.y);
}

engine::Vec2 GetEnemyRecordSize(int record) {
    // Gives a zero size where SizeEntryOf throws for the same lookup, so callers must expect (0,
    // 0).
    if (record < 0 || record >= static_cast<int>(GameState::EnemyEntries.size())) {
        return {};
    }
    return GameState::EnemySpriteSizes[GameState::EnemyEntries[static_cast<std::size_t>(record)].KindId];
}

engine::Vec2 GetUnitRecordSize(const BattleUnit* unit) {
    if (unit == nullptr) {
        return {};
    }
    // A remainder of a negative number is not positive in C++, so 10 is added and the remainder
    // taken again: -3 becomes 7, while 13 becomes 3.
    return GetEnemyRecordSize(((unit->GetSlotId() % 10) + 10) % 10);
}

float AreaScale(int unit) {
    if (unit < SceneStage::kSideSlots) {
        return 1.0F;
    }
    const engine::Vec2 size = SizeEntryOf(unit);
    const engine::Vec2 first = GameState::EnemySpriteSizes[kReferenceEnemy];
    const engine::Vec2 second = GameState::EnemySpriteSizes[kSecondReferenceEnemy];
    const float mean = (first.x * first.y + second.x * second.y) / 3;
    const float area = size.x * size.y;
    // An area past the double threshold would pass the single one as well, so the larger is tested
    // first.
    if (2 * mean < area) {
        return 1.3F;
    }
    return mean < area ? 1.15F : 1.0F;
}

float SlotSizeRatio(int unit, int mode, bool exact) {
    if (unit < SceneStage::kSideSlots || (mode != 1 && mode != 2)) {
        return 1.0F;
    }
    const engine::Vec2 size = SizeEntryOf(unit);
    // Modes 1 and 2 stand for dimension kinds 0 and 1. The reference is cut to whole pixels and
    // the measure is not, so an enemy of the reference's own size can come out slightly above 1.
    const auto reference = static_cast<float>(GetSizeEntryDimension(kReferenceEnemy, mode == 1 ? 0 : 1));
    const float measure = mode == 1 ? size.x * MapModel::kScaleX : size.y * MapModel::kScaleY;
    // For a reference of 200, a measure of 300 gives 1.5 either way; a measure of 100 gives 0.5
    // when exact and 1 otherwise.
    return exact || measure >= reference ? measure / reference : 1.0F;
}

int ClassifyInRoleList(int id, int listKind) {
    switch (listKind) {
        case 0:
            return Holds(kWideAllySkills, id) ? 2 : 1;
        case 1:
            return Holds(kWideEnemySkills, id) ? 2 : 1;
        case 2:
            return Holds(kWidePlans, id) ? 2 : 1;
        default:
            return 0;
    }
}

float GetSlotValue(int unit, int id, int listKind) {
    // A class of 0, from an unknown table, takes the area scale just as 1 does.
    const float value = ClassifyInRoleList(id, listKind) == 2
                            ? SlotSizeRatio(unit, unit >= SceneStage::kSideSlots ? 1 : 0, false)
                            : AreaScale(unit);
    return std::clamp(value, 1.0F, kLargestSlotValue);
}

float GetTargetOffset(const SceneStage& stage, int unit) {
    const auto half = static_cast<float>(stage.GetSlotDimension(unit, 3, false));
    // The division applies to the half height: 200 becomes 50.
    return unit == kGiantSlot && GameState::EventCode9Or10 ? half / 4 : half;
}

engine::Vec2 GetVolleyScale(int code) {
    float scale = 1.5F;
    switch (code) {
        case 0:
        case 3:
            scale = 1.0F;
            break;
        case 2:
            scale = 1.2F;
            break;
        case 4:
            scale = 0.7F;
            break;
        case 5:
            scale = 0.5F;
            break;
        default:
            break;
    }
    return {scale, scale};
}

engine::Vec2 GetHitOffset(int code) {
    struct Row {
        int code;
        engine::Vec2 offset;
    };
    static constexpr std::array kRows{
        Row{0, {-31, -16}}, Row{1, {6, 3}},    Row{2, {-66, -31}}, Row{3, {39, 19}},
        Row{4, {-47, 28}},  Row{5, {53, -25}}, Row{8, {-20, -30}}, Row{9, {20, 20}},
    };
    // Rows are found by code and not by position, because codes 6 and 7 have no row and code 8
    // sits at index 6.
    const auto row = std::ranges::find(kRows, code, &Row::code);
    return row == kRows.end() ? engine::Vec2{0, 0} : row->offset;
}

engine::Vec2 OffsetForType(int code) {
    switch (code) {
        case 0:
            return {10, -54};
        case 1:
            return {0, -20};
        case 5:
            return {0, -24};
        case 2:
        case 3:
        case 4:
            return {12, -52};
        default:
            return {0, 0};
    }
}

engine::Vec2 DirectionTo(float ax, float ay, float bx, float by) {
    // The distance divides both parts, so the two points must differ. From (0, 0) towards (3, 4)
    // it is 5, and the result is (0.6, 0.8).
    const float distance = std::hypot(ax - bx, ay - by);
    return {(ax - bx) / distance, (ay - by) / distance};
}

engine::Vec2 EllipsePoint(int i, int n, float rx, float ry) {
    // Steps of pi / n put i = 0 at (rx, 0), i = n / 2 at (0, ry) and i = n at (-rx, 0), within
    // rounding; n must not be 0.
    const float angle = std::numbers::pi_v<float> / static_cast<float>(n) * static_cast<float>(i);
    return {rx * std::cos(angle), ry * std::sin(angle)};
}

float ClampToPlayfieldX(float x) {
    // The bounds lie 360 to either side of 480, the middle of the 960-pixel screen.
    constexpr float kLeft = 120;
    constexpr float kRight = 840;
    return std::clamp(x, kLeft, kRight);
}

}  // namespace ember
