/*
 * Lays touch buttons over the list rows and targets of the battle's command pages and registers
 * them with InputManager by name. List rows get fixed rectangles, enemy areas follow sprite size
 * and battle position, and ally areas follow the stage's points, except that a special unit is
 * measured like an enemy. The functions that add target areas store the caller's mode, and
 * DrawAreas uses it to work the rectangles out again, since no list of them is kept. A place and
 * its name share one index, so a touched name leads back to its place.
 */
#include "menu/command/menu_touch_areas.h"

#include "menu/command/menu_selection_helper.h"

#include <algorithm>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/progress/progress_record.h"
#include "input/input_manager.h"
#include "menu/command/menu_selection_helper.h"
#include "render/screen_manager.h"
#include "script/scene/scene_script_player.h"
#include "script/scene/scene_stage.h"

namespace ember {

// Sizes and position are cut to whole pixels before the rectangle is built, and an odd width loses
// its half pixel in the division. A sprite of 40 by 40 becomes 90 by 78; standing on (100, 200) it
// covers the screen from x 55 and y 122, down to its foot at y 200.
engine::Rect MenuTouchAreas::EnemyPictureArea(int kind, engine::Vec2 point) {
    const engine::Vec2& size = GameState::EnemySpriteSizes[kind];
    const int width = static_cast<int>(size.x * kScaleX);
    const int height = static_cast<int>(size.y * kScaleY);
    return {static_cast<float>(static_cast<int>(point.x) - width / 2),
            static_cast<float>(static_cast<int>(point.y) - height), static_cast<float>(width),
            static_cast<float>(height)};
}

bool MenuTouchAreas::IsButtonName(std::string_view name, std::span<const std::string> names) {
    return std::ranges::find(names, name) != names.end();
}

// Row 2 lies at y 125 + 2 * 40 = 205. The pitch exceeds the height by 10, so neighbouring rows
// never overlap. `names` must hold at least `count` entries.
void MenuTouchAreas::AddListRows(std::span<const std::string> names, int count) const {
    for (int row = 0; row < count; ++row) {
        InputManager::AddButtonIfAbsent(kRowX, kFirstRowY + kRowPitch * row, kRowWidth, kRowHeight, At(names, row),
                                        true, true, 0);
    }
}

void MenuTouchAreas::RemoveAreas(std::span<const std::string> names) const {
    for (const std::string& name : names) {
        InputManager::RemoveButton(name);
    }
}

// Works in two steps: first it picks the places to look at, then it drops those without an enabled
// enemy. AddEnemyAreas and DrawAreas both come through here, which keeps the drawn rectangles in
// step with the registered ones.
std::vector<MenuTouchAreas::Area> MenuTouchAreas::EnemyAreas(bool allEnemies, int& walked) {
    const int enemyCount = static_cast<int>(GameState::EnemyEntries.size());
    std::vector<int> places = GameMain::Preset().EnemyParty.GetActivePositions();
    // An aim at one enemy reaches those who act this round; an aim at a side, or one with nobody acting, every
    // enemy.
    if (allEnemies || !GameState::HasAvailablePosition(places)) {
        places.clear();
        for (int index = 0; index < enemyCount; ++index) {
            places.push_back(index);
        }
    }
    // Taken before the filter below, so it counts places and not areas: five enemies of whom two
    // are not enabled give `walked` 5 but three areas.
    walked = static_cast<int>(places.size());
    std::vector<Area> areas;
    for (const int index : places) {
        // An acting position may have no entry or no flag in the tables; both are tested before
        // the flag is read.
        if (index >= enemyCount || !HasIndex(GameState::PositionEnabled, index) || !GameState::PositionEnabled[index]) {
            continue;
        }
        const engine::Rect picture =
            EnemyPictureArea(At(GameState::EnemyEntries, index).KindId, BattleHelpers::GetPositionForMember(index));
        areas.push_back({index, static_cast<int>(picture.x), static_cast<int>(picture.y),
                         static_cast<int>(picture.width), static_cast<int>(picture.height)});
    }
    return areas;
}

// The mode is stored even when no area results. `count` is written inside the loop, so with no
// area the caller's earlier value stays.
void MenuTouchAreas::AddEnemyAreas(int& count, bool allEnemies, std::span<const std::string> names, int mode) {
    _areaMode = mode;
    int walked = 0;
    for (const Area& area : EnemyAreas(allEnemies, walked)) {
        InputManager::AddButton(area.x, area.y, area.width, area.height, At(names, area.index), true, true, 0);
        count = walked;
    }
}

// Only the length of the formation's order is used here, not the places it lists; callers walk
// indices 0 up to this number. Eight names and an order of four places give at most 4.
int MenuTouchAreas::FormationMembers(std::span<const std::string> names) {
    const auto order = MenuSelectionHelper::GetMemberOrder(GameMain::Progress()._formation);
    return std::min({static_cast<int>(names.size()), static_cast<int>(order.size()), slots::kFieldPositions});
}

// For a figure at (100, 200) the area starts at (89, 155) and ends at (125, 201): it reaches
// further right than left, and one pixel below the point.
MenuTouchAreas::Area MenuTouchAreas::AllyArea(int index, engine::Vec2 point) {
    return {index, static_cast<int>(point.x) - kAllyAreaLeft, static_cast<int>(point.y) - kAllyAreaTop, kAllyAreaWidth,
            kAllyAreaHeight};
}

MenuTouchAreas::Area MenuTouchAreas::SpecialArea(int index, int kind) {
    const engine::Rect picture = EnemyPictureArea(kind, BattleHelpers::GetPositionForMember(index));
    return {index, static_cast<int>(picture.x), static_cast<int>(picture.y), static_cast<int>(picture.width),
            static_cast<int>(picture.height)};
}

// Kind 0 stands for an ordinary ally, who needs a point on the stage; without one no button is
// registered. A special unit needs no such point, since its position comes from BattleHelpers.
void MenuTouchAreas::AddAllyArea(int index, std::span<const std::string> names, std::span<const engine::Vec2> points,
                                 bool special) const {
    const int kind = special ? GameState::SpecialKindAt(index) : 0;
    if (kind == 0 && !HasIndex(points, index)) {
        return;
    }
    const Area area = kind != 0 ? SpecialArea(index, kind) : AllyArea(index, At(points, index));
    InputManager::AddButton(area.x, area.y, area.width, area.height, At(names, index), true, true, 0);
}

void MenuTouchAreas::AddAllyAreas(int& count, std::span<const std::string> names, std::span<const engine::Vec2> points,
                                  int mode) {
    _areaMode = mode;
    const Party& allies = GameMain::Preset().AllyParty;
    const int members = FormationMembers(names);
    bool anyTarget = false;
    // This looks at all field positions, while the loop that registers areas stops at the
    // formation's members. The fallback is therefore used only when nobody on the field can be
    // aimed at.
    for (int index = 0; index < slots::kFieldPositions; ++index) {
        const BattleUnit& ally = allies.GetMember(index);
        anyTarget = anyTarget || (!ally._isRemoved && ally.IsSelectableTarget());
    }
    if (!anyTarget) {
        // The fallback passes `special` as false, so it gets the ordinary ally rectangle whatever
        // unit stands there.
        AddAllyArea(MenuSelectionHelper::FallbackMember(), names, points, false);
        return;
    }
    for (int index = 0; index < members; ++index) {
        if (allies.GetMember(index).IsSelectableTarget()) {
            AddAllyArea(index, names, points, true);
            ++count;
        }
    }
}

// Unlike AddAllyAreas this has no fallback: when no ally qualifies, no button is registered and
// `count` stays as it was.
void MenuTouchAreas::AddLivingAllyAreas(int& count, std::span<const std::string> names,
                                        std::span<const engine::Vec2> points, int mode) {
    _areaMode = mode;
    const Party& allies = GameMain::Preset().AllyParty;
    const int members = FormationMembers(names);
    for (int index = 0; index < members; ++index) {
        const BattleUnit& ally = allies.GetMember(index);
        if (ally.IsSelectableTarget() && !ally._diesAtZeroHp) {
            AddAllyArea(index, names, points, true);
            ++count;
        }
    }
}

// Follows the mode stored last; any mode other than the three known ones, such as the initial 0,
// draws nothing. Enemies need no stage, but ally points do, so the ally part also ends early when
// there is no message stage.
void MenuTouchAreas::DrawAreas() const {
    constexpr engine::Color32 kAreaColor{255, 255, 255, 255};
    constexpr int kEnemyQueue = 2651;
    constexpr int kAllyQueue = 2654;
    const auto fill = [&](const Area& area, int queue) {
        ScreenManager::FillScreenColor(queue, kAreaColor, static_cast<float>(area.x), static_cast<float>(area.y),
                                       static_cast<float>(area.width), static_cast<float>(area.height));
    };
    if (_areaMode == kActiveEnemyAreas || _areaMode == kAllEnemyAreas) {
        int walked = 0;
        for (const Area& area : EnemyAreas(_areaMode == kAllEnemyAreas, walked)) {
            fill(area, kEnemyQueue);
        }
        return;
    }
    const SceneScriptPlayer* stage = GameMain::Preset().MessageStage();
    if (_areaMode != kAllyAreas || stage == nullptr) {
        return;
    }
    const auto& points = stage->Stage()._slotPositions;
    const Party& allies = GameMain::Preset().AllyParty;
    for (int index = 0; index < slots::kFieldPositions; ++index) {
        if (!allies.GetMember(index).IsSelectableTarget()) {
            continue;
        }
        const int kind = GameState::SpecialKindAt(index);
        if (kind != 0) {
            fill(SpecialArea(index, kind), kEnemyQueue);
        } else if (HasIndex(points, index)) {
            fill(AllyArea(index, At(points, index)), kAllyQueue);
        }
    }
}

}  // namespace ember
