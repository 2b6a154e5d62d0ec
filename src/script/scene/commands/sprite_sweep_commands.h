#pragma once

#include <array>

#include "engine/math/vector.h"

namespace ember {

class CommandArgs;
class CommandTable;
class SceneScriptPlayer;

/// Rows of sprites with timing of their own: one for each actor that sweeps out to the left and back, one after the
/// other; one on each target, woken six frames apart; and a train of pieces laid from the actor to the target, held
/// and drawn back. Each ends once its last sprite has played.
class SpriteSweepCommands {
public:
    static constexpr const char* kSweepModel = "sweep_wisp";
    static constexpr const char* kTrainModel = "train_link";
    static constexpr int kTrainPieces = 8;

    explicit SpriteSweepCommands(SceneScriptPlayer& player) : _player(player) {}
    void Register(CommandTable& table);

private:
    void StartSweep(const CommandArgs& args);
    bool StepSweep(const CommandArgs& args);
    /// The point of actor `i`'s sprite on its pass `pass`, or none before it sets off.
    void MoveSweepSprite(int i, int pass, int mode);
    void StartStagger();
    bool StepStagger();
    void StartTrain(const CommandArgs& args);
    bool StepTrain();

    SceneScriptPlayer& _player;
    /// The sweep's sprites that have set off so far.
    int _launched = 0;
    /// The next target whose sprite wakes.
    int _staggerNext = 0;
    /// The train: its phase (1 out, 2 held, 3 back, 0 over), its passes and its pieces.
    int _trainPhase = 0;
    int _trainCounter = 0;
    int _trainLength = 0;
    std::array<engine::Vec2, kTrainPieces> _trainStarts{};
    std::array<engine::Vec2, kTrainPieces> _trainEnds{};
    std::array<engine::Vec2, kTrainPieces> _trainSteps{};
};

}  // namespace ember
