/*
 * Runs credit lines that rise and title cards that zoom in, hold and fade. Create puts a behaviour
 * on a new scene object and raises the shared runningCaptions; Update then draws one frame and
 * advances the state, until EndCaption lowers the count and destroys the object. A credit line
 * looks its text up once, when it is created, while a title card asks findCaption again each time
 * it draws.
 */
#include "text/windows/captions.h"

#include "engine/graphics/material.h"
#include "engine/scene/scene_object.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"
#include "text/windows/window_layout.h"

namespace ember {
namespace {

/// The size at which the font is drawn unscaled.
constexpr float kFontPoints = 30.0f;
constexpr int kAboveTheScreen = -41;
constexpr int kZoomCamera = 1;
constexpr int kCaptionQueue = 5000;

/// Sets the text scale for a caption's size while it lives.
class CaptionScale {
public:
    // The scale is relative to the font's own size: a caption of 36 points gives 1.2.
    explicit CaptionScale(const Caption& caption) { Set(caption.size / kFontPoints); }
    CaptionScale(const CaptionScale&) = delete;
    CaptionScale& operator=(const CaptionScale&) = delete;
    // Returns to 1, not to the scale found before, so two of these must not overlap. ResolveX's is
    // gone before DrawCaption makes its own, because arguments are evaluated before the call.
    ~CaptionScale() { Set(1.0f); }

private:
    static void Set(float scale) {
        ScreenManager::TextScaleX = scale;
        ScreenManager::TextScaleY = scale;
    }
};

std::optional<Caption> FindCaption(int number) {
    // Until a lookup function has been set, every number counts as having no text.
    const auto& find = CaptionSettings::Get().findCaption;
    return find ? find(number) : std::nullopt;
}

/// An x of 0 stands for the place that centres the caption.
int ResolveX(int x, const Caption& caption) {
    // Has to be alive during the measuring, or the text would be centred by its width at another
    // scale.
    const CaptionScale scale(caption);
    return x != 0 ? x : (kScreenWidth - ScreenManager::MeasureText(caption.text)) / 2;
}

void DrawCaption(const Caption& caption, int x, int y, float alpha) {
    const CaptionScale scale(caption);
    ScreenManager::DrawTextLine(caption.text, x, y, engine::ToColor32({1.0f, 1.0f, 1.0f, alpha}),
                                TextFlags::kShadow | TextFlags::kNoSizeLimit);
}

void EndCaption(const engine::Behaviour& caption) {
    // Pairs with the increment in Create. It must happen once per caption, as later credit lines
    // take their starting height from this count.
    --CaptionSettings::Get().runningCaptions;
    engine::Destroy(caption.GetSceneObject());
}

float Fraction(int count, int total) {
    // Callers check that the count is below the total first, so the total is never zero here.
    return engine::Clamp01(static_cast<float>(count) / static_cast<float>(total));
}

}  // namespace

CaptionSettings& CaptionSettings::Get() {
    static CaptionSettings settings;
    return settings;
}

engine::Handle<CreditLine> CreditLine::Create(int x, int y, int captionNumber) {
    const std::optional<Caption> caption = FindCaption(captionNumber);
    if (!caption) {
        return nullptr;
    }
    CaptionSettings& settings = CaptionSettings::Get();
    // Read before the count goes up, so that the line does not count itself. With two captions
    // running and a spacing of 40, a y of 500 becomes 580. Title cards count too.
    const int startY = y + settings.lineSpacing * settings.runningCaptions;
    ++settings.runningCaptions;
    return engine::SceneObject::Create("CreditLine")->AddComponent<CreditLine>(ResolveX(x, *caption), startY, *caption);
}

void CreditLine::Update() {
    DrawCaption(_caption, _x, _y, 1.0f);
    _y -= CaptionSettings::Get().scrollSpeed;
    // From y 3 at speed 4, the eleventh update draws at -37, moves the line to -41 and ends it.
    if (_y <= kAboveTheScreen) {
        EndCaption(*this);
    }
}

engine::Handle<TitleCard> TitleCard::Create(std::vector<TitleCardLine> lines) {
    ++CaptionSettings::Get().runningCaptions;
    return engine::SceneObject::Create("TitleCard")->AddComponent<TitleCard>(std::move(lines));
}

void TitleCard::Update() {
    const CaptionSettings& settings = CaptionSettings::Get();
    // Each phase has its own counter and is skipped if its length is 0. With the default settings
    // the scale falls from 16 through 8.5 at frame 15 to 1.5 on the last zoom frame; 60 frames of
    // holding and 30 of fading follow, and one more update draws nothing and ends the card.
    if (_zoomCounter < settings.zoomFrames) {
        const float progress = Fraction(_zoomCounter++, settings.zoomFrames);
        DrawZoomed(engine::Lerp(static_cast<float>(settings.startScale), 1.0f, progress));
    } else if (_holdCounter < settings.holdFrames) {
        ++_holdCounter;
        DrawLines(1.0f);
    } else if (_fadeCounter < settings.fadeFrames) {
        DrawLines(1.0f - Fraction(_fadeCounter++, settings.fadeFrames));
    } else {
        EndCaption(*this);
    }
}

void TitleCard::DrawLines(float alpha) const {
    for (const TitleCardLine& line : _lines) {
        // A number without a text leaves out its line, and the others are still drawn.
        if (const std::optional<Caption> caption = FindCaption(line.captionNumber)) {
            DrawCaption(*caption, ResolveX(line.x, *caption), line.y, alpha);
        }
    }
    // Flushing here makes the lines land in the zoom camera's picture when DrawZoomed is the
    // caller, before that camera is rendered.
    ScreenManager::FlushLayers(true);
}

/// Draws the lines into a texture, and that scaled about the middle of the screen.
void TitleCard::DrawZoomed(float scale) const {
    if (scale == 1.0f) {
        DrawLines(1.0f);
        return;
    }
    // Text that others have queued belongs on the screen, not in the picture.
    ScreenManager::FlushLayers(true);
    ScreenManager::BeginCamera(kZoomCamera);
    DrawLines(1.0f);
    ScreenManager::RenderCamera(kZoomCamera);

    const engine::MaterialHandle material = ScreenManager::CreateMaterial(engine::Shader::Textured);
    MaterialLibrary::SetMainTexture(material, ScreenManager::GetCameraTexture(kZoomCamera));
    material->state.cull = engine::CullMode::Off;
    material->state.depthTest = engine::DepthTest::Always;
    material->renderQueue = kCaptionQueue;
    // The order matters: the picture is first moved so that its middle lies on the origin, then
    // scaled. The other way round, the offset would not grow with the picture and the zoom would
    // drift off centre.
    const engine::Mat4 transform =
        engine::ScaleMatrix({scale, scale, 1.0f}) * engine::TranslationMatrix({-kScreenCentreX, kScreenCentreY, 0.0f});
    ScreenManager::DrawMaterialQuad(material, transform, DrawFlags::kNone);
}

void TouchRect::Draw() const {
    ScreenManager::FillScreenColor(kCaptionQueue, kWindowTextColor, static_cast<float>(x), static_cast<float>(y),
                                   static_cast<float>(width), static_cast<float>(height));
}

}  // namespace ember
