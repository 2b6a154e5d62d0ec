/*
 * Provides the fixture for tests that need whole frames: a fresh registry in English, a text
 * overlay in layer 0 and an event engine. Tests derive from it, advance time with Play and then
 * read pixels of the frame drawn last. Teardown unloads pictures and input before it clears the
 * registry.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "core/game_main.h"
#include "core/game_registry.h"
#include "input/input_manager.h"
#include "render/screen_manager.h"
#include "support/event_engine.h"
#include "support/render_test.h"
#include "text/panels/text_overlay.h"
#include "text/widgets/menu_resource_cache.h"

namespace ember::test {

/// Frames with input and drawing, over fresh records, in English.
class TextTest : public RenderTest {
protected:
    static constexpr engine::Color32 kBackdrop{56, 110, 76};

    TextTest() {
        GameMain::ClearRegistry();
        GameMain::SetLanguage(LanguageSetting::kEnglish);
        GameRegistry::Get().textLayers[0] = std::make_shared<TextOverlay>();
        RegisterEventEngine();
    }

    ~TextTest() override {
        MenuResourceCache::UnloadAll();
        InputManager::Shutdown();
        GameMain::ClearRegistry();
    }

    // Input is updated before the test's own step, so a touch injected before the call is seen in
    // its first frame. The backdrop is painted anew each frame, under whatever the step draws.
    // Without a step the frames still run.
    void Play(int frames, const std::function<void()>& update = {}) {
        for (int frame = 0; frame < frames; ++frame) {
            Draw([&] {
                InputManager::Update();
                ScreenManager::FillScreenColor(0, kBackdrop);
                if (update) {
                    update();
                }
            });
        }
    }

    /// How many pixels of a rectangle of the latest frame are close to a colour.
    int CountPixels(engine::Color32 color, int x, int y, int width, int height) {
        int count = 0;
        for (int row = y; row < y + height; ++row) {
            for (int column = x; column < x + width; ++column) {
                const engine::Color32 pixel = Pixel(column, row);
                // The three channel differences are added up: 9 off in each channel makes 27 and
                // counts, 10 in each makes 30 and does not.
                const int distance =
                    std::abs(pixel.r - color.r) + std::abs(pixel.g - color.g) + std::abs(pixel.b - color.b);
                count += distance < 30 ? 1 : 0;
            }
        }
        return count;
    }
};

}  // namespace ember::test
