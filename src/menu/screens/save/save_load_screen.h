#pragma once

#include <memory>

#include "menu/menu_screen.h"

namespace ember {

class PartyRowsPanel;
struct SlotSummary;

/// The question that follows the choice of a slot: save the running game into it, load it and play on, or load it as
/// the finished game that a new one carries over. It reads the slot from the list beneath it.
class SaveLoadScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "save_confirm";
    static constexpr std::string_view kYes = "msg_system_53_Yes_center";
    static constexpr std::string_view kNo = "msg_system_54_No_center";

    explicit SaveLoadScreen(ScreenId id);
    ~SaveLoadScreen() override;

    int GetSlot() const { return _slot; }
    int GetCursor() const { return _cursor; }
    bool IsWaiting() const { return _waiting; }

private:
    void OnOpen() override;
    void OnUpdate() override;

    /// The slot's place, leader and number, or the word that it is empty.
    void ShowSummary();
    void Confirm();
    void Cancel();
    void Leave();
    void Finish();

    int _slot = 0;
    const SlotSummary* _summary = nullptr;
    int _cursor = 0;
    bool _waiting = false;
    /// Counts down while the screen says that the journey was kept, before the menu comes back; -1 otherwise.
    int _keptFrames = -1;
    /// The party that the slot holds.
    std::unique_ptr<PartyRowsPanel> _partyRows;
};

}  // namespace ember
