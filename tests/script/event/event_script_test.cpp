/*
 * Loads short event scripts into the script engine, runs them for counted frames and checks how
 * far they got. LoadScripts comes first, then Start with a label, then RunFrames, RunUntil or
 * RunToEnd, while injected keys, pad buttons and clicks stand in for the player. The scripts leave
 * their traces in the variables met_elder and elder_answer, which the tests read back together
 * with the engine's input state. Some tests write engine fields directly to reach a state that
 * would be slow or awkward to play up to.
 */
#include <gtest/gtest.h>

#include "core/option_data.h"
#include "core/util/debug_overlay.h"
#include "data/progress/progress_record.h"
#include "engine/input/injected_input.h"
#include "input/input_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_test.h"
#include "text/panels/text_overlay.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

using test::EventTest;
using InputState = EventScriptEngine::InputState;

// met_elder is set behind the text and its wait, so 1 means that the player's press was taken and
// 0 that the script still stands at the text.
constexpr std::string_view kConversation =
    "talk|Speaker wren\n"
    "||こんにちは。|Good evening, traveller.\n"
    "|show\n"
    "|ClearWindow\n"
    "|SetVar $<met_elder>$1\n"
    "|end\n";

TEST_F(EventTest, AConversationTypesItsTextWaitsForOnePressAndGivesControlBack) {
    LoadScripts(kConversation);
    // The script writes its label as "talk"; the capitals check that the lookup of a label ignores
    // case.
    Start("TALK");
    ASSERT_TRUE(GameMain::IsEventRunning());
    RunFrames(2);
    EXPECT_EQ(Engine().GetInputState(), InputState::Typing);
    ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == InputState::Confirming; }));
    EXPECT_EQ(Engine().VisibleText(), "Good evening, traveller.");
    EXPECT_TRUE(GameMain::TextLayer(Engine()._activeWindow).indicatorOn);

    RunFrames(30);
    EXPECT_EQ(Engine().GetInputState(), InputState::Confirming) << "the text waits for the player";
    PressKey("Return");
    EXPECT_EQ(Variable("met_elder"), 1);
    EXPECT_TRUE(Engine().IsEventRunning()) << "an event ends five frames after its end";
    EXPECT_TRUE(RunToEnd(7));
    EXPECT_FALSE(GameMain::IsEventRunning());
    EXPECT_EQ(Engine().VisibleText(), "");
}

TEST_F(EventTest, WithTheInstantRegisterSetAMessageLineFinishesInItsFirstFrame) {
    LoadScripts("fast||速い|Quick words.\n|SetVar $<met_elder>$2\n|end\n");
    // The register is set before Start, so that the very first line is already shown at once. Text
    // and SetVar then both run within the single frame below; a line that was typed out would
    // leave met_elder at 0.
    Engine().Tables().WorkValues()[EventScriptEngine::kInstantTextRegister] = 1;
    Start("fast");
    RunFrames(1);
    EXPECT_EQ(Variable("met_elder"), 2);
}

constexpr std::string_view kChoice = test::kThreeRowChoice;

class EventChoice : public EventTest {
protected:
    // Brings a fresh choice up to the point where it takes input, so a test calls this before it
    // sends keys. A failed ASSERT leaves this helper alone, not the test that called it.
    void OpenChoice() {
        LoadScripts(kChoice);
        Start("ask");
        ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == InputState::Choosing; }));
        RunFrames(2);
    }

    /// Two presses close together: a single one only arms the choice, so that a press meant for the text before it
    /// does not pick a row.
    void Confirm() {
        // A press takes two frames, so the second comes two frames after the first, well within
        // the nine that the choice allows between them.
        PressKey("Return");
        PressKey("Return");
    }
};

// The variable receives the row counted from 1, while the cursor counts from 0. Here the cursor
// goes 0, 2, 0, 1, and the answer is 2.
TEST_F(EventChoice, TheKeysMoveTheCursorRoundAndConfirmTheRow) {
    OpenChoice();
    EXPECT_EQ(Engine().VisibleText(), "What now? Rest Talk Leave");
    PressKey("Up");
    RunFrames(8);
    PressKey("Down");
    RunFrames(8);
    PressKey("Down");
    RunFrames(8);
    Confirm();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 2) << "up from the first row wraps to the last; down twice comes to the second";
}

TEST_F(EventChoice, CancelPicksTheLastRow) {
    OpenChoice();
    PressKey("Escape");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 3);
}

TEST_F(EventChoice, TheLeftArrowKeyCancelsAndAPadsSidewaysButtonsLeaveTheChoiceWaiting) {
    struct Case {
        const char* key;  ///< A pad button when `pad`.
        bool pad;
        int answer;  ///< For a pad's button, the first row, confirmed after the choice waited on.
    };
    // A pad button must neither cancel nor move the cursor: a cancel would answer 3, and a moved
    // cursor would confirm a row other than 1. The arrow key of the keyboard acts as Escape does
    // and answers 3 without a confirm.
    for (const Case& c : {Case{"dpleft", true, 1}, Case{"dpright", true, 1}, Case{"Left", false, 3}}) {
        SCOPED_TRACE(c.key);
        OpenChoice();
        // Press and release get a frame of their own, as the input is read once a frame; both set
        // in the same frame would show the engine no press.
        for (const bool down : {true, false}) {
            if (c.pad) {
                engine::InjectedInput::SetPadButton(c.key, down);
            } else {
                engine::InjectedInput::SetKey(c.key, down);
            }
            RunFrames(1);
        }
        if (c.pad) {
            RunFrames(30);
            EXPECT_EQ(Engine().GetInputState(), InputState::Choosing);
            Confirm();
        }
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Variable("elder_answer"), c.answer);
    }
}

TEST_F(EventChoice, ABreakOnTheRowTheChoiceLandsOnStopsTheSteppingThere) {
    LoadScripts(kChoice);
    // The link line of the last row: nine lines after the label, and the choice's result plus one after that.
    const int landing = Engine().FindScript("ask") + 12;
    // Cancel gives the last row, which is 2 when counted from 0, so the offset is 9 + 2 + 1 = 12.
    // This check ties the number to the script: a row added to the choice fails here and not in
    // the puzzling checks further down.
    ASSERT_EQ(Engine().Cell(landing, 1), "<picked_leave>");
    // A mark in this list stops the stepping although the test does not turn on
    // DebugOverlay::EventBreaks. The BreakAtLink command, tested further down, does depend on that
    // switch.
    Engine()._breakpoints.at(static_cast<std::size_t>(landing)) = 1;
    Start("ask");
    ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == InputState::Choosing; }));
    RunFrames(2);
    PressKey("Escape");
    RunFrames(30);
    EXPECT_EQ(Engine()._stepEnabled, 0);
    EXPECT_EQ(Variable("elder_answer"), 0) << "the script after the link waits for the next step";
    EXPECT_TRUE(Engine().IsEventRunning());
    EXPECT_TRUE(DebugOverlay::PanelRequested) << "the developer's pages are asked for";
    EXPECT_EQ(OptionData::ModeValue, 9);
    // These two values belong to no object of the test, so they are put back by hand for the tests
    // that run after it.
    DebugOverlay::PanelRequested = false;
    OptionData::ModeValue = 0;
}

TEST_F(EventChoice, ATouchSelectsARowAndASecondTouchConfirmsIt) {
    OpenChoice();
    const MessageWindow& window = Engine().Window(Engine()._activeWindow);
    ASSERT_EQ(Engine()._touchRects.size(), 3U);
    // The point is taken from the button registered for the second row, not written as fixed
    // pixels, so the test holds when the window's layout changes.
    const engine::Vec2 centre = InputManager::GetButtonRect(Engine()._choiceButtonNames[1]).Center();
    const int x = static_cast<int>(centre.x);
    const int y = static_cast<int>(centre.y);
    Click(x, y);
    // ownerState is the cursor's row counted from 0: 1 here is the row that answers 2 below.
    EXPECT_EQ(window.ownerState, 1);
    EXPECT_TRUE(Engine().IsEventRunning());
    Click(x, y);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 2);
}

TEST_F(EventChoice, WithoutCancelOnlyAConfirmedRowEndsTheChoice) {
    // The command is exchanged in a copy, so the shared script stays as it is. Both names have 14
    // letters. If the script no longer held the word, find would give npos and replace would
    // throw, so the test cannot pass by running the unchanged script.
    LoadScripts(std::string(kChoice).replace(kChoice.find("WaitChoiceJump"), 14, "WaitChoiceCall"));
    Start("ask");
    ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == InputState::Choosing; }));
    RunFrames(2);
    PressKey("Escape");
    RunFrames(10);
    EXPECT_EQ(Engine().GetInputState(), InputState::Choosing) << "cancel picks nothing here";
    // Escape must also leave the cursor where it was: one step down from row 0 gives row 1 and the
    // answer 2.
    PressKey("Down");
    RunFrames(8);
    Confirm();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 2);
    EXPECT_EQ(Engine()._cancelDisabled, 0) << "the next choice may be cancelled again";
}

TEST_F(EventChoice, TheRightArrowPicksTheRowBeforeTheLast) {
    OpenChoice();
    PressKey("Right");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 2);
}

TEST_F(EventChoice, AHeldKeyMovesTheCursorOnceAndThenEverySixFrames) {
    OpenChoice();
    const MessageWindow& window = Engine().Window(Engine()._activeWindow);
    engine::InjectedInput::SetKey("Down", true);
    RunFrames(1);
    EXPECT_EQ(window.ownerState, 1) << "the frame the key is first seen";
    // The first frame moved the cursor to row 1. Frames two to six pass without a move, and the
    // seventh, six after the first, brings row 2.
    RunFrames(5);
    EXPECT_EQ(window.ownerState, 1);
    RunFrames(1);
    EXPECT_EQ(window.ownerState, 2) << "six frames later";
    // An injected key stays down until it is set up again, so the test lets go of it and runs a
    // frame in which the release is read.
    engine::InjectedInput::SetKey("Down", false);
    RunFrames(1);
}

TEST_F(EventChoice, TwoConfirmsPickARowOnlyWithinNineFramesOfEachOther) {
    OpenChoice();
    PressKey("Return");
    RunFrames(10);
    // Two frames for the first press and ten of waiting make twelve, more than nine. This press
    // therefore picks nothing, but it arms the choice anew, which is why the third press can pick
    // the row.
    PressKey("Return");
    EXPECT_EQ(Engine().GetInputState(), InputState::Choosing) << "twelve frames apart";
    PressKey("Return");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 1) << "the third press came two frames after the second";
}

TEST_F(EventChoice, TwoConfirmsFarApartPickNoRowWhenTheEventsFrameCounterWrapsBetweenThem) {
    OpenChoice();
    // The event's own frame counter starts again from 0 after about four and a half hours of play.
    Engine()._frameCounter = 999'990;
    // The counter wraps during the frames between the presses, so the second press sees a far
    // smaller count than the first. A plain difference would be negative and so pass as less than
    // nine frames; the press must still do no more than arm the choice.
    PressKey("Return");
    RunFrames(30);
    PressKey("Return");
    EXPECT_EQ(Engine().GetInputState(), InputState::Choosing) << "half a second apart";
    PressKey("Return");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 1);
}

TEST_F(EventChoice, ANegativeStateOfTheTouchControlsLetsTheFirstConfirmPick) {
    OpenChoice();
    // With this state one confirm is enough. ConfirmInput is called directly and once, so no
    // second press can be what picks the row.
    Engine()._touchState = -1;
    Engine().ConfirmInput();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 1);
}

// The two variables tell where the script stands. Stopped behind the link they are 1 and 0, at the
// end of the errand 1 and 4 + 1 = 5, and after the return to main 2 and 5.
constexpr std::string_view kBreakBeforeALink =
    "main|BreakAtLink\n"
    "|Inc $<met_elder>\n"
    "|<errand>\n"
    "|Inc $<met_elder>\n"
    "|end\n"
    "errand|SetVar $<elder_answer>$4\n"
    "|Inc $<elder_answer>\n"
    "|end\n";

TEST_F(EventTest, InNormalPlayABreakLetsTheScriptRunOn) {
    LoadScripts(kBreakBeforeALink);
    Start("main");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("met_elder"), 2);
    EXPECT_EQ(Variable("elder_answer"), 5);
}

/// The developer's switch for breaks, on for one test.
class EventBreaksOn : public EventTest {
protected:
    // The switch is shared by all tests, so it is tied to the fixture's life: the destructor turns
    // it off even when a failed ASSERT leaves the test early.
    EventBreaksOn() { DebugOverlay::EventBreaks = true; }
    ~EventBreaksOn() override { DebugOverlay::EventBreaks = false; }

    /// Shift and space: one step at once.
    void StepByHand() {
        // Shift has to be down before space is pressed and stay down throughout the press, since
        // the two together make the step.
        engine::InjectedInput::SetKey("Left Shift", true);
        PressKey("Space");
        engine::InjectedInput::SetKey("Left Shift", false);
    }
};

TEST_F(EventBreaksOn, ABreakStopsAfterTheNextLinkAndTheStepKeyGoesOnToTheEnd) {
    LoadScripts(kBreakBeforeALink);
    Start("main");
    RunFrames(30);
    EXPECT_TRUE(Engine().IsEventRunning());
    EXPECT_EQ(Engine().CurrentScript(), "errand") << "the link was taken, then the stepping stopped";
    EXPECT_EQ(Variable("met_elder"), 1);
    EXPECT_EQ(Variable("elder_answer"), 0);

    StepByHand();
    EXPECT_EQ(Variable("elder_answer"), 5) << "a step runs until a line waits: here the errand's end";
    // No step is asked for during these frames, so a script that ran on by itself would show as
    // met_elder 2.
    RunFrames(30);
    EXPECT_EQ(Variable("met_elder"), 1) << "the end stops the stepping again";
    StepByHand();
    EXPECT_EQ(Variable("met_elder"), 2) << "back in the caller, the step went on to its end";
    EXPECT_TRUE(RunToEnd(10)) << "an event whose end has been reached ends without more stepping";
}

TEST_F(EventTest, ConfirmingANoticeOutsideAnEventGivesThePlayerControlBack) {
    LoadScripts("before|end\n");
    Start("before");
    ASSERT_TRUE(RunToEnd());
    GameMain::Field().SetControlDisabled(1);
    // The state of a notice is set by hand, with no delay left, so that the press below is taken
    // while no event runs. The finished event before it shows that the engine has nothing else to
    // wait for.
    Engine()._inputState = InputState::FieldMessage;
    Engine()._inputDelay = 0;
    PressKey("Return");
    EXPECT_EQ(Engine().GetInputState(), InputState::None);
    EXPECT_FALSE(GameMain::Field().IsControlDisabled());
}

TEST_F(EventTest, ALinkCallsItsSectionAndComesBackToTheNextLine) {
    LoadScripts(
        "main|<helper>\n"
        "|Inc $<met_elder>\n"
        "|end\n"
        "helper|SetVar $<met_elder>$4\n"
        "|end\n");
    Start("main");
    RunFrames(1);
    EXPECT_EQ(Engine().CallDepth(), 1);
    EXPECT_EQ(Engine().CurrentScript(), "helper");
    ASSERT_TRUE(RunToEnd());
    // The helper sets 4 and the line after the link adds 1. A link that jumped without coming back
    // would leave 4, and one that was passed over would leave 1.
    EXPECT_EQ(Variable("met_elder"), 5);
}

TEST_F(EventTest, ALinkThatLeadsNowhereIsPassedOverAndTheNextLineStillRuns) {
    LoadScripts(
        "main|<nowhere>\n"
        "|SetVar $<met_elder>$7\n"
        "|end\n");
    Start("main");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("met_elder"), 7);
}

TEST_F(EventTest, AConditionFollowedByTwoLinksIsAnIfAndAnElse) {
    LoadScripts(
        "main|IfVarInRange $<met_elder>$13\n"
        "|<yes>\n"
        "|<no>\n"
        "yes|SetVar $<elder_answer>$1\n"
        "|end\n"
        "no|SetVar $<elder_answer>$2\n"
        "|end\n");
    // The digits of $13 are the lowest and highest value that pass, 1 to 3. With 2 the condition
    // holds and the first link is taken; 0 and 4 lie outside, so the next line is passed over and
    // the second link is taken.
    for (const auto& [value, answer] : {std::pair{2, 1}, std::pair{0, 2}, std::pair{4, 2}}) {
        GameMain::Progress()._progressValues[0] = value;
        Start("main");
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Variable("elder_answer"), answer) << "met_elder = " << value;
        EXPECT_EQ(Engine().CallDepth(), 0) << "a link after a condition jumps";
    }
}

TEST_F(EventTest, WaitHoldsTheScriptForOneFrameMoreThanItsCount) {
    LoadScripts("main|wait 3\n|SetVar $<met_elder>$1\n|end\n");
    Start("main");
    // The wait line holds the script through frames one to four, for a count of 3, and the
    // variable is set in the fifth.
    RunFrames(4);
    EXPECT_EQ(Variable("met_elder"), 0);
    RunFrames(1);
    EXPECT_EQ(Variable("met_elder"), 1);
}

TEST_F(EventTest, GotoLoopsBackToALabelOfTheSameSection) {
    // The jump lands on the label "again", so met_elder is raised once. The range 0 to 3 includes
    // its ends: elder_answer loops at 1, 2 and 3, and at 4 the goto is passed over.
    LoadScripts(
        "main|Inc $<met_elder>\n"
        "again|Inc $<elder_answer>\n"
        "|IfVarInRange $<elder_answer>$03\n"
        "|goto again\n"
        "|end\n");
    Start("main");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("met_elder"), 1);
    EXPECT_EQ(Variable("elder_answer"), 4);
}

TEST_F(EventTest, AMalformedLineIsReportedAndSkippedAndTheEventGoesOn) {
    // "zz" is no hexadecimal number, and wait takes a plain count without '$'. Neither line may
    // hold up the SetVar after them.
    LoadScripts("main|SetWork $zz$01\n|wait $1\n|SetVar $<met_elder>$1\n|end\n");
    Start("main");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("met_elder"), 1);
    EXPECT_EQ(Engine()._commandState, -1);
}

TEST_F(EventTest, AScriptThatRunsOffTheTableEndsTheEvent) {
    // The table stops right behind its one row, with neither an end nor a line break, so the
    // engine has to notice that no next line exists.
    LoadScripts("main|SetVar $<met_elder>$1");
    Start("main");
    ASSERT_TRUE(RunToEnd(10));
    EXPECT_FALSE(GameMain::IsEventRunning());
}

TEST_F(EventTest, AnUnknownScriptEndsTheEventAtOnce) {
    LoadScripts("");
    // No frame is run after this: Start itself must give up when it finds no such label.
    Start("missing");
    EXPECT_FALSE(Engine().IsEventRunning());
    EXPECT_FALSE(GameMain::IsEventRunning());
}

TEST_F(EventTest, ResetLeavesNothingOfTheLastEventBehind) {
    LoadScripts(kConversation);
    Start("talk");
    RunFrames(5);
    // The fields are given values other than those a reset leaves, so that the checks below cannot
    // pass by chance.
    Engine()._overlaySequence = 1;
    Engine()._objectFadeLength = 30;
    Engine()._returnPastLine = 1;
    // A placement set for a window that the event never opened.
    Engine()._windowX = 1;
    Engine()._windowY = 3;
    FieldManager& field = GameMain::Field();
    field._shakeX = 7;
    field._scrollFrozen = true;
    field._walkEnabled = false;
    field._fadeOnChange = false;
    TextOverlay& caption = GameMain::TextLayer(GameMain::kTextLayerCount - 1);
    caption.SetSize(200, 60);
    caption.AddText("a caption of the event", 0, 0);

    Engine().Reset();

    EXPECT_FALSE(Engine().IsEventRunning());
    EXPECT_EQ(Engine()._overlaySequence, 0);
    EXPECT_EQ(Engine()._objectFadeLength, 0);
    EXPECT_EQ(Engine()._returnPastLine, 0);
    EXPECT_EQ(Engine()._windowX, 0);
    EXPECT_EQ(Engine()._windowY, 0);
    EXPECT_EQ(Engine()._commandState, -1);
    EXPECT_EQ(Engine()._heldObject, -1);
    // The event was cut off before the player's press, and Reset drops the rest of the script
    // without running it.
    EXPECT_EQ(Variable("met_elder"), 0);
    EXPECT_EQ(field._shakeX, 0);
    EXPECT_FALSE(field._scrollFrozen);
    EXPECT_TRUE(field._walkEnabled);
    EXPECT_TRUE(field._fadeOnChange);
    EXPECT_TRUE(caption.GetTexts().empty()) << "the text layers go with the windows";
}

TEST_F(EventTest, AWindowThatFollowsItsSpeakerAsksForConfirmationOnlyOnceTheSpeakerStands) {
    LoadScripts(kConversation);
    FieldManager& field = GameMain::Field();
    CharacterSprite& speaker = field.AddFieldObject(53, 20, 20);
    // A new object is added at the end of the field's list, so the last index is the speaker's.
    Engine()._messageObject = field.GetFieldObjectCount() - 1;
    Engine()._windowRefresh = 1;
    speaker._moving = true;
    // The wait is called again and again until it sets _lineDone. The first call finds the speaker
    // walking and does nothing, the second asks for the press, and the third, after
    // ConfirmMessage, finishes the line.
    Engine().WaitForMessageConfirm();
    EXPECT_EQ(Engine()._lineDone, 0);
    EXPECT_EQ(Engine().GetInputState(), InputState::None) << "no confirmation is asked of a walking speaker";
    speaker._moving = false;
    ASSERT_TRUE(speaker.IsIdle());
    Engine().WaitForMessageConfirm();
    EXPECT_EQ(Engine()._lineDone, 0);
    EXPECT_EQ(Engine().GetInputState(), InputState::Confirming);
    EXPECT_EQ(Engine()._windowRefresh, 0) << "the window rests while it waits";
    Engine().ConfirmMessage(Engine()._activeWindow);
    Engine().WaitForMessageConfirm();
    EXPECT_EQ(Engine()._lineDone, 1);
    EXPECT_EQ(Engine()._windowRefresh, 1) << "and follows its speaker again once the text is confirmed";
}

TEST_F(EventTest, ExitLeavesEveryCallAtOnce) {
    // Exit stands two calls deep. If it returned to its caller as an end does, main would go on
    // and set met_elder to 9.
    LoadScripts(
        "main|<a>\n|SetVar $<met_elder>$9\n|end\n"
        "a|<b>\n|end\n"
        "b|Exit\n");
    Start("main");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("met_elder"), 0);
    EXPECT_EQ(Engine().CallDepth(), 0);
}

// Values worked out by hand from the operand rules: pieces after '$', two hexadecimal digits where a command reads
// two, variables 0-15 and work values 0-255.
struct ValueCase {
    // Further rows are joined with "\n|", because the test puts "main|" in front of the first row
    // and adds the end itself.
    std::string_view lines;
    std::string_view variable;  ///< Empty to check a work value instead.
    // Read for a work value alone; a case that names a variable leaves it 0.
    int index;
    int expected;
};

class EventValues : public EventTest, public testing::WithParamInterface<ValueCase> {};

// The limits hold a value rather than wrap it. Inc stops a variable at 15, though SetVar may set
// 31, which Inc then leaves alone. Dec stops at 0, Inc stops a work value at 255, and SubWork
// gives 0 for 2 - 5. PutVar turns 0x40 into 15, where keeping the low bits would give 0.
TEST_P(EventValues, CommandsReadTheirOperandsAndKeepTheirLimits) {
    const ValueCase& value = GetParam();
    LoadScripts("main|" + std::string(value.lines) + "\n|end\n");
    Start("main");
    ASSERT_TRUE(RunToEnd());
    if (value.variable.empty()) {
        EXPECT_EQ(Work(value.index), value.expected) << value.lines;
    } else {
        EXPECT_EQ(Variable(value.variable), value.expected) << value.lines;
    }
}

// Worked examples: $1F7 is read as 0x1F, as the third digit is ignored. 0x10 times 0x20 is 0x200,
// whose high byte 2 goes into the slot after the named one. "$&3" keeps the bits of 3, so 31
// becomes 3, and "$+4" adds the bit of 4 to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, EventValues,
    testing::Values(ValueCase{"SetVar $<met_elder>$1F\n|Inc $<met_elder>", "met_elder", 0, 31},
                    ValueCase{"SetVar $<met_elder>$e\n|Inc $<met_elder>\n|Inc $<met_elder>", "met_elder", 0, 15},
                    ValueCase{"Dec $<met_elder>", "met_elder", 0, 0},
                    ValueCase{"SetVar $<met_elder>$1f\n|SetVarBits $<met_elder>$&3", "met_elder", 0, 3},
                    ValueCase{"SetVarBits $<met_elder>$+4", "met_elder", 0, 4},
                    ValueCase{"SetWork $05$1F7", "", 5, 0x1F}, ValueCase{"SetWork $10$ff\n|Inc $10", "", 0x10, 255},
                    ValueCase{"SetWork $01$02\n|SetWork $02$05\n|SubWork $01$02$03", "", 3, 0},
                    ValueCase{"SetWork $01$10\n|SetWork $02$20\n|MulWork $01$02$03", "", 4, 2},
                    ValueCase{"SetWorkWord $0A#3412", "", 0x0B, 0x12},
                    ValueCase{"FillWork $20$03$01#0203", "", 0x22, 3},
                    ValueCase{"SetVar $<met_elder>$f\n|SetVar $<elder_answer>$0\n|AddByteVar $00$20", "elder_answer", 0,
                              15},
                    ValueCase{"SetWork $09$03\n|PutVar $09$<met_elder>\n|SetWork $09$40\n|PutVar $09$<met_elder>",
                              "met_elder", 0, 15},
                    ValueCase{"SetVar $<met_elder>$6\n|GetVar $<met_elder>$07", "", 7, 6}));

TEST_F(EventTest, MoneyIsComparedInFullForLargeAmounts) {
    LoadScripts(
        "main|IfMoneyAtLeast\n"
        "|SetVar $<met_elder>$1\n"
        "|end\n");
    GameMain::Progress().SetMoney(1000);
    auto& work = Engine().Tables().WorkValues();
    // The first amount has its top bit set: compared as a signed number it would be negative, and
    // 1000 would wrongly be enough. The other two lie on either side of the limit, as an equal
    // amount passes.
    for (const auto& [amount, passes] :
         {std::pair{0x80000000U, false}, std::pair{1000U, true}, std::pair{1001U, false}}) {
        // Slot 0 is met_elder. It is cleared before each start, as the 1 left by the amount that
        // passes would otherwise still stand for the next.
        GameMain::Progress()._progressValues[0] = 0;
        for (int i = 0; i < 4; ++i) {
            // The amount is laid into work values 1 to 4, lowest byte first: 1000 is 0x3E8 and
            // becomes 0xE8, 0x03, 0, 0.
            work[static_cast<std::size_t>(1 + i)] = static_cast<int>(amount >> (8 * i) & 0xFF);
        }
        Start("main");
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Variable("met_elder"), passes ? 1 : 0) << amount;
    }
}

}  // namespace
}  // namespace ember
