#pragma once

#include "menu/screen_factory.h"

namespace ember {

/// The slot lists and the questions that follow them.
void RegisterSaveScreens(ScreenFactory& factory);

}  // namespace ember
