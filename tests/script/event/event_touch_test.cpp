#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "engine/input/injected_input.h"
#include "input/input_manager.h"
#include "render/screen_manager.h"
#include "script/event/event_test.h"
#include "text/panels/text_overlay.h"
#include "text/widgets/picture_quad.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

using test::EventTest;
using InputState = EventScriptEngine::InputState;
using engine::InjectedInput;

const std::string kTalkThenChoose = std::string(
                                        "ask||ねえ。|Listen.\n"
                                        "|show\n"
                                        "|ClearWindow\n"
                                        "|SetVar $<met_elder>$1\n") +
                                    std::string(test::kThreeRowChoice).replace(0, 3, "");

/// A point of the screen that no window or touch button covers, where a finger takes hold of the field's pad.
constexpr int kFieldX = 480;
constexpr int kFieldY = 60;

/// Real fingers on the real game: the pad reads them in the field's frame, and the engine in the next frame.
class EventTouch : public EventTest {
protected:
    void SetUp() override {
        LoadScripts(kTalkThenChoose);
        Start("ask");
        ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == InputState::Confirming; }));
    }

    void Tap(int x, int y) {
        InjectedInput::BeginTouch(x, y);
        RunFrames(1);
        InjectedInput::EndTouch(x, y);
        RunFrames(2);
    }

    void TapRow(int row) {
        const engine::Vec2 centre = InputManager::GetButtonRect(Engine()._choiceButtonNames.at(row)).Center();
        Tap(static_cast<int>(centre.x), static_cast<int>(centre.y));
    }

    static int Selection() { return Engine().Window(Engine()._activeWindow).ownerState; }

    void OpenChoice() {
        Tap(kFieldX, kFieldY);
        ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == InputState::Choosing; }));
        RunFrames(2);
    }
};

TEST_F(EventTouch, ATapOnTheFieldConfirmsTheMessageOnce) {
    RunFrames(20);
    EXPECT_EQ(Engine().GetInputState(), InputState::Confirming) << "nothing touched, nothing confirmed";
    Tap(kFieldX, kFieldY);
    EXPECT_EQ(Variable("met_elder"), 1);
    ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == InputState::Choosing; }));
    RunFrames(30);
    EXPECT_EQ(Engine().GetInputState(), InputState::Choosing) << "the tap on the text did not pick a row";
    EXPECT_EQ(Variable("elder_answer"), 0);
}

TEST_F(EventTouch, TheFirstTouchOnARowSelectsItAndTheSecondPicksIt) {
    OpenChoice();
    TapRow(2);
    EXPECT_EQ(Selection(), 2);
    EXPECT_EQ(Engine().GetInputState(), InputState::Choosing);
    TapRow(2);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 3);
}

/// The balloon's inner rule lies this far inside its edge; the pointer stands inside it.
constexpr int kInsideTheRule = 10;
constexpr int kLeastPointerGap = 2;

/// The choice in each language, to see that the pointer has a room of its own before every row.
class EventChoicePointer : public EventTouch, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        LoadScripts(kTalkThenChoose);
        GameMain::SetLanguage(GetParam());
        Start("ask");
        ASSERT_TRUE(RunUntil([] { return Engine().GetInputState() == InputState::Confirming; }));
    }

    /// Where the selected row's text was handed to the balloon.
    static const TextOverlay::Text& ChosenText(const TextOverlay& overlay) {
        const auto& texts = overlay.GetTexts();
        const auto chosen = std::ranges::find(texts, TextColor::Chosen, &TextOverlay::Text::color);
        EXPECT_NE(chosen, texts.end());
        return chosen != texts.end() ? *chosen : texts.front();
    }
};

TEST_P(EventChoicePointer, StandsInsideTheBalloonClearOfItsRowsFirstLetter) {
    OpenChoice();
    const MessageWindow& window = Engine().Window(Engine()._activeWindow);
    const TextOverlay& overlay = window.Overlay();
    const WindowRect& panel = overlay.GetRect();
    const TextOverlay::Text question = overlay.GetTexts().front();
    // The choice opens on the first row; a tap on it would pick it.
    for (const int row : {0, 2, 1}) {
        if (row != Selection()) {
            TapRow(row);
        }
        ASSERT_EQ(Selection(), row);
        ASSERT_NE(Engine()._choiceCursor, nullptr);
        const PictureQuad& pointer = *Engine()._choiceCursor;
        ASSERT_GT(pointer.GetWidth(), 0.0f);
        const TextOverlay::Text& text = ChosenText(overlay);
        const int textLeft = panel.x + overlay.textOffsetX + text.x;
        const int textTop = panel.y + overlay.textOffsetY + text.y;
        const float middle = pointer.GetTop() + pointer.GetHeight() / 2.0f;

        EXPECT_GE(pointer.GetLeft(), static_cast<float>(panel.x + kInsideTheRule)) << "row " << row;
        EXPECT_LE(pointer.GetLeft() + pointer.GetWidth() + kLeastPointerGap, static_cast<float>(textLeft))
            << "row " << row;
        EXPECT_GT(middle, static_cast<float>(textTop)) << "row " << row;
        EXPECT_LT(middle, static_cast<float>(textTop + TextUnit())) << "row " << row;
        EXPECT_LE(pointer.GetHeight(), static_cast<float>(window.linePitch)) << "it never reaches a row beside";
        EXPECT_LE(textLeft + ScreenManager::MeasureText(text.text), panel.x + panel.width - kInsideTheRule);
        EXPECT_GT(text.x, question.x) << "the choices stand right of the question";
        // A finger on the pointer or on any letter of the row picks that row.
        const std::array<int, 4>& area = Engine()._touchRects.at(static_cast<std::size_t>(row));
        EXPECT_LE(static_cast<float>(area[0]), pointer.GetLeft()) << "row " << row;
        EXPECT_GE(area[0] + area[2], textLeft + ScreenManager::MeasureText(text.text)) << "row " << row;
        EXPECT_LE(area[1], static_cast<int>(middle)) << "row " << row;
        EXPECT_GE(area[1] + area[3], static_cast<int>(middle)) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, EventChoicePointer,
                         testing::Values(LanguageSetting::kEnglish, LanguageSetting::kJapanese));

TEST_F(EventTouch, DraggingThePadDownMovesTheCursorEverySixFramesAndTwoTapsPickTheRow) {
    OpenChoice();
    InjectedInput::BeginTouch(kFieldX, kFieldY);
    RunFrames(1);
    InjectedInput::MoveTouch(kFieldX, kFieldY + 60);
    // The drag is seen in the frame after the finger moved; held, it steps on every sixth frame: 0, 1, 2, 0.
    RunFrames(2);
    EXPECT_EQ(Selection(), 1);
    RunFrames(6);
    EXPECT_EQ(Selection(), 2);
    RunFrames(6);
    EXPECT_EQ(Selection(), 0);
    RunFrames(6);
    EXPECT_EQ(Selection(), 1);
    InjectedInput::EndTouch(kFieldX, kFieldY + 60);
    RunFrames(10);
    EXPECT_EQ(Engine().GetInputState(), InputState::Choosing) << "letting go after a drag is no tap";

    Tap(kFieldX, kFieldY);
    EXPECT_EQ(Engine().GetInputState(), InputState::Choosing) << "one tap only arms the choice";
    Tap(kFieldX, kFieldY);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 2);
}

TEST_F(EventTouch, TwoTapsTooFarApartDoNotPickTheRow) {
    OpenChoice();
    Tap(kFieldX, kFieldY);
    RunFrames(12);
    Tap(kFieldX, kFieldY);
    RunFrames(5);
    EXPECT_EQ(Engine().GetInputState(), InputState::Choosing);
    Tap(kFieldX, kFieldY);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Variable("elder_answer"), 1);
}

}  // namespace
}  // namespace ember
