#pragma once

#include "sound/sound_player.h"

namespace ember {

/// Keeps the bytes of destroyed banks until the driver has let go of them. Waiting for that instead would cost up to
/// five of the driver's passes, which is three frames.
class RetiredBanks {
public:
    /// Asks the driver to destroy the bank.
    static void Add(ZohtHandle bank, BankBytes bytes);
    /// Frees the bytes of the banks that have gone.
    static void Collect();
    static int Count();
};

}  // namespace ember
