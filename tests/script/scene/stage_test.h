#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/battle/scene_request.h"
#include "field/tilemap/tile_map.h"
#include "script/scene/scene_script_player.h"
#include "support/game_test.h"

namespace ember::test {

/// The running game with a party of three and two enemies on the road, and a scene player over the stage.
///
///     Enter();                                  // the party runs in
///     Play({Attack(0, 10, 61, 24)});            // until the list has been shown
class StageTest : public GameTest {
protected:
    StageTest();
    ~StageTest() override;

    /// Sets the stage up and runs the party's entrance to its end.
    void Enter();
    /// One frame of the battle scene, the road behind it.
    void StageFrame();
    /// Plays the scenes to their end; false when they are still running after `maxFrames`.
    bool Play(const std::vector<std::shared_ptr<SceneRequest>>& scenes, int maxFrames = 900);
    /// Plays the scene, taking a picture on each of these frames; false when it is still running after 600 frames.
    bool PlayShowing(const std::shared_ptr<SceneRequest>& scene, const std::map<int, std::string>& pictures);
    /// Starts the scenes and runs the frames.
    void Start(const std::vector<std::shared_ptr<SceneRequest>>& scenes);
    /// Runs one command alone, pass after pass, as the queue would; the number of passes until it finished, or -1.
    int RunAlone(const std::string& name, const std::string& argument, const std::function<void(int)>& each = {});

    /// An action of `actor` on one target, with its script, its number and whether it hit.
    static std::shared_ptr<SceneRequest> Action(SceneKind kind, int actor, int target, int script, int value,
                                                bool hit = true, int hpBand = 0);

    /// A table of scripts from "frame: commands" lines, with script 0 the given one and every other a plain end.
    static SceneScriptTable Table(const std::string& script);
    /// A scene that shows the next of the queued message windows until it closes.
    static std::shared_ptr<SceneRequest> MessageScene();
    /// Queues a message window with these words, as a battle's introduction or ending does.
    void QueueWindow(const std::string& text);

    SceneScriptPlayer& Player() { return *_player; }
    SceneStage& Stage() { return _player->Stage(); }

    std::unique_ptr<SceneScriptPlayer> _player;
    TileMap _road;
    int _lastUpdate = 0;
};

/// A member's action on the first two enemies stands as the stage's current one, neither target marked yet, so that a
/// command run alone has an actor and targets to work on.
class CurrentActionTest : public StageTest {
protected:
    CurrentActionTest();

    std::shared_ptr<SceneRequest> _scene;
};

}  // namespace ember::test
