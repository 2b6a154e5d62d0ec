#include "storage/save/save_file_storage.h"

#include <algorithm>

#include "engine/platform/files.h"
#include "storage/save/cloud_package.h"
#include "storage/save/save_manager.h"
#include "storage/save/save_store.h"

namespace ember {
namespace fs = std::filesystem;
namespace {

/// The automatic slot stays on its own machine.
constexpr int kFirstSlot = SaveManager::kAutoSlot + 1;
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

SyncCode ResultOfError(int error) {
    const auto* row = std::ranges::find(kErrorResults, error, &ErrorResult::error);
    return row == std::end(kErrorResults) ? SyncCode::Failed : row->code;
}

bool InstallFile(int slot, ByteView contents) {
    if (!contents.empty()) {
        return engine::ReplaceFile(SaveStore::PathOf(slot), contents);
    }
    std::error_code error;
    fs::remove(SaveStore::PathOf(slot), error);
    return !error;
}

}  // namespace

void SaveFileStorage::Start(SyncCode request) {
    _code = request;
    if (request == SyncCode::CheckAvailability) {
        _operation = CheckAvailability();
    } else if (request == SyncCode::Compare) {
        _operation = Compare();
    } else if (request == SyncCode::Synchronise) {
        _operation = _cloudNewer ? Download() : Upload();
    }
}

void SaveFileStorage::Update() {
    if (IsRunning()) {
        _operation.Step();
    }
}

std::optional<Bytes> SaveFileStorage::BuildPackage() {
    std::vector<Bytes> files;
    for (int slot = kFirstSlot; slot < SaveManager::kSlotCount; ++slot) {
        std::optional<Bytes> file = SaveStore::FileExists(slot) ? engine::ReadFile(SaveStore::PathOf(slot)) : Bytes{};
        if (!file) {
            return std::nullopt;
        }
        files.push_back(std::move(*file));
    }
    return CloudPackage::Build(files);
}

bool SaveFileStorage::UnpackPackage(ByteView package) {
    const auto files = CloudPackage::Parse(package);
    if (!files) {
        return false;
    }
    int slot = kFirstSlot;
    for (const ByteView file : *files) {
        if (!InstallFile(slot++, file)) {
            return false;
        }
    }
    return true;
}

engine::Coroutine SaveFileStorage::CheckAvailability() {
    co_await _backend.WaitAvailable();
    _code = _backend.Available ? SyncCode::Available : SyncCode::Unavailable;
}

engine::Coroutine SaveFileStorage::Compare() {
    co_await _backend.IsCloudNewer(kDocumentName, GetNewestLocalTime());
    if (CheckBackendError()) {
        co_return;
    }
    _cloudNewer = _backend.CloudNewer;
    if (!_backend.Succeeded && !_hasLocalSaves) {
        _code = SyncCode::NothingToSynchronise;
    } else {
        _code = _hasLocalSaves && !_cloudNewer ? SyncCode::OfferUpload : SyncCode::OfferDownload;
    }
}

engine::Coroutine SaveFileStorage::Download() {
    if (SaveManager::GetFreeSpaceMB() <= SaveStore::kReservedSpaceMB) {
        _code = SyncCode::LowStorage;
        co_return;
    }
    co_await _backend.LoadDocument(kDocumentName);
    if (CheckBackendError()) {
        co_return;
    }
    if (!_backend.Result) {
        _code = SyncCode::NothingToSynchronise;
    } else if (!CloudPackage::Parse(*_backend.Result)) {
        _code = SyncCode::Rejected;
    } else {
        // Even after a failed write, the slots before it have changed.
        _code = UnpackPackage(*_backend.Result) ? SyncCode::Completed : SyncCode::Failed;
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
    _hasLocalSaves = false;
    for (int slot = kFirstSlot; slot < SaveManager::kSlotCount; ++slot) {
        _hasLocalSaves |= SaveStore::FileExists(slot);
        newest = std::max(newest, SaveStore::GetTimestamp(slot));
    }
    return newest;
}

bool SaveFileStorage::CheckBackendError() {
    if (_backend.ErrorCode == CloudSaveStatus::kNoError) {
        return false;
    }
    _code = ResultOfError(_backend.ErrorCode);
    return true;
}

}  // namespace ember
