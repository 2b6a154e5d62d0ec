#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/progress/progress_record.h"

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"

namespace ember {

class PartyRowsPanel;

/// The bag: four entries a page with their counts and the chosen entry's description. An entry is used on a member,
/// put away into the storage behind a red question, or swapped with another to reorder the bag.
class ItemScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "items";
    static constexpr int kRows = 4;
    static constexpr int kMemberRows = 6;

    enum class Mode { List = 0, Member = 1, WholeParty = 2, StorePrompt = 4 };

    explicit ItemScreen(ScreenId id);

    Mode GetMode() const { return _mode; }
    int GetSelectedIndex() const { return _selectedIndex; }
    int GetPage() const { return _page; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;

    void OnConfirm();
    void OnBack();
    void OnSortCommand();
    void OnPage(int step);
    void MoveListCursor(int code);
    /// The keys other than confirm, back and close, and a touch on anything but the command buttons.
    void OnMove(int code);
    void OnTouch(std::string_view name);
    void BeginUse();
    void EnterMemberChoice();
    void UseOnMember();
    /// Whether what comes off a member has a place in the bag.
    bool CanTakeBack(int item) const;
    void ShowMemberInfo();
    void EnterStoreConfirm();
    void StoreItem();
    void ReturnToList();
    void ReturnToMemberChoice();
    void Recount();
    void RefreshPage();
    void ShowDetail(int index);
    /// Says on the question's line what a use did, or why it did nothing, with the member's and the item's names.
    void ShowNotice(int message, int member, int item);
    void HideHeldNotice();
    void SetPromptVisible(bool visible);
    void SetNoticeFrameVisible(bool visible) const;
    /// The member rows with the chosen member's name and values; the values alone go with the second.
    void SetMemberPanelVisible(bool visible);
    void SetMemberInfoVisible(bool visible);
    void SetDetailVisible(bool visible) const;
    void MarkListRow();
    void MarkMemberRow();

    Mode _mode = Mode::List;
    Mode _previousMode = Mode::Member;  ///< Where the store prompt goes back to.
    int _entryCount = 0;
    int _page = 0;
    int _lastPage = 0;
    int _row = 0;
    int _selectedIndex = 0;
    bool _swapMarked = false;
    bool _heldNoticeShown = false;  ///< The store question's line tells what a use did.
    float _promptX = 0;             ///< Where the question's line stands when it is the question.
    float _promptY = 0;
    int _markedIndex = 0;
    int _rememberedIndex = 0;
    int _rememberedMember = 0;
};

/// The character kind of the guests who travel with the party but keep their skills to themselves.
inline constexpr int kGuestKind = 7;

/// Shows the member under the cursor: name, description and values, as the member screens share them.
void ShowMemberStatus(const MenuScreen& screen, int slot);

/// Puts the marker beside the row of arts or of spells when the member's points of that kind far outweigh the other
/// kind, and hides it otherwise.
void ShowSpecialisationMarker(const MenuScreen& screen, int member, std::string_view marker, std::string_view artsRow,
                              std::string_view spellsRow);

/// The party in rows with the status of the member under the cursor; the choice opens the member's own screen, which
/// the screen's number decides, and that screen reads and writes the chosen slot here on the stack.
class MemberSelectScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "member_select";
    static constexpr int kRows = 6;

    explicit MemberSelectScreen(ScreenId id);
    ~MemberSelectScreen() override;

    int GetMemberSlot() const { return _memberSlot; }
    /// Stored as it is: writers give only slots read here or stepped with `MenuManager::NextPartySlot`.
    void SetMemberSlot(int slot) { _memberSlot = slot; }
    /// One entry a party slot, 1 where that member may be chosen; the screens opened from here read it.
    std::vector<std::uint8_t>& GetSelectableSlots() { return _selectableSlots; }
    const std::vector<std::uint8_t>& GetSelectableSlots() const { return _selectableSlots; }
    /// The screen that a choice opens.
    ScreenId GetTarget() const;

private:
    void OnOpen() override;
    void OnClose() override;
    void OnUpdate() override;
    /// Those who may not be chosen here are written in red.
    void ColourRows();
    void SelectSlot();
    /// The chosen member's figure moves in its row while the others stand still.
    void MoveChosenFigure();
    void Decide();

    int _memberSlot = 0;
    std::vector<std::uint8_t> _selectableSlots;
    /// Built as the screen opens and dropped as it closes.
    std::unique_ptr<PartyRowsPanel> _partyRows;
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

/// A member's eight slots of equipment, two groups of four; a slot chosen opens the list of what may go into it.
class EquipSlotsScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "equip_slots";
    static constexpr int kSlots = 8;
    static constexpr int kSwapGroupSize = 4;

    explicit EquipSlotsScreen(ScreenId id);

    int GetSlot() const { return _slot; }
    int GetMemberSlot() const { return _memberSlot; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Refresh();
    void StepMember(int direction);
    void Back();
    /// The confirm key or a second touch: ends a swap, or opens the slot's list.
    void Decide();
    /// The other keys: the fourth starts or ends a swap, the page keys change the member.
    void Move(int code);
    /// A fixed entry cannot leave its slot: the slot refuses both a new entry and a swap.
    bool IsFixedSlot(int slot) const;
    /// Member 4's first slot bears the member's mark: it may be filled from the list, but it never trades places.
    bool IsMarkedSlot(int slot) const;
    bool Swapping() const { return _swapGroup >= 0; }
    void StartSwap();
    /// Exchanges the entries of the marked slot and the cursor's unless `exchange` is false or they are one slot.
    void EndSwap(bool exchange);

    int _memberSlot = 0;
    int _slot = 0;
    /// While swapping: the first slot of the group (0 the hands, 4 what is worn), the slot picked first, and the
    /// group's slots that cannot take part. Below 0 when not swapping.
    int _swapGroup = -1;
    int _swapMark = 0;
    std::array<bool, 4> _swapSkip{};
};

/// What may go into one slot, four a page, the slot's own entry first: choosing it takes that entry off, choosing
/// another puts it on. Whatever comes off goes back into the bag, so no choice makes or loses an item. A pane beside
/// the list compares what the entry under the cursor would give with what the slot gives now.
class MemberSlotListScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "equip_list";
    static constexpr int kRows = 4;

    explicit MemberSlotListScreen(ScreenId id);

    /// Puts the entry at that list place into the slot; false, with nothing changed, when the bag has no room for
    /// what would come off.
    bool Confirm(int index);
    /// The bag is full and what the slot holds has no copy in it, so only an entry held once may take its place.
    bool IsBagFull() const { return _bagFull; }
    const std::vector<BagEntry>& GetEntries() const { return _entries; }
    int GetSelected() const { return _selected; }
    int GetPage() const { return _page; }
    /// Before and after for the entry at that list place: the power of a hand slot's entry, or the member's two
    /// defence totals for what is worn (the second pair 0 and 0 for a hand slot).
    std::array<int, 4> CompareValues(int index) const;

private:
    void OnOpen() override;
    void OnUpdate() override;
    void FillPage();
    void MarkRow();
    /// Puts the chosen entry on, or refuses it, and goes back to the slots.
    void Decide();
    void ShowComparePane();
    /// The arrows: up and down a row, left and right a page, and the page keys.
    void Move(int code);

    int _memberSlot = 0;
    int _slot = 0;
    int _current = -1;
    int _page = 0;
    int _lastPage = 0;
    int _selected = 0;
    bool _bagFull = false;
    std::vector<BagEntry> _entries;
};

/// The first stat of a member as the worn equipment leaves it, apart from the new game's two choices: the equipment
/// screens write it into the game state as they open.
int ComputeSlotTotal(int member);

/// A person with two forms changes form by putting on, or taking off, the one entry that makes the change: the other
/// form takes the first's place in the party with its values. `before` and `after` are what the slot held.
void ChangeFormForEntry(int member, int before, int after);

void RegisterPartyScreens(ScreenFactory& factory);

}  // namespace ember
