#pragma once

#include <span>
#include <string_view>

#include "engine/scene/behaviour.h"
#include "sound/sound_cues.h"

namespace ember {

/// A developer's panel for trying effects and music by number. Left and right choose an effect, down plays it from
/// the first category, and up stops it.
class SoundTestPanel final : public engine::Behaviour {
public:
    explicit SoundTestPanel(float x = 0.0f, float y = 0.0f) : _x(x), _y(y) {}

    void Update() override;
    void OnGui() override;

    // The stepping and playing that the developer overlay's sound page shares.
    /// The number moved by the step, kept within 0..most.
    static int Step(int number, int step, int most);
    /// Only what has a bank is played.
    static void PlayEffect(int category, int number);
    static void PlayMusic(int number);

private:
    void DrawEffectRows();
    void DrawMusicRows();

    // These draw in the current row; the first two then move on to the next.
    void LabelRow(std::string_view text);
    void StepRow(std::span<const int> steps, int& number);
    bool Button(int column, std::string_view caption) const;

    float _x;
    float _y;
    int _bgmNumber = tunes::Title;
    int _seNumber = 0;
    int _category = 0;
    int _row = 0;
};

}  // namespace ember
