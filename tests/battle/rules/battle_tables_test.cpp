// The army battles' tables: their sources, the builder's refusals, the file and its reader, and the lookups.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <set>
#include <string>

#include "battle/rules/battle_table_checks.h"
#include "battle/rules/battle_tables.h"
#include "content/formats.h"
#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "storage/file_util.h"
#include "support/content_project.h"

namespace ember {
namespace {

using Sources = std::map<std::string, std::string>;

std::string Rows(const char* header, int count, const std::function<std::string(int)>& row) {
    std::string text = std::string(header) + "\n";
    for (int i = 0; i < count; ++i) {
        text += row(i) + "\n";
    }
    return text;
}

// Every value has a space before it, so the result can be put straight after a list's name or
// after values already written.
std::string Values(int count, int value) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += fmt::format(" {}", value);
    }
    return text;
}

constexpr const char* kOneEntryLayout =
    "factors 30 80 30 80 40 80\nleader 0 middle\nentry 1 1 1 14 weight 1 fill attack\ngroup 0\n";

/// The smallest sources that make whole tables: plain rows, one-entry layouts and a single battle of 10 against 12.
Sources SmallArmy() {
    Sources s;
    // The 64 unit types share the 40 graphics that the appearance table gives, hence the
    // remainder.
    s["army/unit_types.csv"] = Rows("type,attributes,graphic,gaugeB,gaugeC,gaugeD,gaugeE", 64,
                                    [](int t) { return fmt::format("{},0,{},35,30,3,255", t, t % 40); });
    s["army/actions.csv"] =
        Rows("action,cost,refund,flags,param1,param2,param3,contact0,contact1,contact2,contact3,row,rank", 50,
             [](int a) { return fmt::format("{},0,1,16,0,0,0,5,2,0,0,0,0", a); });
    // The lead and follow messages are 65535, which names no message, so these rows ask nothing of
    // the message table.
    s["army/presentation_rows.csv"] = Rows(
        "row,startEffect,startFieldEffect,start1,start2,start3,leadMessage,followMessage,duration,endEffect,"
        "endFieldEffect,end1,end2,end3",
        40, [](int r) { return fmt::format("{},0,0,0,0,0,65535,65535,0,0,0,0,0,0", r); });
    s["army/terrain_kinds.csv"] = Rows("kind,flags,attributeMask,effect,param1,param2,param3,param4,param5", 20,
                                       [](int k) { return fmt::format("{},0,0,0,0,0,0,0,0", k); });
    // A row may stand for a range of ids, and the row `none` becomes the default leader. The row
    // for 0 to 87 ends in 235 and 220, both of which the message table below has to hold.
    s["army/leaders.csv"] =
        "id,f0,f1,f2,f3,f4,f5,f6,f7,f8,f9\nnone,255,0,0,5,5,1,32,255,235,220\n0-87,4,10,10,10,14,30,0,255,235,220\n"
        "88-254,255,255,255,255,255,255,255,255,65535,65535\n";
    // There are 70 patterns but only 32 layouts, so the layouts repeat: pattern 33 uses layout 1.
    // The three orders of 255 are places left empty.
    s["army/troop_patterns.csv"] =
        Rows("pattern,layout,script,order0,order1,order2,order3,order4,order5,order6,order7", 70,
             [](int p) { return fmt::format("{},{},38553,12,6,2,4,5,255,255,255", p, p % 32); });
    s["army/appearances.csv"] =
        Rows("graphic,frameMode,frameBits,base", 40, [](int g) { return fmt::format("{},4,36,{}", g, g * 512); });
    // `d / 10 % 2` gives side 0 for descriptors 0 to 9, side 1 for 10 to 19 and side 0 again for
    // 20 to 23.
    s["army/side_values.csv"] = Rows("descriptor,side,firstGroup,kind,groupCount", 24,
                                     [](int d) { return fmt::format("{},{},0,1,1", d, d / 10 % 2); });
    s["army/battle_modes.csv"] =
        Rows("kind,battle,variant,leader", 30, [](int k) { return fmt::format("{},0,0,0", k); });
    // Lists of fixed length are filled up with one repeated value, while sequences carry their own
    // end, 255. The six leading motion values with 118 zeros make 124. The last gate bracket has
    // to reach 255, and a sixth or eighth rank bonus would not do where seven are needed.
    s["army/lists.txt"] = "randomTable" + Values(256, 50) + "\nchainActionNumbers" + Values(24, 140) +
                          "\nchoiceSequence 1 5 255\nbank0Sequence 1 4 6 7 255\ndefaultSequence 1 6 7 255\n"
                          "bank1Sequence 1 6 255\nmotionScripts 0 255 4 255 0 0" +
                          Values(118, 0) + "\nrewardSplits 4 6 8\nrewardListLow" + Values(16, 3) + "\nrewardListMid" +
                          Values(16, 10) + "\nrewardListHigh" + Values(16, 34) +
                          "\nrankBonus 1 1 1 1 2 2 3\nstrikeColumns 96 144 64 112 128 176\nvariantRows" +
                          Values(48, 1) + "\ngateBrackets 64 4 160 3 255 2\n";
    std::string layouts;
    for (int id = 0; id < kLayoutCount; ++id) {
        layouts += fmt::format("layout {}\n{}", id, kOneEntryLayout);
    }
    s["army/layouts.txt"] = layouts;
    for (int map = 0; map <= 3; ++map) {
        s["army/terrain.txt"] += fmt::format("map {}\n", map);
        for (int row = 0; row < 8; ++row) {
            s["army/terrain.txt"] +=
                map == 3 && row == 2 ? "0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0\n" : "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
        }
    }
    // Just the messages that the other sources name: 170 from the battle's intro, 220 and 235 from
    // the leaders. Taking one away must therefore break the build.
    s["army/messages.csv"] = "id,japanese,english\n170,始め,Begin\n220,倒れた,Fallen\n235,情報$45,Information$45\n";
    // Names 0 and 47 are used by the battle modes and by side B of the battle; 88 is the party's
    // own army, which is required by itself.
    s["army/side_names.csv"] = "id,japanese,english\n0,我ら,Us\n47,彼ら,Them\n88,{}の軍,{}'s Army\n";
    s["army/battle.script"] = "org 263\nend\norg 9600\nend\n";
    s["army/battles.txt"] =
        "battle 0 intro 170\nscale 0 0 100 100 100 100 100\nrewards 50 80\nterrain 3\nlines 16 240 244 12\n"
        "script first_battle\npalettes 0 1\nflags 0\nleaderGraphic 0\nsideA 29\nunit 0 4\nunit 2 6\nsideB 47 38\nunit "
        "1 12\n";
    s["army/scripts/battles.script"] = "org 9600\nfirst_battle: register_set 3 1\n    end\n";
    return s;
}

// What a build gave: either errors, or the finished tables file. The bytes stay empty when there
// is any error.
struct Built {
    std::vector<std::string> errors;
    Bytes file;
};

// Writes the sources into a project of their own and runs a real build of the tables and the texts
// together, since rows in the tables name messages and side names. The file is copied into memory,
// so the result outlives the project.
Built Build(const Sources& sources) {
    const test::ContentProject project;
    for (const auto& [file, text] : sources) {
        project.Write(file, text);
    }
    Built built{project
                    .Build([](content::Builder& builder) {
                        content::PlanArmyTables(builder);
                        content::PlanArmyTexts(builder);
                    })
                    .errors,
                {}};
    // The tables file is looked for only after a build without errors; a refused build is judged
    // by its messages alone.
    if (built.errors.empty()) {
        built.file = engine::ReadFile(project.Folders().PackEntries() / kBattleTablesFile).value();
    }
    return built;
}

TEST(ArmySources, BuildTablesThatTheGameReadsBack) {
    const Built built = Build(SmallArmy());
    // Has to stop the test here, because after a failed build there are no bytes to decode.
    ASSERT_EQ(built.errors, std::vector<std::string>{});
    const BattleTableData data = BattleTableData::Decode(built.file);

    EXPECT_EQ(data.unitTypes[5].gaugeBBase, 35);
    // Leaders 87 and 88 are neighbours from two different ranges, so the pair shows that the first
    // range includes its last id and the second its first.
    EXPECT_EQ(data.leaders[87].fields[0], 4);
    EXPECT_EQ(data.leaders[88].fields[8], 65535);
    EXPECT_EQ(data.defaultLeader.fields[6], 32);
    EXPECT_EQ(data.troopPatterns[33].layoutId, 1);
    // A map has 8 x 16 = 128 cells, stored row by row: map 3, row 2, column 2 is cell 384 + 32 + 2
    // = 418.
    EXPECT_EQ(data.terrainMaps[3 * 128 + 2 * 16 + 2], 1);
    EXPECT_EQ(data.terrainMaps[14 * 128], 0) << "a map after the last one given is plain ground";
    EXPECT_EQ(data.bank0Sequence, (std::array<std::uint8_t, 5>{1, 4, 6, 7, 255}));

    // The layouts lie one after another; each is 8 + 2 + 1 + 4 bytes long.
    EXPECT_EQ(data.layoutOffsets[0], 0);
    EXPECT_EQ(data.layoutOffsets[31], 31 * 15);
    // Layout 1 starts at byte 15, and a layout's group count is its byte 7, after six factors and
    // the leader.
    EXPECT_EQ(data.layoutBytes[15 + 7], 1) << "one group";

    // The battle: 27 header bytes, two side-A entries, side B's three bytes and one entry.
    const auto& r = data.battleRecords;
    EXPECT_EQ(r[12], 3);
    // The script's address, low byte first. The label lies at 9600 in the script, so an address is
    // 38290 more than the place: 38290 + 9600 = 47890. In the same way the 38553 of the troop
    // patterns points to 263, where `battle.script` has an `end`.
    EXPECT_EQ(r[17] + 256 * r[18], 47890);
    // Side A is its leader, its number of entries and then two bytes for each entry, type and
    // count. With n = 2 entries from byte 27, side B begins at 27 + 2 x 2 = 31, so its place moves
    // with the size of side A.
    EXPECT_EQ(r[25], 29);
    EXPECT_EQ(r[26], 2);
    EXPECT_EQ(r[27], 0);
    EXPECT_EQ(r[28], 4);
    EXPECT_EQ(r[31], 47) << "side B's leader at 27 + 2n";
    EXPECT_EQ(r[32], 38);
    EXPECT_EQ(r[33], 1);
    EXPECT_EQ(r[34], 1);
    EXPECT_EQ(r[35], 12);
    EXPECT_EQ(data.battleIntroMessages[0], 170);
    EXPECT_EQ(data.battleRecordOffsets[29], 0) << "a battle that is not given plays the first";
    EXPECT_EQ(data.battleIntroMessages[29], 65535);
    EXPECT_EQ(data.battleScript[846], 255) << "what no script source gives is an end";
    // 27 is the opcode of `register_set`, the first instruction after the label `first_battle`.
    EXPECT_EQ(data.battleScript[9600], 27) << "the battle's own script, by its label";

    // Writing the tables and reading them again must lose nothing. The tests of the reader rely on
    // this when they change a decoded table and encode it anew.
    EXPECT_EQ(BattleTableData::Decode(data.Encode()), data);
}

// One change to the small army and the refusal it must bring. The first `from` in `file` becomes
// `to`. `line` is where the error has to point, with 0 for an error whose line is not checked, and
// `says` is a part of its message; an empty `says` accepts any wording.
struct Broken {
    const char* file;
    std::string from;
    std::string to;
    int line;
    const char* says;
    const char* at = nullptr;  ///< The file that the error names, when it is not the one broken.
};

TEST(ArmySources, DataThatBreaksALimitOfTheRulesIsRefusedAtItsLine) {
    const std::string battleStart = "battle 0 intro 170\n";
    // Each change breaks one rule, often by a single step: 12 + 29 = 41 combatants, palette row
    // 16, layout 32, presentation row 40, a group count of 18. Limits of a whole battle are
    // reported at its first line, limits of a layout at its `layout` line, and a bad column at its
    // own row.
    const std::vector<Broken> cases = {
        {"army/layouts.txt", "layout 2\nfactors 30 80 30 80 40 80\nleader 0 middle\n",
         "layout 2\nfactors 30 80 30 80 40 80\nleader 1 middle\n", 11, "leader stands in entry 1"},
        {"army/layouts.txt",
         "layout 1\nfactors 30 80 30 80 40 80\nleader 0 middle\nentry 1 1 1 14 weight 1 fill attack\ngroup 0\n",
         "layout 1\nfactors 30 80 30 80 40 80\nleader 0 middle\nentry 1 1 1 14 weight 1 fill attack\n"
         "entry 2 1 2 14 weight 1 fill attack\ngroup 0\n",
         6, "entry 1 belongs to no group"},
        {"army/layouts.txt",
         "layout 1\nfactors 30 80 30 80 40 80\nleader 0 middle\nentry 1 1 1 14 weight 1 fill attack\ngroup 0\n",
         "layout 1\nfactors 30 80 30 80 40 80\nleader 0 middle\nentry 1 1 1 14 weight 1 fill attack\ngroup 0 3\n", 6,
         "names an entry beyond"},
        {"army/battles.txt", "terrain 3", "terrain 15", 1, "terrain map 15"},
        {"army/battles.txt", "palettes 0 1", "palettes 0 16", 1, "variant row 16"},
        {"army/battles.txt", "unit 1 12\n", "unit 1 12\nunit 3 29\n", 1, "41 combatants"},
        {"army/battles.txt", "unit 0 4\nunit 2 6\n", "unit 0 4\nunit 2 6 carried\n", 1, "side A's last entry"},
        {"army/battles.txt", "unit 1 12\n", "unit 1 1\nunit 1 1\nunit 1 1\nunit 1 1\nunit 1 1\nunit 1 1 carried\n", 1,
         "only entries 0 to 4"},
        {"army/battles.txt", "unit 1 12\n", "unit 45 2 conditional\n", 1, "availability"},
        {"army/battles.txt", "unit 1 12\n", "unit 48 2\n", 1, "unit type 48"},
        {"army/battles.txt", "sideB 47 38", "sideB 88 38", 1, "leader 88"},
        {"army/lists.txt", "motionScripts 0 255 4 255 0 0", "motionScripts 0 255 4 254 0 0", 0, "never ends"},
        {"army/lists.txt", "gateBrackets 64 4 160 3 255 2", "gateBrackets 64 4 160 3 250 2", 0, "last gate"},
        {"army/lists.txt", "rankBonus 1 1 1 1 2 2 3", "rankBonus 1 1 1 1 2 2", 0, "rankBonus needs 7 values"},
        {"army/actions.csv", "\n7,0,1,16,0,0,0,5,2,0,0,0,0", "\n7,0,1,16,0,0,0,5,2,0,0,40,0", 9, "row 40"},
        {"army/troop_patterns.csv", "\n3,3,38553", "\n3,32,38553", 5, "layout 32"},
        {"army/battles.txt", "script first_battle", "script second_battle", 6, "no label second_battle"},
        {"army/scripts/battles.script", "org 9600", "org 263\nbytes 200\norg 9600", 0, ""},
        // Each column has the range that the rules keep it in; a byte of the rules takes no more in a wider table.
        {"army/side_values.csv", "\n3,0,0,1,1", "\n3,2,0,1,1", 5, "side 2 is not 0 to 1"},
        {"army/side_values.csv", "\n3,0,0,1,1", "\n3,0,99999,1,1", 5, "firstGroup 99999 is not 0 to 16 or 128"},
        {"army/side_values.csv", "\n3,0,0,1,1", "\n3,0,0,-7,1", 5, "kind -7 is not 0 to 5"},
        {"army/side_values.csv", "\n3,0,0,1,1", "\n3,0,0,1,18", 5, "groupCount 18 is not 0 to 17"},
        {"army/unit_types.csv", "\n3,0,3,", "\n3,256,3,", 5, "attributes 256 does not fit 0 to 255"},
        {"army/unit_types.csv", "\n3,0,3,", "\n3,-7,3,", 5, "attributes -7 does not fit 0 to 255"},
        {"army/actions.csv", "\n7,0,1,16,0,0,0,5,2,", "\n7,256,1,16,0,0,0,5,2,", 9, "cost 256"},
        {"army/actions.csv", "\n7,0,1,16,0,0,0,5,2,", "\n7,0,1,16,0,0,0,-7,2,", 9, "contact0 -7"},
        {"army/appearances.csv", "\n3,4,36,", "\n3,4,256,", 5, "frameBits 256"},
        {"army/leaders.csv", "\n0-87,4,", "\n0-87,256,", 3, "f0 256"},
        {"army/presentation_rows.csv", "\n3,0,0,0,", "\n3,0,0,256,", 5, "start1 256"},
        {"army/terrain_kinds.csv", "\n3,0,0,", "\n3,256,0,", 5, "flags 256"},
        // Rows given twice, gaps, and ids that name no row.
        {"army/leaders.csv", "\n0-87,", "\nnone,255,0,0,5,5,1,32,255,235,220\n0-87,", 3, "given twice"},
        {"army/terrain.txt", "map 2", "map 4", 19, "map 2 is due here"},
        {"army/messages.csv", "170,", "171,", 0, "no army message '170'", "army/battles.txt:1"},
        {"army/messages.csv", "220,", "221,", 0, "no army message '220'", "army/leaders.csv:2"},
        {"army/side_names.csv", "47,", "46,", 0, "no army side name '47'", "army/battles.txt:13"},
        {"army/side_names.csv", "\n0,", "\n1,", 0, "no army side name '0'", "army/battle_modes.csv:2"},
        {"army/side_names.csv", "\n88,", "\n87,", 0, "the party's own army, name 88, is missing"},
    };
    for (const Broken& c : cases) {
        // Every case starts from whole sources, so no change carries over to the next.
        Sources sources = SmallArmy();
        std::string& text = sources.at(c.file);
        const std::size_t at = text.find(c.from);
        // A `from` that is no longer in the sources would leave them unchanged and prove nothing,
        // so the test stops instead.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        const Built built = Build(sources);
        // With no errors there is no `errors[0]` to look at; the case is marked as failed and the
        // others still run.
        if (built.errors.empty()) {
            ADD_FAILURE() << "nothing refuses: " << c.says;
            continue;
        }
        // One broken value must give one error. A missing message or name may be reported by every
        // row that uses it, so cases with `at` allow more; only the first error is then compared.
        EXPECT_TRUE(built.errors.size() == 1u || c.at != nullptr) << c.says;
        const std::string& error = built.errors[0];
        // `at` already carries its line number. Without it the place is made from the changed
        // file, with the line added when the case gives one.
        const std::string place = c.at != nullptr ? fmt::format("content/{}", c.at)
                                  : c.line > 0    ? fmt::format("content/{}:{}", c.file, c.line)
                                                  : "content/" + std::string(c.file);
        EXPECT_TRUE(error.starts_with(place) || (c.line == 0 && error.starts_with("content/army"))) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }

    // A terrain file cut short after a whole map.
    Sources cut = SmallArmy();
    std::string& terrain = cut.at("army/terrain.txt");
    terrain.resize(terrain.find("map 3"));
    EXPECT_EQ(Build(cut).errors,
              std::vector<std::string>{"content/army/battles.txt:4: terrain map 3 is not given in army/terrain.txt"});
}

TEST(ArmyTablesFile, TheReaderRefusesAFileThatIsCutShortMiscountedOrOutOfBounds) {
    const Built built = Build(SmallArmy());
    ASSERT_EQ(built.errors, std::vector<std::string>{});

    Bytes cut = built.file;
    cut.resize(cut.size() - 1);
    EXPECT_THROW(BattleTableData::Decode(cut), engine::DataError);

    Bytes longer = built.file;
    // A single byte after the tables is refused as well: the reader must come out exactly at the
    // end of the file.
    longer.push_back(0);
    EXPECT_THROW(BattleTableData::Decode(longer), engine::DataError);

    // The random table's count follows the tag and the version.
    Bytes miscounted = built.file;
    miscounted[8] = 255;
    EXPECT_THROW(BattleTableData::Decode(miscounted), engine::DataError);

    // From here on the tables are damaged after decoding and then encoded anew. The file's length
    // and counts are right, so only a check of the values themselves can refuse it.
    BattleTableData data = BattleTableData::Decode(built.file);
    // Three bytes before the end there is no room for a layout, whose group count alone stands at
    // byte 7.
    data.layoutOffsets[4] = kLayoutBytesLength - 3;
    EXPECT_THROW(BattleTableData::Decode(data.Encode()), engine::DataError);

    data = BattleTableData::Decode(built.file);
    data.layoutBytes[7] = 18;  // layout 0's group count
    EXPECT_THROW(BattleTableData::Decode(data.Encode()), engine::DataError);

    data = BattleTableData::Decode(built.file);
    // Ten bytes are fewer than the 27 that come before a battle's first entry, so a record that
    // starts here would run past the end.
    data.battleRecordOffsets[5] = kBattleRecordsLength - 10;
    EXPECT_THROW(BattleTableData::Decode(data.Encode()), engine::DataError);
}

/// The tables that the game ships with.
BattleTableData ShippedTables() {
    FileUtil::Initialize();
    const std::unique_ptr<ByteStream> file = FileUtil::OpenStream(kBattleTablesFile);
    EXPECT_NE(file, nullptr);
    // The stream is read to its end and decoded while the storage is still open; the tables
    // returned no longer need it.
    BattleTableData data = BattleTableData::Decode(file->ReadToEnd());
    FileUtil::Shutdown();
    return data;
}

TEST(ShippedArmyTables, ACopyWhoseRowsDoNotHoldTogetherIsRefusedWithTheFilesName) {
    // Each case damages one group of rows in tables that are otherwise the shipped ones. Ids are
    // often just past the end: there are 70 troop patterns, so 70 names none, and 40 graphics, so
    // neither does 40.
    const struct {
        const char* fault;
        void (*damage)(BattleTableData&);
    } cases[] = {
        {"appearances of palette slot 7, of 6",
         [](BattleTableData& d) {
             for (const int look : {33, 34, 35, 36}) {
                 d.appearances[static_cast<std::size_t>(look)] = {-1, 0xFFFF};
             }
         }},
        {"an appearance of frame mode -2", [](BattleTableData& d) { d.appearances[5].frameMode = -2; }},
        {"a default leader of no troop pattern", [](BattleTableData& d) { d.defaultLeader.fields[6] = 65312; }},
        {"a default leader of no second troop pattern", [](BattleTableData& d) { d.defaultLeader.fields[7] = 70; }},
        {"a default leader of no graphic", [](BattleTableData& d) { d.defaultLeader.fields[5] = 40; }},
        {"a column strike past the three pairs",
         [](BattleTableData& d) {
             // The strike columns are six values in three pairs, numbered 0 to 2, so 3 is the
             // first number without a pair.
             d.presentationRows[39].endFieldEffect = 4;
             d.presentationRows[39].endParams[0] = 3;
         }},
    };
    const BattleTableData shipped = ShippedTables();
    for (const auto& c : cases) {
        // A fresh copy for each case, so that the refusal can come from this damage only.
        BattleTableData damaged = shipped;
        c.damage(damaged);
        // Caught by hand because the message counts too: it has to begin with the name of the
        // tables file.
        try {
            BattleTableData::Decode(damaged.Encode());
            ADD_FAILURE() << c.fault << " is read";
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with(kBattleTablesFile)) << error.what();
        }
    }
}

TEST(ShippedArmyTables, HoldTheGivenRows) {
    const BattleTableData data = ShippedTables();
    EXPECT_EQ(data.unitTypes[7].attributes, 32);
    EXPECT_EQ(data.unitTypes[38].gaugeDBase, 10);
    // Type 48 is a row of nothing but 255, in keeping with the builder, which refuses a battle
    // that uses unit type 48.
    EXPECT_EQ(data.unitTypes[48], (UnitType{255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(data.actionParams[44].param1, 20);
    EXPECT_EQ(data.actionGauge[33].refund, 20);
    EXPECT_EQ(data.actionCosts[13].columns[0], 7);
    EXPECT_EQ(data.actionCosts[29].columns[0], 0);
    EXPECT_EQ(data.presentationRows[6].leadMessage, 37);
    EXPECT_EQ(data.presentationRows[39].duration, 65535);
    EXPECT_EQ(data.terrainKinds[8].params[4], 70);
    EXPECT_EQ(data.troopPatterns[38].actions, (std::array<std::uint16_t, 8>{12, 6, 2, 4, 13, 14, 1, 37}));
    EXPECT_EQ(data.appearances[24].frameBits, 165);
    EXPECT_EQ(data.sideValueDescriptors[23], (SideValueDescriptor{1, 129, 0, 1}));
    // The branches divide the ids between them: 0 to 7, then 19 and 47 to 87, then whatever else
    // is below 88, which is 8 to 18 and 20 to 46, and at last 88 and above. The third branch
    // relies on the two before it and must stay after them.
    for (int id = 0; id < kLeaderCount; ++id) {
        const int f0 = data.leaders[static_cast<std::size_t>(id)].fields[0];
        if (id <= 7) {
            EXPECT_TRUE(f0 == 3 || f0 == 4) << id;
        } else if (id == 19 || (id >= 47 && id <= 87)) {
            EXPECT_EQ(f0, 255) << id;
        } else if (id < 88) {
            EXPECT_EQ(data.leaders[static_cast<std::size_t>(id)], LeaderRecord{}) << id;
        } else {
            EXPECT_EQ(data.leaders[static_cast<std::size_t>(id)].fields[9], 65535) << id;
        }
    }
    for (const std::uint8_t value : data.randomTable) {
        EXPECT_LE(value, 100) << "a draw of 100 or more is always the limit";
    }
    // An empty text means that the check found no problem in the shipped tables.
    EXPECT_EQ(FirstTableProblem(data), "");
}

TEST(ShippedArmyTables, RowsThatPresumeSideAAreNeverOfferedToSideB) {
    const BattleTableData data = ShippedTables();
    // Presentation rows, not orders. An order leads to its row through `actionRowMap`, so the
    // orders are collected first and translated afterwards.
    const std::set<int> sideAOnlyRows = {3, 5, 9, 10, 11, 12, 13, 14, 17, 18, 23, 37, 38};
    std::set<int> sideBOrders;
    for (int leader = 0; leader < kLeaderCount; ++leader) {
        if (leader <= 7 || CheckLeader(data, leader) != "") {
            continue;  // the player's leaders, and those that no side can be given
        }
        // Fields 6 and 7 are a leader's two troop patterns, and the orders of both can come to
        // side B.
        for (const int field : {6, 7}) {
            const int pattern = data.leaders[static_cast<std::size_t>(leader)].fields[static_cast<std::size_t>(field)];
            // A value past the patterns, such as the 255 of a leader without a second one, has no
            // orders to collect.
            if (pattern < kTroopPatternCount) {
                for (const std::uint16_t order : data.troopPatterns[static_cast<std::size_t>(pattern)].actions) {
                    sideBOrders.insert(order);
                }
            }
        }
    }
    for (const int order : sideBOrders) {
        // Empty places in a pattern hold 255, which is past the actions and has no row to look up.
        if (order < kActionCount) {
            EXPECT_FALSE(sideAOnlyRows.contains(data.actionRowMap[static_cast<std::size_t>(order)])) << order;
        }
    }
    // Order 4 is looked at by itself: the row that it leads to must not use effect 9 at its start
    // or at its end.
    EXPECT_NE(data.presentationRows[data.actionRowMap[4]].startEffect, 9);
    EXPECT_NE(data.presentationRows[data.actionRowMap[4]].endEffect, 9);
}

TEST(BattleTables, LookupsOutsideTheTablesReadAsEmptyRows) {
    BattleTableData data;
    // The numbers 100 to 123 give each place its own value, so a result shows which place was
    // read.
    for (int i = 0; i < 24; ++i) {
        data.chainActionNumbers[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(100 + i);
    }
    data.actionParams[0].flags = 240;
    data.actionParams[4].flags = 16;
    data.actionParams[49].flags = 0x37;
    data.actionRowMap[49] = 6;
    BattleTables::Install(data);

    struct Chain {
        int column;
        int action;
        int expected;
    };
    // Three columns for each action from 34 to 41: action 41, column 2 is place 7 x 3 + 2 = 23 and
    // reads 123. The column needs a check of its own. Column 3 of action 34 would be place 3, and
    // column -1 of action 35 place 2; both lie within the table but belong to a neighbouring
    // action, so they must read 65535.
    for (const Chain& c : std::vector<Chain>{{1, 34, 101},
                                             {2, 41, 123},
                                             {0, 33, 65535},
                                             {3, 34, 65535},
                                             {-1, 35, 65535},
                                             {0, 42, 65535},
                                             {0, 255, 65535}}) {
        EXPECT_EQ(BattleTables::GetU16(c.column, c.action), c.expected) << c.column << " " << c.action;
    }
    // The limit is the upper four bits of the flags: 240 gives 15, 16 gives 1 and 0x37 gives 3,
    // its lower 7 playing no part. Ids 50 and 255 have no row and read 0, which differs from the
    // 255 for unlimited.
    EXPECT_EQ(BattleTables::ActionUseLimit(0), 255) << "15 is above 9: unlimited";
    EXPECT_EQ(BattleTables::ActionUseLimit(4), 1);
    EXPECT_EQ(BattleTables::ActionUseLimit(49), 3);
    EXPECT_EQ(BattleTables::ActionUseLimit(50), 0);
    EXPECT_EQ(BattleTables::ActionUseLimit(255), 0);
    EXPECT_EQ(BattleTables::ActionRow(49), 6) << "id 49 keeps its row";
    EXPECT_EQ(BattleTables::ActionRow(50), 0);
    EXPECT_EQ(BattleTables::ActionRow(-1), 0);
    EXPECT_EQ(BattleTables::ActionParams(200), ActionParamRow{});
    EXPECT_EQ(BattleTables::ActionCosts(50), ActionCostRow{});
    EXPECT_EQ(BattleTables::ActionGauge(255), ActionGaugeRow{});
}

TEST(BattleTables, SmallHelpers) {
    // The top bit is the sign and the other seven the amount, so 0x85 is -5, where two's
    // complement would give -123. A sign without an amount, 0x80, is plain 0.
    EXPECT_EQ(BattleTables::DecodeSigned(0x85), -5);
    EXPECT_EQ(BattleTables::DecodeSigned(0x05), 5);
    EXPECT_EQ(BattleTables::DecodeSigned(0x80), 0);
    // Both results divide 10 x 256 = 2560: the first argument 50 gives 20, which is a divisor of
    // 128, and 0 gives the whole 2560.
    EXPECT_EQ(BattleTables::ScaleBy256(50, 10), 20);
    EXPECT_EQ(BattleTables::ScaleBy256(0, 10), 2560) << "the divisor is at least 1";
    EXPECT_TRUE(BattleTables::IsKind4Or5(4));
    EXPECT_TRUE(BattleTables::IsKind4Or5(5));
    EXPECT_FALSE(BattleTables::IsKind4Or5(6));
    EXPECT_FALSE(BattleTables::IsKind4Or5(3));
    const std::array<std::uint8_t, 3> bytes{0x34, 0x12, 0xFF};
    // Low byte first, from any offset, even or odd: offset 1 takes 0x12 as the low byte and 0xFF
    // as the high one.
    EXPECT_EQ(BattleTables::ReadU16(bytes, 0), 0x1234);
    EXPECT_EQ(BattleTables::ReadU16(bytes, 1), 0xFF12);
}

}  // namespace
}  // namespace ember
