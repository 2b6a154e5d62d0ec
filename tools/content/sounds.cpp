// The sound driver's configuration, the music and the sound effects: each piece and each effect becomes a bank of
// one sound, named as the game asks for it.

#include <fmt/format.h>

#include "content/builder.h"
#include "content/formats.h"
#include "sound/sound_names.h"
#include "sound_driver/files/config_writer.h"
#include "sound_driver/files/material_writer.h"

namespace content {
namespace {

using engine::ResourceKind;
namespace Sd = QARN::Sd;

constexpr const char* kSoundFont = "/usr/share/sounds/sf3/FluidR3Mono_GM.sf3";
/// The mixer's own rate, so that nothing is resampled on the way.
constexpr int kSampleRate = 32000;
/// Keeps the loudest chords of the soundfont short of clipping.
constexpr const char* kSynthGain = "0.8";
constexpr const char* kVorbisQuality = "3";
/// A line of an ABC tune that says that it ends rather than plays again.
constexpr std::string_view kPlaysOnce = "% once";

// The driver's categories, by the `category` of a sound record.
constexpr std::uint8_t kMusicCategory = 0;
constexpr std::uint8_t kEffectCategory = 1;
constexpr std::uint8_t kMusicPriority = 128;
constexpr std::uint8_t kEffectPriority = 64;

/// Banks carry numbers that no two of them share: music from this one, each family of effects from the next ones.
constexpr int kBankNumberBlock = 0x1000;
constexpr int kMusicBankNumbers = 4 * kBankNumberBlock;

void BuildConfiguration(Job& job, const std::string& file) {
    Sd::ConfigContents config = Sd::MinimalConfig();
    config.categories.clear();
    for (const CsvRow& row : job.ReadCsv(file).rows) {
        const int maxSounds = row.Int("max_sounds");
        if (maxSounds < 1 || maxSounds > 255) {
            throw ContentError(row.where, "a category plays from 1 to 255 sounds at once");
        }
        config.categories.push_back({.name = row.Text("name"), .maxSounds = static_cast<std::int16_t>(maxSounds)});
    }
    if (config.categories.size() <= kEffectCategory) {
        throw ContentError({file}, "the driver needs a category for music and one for effects");
    }
    job.WriteResource(ResourceKind::Text, ember::SoundNames::ConfigurationResource, Sd::WriteConfig(config));
}

void WriteSoundBank(Job& job, const std::string& fullName, std::uint16_t bankNumber, std::uint8_t category,
                    std::uint8_t priority, Sd::BankMaterial material) {
    const std::string_view name = std::string_view(fullName).substr(fullName.rfind('/') + 1);
    const Sd::BankContents bank =
        Sd::SimpleBank(std::string(name), bankNumber, category, priority, std::move(material));
    job.WriteResource(ResourceKind::Text, fullName, Sd::WriteBank(bank));
}

/// "music/44_title.abc" is music 44.
int MusicNumber(const std::string& file) {
    const std::string stem = FileStem(file);
    const std::size_t separator = stem.find('_');
    return ParseInt(stem.substr(0, separator), {file});
}

void BuildMusic(Job& job, const std::string& file) {
    const int number = MusicNumber(file);
    if (number < 0 || number >= kBankNumberBlock) {
        throw ContentError({file}, "music is numbered from 0 to 4095");
    }
    const std::string abc = job.ReadText(file);
    const engine::ByteView abcBytes = engine::AsBytes(abc);
    const engine::Bytes midi = job.Run({.command = {"abc2midi", "tune.abc", "-silent", "-o", "tune.mid"},
                                        .inputs = {{"tune.abc", engine::Bytes(abcBytes.begin(), abcBytes.end())}},
                                        .output = "tune.mid"});
    const engine::Bytes wave =
        job.Run({.command = {"fluidsynth", "-ni", "-q", "-g", kSynthGain, "-r", std::to_string(kSampleRate), "-F",
                             "tune.wav", kSoundFont, "tune.mid"},
                 .inputs = {{"tune.mid", midi}},
                 .output = "tune.wav"});
    const Sd::WaveFile samples = Sd::ReadWave(wave);
    const engine::Bytes ogg = job.Run({.command = {"oggenc", "-Q", "-q", kVorbisQuality, "-o", "tune.ogg", "tune.wav"},
                                       .inputs = {{"tune.wav", wave}},
                                       .output = "tune.ogg"});

    std::optional<Sd::MaterialLoop> loop;
    const std::size_t frames = samples.data.size() / (2 * std::max(1, samples.channels));
    if (abc.find(kPlaysOnce) == std::string::npos && frames > 1) {
        loop = Sd::MaterialLoop{.start = 0, .end = static_cast<std::uint32_t>(frames - 1)};
    }
    Sd::BankMaterial material;
    try {
        material = Sd::PackOggVorbis(ogg, loop);
    } catch (const std::invalid_argument& error) {
        throw ContentError({file}, error.what());
    }
    const std::string name = ember::SoundNames::Numbered(ember::SoundNames::MusicWord, number);
    WriteSoundBank(job, ember::SoundNames::BgmFullName(name), static_cast<std::uint16_t>(kMusicBankNumbers + number),
                   kMusicCategory, kMusicPriority, std::move(material));
    job.Define(kinds::kSound, name, {file});
}

/// "system_017" is effect 17 of the system family.
int EffectBankNumber(const std::string& name, const Location& where) {
    const std::size_t separator = name.rfind('_');
    const std::string_view word = std::string_view(name).substr(0, separator);
    const auto& words = ember::SoundNames::CategoryWords;
    const auto family = std::find(words.begin(), words.end(), word);
    if (separator == std::string::npos || family == words.end()) {
        throw ContentError(where, fmt::format("'{}' is not of a family of effects: scene_, system_ or battle_", name));
    }
    const int number = ParseInt(name.substr(separator + 1), where);
    if (number < 0 || number >= kBankNumberBlock ||
        ember::SoundNames::Numbered(word, number) != name + ember::SoundSuffix) {
        throw ContentError(where, fmt::format("'{}' should be written with three digits, as in system_017", name));
    }
    return static_cast<int>(family - words.begin() + 1) * kBankNumberBlock + number;
}

/// Each line names an effect and gives what sox makes of silence for it.
void BuildEffects(Job& job, const std::string& file) {
    for (const SourceLine& line : job.ReadLines(file)) {
        std::vector<std::string> words = line.Words();
        if (const auto comment =
                std::find_if(words.begin(), words.end(), [](const auto& word) { return word[0] == '#'; });
            comment != words.end()) {
            words.erase(comment, words.end());
        }
        if (words.size() < 2) {
            throw ContentError(line.where, "an effect is a name and what sox makes of it");
        }
        const std::string& name = words.front();
        const int bankNumber = EffectBankNumber(name, line.where);
        std::vector<std::string> command = {"sox", "-n", "-r",        std::to_string(kSampleRate), "-c", "1",
                                            "-b",  "16", "effect.wav"};
        command.insert(command.end(), words.begin() + 1, words.end());
        Sd::BankMaterial material;
        try {
            const engine::Bytes wave = job.Run({.command = command, .output = "effect.wav"});
            const Sd::WaveFile samples = Sd::ReadWave(wave);
            material = Sd::PackMsAdpcm(samples.Samples(), samples.channels, samples.sampleRate);
        } catch (const std::exception& error) {
            throw ContentError(line.where, error.what());
        }
        const std::string soundName = name + ember::SoundSuffix;
        WriteSoundBank(job, ember::SoundNames::SeFullName(soundName), static_cast<std::uint16_t>(bankNumber),
                       kEffectCategory, kEffectPriority, std::move(material));
        job.Define(kinds::kSound, soundName, line.where);
    }
}

}  // namespace

void PlanSounds(Builder& builder) {
    builder.Add("sounds/categories.csv", [](Job& job) { BuildConfiguration(job, "sounds/categories.csv"); });
    builder.AddForEach("music", ".abc", BuildMusic);
    builder.AddForEach("sounds", ".txt", BuildEffects);
}

}  // namespace content
