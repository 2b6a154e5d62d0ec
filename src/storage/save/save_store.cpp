/*
 * Carries out one save or load at a time as a coroutine that later calls of Update step forward.
 * RequestSave and RequestLoad build the worker and hand it to Begin, and the worker leaves its
 * outcome in the one file-level store. A finished save ends at Succeeded, while a load stops at
 * Loaded and keeps the store busy until TakeLoadedText or RejectLoadedText settles it. Update has
 * to be called once more after the outcome, since that call is what frees the store for the next
 * request.
 */
#include "storage/save/save_store.h"

#include <fmt/format.h>

#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "storage/save/save_file.h"
#include "storage/save/save_manager.h"

namespace ember {
namespace fs = std::filesystem;
namespace {

enum class StoreState { Idle, Working, Loaded, Succeeded, Failed };

struct Store {
    StoreState state = StoreState::Idle;
    bool busy = false;
    engine::Coroutine worker;
    std::string loadedText;
    SaveStore::MessagePresenter presenter;
};

Store store;

engine::Coroutine FailWithMessage(SaveMessage message, int slot) {
    if (store.presenter) {
        // Failed is set only once the player has dismissed the message, so the store stays busy
        // while the dialog is up.
        co_await store.presenter(message, slot);
    }
    store.state = StoreState::Failed;
}

/// Keeps a malformed file for whoever can mend it, under a name that no earlier one has.
void SetAside(const fs::path& file) {
    std::error_code error;
    fs::path aside = file.string() + ".damaged";
    // The names tried are .damaged, .damaged2, .damaged3 and so on. A failing exists gives false,
    // which ends the search, and a failing rename leaves the file where it was.
    for (int number = 2; fs::exists(aside, error); ++number) {
        aside = fmt::format("{}.damaged{}", file.string(), number);
    }
    fs::rename(file, aside, error);
}

// The text is taken by value because the coroutine goes on after RequestSave has returned, when a
// reference to its JSON would dangle.
engine::Coroutine WriteSlot(std::string text, int slot) {
    const SaveStore::Room room = SaveStore::CheckRoom();
    if (room == SaveStore::Room::TooLittle) {
        co_await FailWithMessage(SaveMessage::LowStorage, slot);
        co_return;
    }
    const fs::path file = SaveStore::PathOf(slot);
    // An Unwritable folder skips the write and ends in the same message as a write that failed.
    if (room == SaveStore::Room::Unwritable || !engine::ReplaceFile(file, EncodeSaveFile(text))) {
        engine::ReportHandledProblem("cannot write " + file.string());
        const SaveMessage message =
            slot == SaveManager::kAutoSlot ? SaveMessage::UnwrittenAutoSlot : SaveMessage::UnwrittenSlot;
        co_await FailWithMessage(message, slot);
        co_return;
    }
    store.state = StoreState::Succeeded;
}

SaveMessage UnreadableMessage(int slot) {
    return slot == SaveManager::kAutoSlot ? SaveMessage::UnreadableAutoSlot : SaveMessage::UnreadableSlot;
}

engine::Coroutine ReadSlot(int slot) {
    if (!SaveStore::FileExists(slot)) {
        store.state = StoreState::Failed;
        co_return;
    }
    const fs::path file = SaveStore::PathOf(slot);
    // A file that was read but would not decode is set aside; one that could not be read at all
    // stays in place. Both end in the same message.
    if (const std::optional<Bytes> bytes = engine::ReadFile(file)) {
        if (std::optional<std::string> text = DecodeSaveFile(*bytes)) {
            store.loadedText = std::move(*text);
            store.state = StoreState::Loaded;
            co_return;
        }
        SetAside(file);
    }
    co_await FailWithMessage(UnreadableMessage(slot), slot);
}

bool Begin(engine::Coroutine worker) {
    // Tests busy and not the state, so a request made after an outcome but before the next Update
    // is still refused, and its worker is dropped.
    if (store.busy) {
        return false;
    }
    store.worker = std::move(worker);
    store.busy = true;
    store.state = StoreState::Working;
    return true;
}

}  // namespace

SaveStore::Room SaveStore::CheckRoom() {
    // Exactly kReservedSpaceMB is not enough: with 10 MB free the folder is tried, and the answer
    // is TooLittle if it can be written in.
    if (SaveManager::GetFreeSpaceMB() > kReservedSpaceMB) {
        return Room::Enough;
    }
    if (const std::optional<std::string> reason = engine::WhyCannotWriteIn(Folder())) {
        engine::ReportHandledProblem(fmt::format("cannot write in {}: {}", Folder().string(), *reason));
        return Room::Unwritable;
    }
    return Room::TooLittle;
}

bool SaveStore::RequestSave(const SaveFileData& data, int slot) {
    return Begin(WriteSlot(data.ToJson(), slot));
}

bool SaveStore::RequestLoad(int slot) {
    return Begin(ReadSlot(slot));
}

void SaveStore::Update() {
    if (Succeeded() || Failed()) {
        store.busy = false;
    } else if (store.state == StoreState::Working && store.worker.IsDone()) {
        // The worker was ended by an error, in the dialog most likely.
        store.state = StoreState::Failed;
    } else if (store.state == StoreState::Working) {
        store.worker.Step();
    }
}

bool SaveStore::IsBusy() {
    return store.busy;
}

bool SaveStore::IsDone() {
    // A save that succeeded does not count here; Succeeded tells of it.
    return store.state == StoreState::Loaded || Failed();
}

bool SaveStore::Succeeded() {
    return store.state == StoreState::Succeeded;
}

bool SaveStore::Failed() {
    return store.state == StoreState::Failed;
}

std::string SaveStore::TakeLoadedText() {
    if (store.state != StoreState::Loaded) {
        return {};
    }
    // Leaving Loaded is what lets the next Update free the store.
    store.state = StoreState::Succeeded;
    return std::move(store.loadedText);
}

bool SaveStore::IsLoaded() {
    return store.state == StoreState::Loaded;
}

void SaveStore::RejectLoadedText() {
    store.state = StoreState::Failed;
}

engine::Coroutine SaveStore::TellUnreadable(int slot) {
    if (store.presenter) {
        co_await store.presenter(UnreadableMessage(slot), slot);
    }
}

fs::path SaveStore::Folder() {
    return engine::folders::Persistent() / "saves";
}

fs::path SaveStore::PathOf(int slot) {
    return Folder() / fmt::format("slot{}", slot);
}

bool SaveStore::HasSetAside(int slot) {
    std::error_code ignored;
    // SetAside tries this unnumbered name first, so the numbered ones are not looked at.
    return fs::exists(PathOf(slot).string() + ".damaged", ignored);
}

bool SaveStore::FileExists(int slot) {
    std::error_code ignored;
    return fs::exists(PathOf(slot), ignored);
}

fs::file_time_type SaveStore::GetTimestamp(int slot) {
    std::error_code error;
    const fs::file_time_type time = fs::last_write_time(PathOf(slot), error);
    return error ? fs::file_time_type::min() : time;
}

// Copies that were set aside stay.
void SaveStore::DeleteAll() {
    for (int slot = 0; slot < SaveManager::kSlotCount; ++slot) {
        std::error_code ignored;
        fs::remove(PathOf(slot), ignored);
    }
}

void SaveStore::RemoveStrayCopies() {
    for (int slot = 0; slot < SaveManager::kSlotCount; ++slot) {
        std::error_code ignored;
        fs::remove(PathOf(slot).string() + ".tmp", ignored);
        fs::remove(PathOf(slot).string() + ".incoming", ignored);
    }
}

void SaveStore::SetMessagePresenter(MessagePresenter presenter) {
    store.presenter = std::move(presenter);
}

void SaveStore::Reset() {
    store = {};
}

}  // namespace ember
