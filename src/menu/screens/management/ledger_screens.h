#pragma once

#include <array>
#include <string>
#include <vector>

#include "menu/screen_factory.h"
#include "menu/screens/management/trade_screen.h"

namespace ember {

/// A ledger page that lists things a page at a time: the cells, the cursor and the page, and the commands that every
/// such page answers. The pages say what a cell shows, what the one under the cursor tells, and what decide does.
class LedgerListScreen : public TradeScreen {
public:
    int GetCount() const { return static_cast<int>(_items.size()); }
    int GetPage() const { return _page; }
    int GetCursor() const { return _cursor; }
    int GetSelectedIndex() const { return _cursor + _page * _perPage; }
    void SetSelectedIndex(int index);
    const std::vector<int>& GetItems() const { return _items; }

protected:
    LedgerListScreen(ScreenId id, std::string_view prefab, std::string_view cellPrefix, int perPage, int columns,
                     int moveFlags);

    void OnOpen() override;
    void OnUpdate() override;

    virtual void ShowCell(int cell, int item) = 0;
    virtual void HideCell(int /*cell*/) {}
    virtual void ShowDetails(int /*item*/) {}
    virtual void Decide() {}
    /// Puts the page's figures after their captions, first thing on every opening.
    virtual void LayOutFigures() {}
    virtual int Title() const = 0;
    /// The command buttons: close, confirm and back.
    virtual std::array<int, 3> Buttons() const { return {1, 0, 3}; }
    /// The ledger's own ornament under the frame, lower down, in place of the lists' usual one.
    virtual bool WearsLedgerFooter() const { return false; }

    std::string CellName(int cell) const;
    int Selected() const;
    void ShowPage();
    /// The page turners stand only where there is more than one page.
    void ShowPageButtons() const;
    void Refresh();
    void Move(int code);
    /// One page on or back, round from the last to the first, with the move cue even on a single page.
    void TurnPage(int direction);

    std::vector<int> _items;

private:
    std::string _cellPrefix;
    int _perPage;
    int _columns;
    int _moveFlags;
    int _cursor = 0;
    int _page = 0;
};

/// The trader's holdings (84), five to a page, with each one's worth and guild seals.
class ManagementGameScreen84 final : public LedgerListScreen {
public:
    explicit ManagementGameScreen84(ScreenId id);
    int get_SelectedIndex() const { return GetSelectedIndex(); }
    void set_SelectedIndex(int index) { SetSelectedIndex(index); }

private:
    void ShowCell(int cell, int item) override;
    void HideCell(int cell) override;
    void ShowDetails(int item) override;
    void Decide() override;
    void LayOutFigures() override;
    int Title() const override { return 965; }
    bool WearsLedgerFooter() const override { return true; }
    std::array<int, 3> Buttons() const override { return {1, 4, 3}; }
};

/// One holding of the trader's at a time (85), paged through all of them.
class ManagementGameScreen85 final : public TradeScreen {
public:
    explicit ManagementGameScreen85(ScreenId id);
    int GetPosition() const { return _position; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Refresh();

    std::vector<int> _entries;
    int _position = 0;
};

/// The guilds that the trader has joined (86), ten to a page.
class ManagementGameScreen86 final : public LedgerListScreen {
public:
    explicit ManagementGameScreen86(ScreenId id);
    int get_SelectedIndex() const { return GetSelectedIndex(); }
    void set_SelectedIndex(int index) { SetSelectedIndex(index); }

private:
    void ShowCell(int cell, int item) override;
    void ShowDetails(int item) override;
    void Decide() override;
    void LayOutFigures() override;
    int Title() const override { return 966; }
    std::array<int, 3> Buttons() const override { return {1, 4, 3}; }
};

/// One guild at a time (87): its members of the trader's, its bonus, its score and what it is.
class ManagementGameScreen87 final : public TradeScreen {
public:
    explicit ManagementGameScreen87(ScreenId id);
    int GetIndex() const { return _index; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void ShowGroup();

    std::vector<int> _groups;
    int _index = 0;
};

/// The ploys the trader has learned (88), eight to a page, with what each does and its price.
class ManagementGameScreen88 final : public LedgerListScreen {
public:
    explicit ManagementGameScreen88(ScreenId id);

private:
    void ShowCell(int cell, int item) override;
    void ShowDetails(int item) override;
    void LayOutFigures() override;
    int Title() const override { return 967; }
};

/// The trades of the trader's holdings (90), four to a page.
class ManagementGameScreen90 final : public LedgerListScreen {
public:
    explicit ManagementGameScreen90(ScreenId id);

private:
    void ShowCell(int cell, int item) override;
    void HideCell(int cell) override;
    void ShowDetails(int item) override;
    int Title() const override { return 969; }
};

/// The partners that the trader's holdings deal with (91), eight to a page, with what they bring.
class ManagementGameScreen91 final : public LedgerListScreen {
public:
    explicit ManagementGameScreen91(ScreenId id);

private:
    void OnOpen() override;
    void OnClose() override;
    void ShowCell(int cell, int item) override;
    void HideCell(int cell) override;
    void ShowDetails(int item) override;
    int Title() const override { return 970; }
    bool WearsLedgerFooter() const override { return true; }

    std::vector<int> _sums;
};

/// The holdings for sale and the fresh offers (94), ten to a page; switch turns from one list to the other.
class ManagementGameScreen94 final : public LedgerListScreen {
public:
    explicit ManagementGameScreen94(ScreenId id);
    bool IsShowingListings() const { return _showList0; }

private:
    void OnOpen() override;
    /// The rows are no choices: the keys turn the pages, and the fourth key or the confirm button changes the list.
    void OnUpdate() override;
    void ShowCell(int cell, int item) override;
    void Decide() override;
    int Title() const override { return 1025; }
    bool WearsLedgerFooter() const override { return true; }
    std::array<int, 3> Buttons() const override;
    void LoadList();
    /// The shown list's mark, captions, count and total.
    void ShowList();

    bool _showList0 = false;
    bool _list0NotEmpty = false;
    bool _list1NotEmpty = false;
};

/// The companion to stand in the ledger beside the trader (95), ten figures to a page.
class ManagementGameScreen95 final : public LedgerListScreen {
public:
    explicit ManagementGameScreen95(ScreenId id);

private:
    void ShowCell(int cell, int item) override;
    void Decide() override;
    int Title() const override { return 1026; }
    bool WearsLedgerFooter() const override { return true; }
    std::array<int, 3> Buttons() const override { return {1, 4, 3}; }
};

void RegisterLedgerScreens(ScreenFactory& factory);

}  // namespace ember
