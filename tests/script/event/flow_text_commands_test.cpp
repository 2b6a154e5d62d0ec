// Names that go into the message text, windows on the grid, pointed tails, random sections and text conditions on
// the subject.

#include <gtest/gtest.h>

#include <set>

#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_test.h"
#include "text/panels/text_overlay.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

using test::EventOnTheField;
using test::EventTest;
using InputState = EventScriptEngine::InputState;

// Runs scripts that write names into message text, place and size windows, or choose what runs
// next, and compares the text, window fields and engine state they leave. A test that shows text
// runs until this condition holds, reads the text, then presses Return so that the event can end;
// the others run straight to the end or look while the event waits. Engine fields are often preset
// to odd values such as 9 between loading and starting, so a field that a command leaves alone is
// easy to tell. Language, layer alpha and the message switch outlive an event and are set back
// afterwards.
bool Confirming() {
    return GameMain::Events().GetInputState() == InputState::Confirming;
}

TEST_F(EventTest, NamesOfPlacesItemsEnemiesGuestsAndThePlayModeGoIntoTheText) {
    struct Case {
        std::string_view line;
        int language;
        std::string expected;
    };
    const std::string enemy(MasterData::EnemyNamesSecondary[3]);
    // TextTableMessage takes decimal or `$` hexadecimal: 3 and $03 give the same name, and $140 is
    // 320, which comes out as digits instead of a name. The NameMessage lines put just an English
    // article before the text that follows, "a" or, for NameMessage2, "A"; with language 0 there
    // is none.
    const Case cases[] = {
        {"ShowTextCell", 1, "Wickmere"},
        {"NumberMessage $05", 1, "The Ember Road"},
        {"NumberMessage $05", 0, "残り火街道"},
        {"ValueMessage $06", 1, "Road Sword"},
        {"NameMessage $05\n||のは|Cure-all", 1, "a Cure-all"},
        {"NameMessage2 $06\n||街道の剣|Road Sword", 1, "A Road Sword"},
        {"NameMessage $05\n||傷薬|Salve", 0, "傷薬"},
        {"TextTableMessage 3", 1, enemy},
        {"TextTableMessage $03", 1, enemy},
        {"TextTableMessage 320", 1, "320"},
        {"TextTableMessage $140", 0, "320"},
        {"OwnerNameMessage", 1, "Bram"},
        {"ShowTextCell2", 1, "your stand-in"},
        {"ShowTextCell2", 0, "代わりの者"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LoadScripts("say|" + std::string(c.line) + "\n|show\n|end\n");
        GameMain::SetLanguage(c.language);
        // The same state is written before each case, so that cases differ in their line and
        // language alone.
        ProgressRecord& progress = GameMain::Progress();
        progress._locationName = "Wickmere";
        progress._drawnCharacter = 2;
        progress._mode = 1;
        Engine().Tables().WorkValues()[5] = 3;  // Cure-all, with a vowel.
        Engine().Tables().WorkValues()[6] = 9;  // Road Sword, without one.
        Start("say");
        ASSERT_TRUE(RunUntil(Confirming));
        EXPECT_EQ(Engine().VisibleText(), c.expected);
        // The event waits for a key once its text is shown; without this press RunToEnd would not
        // see it finish.
        PressKey("Return");
        ASSERT_TRUE(RunToEnd());
    }
    GameMain::SetLanguage(1);
}

TEST_F(EventTest, AMissingGuestOrAJapaneseArticleShowsNothingAndTheLineGoesOn) {
    LoadScripts("none|OwnerNameMessage\n|NameMessage $05\n|SetWork $01$07\n|end\n");
    GameMain::Progress()._drawnCharacter = 0;
    GameMain::SetLanguage(0);
    Start("none");
    // No key is pressed, so the script must reach SetWork by itself although neither name line has
    // anything to show.
    ASSERT_TRUE(RunToEnd(30));
    EXPECT_EQ(Work(1), 7);
    EXPECT_EQ(Engine().VisibleText(), "");
    GameMain::SetLanguage(1);
}

TEST_F(EventTest, AWindowPlacedOnTheGridTakesTheNextTextWhereItStands) {
    struct Case {
        std::string_view place;
        int window;
        int x;
        int y;
    };
    // The bytes are column, row and window choice. Cells are 18 wide and high, with columns
    // counted from 192: column 2 gives 192 + 2 x 18 = 228 and row 3 gives 54. The third byte is
    // tested on both sides of its limit: $7f keeps window 0 and $80 takes window 1.
    for (const Case& c : {Case{"$02$03$80", 1, 228, 54}, Case{"$00$05$7f", 0, 192, 90}}) {
        SCOPED_TRACE(c.place);
        LoadScripts("grid|ShowItemMessage " + std::string(c.place) + "\n||升目|On the grid.\n|show\n|end\n");
        Start("grid");
        ASSERT_TRUE(RunUntil(Confirming));
        EXPECT_EQ(Engine()._activeWindow, c.window);
        const MessageWindow& window = Engine().Window(c.window);
        EXPECT_EQ(window.windowX, c.x);
        EXPECT_EQ(window.windowY, c.y);
        EXPECT_EQ(window.windowWidth, window.leftMargin + 510 + window.rightMargin);
        EXPECT_EQ(Engine().VisibleText(), "On the grid.");
        PressKey("Return");
        ASSERT_TRUE(RunToEnd());
    }
}

TEST_F(EventTest, TheSpeakerAndSizeWordsSetWhoSpeaksTheTailAndTheNextWindowsSize) {
    struct Case {
        std::string_view line;
        int speaker;  ///< An event without an owner starts with the leader speaking.
        int tail;     ///< 5 automatic.
        int side;
        int width;
        int rows;
        int window;  ///< The current window after the line; it was 0.
    };
    constexpr int kSelected = 7;
    // Tail 1 is up and 2 is down, side 1 is right and 2 is left, and size words count in either
    // case. In "left,huge,left" the tail stays automatic and the side becomes 2. Speaker also
    // moves to window 1, which the other commands do not. SetCounter changes the rows: 6 is taken
    // as given, 7 gives 3, and no number keeps the 5.
    const Case cases[] = {
        // After the object keyword a number below the leader's is a place in the list, decimal or `$` hexadecimal.
        {"Speaker obj 12", 12, 5, 0, 300, 5, 1},
        {"Speaker obj $0c,down", 12, 2, 0, 300, 5, 1},
        {"Speaker selected,up,MEDIUM,right", kSelected, 1, 1, 330, 3, 1},
        {"Speaker selected,left,huge,left", kSelected, 5, 2, 510, 4, 1},
        {"WindowStyle SMALL", 0, 9, 9, 270, 1, 0},
        {"WindowStyle SMALL,2", 0, 9, 9, 270, 2, 0},
        {"WindowStyle 400,3", 0, 9, 9, 400, 3, 0},
        {"SetCounter 7", 0, 9, 9, 300, 3, 0},
        {"SetCounter 6", 0, 9, 9, 300, 6, 0},
        {"SetCounter", 0, 9, 9, 300, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        LoadScripts("words|" + std::string(c.line) + "\n|end\n");
        // Preset after loading and before the start. The 9s, 300 and 5 turn up again in the
        // expected values wherever a command must not touch a field.
        Engine()._selectedObject = kSelected;
        Engine()._windowPlacement = {9, 9};
        Engine()._textWidth = 300;
        Engine()._textRows = 5;
        Start("words");
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Engine()._messageObject, c.speaker);
        EXPECT_EQ(Engine()._windowPlacement[0], c.tail);
        EXPECT_EQ(Engine()._windowPlacement[1], c.side);
        EXPECT_EQ(Engine()._textWidth, c.width);
        EXPECT_EQ(Engine()._textRows, c.rows);
        EXPECT_EQ(Engine()._activeWindow, c.window);
    }
}

TEST_F(EventTest, ATailPointsByGridColumnOrOffsetAndSetsItsSideAndMode) {
    struct Case {
        std::string_view tail;
        int mode;
        int side;
    };
    // In the grid form the second byte sets both fields: 0 and 1 give side 2, 4 and 5 give side 1,
    // and the even one of each pair gives mode 1, the odd one mode 2. In the offset form the side
    // is left alone, and a third argument turns mode 2 into mode 1.
    const Case cases[] = {
        {"$02$00", 1, 2},   {"$02$01", 2, 2}, {"$02$04", 1, 1},
        {"$02$05", 2, 1},   {"$02$03", 9, 7},  // keeps what was there
        {"120,up,x", 1, 7}, {"120,up", 2, 7}, {"120", 2, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        LoadScripts("tail|ShowMessageAt " + std::string(c.tail) + "\n|end\n");
        Engine()._windowPlacement = {9, 7};
        Start("tail");
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Engine()._windowPlacement[0], c.mode);
        EXPECT_EQ(Engine()._windowPlacement[1], c.side);
    }
}

TEST_F(EventTest, APlacementWordSetsItsOwnAxisWhereverItStands) {
    struct Case {
        std::string_view words;
        int x;
        int y;
        bool tailKept;
    };
    // Centre sets x to 1 and middle sets y to 1; an axis that no word names keeps its 9 or 8. When
    // two words name the same axis the later one wins, so "left,centre" ends like "centre" and
    // keeps the tail. An edge or a number that stands at the end drops the tail, while "free"
    // zeroes both axes and keeps it.
    const Case cases[] = {
        {"centre", 1, 8, true},       {"middle", 9, 1, true},       {"300", 300, 8, false},
        {"left,centre", 1, 8, true},  {"left,middle", 2, 1, false}, {"right,down", 3, 3, false},
        {"centre,down", 1, 3, false}, {"free", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        LoadScripts("place|WindowOptions " + std::string(c.words) + "\n|end\n");
        Engine()._windowX = 9;
        Engine()._windowY = 8;
        // A placement that is not 0, so that a dropped tail can be seen as a change to 0.
        Engine()._windowPlacement = {5, 1};
        Start("place");
        ASSERT_TRUE(RunToEnd());
        // The layout of the next text sets the placement back to 0, so it is read before any text.
        EXPECT_EQ(Engine()._windowX, c.x);
        EXPECT_EQ(Engine()._windowY, c.y);
        EXPECT_EQ(Engine()._windowPlacement[0] != 0, c.tailKept);
    }
}

TEST_F(EventTest, TheSystemLineStandsAtTheTopForItsFramesAndAnEmptyCellShowsTheFixedText) {
    LoadScripts("note|ResetTextOverlay\n|end\n");
    Start("note");
    ASSERT_TRUE(RunToEnd());
    const TextOverlay& line = GameMain::TextLayer(2);
    // Asserted, because the next checks read the first text and must not index an empty list.
    ASSERT_EQ(line.GetTexts().size(), 1U);
    EXPECT_EQ(line.GetTexts()[0].text, "...");
    EXPECT_EQ(line.GetTexts()[0].color, TextColor::Cyan);
    EXPECT_EQ(line.GetRect().x, 125);
    EXPECT_EQ(line.GetRect().y, 0);
    EXPECT_EQ(line.GetStyle(), PanelStyle::Plain);
    // It was shown on the event's first frame, which counted one of its 300.
    RunFrames(290);
    EXPECT_EQ(line.GetTexts().size(), 1U);
    // Together with the 290 frames before, this passes 300 whatever few frames the event itself
    // took, so the exact frame of the end does not matter.
    RunFrames(20);
    EXPECT_TRUE(line.GetTexts().empty());
}

TEST_F(EventTest, ClosingTheCurrentWindowClosesTheOtherWhenItIsEmptyAndTheLastThatShowsTextBecomesCurrent) {
    struct Case {
        std::array<bool, 3> showing;
        std::array<bool, 3> after;
        int current;
    };
    // Window 0 is current each time. When it is empty, window 1 closes with it and window 2 is
    // left to become current; when it shows text, just window 0 closes and window 1 takes over.
    // With nothing left showing, the current window is 0.
    const Case cases[] = {
        {{false, true, true}, {false, false, true}, 2},
        {{false, true, false}, {false, false, false}, 0},
        {{true, true, false}, {false, true, false}, 1},
    };
    for (const Case& c : cases) {
        // The event's end closes the balloons, so they are looked at while it waits.
        LoadScripts("close|ClearWindows\n|wait 30\n|end\n");
        for (int k = 0; k < 3; ++k) {
            // A window counts as showing by its busyCode, which the checks below read, so the text
            // alone would not be enough.
            if (c.showing[static_cast<std::size_t>(k)]) {
                Engine().Window(k).AppendText("a line");
                Engine().Window(k).busyCode = static_cast<int>(EventScriptEngine::WindowState::Complete);
            }
        }
        Engine()._activeWindow = 0;
        Start("close");
        RunFrames(5);
        ASSERT_TRUE(Engine().IsEventRunning());
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(Engine().Window(k).busyCode != 0, c.after[static_cast<std::size_t>(k)]) << k;
        }
        EXPECT_EQ(Engine()._activeWindow, c.current);
        // Closes what is still open, so that the next case starts without windows of this one.
        ASSERT_TRUE(RunToEnd());
    }
}

TEST_F(EventTest, TheWindowsAlphaIsSetAtOnceOrFadedOverItsFramesBeforeTheScriptGoesOn) {
    const auto alphas = [] {
        std::array<float, 3> values{};
        for (int layer = 0; layer < 3; ++layer) {
            values[static_cast<std::size_t>(layer)] = GameMain::TextLayer(layer).textAlpha;
        }
        return values;
    };
    LoadScripts("half|OverlayAlpha 50\n|end\nout|OverlayFade2 3\n|SetWork $01$07\n|end\n");
    Start("half");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(alphas(), (std::array<float, 3>{0.5f, 0.5f, 0.5f}));

    Start("out");
    // With a length of 3 the frames show 1, 2/3 and 1/3, and the fourth reaches 0. The fade starts
    // from full alpha, although the script before left the layers at 0.5.
    for (const float expected : {1.0f, 2.0f / 3.0f, 1.0f / 3.0f}) {
        RunFrames(1);
        EXPECT_FLOAT_EQ(alphas()[0], expected);
        EXPECT_FLOAT_EQ(alphas()[2], expected);
        EXPECT_EQ(Work(1), 0) << "the fade holds the line";
    }
    RunFrames(1);
    EXPECT_EQ(alphas(), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(Work(1), 7) << "and the next line runs in the frame that the fade ends";
    // The layers belong to the game and not to the event, so they would otherwise stay invisible.
    for (int layer = 0; layer < 3; ++layer) {
        GameMain::TextLayer(layer).textAlpha = 1.0f;
    }
}

TEST_F(EventTest, TheSystemLinesOwnWordClosesItsWindow) {
    LoadScripts("close|ClearWindow RESETTEXTOVERLAY\n|end\n");
    MessageWindow& system = Engine().Window(2);
    system.AppendText("a line of the system");
    system.busyCode = static_cast<int>(EventScriptEngine::WindowState::Complete);
    Start("close");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(system.busyCode, 0) << "and not the current window, which shows nothing";
}

TEST_F(EventTest, ARandomSectionGoesOnAfterOneOfTheEndsThatFollow) {
    // The number says how many sections there are to choose from. Skipping no end leaves $0a,
    // which is 10, in Work(1); skipping one leaves 11 and skipping two leaves 12. In "once" a
    // second section stands ready to show up as 11 if one were skipped.
    LoadScripts(
        "pick|RandomMessage $03\n|SetWork $01$0a\n|end\n|SetWork $01$0b\n|end\n|SetWork $01$0c\n|end\n"
        "once|RandomMessage $01\n|SetWork $01$0a\n|end\n|SetWork $01$0b\n|end\n");
    std::set<int> reached;
    // If the three sections are drawn evenly, the chance that 40 runs miss one is about 3 x
    // (2/3)^40, less than one in a million.
    for (int run = 0; run < 40; ++run) {
        Start("pick");
        ASSERT_TRUE(RunToEnd());
        reached.insert(Work(1));
    }
    EXPECT_EQ(reached, (std::set<int>{10, 11, 12}));
    for (int run = 0; run < 10; ++run) {
        Start("once");
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Work(1), 10) << "one section is never skipped";
    }
}

TEST_F(EventOnTheField, TextsAreShownByWhetherTheSubjectHasAGraphic) {
    LoadScripts("none|ReportOwnerA\n|end\nsome|ReportOwnerB\n|end\n");
    EnterVillage();
    const int woman = Engine().FindObjectByGraphicName("woman");
    ASSERT_GT(woman, 0);
    int bare = -1;
    // The list ends at the first null. The last object without a graphic is kept, and -1 means
    // that there was none.
    for (int i = 0; GameMain::GetFieldObject(i) != nullptr; ++i) {
        bare = GameMain::GetFieldObject(i)->_graphic == 0 ? i : bare;
    }
    ASSERT_GE(bare, 0);
    struct Case {
        std::string_view script;
        int subject;
        std::uint8_t enabled;
    };
    // ReportOwnerA turns messages off for a subject with a graphic and ReportOwnerB for one
    // without. An index with no object behind it, 999 or -1, leaves them on for either command.
    const Case cases[] = {{"none", woman, 0}, {"some", woman, 1}, {"none", bare, 1},
                          {"some", bare, 0},  {"none", 999, 1},   {"some", -1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Engine()._subjectObject = c.subject;
        // Switched on again for each case, since the setting is still in force after the event has
        // ended.
        Engine()._messagesEnabled = 1;
        Start(c.script);
        ASSERT_TRUE(RunToEnd());
        EXPECT_EQ(Engine()._messagesEnabled, c.enabled);
    }
    Engine()._messagesEnabled = 1;
}

}  // namespace
}  // namespace ember
