#pragma once

#include <array>

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Three timed effects: the background's view jolted to and fro, the spotlight that opens over the foes' side, holds
/// and closes, and a target shaken and thrown off the left edge unless the blow missed it. The jolt and the spotlight
/// only set what the battle's drawing pass reads (`GamePreset`).
class ScreenJoltCommands {
public:
    /// The spotlight's full size, and the frames that it opens, holds and closes in.
    static constexpr float kSpotlightWidth = 250;
    static constexpr float kSpotlightHeight = 150;
    static constexpr int kSpotlightOpenFrames = 30;
    static constexpr int kSpotlightHoldFrames = 26;
    /// The script of the plans' table whose end bounds every knock-away.
    static constexpr int kKnockAwayScript = 63;
    /// Target places that a knock-away can take.
    static constexpr int kKnockPlaces = 3;

    explicit ScreenJoltCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    enum class SpotlightPhase { Off = 0, Opening = 1, Holding = 2, Closing = 3 };

    void StartScreenJolt(const CommandArgs& args);
    bool StepScreenJolt();
    void StartSpotlight();
    bool StepSpotlight();
    void StartKnockAway(const CommandArgs& args);
    bool StepKnockAway(const CommandArgs& args);
    /// The knock-away's place from its argument; throws ScriptError outside the places it can take.
    static int KnockPlace(const CommandArgs& args);

    SceneScriptPlayer& _player;
    int _joltX = 0;
    int _joltY = 0;
    int _joltFrames = 0;
    int _joltFrame = 0;
    SpotlightPhase _spotlightPhase = SpotlightPhase::Off;
    int _spotlightFrame = 0;
    std::array<int, kKnockPlaces> _knockFrame{};
    /// The column of the bounding script's end, or -1.
    int _knockEndColumn = -1;
};

}  // namespace ember
