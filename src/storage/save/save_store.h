#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/scene/coroutine.h"

namespace ember {

struct SaveFileData;

/// What the store may have to tell the player. The values are the ids of the dialog's screens.
enum class SaveMessage {
    LowStorage = 110,
    UnreadableSlot = 111,
    UnreadableAutoSlot = 112,
    /// The folder refused the file: read-only, out of entries or failing.
    UnwrittenSlot = 114,
    UnwrittenAutoSlot = 115,
};

/// Writes and reads the slots' files for the save manager. A request is carried out by later calls of `Update`, and
/// another is refused until it is over. A file is only ever replaced whole, and never deleted for being unreadable.
class SaveStore {
public:
    /// Shows a message about a slot, and finishes when the player has dismissed it.
    using MessagePresenter = std::function<engine::Coroutine(SaveMessage message, int slot)>;

    /// A save or a download needs more free space than this.
    static constexpr int kReservedSpaceMB = 10;

    enum class Room { Enough, TooLittle, Unwritable };
    /// Whether a save or a download may go on. Where the disk is low on space the folder is tried, so that one that
    /// takes no file at all, read-only or in the way, is told as what it is (and logged with the system's reason), not
    /// as full.
    static Room CheckRoom();

    static bool RequestSave(const SaveFileData& data, int slot);
    static bool RequestLoad(int slot);
    static void Update();

    static bool IsBusy();
    /// The text is ready, or the request has failed.
    static bool IsDone();
    /// The outcome stays until the next request.
    static bool Succeeded();
    static bool Failed();

    /// Ends a load. Empty unless the text is ready.
    static std::string TakeLoadedText();
    /// Whether a load has its text ready, not yet taken.
    static bool IsLoaded();
    /// Turns the success of a load into a failure, when its text proves not to be a save.
    static void RejectLoadedText();
    /// Tells the player that the slot's record could not be read, through the presenter.
    static engine::Coroutine TellUnreadable(int slot);

    static std::filesystem::path Folder();
    static std::filesystem::path PathOf(int slot);
    static bool FileExists(int slot);
    /// Whether a record of the slot that could not be read has been set aside.
    static bool HasSetAside(int slot);
    /// The earliest time there is, for a slot without a file.
    static std::filesystem::file_time_type GetTimestamp(int slot);
    static void DeleteAll();
    /// Removes the half-written copies that a write cut short by the end of the process leaves beside the slots.
    static void RemoveStrayCopies();

    /// Without a presenter, a message counts as dismissed at once.
    static void SetMessagePresenter(MessagePresenter presenter);
    /// Drops the request under way and the presenter.
    static void Reset();
};

}  // namespace ember
