#pragma once

#include "core/game_main.h"
#include "input/controller_mapping.h"
#include "input/input_manager.h"
#include "support/engine_test.h"

namespace ember::test {

/// The input layer over the engine's real devices, without the rest of the game.
class InputTest : public EngineTest {
protected:
    using Device = engine::InjectedInput;

    explicit InputTest(engine::AppOptions options = {}) : EngineTest(std::move(options)) { Forget(); }
    ~InputTest() override { Forget(); }

    void Step(int frames = 1) { Frames(frames, InputManager::Update); }

    /// The numbers, from 1, of those of the next frames in which GetInputCode gives the code.
    std::vector<int> FramesGiving(int code, int frames, int tableType = InputManager::kRepeatCursor) {
        std::vector<int> hits;
        for (int frame = 1; frame <= frames; ++frame) {
            Step();
            if (InputManager::GetInputCode(false, InputManager::kGameSlot, tableType) == code) {
                hits.push_back(frame);
            }
        }
        return hits;
    }

private:
    static void Forget() {
        GameMain::ClearRegistry();
        InputManager::Shutdown();
        ControllerMapping::Apply();
    }
};

}  // namespace ember::test
