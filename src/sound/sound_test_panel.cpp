/*
 * Draws a grid of labels and buttons for trying effects and music by number, with arrow keys as a
 * second way to step and play effects. OnGui sets _row to 0 and the drawing helpers place
 * themselves by it, so the order of the calls is the layout. The buttons play through PlayEffect
 * and PlayMusic, which look for a bank first, while the down key hands its cue straight to the
 * audio manager. Keys and buttons change the same _seNumber, so the panel shows a number chosen by
 * key.
 */
#include "sound/sound_test_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "core/util/debug_overlay.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/platform/resources.h"
#include "sound/audio_manager.h"
#include "sound/zoht_panel_layout.h"

namespace ember {
namespace {

using engine::Input;
using engine::Key;
using Layout = ZohtPanelLayout;

constexpr std::array kEffectSteps = {-100, -10, -1, 1, 10, 100};
constexpr std::array kMusicSteps = {-10, -1, 1, 10};

/// Whether a bank of that name ships; the developer's log says which one does not.
bool HasBank(const std::string& fullName) {
    if (engine::HasResource(engine::ResourceKind::Text, fullName)) {
        return true;
    }
    DebugOverlay::AddLog("No sound bank " + fullName);
    return false;
}

}  // namespace

void SoundTestPanel::Update() {
    if (Input::IsKeyPressed(Key::Left)) {
        --_seNumber;
    }
    if (Input::IsKeyPressed(Key::Right)) {
        ++_seNumber;
    }
    if (Input::IsKeyPressed(Key::Down)) {
        // Stopping first lets the new effect be heard without the ones before it.
        AudioManager::StopAllSe();
        AudioManager::PlaySe(SoundCue{SoundCategory::Scene, _seNumber});
    }
    if (Input::IsKeyPressed(Key::Up)) {
        AudioManager::StopAllSe();
    }
}

void SoundTestPanel::OnGui() {
    _row = 0;
    DrawEffectRows();
    // Leaves one empty row between the effect and the music controls.
    ++_row;
    DrawMusicRows();
}

void SoundTestPanel::DrawEffectRows() {
    LabelRow(fmt::format("Category: {}", SoundNames::CategoryWords[_category]));
    if (Button(0, "Next")) {
        _category = (_category + 1) % static_cast<int>(SoundNames::CategoryWords.size());
    }
    // Button leaves _row alone so that several can share a row; the caller moves on.
    ++_row;
    LabelRow(fmt::format("Effect: {}", _seNumber));
    StepRow(kEffectSteps, _seNumber);

    // Made after StepRow, so a step clicked in this pass already shows in the name and counts for
    // Play.
    const std::string name = AudioManager::MakeSoundName(_category, _seNumber);
    LabelRow("Name: " + name);
    if (Button(0, "Play")) {
        PlayEffect(_category, _seNumber);
    }
    if (Button(1, "Stop")) {
        AudioManager::StopAllSe();
    }
    ++_row;
}

void SoundTestPanel::DrawMusicRows() {
    LabelRow(fmt::format("Music: {}", _bgmNumber));
    StepRow(kMusicSteps, _bgmNumber);

    const std::string name = AudioManager::FormatBgmNumber(_bgmNumber);
    LabelRow("Name: " + name);
    if (Button(0, "Play")) {
        PlayMusic(_bgmNumber);
    }
    if (Button(1, "Stop")) {
        AudioManager::StopBgm();
    }
}

int SoundTestPanel::Step(int number, int step, int most) {
    // The sum is taken in 64 bits because int would overflow near the top: 2147483647 + 100 comes
    // out as most. At the other end, 5 - 10 gives -5 and so 0.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{number} + step, 0, most));
}

void SoundTestPanel::PlayEffect(int category, int number) {
    const std::string name = AudioManager::MakeSoundName(category, number);
    // The bank is looked up by its full name, but PlaySe is given the short one.
    if (HasBank(SoundNames::SeFullName(name))) {
        AudioManager::PlaySe(name);
    }
}

void SoundTestPanel::PlayMusic(int number) {
    if (HasBank(SoundNames::BgmFullName(AudioManager::FormatBgmNumber(number)))) {
        AudioManager::PlayBgmByNumber(number);
    }
}

void SoundTestPanel::LabelRow(std::string_view text) {
    const float top = _y + Layout::margin + static_cast<float>(_row++) * Layout::rowHeight;
    engine::Gui::Label({_x + Layout::margin, top + Layout::margin, Layout::labelWidth, Layout::rowHeight}, text);
}

void SoundTestPanel::StepRow(std::span<const int> steps, int& number) {
    for (int column = 0; column < std::ssize(steps); ++column) {
        if (Button(column, fmt::format("{:+}", steps[column]))) {
            number = Step(number, steps[column], std::numeric_limits<int>::max());
        }
    }
    ++_row;
}

bool SoundTestPanel::Button(int column, std::string_view caption) const {
    const float left = _x + Layout::margin + static_cast<float>(column) * Layout::buttonWidth;
    const float top = _y + Layout::margin + static_cast<float>(_row) * Layout::rowHeight;
    return engine::Gui::Button({left, top, Layout::buttonWidth, Layout::rowHeight}, caption);
}

}  // namespace ember
