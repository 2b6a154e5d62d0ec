// The field table's gimmicks and the destination map: a map gimmick started by number, the stripe wipe, and the
// destination map opened at a picture.

#include <string>
#include <vector>

#include "core/game_main.h"
#include "field/field_manager.h"
#include "field/gimmicks/stripe_wipe_gimmick.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_script_engine.h"

namespace ember {
namespace {

using namespace EventOperands;

enum FieldGimmickCommand {
    kStartGimmick = 37,
    kShowOverlay = 46,
    kShowParticleScene = 66,
    kPlayParticleScene = 67,
    kRotateChildMap = 75,
    kStripeWipe = 77,
};

/// Put before the digits of `ShowOverlay`, so that `ShowOverlay 3` opens picture 3 of the destination map.
constexpr std::string_view kOverlayNumberPrefix = "0";
constexpr int kRotationGimmick = 0;
constexpr int kParticleGimmick = 2;
constexpr int kStripeWipeFrames = 30;

/// `StartGimmick type,a,b,c,name`: the line waits until the gimmick says it is done.
void StartGimmick(EventScriptEngine& engine) {
    if (engine._commandState == -1) {
        std::string_view text(engine._arguments[0]);
        const std::vector<std::string> fields = SplitParts(text.substr(0, text.find(';')));
        const auto number = [&](std::size_t index) { return index < fields.size() ? Decimal(fields[index]) : 0; };
        const std::string name = fields.size() > 4 ? fields[4] : std::string();
        GameMain::RunMapSpecial(Decimal(fields[0]), number(1), number(2), number(3), name);
        engine._commandState = 1;
        engine._lineDone = 0;
        return;
    }
    if (engine._commandState == 1) {
        if (!GameMain::Flags().mapSpecialDone) {
            engine._lineDone = 0;
            return;
        }
        engine._commandState = -1;
    }
}

/// The stripes close the screen; the line holds for 32 frames whatever the gimmick does.
void StripeWipe(EventScriptEngine& engine) {
    if (engine._commandState == -1) {
        StripeWipeGimmick::Start();
        engine._commandState = kStripeWipeFrames;
        engine._lineDone = 0;
        return;
    }
    const int before = engine._commandState--;
    if (before != 0) {
        engine._lineDone = 0;
    }
}

void ShowOverlay(EventScriptEngine& engine) {
    std::string_view text(engine._arguments[0]);
    const std::vector<std::string> fields = SplitParts(text.substr(0, text.find(';')));
    const int picture = EventScriptEngine::ParseHexArgument(std::string(kOverlayNumberPrefix) + fields[0]);
    GameMain::ShowOverlayMode(picture);
    FieldManager& field = GameMain::Field();
    field.RestoreEdgeLinks();
    field.SetState(FieldState::AfterOverlayEvent);
}

}  // namespace

bool RunFieldGimmickCommand(EventScriptEngine& engine, int command) {
    switch (command) {
        case kStartGimmick:
            StartGimmick(engine);
            break;
        case kShowOverlay:
            ShowOverlay(engine);
            break;
        case kShowParticleScene:
        case kPlayParticleScene:
            GameMain::RunMapSpecial(kParticleGimmick, command == kPlayParticleScene ? 1 : 0);
            break;
        case kRotateChildMap:
            GameMain::RunMapSpecial(kRotationGimmick, 0);
            break;
        case kStripeWipe:
            StripeWipe(engine);
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace ember
