#pragma once

#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "storage/device_storage.h"
#include "storage/save/save_manager.h"
#include "storage/save/save_store.h"
#include "support/new_game_test.h"
#include "support/played_game.h"

namespace ember::test {

/// A new game over an empty data folder, which notes the messages that the player would see.
class SaveTest : public NewGameTest {
protected:
    SaveTest() {
        engine::folders::SetPersistent(_folder.Path() / "not yet made");
        StartProcess();
    }

    ~SaveTest() override {
        SaveManager::Reset();
        DeviceStorage::SetVolumeQuery({});
        engine::folders::SetPersistent(_usualFolder);
        engine::ClearReportedErrors();
    }

    static void Finish() {
        for (int frame = 0; frame < 1000 && SaveManager::IsBusy(); ++frame) {
            SaveManager::Update();
        }
        ASSERT_FALSE(SaveManager::IsBusy());
    }

    /// The purse tells one save from another.
    static bool Save(int slot, int points) {
        GiveHero();
        Progress()._points = points;
        SaveManager::Save(slot);
        Finish();
        return SaveManager::StoreSucceeded();
    }

    static bool Load(int slot) {
        SaveManager::RequestLoad(slot);
        Finish();
        return SaveManager::StoreSucceeded();
    }

    void StartProcess() {
        SaveManager::Reset();
        SaveStore::SetMessagePresenter([this](SaveMessage message, int /*slot*/) {
            _messages.push_back(message);
            return Dialog();
        });
        SaveManager::RequestScan();
        Finish();
    }

    /// A load refuses a record of nobody or of nowhere, which no game that is played writes.
    static void GiveHero() { MakePlayed(Progress()); }

    static Bytes FileOf(int slot) { return engine::ReadFile(SaveStore::PathOf(slot)).value_or(Bytes{}); }
    static void SetFile(int slot, ByteView bytes) { ASSERT_TRUE(engine::ReplaceFile(SaveStore::PathOf(slot), bytes)); }

    static void SetFreeBytes(std::uint64_t free) {
        DeviceStorage::SetVolumeQuery([free] { return engine::DiskSpace{free, free}; });
    }

    engine::TemporaryFolder _folder;
    std::vector<SaveMessage> _messages;

private:
    static engine::Coroutine Dialog() { co_await engine::NextFrame{}; }

    std::filesystem::path _usualFolder = engine::folders::Persistent();
};

}  // namespace ember::test
