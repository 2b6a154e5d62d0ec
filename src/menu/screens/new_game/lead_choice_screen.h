#pragma once

#include <array>
#include <string>

#include "menu/screens/new_game/new_game_step.h"

namespace ember {

/// The choice of the hero in two steps: one of two groups of four, then one of the group. The choice sets up the
/// progress record for that hero and goes on to the hero's name.
class LeadChoiceScreen final : public NewGameStepScreen {
public:
    static constexpr int kGroupCount = 2;
    static constexpr int kPerGroup = 4;
    static constexpr std::string_view kPrefab = "lead_choice";
    static constexpr std::string_view kGroupPanel = "msg_system_114_Panel_center";
    static constexpr std::string_view kHeroPanel = "msg_system_115_Panel_center";
    static const std::array<std::string, kGroupCount> GroupItems;
    static const std::array<std::string, kPerGroup> NameLabels;
    /// The member number (id + 1) of each hero, by group and place.
    static const std::array<std::array<int, kPerGroup>, kGroupCount> MemberTable;

    explicit LeadChoiceScreen(ScreenId id);

    int GetStep() const { return _step; }
    int GetCursor(int step) const { return _cursors.at(static_cast<std::size_t>(step)); }

    /// The birth sign and the weapon that a hero starts with, by member number.
    static void ApplySelections(int member);

private:
    void OnOpen() override;
    void OnUpdate() override;
    bool OnOtherTouch(std::string_view name) override;
    bool OnOtherCode(int code) override;
    void Decide() override;
    void Back() override;

    void Refresh();
    void RefreshIcons();
    void SetIconLabel(int index);
    int& Cursor() { return _cursors[static_cast<std::size_t>(_step)]; }

    std::array<int, kGroupCount> _cursors{};
    int _step = 0;
};

}  // namespace ember
