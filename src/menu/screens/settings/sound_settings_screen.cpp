/*
 * Sets two volumes, by dragging a knob or by stepping left and right, and registers the settings
 * screens with the factory. Slider 0 is the music and slider 1 the sound effects, in _sliders,
 * _dragSlider and _cursor alike. A change is written to the options and passed to AudioManager at
 * once: Step does so through Store, while UpdateDrag does it itself, so that the knob can follow
 * the finger between whole volumes. OnOpen has to fill _sliders before the other methods use them.
 */
#include <algorithm>

#include "core/game_main.h"
#include "core/option_data.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/screens/settings/settings_screens.h"
#include "sound/audio_manager.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kCaptionIndex = 8;
constexpr std::array<std::string_view, 2> kBars{"pic_slider_bar_1", "pic_slider_bar_2"};
constexpr std::array<std::string_view, 2> kLabels{"msg_system_none_Volume1_center", "msg_system_none_Volume2_center"};
// The track is 345 long, from -165 to 180, so volume 50 puts the knob at 0.5 * 345 - 165 = 7.5.
constexpr float kTravel = SoundSettingsScreen::kRightEnd - SoundSettingsScreen::kLeftEnd;
constexpr int kStep = 5;
constexpr int kFull = 100;
/// The knobs share the rows' touch group: a button of another group cannot be pressed at all.
constexpr int kKnobGroup = 0;

/// A bar grows from the left end of its groove.
void FillBar(UiRectWidget& bar, float fraction) {
    const engine::Vec3 scale = bar.GetLocalScale();
    // The bar is placed by its centre, so after scaling it has to move by half its new width for
    // the left end to stay put. A bar 300 wide at fraction 0.5 gets its centre at -165 + 75 = -90.
    bar.SetLocalScale(fraction, scale.y, scale.z);
    const engine::Vec3 at = bar.GetLocalPosition();
    bar.SetLocalPosition(SoundSettingsScreen::kLeftEnd + bar.GetBaseWidth() * fraction / 2, at.y, at.z);
}

void ApplyVolume(int slider, int volume) {
    if (slider == 1) {
        // The options hold whole numbers up to 100, while AudioManager is given a fraction: 55
        // becomes 0.55.
        AudioManager::SetSeVolume(static_cast<float>(volume) * 0.01f);
    } else {
        AudioManager::SetBgmVolume(static_cast<float>(volume) * 0.01f);
    }
}

}  // namespace

SoundSettingsScreen::SoundSettingsScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    _touchNames = {std::string(kMusicRow), std::string(kEffectsRow), std::string(kMusicKnob),
                   std::string(kEffectsKnob)};
}

// Returns a reference into the options record, so assigning to the result changes the stored
// volume.
std::uint8_t& SoundSettingsScreen::Volume(int slider) {
    OptionData& options = GameMain::Options();
    return slider == 1 ? options.seVolume : options.bgmVolume;
}

void SoundSettingsScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kCaptionIndex, 2);
    for (std::size_t slider = 0; slider < _sliders.size(); ++slider) {
        // The widgets are looked up once and kept. A knob or bar that is missing or of another
        // type leaves a null pointer, which SetSlider tests for.
        _sliders[slider] = {
            std::dynamic_pointer_cast<UiRectWidget>(FindChildWidget(slider == 0 ? kMusicKnob : kEffectsKnob)),
            std::dynamic_pointer_cast<UiRectWidget>(FindChildWidget(kBars[slider])),
            FindChild<UiLabel>(kLabels[slider])};
    }
    // A drag still marked from an earlier showing would make OnUpdate follow a finger that is no
    // longer there.
    _isDragging = false;
    _dragOffset = 0;
    _clickInput = false;
    SetSlider(0, Volume(0));
    SetSlider(1, Volume(1));
    SetItemByName(_touchNames[static_cast<std::size_t>(_cursor)], true, true);
    RefreshLabels();
    SetCommandButtons(0, 0, 3, true);
}

void SoundSettingsScreen::SetSlider(int slider, int volume) {
    const Slider& parts = _sliders[static_cast<std::size_t>(slider)];
    // The options refuse a volume past full when they are read; the slider holds its knob on its track whatever.
    const float fraction = static_cast<float>(std::clamp(volume, 0, 100)) * 0.01f;
    if (parts.knob) {
        SetLocalX(parts.knob.get(), fraction * kTravel + kLeftEnd);
        // Registered again after the move, so that the touch area goes along with the knob.
        parts.knob->RegisterTouchArea(true, kKnobGroup);
    }
    if (parts.bar) {
        FillBar(*parts.bar, fraction);
    }
}

void SoundSettingsScreen::RefreshLabels() {
    for (int slider = 0; slider < 2; ++slider) {
        if (const auto& label = _sliders[static_cast<std::size_t>(slider)].label) {
            label->SetText(std::to_string(Volume(slider)));
        }
    }
}

void SoundSettingsScreen::OnUpdate() {
    // A drag has the frame to itself: buttons and commands are not looked at until the finger is
    // lifted.
    if (_isDragging) {
        UpdateDrag();
        return;
    }
    const std::string_view held = InputManager::GetButtonNameByFinger(0);
    if (held == kMusicKnob || held == kEffectsKnob) {
        _dragSlider = held == kMusicKnob ? 0 : 1;
        _cursor = _dragSlider;
        _isDragging = true;
        SetItemByName(_touchNames[static_cast<std::size_t>(_cursor)], true, true);
        const Slider& parts = _sliders[static_cast<std::size_t>(_dragSlider)];
        // Keeps the distance between knob and finger, so the knob does not jump to the finger when
        // the drag begins. With the knob at 7.5 and the finger at 490 the offset is 7.5 - 10 =
        // -2.5.
        _dragOffset = parts.knob->GetLocalPosition().x - (InputManager::GetFingerPosition(0).x - 480.0f);
    }
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    if (!touched.empty()) {
        if (touched == MenuCommandPanel::kBackButton) {
            SaveAndLeave();
        } else {
            PlaySe17();
            SetItemByName(touched, true, true);
        }
        return;
    }
    const int code = InputManager::GetInputCode();
    if (code <= 0) {
        return;
    }
    if (code == CommandCode::kCancel) {
        SaveAndLeave();
    } else if (code == CommandCode::kRight) {
        // Left and right are taken here for the volume, so they do not reach MoveGridCursor below,
        // which moves between the two sliders.
        Step(true);
    } else if (code == CommandCode::kLeft) {
        Step(false);
    } else if (MoveGridCursor(_cursor, code, 1, 2)) {
        SetItemByName(_touchNames[static_cast<std::size_t>(_cursor)], true, true);
        PlaySe17();
    }
}

void SoundSettingsScreen::UpdateDrag() {
    const Slider& parts = _sliders[static_cast<std::size_t>(_dragSlider)];
    // Held between the two ends, so the fraction stays within 0 and 1 and the volume fits its
    // byte. With an offset of -2.5, a finger at 510 gives 30 - 2.5 = 27.5.
    const float x =
        std::max(std::min(InputManager::GetFingerPosition(0).x - 480.0f + _dragOffset, kRightEnd), kLeftEnd);
    const float fraction = (x - kLeftEnd) / kTravel;
    if (parts.knob) {
        SetLocalX(parts.knob.get(), x);
    }
    if (parts.bar) {
        FillBar(*parts.bar, fraction);
    }
    // The cast drops what is below a whole number: x = 27.5 gives 192.5 / 345 = 0.558 and volume
    // 55. The knob is not moved to match and stays where the finger holds it.
    const int volume = static_cast<int>(fraction * 100.0f);
    Volume(_dragSlider) = static_cast<std::uint8_t>(volume);
    ApplyVolume(_dragSlider, volume);
    // Looked at after the move, so the finger's last position still counts. The touch area is
    // registered anew here and not during the drag.
    if (InputManager::IsFingerReleased(0)) {
        if (parts.knob) {
            parts.knob->RegisterTouchArea(true, kKnobGroup);
        }
        _isDragging = false;
        PlaySe17();
    }
    RefreshLabels();
}

// Goes to the next multiple of five, so an uneven volume left by a drag is first brought into
// line: 47 goes up to 50 or down to 45. At either end the volume stays and no sound is played.
void SoundSettingsScreen::Step(bool up) {
    const int volume = Volume(_cursor);
    int next = volume;
    if (up) {
        // From 98, k is 20 and the volume becomes 100. From 100, k is 21, and as 105 is past full
        // the volume stays at 100.
        const int k = volume / kStep + 1;
        next = k * kStep <= kFull ? k * kStep : kFull;
        if (k * kStep <= kFull) {
            PlaySe17();
        }
    } else if (volume % kStep != 0) {
        next = volume / kStep * kStep;
        PlaySe17();
    } else if (volume > 0) {
        next = volume - kStep;
        PlaySe17();
    }
    Store(_cursor, next);
}

void SoundSettingsScreen::Store(int slider, int volume) {
    // The record is written first, because RefreshLabels reads the volume back from it and not
    // from the argument.
    Volume(slider) = static_cast<std::uint8_t>(volume);
    ApplyVolume(slider, volume);
    RefreshLabels();
    SetSlider(slider, volume);
}

void SoundSettingsScreen::SaveAndLeave() {
    OptionData::Save();
    PlaySe3();
    RequestScreenObject(ScreenId::None);
}

// The three screens that OptionsScreen::Confirm asks for by id are among these, so an id used
// there needs its entry here.
void RegisterSettingsScreens(ScreenFactory& factory) {
    factory.Register<OptionsScreen>({ScreenId::Options});
    factory.Register<SoundSettingsScreen>({ScreenId::SoundSettings});
    factory.Register<DisplaySettingsScreen>({ScreenId::DisplaySettings});
    factory.Register<GameSettingsScreen>({ScreenId::GameSettings});
    factory.Register<KeyConfigScreen>({ScreenId::KeyConfig});
}

}  // namespace ember
