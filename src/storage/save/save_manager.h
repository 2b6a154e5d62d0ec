#pragma once

#include <cstdint>

#include "storage/save/slot_summary.h"

namespace ember {

/// Turns the running game into saves and back, and knows what each slot holds. One operation runs at a time, over
/// several frames; a request made meanwhile is ignored, so callers poll `IsBusy`.
class SaveManager {
public:
    static constexpr int kSlotCount = 17;
    /// The slot that the game saves to by itself. The others are the player's.
    static constexpr int kAutoSlot = 0;

    static void Save(int slot);
    /// A load that fails leaves the running game as it was.
    static void RequestLoad(int slot);
    /// Reads every slot to build the summaries and find the newest save, and then begins a new game.
    static void RequestScan();
    static bool IsBusy();
    /// While the slots are read at start-up. What the scan cannot read is marked, not told.
    static bool IsScanning();
    /// Whether the last save or load went well.
    static bool StoreSucceeded();

    /// Advances the operation under way. Once a frame.
    static void Update();

    /// Null for a slot without a readable save.
    static const SlotSummary* Summary(int slot);
    /// Whether the slot held a save that could not be read, and that has been set aside; until a save replaces it.
    static bool IsDamaged(int slot);
    static int SummaryCount();
    /// The player's slot that was used last, or 0 when there is none.
    static int LastSlot();
    static std::uint32_t SaveCounter();
    /// Describes the running game as the content of a slot.
    static void BuildSlotSummary(int slot);

    static int GetFreeSpaceMB();

    /// Forgets everything, as at the start of the process. The files stay.
    static void Reset();
};

}  // namespace ember
