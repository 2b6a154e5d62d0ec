#include <gtest/gtest.h>

#include <string>

#include "engine/platform/errors.h"
#include "menu/command/menu_command_rows.h"
#include "storage/named_tables.h"
#include "storage/text_resource.h"
#include "text/sources/message_table.h"

namespace ember::test {
namespace {

constexpr int kEmpty = MenuCommandRows::kEmpty;

/// A member who holds nothing: only its basic row and the fixed row offer anything.
const CommandRowSet kBareRows{{kEmpty}, {kEmpty}, {kEmpty}, {kEmpty}, {0}, {kEmpty}, {257, 258}};
/// A member with a sword in its first hand.
const CommandRowSet kSwordRows{{1, 16, 17}, {kEmpty}, {kEmpty}, {kEmpty}, {0, 40}, {kEmpty}, {257, 258}};

struct RowMove {
    const CommandRowSet* rows;
    bool down;
    int row, column, scroll;
    int expectedRow, expectedColumn, expectedScroll;
};

TEST(MenuCommandRows, TheRowCursorSkipsEmptyRowsAndKeepsTheColumnOnlyWhereItFits) {
    const RowMove moves[] = {
        {&kBareRows, true, 6, 0, 0, 4, 0, 0},    // round past the empty rows 0 to 3
        {&kBareRows, true, 4, 0, 0, 6, 0, 0},    // the gear row is empty too
        {&kBareRows, true, 6, 1, 2, 4, 0, 0},    // a scrolled list starts again at the top
        {&kBareRows, false, 4, 0, 0, 6, 0, 0},   // nothing above the basic row: the last row
        {&kSwordRows, false, 0, 1, 0, 6, 1, 0},  // from the first row up to the last, keeping the column
        {&kSwordRows, false, 4, 2, 0, 0, 2, 0},  // up to the sword's row, whose third entry exists
        {&kSwordRows, true, 0, 2, 0, 4, 0, 0},   // the basic row has no third entry
        {&kSwordRows, true, 4, 1, 0, 6, 1, 0},
    };
    for (const RowMove& move : moves) {
        int row = move.row;
        int column = move.column;
        int scroll = move.scroll;
        if (move.down) {
            MenuCommandRows::MoveRowDown(row, column, scroll, *move.rows, MenuCommandRows::kSevenRows);
        } else {
            MenuCommandRows::MoveRowUp(row, column, scroll, *move.rows, MenuCommandRows::kSevenRows);
        }
        EXPECT_EQ(row, move.expectedRow) << "from row " << move.row << (move.down ? " down" : " up");
        EXPECT_EQ(column, move.expectedColumn) << "from row " << move.row;
        EXPECT_EQ(scroll, move.expectedScroll) << "from row " << move.row;
    }
}

TEST(MenuCommandRows, AnUnknownLayoutIsAnError) {
    int row = 0;
    int column = 0;
    int scroll = 0;
    EXPECT_THROW(MenuCommandRows::MoveRowDown(row, column, scroll, kBareRows, 2), std::invalid_argument);
}

/// The shipped table, cut after its first rows.
std::string FirstRows(std::string_view name, int rows) {
    const std::string text = ReadTextResource(std::string(NamedTableSet::kKeyPrefix).append(name));
    std::size_t end = 0;
    for (int row = 0; row < rows; ++row) {
        end = text.find('\n', end) + 1;
    }
    return text.substr(0, end);
}

TEST(MenuCommandRows, TablesThatLackARowTheCommandRowsNameAreRefusedAtStart) {
    MessageTable::Load();
    const auto shipped = [](std::string_view name) {
        std::string text = ReadTextResource(std::string(NamedTableSet::kKeyPrefix).append(name));
        return text.ends_with('\n') ? text : text + '\n';
    };
    EXPECT_NO_THROW(MenuCommandRows::CheckNamedTables(NamedTableSet::CheckTables(shipped)));
    // The special units' actions and the lantern's category lie beyond the rows that remain.
    const std::pair<std::string_view, int> cases[] = {{NamedTableSet::kActions, 262}, {NamedTableSet::kCategories, 40}};
    for (const auto& [damaged, rows] : cases) {
        const auto read = [&](std::string_view name) {
            return name == damaged ? FirstRows(name, rows) : shipped(name);
        };
        try {
            MenuCommandRows::CheckNamedTables(NamedTableSet::CheckTables(read));
            ADD_FAILURE() << "a table of " << damaged << " without its named rows is taken";
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(
                std::string_view(error.what()).starts_with(std::string(NamedTableSet::kKeyPrefix).append(damaged)))
                << error.what();
        }
    }
}

}  // namespace
}  // namespace ember::test
