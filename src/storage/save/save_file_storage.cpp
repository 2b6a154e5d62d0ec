/*
 * Synchronises the player's slots with one cloud document, and guards the local files while doing
 * so. `Start` picks a coroutine, `Update` steps it, and `_code` turns from the request into the
 * result. `Compare` leaves `_cloudNewer` behind, from which a later `Synchronise` takes its
 * direction. A download is checked in full, staged beside the slots and only then renamed into
 * place. An upload packs the slot files as they are.
 */
#include "storage/save/save_file_storage.h"

#include <algorithm>

#include "core/game_main.h"
#include "engine/app/screen.h"
#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "storage/save/cloud_package.h"
#include "storage/save/save_file.h"
#include "storage/save/save_manager.h"
#include "storage/save/save_store.h"

namespace ember {
namespace fs = std::filesystem;
namespace {

/// The automatic slot stays on its own machine.
constexpr int kFirstSlot = SaveManager::kAutoSlot + 1;
// The place in a package decides the slot: file 0 belongs to slot 1 and file 15 to slot 16.
static_assert(kFirstSlot + CloudPackage::kFileCount == SaveManager::kSlotCount);

struct ErrorResult {
    int error;
    SyncCode code;
};

constexpr ErrorResult kErrorResults[] = {{CloudSaveStatus::kUnavailable, SyncCode::Unavailable},
                                         {408, SyncCode::TimedOut},
                                         {-11, SyncCode::CloudFull},
                                         {-10, SyncCode::Refused},
                                         {-2, SyncCode::Rejected},
                                         {CloudSaveStatus::kOtherError, SyncCode::Failed}};

// An error without a row counts as `Failed`.
SyncCode ResultOfError(int error) {
    const auto* row = std::ranges::find(kErrorResults, error, &ErrorResult::error);
    return row == std::end(kErrorResults) ? SyncCode::Failed : row->code;
}

/// Whether the bytes are a save that would load: its text, its records and the rules of play.
bool ReadsAsSave(ByteView file) {
    const std::optional<std::string> text = DecodeSaveFile(file);
    if (!text) {
        return false;
    }
    try {
        const SavedGame game = SaveFileData::FromJson(*text).Restore();
        GameMain::CheckRestoredRecords(game.progress, game.characters);
        return true;
    } catch (const engine::DataError& error) {
        engine::ReportError(std::string("a downloaded save is refused: ") + error.what());
        return false;
    }
}

fs::path IncomingPath(int slot) {
    // Extending the slot's own path keeps the staged file in the same folder, which the rename in
    // `InstallStagedFiles` depends on.
    return SaveStore::PathOf(slot).string() + ".incoming";
}

void RemoveIncoming() {
    for (int slot = kFirstSlot; slot < SaveManager::kSlotCount; ++slot) {
        std::error_code ignored;
        fs::remove(IncomingPath(slot), ignored);
    }
}

/// Writes every file of the package beside its slot, and reports whether all were written.
bool StageFiles(std::span<const ByteView> files) {
    int slot = kFirstSlot;
    for (const ByteView file : files) {
        // An empty file stages nothing, but its slot is still counted, so that the files after it
        // keep their places.
        if (!file.empty() && !engine::ReplaceFile(IncomingPath(slot), file)) {
            RemoveIncoming();
            return false;
        }
        ++slot;
    }
    return true;
}

/// Puts the staged files in their slots' places, and empties the slots that the package holds none for. A rename
/// within one folder does not fail for want of room, so once the files are staged the slots change together.
bool InstallStagedFiles(std::span<const ByteView> files) {
    bool installed = true;
    int slot = kFirstSlot;
    for (const ByteView file : files) {
        std::error_code error;
        if (file.empty()) {
            // Removing a file that is not there sets no error, so a slot that was already empty
            // counts as installed.
            fs::remove(SaveStore::PathOf(slot), error);
        } else {
            fs::rename(IncomingPath(slot), SaveStore::PathOf(slot), error);
        }
        // One failure does not end the loop; the remaining slots are still brought up to date.
        installed &= !error;
        ++slot;
    }
    return installed;
}

}  // namespace

SaveFileStorage::~SaveFileStorage() {
    // An operation dropped midway never reaches the end of `Update`, so the indicator has to be
    // stopped here.
    if (IsRunning()) {
        engine::ActivityIndicator::Stop();
    }
}

void SaveFileStorage::Start(SyncCode request) {
    _code = request;
    if (request == SyncCode::CheckAvailability) {
        StartOperation(CheckAvailability());
    } else if (request == SyncCode::Compare) {
        StartOperation(Compare());
    } else if (request == SyncCode::Synchronise) {
        // `_cloudNewer` starts as false, so without a comparison before it this uploads.
        StartOperation(_cloudNewer ? Download() : Upload());
    }
}

void SaveFileStorage::StartOperation(engine::Coroutine operation) {
    engine::ActivityIndicator::SetStyle(kIndicatorStyle);
    engine::ActivityIndicator::Start();
    _operation = std::move(operation);
}

void SaveFileStorage::Update() {
    if (!IsRunning()) {
        return;
    }
    try {
        _operation.Step();
    } catch (...) {
        // The exception skips the check below, so the indicator is stopped before it is passed on.
        engine::ActivityIndicator::Stop();
        throw;
    }
    if (!IsRunning()) {
        engine::ActivityIndicator::Stop();
        _operation = {};
    }
}

std::optional<Bytes> SaveFileStorage::BuildPackage() {
    std::vector<Bytes> files;
    for (int slot = kFirstSlot; slot < SaveManager::kSlotCount; ++slot) {
        // No file gives empty bytes, which the package keeps as an empty slot. A file that exists
        // but cannot be read gives nothing and ends the build, or a later download would delete
        // that slot elsewhere.
        std::optional<Bytes> file = SaveStore::FileExists(slot) ? engine::ReadFile(SaveStore::PathOf(slot)) : Bytes{};
        if (!file) {
            return std::nullopt;
        }
        files.push_back(std::move(*file));
    }
    return CloudPackage::Build(files);
}

bool SaveFileStorage::IsSoundPackage(ByteView package) {
    const auto files = CloudPackage::Parse(package);
    return files && std::ranges::all_of(*files, [](ByteView file) { return file.empty() || ReadsAsSave(file); });
}

bool SaveFileStorage::UnpackPackage(ByteView package) {
    if (!IsSoundPackage(package)) {
        return false;
    }
    // The check above returns only a verdict, so the package is parsed again for its views; this
    // cannot fail once the check has passed.
    const auto files = CloudPackage::Parse(package);
    return StageFiles(*files) && InstallStagedFiles(*files);
}

engine::Coroutine SaveFileStorage::CheckAvailability() {
    co_await _backend.WaitAvailable();
    _code = _backend.Available ? SyncCode::Available : SyncCode::Unavailable;
}

engine::Coroutine SaveFileStorage::Compare() {
    // Working out the argument also sets `_hasLocalSaves`, which the choice below reads.
    co_await _backend.IsCloudNewer(kDocumentName, GetNewestLocalTime());
    if (CheckBackendError()) {
        co_return;
    }
    _cloudNewer = _backend.CloudNewer;
    // No success and no error means that the cloud has no document. With local saves that leads to
    // an upload, and without them there is nothing to copy either way.
    if (!_backend.Succeeded && !_hasLocalSaves) {
        _code = SyncCode::NothingToSynchronise;
    } else {
        _code = _hasLocalSaves && !_cloudNewer ? SyncCode::OfferUpload : SyncCode::OfferDownload;
    }
}

engine::Coroutine SaveFileStorage::Download() {
    // Room is checked first, so a full device does not fetch a document that it could not store.
    if (const SaveStore::Room room = SaveStore::CheckRoom(); room != SaveStore::Room::Enough) {
        _code = room == SaveStore::Room::TooLittle ? SyncCode::LowStorage : SyncCode::Failed;
        co_return;
    }
    co_await _backend.LoadDocument(kDocumentName);
    if (CheckBackendError()) {
        co_return;
    }
    // No error and no result: the document does not exist.
    if (!_backend.Result) {
        _code = SyncCode::NothingToSynchronise;
    } else if (!IsSoundPackage(*_backend.Result)) {
        _code = SyncCode::Rejected;
    } else {
        _code = UnpackPackage(*_backend.Result) ? SyncCode::Completed : SyncCode::Failed;
        // Requested after a failure too, since some slots may already have changed. The scan ends
        // in a new game, so the running one does not survive a download.
        SaveManager::RequestScan();
    }
    _backend.ClearResult();
}

engine::Coroutine SaveFileStorage::Upload() {
    std::optional<Bytes> package = BuildPackage();
    if (!package) {
        _code = SyncCode::Failed;
        co_return;
    }
    co_await _backend.SaveDocument(kDocumentName, std::move(*package));
    if (!CheckBackendError()) {
        _code = _backend.Succeeded ? SyncCode::Completed : SyncCode::Unavailable;
    }
}

fs::file_time_type SaveFileStorage::GetNewestLocalTime() {
    fs::file_time_type newest = fs::file_time_type::min();
    // Cleared first, so that saves deleted since the last comparison no longer count.
    _hasLocalSaves = false;
    for (int slot = kFirstSlot; slot < SaveManager::kSlotCount; ++slot) {
        _hasLocalSaves |= SaveStore::FileExists(slot);
        newest = std::max(newest, SaveStore::GetTimestamp(slot));
    }
    return newest;
}

bool SaveFileStorage::CheckBackendError() {
    // A missing document passes as no error, so callers must still look at `Succeeded` or
    // `Result`.
    if (_backend.ErrorCode == CloudSaveStatus::kNoError) {
        return false;
    }
    _code = ResultOfError(_backend.ErrorCode);
    return true;
}

}  // namespace ember
