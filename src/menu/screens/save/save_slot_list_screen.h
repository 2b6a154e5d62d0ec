#pragma once

#include <array>
#include <memory>
#include <string>

#include "menu/menu_screen.h"

namespace ember {

struct SlotProgressInfo;
struct SlotSummary;

/// The save slots, four to a page on four pages, with the summary of the chosen one. The same list serves to save,
/// to load, and to choose the finished game that a new one carries over; the two loading lists also offer the
/// automatic slot below the page.
class QuitConfirmScreen;

class SaveSlotListScreen final : public MenuScreen {
public:
    static constexpr int kPerPage = 4;
    static constexpr int kPageCount = 4;
    static constexpr int kAutoEntry = 4;
    /// The word that names the automatic slot where the numbered ones show their number.
    static constexpr int kAutoSlotMessage = 1529;
    static constexpr std::string_view kPrefab = "save_slots";
    static constexpr std::string_view kPageLabel = "val_number_Page_right";
    static constexpr std::string_view kPageCountLabel = "val_count_Pages";
    static constexpr std::string_view kCaption = "pic_none_Caption";
    static const std::array<std::string, kPerPage + 1> EntryNames;

    explicit SaveSlotListScreen(ScreenId id);
    ~SaveSlotListScreen() override;

    /// The backdrop, the caption and command buttons of that list, the page buttons and the frames.
    static void DecodeScreenSoon(ScreenId id);
    /// The saved place's name: a save keeps its place's number beside the name that the place had in the language of
    /// the save; the number names the place in the language being played, and the stored name stands in only where
    /// the number names none.
    static std::string PlaceName(const SlotProgressInfo& progress);

    /// 0 for the automatic slot, else 1-16.
    int GetSelectedSlot() const;
    int GetCursor() const { return _cursor; }
    int GetPage() const { return _page; }
    bool IsSaving() const { return GetScreenId() == ScreenId::SaveList; }
    /// The notice over the list that a damaged slot cannot be loaded, while it is up.
    const QuitConfirmScreen* GetNotice() const { return _notice.get(); }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void OnClose() override;

    void RefreshList();
    void RefreshDetails();
    void ShowMember(const SlotSummary& summary);
    void TurnPage(int step);
    /// The keys other than confirm, back and close: left and right turn the page except on the automatic entry.
    void Move(int code);
    void Confirm();
    void Back();
    void Leave();

    std::array<bool, kPerPage + 1> _hasData{};
    std::array<bool, kPerPage + 1> _isDamaged{};
    std::unique_ptr<QuitConfirmScreen> _notice;
    int _cursor = 0;
    int _page = 0;
    int _lastPage = kPageCount - 1;
};

}  // namespace ember
