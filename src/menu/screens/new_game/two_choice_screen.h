#pragma once

#include "menu/screen_factory.h"
#include "menu/screens/new_game/new_game_step.h"

namespace ember {

/// A question with two answers, each leading to its own screen. The screen's number picks the texts and the
/// follow-ups; on the way into a new game the second answer starts a fresh game first.
class TwoChoiceScreen final : public NewGameStepScreen {
public:
    static constexpr std::string_view kPrefab = "two_choice";
    static constexpr std::string_view kQuestion = "msg_system_20_Question";
    static constexpr std::string_view kFirstAnswer = "msg_system_22_Answer";
    static constexpr std::string_view kSecondAnswer = "msg_system_21_Answer";
    static constexpr std::string_view kCaption = "pic_none_Caption";

    explicit TwoChoiceScreen(ScreenId id);

    int GetCursor() const { return _cursor; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Decide() override;
    void Back() override;
    void CloseMenu() override;

    int _cursor = 0;
};

}  // namespace ember
