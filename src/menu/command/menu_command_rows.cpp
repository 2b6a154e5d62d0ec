/*
 * Turns a unit's slots, skills and spells into rows of action ids, and steps a row cursor over
 * them. BuildCommandRows makes one row per slot from the category it holds, then adds the basic,
 * gear and fixed rows; two special units get rows set outright instead. The category table decides
 * how a slot's row is headed and filled, while the party's progress decides which weapon-bound
 * skills, extra actions, formations and items show. The cursor moves depend on the row order made
 * here and on kEmpty marking a row without an offer.
 */
#include "menu/command/menu_command_rows.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>

#include "battle/units/battle_unit.h"
#include "battle/units/skill_lists.h"
#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/battle/game_state.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "storage/named_tables.h"

namespace ember {
namespace {

// The two arrays below are indexed by kind minus this, so their 21 entries serve kinds 3 to 23.
// Kind 5 uses index 2: header 3 and skill type 4. A kind added to one array needs its entry in the
// other.
constexpr int kFirstListedKind = 3;
/// By category kind from 3 on: the basic attack that heads the row, and the skill type that it collects.
constexpr std::array<int, 21> kHeaders{5, 5, 3, 4, 4, 1, 10, 11, 12, 1, 8, 1, 1, 2, 2, 2, 6, 6, 6, 7, 9};
// Kinds 4 and 18 have 0 here because their rows do not use this type: BuildCategoryList collects
// two types for them.
constexpr std::array<int, 21> kActionTypes{6, 0, 4, 5, 5, 2, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0, 7, 7, 7, 8, 3};
constexpr int kDefaultHeader = 1;
constexpr int kSwordType = 2;

constexpr int kEmptyCategory = -1;
/// A held lantern offers only its own light.
constexpr int kLanternCategory = 40;
constexpr int kLanternAction = 149;
constexpr int kSealedCategory = 79;
constexpr int kSingleActionKind = 12;
constexpr int kSingleAction = 167;
constexpr std::array<int, 2> kRowlessKinds{14, 15};
constexpr int kBasicAttack = 0;
constexpr int kOwnActionType = 1;
/// Actions that keep the target that the player chose, though their skill aims by itself.
constexpr std::array<int, 4> kKeepTargetActions{13, 14, 62, 185};
/// The formations by how many stand in them. Only the full group leaves some to be learned; its first is always
/// open.
struct FormationGroup {
    int group;
    int first;
    int last;
};
// The ranges leave gaps, such as 11 to 15, and GetModeGroup throws for a formation in one. Each
// group number appears once, since BuildModeCharacterIds finds its range by that number.
constexpr std::array<FormationGroup, 5> kFormationGroups{
    {{5, 0, 10}, {4, 16, 19}, {3, 24, 26}, {2, 29, 30}, {1, 31, 31}}};
constexpr int kFullGroup = 5;
/// Actions that cost nothing in any row.
constexpr std::array<int, 4> kFixedSetActions{8, 10, 11, 12};
/// What the special units that a battle may set in the places of members 1 and 3 can be told to do.
constexpr std::array<int, 5> kSpecialOneActions{259, 260, 261, 262, 263};

// The pointer leads into the category table itself; it is null for an id without a row, which the
// lookups below treat as kind 0.
const CatalogRow* Category(int categoryId) {
    const auto& categories = ListRegistry::Lists().categories;
    return HasIndex(categories, categoryId) ? &At(categories, categoryId) : nullptr;
}

/// The skill type of an action, as its row of the action table gives it; -1 for an action without a row.
int ActionType(int actionId) {
    const auto& actions = ListRegistry::Lists().actions;
    return HasIndex(actions, actionId) ? At(actions, actionId).valueA : -1;
}

void AddOnce(std::vector<int>& row, int actionId) {
    if (std::ranges::find(row, actionId) == row.end()) {
        row.push_back(actionId);
    }
}

std::vector<int> SkillsOf(const BattleUnit& unit) {
    std::vector<int> skills;
    if (unit._skillList) {
        for (int skill : unit._skillList->Entries) {
            // Negative entries name no action and are dropped, so the row builders work on real
            // ids only.
            if (skill >= 0) {
                skills.push_back(skill);
            }
        }
    }
    return skills;
}

std::vector<int> SkillsOfTypes(const std::vector<int>& skills, std::array<int, 2> types) {
    std::vector<int> result;
    // Types form the outer loop, so the result is grouped by type and keeps the list's order only
    // within a type. For types 2 and 6, skills of types 6, 2, 6 come out as the second, the first,
    // the third. The two types must differ, or each match would appear twice.
    for (int type : types) {
        for (int skill : skills) {
            if (ActionType(skill) == type) {
                result.push_back(skill);
            }
        }
    }
    return result;
}

/// A skill that the whole party learns from a weapon that grants it shows only once the party has it.
bool IsLocked(int skill) {
    // The range test has to come before the table is indexed; an id outside the table counts as
    // not locked.
    return skill >= 0 && skill < kAllySkillCount &&
           MasterData::AllySkills[skill]._optionFlags[AllySkillRow::kWeaponBound];
}

bool IsUnlocked(int action) {
    const auto& unlocked = GameMain::Progress()._learnedSkills;
    // An action beyond the end of the learned list counts as not learned.
    return HasIndex(unlocked, action) && At(unlocked, action);
}

std::vector<int> BuildSlotRow(int categoryId, const std::vector<int>& skills) {
    // These categories, and the kinds tested below, have fixed rows that the unit's skills do not
    // change, so they return before any skill is looked at.
    if (categoryId == kEmptyCategory || categoryId == kSealedCategory) {
        return {MenuCommandRows::kEmpty};
    }
    if (categoryId == kLanternCategory) {
        return {kLanternAction};
    }
    const int kind = MenuCommandRows::GetCategoryKind(categoryId);
    if (kind == kSingleActionKind) {
        return {kSingleAction};
    }
    if (std::ranges::count(kRowlessKinds, kind) > 0) {
        return {MenuCommandRows::kEmpty};
    }
    // The header goes in first, so a category without a fitting skill still offers its basic
    // attack. A category of kind 5 gives action 3, followed by the unit's skills of type 4.
    std::vector<int> row{MenuCommandRows::GetCategoryHeader(categoryId)};
    if (MenuCommandRows::UsesCategoryList(categoryId)) {
        for (int action : MenuCommandRows::BuildCategoryList(categoryId, skills)) {
            row.push_back(action);
        }
    } else {
        const int type = MenuCommandRows::GetCategoryActionType(categoryId);
        for (int skill : skills) {
            // A weapon-bound skill needs both the unit's list and the party's progress; any other
            // skill needs only the list.
            if (ActionType(skill) == type && (!IsLocked(skill) || IsUnlocked(skill))) {
                row.push_back(skill);
            }
        }
    }
    if (const CatalogRow* category = Category(categoryId)) {
        // The category's own row can name up to two more actions, a negative value meaning none.
        // They show once learned, and AddOnce keeps one that the header or the skills already gave
        // from appearing twice.
        for (int extra : {category->valueA, category->valueB}) {
            if (extra >= 0 && IsUnlocked(extra)) {
                AddOnce(row, extra);
            }
        }
    }
    return row;
}

/// The row of what the unit holds besides its own actions: its spells, each once. No gear of this party grants
/// actions of its own.
std::vector<int> BuildGearRow(const BattleUnit& unit) {
    std::vector<int> row;
    if (unit._secondSkillList) {
        for (const int action : unit._secondSkillList->_actionIds) {
            if (action >= 0) {
                AddOnce(row, action);
            }
        }
    }
    if (row.empty()) {
        row.push_back(MenuCommandRows::kEmpty);
    }
    return row;
}

// The row at which the cursor wraps: 6 for a member's rows, 2 for the party's pages. Both cursor
// moves ask for it first, so an unknown layout throws before the cursor has changed.
int LastRow(int layout) {
    if (layout == MenuCommandRows::kSevenRows) {
        return MenuCommandRows::kFixedRow;
    }
    if (layout == MenuCommandRows::kThreeRows) {
        return 2;
    }
    throw std::invalid_argument("there is no row layout " + std::to_string(layout));
}

bool IsEmptyRow(const CommandRowSet& rows, int row) {
    // The order of the tests matters: the row must exist and have an entry before front() may be
    // called. Looking at the first entry is enough, because kEmpty stands alone in its row.
    return !HasIndex(rows, row) || At(rows, row).empty() || At(rows, row).front() == MenuCommandRows::kEmpty;
}

void LandOnRow(int newRow, int& row, int& column, int& scroll, const CommandRowSet& rows) {
    row = newRow;
    // The column survives only if the old row was not scrolled and the new row is long enough.
    // Column 2 stays in a row of three actions but goes back to 0 in a row of two. The new row
    // must exist, as its length is read here.
    if (scroll > 0 || column >= std::ssize(At(rows, newRow))) {
        column = 0;
        scroll = 0;
    }
}

}  // namespace

// Counts are appended without clearing `counts`, so it has to come in empty for each count to
// share its item's index.
std::vector<int> MenuCommandRows::GetUsableItems(std::vector<int>& counts) {
    const ProgressRecord& progress = GameMain::Progress();
    std::vector<int> items;
    for (int slot = 0; slot < ProgressRecord::kBagSize; ++slot) {
        const int item = progress._bagItems[slot];
        // Slots are not merged: an item lying in two slots is listed twice, each time with that
        // slot's count.
        if (progress._bagCounts[slot] != 0 && item >= 0 && IsBelowEight(item)) {
            items.push_back(item);
            counts.push_back(progress._bagCounts[slot]);
        }
    }
    if (items.empty()) {
        items.push_back(kEmpty);
    }
    return items;
}

int MenuCommandRows::GetModeGroup() {
    const int formation = GameMain::Progress()._formation;
    for (const FormationGroup& group : kFormationGroups) {
        if (formation >= group.first && formation <= group.last) {
            return group.group;
        }
    }
    throw std::out_of_range("formation " + std::to_string(formation) + " belongs to no group");
}

std::vector<int> MenuCommandRows::BuildModeCharacterIds() {
    const int group = GetModeGroup();
    // The search cannot miss, because GetModeGroup returns a group of this same table or throws.
    const FormationGroup& range = *std::ranges::find(kFormationGroups, group, &FormationGroup::group);
    const ProgressRecord& progress = GameMain::Progress();
    std::vector<int> formations{range.first};
    // The first formation is already in the list and skips the test. In formation 3, the party
    // gets 0 and those of 1 to 10 that it has learned; in formation 17, it gets all of 16 to 19.
    for (int formation = range.first + 1; formation <= range.last; ++formation) {
        if (group != kFullGroup || progress.HasFormation(formation)) {
            formations.push_back(formation);
        }
    }
    return formations;
}

int MenuCommandRows::GetModeTextId() {
    // Formation 16, for example, gives action 80.
    return GameMain::Progress()._formation + kFormationActionBase;
}

std::vector<int> MenuCommandRows::GetFifthTableIds() {
    std::vector<int> ids;
    for (const MessageRow& row : ListRegistry::Lists().plans) {
        ids.push_back(row.id);
    }
    return ids;
}

namespace {

/// The rows of a special unit: its own actions in the basic row and the fixed row, nothing else.
CommandRowSet SpecialRows(std::vector<int> actions, std::vector<int> fixed) {
    // All seven rows are made, not just the two in use, so that the basic and fixed rows keep
    // their indexes and the cursor passes over the rest.
    CommandRowSet rows(MenuCommandRows::kRowCount, std::vector<int>{MenuCommandRows::kEmpty});
    At(rows, MenuCommandRows::kBasicRow) = std::move(actions);
    At(rows, MenuCommandRows::kFixedRow) = std::move(fixed);
    return rows;
}

}  // namespace

void MenuCommandRows::CheckNamedTables(const NamedTableRows& lists) {
    constexpr std::string_view kUser = "the command rows";
    // Only the greatest id is checked, since a table long enough for it has the smaller rows too;
    // here that is 265. An action newly named by number in this code belongs in this maximum.
    NamedTableSet::RequireRow(NamedTableSet::kActions, lists.actions.size(),
                              std::max({std::ranges::max(kFixedSetActions), std::ranges::max(kSpecialOneActions),
                                        kLanternAction, kSingleAction, kSpecialThreeAction, kSpecialThreeSecondAction}),
                              kUser);
    // The same for the categories, where the greatest id is the special command's 258.
    NamedTableSet::RequireRow(NamedTableSet::kCategories, lists.categories.size(),
                              std::max({kLanternCategory, kSealedCategory, kGuardCommand, kSpecialCommand}), kUser);
}

CommandRowSet MenuCommandRows::BuildCommandRows(const BattleUnit& unit) {
    // The id alone is not enough for this unit: unless SpecialMemberOne is set, it gets rows built
    // from its holdings like any other member. The other special unit below is known by its id
    // alone, and its flag only adds a second action.
    if (unit._characterId == GameState::kSpecialKindOne && GameState::SpecialMemberOne) {
        return SpecialRows({kSpecialOneActions.begin(), kSpecialOneActions.end()}, {kGuardCommand, kSpecialCommand});
    }
    if (unit._characterId == GameState::kSpecialKindThree) {
        std::vector<int> actions{MenuCommandRows::kSpecialThreeAction};
        if (GameState::SpecialSecondAction) {
            actions.push_back(MenuCommandRows::kSpecialThreeSecondAction);
        }
        return SpecialRows(std::move(actions), {kSpecialCommand});
    }
    const std::vector<int> skills = SkillsOf(unit);
    CommandRowSet rows;
    // Rows are pushed in the order of their indexes, so the slots must fill exactly the rows
    // before kBasicRow, and the three pushes after the loop must keep their order. A unit without
    // a slot table gets kEmpty in each slot row.
    for (int slot = 0; slot < UnitSlotTable::kSlotCount; ++slot) {
        const int categoryId = unit._slotTable ? unit._slotTable->GetEntryId(slot) : kEmptyCategory;
        rows.push_back(BuildSlotRow(categoryId, skills));
    }
    // The basic attack leads, so this row offers something even to a unit without skills of its
    // own.
    std::vector<int> basic{kBasicAttack};
    std::ranges::copy(GetTypeOneActions(unit), std::back_inserter(basic));
    rows.push_back(std::move(basic));
    rows.push_back(BuildGearRow(unit));
    rows.push_back({kGuardCommand, kSpecialCommand});
    return rows;
}

int MenuCommandRows::GetCategoryKind(int categoryId) {
    const CatalogRow* category = Category(categoryId);
    return category != nullptr ? category->kind : 0;
}

int MenuCommandRows::GetCategoryHeader(int categoryId) {
    // Kinds 0 to 2 give a negative index and kinds past 23 one beyond the array; both fall back to
    // the default header, 1.
    const int index = GetCategoryKind(categoryId) - kFirstListedKind;
    return HasIndex(kHeaders, index) ? At(kHeaders, index) : kDefaultHeader;
}

int MenuCommandRows::GetCategoryActionType(int categoryId) {
    const int kind = GetCategoryKind(categoryId);
    // Kinds 1 and 2 lie below the arrays' first kind, so their type is set here. Kind 0, which an
    // unknown category also has, ends up with type 0.
    if (kind == 1 || kind == 2) {
        return kSwordType;
    }
    const int index = kind - kFirstListedKind;
    return HasIndex(kActionTypes, index) ? At(kActionTypes, index) : 0;
}

bool MenuCommandRows::UsesCategoryList(int categoryId) {
    const int kind = GetCategoryKind(categoryId);
    // These kinds must match the branches of BuildCategoryList: one added only here would get an
    // empty list, leaving its row without the unit's skills.
    return kind == 4 || kind == 18;
}

std::vector<int> MenuCommandRows::BuildCategoryList(int categoryId, const std::vector<int>& skills) {
    const int kind = GetCategoryKind(categoryId);
    if (kind == 18) {
        return GetTypeActions23(skills);
    }
    if (kind == 4) {
        return GetTypeActions26(skills);
    }
    return {};
}

std::vector<int> MenuCommandRows::GetTypeActions26(const std::vector<int>& skills) {
    return SkillsOfTypes(skills, {2, 6});
}

std::vector<int> MenuCommandRows::GetTypeActions23(const std::vector<int>& skills) {
    return SkillsOfTypes(skills, {2, 3});
}

std::vector<int> MenuCommandRows::GetTypeOneActions(const BattleUnit& unit) {
    std::vector<int> actions;
    for (int skill : SkillsOf(unit)) {
        // The lantern's light comes from the slot that holds the lantern, through BuildSlotRow, so
        // it is kept out of the basic row.
        if (skill != kLanternAction && ActionType(skill) == kOwnActionType) {
            actions.push_back(skill);
        }
    }
    return actions;
}

int MenuCommandRows::EntryAt(const CommandRowSet& rows, int row, int column) {
    // The row is tested before its columns are looked at. The kEmpty returned for a place outside
    // equals none of the ids that the tests below compare with, so they answer false there.
    if (!HasIndex(rows, row) || !HasIndex(At(rows, row), column)) {
        return kEmpty;
    }
    return At(At(rows, row), column);
}

bool MenuCommandRows::IsFixedSetAction(const CommandRowSet& rows, int row, int column) {
    return std::ranges::count(kFixedSetActions, EntryAt(rows, row, column)) > 0;
}

bool MenuCommandRows::IsAction8(const CommandRowSet& rows, int row, int column) {
    return EntryAt(rows, row, column) == 8;
}

bool MenuCommandRows::IsAction13Or14(const CommandRowSet& rows, int row, int column) {
    const int action = EntryAt(rows, row, column);
    return action == 13 || action == 14;
}

bool MenuCommandRows::IsAction197(const CommandRowSet& rows, int row, int column) {
    return EntryAt(rows, row, column) == 197;
}

void MenuCommandRows::MoveRowDown(int& row, int& column, int& scroll, const CommandRowSet& rows, int layout) {
    const int last = LastRow(layout);
    int next = row;
    // The count bounds the search: with seven rows, seven steps lead back to the starting row, so
    // the loop ends even if no row offers anything. From row 4 with an empty gear row the cursor
    // goes to 6, and from 6 it wraps to 0.
    for (int tries = 0; tries <= last; ++tries) {
        next = next >= last ? 0 : next + 1;
        if (!IsEmptyRow(rows, next)) {
            break;
        }
    }
    LandOnRow(next, row, column, scroll, rows);
}

void MenuCommandRows::MoveRowUp(int& row, int& column, int& scroll, const CommandRowSet& rows, int layout) {
    const int last = LastRow(layout);
    // From the top the cursor wraps straight to the last row without testing it for kEmpty; among
    // a member's seven rows, that one holds the fixed commands.
    if (row <= 0) {
        LandOnRow(last, row, column, scroll, rows);
        return;
    }
    for (int above = row - 1; above >= 0; --above) {
        if (!IsEmptyRow(rows, above)) {
            LandOnRow(above, row, column, scroll, rows);
            return;
        }
    }
    // No row above offers anything, so the cursor wraps to the last row and starts at its first
    // column. With rows 0 and 1 empty, moving up from row 2 leads to row 6.
    row = last;
    column = 0;
    scroll = 0;
}

bool MenuCommandRows::DropsChosenTarget(int action) {
    // The range test guards the table access, so an id outside the table keeps its target. Action
    // 13 keeps it as well, even if its skill aims by itself, because it is on the keep list.
    return action >= 0 && action < kAllySkillCount && MasterData::AllySkills[action]._autoTarget &&
           std::ranges::count(kKeepTargetActions, action) == 0;
}

}  // namespace ember
