/*
 * Feeds a small CSV table to the content builder and compares what comes out: the generated C++
 * text for a good row, the exact error for a bad one. BuildLamps holds the schema both tests
 * share, so cases differ only in the second row they pass in. Each build runs in its own project,
 * from the written file through to the build result.
 */
#include <gtest/gtest.h>

#include "content/tables.h"
#include "support/content_project.h"

namespace ember {
namespace {

using namespace content::schema;

constexpr std::string_view kHeader = "id,name,mood,next,pairs,flags\n";
constexpr std::string_view kFirstRow = "1,plain,calm,0,0:0,\n";

content::BuildResult BuildLamps(const test::ContentProject& project, std::string_view secondRow) {
    project.Write("lamps.csv", std::string(kHeader) + std::string(kFirstRow) + std::string(secondRow));
    const Table lamps{
        .file = "lamps.csv",
        .variable = "Lamps::Rows",
        .rowType = "Lamp",
        .dimensions = {{"id", 2, 1}},
        .fields = {One("_name", Text()), One("Mood", Keyword({"calm", "wild"})), One("_next", RefPlusOne("lamp").Or(0)),
                   Tuples("_pairs", 2, {Int(0, 9), Real()}).PaddedWith(-1).AtLeast(1), Flags("_flags", 3)},
        .defines = "lamp"};
    return project.Build(
        [&](content::Builder& builder) { content::PlanTableFile(builder, {.name = "lamps.cpp", .tables = {lamps}}); });
}

TEST(TableBuilder, ARowBecomesANamedInitialiser) {
    const test::ContentProject project;
    ASSERT_EQ(BuildLamps(project, R"(2,"say ""\""",wild,2,7:1.25,0 2)").errors, std::vector<std::string>{});

    // Quotes and the backslash come out as octal escapes, \042 and \134. The single pair 7:1.25
    // fills the first of two places and -1 pads the other; flags 0 and 2 set the first and third
    // of three.
    const engine::Bytes bytes = engine::ReadFile(project.Folders().generated / "lamps.cpp").value();
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find(R"(Lamp{._name = "say \042\134\042", .Mood = 1, ._next = 2, ._pairs = {7, 1.25, -1, -1}, )"
                        R"(._flags = {true, false, true}})"),
              std::string::npos)
        << text;
}

TEST(TableBuilder, AMistakeIsRefusedWithItsFileLineAndTheColumnOfItsCell) {
    // A next cell holds a lamp's id plus one, and 0 refers to none, so 4 asks for lamp 3, which a
    // table of two lacks.
    const std::vector<std::pair<std::string_view, std::string_view>> mistakes = {
        {"2,a,calm,4,0:0,", "lamps.csv:3:10: there is no lamp '3'"},
        {"3,a,calm,0,0:0,", "lamps.csv:3:1: id must be 2 here"},
        {"2,a,sad,0,0:0,", "lamps.csv:3:5: mood: 'sad' is not one of calm, wild"},
        {"2,a,calm,0,10:1,", "lamps.csv:3:12: pairs: 10 does not lie between 0 and 9"},
        {"2,a,calm,0,1,", "lamps.csv:3:12: pairs: '1' must have 2 parts"},
        {"2,a,calm,0,1:1 2:2 3:3,", "lamps.csv:3:12: pairs: 3 values for 2 places"},
        {"2,a,calm,0,,", "lamps.csv:3:12: pairs: 0 values, fewer than the 1 needed"},
        {"2,a,calm,0,0:0,3", "lamps.csv:3:16: flags: 3 does not lie between 0 and 2"},
        {"2,a,calm,6O,0:0,", "lamps.csv:3:10: next: '6O' is not a number that fits here"},
        {"2,a,calm,0,0:1.2.5,", "lamps.csv:3:12: pairs: '1.2.5' is not a number that fits here"},
        {"2O,a,calm,0,0:0,", "lamps.csv:3:1: id: '2O' is not a number that fits here"},
        // Columns count characters, and a quoted cell may carry the row onto the lines below.
        {R"(2,"ランプ, ""x""",calm,6O,0:0,)", "lamps.csv:3:21: next: '6O' is not a number that fits here"},
        {"2,\"two\nlines\",calm,6O,0:0,", "lamps.csv:4:13: next: '6O' is not a number that fits here"},
        {"", "lamps.csv: the table has 1 rows and needs 2"},
    };
    for (const auto& [row, error] : mistakes) {
        // Comparing the whole list proves that one mistake gives one error, with no others
        // following from it.
        EXPECT_EQ(BuildLamps(test::ContentProject(), row).errors, std::vector{"content/" + std::string(error)});
    }
}

}  // namespace
}  // namespace ember
