// Scripts that show the destination map without the player: a held picture, a journey across it, and its closing.

#include <gtest/gtest.h>

#include "content/field/destinations.h"
#include "field/destination/destination_map.h"
#include "input/input_manager.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "render/sprites/palette_table.h"
#include "script/event/event_test.h"

namespace ember {
namespace {

using View = DestinationMap::ViewState;

/// The first event number that the event name list knows, so that a link can start that event by its name.
int SomeNamedEvent() {
    for (int number = 1; number < 4096; ++number) {
        const std::string& name = PaletteTable::GetEventName(number);
        if (!name.empty() && name != "none") {
            return number;
        }
    }
    return -1;
}

/// The seventeen words of an open place of area 0 whose action is `action`.
std::pair<int, std::array<int, 17>> Place(int action) {
    return {0, {0, 0, 0, action >> 8, action & 0xFF, 1, 0, 100, 100, 0, 0, 0, 0, 0, 0, 0, 0}};
}

/// The village, with a destination table of its own: place 0 of area 0 warps to the road at 12,25, places 1 and 2
/// to the village at 33,26, and place 3 starts an event.
class OverlayCommands : public test::EventOnTheField {
protected:
    /// After the game has booted, which loads the shipped tables.
    void UseOwnTables() {
        _savedTable = PaletteTable::_overlayTable;
        _savedWarps = PaletteTable::_destinationTable;
        content::DestinationSources sources;
        constexpr int kWarp = DestinationMap::ActionKind::kWarp << 8;
        sources.entries = {Place(kWarp + 0), Place(kWarp + 1), Place(kWarp + 1), Place(_event)};
        sources.links = {0};
        sources.regions = {0, -1};
        PaletteTable::_overlayTable = content::EncodeDestinationTable(sources);
        PaletteTable::_destinationTable.clear();
        for (const auto& [map, x, y] : {std::tuple{"road", 12, 25}, std::tuple{"village", 33, 26}}) {
            for (const int value : {TileMap::FindMapIdByName(map), 0, x, y}) {
                PaletteTable::_destinationTable.push_back(static_cast<std::uint16_t>(value));
            }
        }
    }

    ~OverlayCommands() override {
        if (_event < 0) {
            return;
        }
        GameMain::Overlay().Release();
        ScreenManager::StopTransition();
        PaletteTable::_overlayTable = _savedTable;
        PaletteTable::_destinationTable = _savedWarps;
    }

    /// Starts a script that shows picture 0 and follows its link `link`.
    void Follow(std::string_view keyword, int link) {
        // Booted once only: each boot adds a game that runs in every frame.
        if (_event < 0) {
            BootIdle();
            TakeErrorCount();
            _event = SomeNamedEvent();
            UseOwnTables();
        }
        // The linked event is a script of its own under the event's name.
        UseScripts("main|SetWork $00$00\n|SetWork $01$0" + std::to_string(link) + "\n|" + std::string(keyword) +
                   "\n|SetWork $05$01\n|end\n" + PaletteTable::GetEventName(_event) +
                   "|SetVar $<elder_answer>$7\n|end\n");
        EnterVillage();
        Start("main");
    }

    static DestinationMap& Map() { return GameMain::Overlay(); }
    static std::string MapName() { return GameMain::Field().GetMapRecord().fileName; }

    int _event = -1;
    std::vector<std::uint16_t> _savedTable;
    std::vector<std::uint16_t> _savedWarps;
};

TEST_F(OverlayCommands, AHeldPictureWarpsThePartyOnceItsSecondIsOver) {
    Follow("ShowOverlayLink", 0);
    ASSERT_TRUE(RunUntil([] { return Map().GetState() == View::Area; }, 60));
    EXPECT_NE(Engine()._overlaySequence, 0);
    EXPECT_TRUE(InputManager::GetButtonRect("dm_close").width == 0) << "the player gets no buttons";
    RunFrames(30);
    EXPECT_EQ(Map().GetState(), View::Area) << "the picture is held for 59 frames";
    EXPECT_EQ(Work(5), 0);
    ASSERT_TRUE(RunUntil([] { return MapName() == "road"; }, 120));
    EXPECT_EQ(Work(5), 1) << "the script went on after the line";
    ASSERT_TRUE(RunToEnd(120));
    ASSERT_TRUE(RunUntil([] { return GameMain::Field().GetState() == FieldState::Walking; }, 120));
    EXPECT_EQ(GameMain::Field().GetLeader()._tileX, 12);
    EXPECT_EQ(GameMain::Field().GetLeader()._tileY, 25);
    EXPECT_TRUE(Map().IsClosed());
    EXPECT_EQ(Engine()._overlaySequence, 0);
}

TEST_F(OverlayCommands, ALinkToAnEventRunsThatEventFromItsFirstLine) {
    Follow("ShowOverlayLink", 3);
    ASSERT_GT(_event, 0);
    ASSERT_TRUE(RunUntil([] { return Variable("elder_answer") == 7; }, 200))
        << "the linked event's first line was passed over";
    EXPECT_EQ(Work(5), 0) << "the linked event takes the place of the script that showed the map";
    ASSERT_TRUE(RunToEnd(120));
    ASSERT_TRUE(RunUntil([] { return Map().IsClosed(); }, 60));
    RunFrames(30);
    EXPECT_EQ(GameMain::Field().GetState(), FieldState::Walking);
    EXPECT_EQ(MapName(), "village");
}

TEST_F(OverlayCommands, AMissingLinkIsReportedAndTheMapStillCloses) {
    Follow("ShowOverlayLink", 5);
    ASSERT_TRUE(RunToEnd(300));
    EXPECT_EQ(TakeErrorCount(), 0) << "the event reports a malformed line itself";
    EXPECT_EQ(Work(5), 1);
    ASSERT_TRUE(RunUntil([] { return Map().IsClosed(); }, 60));
    EXPECT_EQ(Engine()._overlaySequence, 0);
    ASSERT_TRUE(RunUntil([] { return GameMain::Field().GetState() == FieldState::Walking; }, 60));
}

TEST_F(OverlayCommands, TheTravelMarkerCrossesThePictureAndRestsUnderItsCaption) {
    struct Case {
        int route;  ///< Also the link that is followed.
        std::array<float, 2> from;
        std::array<float, 2> to;
        int arrivalX;
    };
    for (const Case& c :
         {Case{2, {519, 250}, {560, 86}, 33}, Case{1, {560, 86}, {519, 250}, 33}, Case{0, {0, 0}, {0, 0}, 12}}) {
        SCOPED_TRACE(c.route);
        Follow("ShowTravelOverlay", c.route);
        ASSERT_TRUE(RunUntil([] { return Engine()._commandState == 2; }, 60));
        EXPECT_EQ(Engine()._travelPosition, c.from);
        ASSERT_TRUE(RunUntil([] { return Engine()._commandState == 32; }, 60));
        EXPECT_EQ(Engine()._travelPosition, c.from) << "it waits before it sets out";
        RunFrames(16);
        EXPECT_EQ(Engine()._overlayCaption, 0);
        ASSERT_TRUE(RunUntil([] { return Engine()._overlayCaption != 0; }, 30));
        RunFrames(1);
        EXPECT_EQ(Engine()._travelPosition, c.to) << "the caption shows as it arrives";
        ASSERT_TRUE(RunUntil([] { return Work(5) == 1; }, 120));
        EXPECT_EQ(Engine()._overlaySequence, 0);
        EXPECT_EQ(Engine()._overlayCaption, 0);
        ASSERT_TRUE(RunToEnd(60));
        ASSERT_TRUE(RunUntil([] { return GameMain::Field().GetState() == FieldState::Walking; }, 120));
        EXPECT_EQ(GameMain::Field().GetLeader()._tileX, c.arrivalX);
    }
}

TEST_F(OverlayCommands, TheClosingSequenceTurnsToTheWorldAndShutsTheScreen) {
    Follow("CloseOverlaySequence", 0);
    ASSERT_TRUE(RunUntil([] { return Map().GetState() == View::World; }, 10));
    RunFrames(1);
    EXPECT_EQ(Map()._worldAnimStep, 4) << "the world's closing animation";
    int frames = 1;
    while (Work(5) == 0 && frames < 400) {
        RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 181) << "the line is done in the sequence's 182nd frame";
    EXPECT_TRUE(Map().IsClosed());
    EXPECT_EQ(Engine()._overlaySequence, 0);
    EXPECT_EQ(ScreenManager::EffectKind, ScreenEffect::DiamondClose) << "the screen stays shut for the script";
    ASSERT_TRUE(RunToEnd(30));
    EXPECT_EQ(GameMain::Field().GetState(), FieldState::Walking);
}

}  // namespace
}  // namespace ember
