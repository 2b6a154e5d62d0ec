/*
 * Answers queries about a bank and passes requests to it, starting from nothing but a handle. The
 * handle is looked up in BankManager under the driver's lock, so a bank that has gone turns up as
 * null. Queries on the file's contents go through ReadFile, which tells a missing bank from one
 * whose file is not in yet. Creating a sound and asking a bank to finish act directly under the
 * lock, while stopping its sounds is queued for the update pass.
 */
#include "sound_driver/banks/bank_manager.h"
#include "sound_driver/control/controllers.h"
#include "sound_driver/control/facade.h"
#include "sound_driver/foundation/platform.h"

namespace QARN::Sd::Driver {

// The lock is held until `read` returns, so the callback must copy out whatever the caller keeps.
// On failure the callback does not run, which is why callers set their defaults first.
template <class Read>
ZohtStatus BankController::ReadFile(Read read) const {
    const auto lock = LockDriver();
    const Bank* bank = BankManager::GetBank(_handle);
    if (bank == nullptr) {
        return ZOHT_BANK_NOT_FOUND;
    }
    return bank->IsAudioFileReady() ? read(*bank) : ZOHT_BANK_NOT_READY;
}

// `sound` is overwritten in every case: without a bank it gets handle 0, and the controller's
// former handle is lost.
ZohtStatus BankController::CreateSound(SoundController& sound, int indexOrNumber, const SoundOptions& options) const {
    const auto lock = LockDriver();
    Bank* bank = BankManager::GetBank(_handle);
    ZohtHandle handle = 0;
    const ZohtStatus status = bank != nullptr ? bank->CreateSound(handle, indexOrNumber, options) : ZOHT_REFUSED;
    sound = SoundController(handle);
    return status;
}

void BankController::Destroy(bool withoutWaiting) const {
    if (const auto lock = LockDriver(); Bank* bank = BankManager::GetBank(_handle)) {
        bank->RequestFinish();
    }
    // The lock ended with the if statement, so other threads can take it during the wait. IsValid
    // looks the handle up again each round, and a bank already gone means no wait at all.
    while (!withoutWaiting && IsValid()) {
        Zoht::AwaitUpdate();
    }
}

// Only a zero handle is refused here. The status tells whether the request was queued, not whether
// a sound stopped.
ZohtStatus BankController::StopSounds(float fadeSeconds) const {
    if (_handle == 0) {
        return ZOHT_NO_HANDLE;
    }
    return ActionManager::PushAction({.kind = ActionKind::StopBankSounds, .target = _handle, .seconds = fadeSeconds});
}

bool BankController::IsValid() const {
    return GetDataType() != Bank::DataType::None;
}

bool BankController::IsReady() const {
    const auto lock = LockDriver();
    const Bank* bank = BankManager::GetBank(_handle);
    return bank != nullptr &&
           (bank->GetDataType() == Bank::DataType::Sound ? bank->IsReady() : bank->IsAudioFileReady());
}

Bank::DataType BankController::GetDataType() const {
    const auto lock = LockDriver();
    const Bank* bank = BankManager::GetBank(_handle);
    return bank != nullptr ? bank->GetDataType() : Bank::DataType::None;
}

int BankController::GetRefSoundCount() const {
    const auto lock = LockDriver();
    const Bank* bank = BankManager::GetBank(_handle);
    return bank != nullptr ? bank->RefCount() : 0;
}

ZohtStatus BankController::GetNumSounds(int& count) const {
    count = 0;
    // A streamed bank's chunks are there only once its head is in, whichever kind it is.
    return ReadFile([&](const Bank& bank) {
        if (bank.GetDataType() == Bank::DataType::Music) {
            const MabFile file = bank.GetMabFile();
            // The single-sound flag counts only from version 2 on; an older file is counted by its
            // music chunk.
            count = file.Raw().version >= 2 && file.IsSingleSound() ? 1 : file.GetMusicChunk().Count();
        } else {
            const SabFile file = bank.GetSabFile();
            count = file.IsSingleSound() ? 1 : file.GetSoundChunk().Count();
        }
        return ZOHT_OK;
    });
}

namespace {

/// A music's positional values in the places where a sound record keeps them; what a music lacks stays empty.
SABSOUNDHEADER PositionalValuesOf(const MabFile::Music& music) {
    const MAB_MUSIC_HEADER& raw = music.Raw();
    SABSOUNDHEADER record{};
    record.version = 0;
    record.soundFlags = static_cast<std::uint8_t>((music.IsPanningFixed() ? SABSOUNDHEADER::kFixedPanning : 0) |
                                                  (music.IsVolumeFixed() ? SABSOUNDHEADER::kFixedVolume : 0) |
                                                  (music.IsThirdFixed() ? SABSOUNDHEADER::kThirdFixed : 0));
    // Fields are read only from the version that has them: a version 5 music fills these four, but
    // leaves param22 at its initial value.
    if (raw.version >= 2) {
        record.param21 = raw.param0B;
        record.param28 = raw.param0C;
        record.param1C = raw.param20;
        record.param2C = raw.param24;
    }
    if (raw.version >= 11) {
        record.param22 = raw.param49;
    }
    record.playLength = music.GetPlayLength();
    return record;
}

}  // namespace

// Music numbers are resolved to an index first, so an unknown number and an unreadable entry give
// different statuses. The record is copied, and stays usable after the bank has gone.
ZohtStatus BankController::GetSoundParameters(SOUNDPARAMETERS& parameters, int indexOrNumber) const {
    parameters = {};
    return ReadFile([&](const Bank& bank) {
        if (bank.GetDataType() == Bank::DataType::Music) {
            const MabFile::MusicChunk chunk = bank.GetMabFile().GetMusicChunk();
            const int index = chunk.ResolveIndex(indexOrNumber);
            if (index < 0) {
                return ZOHT_OUT_OF_RANGE;
            }
            const MabFile::Music music = chunk.Get(index);
            if (!music) {
                return ZOHT_REFUSED;
            }
            CopyName(music.GetName(), parameters.name);
            parameters.record = PositionalValuesOf(music);
            return ZOHT_OK;
        }
        const SabFile::Sound record = bank.GetSabFile().GetSoundChunk().GetSound(indexOrNumber);
        if (!record) {
            return ZOHT_OUT_OF_RANGE;
        }
        CopyName(record.GetName(), parameters.name);
        parameters.record = record.Raw();
        return ZOHT_OK;
    });
}

// A stored 65535 comes out as -1, which is also the default, so only the status tells failure from
// that number.
ZohtStatus BankController::GetParameters(BANKPARAMETERS& parameters) const {
    parameters = {};
    return ReadFile([&](const Bank& bank) {
        const SabFile file = bank.GetSabFile();
        CopyName(file.GetName(), parameters.name);
        // The file keeps it unsigned; it is told as a signed 16-bit number.
        parameters.number = static_cast<std::int16_t>(file.GetBankNumber());
        return ZOHT_OK;
    });
}

}  // namespace QARN::Sd::Driver
