// The engine's small operations that commands share: the party's state, choice rows, where figures stand, and a
// balloon that follows its speaker.

#include <gtest/gtest.h>

#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "field/field_manager.h"
#include "input/input_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_test.h"
#include "script/event/picture_slots.h"
#include "support/allocation_counter.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

using test::EventOnTheField;
using test::EventTest;

TEST_F(EventTest, APartyIsRestoredWhenNoMemberHasLostAnyOfAGauge) {
    LoadScripts("check|IfPartyRestored\n|SetVar $<met_elder>$1\n|end\n");
    const auto restored = [this] {
        GameMain::Progress()._progressValues[Engine().Tables().IndexOf("met_elder")] = 0;
        Start("check");
        EXPECT_TRUE(RunToEnd());
        return Variable("met_elder") == 1;
    };
    EXPECT_TRUE(EventScriptEngine::GetPartyMemberNumbers().empty());
    EXPECT_TRUE(restored()) << "with nobody in the party";

    GameMain::Progress().AddMember(2);
    GameMain::Progress().AddMember(5);
    EXPECT_EQ(EventScriptEngine::GetPartyMemberNumbers(), (std::vector<int>{2, 5}));
    CharacterRecord& second = GameMain::Character(5);
    struct Case {
        int CharacterRecord::*current;
        int CharacterRecord::*max;
    };
    for (const Case c : {Case{&CharacterRecord::Gauge2Current, &CharacterRecord::Gauge2Max},
                         Case{&CharacterRecord::Gauge3Current, &CharacterRecord::Gauge3Max},
                         Case{&CharacterRecord::Gauge4Current, &CharacterRecord::Gauge4Max}}) {
        second.*c.max = 40;
        second.*c.current = 39;
        EXPECT_FALSE(EventScriptEngine::IsPartyRestored());
        EXPECT_FALSE(restored());
        second.*c.current = 40;
        EXPECT_TRUE(restored());
    }
    second.Gauge1Current = 0;
    second.Gauge1Max = 50;
    EXPECT_TRUE(restored()) << "the first gauge is not one that rest restores";
}

TEST_F(EventTest, ChoiceRowsOfTheWideStyleAreTwoHundredPixelsAndOthersHaveNoWidth) {
    LoadScripts("");
    Engine().AddChoiceTouchRows(2, 30, 100, 3);
    ASSERT_EQ(Engine()._touchRects.size(), 2U);
    EXPECT_EQ(Engine()._touchRects[0], (std::array<int, 4>{30, 100, 200, 30}));
    EXPECT_EQ(Engine()._touchRects[1], (std::array<int, 4>{30, 135, 200, 30}));
    EXPECT_EQ(InputManager::GetButtonRect(Engine()._choiceButtonNames[1]).width, 200.0f);
    Engine().RemoveChoiceButtons();
    Engine().AddChoiceTouchRows(1, 30, 100, 2);
    EXPECT_EQ(Engine()._touchRects.at(0)[2], 0);
    Engine().RemoveChoiceButtons();
}

class EventFollowing : public EventOnTheField {};

TEST_F(EventFollowing, AFigureStandsWhereTheScreenShowsItAndNoFigureStandsAtZero) {
    LoadScripts("");
    EnterVillage();
    const CharacterSprite& leader = GameMain::Field().GetLeader();
    EXPECT_EQ(Engine().GetObjectScreenX(0), GameMain::GetSpriteScreenX(leader));
    EXPECT_EQ(Engine().GetObjectScreenY(0), GameMain::GetSpriteScreenY(leader));
    const int past = GameMain::Field().GetFieldObjectCount();
    EXPECT_EQ(Engine().GetObjectScreenX(past), 0);
    EXPECT_EQ(Engine().GetObjectScreenY(past), 0);
    EXPECT_EQ(Engine().GetObjectScreenX(-1), 0);
}

TEST_F(EventFollowing, ABalloonThatFollowsItsSpeakerMovesWithItAndOneThatDoesNotStays) {
    for (const bool follow : {true, false}) {
        LoadScripts(std::string("walk|Speaker woman\n") + (follow ? "|RefreshWindow\n" : "") +
                    "||歩こう。|Let us walk.\n"
                    "|move woman,up,2\n"
                    "|wait 40\n"
                    "|show\n"
                    "|ClearWindow\n"
                    "|end\n");
        EnterVillage();
        Start("walk");
        ASSERT_TRUE(RunUntil([] { return Engine().Window(Engine()._activeWindow).busyCode != 0; }));
        RunFrames(2);
        const int woman = Engine().FindObjectByGraphicName("woman");
        ASSERT_GT(woman, 0);
        const int startY = Engine().Window(Engine()._activeWindow).windowY;
        const int womanStart = Engine().GetObjectScreenY(woman);
        RunFrames(40);
        const int moved = Engine().GetObjectScreenY(woman) - womanStart;
        ASSERT_LT(moved, 0) << "she walked up";
        const int windowMoved = Engine().Window(Engine()._activeWindow).windowY - startY;
        EXPECT_EQ(windowMoved, follow ? moved : 0) << (follow ? "following" : "standing");
        ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == EventScriptEngine::InputState::Confirming; }));
        PressKey("Return");
        ASSERT_TRUE(RunToEnd());
    }
}

TEST_F(EventFollowing, ANewEngineStartsWithNoPictures) {
    LoadScripts("");
    EnterVillage();
    PictureSlots::Load(3, "lantern", 0, 0, 0, 1.0f);
    ASSERT_TRUE(PictureSlots::IsLoaded(3));
    UseScripts("");
    EXPECT_FALSE(PictureSlots::IsLoaded(3));
}

TEST_F(EventFollowing, AFrameWithNoScriptRunningAllocatesNothing) {
    LoadScripts("talk||やあ。|Hello.\n|show\n|ClearWindow\n|end\n");
    EnterVillage();
    ASSERT_TRUE(RunToEnd());
    ASSERT_EQ(EventScriptEngine::ScriptMode, EventScriptEngine::Mode::Active) << "the idle engine steps its end";
    // Once before counting, so that the frame's strings hold their words; then frames with a key and a finger down.
    Engine().Update();
    engine::InjectedInput::SetKey("Down", true);
    engine::InjectedInput::BeginTouch(480, 60);
    RunFrames(2);
    const int before = test::AllocationCount();
    for (int frame = 0; frame < 60; ++frame) {
        Engine().Update();
    }
    EXPECT_EQ(test::AllocationCount(), before);
    engine::InjectedInput::EndTouch(480, 60);
    engine::InjectedInput::SetKey("Down", false);
    EXPECT_FALSE(Engine().IsEventRunning());
}

}  // namespace
}  // namespace ember
