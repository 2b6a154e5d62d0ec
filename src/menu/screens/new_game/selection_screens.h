#pragma once

#include <array>
#include <string>

#include "menu/screens/new_game/new_game_step.h"

namespace ember {

/// What the set-up screens show of the hero chosen so far: the hero's name, the lead's name, caption and figure.
struct LeadSummary {
    static constexpr std::string_view kHeroName = "msg_character_0_Hero";
    static constexpr std::string_view kLeadName = "msg_character_none_Lead";
    static constexpr std::string_view kLeadCaption = "msg_system_none_LeadCaption";
    static constexpr std::string_view kLeadIcon = "icon_1";

    static void Show(MenuScreen& screen);
};

/// The first choice that shapes the hero: one of five birth signs, in a column.
class FirstSelectionScreen final : public NewGameStepScreen {
public:
    static constexpr int kOptionCount = 5;
    static constexpr int kFirstOption = 121;
    static constexpr int kFirstDescription = 126;
    static constexpr std::string_view kPrefab = "first_selection";

    explicit FirstSelectionScreen(ScreenId id);

    int GetCursor() const { return _cursor; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Decide() override;

    int _cursor = 0;
};

/// The second choice: one of nine weapons, in two columns with the ninth alone in the last row.
class SecondSelectionScreen final : public NewGameStepScreen {
public:
    static constexpr int kOptionCount = 9;
    static constexpr int kFirstOption = 137;
    static constexpr std::string_view kPrefab = "second_selection";
    static constexpr std::string_view kFirstChoice = "msg_system_none_FirstChoice";
    static constexpr std::string_view kAnchor = "msg_system_none_Anchor";

    explicit SecondSelectionScreen(ScreenId id);

    int GetCursor() const { return _cursor; }
    /// Options 4 and 5 show each other's names.
    static int OptionMessage(int option);

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Decide() override;

    int _cursor = 0;
};

}  // namespace ember
