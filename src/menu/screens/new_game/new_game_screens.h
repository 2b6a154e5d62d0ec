#pragma once

#include "menu/screen_factory.h"

namespace ember {

/// The screens that lead from the title into a new game.
void RegisterNewGameScreens(ScreenFactory& factory);

}  // namespace ember
