#pragma once

#include <array>
#include <string_view>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Models of the stage's own overlay places: one named model, one chosen by a keyword or one of the second set, played
/// once on the first target and put away when it has played; a model made ready, paused and hidden, for later
/// commands to show; and a looping glow over the actor that lasts until the script ends.
class OverlayModelCommands {
public:
    static constexpr const char* kActorEffectModel = "models/effects/actor_glow.mdl";
    /// The models that a script may make ready, by the key that names them.
    struct NamedOverlay {
        std::string_view key;
        std::string_view model;
    };
    static constexpr std::array kOverlayModelNames{NamedOverlay{"spark", "sparkles"},
                                                   NamedOverlay{"flare", "sweep_flare"}};

    /// The models that a keyword names: most are of the second set, one is a model of its own.
    static constexpr std::array<std::string_view, 7> kModelKeywords{"dazzle",  "ember", "tide", "thorn",
                                                                    "lantern", "frost", "gale"};
    static constexpr std::string_view kLanternModel = "lantern_bloom";

    explicit OverlayModelCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void PrepareOverlayModel(const CommandArgs& args);
    void ShowActorEffect();
    bool IsActorEffectGone() const;
    void StartTargetModel(const CommandArgs& args);
    bool PollTargetModel();
    void StartKeywordModel(const CommandArgs& args);
    bool PollKeywordModel();
    /// The first empty overlay place, or 0 when every place holds an object.
    int FindFreeOverlay() const;
    void StartOverlayModel(const CommandArgs& args);
    bool PollOverlayModel(const CommandArgs& args);

    SceneScriptPlayer& _player;
    /// The overlay place of the named model on the target; nothing chooses another.
    int _targetOverlayIndex = 0;
    /// The place of the model that a keyword chose, which its poll watches.
    int _keywordOverlayIndex = 0;
};

}  // namespace ember
