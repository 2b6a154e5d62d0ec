#include "core/intro_sequence.h"

#include <atomic>

#include "core/fixed_scripts.h"
#include "core/game_main.h"
#include "core/variable_id.h"
#include "engine/graphics/image.h"
#include "engine/graphics/texture.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "field/destination/destination_map.h"
#include "input/input_manager.h"
#include "render/display/display_model.h"
#include "render/screen_manager.h"
#include "script/event/event_script_engine.h"
#include "script/event/picture_slots.h"
#include "sound/audio_manager.h"
#include "storage/background_job.h"
#include "storage/file_util.h"
#include "text/panels/text_overlay.h"
#include "text/sources/message_table.h"

namespace ember {
namespace {

constexpr std::string_view kFirstLogo = "intro/first_logo.png";
constexpr std::string_view kSecondLogo = "intro/second_logo.png";
constexpr std::string_view kLaunchMarker = "launch/notice_shown";

constexpr int kLogoFadeLength = 30;
constexpr int kLogoHoldFrames = 90;
constexpr int kOpeningFadeDelay = 2;
constexpr int kEndFadeLength = 20;
constexpr int kSkipSoundFadeMilliseconds = 1000;
constexpr int kSkipCommands = CommandCode::kConfirm | CommandCode::kStart;

constexpr int kNoticeLayer = 2;
constexpr int kNoticeMessage = 1500;
constexpr WindowRect kNoticeRect{190, 145, 580, 250};
constexpr int kNoticeMargin = 16;

/// True only once for each data folder. A folder that cannot be written to gets no notice, instead of one every time.
bool ClaimFirstLaunch() {
    const std::filesystem::path marker = engine::folders::Persistent() / kLaunchMarker;
    std::error_code ignored;
    return !std::filesystem::exists(marker, ignored) && engine::ReplaceFile(marker, {});
}

bool HasOpeningEnded() {
    return GameMain::GetVariable(VariableId::kRegisters.first + FixedScripts::kOpeningRegister) ==
           FixedScripts::kOpeningEnded;
}

}  // namespace

/// Decodes a logo's picture on a pool thread, long before the logo shows.
class IntroSequence::LogoDecodeJob final : public BackgroundJob {
public:
    explicit LogoDecodeJob(std::string_view name) : _name(name) {}

    /// The picture, or nothing when it is missing or damaged. Waits for the pool only if the decode is still running,
    /// so that the logos keep their frames on a machine of any speed. Main thread only, and once.
    std::optional<engine::TextureImage> TakeImage() {
        _decoded.wait(false);
        return std::exchange(_image, std::nullopt);
    }

private:
    void DoWork() override {
        try {
            if (const std::optional<Bytes> bytes = FileUtil::ReadBytes(_name)) {
                _image = engine::DecodeTextureImage(*bytes);
            }
        } catch (...) {
            MarkDecoded();
            throw;
        }
        MarkDecoded();
        Post([this] { Finish(); });
    }

    void MarkDecoded() {
        _decoded.store(true);
        _decoded.notify_all();
    }

    std::string _name;
    std::optional<engine::TextureImage> _image;
    std::atomic<bool> _decoded = false;
};

IntroSequence::IntroSequence(bool showLogos, bool playOpening) : _showLogos(showLogos), _playOpening(playOpening) {}

IntroSequence::~IntroSequence() = default;

bool IntroSequence::Step() {
    if (_skip) {
        Cleanup();
        GameMain::ReturnToTitle(true);
        return false;
    }
    if (_stage >= Stage::HoldFirstLogo && IsSkipInput()) {
        AudioManager::FadeOutAll(kSkipSoundFadeMilliseconds);
        _skip = true;
    }
    if (_stage == Stage::End) {
        Cleanup();
        return true;
    }
    RunStage();
    if (_logo) {
        _logo->Render();
    }
    return false;
}

/// Held, not newly pressed: a key kept down through the first logo's cut also leaves the second once it is shown.
bool IntroSequence::IsSkipInput() {
    return InputManager::IsAnyTouchReleased() || InputManager::IsButtonPressed(kSkipCommands);
}

void IntroSequence::RunStage() {
    const bool fadeDone = ScreenManager::IsFadeDone();
    switch (_stage) {
        case Stage::Begin:
            Begin();
            break;
        case Stage::Notice:
            ShowNotice();
            break;
        case Stage::ShowFirstLogo:
            ShowLogo(kFirstLogo, _firstLogoJob, Stage::HoldFirstLogo);
            // The first logo's fade and hold leave the pool ample time for the second.
            StartLogoDecode(kSecondLogo, _secondLogoJob);
            break;
        case Stage::HoldFirstLogo:
            HoldFirstLogo();
            break;
        case Stage::ShowSecondLogo:
            _skip = false;
            if (fadeDone) {
                ShowLogo(kSecondLogo, _secondLogoJob, Stage::HoldSecondLogo);
                PreloadOpening();
            }
            break;
        case Stage::HoldSecondLogo:
            HoldSecondLogo();
            break;
        case Stage::StartOpening:
            if (fadeDone) {
                StartOpening();
            }
            break;
        case Stage::Opening:
            PlayOpening();
            break;
        case Stage::LeaveLogos:
            if (fadeDone) {
                ScreenManager::SideBordersEnabled = true;
                Finish();
            }
            break;
        case Stage::End:
            break;
    }
}

void IntroSequence::Begin() {
    GameMain::Events().Reset();
    // The second logo is decoded while the first shows, and the opening's pictures while the second does, so that
    // the intro never holds all of its full-screen pictures at once.
    if (_showLogos) {
        StartLogoDecode(kFirstLogo, _firstLogoJob);
    }
    if (!_showLogos) {
        PreloadOpening();
        _stage = Stage::StartOpening;
    } else if (GameMain::Language() == LanguageSetting::kJapanese && ClaimFirstLaunch()) {
        _stage = Stage::Notice;
    } else {
        _stage = Stage::ShowFirstLogo;
    }
    AudioManager::StopBgm();
    AudioManager::StopAllSe();
}

/// The opening lays its full-screen pictures in its second frame; decoding them then would stall that frame.
void IntroSequence::PreloadOpening() {
    if (_playOpening) {
        for (const std::string& picture : GameMain::Events().FindPictureLoads(FixedScripts::kOpening)) {
            PictureSlots::Preload(picture);
        }
    }
}

void IntroSequence::ShowNotice() {
    TextOverlay& layer = GameMain::TextLayer(kNoticeLayer);
    layer.Clear();
    if (InputManager::IsAnyTouchBegan() || InputManager::IsButtonNewlyPressed(kSkipCommands)) {
        _stage = Stage::ShowFirstLogo;
        return;
    }
    layer.SetStyle(PanelStyle::Framed);
    layer.SetOrigin(kNoticeRect.x, kNoticeRect.y);
    layer.SetSize(kNoticeRect.width, kNoticeRect.height);
    layer.AddText(MessageTable::GetText(MessageCategory::System, kNoticeMessage), kNoticeMargin, kNoticeMargin);
}

void IntroSequence::StartLogoDecode(std::string_view picture, std::shared_ptr<LogoDecodeJob>& job) {
    job = std::make_shared<LogoDecodeJob>(picture);
    job->Start();
}

void IntroSequence::ShowLogo(std::string_view picture, std::shared_ptr<LogoDecodeJob>& job, Stage next) {
    DropLogo();
    std::optional<engine::TextureImage> image = job ? job->TakeImage() : std::nullopt;
    job.reset();
    if (image) {
        engine::TextureHandle texture = engine::Texture::Create(image->width, image->height);
        texture->SetName(std::string(picture));
        texture->LoadImage(std::move(*image));
        _logo.emplace().SetTexture(texture, true);
        _logo->SetFlipFlags(DrawFlags::kFlipY);
    } else {
        _logo.emplace().LoadImage(picture);
    }
    ScreenManager::FadeInFromBlack(kLogoFadeLength);
    _stage = next;
}

/// A skip only cuts this logo short.
void IntroSequence::HoldFirstLogo() {
    const bool skipped = std::exchange(_skip, false);
    if (!ScreenManager::IsFadeDone() || (_counter++ < kLogoHoldFrames && !skipped)) {
        return;
    }
    if (!skipped) {
        ScreenManager::FadeOutToBlack(kLogoFadeLength);
    }
    _counter = 0;
    _stage = Stage::ShowSecondLogo;
}

/// From the moment that this logo is fully shown, a skip leads to the title.
void IntroSequence::HoldSecondLogo() {
    if (!ScreenManager::IsFadeDone()) {
        _skip = false;
        return;
    }
    if (_counter++ < kLogoHoldFrames) {
        return;
    }
    _counter = 0;
    if (_playOpening) {
        ScreenManager::FadeOutToWhite(kLogoFadeLength);
        _stage = Stage::StartOpening;
    } else {
        ScreenManager::FadeOutToBlack(kLogoFadeLength);
        _stage = Stage::LeaveLogos;
    }
}

void IntroSequence::StartOpening() {
    ScreenManager::FadeDelay = kOpeningFadeDelay;
    ScreenManager::SideBordersEnabled = true;
    DropLogo();
    GameMain::Events().StartEventByNameDefault(FixedScripts::kOpening);
    _stage = Stage::Opening;
}

void IntroSequence::PlayOpening() {
    if (GameMain::RulesBattle() != nullptr) {
        // The opening's pictures stand over its army battle as they do over the field.
        GameMain::UpdateRulesBattle();
        PictureSlots::Update();
    } else {
        GameMain::UpdateFieldScene();
    }
    if (HasOpeningEnded()) {
        GameMain::Events().Reset();
        Finish();
    }
}

void IntroSequence::Finish() {
    ScreenManager::FadeInFromBlack(kEndFadeLength);
    _stage = Stage::End;
}

void IntroSequence::DropLogo() {
    if (_logo) {
        _logo->Release();
        _logo.reset();
    }
}

void IntroSequence::Cleanup() {
    AudioManager::StopAllSe();
    DropLogo();
    _firstLogoJob.reset();
    _secondLogoJob.reset();
    GameMain::Overlay().Release();
    GameMain::ReleaseRulesBattle();
    DisplayModel::RemovePreload(nullptr);
}

}  // namespace ember
