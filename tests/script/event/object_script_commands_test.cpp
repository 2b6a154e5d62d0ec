// Binding the field objects' scripts from an event.

#include <gtest/gtest.h>

#include "data/progress/progress_record.h"
#include "field/field_manager.h"
#include "field/objects/field_object_script_runner.h"
#include "field/tilemap/tile_map.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_test.h"

namespace ember {
namespace {

using test::EventTest;

// The figures' expected facings come from these two rows: obj010, bound as motion type 0x10, turns
// its figure left, which reads back as facing 2; obj011, motion type 0x11, turns it up, which
// reads back as 0.
constexpr std::string_view kObjectScripts = "obj010,face,left,40,,\nobj011,face,up,40,,\n";

class ObjectScriptCommands : public EventTest {
protected:
    // The scripts are loaded before the map is requested, and the figure is looked up only once
    // the field is walking. A failed ASSERT here ends this helper alone; the calling test still
    // goes on.
    void EnterVillage(std::string_view rows) {
        LoadScripts(rows, kObjectScripts);
        GameMain::Progress().AddMember(0);
        GameMain::Field().RequestMapChange(TileMap::FindMapIdByName("village"), 40, 28, 0);
        ASSERT_TRUE(RunUntil([] { return GameMain::Field().GetState() == FieldState::Walking; }));
        ASSERT_NE(GameMain::GetFieldObject(1), nullptr);
        // Facing 1 is the result of neither test script, so a later 2 or 0 proves that a bound
        // script has turned the figure.
        GameMain::GetFieldObject(1)->SetFacing(1);
    }
    static const CharacterSprite& FirstFigure() { return *GameMain::GetFieldObject(1); }
};

TEST_F(ObjectScriptCommands, ANumberedScriptIsBoundAndRunsAtOnceOnlyWhenAsked) {
    struct Case {
        std::string_view command;
        bool facesAtOnce;
        bool takesPart;
    };
    for (const Case& c : {Case{"RunObjectScriptNow", true, true}, Case{"RunObjectScript", false, true},
                          Case{"RunObjectScriptQuiet", false, false}}) {
        SCOPED_TRACE(c.command);
        // Work value 0 picks the object and work value 1 the script: 0 reaches field object 1, and
        // $10 becomes motion type 0x10. The variable is set straight after the command, so it
        // marks the moment at which the binding can be checked while the event still runs.
        EnterVillage("run|SetWork $00$00\n|SetWork $01$10\n|SetWork $02$00\n|" + std::string(c.command) +
                     "\n|SetVar $<elder_answer>$1\n|end\n");
        // Whatever this figure's runner was doing is ended first, so that a turn to the left can
        // come only from the command under test.
        Engine().ObjectRunner(1).Stop();
        Start("run");
        ASSERT_TRUE(RunUntil([] { return Variable("elder_answer") == 1; }, 5));
        EXPECT_EQ(FirstFigure()._motionType, 0x10);
        EXPECT_EQ(FirstFigure()._movesDuringEvents, c.takesPart);
        if (c.facesAtOnce) {
            EXPECT_EQ(FirstFigure()._facing, 2) << "the script ran in the frame of the line";
        }
        // The event must be over before the next case loads other scripts under the same label.
        ASSERT_TRUE(RunToEnd());
    }
}

TEST_F(ObjectScriptCommands, ARequestToRunAtOnceThatFindsNoFigureWaitsForTheNextScriptBound) {
    // Object number 127 names no figure of the village; the quiet binding after it would otherwise wait for the
    // event's end.
    EnterVillage(
        "run|SetWork $00$7f\n|RunObjectScriptNow\n|SetWork $00$00\n|SetWork $01$10\n|SetWork $02$00\n"
        "|RunObjectScriptQuiet\n|SetVar $<elder_answer>$1\n|wait $30\n|end\n");
    Engine().ObjectRunner(1).Stop();
    // The long wait after the variable keeps the event running during the checks, so the turn
    // cannot be put down to the event's end.
    Start("run");
    ASSERT_TRUE(RunUntil([] { return Variable("elder_answer") == 1; }, 5));
    EXPECT_EQ(FirstFigure()._motionType, 0x10);
    EXPECT_EQ(FirstFigure()._facing, 2) << "the script made its first run in the frame of the line";
    EXPECT_EQ(Engine()._runScriptNow, 0) << "the request was spent";
    ASSERT_TRUE(RunToEnd());
}

TEST_F(ObjectScriptCommands, ANamedScriptIsBoundByObjectNumberAndAMissingNameIsRefused) {
    // The named form takes the field object's own number, so "obj 1" is field object 1, while the
    // numbered commands above reach the same figure with 0.
    EnterVillage(
        "bind|BindObjectScript obj 1,obj011\n|SetVar $<elder_answer>$1\n|end\n"
        "bad|BindObjectScript obj 1\n|SetVar $<elder_answer>$2\n|end\n");
    Start("bind");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(FirstFigure()._motionType, 0x11);
    EXPECT_TRUE(FirstFigure()._movesDuringEvents);
    RunFrames(3);
    EXPECT_EQ(FirstFigure()._facing, 0) << "the bound script drives the figure";

    Start("bad");
    ASSERT_TRUE(RunToEnd()) << "the malformed line is passed over";
    EXPECT_EQ(Variable("elder_answer"), 2);
}

TEST_F(ObjectScriptCommands, AFigureBeyondTheThirtySecondHasARunnerOfItsOwn) {
    EnterVillage("");
    FieldManager& field = GameMain::Field();
    constexpr int kFigure = 33;
    // The loop stops at 34 objects, which makes 33 the last valid index. Its counterpart 32 places
    // lower is index 1.
    while (field.GetFieldObjectCount() <= kFigure) {
        field.AddFieldObject(1, 30, 30);
    }
    CharacterSprite& figure = *field.GetFieldObject(kFigure);
    // The motion type is set before BindObjectScripts, which is given no argument and so has to
    // find the script through the figure.
    figure._motionType = 0x10;
    figure.SetFacing(1);
    const CharacterSprite& lowFigure = *field.GetFieldObject(kFigure - 32);
    // The low figure's facing is noted before the binding, because it may have any value; only a
    // change would show that the two figures share a runner.
    const int lowFacing = lowFigure._facing;
    Engine().BindObjectScripts();
    EXPECT_TRUE(Engine().ObjectRunner(kFigure).IsActive());
    RunFrames(3);
    EXPECT_EQ(figure._facing, 2) << "its own script turned it left";
    EXPECT_EQ(lowFigure._facing, lowFacing) << "the figure 32 places lower is not driven by it";
}

}  // namespace
}  // namespace ember
