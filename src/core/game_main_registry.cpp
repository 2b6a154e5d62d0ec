// GameMain: the way to its services, flags, options and language.

#include <stdexcept>

#include "battle/control/game_preset.h"
#include "core/game_registry.h"
#include "core/option_data.h"
#include "core/util/checked.h"
#include "engine/platform/system_language.h"
#include "minigame/management_game.h"
#include "minigame/match/match_controller.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

// Keeps the one registry of the game's services and settings and hands its contents out by
// reference. Options, the preset and the language are made on first use, whereas the field,
// events, overlay, match and text layers must be in place before they are asked for, or Require
// throws. ClearRegistry empties it all, after which the first group is made anew on demand. A
// reset takes two steps: RequestReset raises a flag, and RestartNow lowers it and changes the
// state.
constexpr float kJapaneseTextSize = 30.0f;
constexpr float kEnglishTextSize = 24.0f;

template <typename Service>
Service& Require(const std::shared_ptr<Service>& service, const char* name) {
    // The returned reference shares no ownership, so it lasts only while some shared pointer still
    // holds the service; do not keep it across ClearRegistry.
    if (!service) {
        throw std::logic_error(std::string("the game has not started its ") + name);
    }
    return *service;
}

}  // namespace

GameRegistry& GameRegistry::Get() {
    static GameRegistry registry;
    return registry;
}

void GameMain::ClearRegistry() {
    // Newest first, and one by one, since a service may still ask for the older ones as it ends.
    GameRegistry& registry = GameRegistry::Get();
    registry.match.reset();
    registry.matchSurroundings.reset();
    registry.preset.reset();
    registry.textLayers.fill(nullptr);
    registry.overlay.reset();
    registry.field.reset();
    registry.events.reset();
    // Puts whatever is left, such as the state, flags and language, back to its initial value. The
    // registry object itself stays, so references from Get remain valid.
    registry = GameRegistry();
}

OptionData& GameMain::Options() {
    std::shared_ptr<OptionData>& options = GameRegistry::Get().options;
    if (!options) {
        options = std::make_shared<OptionData>();
    }
    return *options;
}

int GameMain::Language() {
    CheckLanguage();
    return GameRegistry::Get().language->language;
}

void GameMain::CheckLanguage() {
    if (!GameRegistry::Get().language) {
        // Every system language other than Japanese gives English; a language that is already set
        // is not looked up again.
        const bool japanese = engine::GetSystemLanguage() == engine::SystemLanguage::Japanese;
        SetLanguage(japanese ? LanguageSetting::kJapanese : LanguageSetting::kEnglish);
    }
}

void GameMain::SetLanguage(int language) {
    GameRegistry::Get().language = LanguageSetting{language};
    // The base text size follows the language, 30 for Japanese and 24 otherwise, so writing the
    // registry's language directly would leave the two out of step.
    ScreenManager::TextBaseSize = language == LanguageSetting::kJapanese ? kJapaneseTextSize : kEnglishTextSize;
}

FieldManager& GameMain::Field() {
    return Require(GameRegistry::Get().field, "field");
}

EventScriptEngine& GameMain::Events() {
    return Require(GameRegistry::Get().events, "event scripts");
}

DestinationMap& GameMain::Overlay() {
    return Require(GameRegistry::Get().overlay, "destination map");
}

MatchController& GameMain::Match() {
    return Require(GameRegistry::Get().match, "match");
}

GamePreset& GameMain::Preset() {
    std::shared_ptr<GamePreset>& preset = GameRegistry::Get().preset;
    if (!preset) {
        preset = std::make_shared<GamePreset>();
    }
    return *preset;
}

TextOverlay& GameMain::TextLayer(int index) {
    return Require(At(GameRegistry::Get().textLayers, index), "text layers");
}

MainState GameMain::State() {
    return GameRegistry::Get().state;
}

void GameMain::SetState(MainState state) {
    GameRegistry::Get().state = state;
}

MainFlags& GameMain::Flags() {
    return GameRegistry::Get().flags;
}

void GameMain::RequestReset() {
    // The mini-game's running state goes with the mode; its saved part stays in the progress record.
    ManagementGame::DropState();
    Flags().resetRequested = true;
}

void GameMain::RestartNow() {
    Flags().resetRequested = false;
    SetState(MainState::Reset);
}

}  // namespace ember
