#pragma once

#include <string>
#include <vector>

#include "menu/screens/new_game/new_game_step.h"

namespace ember {

/// The last step of a new game: the hero as the choices made it, on two pages, and the start of the journey. Built
/// once for each pass through the set-up, it applies the choices to the hero when it is made; back undoes them.
class ScenarioStartScreen final : public NewGameStepScreen {
public:
    static constexpr std::string_view kPrefab = "new_game_confirm";
    static constexpr std::string_view kStart = "msg_system_131_Start_center";
    static constexpr std::string_view kBack = "msg_system_132_Back_center";
    static constexpr std::string_view kMarker = "pic_marker_1";
    static constexpr std::string_view kWeaponAnchor = "msg_system_none_AnchorA";
    static constexpr std::string_view kSpellAnchor = "msg_system_none_AnchorB";
    static constexpr std::string_view kFirstChoice = "msg_system_none_FirstChoice";
    /// The heading over the favoured weapon's name, so that the name never stands as a heading of its own.
    static constexpr std::string_view kFavouredHeading = "msg_system_154_Favoured";
    static constexpr std::string_view kSecondChoice = "msg_system_none_SecondChoice";
    static constexpr std::string_view kSecondGroupIcon = "pic_school_wind";
    static constexpr std::string_view kSecondGroupMark = "pic_marker_2";
    /// The dark strip behind the school's light figure, shown and hidden with it.
    static constexpr std::string_view kSecondGroupPlate = "pic_school_plate";
    static const std::vector<std::string> FirstPageNames;
    static const std::vector<std::string> SecondPageNames;

    explicit ScenarioStartScreen(ScreenId id);

    int GetCursor() const { return _cursor; }
    int GetPage() const { return _page; }
    /// The first page's values of the lead as the record holds them now.
    void FillFirstPage();

private:
    void OnOpen() override;
    void OnUpdate() override;
    bool OnOtherCode(int code) override;
    void Decide() override;
    void Back() override;

    void FillSecondPage();
    void ShowPage();
    void ShowFirstPage();
    void ShowSecondPage();
    void SetPageVisible(const std::vector<std::string>& names, bool visible);
    void TurnPage();
    void ShowMarker();

    int _cursor = 0;
    int _page = 0;
};

}  // namespace ember
