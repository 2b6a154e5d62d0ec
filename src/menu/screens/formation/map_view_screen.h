#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"
#include "menu/screens/formation/member_stat_box.h"
#include "text/windows/scrolling_lines.h"
#include "text/windows/window_frame.h"

namespace ember {

class TileMap;
class UiIconWidget;
class UiSprite;

/// The party standing in the places of its formation. The player picks a formation among those learned, grouped by
/// how many members they place, swaps members between places, looks at a box of values beside everybody, and, when
/// the hero stands in reserve, reads what the formation lets the party do. Every choice goes straight into the
/// progress record.
class MapViewScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "formation";
    static constexpr int kRows = 6;
    static constexpr int kMarkerCount = 5;
    /// Where a member stands who has no place in the formation.
    static constexpr float kReserveX = 210;
    static constexpr float kReserveY = -36;

    enum class Mode { List = 0, StatBoxes = 1, Members = 2, Effects = 3, Waiting = 4 };

    explicit MapViewScreen(ScreenId id);
    ~MapViewScreen() override;

    Mode GetMode() const { return _mode; }
    const std::vector<int>& GetFormationList() const { return _formations; }
    const std::vector<int>& GetEffects() const { return _effects; }
    /// Beside each of those, whether the party can do it now.
    const std::vector<bool>& GetEffectsInForce() const { return _effectsInForce; }
    bool AreEffectsAvailable() const { return _effectsAvailable; }
    /// The number of members that the chosen group's formations place.
    int GetGroupSize() const;
    /// In the menu's coordinates. Over the field, where the member of that place stands: on the nearest ground when
    /// the place itself has none.
    std::array<float, 2> GetSlotPosition(int formation, int slot) const;
    std::array<float, 2> GetIconPosition(int member) const;
    /// The cell of the map behind the party under the feet of a figure at that place.
    std::array<int, 2> GetCellUnder(std::array<float, 2> place) const;
    /// One box for each member, in the order of the party.
    const std::vector<MemberStatBox>& GetStatBoxes() const { return _statBoxes; }
    const HelpLineWindow& GetHelpLine() const { return _help; }

    /// The members that each group of formations has room for, by party size.
    static std::vector<int> GroupChoices(int partyCount);
    static const std::vector<int>& GroupFormations(int members);
    /// -3 to 3: how a place changes the speed of whoever stands there.
    static int SlotModifier(int formation, int slot);

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;
    void OnLateUpdate() override;

    static std::array<float, 2> SlotPlace(int formation, int slot, int groupSize);
    /// Every place of every formation that the list may offer this party, the reserve's among them.
    std::vector<std::array<float, 2>> OfferedPlaces() const;
    /// The view of the field, of all over its map, nearest its own in which the most of those places stand on ground,
    /// those of the formation in force first.
    std::array<int, 2> FindGroundView(const TileMap& field) const;

    bool HandleTouch();
    void HandleInputCode();
    void BuildFormationList();
    void StepGroup(int direction);
    void FitListFrame(int entries);
    void NextPage();
    void ShowDetails();
    void Confirm();
    void MoveMembersToFormation();
    void SetSlotMarker(int member, int formation, int slot);
    void EnterListMode();
    void RefreshFormationRows();
    void ShowFormationHelp();
    void ShowGroupCaption();
    void EnterMemberMode();
    void OrderMembersByHeight();
    void ConfirmMember();
    void Back();
    void ShowEffects();
    void BuildEffectList(int formation);
    void RefreshEffectRows();
    void ShowEffectHelp();
    void PlaceStatBoxes();
    void UpdateRenderQueues();
    void HideControls();
    void SetHelp(std::string text);
    void SetFramesVisible(bool caption, bool list);
    void MarkRow(int row);

    Mode _mode = Mode::Waiting;
    Mode _nextMode = Mode::List;
    int _listCursor = 0;
    int _listScroll = 0;
    int _groupChoice = 0;
    int _groupChoiceCount = 1;
    int _partyCount = 0;
    int _memberCursor = 0;
    int _markedMember = -1;
    int _effectCursor = 0;
    int _effectScroll = 0;
    std::vector<int> _formations;
    std::vector<int> _memberOrder;
    std::vector<int> _effects;
    std::vector<bool> _effectsInForce;
    bool _effectsAvailable = false;
    std::vector<std::shared_ptr<UiIconWidget>> _icons;
    std::vector<std::shared_ptr<UiSprite>> _markers;
    std::vector<MemberStatBox> _statBoxes;
    /// The field behind the party.
    std::unique_ptr<TileMap> _map;
    /// Whether the field's map was found, so that the members stand on its ground.
    bool _mapLoaded = false;
    /// Behind the caption, the list and the formation's name.
    std::array<WindowFrame, 3> _frames;
    HelpLineWindow _help;
};

void RegisterFormationScreens(ScreenFactory& factory);

}  // namespace ember
