// Easing curves, the rows of targets by their height, and sizes of enemies against reference ones.

#include "script/scene/motion_helpers.h"

#include <algorithm>
#include <array>
#include <span>

#include <fmt/format.h>

#include "data/battle/game_state.h"
#include "render/display/display_object.h"
#include "script/scene/command_args.h"
#include "script/scene/scene_stage.h"
#include "script/scene/unit_sizes.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

// A far-side slot is measured by its enemy record's picture, even in the battles whose slots show a model.
engine::Vec2 SizeOf(int slot) {
    // Enemy records count from 0 while far-side slots follow the near side's, so the slot must be
    // at least kSideSlots.
    return GetEnemyRecordSize(slot - SceneStage::kSideSlots);
}

/// The id lists of the scene tables: the three groups of actions, and those that tell the anchor kinds apart by who
/// stands where in which table.
enum class AnchorList {
    // These values are passed on as the list numbers of TextStyleTables, so they must match its
    // numbering and cannot be renumbered freely.
    GroupOne = 1,
    GroupTwo = 2,
    GroupThree = 3,
    ActorExcluded = 16,
    ActorSpecial = 17,
    EnemyRoleOneExcluded = 18,
    EnemyRoleOneSpecial = 21,
    EnemyRoleTwoExcluded = 22,
    EnemyRoleTwoSpecial = 23,
    EnemyRoleZeroExcluded = 24,
    EnemyRoleZeroSpecial = 25,
    EnemyRoleZeroWide = 26,
    ThirdTableSpecial = 27,
};

bool Listed(AnchorList list, int id) {
    return TextStyleTables::IdListHolds(static_cast<int>(list), id);
}

/// 0 when the id is on the excluded list, else 2 on the special list, else 1.
int ByLists(AnchorList excluded, AnchorList special, int id) {
    // The excluded list is asked first, so an id on both lists gives 0.
    return Listed(excluded, id) ? 0 : Listed(special, id) ? 2 : 1;
}

}  // namespace

// The result is 0, 1 or 2 from the lists, 4 for the wide case, or 5 when the table and role have
// no anchor. Table 0 gives role 0 a fixed 1 without looking at the id, and table 2 ignores the
// role.
int ClassifyId(int kind, int role, int id) {
    constexpr int kNone = 5;
    constexpr int kWide = 4;
    switch (kind) {
        case 0:
            if (role == 0) {
                return 1;
            }
            return role == 1 ? ByLists(AnchorList::ActorExcluded, AnchorList::ActorSpecial, id) : kNone;
        case 1:
            switch (role) {
                case 2:
                    return ByLists(AnchorList::EnemyRoleTwoExcluded, AnchorList::EnemyRoleTwoSpecial, id);
                case 1:
                    return ByLists(AnchorList::EnemyRoleOneExcluded, AnchorList::EnemyRoleOneSpecial, id);
                case 0: {
                    const int kindCode =
                        ByLists(AnchorList::EnemyRoleZeroExcluded, AnchorList::EnemyRoleZeroSpecial, id);
                    // The wide list only refines the plain result 1. An id that is both special
                    // and wide stays 2, and an excluded one stays 0.
                    return kindCode == 1 && Listed(AnchorList::EnemyRoleZeroWide, id) ? kWide : kindCode;
                }
                default:
                    return kNone;
            }
        case 2:
            return Listed(AnchorList::ThirdTableSpecial, id) ? 2 : 1;
        default:
            return kNone;
    }
}

int ClassifyGroup(int subject) {
    // The lists are searched for the number after the subject: subject 7 looks up 8. If several
    // groups hold it, the lowest group wins.
    const int next = subject + 1;
    if (Listed(AnchorList::GroupOne, next)) {
        return 1;
    }
    if (Listed(AnchorList::GroupTwo, next)) {
        return 2;
    }
    return Listed(AnchorList::GroupThree, next) ? 3 : 0;
}

// The three variant functions recognise different kinds, so the group has to be known first: kind
// 18 gives 3 here but 0 in the other two.
int VariantForGroupOne(int kind) {
    switch (kind) {
        case 2:
            return 1;
        case 4:
            return 2;
        case 18:
            return 3;
        default:
            return 0;
    }
}

int VariantForGroupTwo(int kind) {
    switch (kind) {
        case 17:
            return 1;
        case 23:
            return 2;
        default:
            return 0;
    }
}

// The variants do not follow the order of the kinds here: 21 gives 1 and 19 gives 2.
int VariantForGroupThree(int kind) {
    switch (kind) {
        case 21:
            return 1;
        case 19:
            return 2;
        default:
            return 0;
    }
}

bool IsLargerThan(int slot, int referenceEnemy) {
    const engine::Vec2 size = SizeOf(slot);
    const engine::Vec2 reference = GameState::EnemySpriteSizes[referenceEnemy];
    // One greater side is enough: 100 x 40 counts as larger than 80 x 60. Equal sizes do not.
    return !(size.x <= reference.x && size.y <= reference.y);
}

bool IsWiderThan(int slot, int referenceEnemy) {
    return SizeOf(slot).x > GameState::EnemySpriteSizes[referenceEnemy].x;
}

// The total must not be 0, and the frame should stay within 0 to the total: t is not clamped, and
// past 1 the root in curve 3 has a negative argument.
float Ease(int frame, int total, int code, float start, float end, float rate) {
    const float t = static_cast<float>(frame) / static_cast<float>(total);
    const float way = end - start;
    switch (code) {
        case 0:
            return 0;
        case 1:
            // The curve does not begin exactly at the start value: from 0 to 100 at rate 10, frame
            // 0 gives about 0.1 and the halfway frame 3.125.
            return frame >= total ? start : start + way * std::exp2((t - 1) * rate);
        case 2:
            // The exponential only approaches the end, reaching about 99.9 of 100 at rate 10, so
            // the last frame returns the end itself.
            return frame >= total ? end : start + way * (1 - std::exp2(-(t * rate)));
        case 3:
            // Slow at first: at t = 0.6 it has covered 0.2 of the way. Curve 4 is fast at first
            // and has covered 0.8 at t = 0.4.
            return start + way * (1 - std::sqrt(1 - t * t));
        case 4:
            return start + way * std::sqrt(1 - (t - 1) * (t - 1));
        default:
            throw ScriptError(fmt::format("there is no easing curve {}", code));
    }
}

std::array<int, 3> ArrangeTargetRows(const SceneStage& stage, const std::vector<int>& units) {
    constexpr float kMiddleLine = 270;
    const auto y = [&stage](int unit) {
        return stage._slotPositions[static_cast<std::size_t>(SceneStage::CheckedSlot(unit))].y;
    };
    if (units.empty()) {
        return {-1, -1, -1};
    }
    // A lone unit takes the middle row whatever its height.
    if (units.size() == 1) {
        return {-1, units[0], -1};
    }
    if (units.size() == 2) {
        // The unit nearer the middle line takes the middle row, and the other goes above or below
        // it. Heights 200 and 300 lie 70 and 30 away, so the unit at 300 is in the middle and the
        // one at 200 on top. At equal distances the second unit takes the middle.
        const bool firstNearer = std::abs(y(units[0]) - kMiddleLine) < std::abs(y(units[1]) - kMiddleLine);
        const int middle = firstNearer ? units[0] : units[1];
        const int other = firstNearer ? units[1] : units[0];
        return y(other) < y(middle) ? std::array{other, middle, -1} : std::array{-1, middle, other};
    }
    // The larger key, 270 less the truncated height, comes first: the higher unit.
    std::vector<int> sorted = units;
    // Heights are cut to whole pixels, so 120.2 and 120.9 tie, and the stable sort then keeps the
    // order of the input. Only the three highest units are returned.
    std::ranges::stable_sort(sorted, std::ranges::greater{},
                             [&](int unit) { return static_cast<int>(kMiddleLine) - static_cast<int>(y(unit)); });
    return {sorted[0], sorted[1], sorted[2]};
}

// A model that has stopped moving but still shakes keeps this false, and so does the stage's own
// tween when no model is busy.
bool AllEnemyTweensDone(SceneStage& stage) {
    for (Tween& tween : stage._modelTweens) {
        if (tween.IsPlaying()) {
            return false;
        }
    }
    for (const RandomJitter& jitter : stage._modelJitters) {
        if (jitter.IsActive()) {
            return false;
        }
    }
    return !stage._tween.IsPlaying();
}

}  // namespace ember
