/*
 * Turns the options into a block of bytes and back, and refuses a block whose values fail the
 * checks. Packing and unpacking share one byte walker, so the two directions cannot disagree on
 * the order. Unpacking writes straight into the object, checks the result afterwards, and falls
 * back to the defaults as a whole, never field by field.
 */
#include "core/option_data.h"

#include <algorithm>
#include <bitset>

#include "input/controller_mapping.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

constexpr float kPercent = 0.01f;

/// Calls `visit` with each stored byte, in the order of the file.
template <typename Options, typename Visit>
void ForEachByte(Options& options, Visit visit) {
    // The tables fill bytes 0 to 25 (12, 12 and 2) and the single values 26 to 31, exactly
    // PackedSize; one more field here would run past the block unless that constant grows too.
    std::ranges::for_each(options.keysA, visit);
    std::ranges::for_each(options.keysB, visit);
    std::ranges::for_each(options.keysC, visit);
    for (auto* byte :
         {&options.flagA, &options.flagB, &options.flagC, &options.bgmVolume, &options.seVolume, &options.flagD}) {
        visit(*byte);
    }
}

}  // namespace

void OptionData::SetDefaultKeys() {
    const OptionData defaults;
    keysA = defaults.keysA;
    keysB = defaults.keysB;
    keysC = defaults.keysC;
}

void OptionData::SuitDevices(bool touchScreen, bool pad) {
    flagC = touchScreen ? kOnScreenButtons : kKeyGuide;
    FollowDevice(pad);
}

OptionData::Block OptionData::Pack() const {
    Block block{};
    std::size_t offset = 0;
    ForEachByte(*this, [&](std::uint8_t byte) { block[offset++] = byte; });
    return block;
}

bool OptionData::Unpack(std::span<const std::uint8_t> block) {
    // Checked before any byte is read, because the span's index has no bounds check; bytes beyond
    // PackedSize are ignored.
    if (block.size() < PackedSize) {
        ResetToDefaults();
        ControllerMapping::Apply();
        return false;
    }
    std::size_t offset = 0;
    ForEachByte(*this, [&](std::uint8_t& byte) { byte = block[offset++]; });
    const bool usable = HasUsableKeys() && HasUsableSettings();
    if (!usable) {
        ResetToDefaults();
    }
    // Comes after the fallback, so a refused block's keys are never applied.
    ControllerMapping::Apply();
    AudioManager::SetBgmVolume(static_cast<float>(bgmVolume) * kPercent);
    AudioManager::SetSeVolume(static_cast<float>(seVolume) * kPercent);
    return usable;
}

bool OptionData::HasUsableKeys() const {
    const OptionData defaults;
    const auto commandKeys = std::span(keysB).first(ControllerMapping::kKeyboardCommandCount);
    const auto isAssignable = [](int key) { return key < ControllerMapping::kAssignableKeyCount; };
    // Assigning a key exchanges it with the command that had it, so no two commands ever share one.
    std::bitset<ControllerMapping::kAssignableKeyCount> used;
    for (const std::uint8_t key : commandKeys) {
        // The range test must come first: `test` throws for an index outside the set.
        if (!isAssignable(key) || used.test(key)) {
            return false;
        }
        used.set(key);
    }
    // Order is free, but each of 0 to 11 must occur exactly once; a repeated value means that
    // another is missing.
    return std::ranges::is_permutation(keysA, defaults.keysA);
}

bool OptionData::HasUsableSettings() const {
    const auto isMouseButton = [](int button) { return button <= 1; };
    return std::ranges::all_of(keysC, isMouseButton) && bgmVolume <= kFullVolume && seVolume <= kFullVolume;
}

}  // namespace ember
