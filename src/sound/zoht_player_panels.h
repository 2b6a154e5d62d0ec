#pragma once

#include <array>
#include <string>

#include "engine/object/handle.h"
#include "sound/zoht_components.h"

namespace ember {

/// A developer's panel beside a sound player on the same object: plays it, and changes its volume, pitch, pan and
/// zero-one values while it sounds. A slider calls the driver only when it moves.
class ZohtSoundPlayerPanel : public engine::Behaviour {
public:
    explicit ZohtSoundPlayerPanel(float x = 0.0f, float y = 0.0f) : x(x), y(y) {}

    void Start() override;
    void OnGui() override;

    float x;
    float y;
    engine::Handle<ZohtSoundPlayer> player;
    float volume = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    float switchValue = 0.0f;
    std::array<float, 2> zeroOne{};

protected:
    float Left() const;
    float Top() const;
    /// The stop, suspend and resume buttons of a sounding player.
    void DrawTransportButtons(ZohtHandle sound) const;
    /// A labelled slider in row `row` below the buttons; true when it moved.
    static bool SliderRow(float left, float top, int row, const std::string& caption, float& value, float minimum,
                          float maximum);
    static void LabelRow(float left, float top, int row, const std::string& text);
};

/// The panel of a music piece: plays it from its first section, and steps through its sections and modes.
class ZohtMusicPlayerPanel final : public ZohtSoundPlayerPanel {
public:
    using ZohtSoundPlayerPanel::ZohtSoundPlayerPanel;

    void Start() override;
    void OnGui() override;

    /// `section` becomes `value` wrapped into the music's sections, and the music is asked to move there.
    void SelectSection(int value);
    void SelectMode(int value);

    engine::Handle<ZohtMusic> music;
    int section = 0;
    std::string sectionName;
    int mode = 0;
    std::string modeName;
    int smallButtonWidth = 24;
    int nameLabelWidth = 180;

private:
    void PlayFromStart();
    /// A row with a button either side of a caption; returns -1, 0 or 1 for the button pressed.
    int StepRow(int row, const std::string& caption) const;
};

}  // namespace ember
