#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/game_main.h"
#include "core/game_registry.h"
#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "field/tilemap/tile_map.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"
#include "storage/text_resource.h"
#include "support/event_engine.h"
#include "support/game_test.h"

namespace ember::test {

/// "What now?" with three rows; each row sets `elder_answer` to its number, counted from 1.
inline constexpr std::string_view kThreeRowChoice =
    "ask||どうする？|What now?\n"
    "|SkipLineIfMessages\n"
    "|HoldWindow\n"
    "||休む|Rest\n"
    "|SkipLineIfMessages\n"
    "||話す|Talk\n"
    "|SkipLineIfMessages\n"
    "||去る|Leave\n"
    "|WaitChoiceJump\n"
    "|ChoiceJump\n"
    "|<picked_rest>\n"
    "|<picked_talk>\n"
    "|<picked_leave>\n"
    "picked_rest|SetVar $<elder_answer>$1\n"
    "|ClearWindow\n"
    "|end\n"
    "picked_talk|SetVar $<elder_answer>$2\n"
    "|ClearWindow\n"
    "|end\n"
    "picked_leave|SetVar $<elder_answer>$3\n"
    "|ClearWindow\n"
    "|end\n";

/// The real game on the field, with an engine over a script table of the test's own. Rows are written as in
/// content/scripts/, and the table gets the headers and the `end` that the content builder gives it.
class EventTest : public GameTest {
protected:
    /// `objectRows` are rows of the field objects' scripts, as in content/scripts/objects.csv.
    void LoadScripts(std::string_view rows, std::string_view objectRows = {}) {
        BootIdle();
        // Until the content has a sound configuration, start-up reports that there is no sound.
        TakeErrorCount();
        UseScripts(rows, objectRows);
    }

    /// The same on a game that has booted already.
    void UseScripts(std::string_view rows, std::string_view objectRows = {}) {
        GameMain::SetState(MainState::Field);
        GameRegistry::Get().events = MakeEventEngine(rows, objectRows);
        Engine().CreateMessageWindows();
    }

    static EventScriptEngine& Engine() { return GameMain::Events(); }

    void Start(std::string_view name) { GameMain::StartEventByName(name, -1); }

    /// Runs frames until the event has ended; false when it has not after `frames`.
    bool RunToEnd(int frames = 600) {
        return RunUntil([] { return !Engine().IsEventRunning(); }, frames);
    }

    static int Variable(std::string_view name) {
        return GameMain::Progress()._progressValues[Engine().Tables().IndexOf(name)];
    }
    static int Work(int index) { return Engine().Tables().WorkValues()[static_cast<std::size_t>(index)]; }
};

/// The same, with the party's leader standing in the village.
class EventOnTheField : public EventTest {
protected:
    void EnterVillage() {
        GameMain::Progress().AddMember(0);
        GameMain::Field().RequestMapChange(TileMap::FindMapIdByName("village"), 40, 28, 0);
        ASSERT_TRUE(RunUntil([] { return GameMain::Field().GetState() == FieldState::Walking; }));
    }
};

}  // namespace ember::test
