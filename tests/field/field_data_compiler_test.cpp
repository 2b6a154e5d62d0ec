// What the map compiler writes into a map's field data record, read back as the game reads it.

#include <gtest/gtest.h>

#include "content/field/field_data.h"
#include "content/source_text.h"
#include "storage/field_map_data.h"

namespace ember {
namespace {

/// The record that the game reads for a map of no figures, chests or doors with these map properties.
FieldMapData Compiled(const std::map<std::string, std::string, std::less<>>& properties) {
    content::TiledMap map;
    map.name = "maps/landing";
    map.properties.values = properties;
    const content::MapTargets targets;
    content::EventNumbers events;
    const engine::Bytes bytes = content::EncodeFieldData({content::BuildFieldRecord(map, targets, events)});
    return FieldMapData::Parse(bytes, 0);
}

TEST(FieldDataCompiler, ABeamArrivalIsMarkedInTheKindBitsThatTheMapChangeTests) {
    // The map change waits for the beam when the flag word, masked with 30, is 26.
    struct Case {
        const char* story;
        std::map<std::string, std::string, std::less<>> properties;
        int kindBits;
        int wrapBit;
    };
    const Case cases[] = {
        {"a plain map", {}, 0, 0},
        {"a beam arrival", {{"arrival", "beam"}}, 26, 0},
        {"a wrapping beam arrival", {{"arrival", "beam"}, {"wraps", "1"}}, 26, 0x80},
        {"a locked menu", {{"no_menu", "1"}}, 4, 0},
    };
    for (const Case& c : cases) {
        const FieldMapData record = Compiled(c.properties);
        EXPECT_EQ(record.value1 & 30, c.kindBits) << c.story;
        EXPECT_EQ(record.value1 & 0x80, c.wrapBit) << c.story;
    }
}

TEST(FieldDataCompiler, ABeamArrivalMapThatLocksItsMenuIsRefused) {
    // Both live in the same bits, so the pair would read as a map of neither kind.
    EXPECT_THROW(Compiled({{"arrival", "beam"}, {"no_menu", "1"}}), content::ContentError);
    // Any other arrival would be a plain one, so it is a misspelling.
    EXPECT_THROW(Compiled({{"arrival", "beem"}}), content::ContentError);
}

TEST(FieldDataCompiler, AMapsSwitchSoundsReachTheRecordOrDefaultToTheLever) {
    struct Case {
        const char* story;
        std::map<std::string, std::string, std::less<>> properties;
        int firstSound;
        int secondSound;
    };
    const Case cases[] = {
        {"no sounds named", {}, 188, 188},
        {"two sounds named", {{"switch_sounds", "121 185"}}, 121, 185},
        {"sound 0 first", {{"switch_sounds", "0 7"}}, 0, 7},
        {"sound 0 for both", {{"switch_sounds", "0 0"}}, 0, 0},
        {"the highest number", {{"switch_sounds", "999 1"}}, 999, 1},
    };
    for (const Case& c : cases) {
        const FieldMapData record = Compiled(c.properties);
        EXPECT_EQ(record.count0, c.firstSound) << c.story;
        EXPECT_EQ(record.count1, c.secondSound) << c.story;
    }
    for (const char* bad : {"121", "1 2 3", "-1 5", "5 1000", "lever 5"}) {
        EXPECT_THROW(Compiled({{"switch_sounds", bad}}), content::ContentError) << bad;
    }
}

}  // namespace
}  // namespace ember
