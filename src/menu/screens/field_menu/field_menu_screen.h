#pragma once

#include <array>
#include <memory>
#include <string>

#include "menu/menu_screen.h"
#include "menu/panels/party_rows_panel.h"
#include "menu/screen_factory.h"

namespace ember {

/// The menu that the field opens: seven entries that each open a screen, the formation and the place, and back
/// closes the whole menu. The party stands in rows beside them.
class FieldMenuScreen final : public MenuScreen {
public:
    static constexpr int kEntryCount = 8;
    static constexpr std::string_view kPrefab = "field_menu";
    static constexpr std::string_view kFormation = "msg_formation_none_Formation";
    static constexpr std::string_view kMap = "msg_place_none_Map";
    static const std::array<std::string, kEntryCount> EntryNames;
    static const std::array<ScreenId, kEntryCount> Targets;
    /// The event value that keeps the formations shut while the story needs the party as it stands.
    static constexpr int kFormationLockValue = 510;

    explicit FieldMenuScreen(ScreenId id);

    int GetCursor() const { return _cursor; }

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;

    void SelectEntry();
    void OpenHelp();
    void Back();

    std::unique_ptr<PartyRowsPanel> _partyRows;
    int _cursor = 0;
};

/// The question before the game starts again from the title.
class RestartScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "restart";

    explicit RestartScreen(ScreenId id);

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Accept();
    void CloseMenu();
};

void RegisterFieldMenuScreens(ScreenFactory& factory);

}  // namespace ember
