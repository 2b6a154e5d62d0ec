// The sound table: music and sound effects by name or number, and the music that an event sets aside.

#include <cctype>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "sound/sound_names.h"
#include "sound/sound_player_pool.h"
#include "storage/file_util.h"

namespace ember {
namespace {

using namespace EventOperands;

constexpr std::string_view kStopWord = "stop";
constexpr std::string_view kQuietWord = "off";
constexpr std::string_view kNumberWord = "no";
constexpr std::string_view kPitchWord = "pitch";

/// `NAME stop FADE`: the first player of the full name fades out over FADE milliseconds; one that is not playing is
/// left alone.
void FadeOutFirst(SoundPlayerPool* pool, std::string_view fullName, std::string_view fade) {
    const int milliseconds = FileUtil::ParseInt(fade);
    if (pool == nullptr) {
        return;
    }
    if (const std::shared_ptr<SoundPlayer> player = pool->Find(fullName)) {
        player->Stop(milliseconds);
    }
}

// The number is stored in the same field as a name would be, as prefix and formatted number, so
// that a later bare `stop` knows that the script has music running.
void PlayMusicNumber(EventScriptEngine& engine, int number) {
    AudioManager::PlayBgmByNumber(number);
    engine._currentMusic = SoundNames::BgmPathPrefix + AudioManager::FormatBgmNumber(number);
}

// The first word picks the form: `stop` or `off`, `no NUMBER`, `pitch VALUE`, or else the name of
// a piece. An empty first word does nothing.
void Music(EventScriptEngine& engine) {
    const auto& words = engine._arguments;
    const std::string first = Lower(words[0]);
    if (first == kStopWord || first == kQuietWord) {
        // A bare stop acts only if a piece has been noted in _currentMusic; `stop no NUMBER` and
        // `stop NAME` do not look at that field.
        if (words[1].empty()) {
            if (!engine._currentMusic.empty()) {
                AudioManager::StopBgm();
            }
        } else if (Lower(words[1]) == kNumberWord) {
            AudioManager::StopBgmByNumber(Decimal(words[2]));
        } else {
            AudioManager::StopBgmByName(SoundNames::Scripted(words[1]));
        }
    } else if (first == kNumberWord) {
        PlayMusicNumber(engine, Decimal(words[1]));
    } else if (first == kPitchWord) {
        const std::string& value = words[1];
        // `0.8,2.5` sets pitch 0.8 over 2.5 seconds. Without a comma the first substr takes the
        // whole text and the change lasts 1 second.
        const std::size_t comma = value.find(',');
        const std::string_view text = value;
        const float pitch = DecimalFraction(text.substr(0, comma));
        const float seconds = comma == std::string::npos ? 1.0f : DecimalFraction(text.substr(comma + 1));
        AudioManager::SetBgmPitchOverTime(pitch, seconds);
    } else if (!words[0].empty()) {
        // Built from the word as written, not from the lower-case copy, which serves only to
        // recognise the keywords.
        const std::string name = SoundNames::Scripted(words[0]);
        if (words[1] == kStopWord) {
            FadeOutFirst(AudioManager::BgmPool(), SoundNames::BgmFullName(name), words[2]);
        } else {
            AudioManager::PlayBgm(name);
            engine._currentMusic = name;
        }
    }
}

// Takes the same stop and name forms as Music, but `stop` ends every effect at once, and a first
// word of `no` or an empty one plays nothing.
void Sound(EventScriptEngine& engine) {
    const auto& words = engine._arguments;
    const std::string first = Lower(words[0]);
    if (first == kStopWord || first == kQuietWord) {
        AudioManager::StopAllSe();
    } else if (first != kNumberWord && !first.empty()) {
        const std::string name = SoundNames::Scripted(words[0]);
        if (words[1] == kStopWord) {
            FadeOutFirst(AudioManager::SePool(), SoundNames::SeFullName(name), words[2]);
        } else {
            AudioManager::PlaySe(name);
        }
    }
}

}  // namespace

// Commands 0 to 4 are fixed actions; the rest are indexes into two word tables. The sound words
// are tested first with a lower bound only, so their range has to lie above that of the music
// words.
void RunSoundCommand(EventScriptEngine& engine, int command) {
    switch (command) {
        case 0:
            Music(engine);
            break;
        case 1:
            Sound(engine);
            break;
        case 2:
            // Pairs with command 3, which plays the piece that was saved here.
            AudioManager::SaveCurrentBgm();
            break;
        case 3:
            AudioManager::PlaySavedBgm();
            break;
        case 4:
            AudioManager::StopAllSe();
            AudioManager::StopBgm();
            break;
        default: {
            if (command >= EventSyntax::kFirstSoundWordCommand) {
                const std::string_view sound =
                    EventSyntax::SoundWords()[static_cast<std::size_t>(command - EventSyntax::kFirstSoundWordCommand)]
                        .sound;
                // A word without a sound of its own is accepted and stays silent.
                if (!sound.empty()) {
                    AudioManager::PlaySe(
                        SoundNames::Scripted(std::string(EventSyntax::kSoundWordPrefix).append(sound)));
                }
                break;
            }
            // A music word plays its piece; the leader's theme is one piece for each hero.
            const EventSyntax::MusicName& music =
                EventSyntax::MusicNames()[static_cast<std::size_t>(command - EventSyntax::kFirstMusicWordCommand)];
            int number = music.number;
            if (music.leaderTheme) {
                // The table holds the number for member id 0: a base of 20 with a leader of id 3
                // plays number 23.
                number += GameMain::Progress()._members[0];
            }
            // A music word also cuts off the running effects, which the plain music command leaves
            // alone.
            AudioManager::StopAllSe();
            PlayMusicNumber(engine, number);
            break;
        }
    }
}

}  // namespace ember
