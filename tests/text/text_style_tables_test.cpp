// Where a marker sits on an effect, and the named parameter sets.

#include <gtest/gtest.h>

#include "render/display/display_object.h"
#include "text/styles/text_style_tables.h"

namespace ember {
namespace {

struct OffsetCase {
    int id;
    int mode;
    int rule;
    float x;
    float y;
};

TEST(TextStyleTables, MarkerOffsetsFollowTheirRule) {
    // The base height of rule 1 is 8 for ids of list 12, 12 for list 9 and 30 otherwise.
    const int inListTwelve = TextStyleTables::IdList(12).front();
    // The id comes from the list itself, so the row follows the table if its ids change. front()
    // needs a list with content; the size test below expects 10 ids in list 9, 6 in list 12 and 3
    // in list 14.
    const int inListNine = TextStyleTables::IdList(9).front();
    const int inListFourteen = TextStyleTables::IdList(14).front();
    const OffsetCase cases[] = {
        {4, 0, 2, 0, 0},                // only mode 1 places
        {4, 1, 3, 0, 0},                // no rule 3
        {4, 1, 2, 0, -16},              // rule 2 without list 14
        {26, 1, 2, 0, -17},             //
        {66, 1, 2, 0, -26},             //
        {inListFourteen, 1, 2, 10, 8},  // raised by list 14
        {69, 1, 1, -2, 30},             // rule 1, id in neither list
        {13, 1, 1, 10, -11},            // 30 - 41
        {108, 1, 1, -42, -4},           // 30 - 34
        {117, 1, 1, 10, 30},            // no row of its own
        {inListTwelve, 1, 1, 10, 8},    //
        {inListNine, 1, 1, 10, 12},     //
    };
    // Under rule 1 an id with no row of its own gets x 10 and the bare base height: 117 gives (10,
    // 30), an id of list 12 gives (10, 8).
    for (const OffsetCase& c : cases) {
        const engine::Vec2 offset = TextStyleTables::GetCharOffset(c.id, c.mode, c.rule);
        // Compared without tolerance, which works because the expected offsets are whole numbers
        // that a float holds exactly.
        EXPECT_EQ(offset.x, c.x) << c.id << " mode " << c.mode << " rule " << c.rule;
        EXPECT_EQ(offset.y, c.y) << c.id << " mode " << c.mode << " rule " << c.rule;
    }
}

// Lists 18 and 28 are valid though empty, so a size of 0 must not be taken for an unknown number.
TEST(TextStyleTables, IdListsHaveTheirSizesAndFixedIds) {
    const std::pair<int, std::size_t> sizes[] = {{1, 16}, {4, 25},  {5, 1},  {9, 10},  {12, 6}, {14, 3},
                                                 {18, 0}, {23, 17}, {28, 0}, {29, 13}, {32, 2}};
    for (const auto& [number, size] : sizes) {
        EXPECT_EQ(TextStyleTables::IdList(number).size(), size) << number;
    }
    EXPECT_TRUE(TextStyleTables::IdListHolds(16, 151));
    EXPECT_TRUE(TextStyleTables::IdListHolds(31, 68));
    EXPECT_FALSE(TextStyleTables::IdListHolds(31, 69));
    // Numbering starts at 1 and 32 is the last list; 0 and 33 throw and do not return an empty
    // list.
    EXPECT_THROW(TextStyleTables::IdList(33), std::out_of_range);
    EXPECT_THROW(TextStyleTables::IdList(0), std::out_of_range);
}

TEST(TextStyleTables, TheSevenParameterSetsStandUnderTheirNames) {
    // Called twice on purpose: a repeated setup must leave seven sets, with nothing doubled.
    TextStyleTables::SetupParameterSets();
    TextStyleTables::SetupParameterSets();
    ASSERT_EQ(TextStyleTables::ParameterSets.size(), 7U);
    // at() throws for a missing name, where operator[] would quietly add an empty set.
    const ParameterSet& haze = TextStyleTables::ParameterSets.at(std::string(TextStyleTables::kParameterSetNames[2]));
    EXPECT_EQ(haze.a1, 30);
    EXPECT_FLOAT_EQ(haze.a2, 0.002F);
    EXPECT_FLOAT_EQ(haze.b2, 0.005F);
    const ParameterSet& sway = TextStyleTables::ParameterSets.at(std::string(TextStyleTables::kParameterSetNames[1]));
    EXPECT_FLOAT_EQ(sway.b1, 0.14F);
    EXPECT_FLOAT_EQ(sway.b2, -0.0125F);
}

}  // namespace
}  // namespace ember
