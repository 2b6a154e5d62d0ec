#pragma once

#include <memory>
#include <string_view>

#include "core/fps_monitor.h"
#include "core/game_main.h"
#include "engine/math/color.h"
#include "engine/scene/behaviour.h"

namespace ember {

class DebugLineList;

/// Puts the game on the running engine application. It starts up in the next frame, and ends with the application.
/// For developers, the pages that show and change the game's values while it runs come with it.
void InstallGame(bool developer = false);

/// The behaviour through which the engine runs the game: it sets the services up, gives them their frame, and takes
/// them down again.
class GameBootstrap final : public engine::Behaviour {
public:
    static constexpr int kNoActivity = 0;
    static constexpr int kEventActivity = 9;
    static constexpr int kBattleActivity = 20;

    /// What the game is doing, for the management game.
    static inline int ActivityCode = kNoActivity;

    GameBootstrap();
    ~GameBootstrap() override;

    /// Any failure here is an engine::FatalError.
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    /// Asks the player first, where the quit dialog is allowed. A second request always quits.
    bool OnCloseRequested() override;
    bool CanQuit() const override;
    void OnDestroy() override;
    /// Last, so that the text which other behaviours draw is flushed in the same frame.
    int GetUpdateOrder() const override { return kUpdateLast; }

    // For developers; nothing in the game calls them. Each makes a list of the first field of every line of a
    // comma-separated file, under a heading. A missing file is a DataError.

    void LoadDebugList(std::string_view name);
    /// The list of what start-up reads and keeps.
    void LoadDefaultDebugList();
    /// Null until loaded.
    const DebugLineList* GetDebugList() const { return _debugListA.get(); }
    const DebugLineList* GetDefaultDebugList() const { return _debugListB.get(); }

private:
    std::unique_ptr<DebugLineList> _debugListA;
    std::unique_ptr<DebugLineList> _debugListB;
    std::unique_ptr<GameMain> _gameMain;
    FpsMonitor _fpsMonitor;
    // The developers' switch and colour, handed to the overlay every frame.
    bool _debugSwitch = false;
    engine::Color _debugColor = engine::kWhite;
    int _framesQuitting = 0;
};

}  // namespace ember
