/*
 * Runs content build steps over small projects and checks the files and error messages that come
 * out. Apart from the ParseCsv test, the tests write source files into a ContentProject, build it
 * with one or more Plan functions and mostly compare the whole list of errors, so that an extra
 * error fails too. Where a step refers to content that the project lacks, a small extra job
 * defines those names. Many expected messages carry a line and column, so the exact spacing of the
 * sources written here matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "content/formats.h"
#include "content/image.h"
#include "content/tables.h"
#include "engine/graphics/image.h"
#include "engine/platform/files.h"
#include "support/content_project.h"

namespace content {
namespace {

using ember::test::ContentProject;
using Errors = std::vector<std::string>;

/// A format in which each line of a note names another note.
void PlanNotes(Builder& builder) {
    // One job runs for each .txt file in notes, so the jobsRun counts in the tests below are
    // counts of notes that were new or changed.
    builder.AddForEach("notes", ".txt", [](Job& job, const std::string& file) {
        for (const SourceLine& line : job.ReadLines(file)) {
            // The place goes along with the name, so that a name without a file is reported at the
            // line that wrote it.
            job.Refer(kinds::kStreamingFile, line.text, line.where);
        }
        // The output carries the bare name: a.txt becomes streaming/a, which is the file that a
        // line reading 'a' refers to.
        job.WriteLoose(FileStem(file), job.Read(file));
    });
}

TEST(ContentBuilder, RunsOnlyWhatChangedAndRemovesWhatIsGone) {
    const ContentProject project;
    project.Write("notes/a.txt", "b");
    project.Write("notes/b.txt", "");
    EXPECT_EQ(project.Build(PlanNotes).jobsRun, 2);
    EXPECT_EQ(project.Build(PlanNotes).jobsRun, 0);

    // Note a must stop naming b before b.txt goes, or its reference would break. It now names
    // itself, and its own job is the one left to run.
    project.Write("notes/a.txt", "a");
    std::filesystem::remove(project.Folders().source / "notes/b.txt");
    EXPECT_EQ(project.Build(PlanNotes).jobsRun, 1);
    // No job runs for b any more, so the builder itself has to clear away what that job once
    // wrote.
    EXPECT_FALSE(std::filesystem::exists(project.Folders().output / "streaming/b"));
}

TEST(ContentBuilder, ABrokenReferenceFailsEveryBuildWithFileAndLine) {
    const ContentProject project;
    project.Write("notes/a.txt", "# a comment\n\nmissing\n");
    const Errors expected = {"content/notes/a.txt:3: there is no file 'missing'"};
    EXPECT_EQ(project.Build(PlanNotes).errors, expected);
    // The source did not change, yet the second build must fail like the first; skipping the job
    // as up to date would let the mistake go unseen.
    EXPECT_EQ(project.Build(PlanNotes).errors, expected);
}

TEST(ContentBuilder, ATemplateMakesAPictureForEachRow) {
    const ContentProject project;
    project.Write("pictures/ui/dot.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2">
                                            <rect width="2" height="2" fill="{{fill}}"/></svg>)");
    // The table has the same stem as the svg. Its name column names the pictures and the other
    // column fills the placeholder, so the second row gives ui/blue.png, painted in #00f.
    project.Write("pictures/ui/dot.csv", "name,fill\nred,#f00\nblue,#00f\n");
    ASSERT_EQ(project.Build(PlanPictures).errors, Errors{});

    const auto png = engine::ReadFile(project.Folders().output / "resources/ui/blue.png");
    EXPECT_EQ(DecodePng(png.value(), {}).At(1, 1), (Pixel{0, 0, 255, 255}));
}

/// A family name that CSS cannot read, such as an unquoted one ending in a number, makes the renderer drop the whole
/// list and draw in its own serif face; the builder refuses it where it was written, and takes the quoted form.
TEST(ContentBuilder, AFontFamilyThatTheRendererWouldDropIsRefused) {
    const ContentProject project;
    const auto text = [](std::string_view family) {
        return fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)"
                           R"(<text x="0" y="8" font-family="{}" font-size="8">A</text></svg>)",
                           family);
    };
    project.Write("pictures/ui/plain.svg", text("M PLUS 2, sans-serif"));
    EXPECT_EQ(project.Build(PlanPictures).errors,
              Errors{"content/pictures/ui/plain.svg: the font family 'M PLUS 2' must be quoted, as in \"'M PLUS 2'\""});
    project.Write("pictures/ui/plain.svg", text("'M PLUS 2', sans-serif"));
    project.Write("pictures/ui/word.svg", text("{{font}}"));
    project.Write("pictures/ui/word.csv", "name,font\nsans,DejaVu Sans\nmplus,M PLUS 2\n");
    EXPECT_EQ(
        project.Build(PlanPictures).errors,
        Errors{"content/pictures/ui/word.csv:3: the font family 'M PLUS 2' must be quoted, as in \"'M PLUS 2'\""});
    project.Write("pictures/ui/word.csv", "name,font\nsans,DejaVu Sans\nmplus,'M PLUS 2'\n");
    EXPECT_EQ(project.Build(PlanPictures).errors, Errors{});
}

/// The event scripts, with the maps of the list defined as the map step does.
void PlanScriptsOverMaps(Builder& builder) {
    PlanEventScripts(builder);
    // Defining the names is enough for a script to refer to a map; the project needs no drawing or
    // tiles for it.
    builder.Add("maps", [](Job& job) {
        for (const CsvRow& row : job.ReadCsv("maps/maps.csv").rows) {
            job.Define("map", row.Text("name"), row.where);
        }
    });
}

TEST(EventScriptContent, AMapChangeByNameTakesTheTuneOfItsMapUnlessItNamesOne) {
    const ContentProject project;
    project.Write("maps/maps.csv", "id,name,music\n0,square,20\n1,inn,0\n");
    project.Write("figures/figures.csv", "graphic,name\n");
    project.Write("scripts/a.txt",
                  "a|GoToMap square,3,4,up,fade;to the well\n"
                  "|GoToMap square,3,4,mus=7\n"
                  "|GoToMap inn,1,2\n"
                  "|GoToMap square\n"
                  "|end\n");
    ASSERT_EQ(project.Build(PlanScriptsOverMaps).errors, Errors{});
    const auto bytes = engine::ReadFile(project.Folders().output / "resources/scripts/events.bytes");
    const std::string table(bytes.value().begin(), bytes.value().end());
    // Row by row: the first gives a position but no tune, so mus=20 from the map list goes in
    // before the ';' remark; the second keeps its own mus=7; inn has music 0 and gets nothing; the
    // last gives no position and stays as written.
    for (const std::string_view line : {"a|GoToMap square,3,4,up,fade,mus=20;to the well\n",
                                        "|GoToMap square,3,4,mus=7\n", "|GoToMap inn,1,2\n", "|GoToMap square\n"}) {
        EXPECT_NE(table.find(line), std::string::npos) << line;
    }

    project.Write("scripts/a.txt", "a|GoToMap cellar,1,2\n|end\n");
    const Errors errors = project.Build(PlanScriptsOverMaps).errors;
    ASSERT_EQ(errors.size(), 1U);
    // Only the place is compared: the unknown map must be reported at the script line that names
    // it.
    EXPECT_NE(errors[0].find("content/scripts/a.txt:1:"), std::string::npos) << errors[0];
}

TEST(EventScriptContent, OneBuildNamesEveryMistakeOfTheScriptsAndWhatTheyNameThatDoesNotExist) {
    const ContentProject project;
    project.Write("figures/figures.csv", "graphic,name\n");
    project.Write("scripts/a.txt",
                  "a|Speaker gril\n"
                  "||こんにちは|Hello\n"
                  "||さようなら|\n"
                  "|SkipLineIfMesages\n"
                  "|goto b\n");
    project.Write("scripts/b.txt", "b|end\n");
    const Errors expected = {"content/scripts/a.txt:1:11: there is no figure 'gril'",
                             "content/scripts/a.txt:3:9: a line of text must stand in both languages",
                             "content/scripts/a.txt:4:2: 'SkipLineIfMesages' is not a command"};
    EXPECT_EQ(project.Build(PlanEventScripts).errors, expected);
    // The scripts are read again until they are mended.
    EXPECT_EQ(project.Build(PlanEventScripts).errors, expected);
}

TEST(Csv, ReadsQuotedCellsAndNamesTheLineOfAMistake) {
    const CsvTable table = ParseCsv("id,text\r\n# note\n0x10,\"a, \"\"b\"\"\nc\"\n2,\n", "t.csv");
    ASSERT_EQ(table.rows.size(), 2U);
    EXPECT_EQ(table.rows[0].Int("id"), 16);
    EXPECT_EQ(table.rows[0].Text("text"), "a, \"b\"\nc");
    EXPECT_EQ(table.rows[1].where.line, 5);

    // In turn: no header at all, a row with fewer cells than the header, a quote that is not
    // closed, and text after a closing quote.
    for (const char* broken : {"", "a,b\n1\n", "a\n\"open\n", "a\n\"x\"y\n"}) {
        EXPECT_THROW(ParseCsv(broken, "t.csv"), ContentError) << broken;
    }
}

/// The shops, over items 0 to 3 and ally skill 0 defined as the tables do.
void PlanShopsOverItems(Builder& builder) {
    PlanShopTables(builder);
    builder.Add("tables", [](Job& job) {
        for (int item = 0; item < 4; ++item) {
            job.Define(rows::kItem, std::to_string(item), {"tables/items.csv", item + 2});
        }
        job.Define(rows::kAllySkill, "0", {"tables/skills.csv", 2});
    });
}

TEST(ShopContent, AWrongValueInAListIsRefusedWhereItStandsAndNamesItsColumn) {
    struct Case {
        const char* file;
        const char* row;
        const char* error;
    };
    // Columns count in the file as written, with quotes and repeated spaces: in the second case
    // the 9 is the ninth character of its line. Items end at 3 and offer 1 is the only offer, so
    // item 9 and offer 2 do not exist. The cells '6O' and '1O' end in a letter, not a zero.
    const Case cases[] = {
        {"item_shops.csv", "1,0 6O,stall", "item_shops.csv:2:5: items: '6O' is not a number that fits here"},
        {"item_shops.csv", "1,\"1  3 9\",stall", "item_shops.csv:2:9: there is no item '9'"},
        {"skill_offers.csv", "1,0,1O", "skill_offers.csv:2:5: prices: '1O' is not a number that fits here"},
        {"skill_shops.csv", "1,1 2", "skill_shops.csv:2:5: there is no skill offer 2"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.row);
        const ContentProject project;
        // All four lists start out valid and the one under test is overwritten below, so the
        // single expected error can only come from its row.
        project.Write("shops/item_shops.csv", "shop,items,note\n");
        project.Write("shops/skill_offers.csv", "offer,skills,prices\n1,0,10\n");
        project.Write("shops/skill_shops.csv", "shop,offers\n");
        project.Write("shops/trades.csv", "item,variable,required\n");
        // test.file is a plain pointer; the string_view makes == compare the text and not the
        // address.
        const std::string header = test.file == std::string_view("item_shops.csv")     ? "shop,items,note\n"
                                   : test.file == std::string_view("skill_offers.csv") ? "offer,skills,prices\n"
                                                                                       : "shop,offers\n";
        project.Write(fmt::format("shops/{}", test.file), header + test.row + "\n");
        EXPECT_EQ(project.Build(PlanShopsOverItems).errors, Errors{fmt::format("content/shops/{}", test.error)});
    }
}

}  // namespace
}  // namespace content

namespace content {
namespace {

using ember::test::ContentProject;
using Errors = std::vector<std::string>;

/// An enemy that stands on its feet, with the named points that a test leaves in it.
std::string EnemyModel(const std::vector<std::string>& points) {
    // With no points given, the text is still a complete model, just one that names none, as the
    // effect and the shared motions in the test below need.
    std::string text = "part body blob origin feet\nanimation idle 2\nsprite body\nkey 0 at 0 0\n";
    for (const std::string& point : points) {
        text += fmt::format("track {} 4 -8\n", point);
    }
    return text;
}

TEST(DisplayModelContent, AnEnemyNeedsEveryNamedPointThatTheStageAimsAt) {
    const std::vector<std::string> all{"shadow", "feet", "centre", "head", "front", "mouth"};
    struct Case {
        const char* missing;
    };
    for (const Case& test : {Case{"mouth"}, Case{"front"}, Case{"shadow"}}) {
        SCOPED_TRACE(test.missing);
        const ContentProject project;
        project.Write("models/enemies/blob.png", EncodePng(Image(8, 8)));
        std::vector<std::string> points;
        // All points but the one under test are kept, so the one error has to name that point.
        std::ranges::copy_if(all, std::back_inserter(points), [&](const std::string& p) { return p != test.missing; });
        project.Write("models/enemies/brute.model", EnemyModel(points));
        // An effect is no enemy and names no points; the enemies' shared motions neither.
        project.Write("models/effects/blob.png", EncodePng(Image(8, 8)));
        project.Write("models/effects/puff.model", EnemyModel({}));
        project.Write("models/enemies/motions.model", EnemyModel({}));
        const Errors errors = project.Build(PlanDisplayModels).errors;
        // A count of one also shows that puff.model and motions.model, which name no points, were
        // let through.
        ASSERT_EQ(errors.size(), 1U);
        EXPECT_NE(errors[0].find("content/models/enemies/brute.model"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(fmt::format("'{}'", test.missing)), std::string::npos) << errors[0];

        // Nothing but the model changes between the two builds, so the missing point alone
        // explains the error above.
        project.Write("models/enemies/brute.model", EnemyModel(all));
        EXPECT_EQ(project.Build(PlanDisplayModels).errors, Errors{});
    }
}

}  // namespace
}  // namespace content

namespace content {
namespace {

using ember::test::ContentProject;
using Errors = std::vector<std::string>;

/// A map of one ground layer with the given objects, one a line from line 6, and the maps' list that names it.
class MapContent : public ::testing::Test {
protected:
    MapContent() {
        // The page is a single tile of 18 x 18 pixels. The 2 x 2 map of WriteMap() lays it in all
        // four cells, so the map measures 36 x 36 pixels.
        _project.Write("tiles.png", EncodePng(Image(18, 18)));
        _project.Write("maps/maps.csv", "id,name,background,place\n0,square,square,1\n");
        _project.Write("figures/figures.csv", "graphic,name\n40,girl\n");
        _project.Write("scripts/objects.csv", "name,command,a,b,c,d\nobj002,roamloop,48,,,\n");
    }

    void WriteMap(const std::vector<std::string>& objects, std::string_view properties = "[]") const {
        _project.Write(
            "maps/square.json",
            fmt::format("{{\"orientation\": \"orthogonal\", \"width\": 2, \"height\": 2, \"tilewidth\": 18,\n"
                        " \"tileheight\": 18, \"properties\": {},\n"
                        " \"tilesets\": [{{\"firstgid\": 1, \"image\": \"../tiles.png\"}}],\n"
                        " \"layers\": [{{\"type\": \"tilelayer\", \"name\": \"ground\", \"data\": [1, 1, 1, 1]}},\n"
                        "  {{\"type\": \"objectgroup\", \"name\": \"objects\", \"objects\": [\n{}\n  ]}}]}}\n",
                        properties, fmt::join(objects, ",\n")));
    }

    /// The build's errors, leaving out the references that this small project leaves open on purpose.
    Errors Build() const {
        Errors errors = _project
                            .Build([](Builder& builder) {
                                PlanMaps(builder);
                                // This job stands in for the steps that would define these names.
                                // Names left out, such as the battle '300' or the event script
                                // 'tlak', must then be reported as missing.
                                builder.Add("rows", [](Job& job) {
                                    job.Define("graphic", "40", {"figures/figures.csv", 2});
                                    job.Define(kinds::kWalk, "obj002", {"scripts/objects.csv", 2});
                                    job.Define(rows::kBattle, "112", {"tables/encounters/battles.csv", 2});
                                    job.Define("event script", "talk", {"scripts/square.txt", 1});
                                });
                            })
                            .errors;
        std::erase_if(errors,
                      [](const std::string& error) { return error.find("there is no message") != std::string::npos; });
        return errors;
    }

    ContentProject _project;
};

// The three spaces at the start count towards the columns of the expected errors, so any change to
// this text moves them. The value of type, for one, begins at column 31.
std::string Person(std::string_view properties, std::string_view type = "person") {
    return fmt::format(R"(   {{"name": "Hollis", "type": "{}", "x": 9, "y": 9, "properties": [{}]}})", type,
                       properties);
}

/// A door two cells wide along the map's last row, of the given height in pixels.
std::string Door(int height) {
    // The door starts at y 18: with height 18 it ends at 36, the map's lower edge, and with height
    // 36 it reaches 54, outside the map.
    return fmt::format(R"(   {{"name": "gate", "type": "door", "x": 0, "y": 18, "width": 36, "height": {}, )"
                       R"("properties": [{{"name": "to", "value": "square 0 0 up"}}]}})",
                       height);
}

constexpr std::string_view kGraphic = R"({"name": "graphic", "type": "int", "value": 40})";

TEST_F(MapContent, WhatTheGameWouldPassOverIsRefusedAtItsLineAndColumn) {
    struct Case {
        const char* story;
        std::string object;
        const char* error;
    };
    // The column points at the part that is wrong: a property's name when it is unknown, a value
    // when the value is refused, and the x or y key of the axis on which an object leaves the map.
    // Movement 3 is looked up as 'obj003', padded to three digits. The figure at x 45 falls in
    // column 45 / 18 = 2, while the map has columns 0 and 1.
    const Case cases[] = {
        {"a class misspelt", Person(kGraphic, "persn"),
         "content/maps/square.json:6:31: 'persn' is no class of object; it is one of person, enemy, door, event, "
         "chest, "
         "picture, switch, overlay, animation, model"},
        {"a property misspelt", Person(fmt::format(R"({}, {{"name": "scirpt", "value": "talk"}})", kGraphic)),
         "content/maps/square.json:6:130: a person has no property 'scirpt'; it has graphic, facing, script, movement, "
         "speed, shown_while, flags, attribute, kind"},
        {"a graphic that no figure has", Person(R"({"name": "graphic", "type": "int", "value": 555})"),
         "content/maps/square.json:6:116: there is no graphic '555'"},
        {"a script misspelt", Person(fmt::format(R"({}, {{"name": "script", "value": "tlak"}})", kGraphic)),
         "content/maps/square.json:6:149: there is no event script 'tlak'"},
        {"a walk that is not written",
         Person(fmt::format(R"({}, {{"name": "movement", "type": "int", "value": 3}})", kGraphic)),
         "content/maps/square.json:6:166: there is no walking script 'obj003'"},
        {"a number misspelt", Person(R"({"name": "graphic", "type": "int", "value": "6O"})"),
         "content/maps/square.json:6:116: graphic: '6O' is not a number that fits here"},
        {"a battle that is not in the table",
         Person(fmt::format(R"({}, {{"name": "battle", "value": 300}})", kGraphic), "enemy"),
         "content/maps/square.json:6:148: there is no battle '300'"},
        {"a layer misspelt that a model lies after",
         R"(   {"name": "windmill", "type": "model", "x": 9, "y": 9, "properties": [{"name": "after", "value": "detial"}]})",
         "content/maps/square.json:6:100: 'detial' is no drawn layer of this map; it is one of ground"},
        // The game would place them where nobody reaches them.
        {"a figure beyond the right edge",
         R"(   {"name": "Hollis", "type": "person", "x": 45, "y": 9, "properties": [{"name": "graphic", "value": 40}]})",
         "content/maps/square.json:6:41: the person 'Hollis' lies outside the map, which is 2 x 2 cells"},
        {"a chest above the top",
         R"(   {"name": "box", "type": "chest", "x": 9, "y": -9, "properties": [{"name": "money", "value": 5}]})",
         "content/maps/square.json:6:45: the chest 'box' lies outside the map, which is 2 x 2 cells"},
        {"a door that reaches below the bottom", Door(36),
         "content/maps/square.json:6:45: the door 'gate' lies outside the map, which is 2 x 2 cells"},
    };
    for (const Case& c : cases) {
        // Each case replaces the map in the same project, so the next build must drop the error of
        // the case before.
        WriteMap({c.object});
        EXPECT_EQ(Build(), Errors{c.error}) << c.story;
    }
    // The same person, spelt right, and the graphic that draws nothing, are what the game knows; so is a door
    // along the map's last row.
    WriteMap({Person(fmt::format(
                  R"({}, {{"name": "movement", "type": "int", "value": 2}}, {{"name": "script", "value": "talk"}})",
                  kGraphic)),
              Door(18), Person(R"({"name": "graphic", "type": "int", "value": 253})"),
              Person(fmt::format(R"({}, {{"name": "battle", "value": 112}})", kGraphic), "enemy")});
    // Graphic 253 passes although Build() defines no graphic but 40, and the person without a
    // script passes too.
    EXPECT_EQ(Build(), Errors{});
}

TEST_F(MapContent, TwoChestsThatShareAFlagAreRefused) {
    // Opening one would leave the other open too.
    const auto chest = [](std::string_view name, int flag) {
        return fmt::format(
            R"(   {{"name": "{}", "type": "chest", "x": 9, "y": 9, "properties": [{{"name": "flag", "value": {}}}]}})",
            name, flag);
    };
    // Both chests stand in the same cell, which is accepted here, so the refusal below rests on
    // the shared flag alone.
    WriteMap({chest("a", 20), chest("b", 21)});
    EXPECT_EQ(Build(), Errors{});
    WriteMap({chest("a", 20), chest("b", 20)});
    EXPECT_EQ(Build(), Errors{"content/maps/square.json:7:92: chest flag '20' is also defined in maps/square.json"});
}

TEST_F(MapContent, ASyntaxErrorStandsWhereTheMissingSeparatorBelongsOrAtTheStartOfTheTokenThatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    // In the first three cases a separator is missing, and the place is just after the last good
    // token, even if the next token is on a later line: the string with the escaped quote ends at
    // 1:30, so the comma belongs at 1:31. In the last three a token stands where it cannot, and
    // the place is its first character. The escaped quotes make sure that a string is measured to
    // its real end.
    const Case cases[] = {
        {"{\"orientation\": \"orthogonal\",\n \"width\" 2}",
         "2:9: syntax error while parsing object separator - ':' belongs here, before the number literal"},
        {"{\"orientation\": \"ortho\\\"gonal\"\n \"width\": 2}",
         "1:31: syntax error while parsing object - ',' or '}' belongs here, before the string literal"},
        {"{\"layers\": [{\"a\": 1} {\"b\": 2}]}",
         "1:21: syntax error while parsing array - ',' or ']' belongs here, before the '{'"},
        {"{\"orientation\": \"orthogonal\",\n 2345: 2}",
         "2:2: syntax error while parsing object key - unexpected number literal; expected string literal"},
        {"{\"orientation\": \"orthogonal\"}\n \"tail \\\" end\"",
         "2:2: syntax error while parsing value - unexpected string literal; expected end of input"},
        {"{\"orientation\": \"orthogonal\", \"width\": 2]}",
         "1:41: syntax error while parsing object - unexpected ']'; expected '}'"},
    };
    for (const Case& c : cases) {
        _project.Write("maps/square.json", c.text);
        EXPECT_EQ(Build(), Errors{fmt::format("content/maps/square.json:{}", c.error)}) << c.text;
    }
}

TEST_F(MapContent, AMistakeThatTwoStepsReadIsReportedOnceInItsOwnFile) {
    WriteMap({Person(kGraphic)});
    _project.Write("maps/square.json", "{\"orientation\": \"orthogonal\",\n \"width\" 2}\n");
    // Comparing the whole list is the point: a second step that reads the same broken file must
    // not add the error again or report it under another file.
    EXPECT_EQ(Build(), Errors{"content/maps/square.json:2:9: syntax error while parsing object separator - "
                              "':' belongs here, before the number literal"});

    WriteMap({Person(kGraphic)}, R"([{"name": "exit_rihgt", "value": "square 1 1 up"}])");
    const Errors errors = Build();
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("content/maps/square.json:2:44: a map has no property 'exit_rihgt'"), std::string::npos)
        << errors[0];
}

/// A page of no more colours than a page kept as indices holds ships as a PNG of indices into them, which the game
/// reads straight into its indices; one of more ships in full colour.
TEST_F(MapContent, APageOfFewColoursShipsAsIndicesAndOneOfManyInFullColour) {
    // A cell whose pixels are all distinct colours, as many as asked for, the rest repeating the last.
    const auto cellOfColours = [](int colours) {
        Image cell(18, 18);
        for (int at = 0; at < 18 * 18; ++at) {
            // The 324 pixels are enough for the largest count, 257. Numbers above 255 carry into
            // green: colour 256 becomes red 0 and green 1, which keeps it apart from colour 0.
            const int colour = std::min(at, colours - 1);
            cell.pixels[static_cast<std::size_t>(at)] = {static_cast<std::uint8_t>(colour % 256),
                                                         static_cast<std::uint8_t>(colour / 256), 90, 255};
        }
        return cell;
    };
    WriteMap({});
    // One byte can tell 256 indices apart, so 256 and 257 lie on the two sides of the limit.
    for (const int colours : {1, 256, 257}) {
        _project.Write("tiles.png", EncodePng(cellOfColours(colours)));
        ASSERT_EQ(Build(), Errors{}) << colours;
        const engine::Bytes page = engine::ReadFile(_project.Folders().PackEntries() / "maps/square_0.png").value();
        // A PNG starts with an 8-byte signature, then 8 bytes of chunk length and type, 8 of width
        // and height and 1 of bit depth, so the colour type is byte 25. Type 3 means palette
        // indices, type 6 RGB with alpha.
        constexpr std::size_t kColourTypeAt = 25;
        ASSERT_GT(page.size(), kColourTypeAt);
        const std::optional<engine::TextureImage> read = engine::DecodeTextureImage(page, 0, true);
        const std::optional<engine::Image> seen = engine::DecodeImage(page);
        // The page is decoded twice: one result shows whether a palette was kept, the other the
        // colours that the pixels end up with.
        ASSERT_TRUE(read && seen) << colours;
        if (colours == 257) {
            EXPECT_EQ(page[kColourTypeAt], 6);
            EXPECT_TRUE(read->palette.empty());
            continue;
        }
        EXPECT_EQ(page[kColourTypeAt], 3) << colours;
        // The palette must hold just the colours in use, not be padded to 256.
        EXPECT_EQ(read->palette.size(), static_cast<std::size_t>(colours));
        // Pixels past the last colour repeat it, so the corner has the highest number. Up to 256
        // colours it fits in red alone, and green stays 0.
        const auto last = static_cast<std::uint8_t>(colours - 1);
        EXPECT_EQ(seen->At(17, 17), (engine::Color32{last, 0, 90, 255})) << colours;
    }
}

/// A speaker names a figure by its graphic; where none of the map stands there, the leader speaks the line.
TEST_F(MapContent, ASpeakerWhoStandsOnNoMapThatStartsTheScriptIsRefused) {
    // This replaces the fixture's list and adds the layout column, which tells the hero apart from
    // the folk.
    _project.Write("figures/figures.csv", "graphic,name,layout\n40,girl,folk\n41,man,folk\n0,wren,hero\n");
    // The map's one object has graphic 40, the girl, and starts 'talk'; the man stands nowhere on
    // it.
    WriteMap({Person(fmt::format(R"({}, {{"name": "script", "value": "talk"}})", kGraphic))});
    struct Case {
        const char* story;
        const char* script;
        Errors errors;
    };
    const Case cases[] = {
        {"the figure that speaks stands there", "talk|Speaker girl\n||あ|a\n|end\n", {}},
        {"one that stands elsewhere",
         "talk|Speaker girl\n||あ|a\n|Speaker man,up\n||い|b\n|end\n",
         {"content/scripts/square.txt:3:10: no figure 'man' stands on the map 'square', which starts this script"}},
        {"a hero follows the leader anywhere", "talk|Speaker wren\n||あ|a\n|end\n", {}},
        {"a script gives a figure its graphic", "talk|SetObjectGraphic obj 1,man\n|Speaker man\n||あ|a\n|end\n", {}},
        {"after a map change the speaker stands on the next map",
         "talk|GoToMap square,1,1\n|Speaker man\n||あ|a\n|end\n",
         {}},
        {"a line that a condition passes over leaves the rest to check",
         "talk|IfWorkEqual $05$01\n|end\n|Speaker man\n||あ|a\n|end\n",
         {"content/scripts/square.txt:3:10: no figure 'man' stands on the map 'square', which starts this script"}},
        {"a script that another one links to may run elsewhere",
         "talk|Speaker man\n||あ|a\n|end\nother|<talk>\n|end\n",
         {}},
        {"the rows above run on into it", "other|Nop\ntalk|Speaker man\n||あ|a\n|end\n", {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.story);
        // The map stays the same for all cases; only the script is replaced before each build.
        _project.Write("scripts/square.txt", test.script);
        Errors errors = _project
                            .Build([](Builder& builder) {
                                PlanMaps(builder);
                                PlanEventScripts(builder);
                                builder.Add("rows", [](Job& job) {
                                    // The graphics and figure names repeat the list written above,
                                    // since the step that would define them is not among the ones
                                    // planned here.
                                    for (const char* graphic : {"0", "40", "41"}) {
                                        job.Define("graphic", graphic, {"figures/figures.csv", 2});
                                    }
                                    for (const char* figure : {"wren", "girl", "man"}) {
                                        job.Define("figure", figure, {"figures/figures.csv", 2});
                                    }
                                });
                            })
                            .errors;
        // The project defines no messages or sounds, so errors about those are dropped; what
        // remains must match the case exactly.
        std::erase_if(errors, [](const std::string& error) {
            return error.find("there is no message") != std::string::npos ||
                   error.find("there is no sound") != std::string::npos;
        });
        EXPECT_EQ(errors, test.errors);
    }
}

}  // namespace
}  // namespace content
