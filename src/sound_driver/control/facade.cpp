/*
 * Brings the driver up and down and drives it in between. Initialize sizes the pools from the
 * configuration, starts the managers in order and then, unless the host steps the driver by hand,
 * a thread that repeats the update pass. Each pass updates the managers under the driver's lock.
 * Some calls, such as CreateBank, work at once under that lock; others, such as CallEvent, only
 * queue an action for ActionManager. Release needs the managers alive until the last bank has
 * gone, so it runs passes itself before it tears them down.
 */
#include "sound_driver/control/facade.h"

#include "sound_driver/positional/zoht_lay.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>

#include "sound_driver/banks/bank_manager.h"
#include "sound_driver/control/category.h"
#include "sound_driver/control/delegate_manager.h"
#include "sound_driver/control/environment.h"
#include "sound_driver/control/event_manager.h"
#include "sound_driver/control/macro_manager.h"
#include "sound_driver/control/name_buffer.h"
#include "sound_driver/foundation/platform.h"
#include "sound_driver/mixer/audio.h"
#include "sound_driver/mixer/voice_manager.h"
#include "sound_driver/music/instrument.h"
#include "sound_driver/music/music_manager.h"
#include "sound_driver/sound/sound_manager.h"
#include "sound_driver/sound/track_manager.h"

namespace QARN::Sd::Driver {
namespace {

constexpr std::chrono::milliseconds kUpdateSleep(10);
constexpr std::chrono::milliseconds kWaitSleep(1);

std::atomic<bool> initialized = false;
bool steppedByHand = false;
std::atomic<int> suspendCount = 0;
IUpdateListener* updateListener = nullptr;
std::thread updateThread;
std::atomic<bool> updateExit = false;

struct PoolSizes {
    int sounds;
    int sequences;  ///< And as many tracks.
    int voices;
};

PoolSizes SizePools(const Zoht::INIT_PARAM& param) {
    // Room for the sounds that wait outside the categories' limits: those not yet played, and those about to go.
    constexpr int kSpareSounds = 32;
    constexpr int kMoreThanAnyPool = 1 << 20;
    constexpr int kVoicesPerMusicTrack = 16;
    constexpr int kMaxInstrumentVoices = 32;
    // The limit is applied in 64 bits, before the cast, so that a huge sum neither wraps here nor
    // when doubled below. Categories that allow 100 sounds in all give 132 sounds and 264
    // sequences. With the default parameters the voices are then min(64, 264) + min(32, 16 * 8) +
    // min(0, 32) = 96.
    const int sounds =
        static_cast<int>(std::min<std::int64_t>(Environment::GetNumMaxSounds(), kMoreThanAnyPool)) + kSpareSounds;
    const int voices = std::min(param.maxVoiceTracks, 2 * sounds) +
                       std::min(param.maxMusics, kVoicesPerMusicTrack * param.maxMusicTracks) +
                       std::min(param.maxInstruments, kMaxInstrumentVoices);
    return {sounds, 2 * sounds, voices};
}

void RunUpdatePass(float seconds) {
    // Held for the whole pass, callbacks included. Event commands run inside it and take the lock
    // once more, for example in GetSoundFromSoundID, so LockDriver has to let one thread lock
    // repeatedly.
    const auto lock = LockDriver();
    if (updateListener != nullptr) {
        updateListener->OnBeforeUpdate();
    }
    Environment::Update(seconds);
    EventManager::Update(seconds);
    ActionManager::Update();
    CategoryManager::Update(seconds);
    BankManager::Update(seconds);
    SoundManager::Update(seconds);
    SequenceManager::Update(seconds);
    TrackManager::Update(seconds);
    Vesk::MusicManager::Update(seconds);
    // This manager is not started when maxInstruments is 0.
    if (Vesk::InstrumentManager::IsInitialized()) {
        Vesk::InstrumentManager::Update(seconds);
    }
    VoiceManager::Update();
    Audio::Update(seconds);
    if (updateListener != nullptr) {
        updateListener->OnAfterUpdate();
    }
}

void RunUpdateLoop() {
    // Time runs from the start of one pass to the start of the next, so the sleep and the work of
    // a slow pass both count and none is lost. The first pass gets a step close to 0. The exit
    // flag is looked at after each sleep, so stopping can take a sleep and a pass.
    for (std::int64_t lastPass = Timer::GetTimeUSec(); !updateExit; std::this_thread::sleep_for(kUpdateSleep)) {
        const std::int64_t now = Timer::GetTimeUSec();
        RunUpdatePass(static_cast<float>(static_cast<double>(now - lastPass) / Timer::GetFrequency()));
        lastPass = now;
    }
}

ZohtStatus StartManagers(const Zoht::INIT_PARAM& param) {
    ZohtStatus status = ZOHT_OK;
    // Keeps the latest result, so that a chain joined by && stops at the first failure and leaves
    // that failure in status. Only negative results count as failures.
    const auto starts = [&status](ZohtStatus result) {
        status = result;
        return result >= 0;
    };
    // Comes before all the others, since the pool sizes and several managers below are taken from
    // the configuration it loads.
    if (!starts(Environment::Initialize(param.configuration, param.host.scrambleTable))) {
        return status;
    }
    const ConfigFile& config = Environment::Config();
    const PoolSizes pools = SizePools(param);
    if (starts(Audio::Initialize(config, {pools.voices, param.host.output})) &&
        starts(ActionManager::Initialize(param.actionPoolSize)) &&
        starts(EventManager::Initialize(param.maxEvents, config.GetEventChunk())) &&
        starts(CategoryManager::Initialize(config)) &&
        starts(BankManager::Initialize(param.maxBanks, param.bankUpdateGroups)) &&
        starts(SoundManager::Initialize(pools.sounds)) && starts(SequenceManager::Initialize(pools.sequences)) &&
        starts(TrackManager::Initialize(pools.sequences, param.maxVoiceTracks)) &&
        starts(VoiceManager::Initialize(pools.voices)) && starts(DelegateManager::Initialize(!steppedByHand)) &&
        starts(Vesk::MusicManager::Initialize(param.maxMusicTracks, param.maxMusics)) &&
        (param.maxInstruments == 0 || starts(Vesk::InstrumentManager::Initialize(param.maxInstruments)))) {
        // Reached only when every start above succeeded.
        MacroManager::Initialize(param.maxMusicTracks + pools.sounds);
    }
    return status;
}

/// Safe for managers that never started.
void ReleaseManagers() {
    Core::CoreAudioOut::Release();
    DelegateManager::Release();
    VoiceManager::Release();
    TrackManager::Release();
    SequenceManager::Release();
    SoundManager::Release();
    Vesk::MusicManager::Release();
    Vesk::InstrumentManager::Release();
    BankManager::Release();
    CategoryManager::Release();
    EventManager::Release();
    MacroManager::Release();
    ActionManager::Release();
    Audio::Release();
    // Goes after the managers that were started with its configuration.
    Environment::Release();
    NameBuffer::Release();
}

ZohtStatus Start(const Zoht::INIT_PARAM& param) {
    try {
        const ZohtStatus status = StartManagers(param);
        // An earlier Release leaves the flag set, and a new thread would then end before its first
        // pass.
        updateExit = false;
        // The thread starts last, when every manager that it updates is there. After a failure, or
        // when stepped by hand, there is no thread at all.
        return status < 0 || steppedByHand ? status : StartThread(updateThread, "ZohtUpdate", RunUpdateLoop);
    } catch (const std::bad_alloc&) {
        // Running out of memory becomes an ordinary refusal, so Initialize can undo the start in
        // the same way as for any other failure.
        return ZOHT_REFUSED;
    }
}

ZohtStatus QueueWithName(ACTION action, std::string_view name) {
    // Before the driver has started no buffer is taken, and the null name makes the request a
    // refusal.
    action.name = initialized ? NameBuffer::PopBuffer(name) : nullptr;
    const ZohtStatus status = action.name != nullptr ? ActionManager::PushAction(action) : ZOHT_REFUSED;
    if (status < 0) {
        // No queued action carries the name any further, so the buffer is handed back here.
        NameBuffer::PushBuffer(action.name);
    }
    return status;
}

/// Lists a chunk's records under the ids that `idOf` gives them; those without one are left out.
template <class Records, class IdOf>
ZohtStatus ListRecords(const Records& chunk, IdOf idOf, ZohtNamedEntry* entries, int& count) {
    // The count comes in as a capacity and goes out as a result. With room for 2 and 5 records
    // that have ids, it ends at 2; without an array the capacity is ignored and it ends at 5.
    const int capacity = std::exchange(count, 0);
    for (int index = 0; index < chunk.Count() && (entries == nullptr || count < capacity); ++index) {
        const auto record = chunk.Get(index);
        const std::optional<int> id = idOf(record, index);
        if (id && entries != nullptr) {
            entries[count].id = *id;
            CopyName(record.GetName(), entries[count].name);
        }
        // Moves on only past a filled place, so records that are left out make no gaps in the
        // array.
        count += id ? 1 : 0;
    }
    return initialized ? ZOHT_OK : ZOHT_NOT_INITIALIZED;
}

}  // namespace

ZohtStatus Zoht::Initialize(const INIT_PARAM& param) {
    if (initialized) {
        return ZOHT_OK;
    }
    if (param.allocate == nullptr || param.release == nullptr) {
        return ZOHT_REFUSED;
    }
    // A host that exits without releasing the driver must not take the managers away from under its threads.
    [[maybe_unused]] static const int registered = std::atexit(Release);

    // Set before the managers start, because they allocate their pools.
    Memory::SetAllocator(param.allocate, param.release);
    Timer::Initialize();
    steppedByHand = param.host.output.steppedByHand;
    // With the host's seed, a driver stepped by hand can repeat the same random choices from run
    // to run.
    Random::Seed(steppedByHand
                     ? param.host.randomSeed
                     : static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    suspendCount = 0;
    updateListener = param.updateListener;

    const ZohtStatus status = Start(param);
    if (status < 0) {
        // Some managers may have started before the failure. Release would not clean them up, as
        // it returns at once while initialized is false.
        ReleaseManagers();
    }
    // Set last, so that calls which check it are refused until the whole start has worked.
    initialized = status >= 0;
    return status;
}

bool Zoht::Initialized() {
    return initialized;
}

void Zoht::Release() {
    if (!initialized) {
        return;
    }
    // The positional layer's objects hold sounds of their own, and end them while the driver still runs.
    Lay::ZohtLay::Release();
    // The flag has to be set before the join, or the loop would never end. The caller must not
    // hold the driver's lock: a pass waiting for it could not finish, and neither could the join.
    updateExit = true;
    JoinThread(updateThread);
    // Every sound holds on to its bank, so when the banks have gone all is quiet.
    BankManager::DestroyAll();
    // The update thread is gone, so the passes that let sounds end and give up their banks must be
    // run from here. They take no time, as the step is 0.
    while (BankManager::GetUsingCount() > 0) {
        Step(0.0f);
        std::this_thread::yield();
    }
    // Cleared before the managers go, so that later calls which check it are turned away.
    initialized = false;
    suspendCount = 0;
    ReleaseManagers();
}

bool Zoht::IsSteppedByHand() {
    return initialized && steppedByHand;
}

void Zoht::Step(float seconds) {
    RunUpdatePass(seconds);
    if (steppedByHand) {
        // By hand there is no delegate thread, so waiting delegates run here. They come after the
        // pass, when it has let go of the driver's lock, and may therefore take long without
        // holding the lock through this call.
        DelegateManager::RunWaiting();
        Lay::ZohtLay::Step(seconds);
    }
}

void Zoht::AwaitUpdate() {
    if (steppedByHand) {
        // Nobody else would run a pass in this mode, so a caller waiting in a loop would wait
        // forever without this one.
        Step(0.0f);
    } else {
        std::this_thread::sleep_for(kWaitSleep);
    }
}

ZohtStatus Zoht::Suspend() {
    if (!initialized) {
        return ZOHT_REFUSED;
    }
    // Only the step from 0 to 1 queues an action. After two calls the count is 2; the first Resume
    // brings it to 1 and does nothing more, and the second brings it to 0 and queues the resume.
    return suspendCount++ == 0 ? ActionManager::PushAction({.kind = ActionKind::SuspendDriver}) : ZOHT_OK;
}

ZohtStatus Zoht::Resume() {
    if (--suspendCount > 0) {
        return ZOHT_OK;
    }
    // A Resume without a Suspend takes the count to -1. Left there, the next Suspend would not see
    // 0 and would queue nothing.
    suspendCount = 0;
    return ActionManager::PushAction({.kind = ActionKind::ResumeDriver});
}

bool Zoht::IsSuspended() {
    return suspendCount > 0;
}

ZohtStatus Zoht::CreateBank(BankController& bank, FileView bytes, BankCallback* callback, void* userData) {
    const auto lock = LockDriver();
    ZohtHandle handle = 0;
    const ZohtStatus status = BankManager::CreateBank(handle, bytes, callback, userData);
    // The controller is replaced whatever the status, so the caller's earlier bank handle is lost
    // even on failure.
    bank = BankController(handle);
    return status;
}

ZohtStatus Zoht::CreateStreamingBankFromPath(BankController& bank, const char* path, std::int32_t bufferSize,
                                             std::uint8_t streamCount, bool external) {
    const auto lock = LockDriver();
    ZohtHandle handle = 0;
    const ZohtStatus status = BankManager::CreateFileStreamingBank(handle, path, external, bufferSize, streamCount);
    bank = BankController(handle);
    return status;
}

ZohtStatus Zoht::CreateSoundFromID(SoundController& sound, SoundId id, const SoundOptions& options) {
    BankController bank;
    GetBankFromSoundID(bank, id);
    // The ID serves twice: the whole of it finds the bank, and the number within it, marked by the
    // flag, picks the sound in that bank.
    return bank.CreateSound(sound, SoundNumberOf(id) | ZOHT_BY_NUMBER, options);
}

ZohtStatus Zoht::GetBankFromSoundID(BankController& bank, SoundId id) {
    const auto lock = LockDriver();
    const Bank* found = BankManager::GetBankFromID(id);
    bank = BankController(found != nullptr ? found->GetHandle() : 0);
    return found != nullptr ? ZOHT_OK : ZOHT_REFUSED;
}

// A music bank's ID names a music, so the live music of that ID answers.
ZohtStatus Zoht::GetSoundFromSoundID(SoundController& sound, SoundId id) {
    const auto lock = LockDriver();
    const Bank* bank = BankManager::GetBankFromID(id);
    if (bank == nullptr) {
        sound = SoundController();
        return ZOHT_REFUSED;
    }
    const SoundBase* found = nullptr;
    if (bank->GetDataType() == Bank::DataType::Music) {
        found = Vesk::MusicManager::GetMusicFromID(id);
    } else {
        found = SoundManager::GetSoundFromID(id);
    }
    // ZOHT_OK says only that the bank exists. To learn whether a sound was found, pass in an empty
    // controller and look at it afterwards.
    if (found != nullptr) {
        sound = SoundController(found->GetHandle());
    }
    return ZOHT_OK;
}

ZohtStatus Zoht::SetEffectPreset(int presetIndex, float fadeSeconds) {
    return ActionManager::PushAction(
        {.kind = ActionKind::SetEffectPreset, .index = presetIndex, .seconds = fadeSeconds});
}

ZohtStatus Zoht::SetExternalParameter(std::string_view name, float value) {
    return QueueWithName({.kind = ActionKind::SetExternalParameter, .value = value}, name);
}

ZohtStatus Zoht::CallEvent(std::string_view name) {
    return QueueWithName({.kind = ActionKind::CallEvent}, name);
}

ZohtStatus Zoht::GetCategoryInfo(CATEGORYINFO* infos, int& count) {
    const auto idOf = [](const ConfigFile::Category& record, int /*index*/) {
        // Lists the id stored in the record, which need not be its place in the chunk.
        return record.IsUsed() ? std::optional<int>(record.Raw().id) : std::nullopt;
    };
    return ListRecords(Environment::Config().GetCategoryChunk(), idOf, infos, count);
}

ZohtStatus Zoht::GetEffectPresetInfo(EFFECTPRESETINFO* infos, int& count) {
    const auto idOf = [](const ConfigFile::EffectPresetPack& pack, int index) {
        // Here the place in the chunk is the id, so empty packs leave holes: if pack 1 of three is
        // empty, the ids are 0 and 2.
        return pack.ElementCount() + pack.BusElementCount() > 0 ? std::optional(index) : std::nullopt;
    };
    return ListRecords(Environment::Config().GetEffectPresetPackChunk(), idOf, infos, count);
}

}  // namespace QARN::Sd::Driver
