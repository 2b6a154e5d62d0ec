// The field table: changing maps, fading the screen, shaking it and holding the camera.

#include <cctype>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"

namespace ember {
namespace {

using namespace EventOperands;

enum FieldCommand {
    kGoToMap = 0,
    kResetWindows = 3,
    kReenterMap = 12,
    kFadeIn = 19,
    kFadeOut = 20,
    kFadeInFromWhite = 24,
    kFadeOutToWhite = 25,
    kShake = 42,
    kStopShake = 43,
    kPanCameraDown = 60,
    kLockCamera = 70,
    kClearReturnPastLine = 80,
    kNoAction = 82,
};

constexpr int kDefaultTile = 20;
constexpr int kFadeLength = 20;
constexpr int kShakeFramesPerCount = 30;
constexpr std::string_view kMusicPrefix = "mus=";

struct MapOptions {
    int direction = 0;
    bool fade = false;
    bool white = false;
    int music = -1;
    bool hidden = false;
};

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

/// One option word, told by its first letter: u d l r face the leader, f fades, w fades through white, h hides the
/// leader and s shows it, `mus=N` plays music N on arrival; a number is a facing.
void ParseMapOption(std::string_view word, MapOptions& options) {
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
            if (word.size() >= kMusicPrefix.size() && word.substr(0, kMusicPrefix.size()) == kMusicPrefix) {
                options.music = Decimal(word.substr(kMusicPrefix.size()));
            } else if (word.size() < kMusicPrefix.size()) {
                throw DataError("a music option is written mus=N");
            }
            break;
        default:
            options.direction = Decimal(word);
            break;
    }
}

void ChangeToNamedMap(EventScriptEngine& engine, std::string_view name, int x, int y, int direction) {
    engine.ResetMessageWindows();
    const int id = TileMap::FindMapIdByName(name);
    if (id < 0) {
        return;
    }
    FieldManager& field = GameMain::Field();
    field._fadeOnChange = false;
    GameMain::Events().ResetObjectRunners();
    field.ChangeMap(id, x, y, direction, false);
}

void SetLeaderHidden(bool hidden) {
    GameMain::Field().GetLeader()._suspended = hidden;
}

void GoToMap(EventScriptEngine& engine) {
    const std::vector<std::string> fields = Fields(engine._arguments[0]);
    const std::string& name = fields[0];
    int x = kDefaultTile;
    int y = kDefaultTile;
    if (fields.size() > 2) {
        x = Decimal(fields[1]);
        y = Decimal(fields[2]);
    }
    FieldManager& field = GameMain::Field();
    if (fields.size() <= 3) {
        engine._returnPastLine = 1;
        ChangeToNamedMap(engine, name, x, y, 0);
        field._scrollFrozen = false;
        return;
    }
    MapOptions options;
    for (std::size_t i = 3; i < fields.size(); ++i) {
        ParseMapOption(fields[i], options);
    }
    if (!options.fade) {
        engine._returnPastLine = 1;
        ChangeToNamedMap(engine, name, x, y, options.direction);
        SetLeaderHidden(options.hidden);
        if (options.music >= 0) {
            AudioManager::PlayBgmByNumber(options.music);
        }
        field._scrollFrozen = false;
        return;
    }
    engine._lineDone = 0;
    if (engine._commandState == -1) {
        if (!field._scrollFrozen) {
            options.white ? ScreenManager::FadeOutToWhite(kFadeLength) : ScreenManager::FadeOutToBlack(kFadeLength);
            engine._commandState = 1;
            return;
        }
        engine._commandState = 1;
    }
    if (engine._commandState == 1) {
        if (!ScreenManager::IsFadeDone()) {
            return;
        }
        // The state is set before the change, since the map's entry script may be called from inside it; that
        // script then comes back to this line, which goes on with the fade-in and the music.
        engine._commandState = 2;
        engine._returnPastLine = 0;
        ChangeToNamedMap(engine, name, x, y, options.direction);
        field._scrollFrozen = false;
        options.white ? ScreenManager::FadeInFromWhite(kFadeLength) : ScreenManager::FadeInFromBlack(kFadeLength);
        SetLeaderHidden(options.hidden);
        return;
    }
    if (engine._commandState == 2) {
        if (!ScreenManager::IsFadeDone()) {
            return;
        }
        if (options.music >= 0) {
            AudioManager::PlayBgmByNumber(options.music);
        }
        engine._commandState = -1;
    }
    engine._lineDone = 1;
}

/// The current map again, where the leader stands; with 0 or nothing it fades in.
void ReenterMap(EventScriptEngine& engine) {
    const std::string argument = Fields(engine._arguments[0])[0];
    const bool fadeIn = argument.empty() || Decimal(argument) == 0;
    FieldManager& field = GameMain::Field();
    if (engine._commandState == -1) {
        const CharacterSprite& leader = field.GetLeader();
        const int map = GameMain::Progress()._mapId;
        engine._commandState = fadeIn ? 2 : -1;
        engine._returnPastLine = 0;
        engine.ResetMessageWindows();
        field.ChangeMap(map, leader._tileX, leader._tileY, leader._facing, false);
        if (!fadeIn) {
            return;
        }
        ScreenManager::FadeInFromBlack(kFadeLength);
        engine._lineDone = 0;
        return;
    }
    if (!ScreenManager::IsFadeDone()) {
        engine._lineDone = 0;
        return;
    }
    engine._commandState = -1;
}

void RunFade(EventScriptEngine& engine, void (*start)(int)) {
    if (engine._commandState == -1) {
        const std::string& argument = engine._arguments[0];
        start(argument.empty() ? kFadeLength : Decimal(argument));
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

int ShakeAmplitude(std::string_view word) {
    if (word == "medium" || word == "moderate") {
        return 10;
    }
    if (word == "large" || word == "strong") {
        return 15;
    }
    return 5;
}

int ShakeAxis(std::string_view word) {
    if (word == "horizontal" || word == "horz") {
        return 1;
    }
    if (word == "both" || word == "bothways" || word == "all") {
        return 2;
    }
    return 0;
}

int ShakePeriod(std::string_view word) {
    if (word == "rapid" || word == "quickly") {
        return 1;
    }
    if (word == "slowly" || word == "lazy") {
        return 4;
    }
    return 2;
}

std::string Lower(std::string text) {
    for (char& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

void Shake(EventScriptEngine& engine, bool stop) {
    std::vector<std::string> fields = Fields(engine._arguments[0]);
    if (stop || Lower(fields[0]) == "silence") {
        engine._shakeActive = 0;
        return;
    }
    const int count = fields.size() > 2 ? Decimal(fields[2]) : 0;
    engine._shakeActive = 1;
    engine._shakeCount = count * kShakeFramesPerCount == 0 ? -1 : count * kShakeFramesPerCount;
    engine._shakeAmplitude = ShakeAmplitude(Lower(fields[0]));
    engine._shakeAxis = ShakeAxis(fields.size() > 1 ? Lower(fields[1]) : std::string());
    engine._shakePeriod = ShakePeriod(fields.size() == 4 ? Lower(fields[3]) : std::string());
}

}  // namespace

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
            break;
    }
}

}  // namespace ember
