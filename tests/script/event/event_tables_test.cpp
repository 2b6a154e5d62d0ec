#include <gtest/gtest.h>

#include "core/util/data_error.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"
#include "support/engine_test.h"

namespace ember {
namespace {

class EventTables : public test::EngineTest {
protected:
    static std::unique_ptr<EventScriptEngine> Make(std::string scripts, std::string objects = "a\nb\n",
                                                   std::string graphics = "graphic,name\n") {
        return std::make_unique<EventScriptEngine>(
            EventScriptEngine::Sources{std::move(scripts), std::move(objects), std::move(graphics)},
            std::make_unique<TextLineTables>());
    }
};

TEST_F(EventTables, RowsAreCutAtTheirFirstThreeBarsAndLabelsAreFoundWhateverTheirCase) {
    const auto engine = Make("h0\nh1\nTalk|Speaker Wren\nfour|a|b|c|d\nLabel Only\ntalk|again|x\n");
    EXPECT_EQ(engine->RowCount(), 7) << "the piece after the last line feed is a row too";
    EXPECT_EQ(engine->FindScript("TALK"), 2);
    EXPECT_EQ(engine->Cell(2, 0), "talk");
    EXPECT_EQ(engine->Cell(2, 1), "Speaker Wren");
    EXPECT_EQ(engine->Cell(2, 2), "");
    EXPECT_EQ(engine->Cell(3, 3), "c|d");
    EXPECT_EQ(engine->FindScript("label only"), 4);
    EXPECT_EQ(engine->Cell(4, 1), "");
    EXPECT_EQ(engine->FindScript("nothing"), -1);
}

TEST_F(EventTables, ObjectScriptsKeepTheirCaseAndGraphicNamesTheirNumbers) {
    const auto engine = Make("h\n", "name,cmd\n,\nWalker,move,1,2\n", "graphic,name\n0,wren\n1,corin\n");
    EXPECT_EQ(engine->_objectScriptIndex.at("Walker"), 2);
    EXPECT_FALSE(engine->_objectScriptIndex.contains("walker"));
    EXPECT_EQ(engine->_objectScriptTable[2][3], "2");
    EXPECT_EQ(engine->_objectScriptTable[2][5], "");
    EXPECT_EQ(engine->GraphicNames(), (std::vector<std::string>{"wren", "corin"}));
    EXPECT_THROW(Make("h\n", "a\nb\n", "graphic,name\nbroken\n\n"), DataError);
}

TEST_F(EventTables, HexadecimalArgumentsAreReadStrictly) {
    EXPECT_EQ(EventScriptEngine::ParseHexArgument("1f"), 31);
    EXPECT_EQ(EventScriptEngine::ParseHexArgument(" 1F "), 31);
    EXPECT_EQ(EventScriptEngine::ParseHexArgument("80000000"), static_cast<int>(0x80000000U));
    for (const std::string_view bad : {"", "0x1f", "-1", "1g", "123456789"}) {
        EXPECT_THROW(EventScriptEngine::ParseHexArgument(bad), DataError) << bad;
    }
}

TEST_F(EventTables, EveryKeywordBelongsToOneFamilyAndIsFoundExactly) {
    std::set<std::string_view> seen;
    for (const EventSyntax::KeywordRow& row : EventSyntax::Keywords()) {
        EXPECT_TRUE(seen.insert(row.keyword).second) << row.keyword;
        EXPECT_EQ(EventSyntax::FindKeyword(row.keyword), &row);
    }
    EXPECT_EQ(EventSyntax::FindKeyword("End"), nullptr);
    EXPECT_EQ(EventSyntax::FindKeyword("Abort")->command, EventSyntax::FindKeyword("ExitEvent")->command);
}

}  // namespace
}  // namespace ember
