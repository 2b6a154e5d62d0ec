/*
 * Ties the screen ids of the new-game set-up to the classes that show them, by registering each
 * class with the factory it is given.
 */
#include "menu/screens/new_game/new_game_screens.h"

#include "menu/screens/new_game/choice_screen5.h"
#include "menu/screens/new_game/hero_name_screen.h"
#include "menu/screens/new_game/lead_choice_screen.h"
#include "menu/screens/new_game/scenario_start_screen.h"
#include "menu/screens/new_game/selection_screens.h"
#include "menu/screens/new_game/two_choice_screen.h"

namespace ember {

void RegisterNewGameScreens(ScreenFactory& factory) {
    constexpr auto Id = [](int number) { return static_cast<ScreenId>(number); };
    // One class serves five ids: NewGameChoice and four more that are given by number and cast
    // through Id.
    factory.Register<TwoChoiceScreen>({ScreenId::NewGameChoice, Id(53), Id(58), Id(67), Id(72)});
    factory.Register<ChoiceScreen5>({ScreenId::NewGameQuestion});
    factory.Register<LeadChoiceScreen>({ScreenId::LeadChoice});
    factory.Register<HeroNameScreen>({ScreenId::HeroName});
    factory.Register<FirstSelectionScreen>({ScreenId::FirstSelection});
    factory.Register<SecondSelectionScreen>({ScreenId::SecondSelection});
    factory.Register<ScenarioStartScreen>({ScreenId::NewGameConfirm});
}

}  // namespace ember
