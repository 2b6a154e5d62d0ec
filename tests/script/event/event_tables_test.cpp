/*
 * Feeds short hand-written tables and damaged copies of the shipped ones to the script engine, to
 * pin down how rows are cut, looked up, reloaded, checked and appended. The EventTables tests that
 * need an engine build one from three texts, apart from the game's own, and read its tables
 * without running an event. Tests of shipped data first show that the undamaged data passes, then
 * spoil one spot and expect a DataError whose message opens with the resource at fault. Event
 * names and help topics are shared state, so the tests that load them reset them at the end. The
 * last test needs the booted game, because an appended file starts its script at once.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/fixed_scripts.h"
#include "core/util/data_error.h"
#include "render/sprites/palette_table.h"
#include "render/sprites/sprite_files.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "script/event/event_test.h"
#include "storage/file_util.h"
#include "storage/text_line_tables.h"
#include "storage/text_resource.h"
#include "support/engine_test.h"
#include "text/sources/help_text_table.h"

namespace ember {
namespace {

class EventTables : public test::EngineTest {
protected:
    // The arguments are the texts of the tables, not paths. The defaults are the least that the
    // constructor takes, so a test about scripts need not spell out the other two tables.
    static std::unique_ptr<EventScriptEngine> Make(std::string scripts, std::string objects = "a\nb\n",
                                                   std::string graphics = "graphic,name\n") {
        return std::make_unique<EventScriptEngine>(
            EventScriptEngine::Sources{std::move(scripts), std::move(objects), std::move(graphics)},
            std::make_unique<TextLineTables>());
    }
};

TEST_F(EventTables, RowsAreCutAtTheirFirstThreeBarsAndLabelsAreFoundWhateverTheirCase) {
    // Rows count from 0 and headers count too, so Talk is row 2. The label comes again in row 5 in
    // another case, and the lookup must still give the first row.
    const auto engine = Make("h0\nh1\nTalk|Speaker Wren\nfour|a|b|c|d\nLabel Only\ntalk|again|x\n");
    EXPECT_EQ(engine->RowCount(), 7) << "the piece after the last line feed is a row too";
    EXPECT_EQ(engine->FindScript("TALK"), 2);
    // Labels are kept in lower case, while the other cells keep the case they were written in.
    EXPECT_EQ(engine->Cell(2, 0), "talk");
    EXPECT_EQ(engine->Cell(2, 1), "Speaker Wren");
    EXPECT_EQ(engine->Cell(2, 2), "");
    // Only three bars cut a row: four|a|b|c|d gives "four", "a", "b" and "c|d", so text in the
    // last cell may hold bars of its own.
    EXPECT_EQ(engine->Cell(3, 3), "c|d");
    EXPECT_EQ(engine->FindScript("label only"), 4);
    EXPECT_EQ(engine->Cell(4, 1), "");
    EXPECT_EQ(engine->FindScript("nothing"), -1);
}

TEST_F(EventTables, AScriptsOwnPictureLoadsAreFoundInOrderAndNothingBeyondIt) {
    // Three rows of the opening count: the label's own row, the one without a slot number and the
    // one with LOAD in capitals. The fadeout, the commented row, the load without a name and the
    // music add nothing. The call in angle brackets is not followed, and the search stops at the
    // end row, so "well" belongs to the second label only.
    const auto engine = Make(
        "h0\nh1\n"
        "opening|Picture 0 load road_dark,0,0,0,1\n"
        "|Picture load lantern  ;slot 0 by default\n"
        "|Picture 3 LOAD glow,0,-40\n"
        "|Picture 1 fadeout 90\n"
        "|;Picture 2 load commented_out\n"
        "|Music no 21\n"
        "|<village_pictures>\n"
        "|Picture 2 load\n"
        "|end\n"
        "village_pictures|Picture 4 load well\n"
        "|end\n");
    EXPECT_EQ(engine->FindPictureLoads("OPENING"), (std::vector<std::string>{"road_dark", "lantern", "glow"}));
    EXPECT_EQ(engine->FindPictureLoads("village_pictures"), (std::vector<std::string>{"well"}));
    EXPECT_TRUE(engine->FindPictureLoads("nothing").empty());
}

TEST_F(EventTables, ObjectScriptsKeepTheirCaseAndGraphicNamesTheirNumbers) {
    const auto engine = Make("h\n", "name,cmd\n,\nWalker,move,1,2\n", "graphic,name\n0,wren\n1,corin\n");
    // Unlike event labels, these names are matched with their case. Walker is row 2, after the
    // header and the row that holds a lone comma.
    EXPECT_EQ(engine->_objectScriptIndex.at("Walker"), 2);
    EXPECT_FALSE(engine->_objectScriptIndex.contains("walker"));
    EXPECT_EQ(engine->_objectScriptTable[2][3], "2");
    // The row has only four pieces, with indexes 0 to 3, yet index 5 can be read and is empty:
    // short rows are filled up with empty cells.
    EXPECT_EQ(engine->_objectScriptTable[2][5], "");
    EXPECT_EQ(engine->GraphicNames(), (std::vector<std::string>{"wren", "corin"}));
    // A malformed graphic table must fail while the engine is being built, so no engine with half
    // its tables comes out.
    EXPECT_THROW(Make("h\n", "a\nb\n", "graphic,name\nbroken\n\n"), DataError);
}

TEST_F(EventTables, HexadecimalArgumentsAreReadStrictly) {
    EXPECT_EQ(EventScriptEngine::ParseHexArgument("1f"), 31);
    EXPECT_EQ(EventScriptEngine::ParseHexArgument(" 1F "), 31);
    // Eight digits fill 32 bits, so 80000000 becomes the lowest int, -2147483648, and is no
    // overflow error. A ninth digit is refused below.
    EXPECT_EQ(EventScriptEngine::ParseHexArgument("80000000"), static_cast<int>(0x80000000U));
    // Refused are an empty text, a prefix, a sign, a letter beyond f and a number of nine digits.
    // Spaces around the digits are allowed, as shown above.
    for (const std::string_view bad : {"", "0x1f", "-1", "1g", "123456789"}) {
        EXPECT_THROW(EventScriptEngine::ParseHexArgument(bad), DataError) << bad;
    }
}

TEST_F(EventTables, EveryKeywordBelongsToOneFamilyAndIsFoundExactly) {
    std::set<std::string_view> seen;
    for (const EventSyntax::KeywordRow& row : EventSyntax::Keywords()) {
        // insert reports false for a word that is in the set already, so a keyword listed twice
        // fails here by name.
        EXPECT_TRUE(seen.insert(row.keyword).second) << row.keyword;
        // Compares addresses, not contents: the lookup must return this very row of the table, not
        // an equal one.
        EXPECT_EQ(EventSyntax::FindKeyword(row.keyword), &row);
    }
    // Keywords are matched with their case, unlike the labels of scripts.
    EXPECT_EQ(EventSyntax::FindKeyword("End"), nullptr);
    // Two words may stand for one command, so a command does not lead back to a single keyword.
    EXPECT_EQ(EventSyntax::FindKeyword("Abort")->command, EventSyntax::FindKeyword("ExitEvent")->command);
}

// Binary mode keeps the line feeds as written on every platform. The stream is a temporary that
// closes at the end of the statement, so the file is complete before a test reads it.
void WriteText(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

TEST_F(EventTables, AReloadReplacesATableAndAnUnreadableFileKeepsIt) {
    const auto engine = Make("h0\nh1\nold|end\n", "name,cmd\n,\nWalker,move\n");
    const std::filesystem::path scripts = DataDir() / "scripts.txt";
    // There is no line feed after the last end, so the text makes exactly five rows, and New is
    // row 3.
    WriteText(scripts, "h0\nh1\n|end\nNew|SetVar $<met_elder>$1\n|end");
    ASSERT_TRUE(engine->ReloadScriptTable(scripts));
    EXPECT_EQ(engine->RowCount(), 5);
    EXPECT_EQ(engine->FindScript("new"), 3);
    EXPECT_EQ(engine->FindScript("old"), -1);
    // There is one breakpoint entry for each row. A reload that changed the rows alone would leave
    // the two out of step.
    EXPECT_EQ(engine->_breakpoints.size(), 5U);

    EXPECT_FALSE(engine->ReloadScriptTable(DataDir() / "missing.txt"));
    EXPECT_EQ(engine->FindScript("new"), 3) << "a file that cannot be read changes nothing";

    const std::filesystem::path objects = DataDir() / "objects.csv";
    // The second comma row moves Runner to row 3, so an index left over from the old table would
    // show. With the empty piece after the last line feed the table has five rows, and the failed
    // reload below must leave that count alone.
    WriteText(objects, "name,cmd\n,\n,\nRunner,move,1\n");
    ASSERT_TRUE(engine->ReloadObjectScriptTable(objects));
    EXPECT_EQ(engine->_objectScriptIndex.at("Runner"), 3);
    EXPECT_FALSE(engine->_objectScriptIndex.contains("Walker"));
    EXPECT_FALSE(engine->ReloadObjectScriptTable(DataDir() / "missing.csv"));
    EXPECT_EQ(engine->_objectScriptRowCount, 5);
}

TEST_F(EventTables, LabelsAreFoundByPrefixInRowOrderAndAtMostThreeHundredAreKept) {
    // After the two headers and an end row, village_b is row 3, Village_a row 5 and the second
    // village_b row 6. The list must hold the first row of the repeated label.
    std::string rows = "h0\nh1\n|end\nvillage_b|end\nroad|end\nVillage_a|end\nvillage_b|end\n";
    for (int i = 0; i < 310; ++i) {
        rows += fmt::format("many_{}|end\n", i);
    }
    const auto engine = Make(rows);
    EXPECT_EQ(engine->FindLabelsByPrefix("VILLAGE"), 2) << "a label defined twice counts once";
    ASSERT_EQ(engine->_foundLabels.size(), 2U);
    EXPECT_EQ(engine->_foundLabels[0], (std::pair<std::string, int>{"village_b", 3}));
    EXPECT_EQ(engine->_foundLabels[1], (std::pair<std::string, int>{"village_a", 5}));
    // The return value counts the matches, all 310 of them, while the list stops at 300 and so
    // ends with many_299. The two may differ, so the return value is no safe bound for an index
    // into the list.
    EXPECT_EQ(engine->FindLabelsByPrefix("many_"), 310);
    EXPECT_EQ(engine->_foundLabels.size(), 300U);
    EXPECT_EQ(engine->_foundLabels.back().first, "many_299");
    EXPECT_EQ(engine->FindLabelsByPrefix("nowhere"), 0);
    // A search without a match also clears what the search before it had found.
    EXPECT_TRUE(engine->_foundLabels.empty());
}

/// A damaged copy of a shipped table: `from` replaced once by `to`.
std::string Damaged(std::string_view resource, std::string_view from, std::string_view to) {
    std::string text = ReadTextResource(resource);
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The function returns a value, so it cannot use ASSERT, which returns nothing. It records the
    // failure and hands back the whole text instead, because replace would throw at npos.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST_F(EventTables, ShippedScriptsThatLeadToARowNoTableHoldsAreRefusedWithTheTableAndTheLine) {
    const auto shipped = [](std::string_view resource) { return ReadTextResource(resource); };
    const auto check = [](std::string scripts, std::string objects) {
        Make(std::move(scripts), std::move(objects), ReadTextResource(EventSyntax::kGraphicNameResource))
            ->CheckRelations(FixedScripts::kAlwaysStarted);
    };
    // The undamaged pair has to pass first; otherwise a refusal below would not prove that the
    // damage caused it.
    EXPECT_NO_THROW(check(shipped(EventSyntax::kScriptResource), shipped(EventSyntax::kObjectScriptResource)));
    struct Case {
        std::string_view resource, from, to, refusal;
    };
    // The line feed before a name and the bar or comma after it limit the change to the row that
    // defines the label. Whatever refers to the old name stays as it was and now leads nowhere.
    const Case cases[] = {
        {EventSyntax::kScriptResource, "\ncape_beacon|", "\ncape_beakon|", "links to 'cape_beacon'"},
        {EventSyntax::kScriptResource, "\ncape_keeper_fight|", "\ncape_keeper_fought|", "goes to 'cape_keeper_fight'"},
        {EventSyntax::kScriptResource, "\nridge_card_text_end|", "\nridge_card_text_ends|",
         "goes to 'ridge_card_text_end'"},
        {EventSyntax::kScriptResource, "\nafter_battle|", "\nafter_a_battle|", "'after_battle', which the game"},
        {EventSyntax::kObjectScriptResource, "\nobj003,", "\nobj103,", "goes to 'obj003'"},
    };
    for (const Case& damage : cases) {
        // Only one of the two tables is damaged and the other is read as shipped, so the message
        // has to name the right one.
        const bool events = damage.resource == EventSyntax::kScriptResource;
        const std::string scripts =
            events ? Damaged(damage.resource, damage.from, damage.to) : shipped(EventSyntax::kScriptResource);
        const std::string objects =
            events ? shipped(EventSyntax::kObjectScriptResource) : Damaged(damage.resource, damage.from, damage.to);
        try {
            check(scripts, objects);
            ADD_FAILURE() << "a copy with " << damage.to << " is taken";
        } catch (const DataError& error) {
            // The view points into the exception's own text and is valid only inside this handler.
            const std::string_view message = error.what();
            EXPECT_TRUE(message.starts_with(std::string(damage.resource) + ": ")) << message;
            EXPECT_NE(message.find(damage.refusal), std::string_view::npos) << message;
        }
    }
}

TEST_F(EventTables, AShippedEventNameThatNoScriptDefinesIsRefusedWithTheFilesName) {
    const auto engine =
        Make(ReadTextResource(EventSyntax::kScriptResource), ReadTextResource(EventSyntax::kObjectScriptResource),
             ReadTextResource(EventSyntax::kGraphicNameResource));
    const engine::Bytes shipped = FileUtil::ReadBytes(sprite_files::kEventNames).value();
    PaletteTable::UseEventNames(shipped);
    ASSERT_GT(PaletteTable::GetEventNameCount(), 1);
    EXPECT_NO_THROW(engine->CheckEventNames());
    // Event 1's name, which begins after event 0's empty one, misspelt.
    engine::Bytes damaged = shipped;
    // The first byte ends the empty name of event 0, so the name of event 1 starts at index 1.
    // Without this check the two writes below could hit something else.
    ASSERT_EQ(damaged.at(0), 0);
    damaged.at(1) = 'q';
    damaged.at(2) = 'q';
    PaletteTable::UseEventNames(damaged);
    try {
        engine->CheckEventNames();
        ADD_FAILURE() << "a misspelt event name is taken";
    } catch (const DataError& error) {
        const std::string_view message = error.what();
        EXPECT_TRUE(message.starts_with(std::string(sprite_files::kEventNames) + ": event 1 ")) << message;
    }
    // The names are held by PaletteTable itself and not by the engine, so the damaged ones would
    // stay for later tests.
    PaletteTable::UseEventNames(shipped);
}

/// A shipped script that unlocks a help topic the library lacks: the player never found the topic.
TEST_F(EventTables, AShippedScriptThatUnlocksAHelpTopicTheLibraryLacksIsRefusedWithTheLine) {
    HelpTextTable::ResetInstance();
    HelpTextTable::Initialize();
    const std::string shipped = ReadTextResource(EventSyntax::kScriptResource);
    const auto objects = ReadTextResource(EventSyntax::kObjectScriptResource);
    const auto graphics = ReadTextResource(EventSyntax::kGraphicNameResource);
    EXPECT_NO_THROW(Make(shipped, objects, graphics)->CheckHelpTopics());
    // The test needs a number without a topic: either there is no entry, or its first key is below
    // 1. If topic 836 were ever added, this line would fail and another number would be needed.
    ASSERT_FALSE(HelpTextTable::FindEntry(836).value_or(HelpEntry{}).firstKey >= 1);
    std::string damaged = shipped;
    const std::size_t at = damaged.find("|SetEntryFlag 2");
    ASSERT_NE(at, std::string::npos);
    // 15 is the length of the text searched for above, bar and space included; the two must change
    // together.
    damaged.replace(at, 15, "|SetEntryFlag 836");
    try {
        Make(damaged, objects, graphics)->CheckHelpTopics();
        ADD_FAILURE() << "a missing help topic is taken";
    } catch (const DataError& error) {
        EXPECT_TRUE(std::string_view(error.what()).starts_with(EventSyntax::kScriptResource)) << error.what();
    }
    HelpTextTable::ResetInstance();
}

TEST_F(EventTables, AShippedStaffRollThatLacksALineTheScriptsShowIsRefusedWithItsLanguagesName) {
    const auto engine =
        Make(ReadTextResource(EventSyntax::kScriptResource), ReadTextResource(EventSyntax::kObjectScriptResource),
             ReadTextResource(EventSyntax::kGraphicNameResource));
    const auto shipped = EventScriptEngine::ReadStaffRolls();
    // Both rolls must be there, because the cases below reach into them without asking again.
    ASSERT_TRUE(shipped[0] && shipped[1]);
    EXPECT_NO_THROW(engine->CheckStaffRolls(shipped));
    struct Case {
        std::size_t language;
        std::string_view from, to;  ///< Empty `from`: the language's roll is missing.
        std::string_view refusal;
    };
    // The line feed and the tab around a number make it match whole: 3 does not match inside 31 or
    // 23. Renumbering a line takes the old number out of the roll while its text stays.
    const Case cases[] = {
        {1, "\n31\t", "\n29\t", "credit line 31, "},  // a title card's line
        {1, "\n52\t", "\n53\t", "credit line 52, "},  // the last of a scrolled range
        {0, "\n3\t", "\n23\t", "credit line 3, "},    // the first of a range
        {0, "", "", "credit line "},
    };
    for (const Case& damage : cases) {
        // A fresh copy for each case, so that the damage of one does not carry over into the next.
        auto rolls = shipped;
        std::optional<std::string>& roll = rolls[damage.language];
        if (damage.from.empty()) {
            roll.reset();
        } else {
            const std::size_t at = roll->find(damage.from);
            ASSERT_NE(at, std::string::npos) << damage.from;
            roll->replace(at, damage.from.size(), damage.to);
        }
        try {
            engine->CheckStaffRolls(rolls);
            ADD_FAILURE() << "a roll with " << damage.to << " is taken";
        } catch (const DataError& error) {
            const std::string_view message = error.what();
            EXPECT_TRUE(message.starts_with(std::string(EventSyntax::kStaffRollResources[damage.language]) + ": "))
                << message;
            EXPECT_NE(message.find(damage.refusal), std::string_view::npos) << message;
        }
    }
}

using EventAppend = test::EventTest;

TEST_F(EventAppend, AScriptFileWinsOverTheLabelsItRedefinesAndStartsAtOnce) {
    LoadScripts("greet|SetVar $<met_elder>$1\n|end\nother|SetVar $<elder_answer>$1\n|end\n");
    const std::filesystem::path file = DataDir() / "greet.txt";
    // The rows count from 0 in the file: two comments, start in row 2, its end, then greet in row
    // 4. They are added after the existing rows, so greet is found at rowsBefore + 4.
    WriteText(file, ";new greeting|;\n;|;\nstart|SetVar $<elder_answer>$7\n|end\ngreet|SetVar $<met_elder>$2\n|end\n");
    const int rowsBefore = Engine().RowCount();
    ASSERT_TRUE(Engine().AppendScriptFile(file));
    EXPECT_TRUE(Engine().IsEventRunning()) << "the script on the file's third row runs";
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 7);

    EXPECT_EQ(Engine().FindScript("greet"), rowsBefore + 4);
    // Row 3 held the old greet, after three rows that the test's table puts in front. The
    // semicolon takes the label out of the lookup without moving any row, which is why "other" is
    // still row 5.
    EXPECT_EQ(Engine().Cell(3, 0), ";greet") << "the old definition is a comment now";
    EXPECT_EQ(Engine().FindScript("other"), 5) << "labels the file leaves alone stay";
    // Started by name, the label must run the appended lines, which set 2 where the old ones set
    // 1.
    Start("greet");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("met_elder"), 2);
    // Appending has to lengthen the breakpoints along with the rows, just as a reload does.
    EXPECT_EQ(Engine()._breakpoints.size(), static_cast<std::size_t>(Engine().RowCount()));
    EXPECT_FALSE(Engine().AppendScriptFile(DataDir() / "missing.txt"));
}

}  // namespace
}  // namespace ember
