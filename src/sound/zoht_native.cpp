/*
 * Joins the game to the driver's C interface: it routes the driver's output to the engine's audio
 * device, and turns the driver's fixed-size name records into vectors of strings.
 */
#include "sound/zoht_native.h"

#include <fmt/format.h>

#include <cstring>

#include "engine/audio/audio_device.h"

namespace ember {
namespace {

// Lives as long as the program, because the output callbacks capture nothing and can reach the
// device only here.
engine::AudioDevice audioDevice;

template <class Info>
std::vector<Info> ReadList(ZohtStatus (*list)(ZohtNamedEntry*, std::int32_t*)) {
    std::int32_t count = 64;
    std::vector<ZohtNamedEntry> entries(count);
    // `count` goes in as the room in `entries` and is used afterwards as the number filled.
    list(entries.data(), &count);
    entries.resize(count);

    std::vector<Info> infos;
    infos.reserve(entries.size());
    for (const ZohtNamedEntry& entry : entries) {
        // strnlen stops at the array's end, so a name that fills it without a terminator is still
        // read correctly.
        infos.push_back({entry.id, std::string(entry.name, strnlen(entry.name, sizeof entry.name))});
    }
    return infos;
}

}  // namespace

void ZohtNative::UseAudioDevice() {
    const ZohtOutput output{
        .open =
            [](void*, ZohtRenderCallback render) {
                return audioDevice.Open({ZOHT_SAMPLE_RATE, ZOHT_CHANNELS, ZOHT_BLOCK_FRAMES}, render);
            },
        .setPaused = [](void*, bool paused) { audioDevice.SetPaused(paused); },
        .close = [](void*) { audioDevice.Close(); },
    };
    const ZohtHostSettings settings{.output = output};
    zohtSetHostSettings(&settings);
}

std::vector<ZohtCategoryInfo> ZohtNative::GetCategoryInfoList() {
    return ReadList<ZohtCategoryInfo>(zohtGetCategoryInfo);
}

std::vector<ZohtEffectPresetInfo> ZohtNative::GetEffectPresetInfoList() {
    return ReadList<ZohtEffectPresetInfo>(zohtGetEffectPresetInfo);
}

std::string ToString(const ZohtMusicTiming& timing) {
    return fmt::format("Bar {} beat {} unit {}", timing.bar, timing.beat, timing.unit);
}

}  // namespace ember
