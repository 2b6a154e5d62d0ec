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

void RegisterPartyScreens(ScreenFactory& factory);

}  // namespace ember
