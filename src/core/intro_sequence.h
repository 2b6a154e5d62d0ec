#pragma once

#include <optional>
#include <string_view>

#include "render/sprite_2d.h"

namespace ember {

/// What comes before the title: a notice at the first launch in Japanese, two logos, and the opening scene.
class IntroSequence {
public:
    IntroSequence(bool showLogos, bool playOpening) : _showLogos(showLogos), _playOpening(playOpening) {}

    /// One frame. True once it has run to its end; when the player skips, it resets the game to the title instead.
    bool Step();

private:
    enum class Stage {
        Begin,
        Notice,
        ShowFirstLogo,
        HoldFirstLogo,
        ShowSecondLogo,
        HoldSecondLogo,
        StartOpening,
        Opening,
        LeaveLogos,
        End,
    };

    static bool IsSkipInput();

    void RunStage();
    void Begin();
    void ShowNotice();
    void ShowLogo(std::string_view picture, Stage next);
    void HoldFirstLogo();
    void HoldSecondLogo();
    void StartOpening();
    void PlayOpening();
    void Finish();
    void DropLogo();
    void Cleanup();

    bool _showLogos;
    bool _playOpening;
    Stage _stage = Stage::Begin;
    int _counter = 0;  ///< Frames for which the logo has been held.
    bool _skip = false;
    std::optional<Sprite2D> _logo;
};

}  // namespace ember
