#pragma once

#include <array>
#include <string_view>

/// The event scripts and the map that the game starts by itself. The content must hold them.
namespace ember::FixedScripts {

/// Plays before the title. It ends the intro by setting register `kOpeningRegister` to `kOpeningEnded`.
constexpr std::string_view kOpening = "opening";
constexpr int kOpeningRegister = 254;
constexpr int kOpeningEnded = 2;

/// Begins a new game, by the hero's character number.
constexpr std::array<std::string_view, 8> kHeroStarts{"start_hero_0", "start_hero_1", "start_hero_2", "start_hero_3",
                                                      "start_hero_4", "start_hero_5", "start_hero_6", "start_hero_7"};

/// Begins a new game that has no hero, at this place.
constexpr std::string_view kDefaultStart = "start_default";
constexpr std::string_view kDefaultMap = "cave";
constexpr int kDefaultTileX = 32;
constexpr int kDefaultTileY = 51;

/// Runs after a battle that no script is waiting for. It must end the event.
constexpr std::string_view kAfterBattle = "after_battle";

/// Where a script goes on when the management menu that it opened closes with its second outcome.
constexpr std::string_view kAfterManagementMenu = "after_management";

/// The scripts above that every game reaches, which the content is refused without. A hero without a start of its
/// own begins with an event that ends at once.
constexpr std::array<std::string_view, 4> kAlwaysStarted{kOpening, kDefaultStart, kAfterBattle, kAfterManagementMenu};

}  // namespace ember::FixedScripts
