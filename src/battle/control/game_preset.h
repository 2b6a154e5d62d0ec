#pragma once

#include <array>
#include <memory>
#include <vector>

#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "data/battle/battle_command.h"

namespace ember {

class SceneScriptPlayer;
class GaugeNumberDisplay;
class BattleCommandMenu;
class MenuPagesController;
class StatusPagesController;
class TileMap;

/// The controller of one party battle. It owns the units, and is how they reach the round that they fight in.
class GamePreset {
public:
    /// One line of a battle's opening words, and the pause that follows it.
    struct IntroLine {
        int message;
        int pauseFrames;
    };

    /// Twenty vacant units, each in its slot.
    GamePreset();
    ~GamePreset();
    GamePreset(const GamePreset&) = delete;
    GamePreset& operator=(const GamePreset&) = delete;

    /// The steps of a battle, in their order.
    enum class Step { Setup, Entrance, Intro, Commands, ShowRound, Results, FadeOut, Finished };

    /// One frame of the battle: set-up, the party's run-in, the commands, the rounds, the outcome and the way back to
    /// the field. Once the field has taken over, `IsFinished` holds and the controller is done with.
    void Update();
    bool IsFinished() const { return _step == Step::Finished; }
    /// Puts the controller before its set-up, so that the next `Update` begins a battle. The main loop calls it on
    /// every controller that it makes.
    void ResetState() { _step = Step::Setup; }
    /// The allies of the current party as a battle would set them up, for the menus that weigh the party's plans
    /// outside a battle. The stage, the background and the command menus are left alone.
    void SetupForMenu();
    Step CurrentStep() const { return _step; }
    /// Lets go of the stage, the background, the menu and the enemy group of a battle that is over or abandoned.
    void Dispose();
    /// Whether a finger is on the screen or a command came from the keys or a pad in this frame (a held key
    /// repeats).
    static bool IsAnyInputDown();

    /// Puts an action at the head of the round's queue, free of cost.
    void InsertPriorityAction(BattleUnit& actor, BattleUnit& target, int actionId, std::shared_ptr<BattleSkill> skill);
    /// Drops the queued actions of the unit in that slot, but for counters and those that insist.
    void CancelQueuedActions(int slotId);
    /// Sets aside the allies who perform that party action, so that the menus command the others; an id past the
    /// party actions stands for the formation's own.
    void ReserveJointAction(int actionId);

    /// The first steps of a battle's set-up. Every battle starts from the same values, with the party's formation
    /// checked against its members; then a numbered battle brings its rules: its flags, which battles keep their
    /// results on a defeat, and the challenge's party led from the reserve.
    void ResetBattleValues();
    void ApplyBattleId();
    /// A few numbered battles change the allies: fewer of them, one in a fixed formation, or one whose fall ends
    /// the battle.
    void ApplySpecialAllyRules();

    /// The defeat's words, shown once a battle until the player answers; the rules that end a battle early show them
    /// at once.
    void ShowDefeatMessage();

    /// The slot of the member whose command the player is choosing, or -1.
    int GetSelectedSlot() const;

    /// Runs the rounds. It lives as long as the controller, and keeps a little from one battle to the next.
    std::unique_ptr<BattleFlowManager> FlowManager;

    /// Every unit is in `AllUnits` and in the row of its side.
    std::array<std::shared_ptr<BattleUnit>, slots::kCount> AllUnits;
    std::array<std::shared_ptr<BattleUnit>, slots::kPerSide> AllyUnits;
    std::array<std::shared_ptr<BattleUnit>, slots::kPerSide> EnemyUnits;
    Party AllParty;
    Party AllyParty;
    Party EnemyParty;

    /// What the hero in reserve has ordered for the round; empty otherwise.
    std::vector<RoundDecision> _roundDecisions;
    std::vector<RoundTactic> _roundTactics;
    /// In the battles that begin with a rush, the allies struck first on the field.
    bool _alliesFirst = false;
    /// The party's formation as the battle changed it.
    int _battlePartyMode = 0;

    int _roundNumber = 0;

    /// The command menu of the turns in which the hero leads.
    StatusPagesController& StatusPages() { return *_statusPages; }
    /// The command menu of the turns in which the hero stands in reserve.
    MenuPagesController& MenuPages() { return *_menuPages; }
    /// The command menu of the battles whose leader steps back to direct the others.
    BattleCommandMenu& CommandMenu() { return *_commandMenu; }
    /// The stage of the battle, while one runs.
    const SceneScriptPlayer& Stage() const { return *_stage; }
    /// The stage that shows the rules' messages; null while no battle is drawn.
    SceneScriptPlayer* MessageStage() { return _stage.get(); }
    /// The map behind the stage, or null outside a battle.
    TileMap* Background() const { return _background.get(); }

private:
    void Setup();
    void ArrangeChallengeParty();
    /// Puts back the party that the challenge rearranged.
    void RestoreSavedParty();
    /// A lost duel series counts as left, and so does a show that ran to its round limit.
    void AdjustOutcomeForCleanup();
    void SetUpAllies();
    /// In a battle whose leader stepped back to direct the others, the last member waits in the reserve slot.
    void SetUpGuest();
    void SetUpEnemies();
    /// The victory and the defeat undo or finish what the special ally rules changed.
    void ApplyVictoryRules();
    void ApplyDefeatRules();
    /// In the battle for a ward, the ward among the allies is the one whose fall ends it.
    void ChooseRuleUnit();
    /// Whether a field contact opens with the enemies, or the party, striking from behind.
    void DecideOpeningAdvantage();
    void CheckContactDirection();
    /// The party is caught from behind: its formation gives way to the default one for this battle.
    void ApplyBackAttack();
    void BeginCommands();
    void UpdateCommands();
    /// The menu has every command of the turn.
    void OnCommandsChosen();
    void ExecuteRound();
    /// After the run-in: the words of a back or a surprise attack, until the player answers; true when done.
    bool UpdateOpeningMessage();
    /// Some numbered battles open with words of their own before the first command; false when this one has none.
    bool ShowBattleIntro();
    void UpdateIntro();
    void ShowIntroLine();
    void UpdateRound(bool listShown);
    void UpdateResults();
    /// Runs once, on the frame on which the battle has been decided.
    void HandleOutcome();
    void OnVictory();
    void OnDefeat();
    void OnWithdraw();
    /// Each ally may grow in what it used; the weakest gains a little if nobody grew.
    void RollGrowth();
    /// At most one item that the enemies leave, and the points that they were worth.
    void RollItemDrop();
    void ComputePointsReward();
    /// Puts the spoils in the bag and the units back in their records; the fallen leave the party.
    void WriteBackResults();
    void Cleanup();
    void ReleaseStage();
    /// Draws the background and the stage; true on the frame on which the stage has shown its whole list.
    bool DrawStage();

    Step _step = Step::Setup;
    int _stepFrames = 0;
    std::unique_ptr<SceneScriptPlayer> _stage;
    std::unique_ptr<TileMap> _background;
    std::unique_ptr<StatusPagesController> _statusPages;
    std::unique_ptr<MenuPagesController> _menuPages;
    std::unique_ptr<BattleCommandMenu> _commandMenu;
    std::unique_ptr<GaugeNumberDisplay> _gauges;
    bool _commandsChosen = false;
    bool _defeatShown = false;
    /// The formation that a back attack set aside for this battle, or -1.
    int _formationBeforeBackAttack = -1;
    /// The opening words of a back or surprise attack wait for a key.
    bool _openingShown = false;
    /// Frames of the close without a new key or button.
    int _quietFrames = 0;
    /// The opening words still to show, and how long the one shown has stood.
    std::vector<IntroLine> _introLines;
    int _introFrames = 0;
};

}  // namespace ember
