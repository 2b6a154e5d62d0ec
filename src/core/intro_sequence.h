#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "render/sprite_2d.h"

namespace ember {

/// What comes before the title: a notice at the first launch in Japanese, two logos, and the opening scene.
class IntroSequence {
public:
    IntroSequence(bool showLogos, bool playOpening);
    ~IntroSequence();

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

    class LogoDecodeJob;

    static bool IsSkipInput();

    void RunStage();
    void Begin();
    void PreloadOpening();
    void ShowNotice();
    static void StartLogoDecode(std::string_view picture, std::shared_ptr<LogoDecodeJob>& job);
    /// A missing or damaged picture is read again here, so that it is reported and shows blank as any sprite's would.
    void ShowLogo(std::string_view picture, std::shared_ptr<LogoDecodeJob>& job, Stage next);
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
    /// Each logo is decoded from the start of the stage before, and the frame that shows one seldom waits for the pool.
    std::shared_ptr<LogoDecodeJob> _firstLogoJob;
    std::shared_ptr<LogoDecodeJob> _secondLogoJob;
};

}  // namespace ember
