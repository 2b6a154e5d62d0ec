/*
 * Keeps the banks in one pool, finds them by handle or by number, and frees them once they have
 * finished. Creation picks the kind of bank, builds it in the pool and adopts it into the update
 * group with the fewest banks. Each update serves one group in turn: it runs the group's banks,
 * puts those whose head has become readable into the number table, and destroys the finished ones.
 * Destruction happens in the update or in a release of the whole pool, so asking a bank to finish
 * only starts the process.
 */
#include "sound_driver/banks/bank_manager.h"

#include <algorithm>
#include <string_view>

#include "sound_driver/foundation/handle_pool.h"

namespace QARN::Sd::Driver {
namespace {

HandlePool<Bank, HandleKind::Bank> banks;
HashTable banksByNumber;

/// The update group of each index of the pool, and how many banks each group has.
Array<int> groupOfIndex;
// Raised on adoption and lowered on destruction, so that it matches the banks recorded in
// groupOfIndex.
Array<int> groupSizes;
int nextGroup = 0;

int& GroupOf(const Bank& bank) {
    return groupOfIndex[IndexOf(bank.GetHandle())];
}

/// A bank can be found by number as soon as its header can be read.
void RegisterWhenReady(Bank& bank) {
    // An on-memory bank passes at adoption, a streaming one in a later update; the hash check
    // keeps a bank from being entered twice.
    if (!bank.IsHashed() && bank.IsAudioFileReady()) {
        banksByNumber.RegisterHashTable(&bank);
    }
}

ZohtStatus Adopt(Bank* bank, ZohtHandle& handle) {
    if (bank == nullptr) {
        return ZOHT_REFUSED;
    }
    // The first of equally small groups wins: with sizes 2, 1, 1 the bank joins group 1, making
    // them 2, 2, 1.
    const auto smallest = std::ranges::min_element(groupSizes);
    ++*smallest;
    GroupOf(*bank) = static_cast<int>(smallest - groupSizes.begin());
    RegisterWhenReady(*bank);
    handle = bank->GetHandle();
    return ZOHT_OK;
}

/// The most streaming banks there may be at once.
constexpr int kMaxStreamingBanks = 16;

Bank::DataType StreamedTypeOf(std::string_view path) {
    const auto endsWith = [path](std::string_view suffix) { return path.ends_with(suffix); };
    if (endsWith(".sab") || endsWith(".sab.bytes")) {
        return Bank::DataType::Sound;
    }
    if (endsWith(".mab") || endsWith(".mab.bytes")) {
        return Bank::DataType::Music;
    }
    return Bank::DataType::None;
}

int CountStreamingBanks() {
    return static_cast<int>(std::ranges::count_if(banks, [](Bank* bank) { return bank->IsStreaming(); }));
}

// The number alone does not settle it: single-sound banks may share a bank number, so their one
// record must match the sound number too.
bool Holds(const Bank& bank, SoundId id) {
    if (!bank.IsAudioFileReady() || bank.IsFinished() || bank.GetNumber() != BankNumberOf(id)) {
        return false;
    }
    if (bank.GetDataType() == Bank::DataType::Music) {
        const MabFile file = bank.GetMabFile();
        // The version is tested first, so an older music file counts as holding many sounds
        // without being asked.
        const bool single = file.Raw().version >= 2 && file.IsSingleSound();
        return !single || file.GetMusicChunk().Get(0).GetNumber() == SoundNumberOf(id);
    }
    const SabFile file = bank.GetSabFile();
    return !file.IsSingleSound() || file.GetSoundChunk().Get(0).GetNumber() == SoundNumberOf(id);
}

}  // namespace

ZohtStatus BankManager::Initialize(int bankCount, int updateGroups) {
    Release();
    // Both kinds of bank live in the same pool, so a slot must fit the larger one.
    if (updateGroups <= 0 ||
        banks.Initialize(bankCount, std::max(sizeof(OnMemoryBank), sizeof(FileStreamingBank))) < 0) {
        return ZOHT_REFUSED;
    }
    groupOfIndex.resize(bankCount);
    groupSizes.resize(updateGroups);
    return ZOHT_OK;
}

void BankManager::Release() {
    banks.Release();
    banksByNumber.Initialize();
    FreeStorage(groupOfIndex);
    FreeStorage(groupSizes);
    nextGroup = 0;
}

void BankManager::Update(float seconds) {
    const int group = nextGroup;
    // Moves on before the banks run. With three groups, a bank is updated at every third call.
    nextGroup = (group + 1) % static_cast<int>(groupSizes.size());
    banks.DestroyIf([&](Bank& bank) {
        if (GroupOf(bank) != group) {
            return false;
        }
        bank.Update(seconds);
        if (!bank.IsFinished()) {
            RegisterWhenReady(bank);
            return false;
        }
        // The table and the group count must let go of the bank while it still exists; returning
        // true then has the pool destroy it.
        banksByNumber.UnregisterHashTable(&bank);
        --groupSizes[group];
        bank.Finalize();
        return true;
    });
}

ZohtStatus BankManager::CreateBank(ZohtHandle& handle, FileView bytes, BankCallback* callback, void* userData) {
    handle = 0;
    Bank::DataType type = Bank::DataType::None;
    if (SabFile::IsValid(bytes)) {
        type = Bank::DataType::Sound;
    } else if (MabFile::IsValid(bytes)) {
        type = Bank::DataType::Music;
    } else {
        return ZOHT_REFUSED;
    }
    return Adopt(banks.Create<OnMemoryBank>(Bank::INIT_PARAM{type, callback, userData}, bytes), handle);
}

ZohtStatus BankManager::CreateFileStreamingBank(ZohtHandle& handle, const char* path, bool external,
                                                std::int32_t bufferSize, int streamCount) {
    handle = 0;
    const Bank::DataType type = path != nullptr ? StreamedTypeOf(path) : Bank::DataType::None;
    if (streamCount > StreamingBank::kMaxStreams || type == Bank::DataType::None ||
        CountStreamingBanks() >= kMaxStreamingBanks) {
        return ZOHT_REFUSED;
    }
    auto* bank = banks.Create<FileStreamingBank>(Bank::INIT_PARAM{.dataType = type});
    if (bank == nullptr) {
        return ZOHT_REFUSED;
    }
    const ZohtStatus status =
        bank->Initialize({.path = path, .bufferSize = bufferSize, .streamCount = streamCount, .external = external});
    if (status != ZOHT_OK) {
        // The bank is not adopted yet, so there is no group count or table entry to undo.
        banks.Destroy(*bank);
        return status;
    }
    return Adopt(bank, handle);
}

Bank* BankManager::GetBank(ZohtHandle handle) {
    return banks.Find(handle);
}

Bank* BankManager::GetBankFromID(SoundId id) {
    // Different bank numbers can fall into one bucket, so Holds checks each candidate in full.
    return banksByNumber.Find<Bank>(HashTable::BucketOf(BankNumberOf(id)),
                                    [id](const Bank& bank) { return Holds(bank, id); });
}

int BankManager::GetUsingCount() {
    return banks.Count();
}

void BankManager::DestroyAll() {
    // The banks stay in the pool until later updates find them finished.
    for (Bank* bank : banks) {
        bank->RequestFinish();
    }
}

}  // namespace QARN::Sd::Driver
