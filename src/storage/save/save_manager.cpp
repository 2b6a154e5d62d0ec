/*
 * Runs saving, loading and scanning as coroutines over the save store, and keeps a summary and a
 * damage mark for each slot. A request checks that nothing is under way, hands the store its work
 * and sets `manager.operation`; `Update` then steps both until it ends. Loads and scans share
 * `ReceiveGame`, which parses and checks the records before anyone uses them. Every save to a
 * player's slot carries a rising stamp, by which a scan finds the newest one again.
 */
#include "storage/save/save_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "core/game_main.h"
#include "engine/platform/errors.h"
#include "storage/device_storage.h"
#include "storage/save/save_file.h"
#include "storage/save/save_store.h"

namespace ember {
namespace {

/// Where in `_saveInfo` the stamp lies.
constexpr int kStampIndex = 0;

// The whole state of `SaveManager`, whose methods are static. `operation` doubles as the busy
// flag.
struct Manager {
    CheckedArray<std::optional<SlotSummary>, SaveManager::kSlotCount> summaries{};
    CheckedArray<bool, SaveManager::kSlotCount> damaged{};
    int lastSlot = 0;
    std::uint32_t saveCounter = 0;
    bool scanning = false;
    engine::Coroutine operation;
};

Manager manager;

SlotMemberInfo Describe(int character, const CharacterRecord& record) {
    const auto low = [](int value) { return static_cast<std::int16_t>(value); };
    return {low(character),        low(record.ResourceIndex), low(record.Gauge1Max), low(record.Gauge2Current),
            low(record.Gauge2Max), low(record.Gauge3Current), low(record.Gauge3Max), low(record.Gauge4Current),
            low(record.Gauge4Max)};
}

SlotSummary Summarise(const ProgressRecord& progress, const CharacterArray& characters) {
    SlotSummary summary;
    for (int place = 0; place < progress._memberCount; ++place) {
        const int character = progress._members[place];
        summary.Members.push_back(
            Describe(character, IsCharacter(character) ? characters[character] : CharacterRecord{}));
    }
    summary.Progress = {progress._heroName, progress._playSeconds, progress._locationIndex, progress._locationName};
    return summary;
}

void NoteUse(int slot) {
    if (slot != SaveManager::kAutoSlot) {
        manager.lastSlot = slot;
    }
}

engine::Coroutine WaitForStore() {
    while (SaveStore::IsBusy()) {
        co_await engine::NextFrame{};
    }
}

/// The records in the text that the store has just read. All of them are checked before any is used.
std::optional<SavedGame> TakeLoadedGame(int slot) {
    const std::string text = SaveStore::TakeLoadedText();
    if (!SaveStore::Succeeded()) {
        return std::nullopt;
    }
    try {
        SavedGame game = SaveFileData::FromJson(text).Restore();
        GameMain::CheckRestoredRecords(game.progress, game.characters);
        return game;
    } catch (const engine::DataError& error) {
        engine::ReportError(fmt::format("{}: {}", SaveStore::PathOf(slot).string(), error.what()));
        // The store read the file without trouble, so it has to be told that the text in it is of
        // no use.
        SaveStore::RejectLoadedText();
        return std::nullopt;
    }
}

/// Sees a load that the store has accepted through to its end.
engine::Coroutine ReceiveGame(int slot, std::optional<SavedGame>& game) {
    // `game` refers to a local of the awaiting coroutine, which stays alive because it waits for
    // this one to end.
    while (!SaveStore::IsDone()) {
        co_await engine::NextFrame{};
    }
    // The store has told of a file it could not read; a file that reads but breaks a rule is told here.
    const bool read = SaveStore::IsLoaded();
    game = TakeLoadedGame(slot);
    // Being done with the read does not mean that the store is free; the next slot's request or
    // the message must wait for that.
    co_await WaitForStore();
    if (read && !game) {
        co_await SaveStore::TellUnreadable(slot);
    }
}

// Takes the summary made at the time of the request, because the running game may change during
// the frames that the write takes. A failed save leaves the slot's old summary and mark.
engine::Coroutine FinishSave(int slot, SlotSummary summary) {
    co_await WaitForStore();
    if (SaveStore::Succeeded()) {
        manager.summaries[slot] = std::move(summary);
        manager.damaged[slot] = false;
        NoteUse(slot);
    }
}

engine::Coroutine FinishLoad(int slot) {
    std::optional<SavedGame> game;
    co_await ReceiveGame(slot, game);
    if (game) {
        // The only place where a load touches the running game; by now every record has been
        // checked.
        GameMain::ReplaceRecords(std::move(game->progress), std::move(game->characters));
        NoteUse(slot);
    } else {
        manager.summaries[slot].reset();
        manager.damaged[slot] = true;
    }
}

engine::Coroutine ScanSlots() {
    SaveStore::RemoveStrayCopies();
    manager.summaries = {};
    manager.damaged = {};
    int newestSlot = 0;
    int highestStamp = 0;
    for (int slot = 0; slot < SaveManager::kSlotCount; ++slot) {
        if (!SaveStore::FileExists(slot)) {
            // A record set aside on an earlier run stays marked until a save takes its place.
            manager.damaged[slot] = SaveStore::HasSetAside(slot);
            continue;
        }
        // A slot whose load the store turns down stays without a summary, but is not marked as
        // damaged.
        if (!SaveStore::RequestLoad(slot)) {
            continue;
        }
        std::optional<SavedGame> game;
        co_await ReceiveGame(slot, game);
        if (!game) {
            manager.damaged[slot] = true;
            continue;
        }
        manager.summaries[slot] = Summarise(game->progress, game->characters);
        const int stamp = game->progress._saveInfo[kStampIndex];
        // Only a higher stamp wins, so of equal ones the lowest slot is kept: stamps 5, 9 and 9 in
        // slots 1, 2 and 3 give slot 2. A stamp of 0 never counts, and without a higher one the
        // last slot is 0.
        if (slot != SaveManager::kAutoSlot && stamp > highestStamp) {
            newestSlot = slot;
            highestStamp = stamp;
        }
    }
    manager.lastSlot = newestSlot;
    // The next save continues from here: after a highest stamp of 9 it gets 10.
    manager.saveCounter = static_cast<std::uint32_t>(highestStamp);
    manager.scanning = false;
    GameMain::NewGame();
}

void RequireSlot(int slot) {
    if (!HasIndex(manager.summaries, slot)) {
        ThrowIndexError(slot, SaveManager::kSlotCount);
    }
}

}  // namespace

void SaveManager::Save(int slot) {
    RequireSlot(slot);
    // Asked before the counter moves, so an ignored request uses up no stamp.
    if (IsBusy()) {
        return;
    }
    ProgressRecord& progress = GameMain::Progress();
    if (slot != kAutoSlot) {
        // The stamp stops at the largest int, which every later save shares with it.
        const std::uint32_t highest = std::numeric_limits<int>::max();
        // From 2147483646 this gives 2147483647, and from there the same again, so the cast below
        // never turns negative.
        manager.saveCounter = std::min(manager.saveCounter, highest - 1) + 1;
        progress._saveInfo[kStampIndex] = static_cast<int>(manager.saveCounter);
    }
    const CharacterArray& characters = GameMain::Characters();
    // The stamp must already be in `progress` here, since `Capture` turns the records into text.
    // It throws for unsound records, before the store is asked for anything.
    if (SaveStore::RequestSave(SaveFileData::Capture(progress, characters), slot)) {
        manager.operation = FinishSave(slot, Summarise(progress, characters));
    }
}

void SaveManager::RequestLoad(int slot) {
    RequireSlot(slot);
    // The busy check comes first, so the store gets no request while another operation still
    // depends on it.
    if (!IsBusy() && SaveStore::RequestLoad(slot)) {
        manager.operation = FinishLoad(slot);
    }
}

void SaveManager::RequestScan() {
    if (!IsBusy()) {
        // Set here and not in the coroutine, so that `IsScanning` holds from the request on,
        // whenever the first step comes.
        manager.scanning = true;
        manager.operation = ScanSlots();
    }
}

bool SaveManager::IsBusy() {
    return !manager.operation.IsDone();
}

bool SaveManager::IsScanning() {
    return manager.scanning;
}

bool SaveManager::StoreSucceeded() {
    return SaveStore::Succeeded();
}

void SaveManager::Update() {
    // The store moves first, so that the operation's questions about it are answered with this
    // frame's state.
    SaveStore::Update();
    if (IsBusy()) {
        manager.operation.Step();
    }
}

const SlotSummary* SaveManager::Summary(int slot) {
    // The pointer given out leads into `manager.summaries`; a save, load, scan or reset can change
    // or clear what it points to, so it should not be kept across frames.
    const std::optional<SlotSummary>& summary = manager.summaries[slot];
    return summary ? &*summary : nullptr;
}

bool SaveManager::IsDamaged(int slot) {
    return manager.damaged[slot];
}

int SaveManager::SummaryCount() {
    // The automatic slot is counted too.
    return static_cast<int>(std::ranges::count_if(manager.summaries, &std::optional<SlotSummary>::has_value));
}

int SaveManager::LastSlot() {
    return manager.lastSlot;
}

std::uint32_t SaveManager::SaveCounter() {
    return manager.saveCounter;
}

void SaveManager::BuildSlotSummary(int slot) {
    // Unlike `Save`, a slot out of range is passed over without an exception. No file is written,
    // so the next scan replaces this summary with what the slot really holds.
    if (HasIndex(manager.summaries, slot)) {
        manager.summaries[slot] = Summarise(GameMain::Progress(), GameMain::Characters());
    }
}

int SaveManager::GetFreeSpaceMB() {
    return DeviceStorage::GetFreeSpaceMB();
}

void SaveManager::Reset() {
    // This also drops an operation under way, so nothing goes on polling the store that is reset
    // next.
    manager = {};
    SaveStore::Reset();
}

}  // namespace ember
