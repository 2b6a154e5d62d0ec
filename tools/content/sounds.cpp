// The sound driver's configuration, the music and the sound effects: each piece and each effect becomes a bank of
// one sound, named as the game asks for it.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content/builder.h"
#include "content/formats.h"
#include "content/midi_length.h"
#include "sound/sound_names.h"
#include "sound_driver/files/config_writer.h"
#include "sound_driver/files/mab_writer.h"
#include "sound_driver/files/material_writer.h"

namespace content {
namespace {

using engine::ResourceKind;
namespace Sd = QARN::Sd;

constexpr const char* kSoundFont = "/usr/share/sounds/sf3/FluidR3Mono_GM.sf3";
/// The mixer's own rate, so that nothing is resampled on the way.
constexpr int kSampleRate = 32000;
/// Keeps the loudest chords of the soundfont short of clipping, and leaves the battle's mix a decibel of headroom when
/// a heavy blow falls on a tune's loudest beat.
constexpr const char* kSynthGain = "0.7";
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
                    std::uint8_t priority, Sd::BankMaterial material, float playSeconds) {
    const std::string_view name = std::string_view(fullName).substr(fullName.rfind('/') + 1);
    Sd::BankContents bank = Sd::SimpleBank(std::string(name), bankNumber, category, priority, std::move(material));
    bank.sounds.front().header.playLength = playSeconds;
    job.WriteResource(ResourceKind::Text, fullName, Sd::WriteBank(bank));
}

/// "music/44_title.abc" is music 44.
int MusicNumber(const std::string& file) {
    const std::string stem = FileStem(file);
    const std::size_t separator = stem.find('_');
    return ParseInt(stem.substr(0, separator), {file});
}

int CheckedMusicNumber(const std::string& file) {
    const int number = MusicNumber(file);
    if (number < 0 || number >= kBankNumberBlock) {
        throw ContentError({file}, "music is numbered from 0 to 4095");
    }
    return number;
}

engine::Bytes AbcToMidi(Job& job, std::string_view abc) {
    const engine::ByteView abcBytes = engine::AsBytes(abc);
    return job.Run({.command = {"abc2midi", "tune.abc", "-silent", "-o", "tune.mid"},
                    .inputs = {{"tune.abc", engine::Bytes(abcBytes.begin(), abcBytes.end())}},
                    .output = "tune.mid"});
}

/// What the soundfont makes of a tune: a WAV at the mixer's rate, with the notes' release tail after the music ends.
engine::Bytes RenderMidi(Job& job, const engine::Bytes& midi) {
    return job.Run({.command = {"fluidsynth", "-ni", "-q", "-g", kSynthGain, "-r", std::to_string(kSampleRate), "-F",
                                "tune.wav", kSoundFont, "tune.mid"},
                    .inputs = {{"tune.mid", midi}},
                    .output = "tune.wav"});
}

engine::Bytes RenderAbc(Job& job, std::string_view abc) {
    return RenderMidi(job, AbcToMidi(job, abc));
}

engine::Bytes WaveBytes(const Sd::WaveFile& file) {
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(std::max(1, file.channels));
    Sd::FileWriter out;
    const auto tag = [&](const char(&text)[5]) { out.AppendBytes(text, 4); };
    const auto dataSize = static_cast<std::uint32_t>(file.data.size());
    tag("RIFF");
    out.Append(std::uint32_t{36} + dataSize);
    tag("WAVE");
    tag("fmt ");
    out.Append(std::uint32_t{16});
    out.Append(Sd::WaveFile::kPcm);
    out.Append(static_cast<std::uint16_t>(file.channels));
    out.Append(file.sampleRate);
    out.Append(static_cast<std::uint32_t>(file.sampleRate * frameBytes));
    out.Append(static_cast<std::uint16_t>(frameBytes));
    out.Append(std::uint16_t{16});
    tag("data");
    out.Append(dataSize);
    out.AppendBytes(file.data);
    return out.Take();
}

/// The file with these samples in place of its own.
Sd::WaveFile WithSamples(Sd::WaveFile file, const std::vector<std::int16_t>& samples) {
    file.data.resize(samples.size() * sizeof(std::int16_t));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto value = static_cast<std::uint16_t>(samples[i]);
        file.data[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
        file.data[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    return file;
}

/// A tune cut to `frames`, the length of its music, with the release tail that rang on past the end laid over its
/// start: as a loop it keeps the beat and its last notes fade under its first ones, as they would in a tune played
/// twice.
Sd::WaveFile FoldTailIntoLoop(Sd::WaveFile file, std::size_t frames) {
    const std::size_t channels = static_cast<std::size_t>(std::max(1, file.channels));
    std::vector<std::int16_t> samples = file.Samples();
    const std::size_t kept = std::min(samples.size(), frames * channels);
    for (std::size_t i = kept; i < samples.size(); ++i) {
        const std::size_t onto = (i - kept) % kept;
        const int sum = samples[onto] + samples[i];
        samples[onto] = static_cast<std::int16_t>(std::clamp(sum, int{std::numeric_limits<std::int16_t>::min()},
                                                             int{std::numeric_limits<std::int16_t>::max()}));
    }
    samples.resize(kept);
    return WithSamples(std::move(file), samples);
}

/// A looping tune as the driver plays it, and where its loop lies.
struct LoopedTune {
    Sd::WaveFile wave;
    Sd::MaterialLoop loop;
};

/// The first pass as rendered, rising from silence, and then a loop of the music's length that comes round where
/// the first pass's ringing tail has died away, with each later pass's tail laid over the notes it rings under.
/// Neither the start nor the seam clicks, and the loop keeps the beat.
LoopedTune LoopAfterTheTail(const Sd::WaveFile& rendered, std::size_t musicFrames) {
    const std::size_t channels = static_cast<std::size_t>(std::max(1, rendered.channels));
    const std::vector<std::int16_t> firstPass = rendered.Samples();
    const std::size_t tail = std::min(firstPass.size() / channels - musicFrames, musicFrames);
    const std::vector<std::int16_t> folded = FoldTailIntoLoop(rendered, musicFrames).Samples();
    const auto tailSamples = static_cast<std::ptrdiff_t>(tail * channels);
    std::vector<std::int16_t> samples(firstPass.begin(), firstPass.begin() + tailSamples);
    samples.insert(samples.end(), folded.begin() + tailSamples, folded.end());
    samples.insert(samples.end(), folded.begin(), folded.begin() + tailSamples);
    return {
        .wave = WithSamples(rendered, samples),
        .loop = {.start = static_cast<std::uint32_t>(tail), .end = static_cast<std::uint32_t>(tail + musicFrames - 1)}};
}

engine::Bytes EncodeVorbis(Job& job, const engine::Bytes& wave) {
    return job.Run({.command = {"oggenc", "-Q", "-q", kVorbisQuality, "-o", "tune.ogg", "tune.wav"},
                    .inputs = {{"tune.wav", wave}},
                    .output = "tune.ogg"});
}

Sd::BankMaterial PackVorbis(const engine::Bytes& ogg, std::optional<Sd::MaterialLoop> loop, const Location& where) {
    try {
        return Sd::PackOggVorbis(ogg, loop);
    } catch (const std::invalid_argument& error) {
        throw ContentError(where, error.what());
    }
}

void BuildMusic(Job& job, const std::string& file) {
    const int number = CheckedMusicNumber(file);
    const std::string abc = job.ReadText(file);
    const engine::Bytes midi = AbcToMidi(job, abc);
    engine::Bytes wave = RenderMidi(job, midi);
    Sd::WaveFile samples;
    double musicSeconds = 0.0;
    try {
        samples = Sd::ReadWave(wave);
        musicSeconds = MidiSeconds(midi);
    } catch (const std::invalid_argument& error) {
        throw ContentError({file}, error.what());
    }
    const bool loops = abc.find(kPlaysOnce) == std::string::npos;
    std::size_t frames = samples.data.size() / (2 * static_cast<std::size_t>(std::max(1, samples.channels)));
    const auto musicFrames = static_cast<std::size_t>(std::lround(musicSeconds * kSampleRate));
    std::optional<Sd::MaterialLoop> loop;
    if (loops && musicFrames > 1 && musicFrames < frames) {
        LoopedTune looped = LoopAfterTheTail(samples, musicFrames);
        frames = musicFrames;
        wave = WaveBytes(looped.wave);
        loop = looped.loop;
    } else if (loops && frames > 1) {
        loop = Sd::MaterialLoop{.start = 0, .end = static_cast<std::uint32_t>(frames - 1)};
    }
    const engine::Bytes ogg = EncodeVorbis(job, wave);
    const std::string name = ember::SoundNames::Numbered(ember::SoundNames::MusicWord, number);
    WriteSoundBank(job, ember::SoundNames::BgmFullName(name), static_cast<std::uint16_t>(kMusicBankNumbers + number),
                   kMusicCategory, kMusicPriority, PackVorbis(ogg, loop, {file}),
                   static_cast<float>(static_cast<double>(frames) / kSampleRate));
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
        std::vector<std::string> command = {"sox", "-R", "-n", "-r", std::to_string(kSampleRate),
                                            "-c",  "1",  "-b", "16", "effect.wav"};
        command.insert(command.end(), words.begin() + 1, words.end());
        Sd::BankMaterial material;
        float seconds = 0.0f;
        try {
            const engine::Bytes wave = job.Run({.command = command, .output = "effect.wav"});
            const Sd::WaveFile samples = Sd::ReadWave(wave);
            const std::vector<std::int16_t> values = samples.Samples();
            material = Sd::PackMsAdpcm(values, samples.channels, samples.sampleRate);
            seconds = static_cast<float>(static_cast<double>(values.size()) / std::max(1, samples.channels) /
                                         std::max(1U, samples.sampleRate));
        } catch (const std::exception& error) {
            throw ContentError(line.where, error.what());
        }
        const std::string soundName = name + ember::SoundSuffix;
        WriteSoundBank(job, ember::SoundNames::SeFullName(soundName), static_cast<std::uint16_t>(bankNumber),
                       kEffectCategory, kEffectPriority, std::move(material), seconds);
        job.Define(kinds::kSound, soundName, line.where);
    }
}

// Interactive music ------------------------------------------------------------------------------------------------

/// One section of an interactive tune: a tune of ABC whose voices are its layers.
struct TuneSection {
    std::string name;
    int bars = 0;
    std::string next;
    std::vector<std::string> abc;
    Location where;
};

struct InteractiveTune {
    double tempo = 0.0;
    int beatsPerBar = 4;
    std::vector<TuneSection> sections;
};

/// "bars=4" gives "4" for "bars"; empty when the word is of another key.
std::string ValueOf(std::string_view word, std::string_view key) {
    return word.starts_with(key) && word.size() > key.size() && word[key.size()] == '='
               ? std::string(word.substr(key.size() + 1))
               : std::string();
}

InteractiveTune ReadTune(Job& job, const std::string& file) {
    InteractiveTune tune;
    for (const SourceLine& line : job.ReadLines(file)) {
        const std::vector<std::string> words = line.Words();
        if (!tune.sections.empty() && words.front() != "section") {
            tune.sections.back().abc.push_back(line.text);
            continue;
        }
        if (words.front() == "tempo" && words.size() == 2) {
            tune.tempo = ParseNumber(words[1], line.where);
        } else if (words.front() == "beats" && words.size() == 2) {
            tune.beatsPerBar = ParseInt(words[1], line.where);
        } else if (words.front() == "section" && words.size() >= 2) {
            TuneSection& section = tune.sections.emplace_back(TuneSection{.name = words[1], .where = line.where});
            for (std::size_t index = 2; index < words.size(); ++index) {
                if (const std::string bars = ValueOf(words[index], "bars"); !bars.empty()) {
                    section.bars = ParseInt(bars, line.where);
                } else if (const std::string next = ValueOf(words[index], "next"); !next.empty()) {
                    section.next = next;
                } else {
                    throw ContentError(line.where,
                                       fmt::format("a section takes bars= and next=, not '{}'", words[index]));
                }
            }
            if (section.bars < 1) {
                throw ContentError(line.where, "a section lasts at least one bar");
            }
        } else {
            throw ContentError(line.where, "an interactive tune begins with its tempo and beats, then its sections");
        }
    }
    if (!(tune.tempo > 0.0) || tune.beatsPerBar < 1 || tune.beatsPerBar > 16 || tune.sections.empty()) {
        throw ContentError({file}, "an interactive tune needs a tempo, from 1 to 16 beats a bar and a section");
    }
    return tune;
}

/// The tune of each voice of a section: the lines before the first voice, then that voice's own.
std::vector<std::string> SplitVoices(const TuneSection& section) {
    const auto isVoice = [](const std::string& line) { return line.starts_with("V:"); };
    const auto first = std::find_if(section.abc.begin(), section.abc.end(), isVoice);
    std::string header;
    for (auto line = section.abc.begin(); line != first; ++line) {
        header += *line + "\n";
    }
    std::vector<std::string> voices;
    for (auto line = first; line != section.abc.end(); ++line) {
        if (isVoice(*line)) {
            voices.push_back(header);
        }
        voices.back() += *line + "\n";
    }
    if (voices.empty()) {
        voices.push_back(header);
    }
    return voices;
}

/// Exactly `frames` frames of a rendered layer: cut, or made up with silence.
engine::Bytes FitWave(const engine::Bytes& wave, std::uint32_t frames, const Location& where) {
    Sd::WaveFile file;
    try {
        file = Sd::ReadWave(wave);
    } catch (const std::invalid_argument& error) {
        throw ContentError(where, error.what());
    }
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(std::max(1, file.channels));
    file.data.resize(frames * frameBytes);
    return WaveBytes(file);
}

/// Exactly `frames` frames of a rendered layer that loops: what rang on past its end is laid over its start, so that
/// the loop does not cut its last notes off.
engine::Bytes FitLoopingWave(const engine::Bytes& wave, std::uint32_t frames, const Location& where) {
    Sd::WaveFile file;
    try {
        file = Sd::ReadWave(wave);
    } catch (const std::invalid_argument& error) {
        throw ContentError(where, error.what());
    }
    return FitWave(WaveBytes(FoldTailIntoLoop(std::move(file), frames)), frames, where);
}

/// A layer that hands on to another section keeps the notes that ring past its bar line: the driver lets them
/// sound on under the next section while they fade.
engine::Bytes KeepTail(const engine::Bytes& wave, std::uint32_t frames, const Location& where) {
    Sd::WaveFile file;
    try {
        file = Sd::ReadWave(wave);
    } catch (const std::invalid_argument& error) {
        throw ContentError(where, error.what());
    }
    const std::size_t frameBytes = 2 * static_cast<std::size_t>(std::max(1, file.channels));
    return FitWave(wave, std::max(frames, static_cast<std::uint32_t>(file.data.size() / frameBytes)), where);
}

/// A section that another hands on to comes in over a moment and lets the other's last notes die away, so that
/// the change on the bar line does not click.
void EaseHandOvers(Sd::MabMusicContents& music) {
    constexpr float kEntrySeconds = 0.02f;
    constexpr float kTailSeconds = 1.0f;
    for (std::size_t from = 0; from < music.sections.size(); ++from) {
        const int to = music.sections[from].header.nextSection;
        if (to >= 0 && static_cast<std::size_t>(to) != from) {
            music.sections[static_cast<std::size_t>(to)].header.fadeInTime = kEntrySeconds;
            music.sections[static_cast<std::size_t>(to)].header.fadeOutTime = kTailSeconds;
        }
    }
}

/// The seconds of one pass through a piece: from its first section on, each section once, until the way on ends or
/// comes back to a section already heard.
float OnePassSeconds(const Sd::MabMusicContents& music) {
    std::vector<bool> heard(music.sections.size(), false);
    std::int64_t samples = 0;
    for (int at = 0; at >= 0 && at < static_cast<int>(heard.size()) && !heard[at];
         at = music.sections[at].header.nextSection) {
        heard[at] = true;
        samples += music.sections[at].header.endSample;
    }
    return static_cast<float>(static_cast<double>(samples) / kSampleRate);
}

/// A music bank of one piece: its sections follow each other as `next=` says, and each voice of a section's ABC is
/// a layer of its own. The bar's length is worked out as the driver works it out, so that the loops meet the grid.
void BuildInteractiveMusic(Job& job, const std::string& file) {
    const int number = CheckedMusicNumber(file);
    const InteractiveTune tune = ReadTune(job, file);
    constexpr std::uint8_t kUnitsPerBeat = 4;
    constexpr std::uint8_t kEveryBar = 7;
    const auto unitsPerBar = static_cast<std::uint8_t>(kUnitsPerBeat * tune.beatsPerBar);
    const float beatSeconds = 60.0f / static_cast<float>(tune.tempo);
    const auto samplesPerBar = static_cast<std::int32_t>(
        static_cast<float>(kSampleRate) * (beatSeconds * static_cast<float>(unitsPerBar) / kUnitsPerBeat));

    const std::string name = ember::SoundNames::Numbered(ember::SoundNames::MusicWord, number);
    Sd::MabMusicContents music{.name = name, .modes = {{.name = "plain"}}};
    music.header.number = static_cast<std::uint16_t>(number);
    music.header.category = kMusicCategory;
    music.header.priority = kMusicPriority;
    music.header.sampleRate = kSampleRate;
    Sd::MusicBankContents bank{.name = name,
                               .bankNumber = static_cast<std::uint16_t>(kMusicBankNumbers + number),
                               .flags = Sd::SABFILEHEADER::kSingleSound};
    // A copy to stream from its file, for the developers' sound test: the same records over MS-ADPCM materials.
    std::vector<Sd::BankMaterial> streamedMaterials;

    for (const TuneSection& section : tune.sections) {
        int next = -1;
        if (!section.next.empty()) {
            const auto found = std::find_if(tune.sections.begin(), tune.sections.end(),
                                            [&](const TuneSection& other) { return other.name == section.next; });
            if (found == tune.sections.end()) {
                throw ContentError(section.where, fmt::format("there is no section '{}'", section.next));
            }
            next = static_cast<int>(found - tune.sections.begin());
        }
        const bool loops = next == static_cast<int>(&section - tune.sections.data());
        const std::int32_t end = section.bars * samplesPerBar;
        Sd::MabSectionContents record{.name = section.name};
        record.header.endSample = end;
        record.header.loopEndSample = end;
        record.header.endTiming = {static_cast<std::int16_t>(section.bars), 0, 0};
        record.header.nextSection = static_cast<std::int8_t>(next);
        record.header.syncType = kEveryBar;
        record.meters.push_back({.meterFlags = Sd::MAB_METER_HEADER::kHasTempo | Sd::MAB_METER_HEADER::kHasSignature,
                                 .valueA = kUnitsPerBeat,
                                 .valueB = unitsPerBar,
                                 .tempo = static_cast<float>(tune.tempo)});
        const std::vector<std::string> voices = SplitVoices(section);
        if (voices.size() > 8) {
            throw ContentError(section.where, "a section has at most 8 voices");
        }
        for (const std::string& voice : voices) {
            const engine::Bytes rendered = RenderAbc(job, voice);
            const auto frames = static_cast<std::uint32_t>(end);
            const engine::Bytes wave = loops       ? FitLoopingWave(rendered, frames, section.where)
                                       : next >= 0 ? KeepTail(rendered, frames, section.where)
                                                   : FitWave(rendered, frames, section.where);
            std::optional<Sd::MaterialLoop> loop;
            if (loops) {
                loop = Sd::MaterialLoop{.start = 0, .end = static_cast<std::uint32_t>(end - 1)};
            }
            record.layers.push_back({.materialIndex = static_cast<std::uint16_t>(bank.materials.size()),
                                     .loopKind = loops ? Sd::MAB_LAYER_HEADER::Looping : Sd::MAB_LAYER_HEADER::OneShot,
                                     .endSample = static_cast<std::uint32_t>(end)});
            bank.materials.push_back(PackVorbis(EncodeVorbis(job, wave), loop, section.where));
            const Sd::WaveFile samples = Sd::ReadWave(wave);
            streamedMaterials.push_back(Sd::PackMsAdpcm(samples.Samples(), samples.channels, samples.sampleRate, loop));
        }
        music.sections.push_back(std::move(record));
    }
    EaseHandOvers(music);
    music.header.param4C = OnePassSeconds(music);
    bank.musics.push_back(std::move(music));
    job.WriteResource(ResourceKind::Text, ember::SoundNames::BgmFullName(name), Sd::WriteMusicBank(bank));
    job.Define(kinds::kSound, name, {file});
    bank.materials = std::move(streamedMaterials);
    job.WriteLoose(ember::SoundNames::StreamedMusicFile(name), Sd::WriteMusicBank(bank));
}

}  // namespace

void PlanSounds(Builder& builder) {
    builder.Add("sounds/categories.csv", [](Job& job) { BuildConfiguration(job, "sounds/categories.csv"); });
    builder.AddForEach("music", ".abc", BuildMusic);
    builder.AddForEach("music", ".tune", BuildInteractiveMusic);
    builder.AddForEach("sounds", ".txt", BuildEffects);
}

}  // namespace content
