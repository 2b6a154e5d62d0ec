#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"

namespace ember {

class UiSprite;

/// What the army's screens hand on to the ones they open: the formation setting chosen on the settings screen and
/// the order slot chosen on the slots screen.
struct MenuSelectionState {
    static inline int setting = 0;
    static inline int slot = 0;
};

/// The army's loadout at a glance: its two formations and its six orders, with the way to each. Leaving it closes the
/// menu into the field.
class MenuScreenId45 final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "army_loadout";
    static constexpr int kSlots = 6;

    explicit MenuScreenId45(ScreenId id);

    int GetCursor() const { return _cursor; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void ShowSetting(int index, int value);
    void ShowSlotRow(int row, int id, int digit, bool fixed);
    void ShowHelp();
    void Confirm();
    void Cancel();

    int _cursor = 0;
};

/// The army's two formation settings, with the description and the picture of the one under the cursor.
class MenuScreenId46 final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "army_formations";

    explicit MenuScreenId46(ScreenId id);

    int GetCursor() const { return _cursor; }
    bool HasPicture() const { return _picture != nullptr; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void ShowSetting(int index, int value);
    void ShowDescription(int value);
    void UpdatePicture();
    void AfterMove();
    void Confirm();

    int _cursor = 0;
    std::shared_ptr<UiSprite> _picture;
};

/// The formations that one setting may take, five a page: those the army knows and the other setting does not hold,
/// with the setting's own always among them.
class MenuScreenId47 final : public MenuScreen {
public:
    static constexpr int kRows = 5;
    static constexpr int kFormations = 11;

    explicit MenuScreenId47(ScreenId id);

    static bool IsCandidate(int value);
    const std::vector<int>& GetCandidates() const { return _candidates; }
    int GetRow() const { return _row; }
    int GetPage() const { return _page; }
    int CurrentValue() const;
    bool HasPicture() const { return _picture != nullptr; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void BuildCandidates();
    void SelectCurrent();
    void FillPage(int page);
    void ShowRow(int row, int value);
    void ShowDescription();
    void UpdatePicture();
    void Move(int direction);
    void Confirm();

    int _row = 0;
    std::shared_ptr<UiSprite> _picture;
    int _page = 0;
    int _lastPage = 0;
    std::vector<int> _candidates;
};

/// The army's six order slots, with the description and the use limit of the order under the cursor.
class MenuScreenId48 final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "army_orders";
    static constexpr int kSlots = 6;

    explicit MenuScreenId48(ScreenId id);

    int GetCursor() const { return _cursor; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void ShowSlotRow(int row, int id, bool fixed);
    void ShowDescription(int id);
    void AfterMove();
    void Confirm();

    int _cursor = 0;
};

/// The orders that may fill the chosen slot, ten a page in two columns: those the army owns that no other of the six
/// slots holds, with the slot's own always among them.
class MenuScreenId49 final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "army_order_choice";
    static constexpr int kRows = 10;

    explicit MenuScreenId49(ScreenId id);

    /// Whether the order at that place of the id table belongs in the list for the chosen slot.
    static bool IsEntryListed(int index);
    /// Places of the id table.
    const std::vector<int>& GetList() const { return _list; }
    int GetRow() const { return _row; }
    int GetPage() const { return _page; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void FillPage(int page);
    void RefreshDescription();
    void Move(int code);
    void Confirm();

    int _row = 0;
    int _page = 0;
    int _lastPage = 0;
    std::vector<int> _list;
};

void RegisterArmyScreens(ScreenFactory& factory);

}  // namespace ember
