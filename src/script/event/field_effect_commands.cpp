// The field table's screen effects: the white that rises over the screen, the captured field that fades away,
// transitions that close or open the screen around its centre, and the wave capture's values.

#include <array>
#include <string>
#include <vector>

#include "core/game_main.h"
#include "core/util/data_error.h"
#include "field/field_manager.h"
#include "render/screen_manager.h"
#include "script/event/command_families.h"
#include "script/event/command_operands.h"
#include "script/event/event_script_engine.h"

namespace ember {
namespace {

using namespace EventOperands;

// Runs the screen-effect lines of a field script: one dispatcher picks a handler by command
// number. Effects that take time are small state machines, run again for the same line until it is
// done. They keep their step in engine._effectState and hold the line with _lineDone = 0, then set
// it to 1 on finishing. That one field is shared, so a handler puts it back to 0 when its last
// step completes, ready for the next effect. Commands that act at once touch neither value.
enum FieldEffectCommand {
    kPlayScreenEffect = 29,
    kStopScreenEffect = 30,
    kEndScreenEffect = 31,
    kCaptureAndFade = 32,
    kStartCapture = 40,
    kStopCapture = 41,
    kStartWaveCapture = 44,
    kStopWaveCapture = 45,
    kShrinkTransitionNarrow = 48,
    kGrowTransitionNarrow = 49,
    kShrinkTransitionWide = 50,
    kGrowTransitionWide = 51,
    kResetTransitionColor = 52,
    kEnterEffectTransition = 53,
    kLeaveEffectTransition = 54,
    kStopTransition = 55,
};

// The centre also gives the half extents: 480 and 270 reach from here to the edges of a 960 by 540
// area.
constexpr int kCentreX = 480;
constexpr int kCentreY = 270;
constexpr float kDefaultSwing = 50.0f;
constexpr std::string_view kWhiteWord = "white";
constexpr int kScreenEffectLength = 150;
constexpr int kEndFromWhiteLength = 90;

// Splits the line's first argument afresh on every call, so a waiting command parses its operands
// again at each step.
std::vector<std::string> Fields(const EventScriptEngine& engine) {
    return SplitParts(engine._arguments[0]);
}

/// A number where a bad one stands for the given value.
float LenientFloat(std::string_view text, float fallback) {
    try {
        std::size_t used = 0;
        const float value = std::stof(std::string(text), &used);
        // std::stof stops at the first character it cannot use, so the count must cover the whole
        // text: "1.5" gives 1.5, but "1.5x" gives the fallback. Empty or out-of-range text throws
        // and ends in the catch below.
        return used == text.size() ? value : fallback;
    } catch (const std::exception&) {
        return fallback;
    }
}

/// White rises over the screen for 150 counts and stays until it is stopped or ended.
void PlayScreenEffect(EventScriptEngine& engine) {
    engine._lineDone = 0;
    // The first call only claims the state; the effect itself starts on the second call and is
    // polled from the third.
    if (engine._effectState == 0) {
        engine._effectState = 1;
    } else if (engine._effectState == 1) {
        ScreenManager::StartScreenEffect(kScreenEffectLength, ScreenEffectLook::WhiteRise);
        engine._effectState = 2;
    } else if (engine._effectState == 2) {
        if (ScreenManager::IsScreenEffectDone()) {
            engine._effectState = 0;
            engine._lineDone = 1;
        }
    } else {
        engine._lineDone = 1;
    }
}

/// The white gives way to a fade from white, which the line waits for.
void EndScreenEffect(EventScriptEngine& engine) {
    engine._lineDone = 0;
    if (engine._effectState == 0) {
        engine._effectState = 3;
    } else if (engine._effectState == 3) {
        // The white is removed in the same step that starts the fade from white, so no call falls
        // between them with neither in place.
        ScreenManager::ScreenEffectKind = ScreenEffectLook::None;
        ScreenManager::FadeInFromWhite(kEndFromWhiteLength);
        engine._effectState = 4;
    } else if (engine._effectState == 4) {
        if (ScreenManager::IsFadeDone()) {
            engine._effectState = 0;
            engine._lineDone = 1;
        }
    } else {
        engine._lineDone = 1;
    }
}

/// The captured field drifts while the screen fades to black over 120 counts.
void CaptureAndFade(EventScriptEngine& engine) {
    FieldManager& field = GameMain::Field();
    engine._lineDone = 0;
    switch (engine._effectState) {
        case 0:
            field.StartCaptureEffect(60.0f, 0.05f, 0.001f, 1.0f, 0.01f, 0.0f);
            engine._effectState = 1;
            break;
        case 1:
            ScreenManager::FadeOutToBlack(120);
            engine._effectState = 2;
            break;
        case 2:
            if (ScreenManager::IsFadeDone()) {
                // The capture is stopped only after the fade to black is done, so its removal is
                // hidden behind the black screen.
                field.StopCaptureEffect();
                engine._effectState = 0;
                engine._lineDone = 1;
            }
            break;
        default:
            engine._lineDone = 1;
            break;
    }
}

void StartCapture(EventScriptEngine& engine) {
    const std::vector<std::string> fields = Fields(engine);
    // Checked before the loop indexes six fields. Further fields are ignored, and one that is no
    // number counts as 0 rather than failing the line.
    if (fields.size() < 6) {
        throw DataError("StartCapture needs six numbers");
    }
    std::array<float, 6> values{};
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = LenientFloat(fields[i], 0.0f);
    }
    GameMain::Field().StartCaptureEffect(values[0], values[1], values[2], values[3], values[4], values[5]);
}

/// The screen closes onto its centre (`shrink`) or opens from it, over a circle of the narrow form or an ellipse
/// of the whole width; `white` draws what lies outside it white. The narrow forms put the colour back to black.
void Transition(EventScriptEngine& engine, bool grow, bool wide) {
    const std::vector<std::string> fields = Fields(engine);
    // Closing uses states 1 and 2, opening 3 and 4, so a step of one direction is not taken for a
    // step of the other.
    const int first = grow ? 3 : 1;
    const int length = wide ? Decimal(fields[0]) : LenientDecimal(fields[0], 20);
    engine._lineDone = 0;
    if (engine._effectState == 0) {
        if (wide && fields.size() < 2) {
            throw DataError("a wide transition needs a length and a colour");
        }
        // Only the exact word "white" gives level 1; any other word, or no second field, gives
        // black.
        const float level = fields.size() > 1 && fields[1] == kWhiteWord ? 1.0f : 0.0f;
        ScreenManager::SetTransitionColor({level, level, level, 1.0f});
        engine._effectState = first;
    } else if (engine._effectState == first) {
        // Equal half sizes of 270 make the narrow form a circle; 480 by 270 makes the wide one an
        // ellipse.
        const int halfWidth = wide ? 480 : 270;
        ScreenManager::StartTransition(kCentreX, kCentreY, halfWidth, 270, length,
                                       grow ? ScreenEffect::IrisOpen : ScreenEffect::IrisClose);
        engine._effectState = first + 1;
    } else if (engine._effectState == first + 1) {
        if (ScreenManager::IsTransitionDone()) {
            // A wide transition keeps its colour after it ends, until a reset command or a later
            // transition changes it.
            if (!wide) {
                ScreenManager::ResetTransitionColor();
            }
            engine._effectState = 0;
            engine._lineDone = 1;
        }
    } else {
        engine._lineDone = 1;
    }
}

/// The screen shows the captured field opening (entering) or closing (leaving); the line waits for it and for any
/// running fade.
void EffectTransition(EventScriptEngine& engine, bool enter) {
    const std::vector<std::string> fields = Fields(engine);
    const int length = enter ? LenientDecimal(fields[0], 30) : Decimal(fields[0]);
    const int first = enter ? 1 : 3;
    engine._lineDone = 0;
    if (engine._effectState == 0) {
        engine._effectState = first;
    } else if (engine._effectState == first) {
        // This is the screen manager's capture effect, not the field's method of the same name
        // used by CaptureAndFade.
        ScreenManager::StartCaptureEffect(length, enter ? ScreenEffect::SplitOpen : ScreenEffect::SplitClose);
        engine._effectState = first + 1;
    } else if (engine._effectState == first + 1) {
        if (ScreenManager::IsFadeDone() && ScreenManager::IsTransitionDone()) {
            engine._effectState = 0;
            engine._lineDone = 1;
        }
    } else {
        engine._lineDone = 1;
    }
}

}  // namespace

// Returns false for a number outside this family, without having changed the engine, and true once
// a handler has run, even if its line is still waiting.
bool RunFieldEffectCommand(EventScriptEngine& engine, int command) {
    switch (command) {
        case kPlayScreenEffect:
            PlayScreenEffect(engine);
            break;
        case kStopScreenEffect:
            // Cuts the white at once, with no fade and no wait, unlike the end command.
            ScreenManager::ScreenEffectKind = ScreenEffectLook::None;
            break;
        case kEndScreenEffect:
            EndScreenEffect(engine);
            break;
        case kCaptureAndFade:
            CaptureAndFade(engine);
            break;
        case kStartCapture:
            StartCapture(engine);
            break;
        case kStopCapture:
            GameMain::Field().StopCaptureEffect();
            break;
        case kStartWaveCapture: {
            // The string is copied because the vector returned by Fields is gone after this
            // statement; a reference into it would dangle.
            const std::string first = Fields(engine)[0];
            // An empty or unreadable operand both give 50, while "12.5" gives 12.5 and "0" is kept
            // as 0.
            engine._waveSwing = first.empty() ? kDefaultSwing : LenientFloat(first, kDefaultSwing);
            engine._waveCapture = 1;
            break;
        }
        case kStopWaveCapture:
            // Stopping restores the same swing that a start without an operand would set.
            engine._waveSwing = kDefaultSwing;
            engine._waveCapture = 0;
            break;
        case kShrinkTransitionNarrow:
        case kGrowTransitionNarrow:
            Transition(engine, command == kGrowTransitionNarrow, false);
            break;
        case kShrinkTransitionWide:
        case kGrowTransitionWide:
            Transition(engine, command == kGrowTransitionWide, true);
            break;
        case kResetTransitionColor:
            ScreenManager::ResetTransitionColor();
            break;
        case kEnterEffectTransition:
        case kLeaveEffectTransition:
            EffectTransition(engine, command == kEnterEffectTransition);
            break;
        case kStopTransition:
            ScreenManager::StopTransition();
            break;
        default:
            return false;
    }
    return true;
}

}  // namespace ember
