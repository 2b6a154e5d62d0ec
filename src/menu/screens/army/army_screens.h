#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"
#include "text/windows/scrolling_lines.h"
#include "text/windows/window_frame.h"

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

/// The children of the panel that the army's prompts share (screens 44, 51 and 52), by what they show.
struct ArmyPanelNames {
    static constexpr std::string_view kPrefab = "army_panel";
    /// The root's name, by which a screen finds the panel that another has made.
    static constexpr std::string_view kRoot = "ArmyPanel";
    static constexpr int kRows = 6;

    static std::string ColumnName(int column);
    static std::string ColumnTitle(int column);
    /// Numbers 0 and 1 are the columns' first, 2 and 3 their second.
    static std::string Number(int index);
    static std::string Row(int row);
    static std::string Caption(int row);
    static std::string Count(int row);
    /// The five rows' frames, then the two columns' marks.
    static std::string Widget(int index);
};

/// The panel's backdrop: it makes the shared panel and leaves every text empty and every decoration hidden.
class MenuScreenId44 final : public MenuScreen {
public:
    explicit MenuScreenId44(ScreenId id);

private:
    void OnOpen() override;
};

/// Two columns in a window, one for each side: a name, a formation and two numbers.
class MenuScreenId51 final : public MenuScreen {
public:
    explicit MenuScreenId51(ScreenId id);

    /// A character's name (message category 0) at the head of the column.
    void SetColumnName(int column, int characterMessage);
    /// A formation setting's name.
    void SetColumnTitle(int column, int value);
    void SetColumnNumbers(int column, int first, int second);

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;

    WindowFrame _frame;
};

/// Up to six choices in a window, each with an optional count, and a help line under them. The caller fills the
/// entries, updates the screen until it is done, and reads the chosen message id, or -1 when it was dismissed.
class MenuScreenId52 final : public MenuScreen {
public:
    explicit MenuScreenId52(ScreenId id);

    void SetEntry(int slot, int textId, int count);
    bool IsDone() const { return _done; }
    int GetResult() const { return _result; }
    void SetDone() { _done = true; }
    void Confirm();
    /// The help of an order.
    void ShowHelp(int id);
    int GetCursor() const { return _cursor; }
    int GetEntryCount() const { return _entryCount; }
    int GetFrameHeight() const;

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;
    void SetListVisible(bool visible);

    int _cursor = 0;
    int _result = -1;
    int _entryCount = 0;
    std::array<int, ArmyPanelNames::kRows> _entryTexts{};
    std::array<int, ArmyPanelNames::kRows> _entryCounts{};
    bool _done = false;
    WindowFrame _frame;
    HelpLineWindow _helpLine;
};

/// The host of the army's prompts: it keeps the panel's backdrop open and runs the two-column panel or the choice
/// list itself, one at a time, as a caller's mode asks. Nothing in play drives it yet.
class TapToContinueScreen final : public MenuScreen {
public:
    static constexpr int kEntries = 6;

    explicit TapToContinueScreen(ScreenId id);
    ~TapToContinueScreen() override;

    /// 0 idle; 1 the panel until a tap; 2 the panel until the back button; 3 the command buttons at once; 4 the
    /// choice list. Other values change nothing.
    void SetMode(int mode);
    bool IsIdle() const { return _state == 0; }
    void AddEntry(int position, int textId, int count);
    int GetResult() const { return _result; }
    int GetState() const { return _state; }
    int GetEntryCount() const { return _entryCount; }
    int GetEntryText(int slot) const { return _entryTexts.at(static_cast<std::size_t>(slot)); }
    MenuScreenId52* GetChoiceList() const { return _choiceList.get(); }
    MenuScreenId51* GetPanel() const { return _panel.get(); }

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;
    void ClearEntries();
    void OpenPanel();
    void ClosePanel();

    std::unique_ptr<MenuScreenId44> _backdrop;
    std::unique_ptr<MenuScreenId51> _panel;
    std::unique_ptr<MenuScreenId52> _choiceList;
    int _state = 0;
    std::array<int, kEntries> _entryTexts{};
    std::array<int, kEntries> _entryCounts{};
    int _entryCount = 0;
    int _result = -1;
};

void RegisterArmyScreens(ScreenFactory& factory);

}  // namespace ember
