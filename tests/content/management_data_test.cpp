/*
 * Starts from a set of small CSV tables that builds without errors, makes a change, and compares
 * the whole error list, so that an unexpected second error fails a test too. The tables are kept
 * as text by path; tests edit that text before it is written to a project and the data and text
 * plans run on it. One test keeps its own project, so that it can read the packed file back and
 * check the decoded entries.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "content/formats.h"
#include "engine/platform/files.h"
#include "minigame/management_data.h"
#include "support/content_project.h"

namespace ember {
namespace {

using Errors = std::vector<std::string>;

/// Tables that the rules can run on, with one change to a named file.
class ManagementTables {
public:
    ManagementTables() {
        std::string rivals =
            "id,note,code,guardedEntry,param1,groupList,targetBase,targetRate,matchCode,actionList,"
            "behindLine,aheadLine,bandActionChance,bandAction,rollChance,rollLowAction,pledgeChance,"
            "groupChance\n";
        // Row n lands on line n + 2, after the header. Row 0 alone guards an entry: its 2 counts
        // from 1 and so means entry 1.
        for (int n = 0; n < 30; ++n) {
            rivals += fmt::format("{},r,0,{},1,1,1,128,64,1 2,100,156,1 1 1,1 1 1,1 1 1,1 1 1,1 1 1,1 1 1\n", n,
                                  n == 0 ? 2 : 0);
        }
        files["minigame/rivals.csv"] = rivals;
        std::string kinds = "kind,note,minLevel,maxLevel,startShare,shareSpread\n";
        for (int n = 1; n <= 32; ++n) {
            kinds += fmt::format("{},k,1,5,50,0\n", n);
        }
        files["minigame/kinds.csv"] = kinds;
        files["minigame/entries.csv"] =
            "id,note,price,value,valueRate,valueSpread,incomeRate,incomeSpread,startStatus,statusStep,unlockRule,"
            "unlockGroup,rivalLink,stageFlags,scoreWeight,shareGain,conditionType,conditionValue,growthIdle,"
            "growthOwned,groupBonus,groupWeight,displayList,effectCode,iconNumber,kind,kindList,kindWeights,linkFlags,"
            "linkCodes\n"
            "0,a,1000,2000,5,0.1,20,0.1,20,10,0,0,21,1 1 1 1,1,1,0,0,1,1,3,1,1,0,1,1,1,3,,\n"
            "1,b,1000,2000,5,0.1,20,0.1,20,10,0,0,1,1 1 1 1,1,1,0,0,1,1,3,1,1,0,1,2,1,3,,\n";
        std::string actions = "id,note,cost,useCondition,lastingKind,oncePerMatch,messageValue\n";
        for (int n = 0; n <= 40; ++n) {
            actions += fmt::format("{},a,100,0,0,0,{}\n", n, n);
        }
        files["minigame/actions.csv"] = actions;
        files["minigame/kind_pairs.csv"] = "id,note,first,second\n0,p,1,1\n";
        files["minigame/code_lists.csv"] = "id,note,codesA\n0,c,12 13\n";
        std::string groups = "id,note,members\n";
        std::string texts =
            "category,id,japanese,english\ntradeEntry,1,a,a\ntradeEntry,2,b,b\ntradeKind,1,k,k\ntradeKind,2,k,k\n";
        // Group 42 is the group of a new game and must have members; its "1 2" means entries 0 and
        // 1. Message numbers run one above the row ids, so tradeGroup 43 goes with group 42.
        for (int n = 0; n < 48; ++n) {
            groups += fmt::format("{},g,{}\n", n, n == 42 ? "1 2" : "");
            texts += fmt::format("tradeGroup,{},g,g\n", n + 1);
        }
        files["minigame/groups.csv"] = groups;
        files["text/messages/trade.csv"] = texts;
    }

    /// Replaces the text of `line` (from 1) of a file.
    void SetLine(const std::string& file, int line, const std::string& text) {
        std::string& content = files.at(file);
        std::size_t start = 0;
        for (int n = 1; n < line; ++n) {
            start = content.find('\n', start) + 1;
        }
        const std::size_t end = content.find('\n', start);
        content.replace(start, end - start, text);
    }

    Errors Build() const {
        const test::ContentProject project;
        for (const auto& [file, text] : files) {
            project.Write(file, text);
        }
        return project
            .Build([](content::Builder& builder) {
                content::PlanManagementData(builder);
                content::PlanTexts(builder);
            })
            .errors;
    }

    std::map<std::string, std::string> files;
};

TEST(ManagementContent, SoundTablesBuild) {
    EXPECT_EQ(ManagementTables().Build(), Errors{});
}

TEST(ManagementContent, ARowThatTheRulesCannotReadIsRefusedAtItsLine) {
    struct Case {
        std::string file;
        int line;
        std::string text;
        std::string error;
    };
    const std::string entries = "minigame/entries.csv";
    // Holds the first twelve fields, up to unlockGroup, so the text added after it starts at
    // rivalLink.
    const std::string entryHead = "1,b,1000,2000,5,0.1,20,0.1,20,10,0,0,";
    // Several references are written from 1 but reported from 0: kindList 33 is reported as 32,
    // action 65 as 64, member 3 as 2 and codesA 42 as 41. The kind column is not shifted, so 27 is
    // refused as 27.
    const std::vector<Case> cases{
        {entries, 3, "1,b,99,2000,5,0.1,20,0.1,20,10,0,0,1,1 1 1 1,1,1,0,0,1,1,3,1,1,0,1,2,1,3,,",
         "content/minigame/entries.csv:3: price must be 100 to 214748364700"},
        {entries, 3, entryHead + "1,1 1 1 1,1,1,0,0,1,1,3,1,1,0,1,27,1,3,,",
         "content/minigame/entries.csv:3: kind 27 is none of the 27 kinds"},
        // A holding counts in trades of the whole kind table, beyond those that the market ranks, each by its name.
        {entries, 3, entryHead + "1,1 1 1 1,1,1,0,0,1,1,3,1,1,0,1,2,33,3,,",
         "content/minigame/entries.csv:3: kindList 32 names no row (there are 32)"},
        {entries, 3, entryHead + "1,1 1 1 1,1,1,0,0,1,1,3,1,1,0,1,2,2 32,3 1,,",
         "content/minigame/entries.csv:3: there is no message 'tradeKind 32'"},
        {entries, 3, entryHead + "31,1 1 1 1,1,1,0,0,1,1,3,1,1,0,1,2,1,3,,",
         "content/minigame/entries.csv:3: an entry that the market lists needs a rival or a fixed code"},
        {"minigame/rivals.csv", 2, "0,r,0,2,1,1,1,128,64,1 65,100,156,1 1 1,1 1 1,1 1 1,1 1 1,1 1 1,1 1 1",
         "content/minigame/rivals.csv:2: actionList names action 64, which has no row below 63"},
        {"minigame/groups.csv", 44, "42,g,", "content/minigame/groups.csv:44: the group of a new game has no members"},
        {"minigame/groups.csv", 3, "1,g,3", "content/minigame/groups.csv:3: members 2 names no row (there are 2)"},
        // Rows are found by their place: a number repeated or left out would shift every row after it.
        {"minigame/kinds.csv", 3, "3,k,1,5,50,0",
         "content/minigame/kinds.csv:3: the kinds of minigame/kinds.csv must count from 1 in order"},
        {"minigame/kinds.csv", 3, "1,k,1,5,50,0",
         "content/minigame/kinds.csv:3: the kinds of minigame/kinds.csv must count from 1 in order"},
        {"minigame/kind_pairs.csv", 2, "0,p,1,1\n0,p,1,1",
         "content/minigame/kind_pairs.csv:3: the ids of minigame/kind_pairs.csv must count from 0 in order"},
        {"minigame/kind_pairs.csv", 2, "1,p,1,1",
         "content/minigame/kind_pairs.csv:2: the ids of minigame/kind_pairs.csv must count from 0 in order"},
        {"minigame/code_lists.csv", 2, "0,c,12\n2,c,13",
         "content/minigame/code_lists.csv:3: the ids of minigame/code_lists.csv must count from 0 in order"},
        {"minigame/code_lists.csv", 2, "0,c,12 42",
         "content/minigame/code_lists.csv:2: codesA 41 names no row (there are 41)"},
    };
    for (const Case& c : cases) {
        ManagementTables tables;
        tables.SetLine(c.file, c.line, c.text);
        EXPECT_EQ(tables.Build(), Errors{c.error}) << c.text;
    }
}

TEST(ManagementContent, EntryNumbersMayLeaveOutPlacesThatHoldNoHolding) {
    const std::string entries = "minigame/entries.csv";
    const std::string texts = "text/messages/trade.csv";
    // Makes a row that ends in a newline, ready to append. Apart from id and note it equals entry
    // 1, with the kind 2 and rivalLink 1 that the decoded data is checked for.
    const auto entry = [](int id) {
        return fmt::format("{},c,1000,2000,5,0.1,20,0.1,20,10,0,0,1,1 1 1 1,1,1,0,0,1,1,3,1,1,0,1,2,1,3,,\n", id);
    };
    {
        ManagementTables tables;
        // Entry 4 follows 0 and 1, so places 2 and 3 are left out. Its message is tradeEntry 5,
        // one above the id.
        tables.files[entries] += entry(4);
        tables.files[texts] += "tradeEntry,5,e,e\n";
        // ManagementTables::Build hands back only the errors. The packed file has to be read from
        // the project's folders, so the project is made here and stays in scope until then.
        const test::ContentProject project;
        for (const auto& [file, text] : tables.files) {
            project.Write(file, text);
        }
        const content::BuildResult result = project.Build([](content::Builder& builder) {
            content::PlanManagementData(builder);
            content::PlanTexts(builder);
        });
        ASSERT_EQ(result.errors, Errors{});
        const auto bytes = engine::ReadFile(project.Folders().PackEntries() / kManagementDataFile);
        ASSERT_TRUE(bytes.has_value());
        const ManagementData data = ManagementData::Decode(*bytes);
        // Three rows give five places: the list reaches up to the highest id, 4, and an entry is
        // found at its own id. The assertion also guards the indexing below.
        ASSERT_EQ(data.entries.size(), 5U);
        EXPECT_EQ(data.entries[1].kind, 2);
        EXPECT_EQ(data.entries[4].kind, 2);
        EXPECT_EQ(data.entries[4].rivalLink, 1);
        for (const std::size_t left : {2U, 3U}) {
            EXPECT_EQ(data.entries[left].kind, 0) << left;
            EXPECT_EQ(data.entries[left].rivalLink, 0) << left;
            EXPECT_EQ(data.entries[left].unlockRule, 0) << left;
            EXPECT_EQ(data.entries[left].unlockGroup, 0) << left;
        }
    }
    struct Case {
        std::string file;
        int line;
        std::string text;
        std::string error;
    };
    const std::string rising =
        "content/minigame/entries.csv:5: the ids of minigame/entries.csv must rise from 0, below 256";
    const std::vector<Case> cases{
        {entries, 5, entry(3), rising},
        {entries, 5, entry(256), rising},
        {entries, 5, entry(106), "content/minigame/entries.csv:5: entry 106 is the free match, which has no row"},
        // A place left out holds nothing that a rival could guard or a group gather.
        {"minigame/rivals.csv", 2, "0,r,0,3,1,1,1,128,64,1 2,100,156,1 1 1,1 1 1,1 1 1,1 1 1,1 1 1,1 1 1",
         "content/minigame/rivals.csv:2: guardedEntry 2 names an entry that the table leaves out"},
        {"minigame/groups.csv", 44, "42,g,1 3",
         "content/minigame/groups.csv:44: members 2 names an entry that the table leaves out"},
    };
    for (const Case& c : cases) {
        ManagementTables tables;
        tables.files[entries] += entry(3);
        tables.files[texts] += "tradeEntry,4,e,e\n";
        if (c.file == entries) {
            tables.files[entries] += c.text;
        } else {
            tables.SetLine(c.file, c.line, c.text);
        }
        EXPECT_EQ(tables.Build(), Errors{c.error}) << c.text;
    }
}

TEST(ManagementContent, TablesMustHaveTheRowsThatTheRulesName) {
    ManagementTables tables;
    // Cuts from the start of row 40, leaving rows 0 to 39. The last "40," is that row's id,
    // because its messageValue of 40 ends in a newline instead of a comma.
    tables.files["minigame/actions.csv"].resize(tables.files["minigame/actions.csv"].rfind("40,"));
    EXPECT_EQ(tables.Build(), Errors{"content/minigame/actions.csv: the actions are rows 0 to 40"});
}

}  // namespace
}  // namespace ember
