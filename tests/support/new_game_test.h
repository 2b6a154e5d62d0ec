#pragma once

#include <gtest/gtest.h>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "support/event_engine.h"

namespace ember::test {

/// The records of a new game, with an empty party, and without a window or any service but the event engine that
/// names the figures.
class NewGameTest : public testing::Test {
protected:
    NewGameTest() {
        RegisterEventEngine();
        GameMain::NewGame();
    }
    ~NewGameTest() override { GameMain::ClearRegistry(); }

    static ProgressRecord& Progress() { return GameMain::Progress(); }
    static CharacterRecord& Character(int index) { return GameMain::Character(index); }
};

}  // namespace ember::test
