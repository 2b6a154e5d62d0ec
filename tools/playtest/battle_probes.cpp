#include "playtest/battle_probes.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "battle/control/game_preset.h"
#include "battle/units/battle_unit.h"
#include "battle/units/skill_lists.h"
#include "battle/units/unit_slot_table.h"
#include "core/game_main.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/battle_slots.h"
#include "menu/command/menu_command_rows.h"
#include "menu/command/menu_selection_helper.h"
#include "menu/command/status_pages_controller.h"

namespace playtest {
namespace {

using ember::BattleUnit;
using ember::GameMain;
using ember::MenuCommandRows;
using ember::StatusPagesController;
using ember::StatusPagesState;

/// The spells that give one member back health, and the things in hand that do (the three salves).
constexpr std::array kMendingSpells{188, 192, 208};
constexpr std::array kMendingItems{0, 1, 2};
/// The action of a thing used from a hand.
constexpr int kUseHeldItem = 8;
constexpr int kNoColumn = -1;

/// A place on a member's command rows, and the ally it is aimed at (-1 for whatever the pointer offers).
struct Choice {
    int row = MenuCommandRows::kBasicRow;
    int column = 0;
    int ally = -1;
};

bool InPartyBattle() {
    return GameMain::State() == ember::MainState::Battle &&
           GameMain::Preset().IsInState(&ember::GamePreset::PrepareCommandInput);
}

BattleUnit& AllyAt(int position) {
    return GameMain::Preset().AllyParty.GetMember(position);
}

bool IsLow(const BattleUnit& unit) {
    return !unit._isVacant && !unit.IsLifeEmpty() && unit.IsSelectableTarget() &&
           unit.GetHp() * 100 < unit.GetMaxHp() * kLowShare;
}

/// The lowest of the low members among those places, by share of health; -1 while none of them is low.
int LowestAlly(const std::vector<int>& places) {
    int lowest = -1;
    for (const int position : places) {
        const BattleUnit& unit = AllyAt(position);
        if (IsLow(unit) &&
            (lowest < 0 || unit.GetHp() * AllyAt(lowest).GetMaxHp() < AllyAt(lowest).GetHp() * unit.GetMaxHp())) {
            lowest = position;
        }
    }
    return lowest;
}

std::vector<int> FieldPlaces() {
    std::vector<int> places;
    for (int position = 0; position < ember::slots::kFieldPositions; ++position) {
        places.push_back(position);
    }
    return places;
}

/// The lowest low member whom the action's target pointer can reach; -1 for none.
int LowestWithin(int action) {
    const int kind = ember::MenuSelectionHelper::GetActionTargetKind(action);
    return LowestAlly(ember::MenuSelectionHelper::BuildTargetList(kind));
}

bool IsMending(int action) {
    return action == kUseHeldItem || std::ranges::count(kMendingSpells, action) > 0;
}

/// Whether a member before this one already mends somebody in this round: the members choose in the party's order.
bool MendedBefore(int member) {
    for (int earlier = 0; earlier < member; ++earlier) {
        const BattleUnit& unit = AllyAt(earlier);
        if (unit.IsSelectableInMenu() && IsMending(unit._commandActionId)) {
            return true;
        }
    }
    return false;
}

int ColumnOf(const ember::CommandRowSet& rows, int row, int action) {
    if (row < 0 || row >= std::ssize(rows)) {
        return kNoColumn;
    }
    const std::vector<int>& entries = rows[static_cast<std::size_t>(row)];
    const auto found = std::ranges::find(entries, action);
    return found == entries.end() ? kNoColumn : static_cast<int>(found - entries.begin());
}

/// A mending spell that the member can pay for, or else a salve in one of its hands, aimed at the lowest low member
/// whom it can reach.
bool FindMending(const BattleUnit& unit, const ember::CommandRowSet& rows, Choice& choice) {
    if (unit._secondSkillList) {
        for (const int spell : unit._secondSkillList->GetUsableActions(unit)) {
            const int column = ColumnOf(rows, MenuCommandRows::kGearRow, spell);
            const int ally = LowestWithin(spell);
            if (std::ranges::count(kMendingSpells, spell) > 0 && column != kNoColumn && ally >= 0) {
                choice = {MenuCommandRows::kGearRow, column, ally};
                return true;
            }
        }
    }
    for (int hand = 0; unit._slotTable && hand < ember::UnitSlotTable::kSlotCount; ++hand) {
        const int column = ColumnOf(rows, hand, kUseHeldItem);
        const int ally = LowestWithin(kUseHeldItem);
        if (std::ranges::count(kMendingItems, unit._slotTable->GetEntryId(hand)) > 0 && column != kNoColumn &&
            ally >= 0) {
            choice = {hand, column, ally};
            return true;
        }
    }
    return false;
}

/// The plain blow of the weapon in the first hand, where the rows show it; else the member's own first action.
Choice PlainAttack(const BattleUnit& unit, const ember::CommandRowSet& rows) {
    if (unit._slotTable) {
        const int attack = ember::BattleHelpers::GetKindGroup(unit._slotTable->GetEntryId(0));
        for (int row = 0; row <= MenuCommandRows::kBasicRow; ++row) {
            if (const int column = ColumnOf(rows, row, attack); column != kNoColumn) {
                return {row, column, -1};
            }
        }
    }
    return {};
}

Choice SensibleChoice(const StatusPagesController& pages) {
    const int member = pages.GetMemberIndex();
    const BattleUnit& unit = AllyAt(member);
    const ember::CommandRowSet& rows = pages.GetCommandRows();
    const int lowest = LowestAlly(FieldPlaces());
    Choice choice;
    if (lowest >= 0 && !MendedBefore(member) && FindMending(unit, rows, choice)) {
        return choice;
    }
    // The leader's fall ends some battles: low, and with nobody to tend him, he braces himself.
    if (member == 0 && lowest == 0) {
        const int column = ColumnOf(rows, MenuCommandRows::kFixedRow, MenuCommandRows::kGuardCommand);
        if (column != kNoColumn) {
            return {MenuCommandRows::kFixedRow, column, -1};
        }
    }
    return PlainAttack(unit, rows);
}

/// The arrow that brings the list's cursor nearer to the choice: rows sideways, entries up and down the shorter way
/// round.
std::string ListKey(const StatusPagesController& pages, const Choice& wanted) {
    if (pages.GetCurrentRow() != wanted.row) {
        return wanted.row > pages.GetCurrentRow() ? "Right" : "Left";
    }
    const int count = static_cast<int>(pages.GetCommandRows()[static_cast<std::size_t>(wanted.row)].size());
    const int ahead = (wanted.column - pages.GetCursorColumn() + count) % count;
    if (ahead == 0) {
        return "Return";
    }
    return ahead * 2 <= count ? "Down" : "Up";
}

}  // namespace

std::string ReadHealth() {
    if (GameMain::State() != ember::MainState::Battle) {
        return "";
    }
    std::string health;
    for (int position = 0; position < ember::slots::kFieldPositions; ++position) {
        const BattleUnit& unit = AllyAt(position);
        if (!unit._isVacant) {
            health += fmt::format("{}{}/{}", health.empty() ? "" : ",", unit.GetHp(), unit.GetMaxHp());
        }
    }
    return health;
}

std::string ReadRound() {
    if (GameMain::State() != ember::MainState::Battle) {
        return "0";
    }
    return std::to_string(std::max(GameMain::Preset().GetRoundNumber(), 0));
}

std::string ReadBattleKey() {
    if (!InPartyBattle()) {
        return "none";
    }
    const StatusPagesController& pages = GameMain::Preset().StatusPages();
    if (!pages.IsPoseDone()) {
        return "none";
    }
    switch (pages.GetState()) {
        case StatusPagesState::CommandList:
            return ListKey(pages, SensibleChoice(pages));
        case StatusPagesState::TargetSelect: {
            // The pointer goes round the allies that it can reach, in order; any foe will do.
            const int ally = SensibleChoice(pages).ally;
            return ally >= 0 && pages.GetTargetCursor() != ally ? "Down" : "Return";
        }
        case StatusPagesState::Refused:
            return "Return";
        default:
            return "none";
    }
}

}  // namespace playtest
