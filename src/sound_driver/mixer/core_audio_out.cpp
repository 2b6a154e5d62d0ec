/*
 * Chooses who pulls the mix, and gates it. An opened device gets the render callback itself and is
 * paused through its own setPaused. Without one, a timer thread or the host's hand goes through
 * Pull, where the paused flag picks silence or the mix. Initialize has to come before Resume,
 * since Pull calls the stored callback unchecked.
 */
#include "sound_driver/mixer/core_audio_out.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <optional>

#include "sound_driver/foundation/platform.h"

namespace QARN::Sd::Driver::Core {
namespace {

ZohtRenderCallback renderMix = nullptr;
/// The host's output, while it is open.
std::optional<ZohtOutput> device;
std::atomic<bool> paused = true;

std::thread timerThread;
std::atomic<bool> timerExit = false;

/// Stands in for a device: takes a block as often as one would, and throws it away.
void RunTimer() {
    using Clock = std::chrono::steady_clock;
    // 512 frames at 32000 a second last 16 ms.
    constexpr std::chrono::microseconds kBlockTime(Timer::GetFrequency() * ZOHT_BLOCK_FRAMES / ZOHT_SAMPLE_RATE);
    std::array<std::int16_t, std::size_t{ZOHT_BLOCK_FRAMES} * ZOHT_CHANNELS> block{};
    for (Clock::time_point due = Clock::now(); !timerExit; std::this_thread::sleep_until(due)) {
        CoreAudioOut::Pull(block.data(), ZOHT_BLOCK_FRAMES);
        // After a late pull the next block is due now, not in the past, so missed blocks are not
        // made up in a burst.
        due = std::max(due + kBlockTime, Clock::now());
    }
}

void SetPaused(bool pause) {
    paused = pause;
    if (device) {
        device->setPaused(device->context, pause);
    }
}

}  // namespace

ZohtStatus CoreAudioOut::Initialize(const INIT_PARAM& param, ZohtRenderCallback render) {
    renderMix = render;
    paused = true;
    if (param.steppedByHand) {
        return ZOHT_OK;
    }
    if (param.output.open != nullptr && param.output.open(param.output.context, render)) {
        device = param.output;
        return ZOHT_OK;
    }
    timerExit = false;
    return StartThread(timerThread, "ZohtOutput", RunTimer);
}

void CoreAudioOut::Release() {
    if (device) {
        device->close(device->context);
        device.reset();
    }
    // Set before the join, or the loop would never end. The timer sees it after its current sleep,
    // about a block at most.
    timerExit = true;
    JoinThread(timerThread);
    paused = true;
}

void CoreAudioOut::Suspend() {
    SetPaused(true);
}

void CoreAudioOut::Resume() {
    SetPaused(false);
}

void CoreAudioOut::Pull(std::int16_t* samples, std::int32_t frames) {
    if (paused) {
        std::fill_n(samples, static_cast<std::size_t>(frames) * ZOHT_CHANNELS, 0);
    } else {
        renderMix(samples, frames);
    }
}

}  // namespace QARN::Sd::Driver::Core
