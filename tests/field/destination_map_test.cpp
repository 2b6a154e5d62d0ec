#include "field/destination/destination_map.h"

#include <gtest/gtest.h>

#include "content/field/destinations.h"
#include "core/game_main.h"
#include "core/util/data_error.h"
#include "engine/input/injected_input.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "render/sprites/sprite_files.h"
#include "support/game_test.h"
#include "text/widgets/ui_widget.h"

namespace ember {
namespace {

using View = DestinationMap::ViewState;

/// Progress word 4 holds the flags of the places below, one bit each.
constexpr int kFlagsWord = 4;
constexpr int kWarpKind = DestinationMap::ActionKind::kWarp;

/// The seventeen words of a place: its flag is bit `bit` of progress word 4, or the flag that opening sets.
std::pair<int, std::array<int, 17>> Place(int area, int bit, int warp, int x, int y, std::array<int, 4> neighbours) {
    const int word = bit < 0 ? 0 : kFlagsWord;
    return {area,
            {word, std::max(bit, 0), 0, kWarpKind, warp, 1, 0, x, y, 0, 0, 0, 0, neighbours[0], neighbours[1],
             neighbours[2], neighbours[3]}};
}

/// The real game over a destination table of its own: area 0 has four places in a row from left to right, each the
/// left and right neighbour of the next, and area 1 one place. Links 0 to 3 lead to the places of area 0 and link 4
/// to area 1.
class DestinationMapTest : public test::GameTest {
protected:
    DestinationMapTest() {
        BootIdle();
        GameMain::SetState(MainState::Field);
        _savedTable = PaletteTable::_overlayTable;
        _savedWarps = PaletteTable::_destinationTable;
        content::DestinationSources sources;
        for (int i = 0; i < 4; ++i) {
            sources.entries.push_back(Place(0, i, i, 20 + 60 * i, 100, {std::max(i - 1, 0), std::min(i + 1, 3), i, i}));
            sources.links.push_back(i);
        }
        sources.entries.push_back(Place(1, -1, 0, 100, 100, {0, 0, 0, 0}));
        sources.links.push_back(1 * 256 + 0);
        sources.regions = {0, 1, -1};
        PaletteTable::_overlayTable = content::EncodeDestinationTable(sources);
        // Warps 0 to 3 lead to the village, the road, the inn and the village again, at columns 30 to 33, and the party
        // arrives facing left: neither the way it faced when the map opened nor a new figure's first facing.
        PaletteTable::_destinationTable.clear();
        for (const char* map : {"village", "road", "inn", "village"}) {
            const int x = 30 + static_cast<int>(PaletteTable::_destinationTable.size() / 4);
            for (const int value : {TileMap::FindMapIdByName(map), Facing::kLeft, x, 25}) {
                PaletteTable::_destinationTable.push_back(static_cast<std::uint16_t>(value));
            }
        }
        Field().ChangeMap(TileMap::FindMapIdByName("village"), 30, 25, 1, false);
    }

    ~DestinationMapTest() override {
        Map().Release();
        DestinationMap::_closeLocked = 0;
        PaletteTable::_overlayTable = _savedTable;
        PaletteTable::_destinationTable = _savedWarps;
    }

    static DestinationMap& Map() { return GameMain::Overlay(); }
    static FieldManager& Field() { return GameMain::Field(); }
    static void SetPlaceFlags(int bits) { GameMain::SetProgressValue(kFlagsWord, bits); }

    /// As an exit does it: the field waits for the map and steps the leader back.
    void OpenFromField(int code) {
        GameMain::ShowOverlayMode(code);
        Field().SetState(FieldState::AfterOverlayEvent);
        ASSERT_TRUE(RunUntil([] { return Map().GetState() == View::Area || Map().GetState() == View::World; }));
        RunFrames(25);
    }

    void Press(const char* key) {
        engine::InjectedInput::SetKey(key, true);
        RunFrames(1);
        engine::InjectedInput::SetKey(key, false);
        RunFrames(2);
    }

    std::vector<std::uint16_t> _savedTable;
    std::vector<std::uint16_t> _savedWarps;
};

TEST_F(DestinationMapTest, AShippedDestinationTableWhosePlacesLinksOrRegionsLeadNowhereIsRefusedWithItsName) {
    PaletteTable::_overlayTable = _savedTable;
    EXPECT_NO_THROW(DestinationMap::CheckEntries());
    // The first place of area 0: its kind and value are its fourth and fifth words, after the list's own first word.
    const std::size_t kind = _savedTable.at(0) + 1 + 3;
    const int names = PaletteTable::GetEventNameCount();
    ASSERT_GT(names, 1);
    struct Case {
        int event;
        bool taken;
    };
    const auto refused = [](std::string_view what) {
        try {
            DestinationMap::CheckEntries();
            ADD_FAILURE() << what << " is taken";
        } catch (const engine::DataError& error) {
            EXPECT_TRUE(std::string_view(error.what()).starts_with(sprite_files::kOverlays)) << error.what();
        }
    };
    // The first place's neighbour to the left, a link's area and entry, and the first region's area.
    const std::size_t firstLink = 29;
    const std::size_t firstRegion = _savedTable.at(28);
    const struct {
        std::size_t word;
        std::uint16_t value;
        std::string_view what;
    } damages[] = {
        {std::size_t{_savedTable.at(0)} + 1 + 13, 40, "a neighbour past the area's places"},
        {firstLink, 19, "a link to area 19"},
        {firstLink + 1, 40, "a link to place 40"},
        {firstLink + 2 * 200 + 1, 40, "an unused link to place 40"},
        {firstRegion + 7, 19, "a region that opens area 19"},
        {std::size_t{_savedTable.at(0)} + 1 + 2, 4000, "a place named by a text that the messages lack"},
        {0, static_cast<std::uint16_t>(_savedTable.size()), "an area whose places start past the table"},
        {0, static_cast<std::uint16_t>(_savedTable.size() - 3), "an area whose places run past the table"},
    };
    for (const auto& damage : damages) {
        PaletteTable::_overlayTable = _savedTable;
        PaletteTable::_overlayTable.at(damage.word) = damage.value;
        refused(damage.what);
    }
    // Event 0 is the empty name of no event; the last name is the last event.
    for (const auto [event, taken] : {Case{names - 1, true}, Case{names, false}, Case{0, false}}) {
        PaletteTable::_overlayTable = _savedTable;
        PaletteTable::_overlayTable.at(kind) = 0;
        PaletteTable::_overlayTable.at(kind + 1) = static_cast<std::uint16_t>(event);
        try {
            DestinationMap::CheckEntries();
            EXPECT_TRUE(taken) << "a place that starts event " << event << " is taken";
        } catch (const engine::DataError& error) {
            EXPECT_FALSE(taken) << error.what();
            EXPECT_TRUE(std::string_view(error.what()).starts_with(sprite_files::kOverlays)) << error.what();
        }
    }
}

TEST_F(DestinationMapTest, ALinkSelectsItsPlaceOrTheFirstAvailableOneOrNone) {
    struct Case {
        const char* story;
        int flags;
        int link;
        int selected;
    };
    const Case cases[] = {
        {"the linked place is open", 0b1111, 2, 2},
        {"it is closed: the first open one instead", 0b1010, 2, 1},
        {"none is open: nothing, not a place past the list", 0, 2, -1},
        {"a link into another area", 0, 4, 0},
    };
    for (const Case& c : cases) {
        SetPlaceFlags(c.flags);
        Map().Show(DestinationMap::kFirstLinkCode + c.link);
        EXPECT_EQ(Map().GetSelected(), c.selected) << c.story;
        EXPECT_EQ(Map()._area, c.link == 4 ? 1 : 0) << c.story;
        Map().Release();
    }
}

TEST_F(DestinationMapTest, AnAreaOpenedByNumberStartsOnItsFirstOpenPlaceAndWithNoneOpenDecideDoesNothing) {
    // As a region of the world view opens it: the cursor stands where confirm can take the party.
    SetPlaceFlags(0b1100);
    OpenFromField(0);
    EXPECT_EQ(Map().GetSelected(), 2);
    Map().Release();

    SetPlaceFlags(0);
    OpenFromField(0);
    ASSERT_EQ(Map().GetSelected(), -1);
    Press("Return");
    EXPECT_EQ(Map().GetState(), View::Area) << "deciding on nothing closed the map";
}

TEST_F(DestinationMapTest, TheCursorPassesOverClosedPlacesAndWrapsAlongTheRow) {
    SetPlaceFlags(0b1011);
    OpenFromField(DestinationMap::kFirstLinkCode + 0);
    ASSERT_EQ(Map().GetSelected(), 0);
    Press("Right");
    EXPECT_EQ(Map().GetSelected(), 1);
    Press("Right");
    EXPECT_EQ(Map().GetSelected(), 3) << "place 2 is closed";
    Press("Right");
    EXPECT_EQ(Map().GetSelected(), 0) << "no neighbour lies right of the last: the row wraps";
}

TEST_F(DestinationMapTest, ChoosingAPlaceWarpsThePartyThere) {
    SetPlaceFlags(0b1111);
    OpenFromField(DestinationMap::kFirstLinkCode + 1);
    Press("Return");
    ASSERT_TRUE(RunUntil([] { return GameMain::Field().GetMapRecord().fileName == "road"; }, 120));
    RunUntil([] { return GameMain::Field().GetState() == FieldState::Walking; }, 120);
    EXPECT_TRUE(Map().IsClosed());
    EXPECT_EQ(Field().GetLeader()._tileX, 31);
    EXPECT_EQ(Field().GetLeader()._tileY, 25);
    EXPECT_EQ(Field().GetLeader()._facing, Facing::kLeft) << "the party faces the way that the warp says";
}

TEST_F(DestinationMapTest, CancelClosesInTheAreaItCameFromAndOtherwiseGoesBackThere) {
    SetPlaceFlags(0b1111);
    OpenFromField(DestinationMap::kFirstLinkCode + 1);
    Press("Escape");
    ASSERT_TRUE(RunUntil([] { return Map().IsClosed(); }, 60)) << "opened from this area, cancel closes";
    RunFrames(25);
    EXPECT_EQ(Field().GetState(), FieldState::Walking);

    OpenFromField(DestinationMap::kFirstLinkCode + 1);
    Map().Show(DestinationMap::kFirstLinkCode + 4);  // Another area, as a place of kind "area" would open it.
    RunFrames(25);
    ASSERT_EQ(Map()._area, 1);
    Press("Escape");
    ASSERT_TRUE(RunUntil([] { return Map().GetState() == View::Area && Map()._area == 0; }, 90))
        << "cancel goes back to the area that the map was opened in";
}

TEST_F(DestinationMapTest, ALockedMapHasNoCloseButtonAndCancelKeepsItOpen) {
    GameMain::SetVariable(4887, 1);
    SetPlaceFlags(0b1111);
    OpenFromField(DestinationMap::kFirstLinkCode + 1);
    Press("Escape");
    RunFrames(30);
    EXPECT_EQ(Map().GetState(), View::Area);
    EXPECT_EQ(InputManager::GetButtonRect("dm_close").width, 0) << "a close button";
    Field().ChangeMap(TileMap::FindMapIdByName("village"), 30, 25, 1, false);
    EXPECT_EQ(DestinationMap::_closeLocked, 0) << "a map change unlocks it";
}

TEST_F(DestinationMapTest, TheWorldViewOpensARegionsAreaAndKeepsOutOfMissingRegions) {
    Map().Show(0);  // The world view opens on the region of the last area.
    Map().Release();
    GameMain::ShowOverlayAlt();
    Field().SetState(FieldState::OverlayShown);
    ASSERT_TRUE(RunUntil([] { return Map().GetState() == View::World; }, 60));
    RunFrames(25);
    EXPECT_EQ(Map().GetRegion(), 0);
    Press("Left");
    EXPECT_EQ(Map().GetRegion(), 0) << "nothing lies west";
    Press("Right");
    EXPECT_EQ(Map().GetRegion(), 1);
    Press("Return");
    ASSERT_TRUE(RunUntil([] { return Map().GetState() == View::Area; }, 90));
    EXPECT_EQ(Map()._area, 1);
    EXPECT_FALSE(DestinationMap::GetRegionTarget(2).has_value()) << "a region that the world does not have";
}

/// The shipped vale's map, as the game boots it.
class ShippedDestinationMapTest : public test::GameTest {
protected:
    ShippedDestinationMapTest() { BootIdle(); }
};

TEST_F(ShippedDestinationMapTest, TheHollowsMarkStandsStraightBelowTheRoadsSignpostAsItsCleftDoesOnTheRoad) {
    // The vale's places in the table's order: Wickmere, the Ember Road's signpost, Dripstone Hollow, Beacon Hill.
    // On the road the trail runs straight south from the signpost to the hollow's cleft, west of the bridge.
    constexpr int kVale = 0;
    constexpr int kRoadPlace = 6;
    constexpr int kHollowPlace = 7;
    const std::optional<DestinationEntry> road = DestinationMap::GetEntry(kVale, 1);
    const std::optional<DestinationEntry> hollow = DestinationMap::GetEntry(kVale, 2);
    ASSERT_TRUE(road && hollow);
    ASSERT_EQ(road->nameId, kRoadPlace - 1);
    ASSERT_EQ(hollow->nameId, kHollowPlace - 1);
    const int across = std::abs(hollow->x - road->x);
    const int down = hollow->y - road->y;
    EXPECT_GT(down, 0) << "the hollow lies below the signpost";
    EXPECT_LT(across * 10, down) << "and straight below it, not off across the river";
}

/// A shared object of the menus that counts its updates.
class CountedWidget : public UiWidget {
public:
    CountedWidget() : UiWidget(UiWidgetKind::Plain, {}) {}
    void Update() override { ++updates; }
    int updates = 0;
};

TEST_F(DestinationMapTest, BothViewsStepTheMenusSharedObjectsEveryFrame) {
    const auto counted = std::make_shared<CountedWidget>();
    MenuManager::GetInstance().AddSharedObject(counted);
    OpenFromField(DestinationMap::kFirstLinkCode + 0);
    ASSERT_EQ(Map().GetState(), View::Area);
    int before = counted->updates;
    RunFrames(3);
    EXPECT_EQ(counted->updates - before, 3) << "the area view";
    Press("Escape");
    Map().Release();
    GameMain::ShowOverlayAlt();
    Field().SetState(FieldState::OverlayShown);
    ASSERT_TRUE(RunUntil([] { return Map().GetState() == View::World; }, 60));
    before = counted->updates;
    RunFrames(3);
    EXPECT_EQ(counted->updates - before, 3) << "the world view";
    MenuManager::GetInstance().RemoveObject(counted);
}

}  // namespace
}  // namespace ember
