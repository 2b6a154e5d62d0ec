#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "core/game_main.h"
#include "script/event/event_keywords.h"
#include "script/event/event_test.h"

namespace ember {
namespace {

using test::EventOnTheField;

/// Every keyword of the table, run in the real game on the field as the one command of an event, with the keys
/// pressed now and then as a player would. Whatever the keyword does (a message, a choice, a change of map, a fade),
/// the event must end and the player must get the game back: the field, a menu screen or a battle that the keyword
/// opened, or the title after a restart or a lost battle. No keyword may hold the game in a running event.
class EveryKeyword : public EventOnTheField, public ::testing::WithParamInterface<const EventSyntax::KeywordRow*> {};

/// Frames within which any keyword with its presses must have given control back.
constexpr int kMostFrames = 6000;
/// A press of confirm every so many frames answers messages, choices and menus.
constexpr int kPressEvery = 20;

bool PlayerHasControl() {
    const MainState state = GameMain::State();
    if (state == MainState::Menu || state == MainState::Battle || state == MainState::Title) {
        return true;
    }
    return !GameMain::IsEventRunning() && state == MainState::Field;
}

TEST_P(EveryKeyword, EndsAndGivesTheGameBack) {
    const std::string_view keyword = GetParam()->keyword;
    LoadScripts("main|" + std::string(keyword) + "\n|end\n");
    EnterVillage();
    Start("main");
    int frames = 0;
    while (!PlayerHasControl() && frames < kMostFrames) {
        if (frames % kPressEvery == kPressEvery - 1) {
            const bool cancel = frames % (kPressEvery * 4) == kPressEvery * 4 - 1;
            PressKey(cancel ? "Escape" : "Return");
            frames += 2;
            if (!cancel && Engine().GetInputState() == EventScriptEngine::InputState::Choosing) {
                // A row of a choice is picked by a second press soon after the first.
                PressKey("Return");
                frames += 2;
            }
        } else {
            RunFrames(1);
            ++frames;
        }
    }
    // A keyword without its operands is reported as a malformed line; that is part of what is tried here.
    TakeErrorCount();
    EXPECT_TRUE(PlayerHasControl()) << keyword << " still holds the game after " << frames << " frames, in state "
                                    << static_cast<int>(GameMain::State());
}

std::string TestName(const ::testing::TestParamInfo<const EventSyntax::KeywordRow*>& info) {
    std::string name;
    for (const char c : info.param->keyword) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    return name + "_" + std::to_string(info.index);
}

std::vector<const EventSyntax::KeywordRow*> AllKeywords() {
    std::vector<const EventSyntax::KeywordRow*> rows;
    for (const EventSyntax::KeywordRow& row : EventSyntax::Keywords()) {
        rows.push_back(&row);
    }
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryKeyword, ::testing::ValuesIn(AllKeywords()), TestName);

}  // namespace
}  // namespace ember
