#pragma once

#include <array>

#include "engine/graphics/texture.h"
#include "engine/math/vector.h"
#include "script/scene/stage_layers.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Silhouettes that leave the acting unit and move, and the actor's own hop: one shadow that flies to the target and
/// takes the actor with it, six afterimages that fly out each on its own arc, and six dark copies of the actor's
/// figure that fly out together and back into it. The stage draws what these set.
class ActorShadowCommands {
public:
    static constexpr int kCount = StageSilhouettes::kCount;
    /// The picture of every shadow and afterimage.
    static constexpr const char* kShadowPicture = "battle/enemy_shadow.png";

    explicit ActorShadowCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    /// A move of a point from `from` to `to` in `frames` passes on an arc of a pixel.
    struct ArcMove {
        engine::Vec2 from{};
        engine::Vec2 to{};
        int counter = 0;
    };
    /// One pass of such a move: the point it reaches, and whether it has ended.
    static bool StepArc(ArcMove& move, int frames, engine::Vec2& point);

    void SwitchShadow(const CommandArgs& args);
    void StartShadowFlight(const CommandArgs& args);
    bool StepShadowFlight(const CommandArgs& args);
    void PlaceActorAtShadow(const CommandArgs& args);
    void StartActorHop(const CommandArgs& args);
    bool StepActorHop(const CommandArgs& args);
    void SwitchAfterimages(const CommandArgs& args);
    void StartAfterimageFlight(const CommandArgs& args);
    bool StepAfterimageFlight(const CommandArgs& args);
    void CreateDarkCopies();
    void StartDarkCopyFlight(const CommandArgs& args);
    bool StepDarkCopyFlight(const CommandArgs& args);
    void StartDarkCopyReturn(const CommandArgs& args);
    bool StepDarkCopyReturn(const CommandArgs& args);
    const engine::TextureHandle& ShadowTexture();

    SceneScriptPlayer& _player;
    engine::TextureHandle _shadowTexture;
    ArcMove _shadowMove;
    ArcMove _actorMove;
    std::array<ArcMove, kCount> _afterimageMoves{};
    ArcMove _darkCopyMove;
    std::array<engine::Vec2, kCount> _darkCopyStarts{};
    std::array<engine::Vec2, kCount> _darkCopyEnds{};
    std::array<ArcMove, kCount> _darkCopyReturns{};
};

}  // namespace ember
