// The notices of the saves and the settings, shown in the dialog that stands over any mode.

#include "core/game_main.h"
#include "engine/scene/coroutine.h"
#include "menu/screens/dialogs/quit_confirm_screen.h"
#include "storage/save/save_manager.h"
#include "storage/save/save_store.h"

namespace ember {
namespace {

/// The notice on show; the coroutine that shows it owns it.
const QuitConfirmScreen* shownNotice = nullptr;

/// Forgets the notice however its coroutine ends, also when the store drops it half-way.
struct ShownNotice {
    explicit ShownNotice(const QuitConfirmScreen& notice) { shownNotice = &notice; }
    ~ShownNotice() { shownNotice = nullptr; }
    ShownNotice(const ShownNotice&) = delete;
    ShownNotice& operator=(const ShownNotice&) = delete;
};

engine::Coroutine PresentStorageNotice(SaveMessage message, int slot) {
    // The slot list marks what the start-up scan could not read, and tells of it when the slot is chosen.
    if (SaveManager::IsScanning()) {
        return {};
    }
    return GameMain::ShowNotice(static_cast<int>(message), slot);
}

}  // namespace

engine::Coroutine GameMain::ShowNotice(int kind, int slot) {
    QuitConfirmScreen notice(kind, slot);
    notice.Open();
    const ShownNotice shown(notice);
    while (!notice.GetResult()) {
        co_await engine::NextFrame{};
        notice.Update();
    }
    notice.Close();
}

void GameMain::InstallStorageNotices() {
    SaveStore::SetMessagePresenter(PresentStorageNotice);
}

const QuitConfirmScreen* GameMain::GetStorageNotice() {
    return shownNotice;
}

}  // namespace ember
