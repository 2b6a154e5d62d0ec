/*
 * Draws the battle's strip: a frame, two gauges, a picture at each outer end, a badge in the
 * middle and the two side names. Setup loads the textures and builds the sprites, the bar meshes
 * and their material; after that the setters change the gauges, pictures and names, and Draw shows
 * the current state. Release undoes Setup, and runs both at the start of a new Setup and on
 * destruction. Gauges and side pictures have to be set after Setup, which puts them back to full
 * and to the defaults.
 */
#include "effects/panels/battle_side_panel.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"
#include "storage/file_util.h"
#include "text/widgets/menu_resource_cache.h"

namespace ember {
namespace {

/// The strip's places, in world units from the panel's position.
constexpr engine::Vec2 kLeftBarCentre{-215, 226};
constexpr engine::Vec2 kRightBarCentre{215, 226};
constexpr float kBarWidth = 330;
constexpr float kBarHeight = 18;
constexpr std::array<engine::Vec2, 2> kPictureCentres{{{-430, 226}, {430, 226}}};
constexpr engine::Vec2 kBadgeCentre{0, 226};
/// The bars' pictures fill this band of their texture, v up.
constexpr float kBandLow = 0.4f;
constexpr float kBandHigh = 0.8f;
constexpr int kGlowPeriod = 60;
/// The names stand under the strip against the sky, each below its bar's outer end.
constexpr engine::Vec2 kNameOffset{-155, -36};
constexpr float kNameScale = 0.6f;
constexpr engine::Color32 kNameColour{255, 244, 214, 255};

/// The vertices of a bar, in order: lower left, upper right, lower right, upper left.
constexpr std::array<int, 6> kBarTriangles{0, 3, 1, 0, 1, 2};

// World coordinates start at the screen's centre with y up, screen coordinates at the top left
// with y down. World (0, 226) thus lies 226 above the centre line.
engine::Vec2 ToScreen(engine::Vec2 world) {
    return {world.x + kScreenCentreX, kScreenCentreY - world.y};
}

// The sprite is placed by its corner, so half of the texture's size is taken off: a picture 100
// wide centred on x 400 is drawn from 350. Without a sprite or a texture nothing is drawn.
void DrawCentred(std::optional<Sprite2D>& sprite, const engine::TextureHandle& texture, engine::Vec2 world) {
    if (!sprite || !texture) {
        return;
    }
    const engine::Vec2 screen = ToScreen(world);
    sprite->Draw(screen.x - static_cast<float>(texture->GetWidth()) / 2,
                 screen.y - static_cast<float>(texture->GetHeight()) / 2);
}

std::optional<Sprite2D> MakeSprite(const engine::TextureHandle& texture, int queue) {
    std::optional<Sprite2D> sprite;
    sprite.emplace();
    sprite->SetTexture(texture);
    sprite->SetFlipFlags(DrawFlags::kFlipY);
    sprite->SetRenderQueue(queue);
    return sprite;
}

std::string CountdownPictureName(std::string_view prefix, int number) {
    return fmt::format("{}{}{}", prefix, number, BattleSidePanel::kTextureFileSuffix);
}

// Both DecodeSoon and Setup ask here, so they name the same file as long as the language does not
// change in between. A later change of language shows only after the next Setup.
std::string_view BadgePictureName() {
    return GameMain::Language() == LanguageSetting::kEnglish ? BattleSidePanel::kBadgeTextureName
                                                             : BattleSidePanel::kBadgeName;
}

}  // namespace

BattleSidePanel::~BattleSidePanel() {
    Release();
}

// Requests the pictures that Setup will load, ahead of time. A picture added to Setup belongs in
// this list too, or it gets no early decoding.
void BattleSidePanel::DecodeSoon() {
    for (const std::string_view name :
         {kFrameName, kBarName, kLeftPictureName, kRightPictureName, BadgePictureName()}) {
        FileUtil::DecodeSoon(name);
    }
    for (int n = 1; n <= kPictures; ++n) {
        FileUtil::DecodeSoon(CountdownPictureName(kPictureSetAPrefix, n));
        FileUtil::DecodeSoon(CountdownPictureName(kPictureSetBPrefix, n));
    }
}

void BattleSidePanel::Setup() {
    // Drops what an earlier Setup made before its handles are overwritten below.
    Release();
    _frameTexture = FileUtil::LoadTexture(kFrameName);
    _barTexture = FileUtil::LoadTexture(kBarName);
    _defaultPictures = {FileUtil::LoadTexture(kLeftPictureName), FileUtil::LoadTexture(kRightPictureName)};
    for (int n = 1; n <= kPictures; ++n) {
        // The file names count from 1, the arrays from 0.
        const auto entry = static_cast<std::size_t>(n - 1);
        _picturesA[entry] = FileUtil::LoadTexture(CountdownPictureName(kPictureSetAPrefix, n));
        _picturesB[entry] = FileUtil::LoadTexture(CountdownPictureName(kPictureSetBPrefix, n));
    }
    _badgeTexture = FileUtil::LoadTexture(BadgePictureName());
    _frame = MakeSprite(_frameTexture, kQueue);
    for (int side = 0; side < kSides; ++side) {
        const auto at = static_cast<std::size_t>(side);
        _shownPictures[at] = _defaultPictures[at];
        _sidePictures[at] = MakeSprite(_shownPictures[at], kQueue + 2);
        // The prefab's pictures stand 10 further out than its own layout puts them.
        const float outward = side == 0 ? -kPictureShift : kPictureShift;
        _picturePositions[at] = kPanelPosition + kPictureCentres[at] + engine::Vec2(outward, 0);
    }
    _badge = MakeSprite(_badgeTexture, kQueue + 2);

    _barMaterial = MaterialLibrary::CreateMaterial(engine::Shader::Textured);
    MaterialLibrary::ApplyDefaults(_barMaterial);
    MaterialLibrary::SetCull(_barMaterial, engine::CullMode::Off);
    MaterialLibrary::IgnoreDepth(_barMaterial);
    // The queues layer the strip: the frame at kQueue, the bars one above it, the side pictures
    // and the badge two above it.
    _barMaterial->renderQueue = kQueue + 1;
    if (_barTexture) {
        MaterialLibrary::SetMainTexture(_barMaterial, _barTexture);
    }
    // The rectangles come before the coordinates, because the two calls after them need the mesh
    // and the bar size that are set here.
    FitBarRect(_leftBar, kPanelPosition + kLeftBarCentre);
    FitBarRect(_rightBar, kPanelPosition + kRightBarCentre);
    InitLeftBarUv();
    InitRightBarUv();
    _leftFraction = _rightFraction = 1;
}

void BattleSidePanel::InitLeftBarUv() {
    if (_leftBar.mesh) {
        SetGauge(_leftBar, 1, false);
    }
}

void BattleSidePanel::InitRightBarUv() {
    if (_rightBar.mesh) {
        SetGauge(_rightBar, 1, true);
    }
}

// The four vertices are only reserved here; SetGauge gives them their places. The triangles and
// bounds are set once, since a changing gauge moves vertices but adds none.
void BattleSidePanel::FitBarRect(Bar& bar, engine::Vec2 centre) {
    bar.centre = centre;
    _barWidth = kBarWidth;
    _barHeight = kBarHeight;
    bar.mesh = engine::Mesh::Create();
    bar.mesh->vertices.resize(4);
    bar.mesh->uv.resize(4);
    bar.mesh->SetIndices(kBarTriangles, engine::Topology::Triangles);
    bar.mesh->SetBounds(ScreenManager::MeshBounds);
}

// Scales coordinates from fractions of the picture to its texels: v 0.4 in a texture 100 high
// becomes 40. Without a texture the size counts as 1 by 1, which leaves them unchanged.
void BattleSidePanel::ToTexels(std::vector<engine::Vec2>& uv) const {
    // A decoded picture's texel rows run from its bottom, as the bars' coordinates do.
    const engine::Vec2 size = _barTexture ? engine::Vec2(static_cast<float>(_barTexture->GetWidth()),
                                                         static_cast<float>(_barTexture->GetHeight()))
                                          : engine::Vec2{1, 1};
    for (engine::Vec2& point : uv) {
        point = {point.x * size.x, point.y * size.y};
    }
}

void BattleSidePanel::SetGauge(Bar& bar, float fraction, bool fromRight) {
    const float w = _barWidth;
    const float h = _barHeight;
    std::vector<engine::Vec3>& v = bar.mesh->vertices;
    std::vector<engine::Vec2>& uv = bar.mesh->uv;
    if (!fromRight) {
        v = {{-0.5f * w, -0.5f * h, 0},
             {(fraction - 0.5f) * w, 0.5f * h, 0},
             {(fraction - 0.5f) * w, -0.5f * h, 0},
             {-0.5f * w, 0.5f * h, 0}};
        uv = {{0, kBandLow}, {fraction, kBandHigh}, {fraction, kBandLow}, {0, kBandHigh}};
        ToTexels(uv);
    } else {
        v = {{(0.5f - fraction) * w, -0.5f * h, 0},
             {0.5f * w, 0.5f * h, 0},
             {0.5f * w, -0.5f * h, 0},
             {(0.5f - fraction) * w, 0.5f * h, 0}};
        // Here u is 0 at the right edge and grows towards the left, so the right bar shows the
        // picture mirrored.
        uv = {{fraction, kBandLow}, {0, kBandHigh}, {0, kBandLow}, {fraction, kBandHigh}};
        ToTexels(uv);
    }
}

// A maximum of 0 or less gives an empty gauge and avoids the division. Otherwise 30 of 120 gives
// 0.25, while 150 of 100 is held at 1 and a negative value at 0, so a bar stays within its
// rectangle.
float BattleSidePanel::Fraction(int value, int maximum) {
    if (maximum <= 0) {
        return 0;
    }
    return std::clamp(static_cast<float>(value) / static_cast<float>(maximum), 0.0f, 1.0f);
}

void BattleSidePanel::SetLeftGauge(int value, int maximum) {
    // The fraction is kept even when there is no mesh yet, but Setup resets it to 1.
    _leftFraction = Fraction(value, maximum);
    if (_leftBar.mesh) {
        SetGauge(_leftBar, _leftFraction, false);
    }
}

void BattleSidePanel::SetRightGauge(int value, int maximum) {
    _rightFraction = Fraction(value, maximum);
    if (_rightBar.mesh) {
        SetGauge(_rightBar, _rightFraction, true);
    }
}

// Numbers count from 1. Anything lower brings back the side's default picture, and anything above
// kPictures shows the last of the chosen set. A side out of range is clamped to the nearest one.
void BattleSidePanel::SetSidePicture(int side, int number, bool useSetB) {
    const auto at = static_cast<std::size_t>(std::clamp(side, 0, kSides - 1));
    const engine::TextureHandle& picture =
        number < 1 ? _defaultPictures[at] : At(useSetB ? _picturesB : _picturesA, std::min(number, kPictures) - 1);
    // The texture is set only when the picture changes, so repeated calls with the same number
    // cost little. Before Setup there is no sprite, and the call changes nothing.
    if (_shownPictures[at] != picture && _sidePictures[at]) {
        _shownPictures[at] = picture;
        _sidePictures[at]->SetTexture(picture);
    }
}

const engine::TextureHandle& BattleSidePanel::GetSideTexture(int side) const {
    return At(_shownPictures, side);
}

void BattleSidePanel::Update() {
    // Counts from 0 to 59 and starts again.
    _glow = (_glow + 1) % kGlowPeriod;
}

void BattleSidePanel::Draw() {
    if (!_barMaterial || !_active) {
        return;
    }
    if (_frame && _frameTexture) {
        // Only the height matters here: the frame is drawn from the screen's left edge and centred
        // vertically on the bars.
        const engine::Vec2 middle = ToScreen(kPanelPosition + kLeftBarCentre);
        _frame->Draw(0, middle.y - static_cast<float>(_frameTexture->GetHeight()) / 2);
    }
    for (const Bar* bar : {&_leftBar, &_rightBar}) {
        // The vertices lie around the origin, so this moves each bar to its centre.
        const engine::Mat4 transform = engine::TranslationMatrix({bar->centre.x, bar->centre.y, 0});
        ScreenManager::DrawMesh(bar->mesh, transform, _barMaterial);
    }
    for (std::size_t side = 0; side < _sidePictures.size(); ++side) {
        DrawCentred(_sidePictures[side], _shownPictures[side], _picturePositions[side]);
    }
    DrawCentred(_badge, _badgeTexture, kPanelPosition + kBadgeCentre);
    // The names mirror each other: relative to the panel, the left one stands at x -370 and the
    // right one at 370, both at y 190. Each is aligned to its outer end, so longer names grow
    // towards the middle.
    const engine::Vec2 left = ToScreen(kPanelPosition + kLeftBarCentre + kNameOffset);
    const engine::Vec2 right = ToScreen(kPanelPosition + kRightBarCentre + engine::Vec2(-kNameOffset.x, kNameOffset.y));
    ScreenManager::DrawText(_names[0], static_cast<int>(left.x), static_cast<int>(left.y), kNameColour,
                            TextFlags::kShadow, TextAlign::Left, kNameScale, TextAnchor::Middle);
    ScreenManager::DrawText(_names[1], static_cast<int>(right.x), static_cast<int>(right.y), kNameColour,
                            TextFlags::kShadow, TextAlign::Right, kNameScale, TextAnchor::Middle);
}

// The names are copied, so the caller's text need not outlive the call. Neither Setup nor Release
// clears them.
void BattleSidePanel::SetSideNames(std::string_view left, std::string_view right) {
    _names = {std::string(left), std::string(right)};
}

std::string_view BattleSidePanel::GetSideName(int side) const {
    return At(_names, side);
}

// Each texture handle is cleared once it has been released, so a second run, such as the
// destructor's after an earlier Release, does not give the same texture back twice.
void BattleSidePanel::Release() {
    for (int n = 0; n < kPictures; ++n) {
        FileUtil::ReleaseTexture(_picturesA[static_cast<std::size_t>(n)]);
        FileUtil::ReleaseTexture(_picturesB[static_cast<std::size_t>(n)]);
        _picturesA[static_cast<std::size_t>(n)] = nullptr;
        _picturesB[static_cast<std::size_t>(n)] = nullptr;
    }
    for (engine::TextureHandle* texture :
         {&_frameTexture, &_barTexture, &_badgeTexture, &_defaultPictures[0], &_defaultPictures[1]}) {
        FileUtil::ReleaseTexture(*texture);
        *texture = nullptr;
    }
    // These are further handles to textures released above, so they are only cleared and not
    // released again.
    _shownPictures = {};
    for (std::optional<Sprite2D>* sprite : {&_frame, &_sidePictures[0], &_sidePictures[1], &_badge}) {
        if (*sprite) {
            (*sprite)->Release();
            sprite->reset();
        }
    }
    engine::DestroyNow(_barMaterial);
    engine::DestroyNow(_leftBar.mesh);
    engine::DestroyNow(_rightBar.mesh);
    // The battle's button bar took its pictures from the menus' cache, and no menu closes after a battle to empty it.
    MenuResourceCache::UnloadAll();
}

}  // namespace ember
