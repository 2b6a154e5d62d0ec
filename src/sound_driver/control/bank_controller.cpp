#include "sound_driver/banks/bank_manager.h"
#include "sound_driver/control/controllers.h"
#include "sound_driver/control/facade.h"
#include "sound_driver/foundation/platform.h"

namespace QARN::Sd::Driver {

template <class Read>
ZohtStatus BankController::ReadFile(Read read) const {
    const auto lock = LockDriver();
    const Bank* bank = BankManager::GetBank(_handle);
    if (bank == nullptr) {
        return ZOHT_BANK_NOT_FOUND;
    }
    return bank->IsAudioFileReady() ? read(bank->GetSabFile()) : ZOHT_BANK_NOT_READY;
}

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
    while (!withoutWaiting && IsValid()) {
        Zoht::AwaitUpdate();
    }
}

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
    if (GetDataType() == Bank::DataType::Music) {
        const auto lock = LockDriver();
        const Bank* bank = BankManager::GetBank(_handle);
        if (bank == nullptr) {
            return ZOHT_BANK_NOT_FOUND;
        }
        const MabFile file = bank->GetMabFile();
        count = file.Raw().version >= 2 && file.IsSingleSound() ? 1 : file.GetMusicChunk().Count();
        return ZOHT_OK;
    }
    return ReadFile([&](const SabFile& file) {
        count = file.IsSingleSound() ? 1 : file.GetSoundChunk().Count();
        return ZOHT_OK;
    });
}

ZohtStatus BankController::GetSoundParameters(SOUNDPARAMETERS& parameters, int indexOrNumber) const {
    parameters = {};
    return ReadFile([&](const SabFile& file) {
        const SabFile::Sound record = file.GetSoundChunk().GetSound(indexOrNumber);
        if (!record) {
            return ZOHT_OUT_OF_RANGE;
        }
        CopyName(record.GetName(), parameters.name);
        parameters.record = record.Raw();
        return ZOHT_OK;
    });
}

ZohtStatus BankController::GetParameters(BANKPARAMETERS& parameters) const {
    parameters = {};
    return ReadFile([&](const SabFile& file) {
        CopyName(file.GetName(), parameters.name);
        parameters.number = file.GetBankNumber();
        return ZOHT_OK;
    });
}

}  // namespace QARN::Sd::Driver
