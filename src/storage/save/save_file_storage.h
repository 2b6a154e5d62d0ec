#pragma once

#include <filesystem>
#include <optional>

#include "engine/scene/coroutine.h"
#include "storage/save/cloud_save_backend.h"

namespace ember {

/// What the synchroniser is doing, or how that ended. The screen has a message for each, so the values are fixed.
enum class SyncCode {
    None = 0,
    CheckAvailability = 2,
    TimedOut = 3,
    Available = 18,
    Completed = 19,
    Unavailable = 20,  ///< Also an upload that failed.
    Synchronise = 21,
    Refused = 22,
    Rejected = 23,  ///< The downloaded package was damaged.
    Failed = 24,
    OfferUpload = 25,
    OfferDownload = 26,
    NothingToSynchronise = 27,
    Compare = 28,
    CloudFull = 29,
    LowStorage = 30,
};

/// Keeps a copy of the player's slots in one cloud document. A screen starts `CheckAvailability`, then `Compare`, and
/// then `Synchronise`, which copies in the direction that the comparison found.
class SaveFileStorage {
public:
    static constexpr const char* kDocumentName = "emberroad.saves";

    SaveFileStorage() = default;
    ~SaveFileStorage();
    SaveFileStorage(const SaveFileStorage&) = delete;
    SaveFileStorage& operator=(const SaveFileStorage&) = delete;

    /// Replaces the operation under way. A code that is no request starts nothing. The system's activity indicator
    /// shows from the start of an operation to its end.
    void Start(SyncCode request);
    /// Once a frame.
    void Update();
    /// The request while it runs, and then its result.
    SyncCode GetCode() const { return _code; }
    bool IsRunning() const { return !_operation.IsDone(); }

    /// Slots 1 to 16. Nothing when one of their files cannot be read, since it would pass for an empty slot.
    static std::optional<Bytes> BuildPackage();
    /// Whether the package is whole and every file in it loads as a save.
    static bool IsSoundPackage(ByteView package);
    /// Touches no slot unless the whole package is sound and every file of it has been written beside its slot;
    /// then replaces the slots together.
    static bool UnpackPackage(ByteView package);

private:
    static constexpr int kIndicatorStyle = 0;

    void StartOperation(engine::Coroutine operation);
    engine::Coroutine CheckAvailability();
    engine::Coroutine Compare();
    engine::Coroutine Download();
    engine::Coroutine Upload();

    std::filesystem::file_time_type GetNewestLocalTime();
    /// Takes the backend's error, if there is one, as the result.
    bool CheckBackendError();

    CloudSaveBackend _backend;
    engine::Coroutine _operation;
    bool _cloudNewer = false;
    bool _hasLocalSaves = false;
    SyncCode _code = SyncCode::None;
};

}  // namespace ember
