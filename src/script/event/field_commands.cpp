// The field table: changing maps, fading the screen, shaking it and holding the camera.

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "script/event/picture_slots.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

using namespace EventOperands;

// The numbers are those of the Field family in the keyword table: LoadedPicture compares kPicture
// with a table row's command. Changing one here alone would part a script word from its action.
enum FieldCommand {
    kGoToMap = 0,
    kResetWindows = 3,
    kReenterMap = 12,
    kDoubleWhiteFlash = 16,
    kWhiteFlash = 17,
    kColorFlash = 18,
    kFadeIn = 19,
    kFadeOut = 20,
    kFadeInFromWhite = 24,
    kFadeOutToWhite = 25,
    kTintIn = 26,
    kTintOut = 27,
    kClearTint = 28,
    kPicture = 38,
    kShake = 42,
    kStopShake = 43,
    kPanCameraDown = 60,
    kLockCamera = 70,
    kClearReturnPastLine = 80,
    kNoAction = 82,
};

// Used for both x and y when a map change does not give the two of them.
constexpr int kDefaultTile = 20;
constexpr int kFadeLength = 20;
// A shake's count is given in units of 30 frames, so 2 in the script lasts about 60 frames.
constexpr int kShakeFramesPerCount = 30;
constexpr std::string_view kMusicPrefix = "mus=";

using MapOptions = EventScriptEngine::MapOptions;

// Gives at least one field, so callers may read fields[0] even for an empty argument. Empty fields
// are kept: `a,,b` gives three, the middle one empty. Text from the first semicolon on is dropped.
std::vector<std::string> Fields(std::string_view text) {
    text = text.substr(0, text.find(';'));
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        fields.emplace_back(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        if (comma == std::string_view::npos) {
            return fields;
        }
        start = comma + 1;
    }
}

void SetLeaderHidden(bool hidden) {
    GameMain::Field().GetLeader()._suspended = hidden;
}

void GoToMap(EventScriptEngine& engine) {
    const std::vector<std::string> fields = Fields(engine._arguments[0]);
    const std::string& name = fields[0];
    int x = kDefaultTile;
    int y = kDefaultTile;
    // A lone x without y is ignored, and both stay at 20.
    if (fields.size() > 2) {
        x = Decimal(fields[1]);
        y = Decimal(fields[2]);
    }
    if (fields.size() <= 3) {
        // Set before the change, because the new map's entry script may be called from inside it
        // and has to come back past this line.
        engine._returnPastLine = 1;
        engine.GoToNamedMap(name, x, y, 0);
        return;
    }
    MapOptions options;
    // Options are applied in order, so a later one overrides an earlier one: `up,left` ends with
    // direction 2. During a fade the line is called again and again, and the options are read
    // afresh in each call.
    for (std::size_t i = 3; i < fields.size(); ++i) {
        EventScriptEngine::ParseMapOption(fields[i], options);
    }
    // With a fade the entry script comes back to this line instead, which then fades in (see the state 1 below).
    engine._returnPastLine = options.fade ? engine._returnPastLine : 1;
    engine.GoToNamedMapWithOptions(name, x, y, options);
}

/// The current map again, where the leader stands; with 0 or nothing it fades in.
void ReenterMap(EventScriptEngine& engine) {
    const bool fadeIn = LenientDecimal(Fields(engine._arguments[0])[0]) == 0;
    FieldManager& field = GameMain::Field();
    if (engine._commandState == -1) {
        const CharacterSprite& leader = field.GetLeader();
        const int map = GameMain::Progress()._mapId;
        // The map's entry script is called from inside the change. With the fade it comes back to this line, which
        // then waits for the fade-in; without it, past this line, which would otherwise change the map again.
        engine._commandState = fadeIn ? 2 : -1;
        engine._returnPastLine = fadeIn ? 0 : 1;
        // Windows are closed before the change, so that this cannot undo what the entry script
        // opens from inside it.
        engine.ResetMessageWindows();
        field.ChangeMap(map, leader._tileX, leader._tileY, leader._facing, false);
        if (!fadeIn) {
            return;
        }
        ScreenManager::FadeInFromBlack(kFadeLength);
        engine._lineDone = 0;
        return;
    }
    // Reached while the fade-in runs, with state 2. The line is held until the fade is over, and
    // then the state is given back as -1.
    if (!ScreenManager::IsFadeDone()) {
        engine._lineDone = 0;
        return;
    }
    engine._commandState = -1;
}

// Serves the four plain fades, which differ only in the function that starts them. The first call
// starts the fade and holds the line, later calls wait; so even a fade of length 0 takes two
// calls.
void RunFade(EventScriptEngine& engine, void (*start)(int)) {
    if (engine._commandState == -1) {
        const std::string& argument = engine._arguments[0];
        const int length = argument.empty() ? kFadeLength : Decimal(argument);
        start(length);
        // Comparing the function pointer tells the fade to black from the other three.
        if (start == ScreenManager::FadeOutToBlack && length == 0) {
            // A cut to black: the field's own map changes stop fading too, until the event ends.
            GameMain::Field()._fadeOnChange = false;
        }
        engine._commandState = 1;
        engine._lineDone = 0;
        return;
    }
    if (!ScreenManager::IsFadeDone()) {
        engine._lineDone = 0;
        return;
    }
    engine._commandState = -1;
}

// Any word that is not listed, an empty one included, gives the small shake of 5.
int ShakeAmplitude(std::string_view word) {
    if (word == "medium" || word == "moderate") {
        return 10;
    }
    if (word == "large" || word == "strong") {
        return 15;
    }
    return 5;
}

// The numbers are those that UpdateShake tests: 0 for y, 1 for x, 2 for both.
int ShakeAxis(std::string_view word) {
    if (word == "horizontal" || word == "horz") {
        return 1;
    }
    if (word == "both" || word == "bothways" || word == "all") {
        return 2;
    }
    return 0;
}

// The number of frames between two moves: 1 moves in every frame, 4 in every fourth. UpdateShake
// uses it only for a shake with a count.
int ShakePeriod(std::string_view word) {
    if (word == "rapid" || word == "quickly") {
        return 1;
    }
    if (word == "slowly" || word == "lazy") {
        return 4;
    }
    return 2;
}

void Shake(EventScriptEngine& engine, bool stop) {
    std::vector<std::string> fields = Fields(engine._arguments[0]);
    if (stop || Lower(fields[0]) == "silence") {
        // Clearing the flag is enough: UpdateShake then puts the field's offsets back to 0.
        engine._shakeActive = 0;
        return;
    }
    const int count = fields.size() > 2 ? Decimal(fields[2]) : 0;
    engine._shakeActive = 1;
    // A count that is 0 or left out becomes -1, which UpdateShake treats as endless; a count of 2
    // becomes 60 frames. The line is not held meanwhile: the shake goes on by itself until it runs
    // out or is stopped.
    engine._shakeCount = count * kShakeFramesPerCount == 0 ? -1 : count * kShakeFramesPerCount;
    engine._shakeAmplitude = ShakeAmplitude(Lower(fields[0]));
    engine._shakeAxis = ShakeAxis(fields.size() > 1 ? Lower(fields[1]) : std::string());
    // The speed word is read only when there are exactly four fields.
    engine._shakePeriod = ShakePeriod(fields.size() == 4 ? Lower(fields[3]) : std::string());
}

std::uint32_t PackedColour(const std::vector<std::string>& fields) {
    if (fields.size() < 4) {
        throw DataError("a colour is red, green, blue and alpha");
    }
    std::uint32_t colour = 0;
    // Going from alpha down to red leaves red in the lowest byte: 255,0,0,128 gives hexadecimal
    // 800000FF.
    for (int channel = 3; channel >= 0; --channel) {
        const int value = Decimal(fields[static_cast<std::size_t>(channel)]);
        // A value outside the range would spill into the neighbouring channels of the packed
        // number, so it stops the command.
        if (value < 0 || value > 255) {
            throw DataError("a colour's channels are from 0 to 255");
        }
        colour = colour << 8 | static_cast<std::uint32_t>(value);
    }
    return colour;
}

/// `TintIn r,g,b,a,length,queue` lays a colour over the screen; `TintOut` takes it away again.
void Tint(EventScriptEngine& engine, bool in) {
    if (engine._commandState < 0) {
        // TintOut without an argument takes the colour away at once, with no fade. It still passes
        // through the waiting state below.
        if (!in && engine._arguments[0].empty()) {
            PictureSlots::ResetFade();
        } else {
            const std::vector<std::string> fields = Fields(engine._arguments[0]);
            const std::uint32_t colour = PackedColour(fields);
            const int length = fields.size() > 4 ? Decimal(fields[4]) : kFadeLength;
            const int queue = fields.size() > 5 ? Decimal(fields[5]) : PictureSlots::kDefaultFadeQueue;
            in ? PictureSlots::FadeOutToColorAt(colour, length, queue)
               : PictureSlots::FadeInFromColorAt(colour, length, queue);
        }
        engine._commandState = 1;
        engine._lineDone = 0;
        return;
    }
    // Later calls come here and hold the line until the fade reports its end.
    if (!PictureSlots::IsFadeDone()) {
        engine._lineDone = 0;
        return;
    }
    // Only TintOut clears the fade at the end. After TintIn the colour has to stay on the screen
    // until a later command removes it.
    if (!in) {
        PictureSlots::ResetFade();
    }
    engine._commandState = -1;
}

/// Two white flashes through the fade; the line goes on while the second fades back.
void DoubleWhiteFlash(EventScriptEngine& engine) {
    const engine::Color32 white(255, 255, 255, 255);
    switch (engine._commandState) {
        case -1:
            ScreenManager::FadeOutToColor(white, 6);
            engine._commandState = 0;
            break;
        case 0:
        case 1:
            if (ScreenManager::IsFadeDone()) {
                const bool first = engine._commandState == 0;
                first ? ScreenManager::FadeInFromColor(white, 12) : ScreenManager::FadeOutToColor(white, 6);
                engine._commandState = first ? 1 : 2;
            }
            break;
        case 2:
            if (ScreenManager::IsFadeDone()) {
                ScreenManager::FadeInFromColor(white, 24);
                engine._commandState = -1;
                // Returning here skips the hold at the end of the function, so the script moves on
                // while the last 24 frames still run.
                return;
            }
            break;
        default:
            return;
    }
    engine._lineDone = 0;
}

/// One white flash on the flash channel, in and out over 8 frames each.
void WhiteFlash(EventScriptEngine& engine) {
    constexpr int kFlashLength = 8;
    switch (engine._flashState) {
        case 0:
            engine._flashState = 1;
            break;
        case 1:
            ScreenManager::FlashToWhite(kFlashLength);
            engine._flashState = 2;
            break;
        case 2:
            if (ScreenManager::IsFlashDone()) {
                engine._flashState = 3;
            }
            break;
        case 3:
            ScreenManager::FlashFromWhite(kFlashLength);
            engine._flashState = 4;
            break;
        case 4:
            if (ScreenManager::IsFlashDone()) {
                engine._flashState = 0;
                // The early return leaves the line unheld, which ends the command; the state is
                // already 0 for the next flash.
                return;
            }
            break;
        default:
            return;
    }
    engine._lineDone = 0;
}

/// `ColorFlash 255,0,0,slow`: to the colour and back, `fast` over 6 and 12 frames, `slow` 18 and 36, else 12 and 24.
void ColorFlash(EventScriptEngine& engine) {
    const std::string& argument = engine._arguments[0];
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = argument.find(',', start);
        fields.push_back(argument.substr(start, comma == std::string::npos ? argument.npos : comma - start));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // With any other number of fields there is no flash: the state is cleared and the line is not
    // held.
    if (fields.size() != 3 && fields.size() != 4) {
        engine._commandState = -1;
        return;
    }
    int channels[3];
    for (std::size_t i = 0; i < 3; ++i) {
        channels[i] = Decimal(fields[i]);
        if (channels[i] < 0 || channels[i] > 255) {
            throw DataError("a colour's channels are from 0 to 255");
        }
    }
    int speed = 2;
    if (fields.size() == 4) {
        // The speed words are compared as written, so they count only in lower case. The factor of
        // 1, 2 or 3 multiplies both lengths below.
        speed = fields[3] == "slow" ? 3 : fields[3] == "fast" ? 1 : 2;
    }
    const engine::Color32 colour(channels[0], channels[1], channels[2], 255);
    switch (engine._commandState) {
        case -1:
            ScreenManager::FadeOutToColor(colour, 6 * speed);
            engine._commandState = 0;
            break;
        case 0:
            if (ScreenManager::IsFadeDone()) {
                ScreenManager::FadeInFromColor(colour, 12 * speed);
                engine._commandState = 1;
            }
            break;
        case 1:
            if (ScreenManager::IsFadeDone()) {
                engine._commandState = -1;
                return;
            }
            break;
        default:
            return;
    }
    engine._lineDone = 0;
}

std::string LowerWord(std::string_view word) {
    return Lower(std::string(word));
}

// Only a missing or empty field takes the fallback. Text that is there goes to Decimal, so a
// misspelt number is not quietly replaced.
int StrictOr(const std::vector<std::string>& fields, std::size_t index, int fallback) {
    return index < fields.size() && !fields[index].empty() ? Decimal(fields[index]) : fallback;
}

/// A picture command's verb follows its slot number, which may be left out for slot 0. A slot word is one digit, or
/// a longer word that begins with 1 (a slot past 7, which falls back to 0); any other word is the verb itself.
std::size_t PictureVerbAt(std::string_view first) {
    // The cast is needed because isdigit is undefined for negative values, which a plain char can
    // hold.
    if (first.empty() || std::isdigit(static_cast<unsigned char>(first[0])) == 0) {
        return 0;
    }
    // `2` and `12` are slot words, so the verb is the next word; `25` is taken for the verb
    // itself.
    return first.size() == 1 || first[0] == '1' ? 1 : 0;
}

/// `Picture 2 load lantern,0,0,-40` and its other verbs: one of eight pictures over the field.
void Picture(EventScriptEngine& engine) {
    const auto& args = engine._arguments;
    int slot = 0;
    const std::size_t verbAt = PictureVerbAt(args[0]);
    if (verbAt == 1) {
        // The digits 0 to 7 name their slot; 8, 9 and longer words give slot 0.
        const bool single = args[0].size() == 1 && args[0][0] <= '7';
        slot = single ? args[0][0] - '0' : 0;
    }
    const std::string verb = LowerWord(args[verbAt]);
    const std::string& first = args[verbAt + 1];
    const std::string& second = verbAt + 2 < args.size() ? args[verbAt + 2] : args[verbAt];
    // These verbs work on a picture already in the slot. `load`, `end` and `preload` are left out,
    // since they must also work on an empty one.
    const bool needsPicture =
        verb == "wait" || verb == "set" || verb == "show" || verb == "fadeout" || verb == "fadein";
    if (needsPicture && !PictureSlots::IsLoaded(slot)) {
        throw DataError(fmt::format("picture slot {} holds no picture to {}", slot, verb));
    }
    if (verb == "load") {
        const std::vector<std::string> fields = Fields(first);
        // Only the name is required. The three numbers after it default to 0 and the alpha to 1,
        // also when a field is left empty, as in `lantern,,5`.
        const float alpha = fields.size() > 4 && !fields[4].empty() ? DecimalFraction(fields[4]) : 1.0f;
        PictureSlots::Load(slot, fields[0], StrictOr(fields, 1, 0), StrictOr(fields, 2, 0), StrictOr(fields, 3, 0),
                           alpha);
    } else if (verb == "end") {
        PictureSlots::Clear(slot);
    } else if (verb == "wait") {
        const std::string what = LowerWord(first);
        if (what == "frame") {
            const int frame = Decimal(second);
            // The line waits only for a frame that the picture has: with end frame 24, `wait frame
            // 10` holds it through frame 9, while `wait frame 30` passes at once instead of
            // waiting for ever.
            if (PictureSlots::GetEndFrame(slot) >= frame && PictureSlots::GetFrame(slot) < frame) {
                engine._lineDone = 0;
            }
        } else if (what == "end" && !PictureSlots::IsAnimationDone(slot)) {
            engine._lineDone = 0;
        }
    } else if (verb == "set") {
        const std::string what = LowerWord(first);
        if (what == "loop") {
            PictureSlots::SetLoop(slot, true);
        } else if (what == "end") {
            PictureSlots::SetFrame(slot, PictureSlots::GetEndFrame(slot));
        } else if (what == "frame" || what == "queue" || what == "zoom" || what == "opacity" || what == "zoomsteps") {
            const int n = Decimal(second);
            // A frame past the end of the picture is ignored and the current one kept.
            if (what == "frame" && PictureSlots::GetEndFrame(slot) >= n) {
                PictureSlots::SetFrame(slot, n);
            } else if (what == "queue") {
                PictureSlots::SetRenderQueue(slot, n);
            } else if (what == "zoom") {
                PictureSlots::StartZoom(slot, n);
            } else if (what == "opacity") {
                // The script gives the opacity in percent: 50 becomes 0.5.
                PictureSlots::SetAlpha(slot, static_cast<float>(n) / 100.0f);
            } else if (what == "zoomsteps") {
                PictureSlots::SetZoomSteps(slot, n);
            }
        }
    } else if (verb == "show") {
        const std::string what = LowerWord(first);
        if (what.empty() || what == "on") {
            PictureSlots::SetVisible(slot, true);
        } else if (what == "stop") {
            PictureSlots::SetVisible(slot, false);
        }
    } else if (verb == "fadeout" || verb == "fadein") {
        // Starts the fade and goes on: unlike the screen fades, it does not hold the line.
        PictureSlots::StartAlphaFade(slot, verb == "fadeout" ? 1 : 0, Decimal(first));
    } else if (verb == "preload") {
        PictureSlots::Preload(first);
    }
}

/// The words of a command cell up to its comment.
std::vector<std::string_view> CommandWords(std::string_view cell) {
    cell = cell.substr(0, cell.find(EventSyntax::kComment));
    std::vector<std::string_view> words;
    for (std::size_t start = 0; start < cell.size();) {
        // Without a further space the word ends with the cell. The test below drops the empty
        // words that doubled spaces would give.
        const std::size_t space = std::min(cell.find(' ', start), cell.size());
        if (space > start) {
            words.push_back(cell.substr(start, space - start));
        }
        start = space + 1;
    }
    return words;
}

/// The picture that a command cell loads, if it is a `Picture ... load`.
std::optional<std::string> LoadedPicture(std::string_view cell) {
    const std::vector<std::string_view> words = CommandWords(cell);
    // An empty cell gives no row, and the null test comes first in the condition below because the
    // other tests read from the row.
    const EventSyntax::KeywordRow* row = words.empty() ? nullptr : EventSyntax::FindKeyword(words[0]);
    if (row == nullptr || row->family != EventSyntax::CommandFamily::Field || row->command != kPicture ||
        words.size() < 3) {
        return std::nullopt;
    }
    // Word 0 is the keyword, so the verb's place is moved on by one. In `Picture 2 load
    // lantern,0,0` the verb is word 2 and the name is taken from word 3; without the slot they are
    // words 1 and 2.
    const std::size_t verbAt = 1 + PictureVerbAt(words[1]);
    if (verbAt + 1 >= words.size() || LowerWord(words[verbAt]) != "load") {
        return std::nullopt;
    }
    return Fields(words[verbAt + 1])[0];
}

}  // namespace

// Lists the names in the order of the rows and keeps repeats. An unknown script gives an empty
// list. It only reads the table, so branches make no difference: a load counts even if the script
// would jump over it.
std::vector<std::string> EventScriptEngine::FindPictureLoads(std::string_view script) const {
    std::vector<std::string> pictures;
    const int first = FindScript(script);
    if (first < 0) {
        return pictures;
    }
    // A script's rows go on until the next labelled one.
    for (int row = first; row < RowCount() && (row == first || Cell(row, 0).empty()); ++row) {
        if (std::optional<std::string> picture = LoadedPicture(Cell(row, 1))) {
            pictures.push_back(std::move(*picture));
        }
    }
    return pictures;
}

void EventScriptEngine::ParseMapOption(std::string_view word, MapOptions& options) {
    // Only the first letter counts, in either case, so `l` and `Left` mean the same. An empty word
    // falls to the default branch, as digits do.
    const char letter = word.empty() ? '\0' : static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
    switch (letter) {
        case 'u':
            options.direction = 0;
            break;
        case 'd':
            options.direction = 1;
            break;
        case 'l':
            options.direction = 2;
            break;
        case 'r':
            options.direction = 3;
            break;
        case 'f':
            options.fade = true;
            break;
        case 'w':
            // White is a kind of fade, so `w` turns the fade on as well; without it
            // GoToNamedMapWithOptions would not look at the colour.
            options.white = true;
            options.fade = true;
            break;
        case 'h':
            options.hidden = true;
            break;
        case 's':
            options.hidden = false;
            break;
        case 'm':
            if (word.size() >= kMusicPrefix.size() && Lower(word.substr(0, kMusicPrefix.size())) == kMusicPrefix) {
                // `mus=12` gives music 12. The prefix may be in upper case.
                options.music = Decimal(word.substr(kMusicPrefix.size()));
            } else if (word.size() < kMusicPrefix.size()) {
                throw DataError("a music option is written mus=N");
            }
            break;
        default:
            // Anything else has to be a number and is taken as the direction.
            options.direction = Decimal(word);
            break;
    }
}

// The windows are reset even if no map has that name; everything after that is then left out, and
// the current map stays.
void EventScriptEngine::ChangeToNamedMap(std::string_view name, int x, int y, int direction) {
    ResetMessageWindows();
    const int id = TileMap::FindMapIdByName(name);
    if (id < 0) {
        return;
    }
    FieldManager& field = GameMain::Field();
    // The field's own fade is switched off before the change, as the fading is done by the script
    // commands around it.
    field._fadeOnChange = false;
    // The runners are reset before the change too. The entry script may run from inside ChangeMap,
    // and a reset after it would reach the runners of the new map.
    ResetObjectRunners();
    field.ChangeMap(id, x, y, direction, false);
}

void EventScriptEngine::GoToNamedMap(std::string_view name, int x, int y, int direction) {
    ChangeToNamedMap(name, x, y, direction);
    GameMain::Field()._scrollFrozen = false;
}

// Without a fade, one call does everything. With one, the line is called repeatedly: state -1
// starts the fade-out, 1 waits for it and then changes the map, 2 waits for the fade-in and starts
// the music.
void EventScriptEngine::GoToNamedMapWithOptions(std::string_view name, int x, int y, const MapOptions& options) {
    FieldManager& field = GameMain::Field();
    if (!options.fade) {
        ChangeToNamedMap(name, x, y, options.direction);
        // The leader is hidden or shown after the change, so the option has the last word over
        // what the change did to the flag.
        SetLeaderHidden(options.hidden);
        // A negative number means that the line asks for no music.
        if (options.music >= 0) {
            AudioManager::PlayBgmByNumber(options.music);
        }
        field._scrollFrozen = false;
        return;
    }
    // The line is held from the start, so each early return below waits for another call; only the
    // end of the function releases it.
    _lineDone = 0;
    if (_commandState == -1 && !field._scrollFrozen) {
        options.white ? ScreenManager::FadeOutToWhite(kFadeLength) : ScreenManager::FadeOutToBlack(kFadeLength);
        _commandState = 1;
        return;
    }
    // While the scroll is frozen the field is not drawn, so the change is made at once, whatever fade still runs.
    if (_commandState == -1 || _commandState == 1) {
        // State 1 has to see the screen fully covered before the map changes. With the scroll
        // frozen the state is still -1, and this wait does not apply.
        if (_commandState == 1 && !ScreenManager::IsFadeDone()) {
            return;
        }
        // The state is set before the change, since the map's entry script may be called from inside it; that
        // script then comes back to this line, which goes on with the fade-in and the music.
        _commandState = 2;
        _returnPastLine = 0;
        ChangeToNamedMap(name, x, y, options.direction);
        field._scrollFrozen = false;
        options.white ? ScreenManager::FadeInFromWhite(kFadeLength) : ScreenManager::FadeInFromBlack(kFadeLength);
        SetLeaderHidden(options.hidden);
        return;
    }
    if (_commandState == 2) {
        if (!ScreenManager::IsFadeDone()) {
            return;
        }
        if (options.music >= 0) {
            AudioManager::PlayBgmByNumber(options.music);
        }
        // The state is given back before the line is released, so that the next command starts
        // from -1.
        _commandState = -1;
    }
    _lineDone = 1;
}

// Runs one call of a command. Many commands take several calls: they keep their place in the
// engine's state and clear _lineDone to be called again, so nothing here may reset that state
// between calls.
void RunFieldCommand(EventScriptEngine& engine, int command) {
    switch (command) {
        case kGoToMap:
            GoToMap(engine);
            break;
        case kResetWindows:
            engine.ResetMessageWindows();
            break;
        case kReenterMap:
            ReenterMap(engine);
            break;
        case kDoubleWhiteFlash:
            DoubleWhiteFlash(engine);
            break;
        case kWhiteFlash:
            WhiteFlash(engine);
            break;
        case kColorFlash:
            ColorFlash(engine);
            break;
        case kFadeIn:
            RunFade(engine, ScreenManager::FadeInFromBlack);
            break;
        case kFadeOut:
            RunFade(engine, ScreenManager::FadeOutToBlack);
            break;
        case kFadeInFromWhite:
            RunFade(engine, ScreenManager::FadeInFromWhite);
            break;
        case kFadeOutToWhite:
            RunFade(engine, ScreenManager::FadeOutToWhite);
            break;
        case kTintIn:
        case kTintOut:
            // One function serves both directions, and the flag tells them apart; Shake below is
            // shared in the same way.
            Tint(engine, command == kTintIn);
            break;
        case kClearTint:
            PictureSlots::ResetFade();
            break;
        case kPicture:
            Picture(engine);
            break;
        case kShake:
        case kStopShake:
            Shake(engine, command == kStopShake);
            break;
        case kPanCameraDown:
            GameMain::Field().StartCameraOffsetMove(0, 160, 80);
            break;
        case kLockCamera:
            GameMain::Field().LockCamera();
            break;
        case kClearReturnPastLine:
            engine._returnPastLine = 0;
            break;
        case kNoAction:
        default:
            // The families are asked in this order, and the first to return true ends the search.
            // RunFieldGimmickCommand comes last and gets whatever is left, and its result is not
            // looked at.
            if (!RunFieldMapCommand(engine, command) && !RunFieldEffectCommand(engine, command) &&
                !RunFieldAppearanceCommand(engine, command)) {
                RunFieldGimmickCommand(engine, command);
            }
            break;
    }
}

}  // namespace ember
