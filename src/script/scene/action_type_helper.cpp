// Which side an action plays on, which effect objects belong to it, and where its effects go about the target.

#include "script/scene/action_type_helper.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "data/battle/game_state.h"
#include "data/battle/scene_request.h"
#include "script/scene/scene_stage.h"

namespace ember {
namespace {

// Slots up to 9 belong to the allies and higher ones to the enemies; every side test in this code
// rests on that.
constexpr int kLastAlly = 9;
constexpr float kScale = 2.25F;
/// Enemies whose pictures the size bands are measured against.
constexpr int kSmallReference = 8;
constexpr int kMiddleReference = 71;
constexpr int kLargeReference = 141;
// Slots narrower than this fall into band 0.
constexpr float kWideSlot = 185;

/// Offsets of one size band: the first and the second.
struct BandOffsets {
    engine::Vec2 first;
    engine::Vec2 second;
};

// Indexed by band, 0 for the smallest targets.
constexpr std::array<BandOffsets, 3> kLayout0{
    {{{80, 10}, {-130, -15}}, {{160, 15}, {-150, -20}}, {{200, 15}, {-230, -22}}}};
constexpr BandOffsets kLayout3Ally{{118, -3}, {-122, -3}};
constexpr std::array<BandOffsets, 3> kLayout3{{{{109, 5}, {-133, 5}}, {{150, 5}, {-145, 5}}, {{265, 5}, {-270, 5}}}};
/// Layout 4 by band, with the flip key; without it both offsets' y change sign.
constexpr std::array<BandOffsets, 3> kLayout4Flipped{
    {{{80, -95}, {-75, 75}}, {{135, -140}, {-120, 135}}, {{165, -165}, {-165, 165}}}};
constexpr std::array<engine::Vec2, 3> kLayout7Points{{{116, -77}, {-133, -77}, {-6, 145}}};

/// The codes of the ally table and of the third table that each layout serves.
struct LayoutRow {
    SceneKind kind;
    std::initializer_list<int> codes;
    int layout;
};
// Kind and code must both match, since a code can occur under two kinds: 44 means layout 0 for
// AllySkill but layout 4 for Plan. The first matching row wins.
const std::array<LayoutRow, 10> kLayoutRows{{
    {SceneKind::AllySkill, {44}, 0},
    {SceneKind::AllySkill, {55}, 1},
    {SceneKind::AllySkill, {49}, 3},
    {SceneKind::AllySkill, {81}, 5},
    {SceneKind::AllySkill, {137}, 6},
    {SceneKind::Plan, {0, 32, 40, 46}, 0},
    {SceneKind::Plan, {1, 7, 8, 38, 44}, 4},
    {SceneKind::Plan, {21, 35, 41}, 6},
    {SceneKind::Plan, {3, 4, 37, 43}, 7},
    {SceneKind::Plan, {22, 36}, 8},
}};

engine::Vec2 PictureSize(int enemyId) {
    return GameState::EnemySpriteSizes[enemyId];
}

/// The picture size of the enemy in slot `slot`.
engine::Vec2 TargetSize(int slot) {
    // Enemy slots are numbered on from the allies' side, so the remainder gives the place among
    // the enemies. A place without an entry makes at throw.
    const auto entry = static_cast<std::size_t>(slot % SceneStage::kSideSlots);
    return PictureSize(GameState::EnemyEntries.at(entry).KindId);
}

// Throws when the request has no target, so each layout but 7 needs one.
int FirstTarget(const SceneRequest& request) {
    return request._targetSlots.at(0);
}

// Both limits belong to the lower band: with 64 and 112, a width of 64 gives 0, 65 and 112 give 1,
// and 113 gives 2.
int BandOfWidth(int width, int firstLimit, int secondLimit) {
    if (width <= firstLimit) {
        return 0;
    }
    return width <= secondLimit ? 1 : 2;
}

void SetBands(EffectPlacement& placement, int band) {
    placement._bandA = band;
    placement._bandB = band;
}

/// Layout 7 runs between two neighbouring points of its ring, from the one that the key names.
void ApplyPointLayout(EffectPlacement& placement, std::string_view key) {
    // Set even for an empty or unknown key; the offsets then keep their defaults.
    placement._bandA = 0;
    if (key.empty()) {
        return;
    }
    const auto found = std::ranges::find(EffectPlacementHelper::kPointKeys, key);
    if (found != EffectPlacementHelper::kPointKeys.end()) {
        const auto first = static_cast<std::size_t>(found - EffectPlacementHelper::kPointKeys.begin());
        placement._offsetA = kLayout7Points[first];
        // The remainder closes the ring: the third key runs from the third point back to the
        // first. Each key needs a point of the same index, so the two lists must grow together.
        placement._offsetB = kLayout7Points[(first + 1) % kLayout7Points.size()];
    }
}

/// Layout 8's band of an enemy: 0 within the small reference picture, 2 beyond the large one, 1 between.
int ReferenceBand(int width, int height) {
    const engine::Vec2 small = PictureSize(kSmallReference);
    const engine::Vec2 large = PictureSize(kLargeReference);
    // One side larger than the large picture is enough for band 2, while band 0 needs both sides
    // to fit the small one. A height equal to the small picture's already counts as band 1.
    if (static_cast<int>(large.x) < width || static_cast<int>(large.y) < height) {
        return 2;
    }
    if (width <= static_cast<int>(small.x) && height < static_cast<int>(small.y)) {
        return 0;
    }
    return 1;
}

void ApplyLayout(EffectPlacement& placement, int layout, const SceneStage& stage, const SceneRequest& request,
                 std::string_view key) {
    placement._layout = layout;
    // Handled before the target is read, because this layout depends on the key alone and works
    // without a target.
    if (layout == 7) {
        ApplyPointLayout(placement, key);
        return;
    }
    const int target = FirstTarget(request);
    const bool ally = target <= kLastAlly;
    // Allies have no entry in the enemy tables, so their size is not looked up; the cases below
    // give them band 0.
    const engine::Vec2 size = ally ? engine::Vec2{} : TargetSize(target);
    const auto width = static_cast<int>(size.x);
    const auto height = static_cast<int>(size.y);
    switch (layout) {
        case 0: {
            const int band = ally ? 0 : BandOfWidth(width, 64, 112);
            SetBands(placement, band);
            placement._offsetA = kLayout0[static_cast<std::size_t>(band)].first;
            placement._offsetB = kLayout0[static_cast<std::size_t>(band)].second;
            return;
        }
        case 1: {
            const int band = ally ? 0 : EffectPlacementHelper::ClassifyEnemySize(size);
            // The first band counts in twos: bands 0, 1 and 2 give 0, 2 and 4, while the second
            // band stays as it is.
            placement._bandA = 2 * band;
            placement._bandB = band;
            return;
        }
        case 3: {
            const int band = ally ? 0 : BandOfWidth(width, 48, 96);
            SetBands(placement, band);
            const BandOffsets& offsets = ally ? kLayout3Ally : kLayout3[static_cast<std::size_t>(band)];
            placement._offsetA = offsets.first;
            placement._offsetB = offsets.second;
            return;
        }
        case 4: {
            // Measured on the stage's slot rather than on the enemy's picture, unlike the other
            // layouts.
            const int band = ally ? 0
                                  : EffectPlacementHelper::ClassifySlotWidth(
                                        static_cast<float>(stage.GetSlotDimension(target, 0, false)));
            SetBands(placement, band);
            BandOffsets offsets = kLayout4Flipped[static_cast<std::size_t>(band)];
            // In band 0 the offsets (80, -95) and (-75, 75) turn into (80, 95) and (-75, -75),
            // which mirrors the line between them top to bottom.
            if (key != EffectPlacementHelper::kFlipKey) {
                offsets.first.y = -offsets.first.y;
                offsets.second.y = -offsets.second.y;
            }
            placement._offsetA = offsets.first;
            placement._offsetB = offsets.second;
            return;
        }
        case 5: {
            placement._bandA = 0;
            placement._bandB = ally ? 0 : BandOfWidth(width, 72, 96);
            // The one layout that sets a scale: an enemy 80 wide falls into band 1 and gets 1.5.
            constexpr std::array<float, 3> kScales{1, 1.5F, 2};
            const float scale = kScales[static_cast<std::size_t>(placement._bandB)];
            placement._scale = {scale, scale};
            return;
        }
        case 6: {
            int band = 0;
            if (!ally) {
                // The event flag decides before the size does. Without it, band 1 needs both width
                // and height to be above 64.
                band = GameState::EventCode9Or10 ? 2 : (height >= 65 && width > 64 ? 1 : 0);
            }
            SetBands(placement, band);
            return;
        }
        case 8:
            SetBands(placement, ally ? 0 : ReferenceBand(width, height));
            return;
        default:
            return;
    }
}

}  // namespace

// True when the action plays on the actor's own side, judged by the first target alone. An enemy
// skill qualifies with any enemy target, an ally skill only if it is also listed in
// kSameSideSkills.
bool ActionTypeHelper::MatchesRule(const SceneRequest& request) {
    if (request._targetSlots.empty()) {
        return false;
    }
    const int target = request._targetSlots.front();
    switch (request._kind) {
        case SceneKind::EnemySkill:
            return target > kLastAlly;
        case SceneKind::AllySkill:
            return std::ranges::find(kSameSideSkills, request._code) != kSameSideSkills.end() && target <= kLastAlly;
        default:
            return false;
    }
}

engine::Vec2 ActionTypeHelper::GetFacingScale(const SceneRequest& request) {
    // A request without actors counts as an ally's, and so gets the negative x scale that turns
    // the picture round.
    const bool enemyActor = !request._actorSlots.empty() && request._actorSlots.front() > kLastAlly;
    return {enemyActor ? kScale : -kScale, kScale};
}

bool EffectObjectRules::IsAllySkillOnAlly(const SceneRequest& request) {
    // -1 stands for an empty list. It would pass the test for an ally slot, so it is ruled out
    // separately below.
    const int actor = request._actorSlots.empty() ? -1 : request._actorSlots.front();
    const int target = request._targetSlots.empty() ? -1 : request._targetSlots.front();
    return actor <= kLastAlly && request._kind == SceneKind::AllySkill && actor != -1 && target != -1 &&
           target <= kLastAlly;
}

bool EffectObjectRules::AppliesTo(const SceneRequest& request, int effect) {
    return IsAllySkillOnAlly(request) && MatchesSkill(request._code, effect);
}

// Effect numbers mean something only together with the skill's code, so each rule tests the pair.
bool EffectObjectRules::MatchesSkill(int code, int effect) {
    return IsListedWithEffect1(code, effect) || IsSkill5Effect5(code, effect) || IsSkill94Effect5(code, effect) ||
           IsSkill19Effect53(code, effect);
}

bool EffectObjectRules::IsListedWithEffect1(int code, int effect) {
    return effect == 1 && std::ranges::find(kListedSkills, code) != kListedSkills.end();
}

// A request that no row lists gets the default placement. At most one layout is applied, since the
// search stops at the first match.
EffectPlacement EffectPlacementHelper::BuildResult(const SceneStage& stage, const SceneRequest& request,
                                                   std::string_view key) {
    EffectPlacement placement;
    for (const LayoutRow& row : kLayoutRows) {
        if (row.kind == request._kind && std::ranges::find(row.codes, request._code) != row.codes.end()) {
            ApplyLayout(placement, row.layout, stage, request, key);
            break;
        }
    }
    return placement;
}

int EffectPlacementHelper::ClassifyEnemySize(engine::Vec2 size) {
    const engine::Vec2 middle = PictureSize(kMiddleReference);
    const engine::Vec2 large = PictureSize(kLargeReference);
    // Band 0 needs both sides within the middle picture and band 2 both beyond the large one, so a
    // very wide but low picture lands in band 1.
    if (size.x <= middle.x && size.y <= middle.y) {
        return 0;
    }
    return size.y > large.y && size.x > large.x ? 2 : 1;
}

int EffectPlacementHelper::ClassifySlotWidth(float width) {
    if (width < kWideSlot) {
        return 0;
    }
    return GameState::EventCode9Or10 ? 2 : 1;
}

// The table holds the formations of one to five one after the other. Those before a formation of n
// take n * (n - 1) / 2 entries: member 2 of four is entry 6 + 2 = 8, (72, -16), or (-72, -16) when
// mirrored.
engine::Vec2 FormationOffsets::GetOffset(int count, int member, bool mirror) {
    static constexpr std::array<engine::Vec2, 15> kOffsets{{
        {-72, 0},  // one
        {-48, -38},
        {-48, 38},  // two
        {-72, 0},
        {-32, -54},
        {-32, 54},  // three
        {-32, -54},
        {-72, 16},
        {72, -16},
        {32, 54},  // four
        {-72, 0},
        {-32, -54},
        {-32, 54},
        {48, -38},
        {48, 38},  // five
    }};
    // The unsigned cast turns a count of 0 or less into a huge number, so one comparison rejects
    // everything outside 1 to 5. Such a count gives no offset, whereas a wrong member of a valid
    // formation throws.
    if (static_cast<unsigned>(count - 1) > 4U) {
        return {0, 0};
    }
    if (member < 0 || member >= count) {
        throw std::out_of_range("a formation of " + std::to_string(count) + " has no member " + std::to_string(member));
    }
    const int rowStart = count * (count - 1) / 2;
    engine::Vec2 offset = kOffsets[static_cast<std::size_t>(rowStart + member)];
    if (mirror) {
        offset.x = -offset.x;
    }
    return offset;
}

}  // namespace ember
