#pragma once

#include "menu/screens/new_game/new_game_step.h"

namespace ember {

/// The first question of a new game, whose answer the story's scripts read: whether the player has walked the road
/// before. Either answer goes on to the choice of the hero.
class ChoiceScreen5 final : public NewGameStepScreen {
public:
    static constexpr std::string_view kPrefab = "new_game_question";
    static constexpr std::string_view kQuestion = "msg_system_101_Question";
    static constexpr std::string_view kWidened = "pic_question_plate";
    static constexpr std::string_view kMoved = "msg_system_104_Hint";
    static constexpr std::string_view kCaption = "pic_none_Caption";
    /// The event value that holds the answer: 1 for the first, 0 for the second.
    static constexpr int kAnswerValue = 511;

    explicit ChoiceScreen5(ScreenId id);

    int GetCursor() const { return _cursor; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Decide() override;
    void Back() override;

    int _cursor = 0;
};

}  // namespace ember
