#pragma once

#include <array>
#include <string>

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"

namespace ember {

/// The bag: four entries a page with their counts and the chosen entry's description. An entry is used on a member,
/// put away into the storage behind a red question, or swapped with another to reorder the bag.
class ItemScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "items";
    static constexpr int kRows = 4;
    static constexpr int kMemberRows = 6;

    enum class Mode { List = 0, Member = 1, StorePrompt = 4 };

    explicit ItemScreen(ScreenId id);

    Mode GetMode() const { return _mode; }
    int GetSelectedIndex() const { return _selectedIndex; }
    int GetPage() const { return _page; }
    bool IsSwapMarked() const { return _swapMarked; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;

    void OnConfirm();
    void OnBack();
    void OnSortCommand();
    void OnPage(int step);
    void MoveListCursor(int code);
    void BeginUse();
    void UseOnMember();
    void EnterStoreConfirm();
    void StoreItem();
    void ReturnToList();
    void ReturnToMemberChoice();
    void Recount();
    void RefreshPage();
    void ShowDetail(int index);
    void SetPromptVisible(bool visible);
    void SetMemberPanelVisible(bool visible);
    void MarkListRow();
    void MarkMemberRow();

    Mode _mode = Mode::List;
    int _entryCount = 0;
    int _page = 0;
    int _lastPage = 0;
    int _row = 0;
    int _selectedIndex = 0;
    bool _swapMarked = false;
    int _markedIndex = 0;
    int _rememberedIndex = 0;
    int _rememberedMember = 0;
};

/// Shows the member under the cursor: name, description and values, as the member screens share them.
void ShowMemberStatus(const MenuScreen& screen, int slot);

/// The party in rows with the status of the member under the cursor; the choice opens the member's own screen, which
/// the screen's number decides, and that screen reads and writes the chosen slot here on the stack.
class MemberSelectScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "member_select";
    static constexpr int kRows = 6;

    explicit MemberSelectScreen(ScreenId id);

    int GetMemberSlot() const { return _memberSlot; }
    void SetMemberSlot(int slot) { _memberSlot = slot; }
    /// The screen that a choice opens.
    ScreenId GetTarget() const;

private:
    void OnOpen() override;
    void OnUpdate() override;
    void SelectSlot();
    void Decide();

    int _memberSlot = 0;
};

/// One member's values, paging through the party; back hands the member last shown to the selection below.
class StatusScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "member_status";

    explicit StatusScreen(ScreenId id);

    int GetSlot() const { return _slot; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Step(int direction);
    void Back();

    int _slot = 0;
};

void RegisterPartyScreens(ScreenFactory& factory);

}  // namespace ember
