/*
 * Builds sound names, full names and streaming paths from words, numbers and prefixes, and fills
 * the table of numbered music.
 */
#include "sound/sound_names.h"

#include <fmt/format.h>

namespace ember {

// Number 41 shares the piece of 38, so both entries read tune_038.sab, and the entry of 42 stays
// empty.
const std::array<std::string, SoundNames::BgmNameCount> SoundNames::BgmNames = [] {
    constexpr int kReprise = 41;
    constexpr int kReprised = 38;
    constexpr int kSilence = 42;
    std::array<std::string, BgmNameCount> names;
    for (int number = 0; number < BgmNameCount; ++number) {
        names[number] = Numbered(MusicWord, number == kReprise ? kReprised : number);
    }
    names[kSilence].clear();
    return names;
}();

// Pads to three digits but does not cut: 1234 keeps all four.
std::string SoundNames::Numbered(std::string_view word, int number) {
    return fmt::format("{}_{:03}{}", word, number, SoundSuffix);
}

std::string SoundNames::Scripted(std::string_view written) {
    return std::string(written).append(SoundSuffix);
}

std::string SoundNames::BgmFullName(std::string_view name) {
    return std::string(BgmPathPrefix).append(name);
}

std::string SoundNames::StreamedMusicFile(std::string_view name) {
    // The suffix is optional here: tune_004.sab and tune_004 both give sound/tune_004.mab.
    if (name.ends_with(SoundSuffix)) {
        name.remove_suffix(std::string_view(SoundSuffix).size());
    }
    return fmt::format("sound/{}.mab", name);
}

std::string SoundNames::SeFullName(std::string_view name) {
    return std::string(SePathPrefix).append(name);
}

}  // namespace ember
