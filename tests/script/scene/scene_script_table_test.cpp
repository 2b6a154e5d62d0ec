/*
 * Checks how scene script text is read, from a whole table down to one argument. A table is parsed
 * into rows of cells, a cell is split at slashes into commands, a command's name is looked up as a
 * SceneCommand, and its argument is split at underscores into typed fields. The tests share no
 * fixture or state, so they can run in any order. The one on refused tables also reads the shipped
 * tables through ReadTextResource, so edits to that data can change its outcome.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "script/scene/command_args.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_table.h"
#include "storage/text_resource.h"

namespace ember {
namespace {

TEST(SceneCommandNames, EveryCommandHasANameAndNoNameIsGivenTwice) {
    std::set<std::string_view> names;
    std::set<SceneCommand> commands;
    for (const SceneCommandName& name : SceneCommandNames()) {
        EXPECT_TRUE(names.insert(name.text).second) << name.text;
        commands.insert(name.command);
        // These characters have a meaning in script text: a comma ends a cell, a slash ends a
        // command and a colon starts its argument, so a name holding one could not be read back
        // whole.
        EXPECT_EQ(name.text.find_first_of("/:,|"), std::string_view::npos) << name.text;
        // An underscore marks a conditional name in both directions, so a plain command must not
        // be given one.
        EXPECT_EQ(name.text.find('_') != std::string_view::npos, IsConditionalCommand(name.command)) << name.text;
        EXPECT_EQ(FindSceneCommand(name.text), name.command);
    }
    // There are 189 more names than commands because several names may stand for one command, as
    // MultiStrike does for MultiHit below. Adding a name or a command means updating these totals.
    EXPECT_EQ(names.size(), 857U);
    EXPECT_EQ(commands.size(), 668U);
    EXPECT_EQ(FindSceneCommand(""), SceneCommand::Nop);
    EXPECT_EQ(SceneCommandText(SceneCommand::Nop), "Nop");
    EXPECT_EQ(FindSceneCommand("MultiStrike"), SceneCommand::MultiHit);
    EXPECT_FALSE(FindSceneCommand("NoSuchCommand").has_value());
}

TEST(SceneCommandNames, AConditionalNameCarriesTheCommandThatItQueues) {
    EXPECT_EQ(InnerCommandName(SceneCommand::IfHit, "IfHit_HitReaction"), "HitReaction");
    // This condition takes a value of its own, so the 2 has to be skipped along with the prefix;
    // cutting at the first underscore would give "2_HitReaction".
    EXPECT_EQ(InnerCommandName(SceneCommand::IfTargetUntagged, "IfTargetUntagged_2_HitReaction"), "HitReaction");
    EXPECT_EQ(InnerCommandName(SceneCommand::IfHit, "IfHit"), "");
    for (const SceneCommandName& name : SceneCommandNames()) {
        if (IsConditionalCommand(name.command)) {
            EXPECT_TRUE(FindSceneCommand(InnerCommandName(name.command, name.text)).has_value()) << name.text;
        }
    }
}

TEST(SceneScriptTable, ReadsRowsOfTheFirstLinesWidth) {
    const SceneScriptTable table = SceneScriptTable::Parse("h,0,1\n-,-,-\nslash,A:1/B,EndScript,extra", "test");
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.Width(), 3);
    EXPECT_EQ(*table.Cell(2, 1), "A:1/B");
    EXPECT_EQ(table.Cell(2, 3), std::nullopt) << "cells beyond the width are dropped";
    EXPECT_EQ(table.Cell(3, 0), std::nullopt);
    // The column counts the label cell as 0, so EndScript in the third cell is 2, and -1 means
    // that the row has none.
    EXPECT_EQ(SceneScriptTable::FindEndColumn(table.GetRowCells(2)), 2);
    EXPECT_EQ(SceneScriptTable::FindEndColumn(table.GetRowCells(0)), -1);
}

TEST(SceneScriptTable, AFinalLineFeedAddsNoRowButAShortLineIsAnError) {
    EXPECT_EQ(SceneScriptTable::Parse("a,b,c\nd,e,f\n", "test").RowCount(), 2);
    // The first line sets a width of 3, and the two cells of "d,e" make the whole parse throw
    // rather than being padded.
    EXPECT_THROW(SceneScriptTable::Parse("a,b,c\nd,e\ng,h,i", "test"), DataError);
    const SceneScriptTable windowsLines = SceneScriptTable::Parse(",b\r\nc,\r\n", "test");
    EXPECT_EQ(windowsLines.RowCount(), 2);
    // The carriage return must go with the line feed, or the last cell would be "b\r" and the one
    // in the next row would not be empty.
    EXPECT_EQ(windowsLines.GetRowCells(0), (std::vector<std::string>{"", "b"}));
    EXPECT_EQ(windowsLines.GetRowCells(1), (std::vector<std::string>{"c", ""}));
    const std::vector<std::vector<std::string>> rows{{"a", "b"}, {"c", ""}};
    EXPECT_EQ(SceneScriptTable::Format(rows), "a,b\nc,");
    EXPECT_EQ(SceneScriptTable::Parse(SceneScriptTable::Format(rows), "test").GetRowCells(1), rows[1]);
}

TEST(SceneScriptTable, AnEmptyCellInsideTheTableIsEmptyAndOneOutsideIsNone) {
    const SceneScriptTable table = SceneScriptTable::Parse("h,0,1,2\n-,-,-,-\n,A,,EndScript\nlast,,B/C,", "test");
    struct Case {
        int row, column;
        std::optional<std::string_view> cell;
    };
    const Case cases[] = {
        {0, 0, "h"},          {0, 3, "2"},
        {1, 2, "-"},          {2, 0, ""},
        {2, 1, "A"},          {2, 2, ""},
        {2, 3, "EndScript"},  {3, 0, "last"},
        {3, 1, ""},           {3, 2, "B/C"},
        {3, 3, ""},           {-1, 0, std::nullopt},
        {4, 0, std::nullopt}, {2, -1, std::nullopt},
        {2, 4, std::nullopt},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(table.Cell(test.row, test.column), test.cell) << test.row << "," << test.column;
    }
    using Cells = std::vector<std::string>;
    EXPECT_EQ(table.GetRowCells(2), (Cells{"", "A", "", "EndScript"}));
    EXPECT_EQ(table.GetRowCells(3), (Cells{"last", "", "B/C", ""}));
    // A row outside the table gives no cells at all, unlike the blank line below, which is a real
    // row holding one empty cell.
    EXPECT_EQ(table.GetRowCells(4), Cells{});
    EXPECT_EQ(table.GetRowCells(-1), Cells{});
    EXPECT_EQ(SceneScriptTable::Parse("\n", "test").GetRowCells(0), Cells{""});
}

TEST(SceneScriptTable, AWideTableOfFewCommandsTakesMemoryForItsCommandsAlone) {
    // As wide and as long as a shipped table, with a label and a few commands in each script row.
    constexpr int kWidth = 600;
    constexpr int kScripts = 300;
    std::vector<std::vector<std::string>> rows;
    rows.emplace_back(kWidth, "0");
    rows.emplace_back(kWidth, "-");
    std::size_t filled = 2 * kWidth;
    std::size_t textBytes = 2 * kWidth;
    for (int script = 0; script < kScripts; ++script) {
        std::vector<std::string> row(kWidth);
        row[0] = "script" + std::to_string(script);
        // The three commands fall in columns 1 to 7, 40 to 339 and 595 to 599, so they never
        // overwrite each other or the label, and each script row has exactly four filled cells.
        row[1 + script % 7] = "SetActorPose:24";
        row[40 + script] = "WaitFrames:3/PlaySound:12";
        row[kWidth - 1 - script % 5] = "EndScript";
        for (const std::string& cell : row) {
            filled += cell.empty() ? 0 : 1;
            textBytes += cell.size();
        }
        rows.push_back(std::move(row));
    }
    const SceneScriptTable table = SceneScriptTable::Parse(SceneScriptTable::Format(rows), "test");
    // This must stop the test on a mismatch, because the loop below indexes rows by the table's
    // own count.
    ASSERT_EQ(table.RowCount(), kScripts + 2);
    for (int row = 0; row < table.RowCount(); ++row) {
        ASSERT_EQ(table.GetRowCells(row), rows[static_cast<std::size_t>(row)]) << row;
    }
    // With 2400 filled cells and 302 rows the allowance beyond the text is 38400 + 4832 = 43232
    // bytes. The table has 178800 empty cells, so even one byte for each would break the limit.
    EXPECT_LE(table.HeapBytes(), textBytes + 16 * filled + 16 * rows.size())
        << "an empty cell takes no memory of its own";
}

TEST(SceneScriptTable, SplitsACellIntoCommands) {
    struct Case {
        std::string_view cell;
        std::vector<std::pair<std::string, std::string>> commands;
    };
    const std::vector<Case> cases{
        {"A:1/B/C:2:3", {{"A", "1"}, {"B", ""}, {"C", "2"}}},
        {"A//B", {{"A", ""}, {"", ""}, {"B", ""}}},
        {"", {{"", ""}}},
        {":x", {{"", "x"}}},
    };
    for (const Case& test : cases) {
        std::vector<std::pair<std::string, std::string>> got;
        for (const SceneCellCommand& command : SplitSceneCell(test.cell)) {
            got.emplace_back(command.name, command.argument);
        }
        EXPECT_EQ(got, test.commands) << test.cell;
    }
}

TEST(SceneScriptTable, AShippedTableWithAnUnknownCommandOrAScriptWithoutItsEndIsRefusedWithItsName) {
    for (const std::string_view name : kSceneScriptTableNames) {
        EXPECT_NO_THROW(SceneScriptTable::Parse(ReadTextResource(name), name).CheckScripts(name)) << name;
    }
    struct Case {
        std::string_view table, from, to, refusal;
    };
    const Case cases[] = {
        {"scenes/enemy", "EndScript", "Nop", "never reaches EndScript"},
        {"scenes/third", "PlaceMember:", "PlaceMembre:", "script 0 (pincer): frame 0: there is no scene command"},
        {"scenes/ally", "IfHit_HitShakeFar:", "IfHit_HitShakeFra:", "there is no scene command 'IfHit_HitShakeFra'"},
    };
    for (const Case& damage : cases) {
        std::string text = ReadTextResource(damage.table);
        const std::size_t at = text.find(damage.from);
        // Replacing at npos would throw out_of_range, so a text that no longer occurs in the table
        // ends the test here with the table's name.
        ASSERT_NE(at, std::string::npos) << damage.table;
        text.replace(at, damage.from.size(), damage.to);
        // Parsing stays outside the try because the damage leaves the cell layout intact; the
        // refusal has to come from CheckScripts.
        const SceneScriptTable table = SceneScriptTable::Parse(text, damage.table);
        try {
            table.CheckScripts(damage.table);
            ADD_FAILURE() << damage.table << " with " << damage.to << " is taken";
        } catch (const std::runtime_error& error) {
            const std::string_view message = error.what();
            EXPECT_TRUE(message.starts_with(std::string(damage.table) + ": script ")) << message;
            EXPECT_NE(message.find(damage.refusal), std::string_view::npos) << message;
        }
    }
}

TEST(CommandArgs, ChecksEveryFieldThatAHandlerReads) {
    const CommandArgs args("MoveActor", "target_8_-12.5__x");
    EXPECT_EQ(args.Count(), 5);
    EXPECT_EQ(args.Field(0), "target");
    EXPECT_EQ(args.Int(1), 8);
    EXPECT_FLOAT_EQ(args.Float(2), -12.5F);
    EXPECT_EQ(args.IntOr(3, 7), 7) << "an empty field takes the fallback";
    EXPECT_THROW(args.Int(0), ScriptError);
    EXPECT_THROW(args.Int(4), ScriptError);
    EXPECT_THROW(args.Field(5), ScriptError);
    // The second number is an exclusive limit: 8 is refused against 8 and accepted against 9.
    EXPECT_THROW(args.Index(1, 8), ScriptError);
    EXPECT_EQ(args.Index(1, 9), 8);
    EXPECT_EQ(CommandArgs("X", "").Count(), 1);
}

TEST(CommandArgs, FloatsTravelAsTextThatReadsBackExactly) {
    for (const float value : {0.1F, 1.0F / 3.0F, -480.0F, 1e-7F, 2.15F}) {
        const std::string text = CommandArgs::FormatFloat(value);
        // The comparison is exact on purpose. Values such as 0.1 and 1/3 have no finite binary
        // form, so FormatFloat must write enough digits to get the same float back.
        EXPECT_EQ(CommandArgs("X", text).Float(0), value) << text;
    }
    // The empty last part keeps its underscore, so the number of fields is not lost.
    EXPECT_EQ(CommandArgs::Join({"a", "1", ""}), "a_1_");
}

}  // namespace
}  // namespace ember
