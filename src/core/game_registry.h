#pragma once

#include <array>
#include <memory>
#include <optional>

#include "core/game_main.h"

namespace ember {

/// The state behind GameMain, for its own source files only. Records and services are held by shared pointers because
/// those need no complete type: each file includes only what it calls.
struct GameRegistry {
    static GameRegistry& Get();

    MainState state = MainState::Reset;
    MainFlags flags;
    float playTimeFraction = 0.0f;  ///< Seconds that have not been counted yet.

    std::optional<LanguageSetting> language;
    std::shared_ptr<OptionData> options;
    std::shared_ptr<ProgressRecord> progress;
    std::shared_ptr<CharacterArray> characters;

    std::shared_ptr<EventScriptEngine> events;
    std::shared_ptr<FieldManager> field;
    std::shared_ptr<DestinationMap> overlay;
    std::array<std::shared_ptr<TextOverlay>, GameMain::kTextLayerCount> textLayers;
    std::shared_ptr<GamePreset> preset;
    std::shared_ptr<MatchSurroundings> matchSurroundings;
    std::shared_ptr<MatchController> match;

    /// The field object whose touch began the battle. The field stands still until the battle has ended.
    CharacterSprite* battleTrigger = nullptr;
    std::shared_ptr<BattleState> rulesBattle;  ///< The army battle of main state 10.
};

}  // namespace ember
