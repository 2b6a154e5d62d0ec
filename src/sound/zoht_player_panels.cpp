/*
 * Draws two developer panels and turns their buttons and sliders straight into driver calls. Start
 * finds the player on the same scene object, and OnGui then shows either a Play button, while the
 * driver reports no sound, or the transport buttons, sliders and status rows. The music panel
 * reuses the sound panel's layout helpers and adds stepping through sections and modes. The slider
 * values, section and mode shown are the panel's own copies, not read back from the driver, so
 * starting a sound must reset them.
 */
#include "sound/zoht_player_panels.h"

#include <fmt/format.h>

#include "engine/gui/gui.h"
#include "engine/scene/scene_object.h"
#include "sound/zoht_native.h"
#include "sound/zoht_panel_layout.h"

namespace ember {
namespace {

using engine::Gui;
using Layout = ZohtPanelLayout;

/// Each row of sliders lies a row and a margin below the one before.
constexpr float kRowStep = Layout::rowHeight + Layout::margin;
// 96 + 8 = 104 pixels, so the three transport buttons start 0, 104 and 208 pixels from the left.
constexpr float kButtonStep = Layout::buttonWidth + Layout::margin;

// The number indexes the table directly, so the names must keep the order of the driver's states.
// A number outside the table, such as -1 or 10, gives "unknown" rather than a read past its end.
const char* TransitionStateName(int state) {
    static constexpr std::array kNames = {"none",    "started", "idle",    "cleaning up", "loading",
                                          "planned", "running", "swapped", "next music",  "handing over"};
    return state >= 0 && state < static_cast<int>(kNames.size()) ? kNames[state] : "unknown";
}

const char* ModeStateName(int state) {
    static constexpr std::array kNames = {"not playing",  "steady", "switch planned",     "blending",
                                          "exact switch", "mixed",  "waiting for stream", "waiting for effect"};
    return state >= 0 && state < static_cast<int>(kNames.size()) ? kNames[state] : "unknown";
}

/// The remainder of a division that truncates toward zero; with no count, the value itself.
int Wrap(int value, int count) {
    // The remainder keeps the sign of the value: -1 with a count of 4 stays -1. A caller that
    // steps back therefore adds the count first. The test for 0 avoids a division by zero while
    // the driver reports no sections or modes.
    return count != 0 ? value % count : value;
}

}  // namespace

// A sound ------------------------------------------------------------------------------------------------------------

void ZohtSoundPlayerPanel::Start() {
    if (const engine::SceneObjectHandle object = GetSceneObject()) {
        // `player` stays empty when the object has no such component, and OnGui then draws
        // nothing.
        player = object->GetComponent<ZohtSoundPlayer>();
    }
}

float ZohtSoundPlayerPanel::Left() const {
    return x + Layout::margin;
}

float ZohtSoundPlayerPanel::Top() const {
    return y + Layout::margin;
}

void ZohtSoundPlayerPanel::DrawTransportButtons(ZohtHandle sound) const {
    const float left = Left();
    const float top = Top();
    if (Gui::Button({left, top, Layout::buttonWidth, Layout::rowHeight}, "Stop")) {
        zohtSoundStop(sound, 0.0f);
    }
    if (Gui::Button({left + kButtonStep, top, Layout::buttonWidth, Layout::rowHeight}, "Suspend")) {
        zohtSoundSuspend(sound, 0.0f);
    }
    if (Gui::Button({left + 2 * kButtonStep, top, Layout::buttonWidth, Layout::rowHeight}, "Resume")) {
        zohtSoundResume(sound, 0.0f);
    }
}

bool ZohtSoundPlayerPanel::SliderRow(float left, float top, int row, const std::string& caption, float& value,
                                     float minimum, float maximum) {
    // The buttons fill the line at `top`, so row 0 starts one step below it: 40 pixels down for
    // row 0, 120 for row 2.
    const float rowTop = top + kRowStep * static_cast<float>(row + 1);
    Gui::Label({left, rowTop, Layout::buttonWidth, Layout::rowHeight}, fmt::format("{} {:.2f}", caption, value));
    const float moved = Gui::Slider({left + Layout::buttonWidth, rowTop + 4.0f, Layout::sliderWidth, Layout::rowHeight},
                                    value, minimum, maximum);
    // An exact comparison is enough, as it only asks whether the slider gave back the very value
    // it was handed. `value` is written only on a change, and the caller calls the driver only
    // when this returns true.
    if (moved == value) {
        return false;
    }
    value = moved;
    return true;
}

void ZohtSoundPlayerPanel::LabelRow(float left, float top, int row, const std::string& text) {
    const float rowTop = top + kRowStep * static_cast<float>(row + 1);
    Gui::Label({left, rowTop, Layout::labelWidth, Layout::rowHeight}, text);
}

void ZohtSoundPlayerPanel::OnGui() {
    if (!player) {
        return;
    }
    const float left = Left();
    const float top = Top();
    // Taken from the player anew in each call, since the handle may be another one after a Play.
    const ZohtHandle sound = player->soundHandle;
    if (zohtSoundGetState(sound) == ZOHT_SOUND_NONE) {
        if (SliderRow(left, top, 0, "Switch", switchValue, 0.0f, 1.0f)) {
            zohtSoundSetSwitchValue(sound, switchValue);
        }
        if (Gui::Button({left, top, Layout::buttonWidth, Layout::rowHeight}, "Play")) {
            // The sliders keep their values from the last sound, so they go back to their defaults
            // before a new one starts; otherwise they would show a volume or pitch the new sound
            // does not have. The switch value is left alone, as it is chosen before playing.
            volume = pitch = 1.0f;
            pan = 0.0f;
            zeroOne = {};
            // The value reaches the sound held until now; the new one starts from its own.
            zohtSoundSetSwitchValue(sound, switchValue);
            player->Play(0.0f, 0.0f);
        }
        // The controls below act on a sounding handle, and `sound` was read before Play, so they
        // wait for the next call.
        return;
    }
    DrawTransportButtons(sound);
    if (SliderRow(left, top, 0, "Volume", volume, 0.0f, 1.0f)) {
        zohtSoundSetVolume(sound, volume, 0.0f);
    }
    if (SliderRow(left, top, 1, "Pitch", pitch, 0.0f, 1.0f)) {
        zohtSoundSetPitch(sound, pitch, 0.0f);
    }
    if (SliderRow(left, top, 2, "Pan", pan, -1.0f, 1.0f)) {
        zohtSoundSetPanning(sound, pan, 0.0f);
    }
    for (int slot = 0; slot < 2; ++slot) {
        // Slots 0 and 1 take rows 3 and 4, which leaves row 5 to the time.
        if (SliderRow(left, top, 3 + slot, fmt::format("Value {}", slot), zeroOne[slot], 0.0f, 1.0f)) {
            zohtSoundSetZeroOne(sound, slot, zeroOne[slot], 0.0f);
        }
    }
    LabelRow(left, top, 5, fmt::format("Time {:.2f} of {:.2f}", player->ElapsedTime(), player->PlayLength()));
}

// Music --------------------------------------------------------------------------------------------------------------

void ZohtMusicPlayerPanel::Start() {
    // The base class finds its own player first; `music` is looked up separately and is the one
    // this panel's OnGui relies on.
    ZohtSoundPlayerPanel::Start();
    if (const engine::SceneObjectHandle object = GetSceneObject()) {
        music = object->GetComponent<ZohtMusic>();
    }
    // Music that plays by itself never passes through PlayFromStart, which would otherwise fill in
    // the names.
    if (music && music->playOnStart) {
        sectionName = music->GetSectionName(section);
        modeName = music->GetModeName(mode);
    }
}

void ZohtMusicPlayerPanel::SelectSection(int value) {
    // The wrapped number is stored first, so the name shown and the section asked of the driver
    // are the same one. `music` must be set; OnGui checks that before it gets here.
    section = Wrap(value, zohtGetNumSections(music->soundHandle));
    sectionName = music->GetSectionName(section);
    zohtMusicSetNextSection(music->soundHandle, section);
}

void ZohtMusicPlayerPanel::SelectMode(int value) {
    mode = Wrap(value, zohtGetNumModes(music->soundHandle));
    modeName = music->GetModeName(mode);
    zohtMusicSetMode(music->soundHandle, mode);
}

void ZohtMusicPlayerPanel::PlayFromStart() {
    // Writes the new handle into the music component, so it must come before the play call and the
    // name lookups that go through that component.
    zohtBankCreateSound(music->bankHandle, &music->soundHandle, music->soundNumber, 0);
    zohtMusicPlayFrom(music->soundHandle, 0, 0, 0.0f, 0.0f);
    volume = pitch = 1.0f;
    // Matches the section 0 and mode 0 just passed to the driver; a number left from the last
    // playing would make the next step start from the wrong place.
    section = mode = 0;
    sectionName = music->GetSectionName(0);
    modeName = music->GetModeName(0);
}

// Only reports the press and changes nothing, so sections and modes can share it. Its rows are
// placed as in SliderRow, so the two kinds can be mixed under one numbering.
int ZohtMusicPlayerPanel::StepRow(int row, const std::string& caption) const {
    const float rowTop = Top() + kRowStep * static_cast<float>(row + 1);
    const auto small = static_cast<float>(smallButtonWidth);
    const auto label = static_cast<float>(nameLabelWidth);
    int step = 0;
    if (Gui::Button({Left(), rowTop, small, Layout::rowHeight}, "<")) {
        step = -1;
    }
    Gui::Label({Left() + small + Layout::margin, rowTop, label, Layout::rowHeight}, caption);
    if (Gui::Button({Left() + small + label + 2 * Layout::margin, rowTop, small, Layout::rowHeight}, ">")) {
        step = 1;
    }
    return step;
}

void ZohtMusicPlayerPanel::OnGui() {
    if (!music) {
        return;
    }
    const ZohtHandle sound = music->soundHandle;
    if (zohtSoundGetState(sound) == ZOHT_SOUND_NONE) {
        if (Gui::Button({Left(), Top(), Layout::buttonWidth, Layout::rowHeight}, "Play")) {
            PlayFromStart();
        }
        // PlayFromStart has replaced the handle in the component, so the copy in `sound` must not
        // be used any further.
        return;
    }
    // A streamed music learns its names only once its bank's head is in.
    if (sectionName.empty() && modeName.empty()) {
        sectionName = music->GetSectionName(section);
        modeName = music->GetModeName(mode);
    }
    DrawTransportButtons(sound);
    if (SliderRow(Left(), Top(), 0, "Volume", volume, 0.0f, 1.0f)) {
        zohtSoundSetVolume(sound, volume, 0.0f);
    }
    if (SliderRow(Left(), Top(), 1, "Pitch", pitch, 0.0f, 1.0f)) {
        zohtSoundSetPitch(sound, pitch, 0.0f);
    }
    // The left button steps back: one less, wrapped round by adding the count less one.
    if (const int step = StepRow(2, fmt::format("Section {}: {}", section, sectionName)); step != 0) {
        // With 4 sections, back from 0 gives 0 + 4 - 1 = 3, which stays 3; forward from 3 gives 4,
        // which wraps to 0.
        SelectSection(step < 0 ? section + zohtGetNumSections(sound) - 1 : section + 1);
    }
    if (const int step = StepRow(3, fmt::format("Mode {}: {}", mode, modeName)); step != 0) {
        // Works as for sections, but with the count of modes: of 3 modes, back from 2 gives 4,
        // which wraps to 1.
        SelectMode(step < 0 ? mode + zohtGetNumModes(sound) - 1 : mode + 1);
    }
    const ZohtMusicTiming just = zohtMusicGetJust(sound);
    LabelRow(Left(), Top(), 4, fmt::format("Transition: {}", TransitionStateName(zohtMusicGetTransitionState(sound))));
    LabelRow(Left(), Top(), 5, fmt::format("Mode: {}", ModeStateName(zohtMusicGetModeState(sound))));
    LabelRow(Left(), Top(), 6, ToString(just));
    LabelRow(Left(), Top(), 7, fmt::format("Time {:.2f} of {:.2f}", music->ElapsedTime(), music->PlayLength()));
    LabelRow(Left(), Top(), 8, fmt::format("Transition time {:.2f}", zohtMusicGetTransitionPlaySec(sound)));
}

}  // namespace ember
