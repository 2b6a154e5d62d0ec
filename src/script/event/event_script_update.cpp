// EventScriptEngine: the frame, the player's input during events, and the screen shake.

#include "core/game_main.h"
#include "engine/app/time.h"
#include "engine/input/input.h"
#include "field/field_manager.h"
#include "field/objects/field_object_script_runner.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "script/event/event_script_engine.h"
#include "script/event/picture_slots.h"
#include "sound/audio_manager.h"
#include "text/panels/field_touch_buttons.h"
#include "text/panels/text_overlay.h"
#include "text/windows/message_window.h"

namespace ember {
namespace {

// Both frame counters go back to 0 on reaching this value, so after the checks in Update they lie
// between 0 and 999,999.
constexpr int kCounterWrap = 1'000'000;
// A held up or down moves the cursor once in 6 frames. The delay is set to 6, HandleEventKeys
// takes 1 off at the end of that same frame, and the frame that finds it at 0 again is the sixth
// after the move.
constexpr int kChoiceRepeatFrames = 6;
constexpr int kDoubleConfirmFrames = 9;
constexpr int kChoiceSoundCategory = 1;
constexpr int kChoiceSoundNumber = 17;
constexpr int kSystemLayer = 2;

void PlayChoiceSound() {
    AudioManager::PlaySe(AudioManager::MakeSoundName(kChoiceSoundCategory, kChoiceSoundNumber));
}

}  // namespace

// While the quit dialog is open nothing here moves on: input is not read, and counters, shake and
// fades keep their values. The touch state and the keys are read before the script steps, so a
// confirm given in this frame is already in place when Step runs.
void EventScriptEngine::Update() {
    if (GameMain::IsQuitDialogOpen()) {
        return;
    }
    _inputCode = InputManager::GetInputCode();
    HandleChoiceTouch();
    ReadTouchState();
    HandleEventKeys();

    if (ScriptMode == Mode::Active) {
        // An event that has reached its end ends, even when a break has stopped the stepping at that end.
        const bool stepping = _stepEnabled != 0 || _stepOnce != 0;
        TickEndCountdown();
        if (stepping) {
            // Step returning true ends a single-step request. On false the request stays set, so
            // the next frame carries on with the same step.
            if (Step()) {
                _stepOnce = 0;
            }
            RunObjectRunners();
            if (_windowRefresh != 0) {
                RefreshActiveWindow(_activeWindow, _messageObject);
            }
            if (_eventRunning != 0) {
                ++_eventFrameCounter;
            }
        }
        // Windows are drawn while the script is active even if stepping is stopped, so an open
        // message stays on the screen during a break.
        UpdateMessageWindows();
    }
    if (++_frameCounter >= kCounterWrap) {
        _frameCounter = 0;
    }
    // This check stands outside the active branch because StepNow raises the counter as well.
    if (_eventFrameCounter >= kCounterWrap) {
        _eventFrameCounter = 0;
    }
    UpdateShake();
    PictureSlots::UpdateFade();
    // The lower bound keeps an idle timer at 0, so the layer is cleared once, in the frame where
    // the timer goes from 1 to 0.
    if (_captionTimer >= 1 && --_captionTimer == 0) {
        GameMain::TextLayer(kSystemLayer).Clear();
    }
}

void EventScriptEngine::TickEndCountdown() {
    // A countdown of 0 means that no end is pending. A countdown of 1 ends the event in this
    // frame.
    if (_endCountdown > 0 && --_endCountdown == 0) {
        EndEvent();
    }
}

void EventScriptEngine::ReadTouchState() {
    // The old state has to be saved before the new one is read; a tap is recognised by the
    // difference between the two.
    _previousTouchState = _touchState;
    _touchState = GameMain::Field().GetTouchButtons().GetState();
}

void EventScriptEngine::UpdateMessageWindows() {
    for (const auto& window : _messageWindows) {
        if (window && window->busyCode != 0) {
            window->Draw();
        }
    }
}

// A move adds the amplitude and then flips its sign, so the field swings between 0 and one
// amplitude: with 5 the offset goes 0, 5, 0, 5. An inactive shake sets both offsets to 0, so
// clearing _shakeActive is enough to stop one.
void EventScriptEngine::UpdateShake() {
    FieldManager& field = GameMain::Field();
    if (_shakeActive == 0) {
        field._shakeX = 0;
        field._shakeY = 0;
        return;
    }
    // A counted shake moves only when the count divides by the period: with count 60 and period 2
    // it moves at 60, 58, 56 and so on. A count of -1 is endless and moves in every frame,
    // whatever the period.
    if (_shakeCount != -1 && _shakePeriod > 0 && _shakeCount % _shakePeriod != 0) {
        --_shakeCount;
        return;
    }
    // Axis 0 moves y, axis 1 moves x, and 2 passes both tests and moves both.
    if (_shakeAxis != 1) {
        field._shakeY += _shakeAmplitude;
    }
    if (_shakeAxis != 0) {
        field._shakeX += _shakeAmplitude;
    }
    _shakeAmplitude = -_shakeAmplitude;
    if (_shakeCount > 0) {
        --_shakeCount;
    } else if (_shakeCount == 0) {
        field._shakeX = 0;
        field._shakeY = 0;
        _shakeActive = 0;
    }
}

void EventScriptEngine::HandleEventKeys() {
    using namespace CommandCode;
    const int held = InputManager::GetPressedButtons();
    const int pressed = InputManager::GetNewlyPressedButtons();
    const bool active = ScriptMode == Mode::Active;
    const bool choosing = _inputState == InputState::Choosing;
    // This goes one way only, from Idle to Held; the way back is the cancel branch below. In an
    // active script it does nothing, which the up and down branches rely on.
    auto toggle = [] {
        if (ScriptMode == Mode::Idle) {
            ScriptMode = Mode::Held;
        }
    };
    // A notice waits for the confirm key whether an event runs or not.
    const bool notice = _inputState == InputState::FieldMessage;
    // A tap counts once, in the frame it is seen; the pad's drag counts as long as it lasts, as a held key does.
    const bool tapped = _touchState != _previousTouchState && _touchState == kConfirm;
    if ((held & kConfirm) != 0 || tapped) {
        active || notice ? ConfirmInput() : toggle();
    } else if (_inputCode == kCancel || engine::Input::IsKeyPressed(engine::Key::Left)) {
        if (active && choosing && _cancelDisabled == 0) {
            CancelChoice();
        } else if (ScriptMode == Mode::Held) {
            ScriptMode = Mode::Idle;
        }
    } else if (engine::Input::IsKeyPressed(engine::Key::Right)) {
        if (active && choosing) {
            PickSecondLastChoice();
        }
    } else if (engine::Input::IsKeyPressed(engine::Key::Space)) {
        // Space confirms; with shift it runs one more step at once.
        const bool shift =
            engine::Input::IsKeyHeld(engine::Key::LeftShift) || engine::Input::IsKeyHeld(engine::Key::RightShift);
        if (active && shift) {
            StepNowFromDebug();
        } else if (active) {
            ConfirmInput();
        } else {
            toggle();
        }
    } else if ((pressed & kDown) != 0 || ((held & kDown) != 0 && _inputDelay <= 0) || _touchState == kDown) {
        // A new press or a touch gets here even while the delay is running. The cursor then stays
        // put, and toggle has no effect because the script is active.
        if (active && choosing && _inputDelay <= 0) {
            SelectNextChoice();
            _inputDelay = kChoiceRepeatFrames;
        } else {
            toggle();
        }
    } else if ((pressed & kUp) != 0 || ((held & kUp) != 0 && _inputDelay <= 0) || _touchState == kUp) {
        if (active && choosing && _inputDelay <= 0) {
            SelectPreviousChoice();
            _inputDelay = kChoiceRepeatFrames;
        } else {
            toggle();
        }
    }
    // The same delay also holds back the confirm of a field message in ConfirmInput.
    if (_inputDelay > 0) {
        --_inputDelay;
    }
}

void EventScriptEngine::StepNowFromDebug() {
    // The request is set before the step, so if Step returns false Update goes on with it in the
    // next frame.
    _stepOnce = 1;
    StepNow();
}

void EventScriptEngine::StepNow() {
    // A message that waits for its confirm is confirmed first, as the step could otherwise meet a
    // window still waiting.
    if (_inputState == InputState::Confirming) {
        ConfirmMessage(_activeWindow);
    }
    if (Step()) {
        _stepOnce = 0;
    }
    RunObjectRunners();
    ++_eventFrameCounter;
}

void EventScriptEngine::ConfirmInput() {
    switch (_inputState) {
        case InputState::FieldMessage:
            if (_inputDelay < 1) {
                GameMain::Field().SetControlDisabled(0);
                _inputState = InputState::None;
                ConfirmMessage(_activeWindow);
                Window(_activeWindow).ResetIfPending();
            }
            break;
        case InputState::Choosing:
            if (_touchState < 0) {
                // A negative state of the touch controls turns the guard off: the first confirm picks the row.
                MarkWindowDone(_activeWindow);
                PlayChoiceSound();
            } else if (_choiceConfirmArmed == 0) {
                // The first confirm only arms the choice. Armed at frame 100, a confirm at frame
                // 109 picks the row, while one at 110 is too late and starts the span again from
                // 110.
                _choiceConfirmArmed = 1;
                _choiceConfirmFrame = engine::Time::GetFrameCount();
            } else if (engine::Time::GetFrameCount() - _choiceConfirmFrame > kDoubleConfirmFrames) {
                _choiceConfirmFrame = engine::Time::GetFrameCount();
            } else {
                _choiceConfirmArmed = 0;
                _choiceConfirmFrame = engine::Time::GetFrameCount();
                MarkWindowDone(_activeWindow);
                PlayChoiceSound();
            }
            break;
        case InputState::Confirming:
            ConfirmMessage(_activeWindow);
            break;
        default:
            break;
    }
}

bool EventScriptEngine::IsAnyInput() const {
    // Letting go of a touch button counts as input too, since any change of state does.
    return _inputCode > 0 || _touchState != _previousTouchState;
}

// Fills the pointer only when it returns true, so callers must test the result first. The input
// state is tested after a waiting message has been confirmed, and an empty window slot gives
// false.
bool EventScriptEngine::ChoosingWindow(MessageWindow*& window) {
    if (_inputState == InputState::Confirming) {
        ConfirmMessage(_activeWindow);
    }
    if (_inputState != InputState::Choosing || !_messageWindows[static_cast<std::size_t>(_activeWindow)]) {
        return false;
    }
    window = &Window(_activeWindow);
    return true;
}

int EventScriptEngine::GetChoiceCursor(int window) {
    return Window(window).ownerState;
}

void EventScriptEngine::SelectChoice(int selection) {
    MessageWindow& window = Window(_activeWindow);
    window.ownerState = selection;
    window.SelectChoice(window.choiceFirst + selection);
}

void EventScriptEngine::CancelChoice() {
    MessageWindow* window = nullptr;
    if (ChoosingWindow(window)) {
        SelectChoice(window->choiceLast - window->choiceFirst);
        MarkWindowDone(_activeWindow);
        PlayChoiceSound();
    }
}

void EventScriptEngine::PickSecondLastChoice() {
    MessageWindow* window = nullptr;
    if (ChoosingWindow(window)) {
        // Three rows give row 1. A single row would give -1, so the result is held at 0.
        SelectChoice(std::max(0, window->choiceLast - window->choiceFirst - 1));
        MarkWindowDone(_activeWindow);
        PlayChoiceSound();
    }
}

void EventScriptEngine::SelectNextChoice() {
    MessageWindow* window = nullptr;
    if (ChoosingWindow(window)) {
        const int last = window->choiceLast - window->choiceFirst;
        // Past the last row the cursor goes round to the first; SelectPreviousChoice does the same
        // the other way.
        SelectChoice(window->ownerState + 1 > last ? 0 : window->ownerState + 1);
        PlayChoiceSound();
    }
}

void EventScriptEngine::SelectPreviousChoice() {
    MessageWindow* window = nullptr;
    if (ChoosingWindow(window)) {
        const int last = window->choiceLast - window->choiceFirst;
        SelectChoice(window->ownerState - 1 < 0 ? last : window->ownerState - 1);
        PlayChoiceSound();
    }
}

void EventScriptEngine::HandleChoiceTouch() {
    if (_inputState != InputState::Choosing) {
        return;
    }
    const std::string_view name = InputManager::GetTouchedButtonName(0);
    if (name.empty()) {
        return;
    }
    const auto found = std::ranges::find(_choiceButtonNames, name);
    if (found == _choiceButtonNames.end()) {
        return;
    }
    // The place of the button's name in the list is the row number, so the order of the names must
    // follow the rows. Touching the row under the cursor picks it; touching another only moves the
    // cursor there.
    const int index = static_cast<int>(found - _choiceButtonNames.begin());
    PlayChoiceSound();
    if (index == GetChoiceCursor(_activeWindow)) {
        MarkWindowDone(_activeWindow);
    } else {
        SelectChoice(index);
    }
}

void EventScriptEngine::MarkWindowDone(int window) {
    SetWindowState(window, WindowState::Complete);
}

// Unlike MarkWindowDone, which ends a choice, this also switches off the indicator on the window's
// text layer.
void EventScriptEngine::ConfirmMessage(int window) {
    SetWindowState(window, WindowState::Complete);
    GameMain::TextLayer(window).SetIndicator(false);
}

}  // namespace ember
