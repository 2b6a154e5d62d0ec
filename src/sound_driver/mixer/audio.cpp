/*
 * Turns the configuration's bus records into a graph of submix voices, then moves their send
 * volumes and effects over time. Initialize makes the buses in record order and opens the output
 * last. SetEffectPreset gives the faders new targets, and Update carries them to the voices step
 * by step. The bus list and the configuration are file-wide state that the static methods share,
 * so Initialize has to succeed before the others are of use.
 */
#include "sound_driver/mixer/audio.h"

#include <optional>

#include "sound_driver/mixer/core_system.h"
#include "sound_driver/mixer/hca_mixer_voice.h"

namespace QARN::Sd::Driver {
namespace {

using Core::CoreSystem;

// One place in the graph, found by its bus number. A null voice means that no record has claimed
// the number yet.
struct Bus {
    Core::CoreSubmixVoice* voice = nullptr;
    // Owned here, while the voice's effect chain holds bare pointers to them.
    std::array<std::unique_ptr<Effect>, kMaxEffects> effects;
    /// What the configuration asks for. The master's one send is its own volume.
    Core::SendList configuredSends;
    // One for each send, in the order of configuredSends.
    std::array<DynamicValue, kMaxSends> faders;
};

ConfigFile configuration;
Array<Bus> buses;

Bus* FindBus(int index) {
    return index >= 0 && index < static_cast<int>(buses.size()) ? &buses[index] : nullptr;
}

/// Nothing when a send goes to a bus that has not been made yet.
std::optional<Core::SendList> ReadSends(const CONFIGBUS& record) {
    Core::SendList sends;
    if (record.busIndex == CONFIGBUS::kMaster) {
        sends.Add({.volume = record.outputVolume});
        return sends;
    }
    const auto add = [&sends](int index, float volume) {
        const Bus* target = FindBus(index);
        // A missing target is added as null rather than left out, so that the check below sees it.
        sends.Add({target != nullptr ? target->voice : nullptr, volume});
    };
    // The order of adding fixes the send numbers that faders and presets use. With an output bus
    // the first aux send is number 1; with a negative one it is number 0.
    if (record.outputBus >= 0) {
        add(record.outputBus, record.outputVolume);
    }
    for (int aux = 0; aux < record.auxSendCount; ++aux) {
        add(record.auxSendBus[aux], record.auxSendVolume[aux]);
    }
    // A bus being made has no voice yet, so a send to itself or to a later record fails here,
    // which also keeps loops out of the graph. A bus without any sends passes.
    const bool complete = std::ranges::all_of(sends, [](const auto& send) { return send.target != nullptr; });
    return complete ? std::optional(sends) : std::nullopt;
}

Core::EffectList CreateEffects(const ConfigFile::Bus& record, Bus& bus) {
    Core::EffectList chain;
    for (int index = 0; index < record.Raw().effectCount; ++index) {
        if (auto effect =
                CreateEffect(record.GetBusEffect(index).Raw().effectType, CoreSystem::GetRenderSampleRate())) {
            // Slots count only the effects that could be made, which keeps them in step with the
            // chain. If the second of three types gives none, the third lands in slot 1.
            const int slot = chain.Count();
            chain.Add(effect.get());
            bus.effects[slot] = std::move(effect);
        }
    }
    return chain;
}

bool CreateBus(const ConfigFile::Bus& record) {
    Bus* bus = FindBus(record.Raw().busIndex);
    const auto sends = ReadSends(record.Raw());
    if (bus == nullptr || bus->voice != nullptr || !sends) {
        return false;
    }
    const Core::EffectList effects = CreateEffects(record, *bus);
    bus->voice = record.Raw().busIndex == CONFIGBUS::kMaster
                     ? CoreSystem::CreateMasterVoice(effects, record.Raw().outputVolume)
                     : CoreSystem::CreateSubmixVoice(*sends, effects);
    bus->configuredSends = *sends;
    for (int index = 0; index < sends->Count(); ++index) {
        bus->faders[index] = DynamicValue((*sends)[index].volume);
    }
    return bus->voice != nullptr;
}

bool CreateBuses(const ConfigFile::BusChunk& chunk) {
    const bool masterImplied = chunk && chunk.Raw().version == 0;
    // With an implied master, 3 records make 4 places: the master takes number 0 and the records
    // have to claim 1 to 3.
    buses.resize(chunk.Count() + (masterImplied ? 1 : 0));
    if (masterImplied) {
        buses.front().voice = CoreSystem::CreateMasterVoice({}, 1.0f);
        buses.front().faders[0] = DynamicValue(1.0f);
    }
    // There are as many free places as records, and no two records may claim the same one, so
    // success leaves no bus without a voice. Update relies on that.
    for (int index = 0; index < chunk.Count(); ++index) {
        if (!CreateBus(chunk.Get(index))) {
            return false;
        }
    }
    // GetMasterVoice reads the front place unchecked, so a graph without a master has to fail
    // here.
    return !buses.empty() && buses.front().voice != nullptr;
}

// Volumes fade back through Update, while the effects are bypassed at once.
void RestoreConfiguredState(Bus& bus, float fadeSeconds) {
    for (int index = 0; index < bus.configuredSends.Count(); ++index) {
        bus.faders[index].SetTarget(bus.configuredSends[index].volume, fadeSeconds);
    }
    for (const auto& effect : bus.effects) {
        if (effect) {
            effect->SetBypass(true);
        }
    }
}

void ApplyPreset(const CONFIGEFFECTPRESETPACKELEMENT& element, float fadeSeconds) {
    Effect* effect = Audio::GetBusEffect(element.busIndex, element.effectSlot);
    if (effect == nullptr || element.presetIndex == CONFIGEFFECTPRESETPACKELEMENT::kUnchanged) {
        return;
    }
    const bool bypass = element.presetIndex == CONFIGEFFECTPRESETPACKELEMENT::kBypass;
    // The new parameters go in before the bypass is lifted, so the effect does not come back with
    // only its old ones.
    if (!bypass) {
        const auto preset =
            configuration.GetEffectPresetChunk().GetEffectPresetData(effect->GetEffectType(), element.presetIndex);
        effect->SetPresetCore(preset.record, preset.paramFormat, fadeSeconds);
    }
    effect->SetBypass(bypass);
}

/// HCA material marked for it is mixed in the frequency domain, when the configuration turns that on.
bool CreateHcaMixer(const ConfigFile::HCAMXSettings& settings) {
    if (!settings || settings.Raw().enabled == 0) {
        // A mixer that is absent or turned off is no failure, and Initialize goes on without it.
        return true;
    }
    // At least one input is asked for. A rate outside 1 to 192000, such as 0, gives way to the
    // render rate.
    const Spectral::HCAMixerVoice::INITPARAM param{
        .inputCapacity = std::max<int>(settings.Raw().maxVoices, 1),
        .inputChannels = ZOHT_CHANNELS,
        .outputChannels = ZOHT_CHANNELS,
        .sampleRate = settings.Raw().sampleRate > 0 && settings.Raw().sampleRate <= 192000
                          ? static_cast<std::int32_t>(settings.Raw().sampleRate)
                          : CoreSystem::GetRenderSampleRate()};
    return Spectral::HCAMixerVoice::Initialize(param) == ZOHT_OK;
}

}  // namespace

ZohtStatus Audio::Initialize(const ConfigFile& config, const INIT_PARAM& param) {
    configuration = config;
    // The output comes last because its thread may pull blocks once it is open, and by then the
    // graph must be whole. It opens paused, so the mix starts with Resume. A failed step returns
    // at once and leaves the earlier ones for Release.
    if (CoreSystem::Initialize({.sourceVoices = param.sourceVoices}) < 0 || !CreateBuses(config.GetBusChunk()) ||
        !CreateHcaMixer(config.GetHCAMXSettings()) ||
        Core::CoreAudioOut::Initialize(param.output, CoreSystem::OnOutputBuffer) < 0) {
        return ZOHT_REFUSED;
    }
    Core::CoreAudioOut::Resume();
    return ZOHT_OK;
}

void Audio::Release() {
    Spectral::HCAMixerVoice::Release();
    // The voices point at effects that the buses own, so CoreSystem is released before the buses
    // are freed.
    CoreSystem::Release();
    FreeStorage(buses);
    configuration = {};
}

void Audio::Update(float seconds) {
    for (Bus& bus : buses) {
        for (int index = 0; index < kMaxSends; ++index) {
            if (bus.faders[index].Advance(seconds)) {
                bus.voice->SetSendVolume(bus.faders[index].GetValue(), index);
            }
        }
        for (const auto& effect : bus.effects) {
            if (effect) {
                effect->Update(seconds);
            }
        }
    }
}

ZohtStatus Audio::SetEffectPreset(int packIndex, float fadeSeconds) {
    if (packIndex < 0) {
        for (Bus& bus : buses) {
            RestoreConfiguredState(bus, fadeSeconds);
        }
        return ZOHT_OK;
    }
    const ConfigFile::EffectPresetPack pack = configuration.GetEffectPresetPackChunk().Get(packIndex);
    if (!pack) {
        return ZOHT_REFUSED;
    }
    for (int index = 0; index < pack.BusElementCount(); ++index) {
        const auto element = pack.GetBusElement(index);
        // Elements for an unknown bus or slot are skipped. Whatever the pack does not mention
        // keeps its state, so one pack applies on top of the one before.
        if (Bus* bus = FindBus(element.busIndex); bus != nullptr && element.sendSlot < kMaxSends) {
            bus->faders[element.sendSlot].SetTarget(element.volume, fadeSeconds);
        }
    }
    for (int index = 0; index < pack.ElementCount(); ++index) {
        ApplyPreset(pack.GetElement(index), fadeSeconds);
    }
    return ZOHT_OK;
}

Effect* Audio::GetBusEffect(int bus, int slot) {
    const Bus* found = FindBus(bus);
    return found != nullptr && slot >= 0 && slot < kMaxEffects ? found->effects[slot].get() : nullptr;
}

Core::CoreSubmixVoice* Audio::GetBusVoice(int bus) {
    const Bus* found = FindBus(bus);
    return found != nullptr ? found->voice : GetMasterVoice();
}

Core::CoreSubmixVoice* Audio::GetMasterVoice() {
    return buses.front().voice;
}

}  // namespace QARN::Sd::Driver
