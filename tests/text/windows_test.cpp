/*
 * Plays the text windows, balloons, window pool, captions and menu page parts frame by frame and
 * checks what they hold or paint. Play runs a number of frames, with a draw or update call in each
 * where one is passed; a check then reads the window's state or counts pixels of a colour in a
 * rectangle. WindowLooks runs its tests once in each language and also takes screenshots.
 * Language, options, caption settings and the window pool are global, so tests set the language
 * they depend on, pair CreateAll with DestroyAll, and put the caption settings back.
 */
#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/control/game_preset.h"
#include "core/game_main.h"
#include "core/option_data.h"
#include "data/characters/character_ids.h"
#include "data/progress/progress_record.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/input/injected_input.h"
#include "engine/object/live_count.h"
#include "input/command_code.h"
#include "text/panels/menu_page_buttons.h"
#include "text/panels/menu_page_parts.h"
#include "text/panels/text_overlay.h"
#include "text/text_test.h"
#include "text/windows/captions.h"
#include "text/windows/choice_list_window.h"
#include "text/windows/delayed_call.h"
#include "text/windows/framed_text.h"
#include "text/windows/message_box_window.h"
#include "text/windows/message_window.h"
#include "text/windows/scrolling_lines.h"
#include "text/windows/window_pool.h"

namespace ember {
namespace {

using Lines = std::vector<std::string>;

constexpr engine::Color32 kWhiteText{255, 255, 255};
constexpr engine::Color32 kRedText{255, 0, 0};
// The dark colour that text has on light paper; the balloon tests and the talk window's test count
// its pixels to find their text.
constexpr engine::Color32 kInk{51, 0, 51};

class Windows : public test::TextTest {
protected:
    // Reads the overlay that the window last filled, so a test must call Draw before it for a
    // change of the text to show. An empty line comes back as an empty string, not left out.
    static Lines Shown(const MessageWindow& window) {
        Lines lines;
        for (const TextOverlay::Text& text : window.Overlay().GetTexts()) {
            lines.push_back(text.text);
        }
        return lines;
    }

    // Updates the box once in each played frame and returns how many frames that took. The limit
    // keeps a box that waits for input from looping for ever. A result equal to the limit does not
    // tell whether the box finished, and a further call carries on with the same box from where it
    // stands.
    int FramesToFinish(MessageBoxWindow& box, int limit = 500) {
        int frames = 0;
        for (; !box.IsFinished() && frames < limit; ++frames) {
            Play(1, [&] { box.Update(); });
        }
        return frames;
    }
};

TEST_F(Windows, ATalkIsRevealedByCharactersLineAfterLine) {
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    MessageWindow window(24);
    window.AppendText("灯を");
    window.AppendText("ともせ");
    window.SkipLine();
    window.SkipLine();
    window.AppendText("はやく！");
    // Two characters appear with each draw. The third draw has one character left of the five in
    // the first line, passes over the empty line and still shows two of the next text, so a line's
    // end does not cost a frame.
    for (const Lines& expected : {Lines{"灯を"}, Lines{"灯をとも"}, Lines{"灯をともせ", "", "はや"}}) {
        window.Draw();
        EXPECT_EQ(Shown(window), expected);
    }

    // The window is emptied and the speed applied again after the change of language. The first
    // draw then shows a single character in English, where it showed two in Japanese.
    window.ResetIfPending();
    EXPECT_TRUE(window.IsIdle());
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    window.ApplyLanguageSpeed();
    window.AppendText("Light it");
    window.Draw();
    EXPECT_EQ(Shown(window), Lines{"L"});
    window.RevealAll();
    window.Draw();
    EXPECT_EQ(Shown(window), Lines{"Light it"});
}

TEST_F(Windows, ATalkPutsItsGlyphsIntoTheFontsTextureOnceAndNotInEachFrameThatRevealsThem) {
    // Each change of the font's texture sends all of it to the device again, which a typed talk in Japanese, a
    // character the window has not shown yet in nearly every frame, would otherwise do frame after frame.
    App().SetRasterizing(true);
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    MessageWindow window(24);
    window.ApplyLanguageSpeed();
    window.ApplyLayout(true);
    const auto drawFrame = [&] {
        window.Draw();
        window.Overlay().Draw();
    };
    // These frames are drawn before there is any text, so that whatever the window's own first
    // drawing sends is not counted among the measured frames.
    Play(2, drawFrame);
    window.AppendText("鰹鰺鱈鯖鰯鮪鮭鯛鰻鮎鱒鯉鮫");
    window.SkipLine();
    window.AppendText("鶴鷺鴨鷹鳩雀燕鴎梟");
    std::vector<std::size_t> sent;
    // At two characters a frame, the 13 and 9 characters need at most 7 + 5 = 12 frames, so 14 are
    // enough to reveal both lines, as the check of the shown text confirms.
    for (int frame = 0; frame < 14; ++frame) {
        Play(1, drawFrame);
        sent.push_back(engine::Renderer::Current()->GetFrameWork().uploadedBytes);
    }
    EXPECT_EQ(Shown(window), (Lines{"鰹鰺鱈鯖鰯鮪鮭鯛鰻鮎鱒鯉鮫", "鶴鷺鴨鷹鳩雀燕鴎梟"}));
    EXPECT_GT(sent.front(), 0U) << "the glyphs of both lines";
    // The expected vector is value-initialised: thirteen zeros, one for each frame after the
    // first.
    EXPECT_EQ(std::vector(sent.begin() + 1, sent.end()), std::vector<std::size_t>(sent.size() - 1))
        << "nothing is sent again while the talk is revealed";
}

TEST_F(Windows, AFullMessageWindowScrollsAndDropsItsChoice) {
    MessageWindow window(24);
    window.lineLimit = 3;
    window.revealSpeed = MessageWindow::kInstant;
    for (const char* text : {"one", "two"}) {
        window.AppendText(text);
        window.SkipLine();
    }
    window.AppendText("three");
    window.SelectChoice(1);
    window.SelectChoice(2);
    window.SelectChoice(9);
    EXPECT_EQ(window.selected, 2);
    EXPECT_EQ(window.lines[1].kind, TextColor::Normal);

    // The fourth line passes the limit of 3 and pushes out "one", which moves the others down by
    // one index. The choice does not follow "three" from index 2 to 1 but is given up, and that
    // line loses its chosen colour.
    window.SkipLine();
    window.AppendText("four");
    window.Draw();
    EXPECT_EQ(Shown(window), (Lines{"two", "three", "four"}));
    EXPECT_EQ(window.selected, MessageWindow::kNoLine);
    EXPECT_EQ(window.lines[1].kind, TextColor::Normal);
}

TEST_F(Windows, IndentedLinesKeepTheirIndentAsTheWindowScrolls) {
    MessageWindow window(24);
    window.lineLimit = 3;
    window.revealSpeed = MessageWindow::kInstant;
    window.AppendText("Well?");
    window.SkipLine();
    // The indent is set after the question's line is ended, so it holds for the three lines that
    // follow. The last of them scrolls "Well?" out, and an indent tied to the row instead of the
    // text would then leave "Rest" at the bare margin.
    window.lineIndent = 30;
    for (const char* text : {"Rest", "Talk"}) {
        window.AppendText(text);
        window.SkipLine();
    }
    window.AppendText("Leave");
    window.Draw();
    std::vector<std::pair<std::string, int>> shown;
    for (const TextOverlay::Text& text : window.Overlay().GetTexts()) {
        shown.emplace_back(text.text, text.x);
    }
    const int margin = window.leftMargin;
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{
                         {"Rest", margin + 30}, {"Talk", margin + 30}, {"Leave", margin + 30}}));

    window.Clear();
    window.AppendText("Goodbye");
    window.Draw();
    ASSERT_EQ(window.Overlay().GetTexts().size(), 1U);
    EXPECT_EQ(window.Overlay().GetTexts().front().x, margin) << "a cleared window writes at its margin again";
}

TEST_F(Windows, APanelKeepsItsNewestTextsAndDropsThoseScrolledOut) {
    TextOverlay panel;
    // The texts get y from -30 to 169. The panel keeps the newest 180 of the 200, so the first one
    // left stands at -10.
    for (int line = 0; line < 200; ++line) {
        panel.AddText("", 0, line - 30);
    }
    EXPECT_EQ(panel.GetTexts().front().y, -10);
    // Moving up by 7 takes the texts to -17 and on to 162. The one at -17 is dropped and the one
    // at -16 stays, which leaves 179.
    panel.ScrollTexts(7);
    EXPECT_EQ(panel.GetTexts().front().y, -16);
    EXPECT_EQ(panel.GetTexts().size(), 179U);
}

TEST_F(Windows, BalloonsOfAKindLoadEachPictureOnceHoweverManyShow) {
    const auto textures = [] { return engine::GetLiveCounts().textures; };
    // Hands the balloon back alive, because the pictures are counted while it holds them. It is
    // also drawn once here, within no played frame.
    const auto show = [](BalloonKind kind) {
        auto balloon = std::make_unique<TextOverlay>();
        balloon->SetOrigin(200, 40);
        balloon->SetSize(560, 112);
        balloon->SetFrameKind(kind);
        balloon->AddText("Another lamp has gone out.", 0, 0);
        balloon->Draw();
        return balloon;
    };
    // The tests compare differences from this count, so textures that were alive before the
    // balloons do not matter.
    const int before = textures();
    std::vector<std::unique_ptr<TextOverlay>> shown;
    shown.push_back(show(BalloonKind::Speech));
    const int oneKind = textures() - before;
    EXPECT_EQ(oneKind, 8) << "a corner, a side, a top, a centre, a tail and the three pictures of the indicator";
    shown.push_back(show(BalloonKind::Speech));
    EXPECT_EQ(textures() - before, oneKind) << "a second balloon of the kind draws the same pictures";
    shown.push_back(show(BalloonKind::Thought));
    EXPECT_EQ(textures() - before, 2 * oneKind);
    shown.clear();
    Play(3);
    EXPECT_EQ(textures(), before)
        << "the pictures go with the last balloon that shows them, once the frames that drew them are done";
}

TEST_F(Windows, AMessageBoxTypesPausesAndCloses) {
    MessageBoxWindow box;
    box.Create();
    box.AppendText("灯火だ");
    box.QueueStep(60);
    box.AppendText("12345");
    box.Restart();
    box.Start();
    // Three characters at one a frame and the pause of 60 make 63 frames, after which the second
    // text has not begun. The next call goes on from there: five characters, then 24 more frames
    // before the box counts as finished.
    FramesToFinish(box, 3 + 60);
    EXPECT_EQ(box.GetShownCount(), 3);
    EXPECT_EQ(FramesToFinish(box), 5 + 24);

    // A text given through Init is not typed and has no pause after it, so a single update
    // finishes the box.
    box.Init("All at once");
    box.Start();
    EXPECT_EQ(FramesToFinish(box), 1);

    // A pause at the very start is never met, and so neither is the closing one behind it.
    box.Create();
    box.QueueStep(60);
    box.AppendText("abc");
    box.Restart();
    box.Start();
    EXPECT_EQ(FramesToFinish(box), 3);
}

TEST_F(Windows, AMessageBoxThatIsKeptOpenWaitsForThePlayer) {
    MessageBoxWindow box;
    box.Create();
    box.AppendText("Defeat");
    box.QueueStep(MessageBoxWindow::kUntilInput);
    box.SetKeepOpen(true);
    box.Restart();
    box.Start();
    // The six characters are typed long before frame 100, so reaching the limit shows that the box
    // is still waiting. Once the key is down, one update is enough to finish it.
    EXPECT_EQ(FramesToFinish(box, 100), 100);
    engine::InjectedInput::SetKey("Return", true);
    EXPECT_EQ(FramesToFinish(box), 1);
}

TEST_F(Windows, ThePageTitleNamesTheUnitInTheGamesLanguageAndTheSecondFormAsTheFirst) {
    const struct {
        int language;
        int character;
        const char* name;
    } cases[] = {{LanguageSetting::kEnglish, 3, "Isolde"},
                 {LanguageSetting::kJapanese, 3, "イゾルデ"},
                 {LanguageSetting::kEnglish, kSecondForm, "Tam"}};
    MenuPageTitle title;
    for (const auto& c : cases) {
        GameMain::SetLanguage(c.language);
        // The title looks up the character of party member 1 when SetTextFromUnit is called, so
        // the member is changed and the language set before that call in each round.
        GameMain::Preset().AllParty.GetMember(1)._characterId = c.character;
        title.SetTextFromUnit(1);
        EXPECT_EQ(title.GetText(), c.name) << c.character;
    }
}

TEST_F(Windows, ThePageTitleNamesTheHeroAsThePlayerNamedHim) {
    const int hero = GameMain::Progress()._members[0];
    GameMain::Progress()._heroName = "CorBB";
    // The member gets the same character id as the first entry of the progress record. That is
    // what makes the title use the player's name, and the same one in both languages, instead of a
    // name from the character data.
    GameMain::Preset().AllParty.GetMember(1)._characterId = hero;
    MenuPageTitle title;
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        GameMain::SetLanguage(language);
        title.SetTextFromUnit(1);
        EXPECT_EQ(title.GetText(), "CorBB") << language;
    }
}

TEST_F(Windows, BoxesAndListsAreSizedInTextUnits) {
    const int unit = TextUnit();
    FramedTextBox box;
    box.Open("あいう\nあ");
    // The box is one unit larger than its text each way: three characters and two lines give 4 by
    // 3 units. It is centred on the 960 by 540 screen.
    EXPECT_EQ(box.GetRect(), (WindowRect{(960 - 4 * unit) / 2, (540 - 3 * unit) / 2, 4 * unit, 3 * unit}));
    box.SetRevealInterval(2);
    // With an interval of 2, eight draws reveal four characters.
    Play(8, [&] { box.Draw(); });
    EXPECT_EQ(box.GetShownCount(), 4);

    GameMain::SetLanguage(LanguageSetting::kJapanese);
    FramedTextList list;
    list.Open();
    list.AddLine("はい", true);
    list.AddLine("いいえ", true);
    // The list follows the same sizing: its longest row has three characters, which makes 4 units,
    // and its two rows make 3.
    EXPECT_EQ(list.GetRect().width, 4 * unit);
    EXPECT_EQ(list.GetRect().height, 3 * unit);
}

TEST_F(Windows, ThePoolStartsHiddenAndIgnoresNumbersOutsideIt) {
    WindowPool::CreateAll();
    // The pool's numbers run from 0 to 9, as 9 works further down. Calls with 10 or -1 must
    // neither draw nor fail, and the getters answer them with -1 or an empty rectangle.
    WindowPool::ShowFrame(10, 0, 0, 500, 500);
    WindowPool::ShowList(-1, 0, 0, 5, 5, "a");
    Play(1, WindowPool::DrawAll);
    EXPECT_EQ(CountPixelsOtherThan(kBackdrop, {0, 2, 960, 536}), 0);
    EXPECT_EQ(WindowPool::GetHighlight(10), -1);
    EXPECT_EQ(WindowPool::GetRect(10), WindowRect{});

    WindowPool::ShowList(9, 0, 0, 5, 5, "a,b,c");
    // ShowList splits its text at the commas into three rows, whereas ShowListItem adds its whole
    // text as one row, so the count is 3 + 1 = 4.
    WindowPool::ShowListItem(9, 0, 0, 5, 5, "d,e");
    EXPECT_EQ(WindowPool::GetItemCount(9), 4);
    EXPECT_EQ(WindowPool::GetRect(9).x, 0);
    WindowPool::HideWindow(9);
    EXPECT_EQ(WindowPool::GetItemCount(9), 0);
    WindowPool::DestroyAll();
}

TEST_F(Windows, AListOpenedWithoutTextHasNoRowBeforeThoseAddedToIt) {
    WindowPool::CreateAll();
    WindowPool::ShowListPx(0, 145, 5, 520, 2, "");
    EXPECT_EQ(WindowPool::GetItemCount(0), 0);
    WindowPool::AddListItem(0, "Won 14 points!", false);
    EXPECT_EQ(WindowPool::GetItemCount(0), 1) << "the first line stands in the first row";
    WindowPool::ShowListPx(1, 0, 0, 200, 3, "a,b");
    EXPECT_EQ(WindowPool::GetItemCount(1), 2);
    WindowPool::DestroyAll();
}

TEST_F(Windows, AWideHelpLineWaitsScrollsAndComesBackFromTheRight) {
    HelpLineWindow help;
    help.Init();
    const auto draw = [&] { help.Draw(); };
    help.SetText("Short");
    Play(40, draw);
    EXPECT_EQ(help.GetScrollOffset(), 0);

    help.SetText(std::string(24, 'W'));
    const int width = ScreenManager::MeasureText(help.GetText());
    ASSERT_GT(width, 640);
    // The line waits 30 frames and then moves one pixel a frame, so 130 draws put the offset at
    // 100. The count that follows looks at the strip to the left of the box.
    Play(30 + 100, draw);
    EXPECT_EQ(help.GetScrollOffset(), 100);
    EXPECT_EQ(CountPixels(kWhiteText, 60, 460, 94, 64), 0) << "what has left the box is cut off";
    // Another width - 100 draws take the offset to the full width, when the line has left the box.
    // The one after that sets it to -640, the width of the box, so that the line comes in again
    // from the right.
    Play(width - 100 + 1, draw);
    EXPECT_EQ(help.GetScrollOffset(), -640);
}

TEST_F(Windows, TheChoiceCursorWrapsAndItsRowsCanBeTouched) {
    int index = 1;
    // Down from the last of two rows goes to 0, and up from 0 goes back to 1. A command that does
    // not move the cursor returns false and leaves the index alone.
    EXPECT_TRUE(ChoiceListWindow::MoveCursor(index, CommandCode::kDown, 2));
    EXPECT_EQ(index, 0);
    EXPECT_TRUE(ChoiceListWindow::MoveCursor(index, CommandCode::kUp, 2));
    EXPECT_FALSE(ChoiceListWindow::MoveCursor(index, CommandCode::kLeft, 2));
    EXPECT_EQ(index, 1);

    ChoiceListWindow::RegisterItemTouchAreas(Lines{"yes", "no"});
    EXPECT_EQ(InputManager::GetButtonRect("no"), (engine::Rect{440, 347, 80, 30}));
}

TEST(DelayedCallRunner, RunsItsActionOnEveryNthCall) {
    std::vector<int> firedAt;
    int call = 0;
    DelayedCallRunner runner(4, [&] { firedAt.push_back(call); });
    // The counter is raised before the runner is called, so the recorded numbers count from 1.
    // Thirteen calls fire at 4, 8 and 12 and end before a fourth time.
    while (++call <= 13) {
        runner.Run();
    }
    EXPECT_EQ(firedAt, (std::vector{4, 8, 12}));
}

// Gives the caption tests a source that knows a single caption, number 1, so any other number
// stands for a missing one. The settings are global, so the destructor puts the defaults back for
// the tests that follow.
class Captions : public Windows {
protected:
    Captions() {
        CaptionSettings::Get().findCaption = [](int number) {
            return number == 1 ? std::optional(Caption{"HHHH", 30.0f}) : std::nullopt;
        };
    }
    ~Captions() override { CaptionSettings::Get() = {}; }
};

TEST_F(Captions, CreditLinesRiseOneBelowTheOtherAndCountThemselves) {
    CaptionSettings& settings = CaptionSettings::Get();
    settings.scrollSpeed = 20;
    settings.lineSpacing = 40;
    const auto first = CreditLine::Create(0, 540, 1);
    // A number without a caption yields an empty handle. It takes no place in the column either:
    // the next line, created at 540, stands one spacing of 40 lower at 580, not two.
    EXPECT_FALSE(CreditLine::Create(0, 540, 2));
    const auto second = CreditLine::Create(100, 540, 1);
    EXPECT_EQ(first->GetX(), (960 - ScreenManager::MeasureText("HHHH")) / 2);
    EXPECT_EQ(second->GetY(), 580);

    // At 20 pixels a frame the first line ends after 30 frames, at 540 - 600 = -60. The second
    // ends after 32, at 580 - 640 = -60. The handle of a line that has ended turns false.
    Play(29);
    EXPECT_EQ(settings.runningCaptions, 2);
    Play(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(settings.runningCaptions, 1);
    Play(2);
    EXPECT_EQ(settings.runningCaptions, 0);
}

TEST_F(Captions, ATitleCardZoomsInHoldsAndFades) {
    CaptionSettings& settings = CaptionSettings::Get();
    settings.startScale = 3;
    settings.zoomFrames = 10;
    settings.holdFrames = 5;
    settings.fadeFrames = 5;
    // The second line has no caption, and the card still runs with the first alone. It counts as
    // one running caption however many lines it has.
    TitleCard::Create({{0, 220, 1}, {0, 300, 2}});

    // At three times its size, the line stands three times as far above the middle.
    Play(1);
    // The middle of the screen is y 270. The line at 220 is 50 above it, so at three times the
    // size it starts 150 above, at y 120, where the counted rectangle begins.
    EXPECT_GT(CountPixels(kWhiteText, 330, 120, 300, 90), 1500);
    Play(10);
    EXPECT_EQ(CountPixels(kWhiteText, 330, 120, 300, 90), 0);
    EXPECT_GT(CountPixels(kWhiteText, 430, 220, 100, 30), 200);
    // This makes 20 frames in all, the 10 of the zoom, 5 of the hold and 5 of the fade. The line
    // can no longer be seen then, but the card is still counted until the next frame.
    Play(9);
    EXPECT_EQ(CountPixels(kWhiteText, 430, 220, 100, 30), 0);
    EXPECT_EQ(settings.runningCaptions, 1);
    Play(1);
    EXPECT_EQ(settings.runningCaptions, 0);
}

/// Draws each kind of window in one language, for the screenshots as much as for the checks.
class WindowLooks : public Windows, public ::testing::WithParamInterface<int> {
protected:
    WindowLooks() { GameMain::SetLanguage(GetParam()); }

    // The same parameter sets the game's language and picks the text, so 0 has to mean Japanese in
    // both. It also ends the screenshot's name, which keeps the two runs from writing over each
    // other.
    static std::string Pick(const char* japanese, const char* english) { return GetParam() == 0 ? japanese : english; }
    void Shoot(std::string_view name) { Screenshot(fmt::format("{}_{}", name, Pick("ja", "en"))); }
};

TEST_P(WindowLooks, BalloonsHaveDarkTextOnLightPaperWithTailsAndAThrobbingChoice) {
    std::array<TextOverlay, 3> panels;
    // The panels start at y 40, 220 and 400. With the text 24 and 18 pixels inside the origin, the
    // first text stands at 224, 58 and the choice, 35 further each way, at 259, 93.
    for (int index = 0; TextOverlay & panel : panels) {
        panel.SetOrigin(200, 40 + 180 * index++);
        panel.SetSize(560, 112);
        panel.AddText(Pick("街道の灯が、また一つ消えた。", "Another lamp has gone out on the road."), 0, 0);
        panel.AddText(Pick("見に行く", "Go and look"), 35, 35, TextColor::Chosen);
        panel.SetIndicator(true);
    }
    panels[0].AddMarker(TailKind::BottomPointingRight, 400);
    panels[0].AddMarker(TailKind::TopPointingLeft, 500);
    panels[1].SetFrameKind(BalloonKind::Thought);
    panels[1].AddMarker(TailKind::BottomPointingLeft, 400);
    panels[1].AddMarker(TailKind::TopPointingRight, 600);
    panels[2].SetStyle(PanelStyle::Plain);
    const auto draw = [&] { std::ranges::for_each(panels, &TextOverlay::Draw); };

    // The colour of the chosen row throbs, so it is looked at twice: after three frames it has no
    // pixel of full red, after six it has many.
    Play(3, draw);
    EXPECT_EQ(CountPixels(kRedText, 259, 93, 200, 35), 0);
    Play(3, draw);
    Shoot("balloons");
    EXPECT_GT(CountPixels(kRedText, 259, 93, 200, 35), 100);
    EXPECT_GT(CountPixels(kInk, 224, 58, 500, 35), 500);
    EXPECT_GT(CountPixels(kWhiteText, 224, 418, 500, 35), 500);
    EXPECT_GT(Pixel(700, 125).r, 200);
    // The panel covers y 40 to 151, so this point is in its bottom row, where the rim would run.
    // It must have the colour of the paper inside.
    EXPECT_TRUE(test::ColorNear(Pixel(382, 151), Pixel(700, 125), 8)) << "the tail opens the rim";
}

TEST_P(WindowLooks, BoxesAndListsHoldTheirText) {
    WindowPool::CreateAll();
    WindowPool::ShowTextBox(0, 40, 180, -1, -1, Pick("ランプの油を\n手に入れた！", "Found a flask\nof lamp oil!"));
    WindowPool::ShowEmptyList(0, 400, 180, 1, 1);
    WindowPool::AddListItem(0, Pick("宿に泊まる", "Stay the night"), true);
    WindowPool::AddListItem(0, Pick("やめておく", "Not now"), true);
    WindowPool::SetHighlight(0, 1);
    std::array<WindowFrame, 3> frames;
    for (int style = 0; WindowFrame & frame : frames) {
        frame.SetStyle(static_cast<FrameStyle>(style));
        // The index is raised here, after SetStyle has read it. Each frame thus gets its own style
        // and stands 300 pixels to the right of the one before.
        frame.SetRect({40 + 300 * style++, 320, 260, 100});
    }
    MessageBoxWindow box;
    box.Init(Pick("魔物の群れが現れた！", "A pack of monsters appears!"));
    box.SetPosition(160, 67);
    box.Start();
    HelpLineWindow help;
    help.Init();
    help.SetText(Pick("味方一人のHPを回復する", "Restores the HP of one ally."));

    Play(1, [&] {
        WindowPool::DrawAll();
        box.Update();
        help.Draw();
        frames[0].Draw();
        frames[1].Draw(true);
        frames[2].Draw();
    });
    Shoot("boxes");
    WindowPool::DestroyAll();
    EXPECT_GT(CountPixels(kWhiteText, 175, 82, 300, 35), 300);
    EXPECT_GT(CountPixels(kRedText, 415, 226, 160, 35), 100);
    EXPECT_GT(CountPixels(kWhiteText, 175, 475, 400, 35), 300);
    // The rectangle is the first frame's own, drawn in by 6 pixels on each side: 260 by 100
    // becomes 248 by 88.
    EXPECT_EQ(CountPixels(kBackdrop, 46, 326, 248, 88), 0) << "the pieces of a frame leave no gap";
}

TEST_P(WindowLooks, TheBattlePageHasItsTitlesPointsAndButtons) {
    MenuPageFrame frame;
    MenuPagePoints points;
    MenuPageTitle title;
    MenuPageHighlight back;
    MenuPageButtons buttons;
    ScrollingTextWindow heading;
    frame.Load();
    points.Load();
    points.SetValues(128, 250);
    title.Load();
    back.Create();
    back.MoveToRow(0);
    back.SetVisible(true);
    buttons.Load();
    EXPECT_LT(InputManager::FindButtonAt({158, 72}), 0) << "a hidden button cannot be touched";
    buttons.SetAllEnabled(true);
    EXPECT_GE(InputManager::FindButtonAt({158, 72}), 0);
    heading.Create();
    heading.SetTitleKind(TitleKind::ItemPage);

    Play(1, [&] {
        frame.Draw();
        points.Draw();
        title.Draw();
        heading.Draw(true);
    });
    Shoot("battle_page");
    EXPECT_GT(CountPixels(kWhiteText, 205, 58, 200, 35), 100);
    EXPECT_GT(CountPixels(kWhiteText, 586, 28, 200, 30), 100);
}

TEST_F(Windows, ThePageButtonsSwitchAsTwoAndOneAndTheLeaveButtonStaysAwayWithoutTouchControls) {
    const engine::Vec2 previous{90, 72};
    const engine::Vec2 next{158, 72};
    const engine::Vec2 scroll{560, 378};
    const auto touchable = [](engine::Vec2 point) { return InputManager::FindButtonAt(point) >= 0; };
    MenuPageButtons buttons;
    buttons.Load();
    buttons.SetAllEnabled(true);
    buttons.SetFirstTwoEnabled(false);
    EXPECT_FALSE(touchable(previous));
    EXPECT_FALSE(touchable(next));
    EXPECT_TRUE(touchable(scroll)) << "the third button keeps its state";
    buttons.SetThirdEnabled(false);
    buttons.SetFirstTwoEnabled(true);
    EXPECT_TRUE(touchable(previous));
    EXPECT_FALSE(touchable(scroll));
    buttons.Release();
    EXPECT_EQ(InputManager::GetButtonRect(MenuPageButtons::kNextName).width, 0.0f);

    const engine::Vec2 leaveButton{725, 47};
    // While this flag is 1, asking the button to show leaves it hidden and untouchable. After the
    // flag is back at 0 the button is asked again.
    GameMain::Options().SetFlag(1);
    MenuPageWidgetSlot leave;
    leave.Load();
    leave.SetVisible(true);
    EXPECT_FALSE(leave.IsVisible());
    EXPECT_FALSE(touchable(leaveButton));
    GameMain::Options().SetFlag(0);
    leave.SetVisible(true);
    EXPECT_TRUE(leave.IsVisible());
    EXPECT_TRUE(touchable(leaveButton));
}

TEST_P(WindowLooks, TheQuestionFitsItsWindow) {
    ChoiceListWindow question;
    question.Create();
    question.SetVisible(true);
    question.SetCursorToItem(Lines{"yes", "no"}, "no");
    MenuPageWidgetSlot leave;
    leave.Load();
    leave.SetVisible(true);
    // A battle's numbers (whose queue this is) stand at the window's right edge, beside the figures; the stage draws
    // them after the menus.
    constexpr int kNumbersQueue = 3000;
    Play(4, [&] {
        question.Draw();
        // The square is drawn after the question in the same frame, so the order of the calls
        // would put it in front; the queues decide instead. It spans x 690 to 730, and the
        // window's edge has to fall between 715 and 725.
        ScreenManager::FillRectColor(kNumbersQueue, kRedText, 690, 200, 40, 40);
    });
    Shoot("question");
    EXPECT_GT(CountPixels(kWhiteText, 280, 167, 420, 105), 1000);
    EXPECT_EQ(CountPixels(kWhiteText, 705, 150, 200, 240), 0);
    EXPECT_EQ(CountPixels(kRedText, 690, 200, 25, 40), 0) << "the question stands in front of the numbers";
    EXPECT_GT(CountPixels(kRedText, 725, 200, 5, 40), 0) << "and they go on beyond it";
}

TEST_P(WindowLooks, TheTalkWindowAndATitleCardAreLegible) {
    MessageWindow window(24);
    window.windowX = 40;
    window.windowY = 370;
    window.windowWidth = 880;
    window.windowHeight = 150;
    window.leftMargin = 30;
    window.topMargin = 20;
    window.ApplyLayout(true);
    window.revealSpeed = MessageWindow::kInstant;
    window.AddLine(Pick("宿の主人「今夜は冷えるよ。", "Innkeeper: \"A cold night tonight."));
    window.AddLine(Pick("　火のそばへどうぞ」", "  Come and sit by the fire.\""));
    window.AddLine(Pick("ありがとう", "Thank you"));
    window.SelectLastLine();
    CaptionSettings& settings = CaptionSettings::Get();
    settings.findCaption = [](int number) {
        return std::optional(
            Caption{number == 1 ? Pick("第一章", "Chapter One") : Pick("灯の消えた街道", "The Darkened Road"),
                    number == 1 ? 30.0f : 40.0f});
    };
    settings.startScale = 1;
    settings.zoomFrames = 1;
    // The hold is far longer than the four frames played, so the card is at full strength in the
    // screenshot.
    settings.holdFrames = 60;
    TitleCard::Create({{0, 60, 1}, {0, 120, 2}});

    Play(4, [&] {
        window.Draw();
        window.Overlay().Draw();
    });
    Shoot("talk");
    // This fixture does not restore the caption settings when it ends, as Captions does, so the
    // test has to do it itself, after the picture is taken.
    CaptionSettings::Get() = {};
    EXPECT_GT(CountPixels(kWhiteText, 300, 50, 360, 110), 500) << "the title card";
    EXPECT_GT(CountPixels(kInk, 70, 390, 600, 70), 500);
    EXPECT_EQ(CountPixels(kInk, 0, 0, 960, 360), 0) << "the talk stays in its window";
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowLooks, ::testing::Values(0, 1));

}  // namespace
}  // namespace ember
