/*
 * Moves a map's view and draws the map once per frame. SetScroll turns a position into the view's
 * upper left corner and passes a derived position on to the chained map. Update loads step by step
 * until the map is ready; after that it runs the map's effect, updates the models and draws the
 * chained map, the map's layers, its objects and its child maps, in that order. Drawing reads
 * viewX and viewY, so scrolling belongs before Update if it is to show in the same frame. The
 * screen sorts draws by queue, and call order decides only within one queue.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/app/time.h"
#include "engine/graphics/graphics.h"
#include "field/tilemap/map_files.h"
#include "field/tilemap/tile_map.h"
#include "render/display/display_model.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"

namespace ember {
namespace {

using map_files::kCellSize;

// Maps whose far view does not simply follow them.
constexpr std::string_view kCounterScrollingMap = "maps/special/ferry";
// Here the chained map takes twice the vertical parallax, plus chainedMapOffsetY.
constexpr std::string_view kRisingMap = "maps/special/lift";
constexpr int kCounterScrollOrigin = 500;

/// The maps that have a screen effect of their own, by number.
enum class EffectMap { Curtain = 25, Vanishing = 142, Flash = 174, Appearing = 425, LateFlash = 454, Melting = 485 };

constexpr int kFlashQueue = 2591;

void FlashWhite(int degrees) {
    // Half a sine wave makes one flash: 0 degrees is clear, 90 fully white, 180 clear again.
    const float alpha = std::sin(static_cast<float>(degrees) * std::numbers::pi_v<float> / 180);
    ScreenManager::FillScreenColor(kFlashQueue, engine::ToColor32({1, 1, 1, alpha}));
}

float Oscillate(float radiansPerSecond, float low, float high) {
    // The sine runs from -1 to 1; adding 1 and halving brings it to 0 to 1, which is then spread
    // over low to high. With 0.7 and 1 the middle value is 0.85. The time is the game's clock, so
    // all callers with the same speed pulse together.
    return low + (std::sin(radiansPerSecond * engine::Time::GetTime()) + 1) * 0.5f * (high - low);
}

/// Where the second pass over a wrapping map looks along one axis, and how far from the first it is drawn.
struct WrapPass {
    int view = 0;
    int shift = 0;
};

// Take a map 1000 wide and a view of 320. View -100 gives a pass at 900 without shift, which fills
// the left 100 pixels. View 1050 lies wholly past the end and gives a pass at 50. View 800
// overhangs by 120 and gives a pass at 0, shifted by 200 to where the first one ends. A view
// inside the map needs none.
std::optional<WrapPass> FindWrapPass(int view, int viewSize, int mapSize) {
    const int overhang = view + viewSize - mapSize;
    if (view < 0) {
        return WrapPass{mapSize + view, 0};
    }
    if (overhang >= viewSize) {
        return WrapPass{overhang - viewSize, 0};
    }
    return overhang > 0 ? std::optional(WrapPass{0, viewSize - overhang}) : std::nullopt;
}

}  // namespace

void TileMap::SetScroll(int x, int y, int parallaxX, int parallaxY) {
    if (IsLoaded()) {
        ApplyScroll(x, y, parallaxX, parallaxY);
    }
}

void TileMap::ApplyScroll(int x, int y, int parallaxX, int parallaxY) {
    const int centreX = x + kCellSize * gridOffsetX;
    const int centreY = y + kCellSize * gridOffsetY;
    // The position is the middle of the view, while drawing needs its corner: a centre of 500 in a
    // view 320 wide gives 340.
    viewX = centreX - viewWidth / 2;
    viewY = centreY - viewHeight / 2;
    PlaceModels(parallaxX, parallaxY);

    if (!chainedMap) {
        return;
    }
    if (mapName == kCounterScrollingMap) {
        // The far map runs against the near one: as centreX goes from 200 to 210, it goes from 300
        // to 290.
        chainedMap->SetScroll(kCounterScrollOrigin - centreX, centreY);
    } else if (mapName == kRisingMap) {
        chainedMap->SetScroll(centreX - parallaxX, centreY - 2 * parallaxY + chainedMapOffsetY);
    } else {
        // The chained map gets a centre, not a corner, because its own SetScroll adds its grid
        // offset and takes off half its view. One that is not loaded yet ignores the call.
        chainedMap->SetScroll(centreX - parallaxX, centreY - parallaxY);
    }
}

void TileMap::SetViewScale(float scale) {
    // Only the size changes here. viewX and viewY keep their values until the next scroll centres
    // the view anew.
    viewWidth = static_cast<int>(static_cast<float>(viewWidth) * scale);
    viewHeight = static_cast<int>(static_cast<float>(viewHeight) * scale);
    for (TileMapLayer& layer : layers) {
        layer.scale = scale;
    }
}

void TileMap::Update() {
    if (!IsLoaded()) {
        // One step per frame, and nothing is drawn until loading is complete.
        LoadStep();
        return;
    }
    // Zero means that no effect is running. It runs before the drawing so that the opacity it sets
    // shows in this same frame.
    if (effectCounter != 0) {
        RunMapEffect();
    }
    UpdateModels();
    if (chainedMap) {
        // Handed down each frame, so the far map wraps just when this one does, and so do any maps
        // chained behind it.
        chainedMap->wrapX = wrapX;
        chainedMap->Update();
    }

    // Comes after the chained map, which therefore lies underneath wherever both use the same
    // queue.
    DrawLayers(viewX, viewY, 0, 0);
    if (wrapX) {
        DrawWrappedLayers();
    }
    for (const auto& object : mapObjects) {
        if (object->visible) {
            DrawObject(*object);
        }
    }
    for (const auto& child : childMaps) {
        DrawFadingChildMap(*child);
    }
}

void TileMap::UpdateWithColours(engine::Vec4 waveA, engine::Vec4 waveB) {
    const auto setWaves = [&](const engine::MaterialHandle& material) {
        material->effectVectorA = waveA;
        material->effectVectorB = waveB;
    };
    // Only the x parts decide. When both are zero, no shader or wave is touched and this is a
    // plain Update.
    if (waveA.x != 0 || waveB.x != 0) {
        UseColourShaders();
        for (const TileMapLayer& layer : layers) {
            std::ranges::for_each(layer.materials, setWaves);
        }
        for (const auto& object : mapObjects) {
            // Hidden pictures get the shader from UseColourShaders but no waves; they receive
            // those in the first frame in which they are visible.
            if (object->visible && object->kind == MapObjectKind::Picture) {
                setWaves(object->sprite->GetMaterial());
            }
        }
    }
    Update();
}

void TileMap::UseColourShaders() {
    for (TileMapLayer& layer : layers) {
        layer.UseShader(engine::Shader::TileLayerWaved);
    }
    for (const auto& object : mapObjects) {
        if (object->kind == MapObjectKind::Picture) {
            const engine::MaterialHandle& material = object->sprite->GetMaterial();
            // The queue is kept across the change of shader, so that the picture holds its place
            // in the drawing order whatever queue the new shader brings.
            const int queue = material->renderQueue;
            material->SetShader(engine::Shader::SpriteWaved);
            material->renderQueue = queue;
        }
    }
}

void TileMap::UseFlatShader() {
    for (TileMapLayer& layer : layers) {
        layer.UseShader(engine::Shader::TileLayerPlain);
    }
}

void TileMap::RunMapEffect() {
    const int count = effectCounter;
    // Maps without a case here leave the counter as it is.
    switch (static_cast<EffectMap>(mapId)) {
        case EffectMap::Curtain:
            ScreenManager::FillScreenColor(RenderQueue::kWave, {0, 0, 0}, 0, 0, kScreenWidth / 3);
            // The bar is the same at every count; the counter matters here only by not being zero.
            ++effectCounter;
            break;
        case EffectMap::Flash: {
            constexpr int kLast = 45;
            // Counts 1 to 45 give 4 to 180 degrees, one whole flash. Going back to 0 then ends the
            // effect, because Update no longer calls this.
            FlashWhite(4 * count);
            effectCounter = count == kLast ? 0 : count + 1;
            break;
        }
        case EffectMap::LateFlash: {
            constexpr int kStart = 356;
            constexpr int kEnd = 446;
            if (count < kStart) {
                ++effectCounter;
                break;
            }
            FlashWhite(4 * (count - kStart));
            // After the wait the counter moves by two, so the angle grows by 8 degrees a frame: 0
            // at 356, 8 at 358.
            effectCounter = count + 1 >= kEnd ? 0 : count + 2;
            break;
        }
        case EffectMap::Appearing: {
            constexpr int kLength = 200;
            if (const auto& child = GetObject(0).childMap) {
                child->SetLayersAlpha(static_cast<float>(count) / kLength);
            }
            // Opacity rises by 1/200 a frame, so 100 gives 0.5. After 199 the remainder is 0,
            // which stops the effect.
            effectCounter = (count + 1) % kLength;
            break;
        }
        case EffectMap::Vanishing:
        case EffectMap::Melting: {
            constexpr int kDelay = 60;
            constexpr int kLength = 120;
            if (count > kDelay) {
                GetObject(0).sprite.value().SetColorAlpha(1 - static_cast<float>(count - kDelay) / kLength);
            }
            // Stops at 180 instead of returning to 0: the opacity is 0.5 at 120 and 0 at 180, and
            // is then set to 0 in each further frame, so the picture stays gone.
            effectCounter = std::min(count + 1, kDelay + kLength);
            break;
        }
    }
}

void TileMap::DrawLayers(int x, int y, int extraX, int extraY) {
    // The mask has 32 bits, and layers beyond that share them: bit 1 speaks for layers 1 and 33. A
    // mask of 5 draws layers 0 and 2.
    const auto drawn = [&](int index) { return (layerMask >> (index % 32) & 1) != 0; };
    // The screen's draws go by queue, and in the order given within one.
    const auto queues = [&](int index) {
        std::pair<int, int> lowestAndHighest{INT_MAX, INT_MIN};
        for (const engine::MaterialHandle& material : layers[index].materials) {
            lowestAndHighest.first = std::min(lowestAndHighest.first, material->renderQueue);
            lowestAndHighest.second = std::max(lowestAndHighest.second, material->renderQueue);
        }
        return lowestAndHighest;
    };
    const auto drawnLater = [&](int above, int below) {
        const auto [aboveLowest, aboveHighest] = queues(above);
        const auto [belowLowest, belowHighest] = queues(below);
        // A layer's materials may lie in several queues. One layer is surely later only if its
        // lowest queue is above the other's highest, or if both use one and the same queue and its
        // index is higher. Where ranges overlap otherwise, neither counts as later, so no covering
        // is claimed.
        const bool oneQueue = aboveLowest == aboveHighest && aboveHighest == belowLowest && belowLowest == belowHighest;
        return aboveLowest > belowHighest || (oneQueue && above > below);
    };
    // The layers that paint their pages as they are, in the place and colour of the first of them, paint one picture:
    // the map's pages are those layers laid over each other.
    const TileMapLayer* first = nullptr;
    for (int index = 0; index < std::ssize(layers) && first == nullptr; ++index) {
        if (drawn(index) && layers[index].PaintsPagesAsTheyAre()) {
            first = &layers[index];
        }
    }
    const auto paintsPicture = [&](int index) {
        const TileMapLayer& layer = layers[index];
        return drawn(index) && (layer.PaintsPagesAsTheyAre() || layer.PaintsPagesMarkingDepth()) &&
               layer.PaintsLike(*first);
    };
    // A new key for each call, so the second pass over a wrapping map forms a picture of its own.
    // Layers outside the picture are drawn with key 0.
    const std::uint32_t pictureKey = first != nullptr ? engine::Graphics::NewPictureKey() : 0;
    // Members used as working lists, so that their memory serves again for every layer and frame.
    // They point into layers and hold good only for the Draw call of the current round.
    std::vector<const TileMapLayer*>& covering = _coveringLayers;
    std::vector<const TileMapLayer*>& paintedBefore = _paintedBefore;
    for (int index = 0; index < std::ssize(layers); ++index) {
        if (!drawn(index)) {
            continue;
        }
        covering.clear();
        paintedBefore.clear();
        // The null test has to come first, because paintsPicture reads through first.
        const bool inPicture = first != nullptr && paintsPicture(index);
        // A sorted layer marks depth, so no layer covers it, but its tiles paint the picture's colours all the same.
        const bool marksDepth = layers[index].PaintsPagesMarkingDepth();
        for (int other = 0; other < std::ssize(layers); ++other) {
            if (other == index || !drawn(other)) {
                continue;
            }
            const bool paintedFirst = inPicture && paintsPicture(other) && drawnLater(index, other);
            if (marksDepth) {
                // For a layer that marks depth, the question is only which earlier layers of the
                // same picture already paint its opaque cells; covering stays empty.
                if (paintedFirst && layers[other].PaintsOpaqueCellsOf(layers[index])) {
                    paintedBefore.push_back(&layers[other]);
                }
                continue;
            }
            if (!layers[other].Covers(layers[index])) {
                continue;
            }
            if (drawnLater(other, index)) {
                // One that covers and is drawn later hides this layer. One that covers but came
                // earlier matters only within the same picture.
                covering.push_back(&layers[other]);
            } else if (paintedFirst) {
                paintedBefore.push_back(&layers[other]);
            }
        }
        layers[index].Draw(x, y, index, viewWidth, viewHeight, extraX, extraY, covering, inPicture ? pictureKey : 0,
                           paintedBefore);
    }
}

void TileMap::DrawWrappedLayers() {
    // One further pass is made at most. The vertical one is looked for only when the view does not
    // cross the map's left or right edge.
    if (const auto across = FindWrapPass(viewX, viewWidth, mapWidth)) {
        DrawLayers(across->view, viewY, across->shift, 0);
    } else if (const auto down = FindWrapPass(viewY, viewHeight, mapHeight)) {
        DrawLayers(viewX, down->view, 0, -down->shift);
    }
}

void TileMap::DrawObject(MapObject& object) {
    const engine::Vec2 onScreen(object.x + object.offsetX - viewX, object.y + object.offsetY - viewY);
    switch (object.kind) {
        case MapObjectKind::Picture:
            DrawPicture(object);
            break;
        case MapObjectKind::ChildMap:
            // Passes the plain position: offsetX and offsetY, which the other kinds add, play no
            // part for this kind.
            DrawChildMapAt(*object.childMap, object.x, object.y);
            break;
        case MapObjectKind::FloorSwitch:
            if (!object.switchedOn) {
                // Takes the grid offset off again to get the row, so a switch in row 5 gets the
                // character queue plus 5, plus its mode. A switch further down is thus drawn later
                // than one higher up.
                const int row = (object.y - kCellSize * gridOffsetY) / kCellSize;
                object.sprite->SetRenderQueue(RenderQueue::kCharacter + row + object.mode);
                object.sprite->SetFlipFlags(DrawFlags::kFlipY);
                object.sprite->Draw(onScreen.x, onScreen.y);
            }
            break;
        case MapObjectKind::DisplayModel:
            object.model->SetPosition(onScreen);
            object.model->UpdateAnimation();
            object.model->Draw();
            break;
        case MapObjectKind::Container:
            DrawContainer(object);
            break;
    }
}

void TileMap::DrawPicture(MapObject& object) const {
    constexpr float kFadeStep = 0.02f;
    Sprite2D& sprite = *object.sprite;
    sprite.SetFlipFlags(DrawFlags::kFlipY);
    if (object.effectMode == MapObjectEffect::Pulse) {
        sprite.SetColorAlpha(Oscillate(4, 0.7f, 1));
    }
    // A centred picture is placed on the screen itself and does not move with the view.
    const engine::Vec2 view = object.centred ? engine::Vec2(0) : engine::Vec2(viewX, viewY);
    sprite.Draw(static_cast<float>(object.x + object.offsetX) - view.x,
                static_cast<float>(object.y + object.offsetY) - view.y);
    // The delay counts down only in this mode. From 3, three frames pass unchanged and the fourth
    // begins to fade; from full opacity that takes about 50 frames. The change comes after the
    // draw and shows in the next frame.
    if (object.effectMode == MapObjectEffect::FadeOut && --object.effectDelay < 0) {
        sprite.SetColorAlpha(std::max(0.0f, sprite.GetAlpha() - kFadeStep));
    }
}

void TileMap::DrawContainer(MapObject& object) {
    TileMap& child = *object.childMap;
    // Only the first two layers are moved. With queue 2600 they get 2600 and 2601, and the models
    // are given 2590, so they start out behind them.
    for (int index = 0; index < 2 && index < std::ssize(child.layers); ++index) {
        child.layers[index].SetRenderQueue(object.renderQueue + index);
    }
    DrawChildMapAt(child, object.x + object.offsetX, object.y + object.offsetY);
    DrawContainerModels(child, object.x + object.offsetX, object.y + object.offsetY, object.renderQueue - 10);
}

void TileMap::DrawChildMapAt(TileMap& child, int x, int y) const {
    int screenX = x - viewX;
    // The width must be above zero, as the loops below would otherwise never end.
    if (child.wrapX && mapWidth > 0) {
        while (screenX > kScreenWidth) {
            screenX -= mapWidth;
        }
        while (screenX < 0) {
            screenX += mapWidth;
        }
    }
    for (TileMapLayer& layer : child.layers) {
        // World coordinates start in the middle of the view and grow upwards. In a view of 320 x
        // 240, a layer 40 high in the upper left corner goes to (-160, 80).
        const engine::Vec2 world(screenX - viewWidth / 2, viewY - y - layer.height + viewHeight / 2);
        layer.DrawAt(world.x, world.y);
        if (child.wrapX) {
            // The copy one map width to the left fills the gap that wrapping leaves: on a map 1000
            // wide, -300 was turned into 700, and this draws at -300 again.
            layer.DrawAt(world.x - static_cast<float>(mapWidth), world.y);
        }
    }
}

void TileMap::DrawChildMapAtScreen(TileMap& child, int worldX, int worldY) {
    // The position is already in world coordinates, so nothing is converted, and all layers go to
    // the same place.
    for (TileMapLayer& layer : child.layers) {
        layer.DrawAt(static_cast<float>(worldX), static_cast<float>(worldY));
    }
}

void TileMap::DrawFadingChildMap(TileMap& child) const {
    // A fixed step per frame, as it is a compile-time constant. A full fade takes a quarter of a
    // second's worth of such steps.
    constexpr float kFadeStep = 4 * engine::Time::GetDeltaTime();
    if (child.fadeMode <= ChildFade::Hidden) {
        return;
    }
    for (TileMapLayer& layer : child.layers) {
        float& alpha = layer.colour.a;
        if (child.fadeMode == ChildFade::Pulse) {
            if (!layer.materials.empty()) {
                MaterialLibrary::SetBlendMode(layer.materials.front(), BlendMode::Additive);
            }
            alpha = Oscillate(12, 0.5f, 1);
        } else if (child.fadeMode == ChildFade::In || child.fadeMode == ChildFade::Out) {
            alpha += child.fadeMode == ChildFade::In ? kFadeStep : -kFadeStep;
        }
        // Keeps a fade at its end: the mode is not changed here, so In and Out go on adding or
        // taking away each frame. At 0 the layer is not drawn at all.
        alpha = engine::Clamp01(alpha);
        if (alpha > 0) {
            // Unlike DrawChildMapAt, this uses each layer's own place on the map, since no object
            // carries the child.
            const engine::Vec2 world(layer.x - viewX - viewWidth / 2, viewY - layer.y - layer.height + viewHeight / 2);
            layer.DrawAt(world.x, world.y);
        }
    }
}

}  // namespace ember
