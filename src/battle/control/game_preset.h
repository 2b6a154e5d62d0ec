#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/flow/battle_flow_manager.h"
#include "battle/units/battle_unit.h"
#include "battle/units/party.h"
#include "data/battle/battle_command.h"
#include "engine/math/vector.h"
#include "render/motion/random_jitter.h"

namespace ember {

class SceneScriptPlayer;
class GaugeNumberDisplay;
class BattleCommandMenu;
class MenuPagesController;
class StatusPagesController;
class TileMap;
class BackgroundLayerSlot;

/// The controller of one party battle. It owns the units, and is how they reach the round that they fight in.
class GamePreset {
public:
    /// Twenty vacant units, each in its slot.
    GamePreset();
    ~GamePreset();
    GamePreset(const GamePreset&) = delete;
    GamePreset& operator=(const GamePreset&) = delete;

    /// One frame of the battle: the state's handler, the shake, then the background and the stage. Once the field has
    /// taken over, `IsFinished` holds and the controller is done with.
    void Update();
    bool IsFinished() const { return _finished; }
    /// Puts the controller before its set-up, so that the next `Update` begins a battle. The main loop calls it on
    /// every controller that it makes.
    void ResetState() { State = &GamePreset::Begin; }
    /// The allies of the current party as a battle would set them up, for the menus that weigh the party's plans
    /// outside a battle. The stage, the background and the command menus are left alone.
    void SetupForMenu();

    /// A state of the battle: a handler that runs once a frame until it installs another, which runs from the next
    /// frame on.
    using StateHandler = void (GamePreset::*)();
    StateHandler State = &GamePreset::Begin;
    bool IsInState(StateHandler handler) const { return State == handler; }

    // ---- The states, in the order in which a battle passes them.

    /// Makes the stage and the menus, sets the battle up and starts the fade-in.
    void Begin();
    void FadeInWait();
    /// The party runs in; then the words of a back or a surprise attack.
    void WaitScenePlayerReady();
    /// Between rounds: the battle's opening words, the wait before the menus, and the round's fresh start.
    void CommandPhase();
    /// The menus gather the round's commands; the one that serves the battle hands over to the round when done.
    void PrepareCommandInput();
    void ExecuteRound();
    /// Waits for the stage to show the round, then goes on to the next round or to the end.
    void AfterRound();
    /// The outcome's rewards or losses, once.
    void BattleEnd();
    /// Waits for the closing poses, and for the player after a defeat.
    void AwaitEndShown();
    /// Starts the closing fade, or skips it after the lost fights that play by themselves.
    void SelectNextState();
    void FadeOutWait();
    /// The escort battle's reel is asked to run out, and its end picture to come in; the closing waits until the
    /// reel stands.
    void StartOverlayEnd();
    void WaitOverlayEnd();
    /// The closing of the pair battle and of the escort battle: their background's last motion for a while, then
    /// the closing fade.
    void CloseAfterDelay();
    /// Waits until the stage's closing sparkles have played, then closes the battle.
    void DrainEffects();
    /// The last state: hands the frame back to the field.
    void CloseBattle();
    void StateIdle() {}

    /// The round runs without the command menus.
    void GoToAfterRound() { State = &GamePreset::AfterRound; }
    void GoToAutoCommand() { State = &GamePreset::ExecuteRound; }
    void GoToBattleEnd() { State = &GamePreset::BattleEnd; }
    void GoToScriptStateB() { State = &GamePreset::WaitOverlayEnd; }
    /// The stage closes the repeat of the challenge's last fight with sparkles over the party, and the battle waits
    /// for them.
    void GoToScriptStateC() { State = &GamePreset::DrainEffects; }
    void GoToScriptStateD() { State = &GamePreset::CloseBattle; }
    /// The stage's presentation of the repeat of the challenge is over, and with it the battle.
    void EndBattle();
    /// A battle whose results the stage does not show ends with that outcome once the stage is done.
    void EndSkippedBattle(int outcome);
    /// The stage asks whether the battle is still between its fade-in and the first command.
    bool IsInStartWait() const { return IsInState(&GamePreset::WaitScenePlayerReady); }
    bool IsInRoundExecution() const { return IsInState(&GamePreset::ExecuteRound); }
    /// The round whose commands are chosen or fought, from 1; 0 before the first, -1 outside a battle.
    int GetRoundNumber() const { return _roundNumber; }

    /// Lets go of the stage, the background, the menu and the enemy group of a battle that is over or abandoned.
    void Dispose();
    // ---- The background and its wave, which scene commands switch. They belong to the class and outlive a battle.

    /// The last background reload found wave values for its map; without them the background takes the shake.
    static inline bool BackgroundParamsFound = false;
    /// Forces the shaken background while an overlay effect runs.
    static inline bool EffectHold = false;
    /// The spotlight: the background trembles inside an ellipse of this width and height over the enemies' side.
    static inline bool RotateEffect = false;
    static inline float RotateAngle = 0.0F;
    static inline float RotateScale = 0.0F;
    /// The background drawn through the stage's layers: swept in rows by the camera overlay (A), zoomed by the
    /// defeat capture (B), slid aside by the screen slide (C). The stage's player holds their amounts.
    static inline bool OverlayB = false;
    static inline bool OverlayC = false;
    static inline bool OverlayA = false;
    /// Added to the background's view by the screen jolt; (0, 0) at rest.
    static inline glm::ivec2 ScreenOffset{};
    /// The two waves of the background, each (x, y, phase, w), and how far each phase moves a frame.
    static inline float WaveAX = 0.0F;
    static inline float WaveAY = 0.0F;
    static inline float WavePhaseA = 0.0F;
    static inline float WaveAW = 0.0F;
    static inline float WaveStepA = 0.0F;
    static inline float WaveBX = 6.0F;
    static inline float WaveBY = 0.01F;
    static inline float WavePhaseB = 0.0F;
    static inline float WaveBW = 0.0F;
    static inline float WaveStepB = 0.02F;
    /// Scenes of the closing show switch the background: back to the first map, or to the second one with the waves
    /// of the map that the battle named.
    void LoadDefaultBackground();
    void LookupPresetByName();
    /// Loads again the map that the battle began on, with its own waves: a scene that darkens the stage and lights it
    /// again leaves the battle where it was fought.
    void ReloadBattleBackground();
    /// The name of the map behind the stage now; empty before one or for a moving picture.
    const std::string& BackgroundName() const { return _backgroundName; }

    /// While set, every input test below answers false: a scene holds the battle still.
    static inline bool InputLocked = false;
    /// Whether a finger is on the screen or a command came from the keys or a pad in this frame (a held key
    /// repeats).
    static bool IsAnyInputDown();
    /// Whether a touch began, or a command came, in this frame.
    static bool IsAnyInputBegan();
    /// A command from a tap, the keys or a pad: the directions repeat while held; with B the start button too, with C
    /// also the confirm button.
    static bool IsKeyInput();
    static bool IsKeyInputB();
    static bool IsKeyInputC();

    /// Sets aside the allies who perform that party action, so that the menus command the others; an id past the
    /// party actions stands for the formation's own.
    void MarkTargetsOfEntry(int actionId);
    /// The row of the party actions that a command of the party's first page performs: its own, or past them the
    /// formation's.
    static int JointActionEntry(int actionId);
    /// Gives every ally back to the menus.
    void ClearAllyMarks();

    /// The first steps of a battle's set-up. Every battle starts from the same values, with the party's formation
    /// checked against its members; then a numbered battle brings its rules: its flags, which battles keep their
    /// results on a defeat, and the challenge's party led from the reserve.
    void ResetBattleValues();
    void ApplyBattleId();
    /// A few numbered battles change the allies: fewer of them, one in a fixed formation, or one whose fall ends
    /// the battle.
    void ApplySpecialAllyRules();

    /// The battle's music: its own for some numbered battles, none for a battle of a fixed party, else the theme.
    void PlayBattleMusic();
    /// The ash keeper's hall has two tunes, by the stage of its story.
    void PlayVariableMusic();

    /// The map behind the stage: the one that the battle's number or definition names, else the one where it
    /// started; battles 21 and 28 have a moving background instead. The battle's definition is taken here.
    void LoadBattleBackground();

    /// Each ally may grow in what it used; the weakest gains a little if nobody grew.
    void RollGrowth();
    /// A skill that the party unlocked in a won battle is mastered from then on.
    static void UnlockEntry(int id);

    /// The defeat's words, shown once a battle until the player answers; the rules that end a battle early show them
    /// at once.
    void ShowEndMessage();

    /// In the battles of the challenger's sides: the party's leading members are strong enough that the challenger
    /// stands on the side of light.
    bool IsAverageAboveThreshold() const { return _averageAboveThreshold; }

    /// The slot of the member whose command the player is choosing, or -1.
    int GetSelectedSlot() const;

    /// Runs the rounds. It lives as long as the controller, and keeps a little from one battle to the next. The units,
    /// the actions and the stage reach its queue through here.
    std::unique_ptr<BattleFlowManager> FlowManager;

    /// Every unit is in `AllUnits` and in the row of its side.
    std::array<std::shared_ptr<BattleUnit>, slots::kCount> AllUnits;
    std::array<std::shared_ptr<BattleUnit>, slots::kPerSide> AllyUnits;
    std::array<std::shared_ptr<BattleUnit>, slots::kPerSide> EnemyUnits;
    /// The members who may still cover another, by slot; the stage's cover uses the member up and counts it.
    std::array<bool, slots::kPerSide> CoverReady{};
    int CoverCount = 0;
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
    /// The party as it stood before a battle of a fixed party replaced it; empty in every other battle.
    struct PartyBeforePreset {
        CheckedArray<int, GameState::kPartySlotCount> members{};
        CheckedArray<int, GameState::kPartySlotCount> formationSlots{};
        int formation = 0;
        int memberCount = 0;
        int mode = 0;
        bool modeOne = false;
    };
    std::optional<PartyBeforePreset> _partyBeforePreset;

    /// -1 before the first command round of a battle, then the number of command rounds begun.
    int _roundNumber = -1;

    /// The command menu of the turns in which the hero leads.
    StatusPagesController& StatusPages() { return *_statusPages; }
    /// The members' numbers on the battle screen; none once the battle has let them go.
    const GaugeNumberDisplay* Gauges() const { return _gauges.get(); }
    /// The command menu of the turns in which the hero stands in reserve.
    MenuPagesController& MenuPages() { return *_menuPages; }
    /// The command menu of the battles whose leader steps back to direct the others.
    BattleCommandMenu& CommandMenu() { return *_commandMenu; }
    /// The stage of the battle, while one runs.
    const SceneScriptPlayer& Stage() const { return *_stage; }
    /// The stage that shows the rules' messages; null while no battle is drawn.
    /// Makes the stage, the gauges and the three command menus of a battle.
    void InitSubsystems();
    SceneScriptPlayer* MessageStage() { return _stage.get(); }
    /// The map behind the stage, or null outside a battle.
    TileMap* Background() const { return _background.get(); }
    /// The moving picture of the battles that have one in place of a map, or null.
    BackgroundLayerSlot* EffectBackground() const { return _effectBackground.get(); }
    /// The shake of the background.
    const RandomJitter& Shake() const { return _shake; }

    /// A numbered battle whose record left nobody to fight is fought against the first enemy, where a lone one
    /// stands.
    static void GiveSomebodyToFight();

private:
    /// After a defeat: the player has answered its words.
    bool IsDefeatAnswered() const;
    void ArrangeChallengeParty();
    /// The duel series: the line of opponents, the members waiting one place down the line with the first out to
    /// fight, the fighters' places on the stage, and the line moved back with what they learned kept.
    void BuildDuelEntries();
    void LineUpDuelFighters();
    void NumberDuelSlots();
    void ReturnDuelFighters();
    /// Puts a unit in an ally place of both the party and the whole field.
    void SetAllyUnit(int position, std::shared_ptr<BattleUnit> unit);
    /// Battles of a fixed line-up fight without a member in reserve, whoever leads.
    void FieldWithoutReserve();
    void PutFreshAllyUnit(int position);
    /// Battles 200 to 217 play by themselves: a fixed party, its background and one opening action for the stage.
    /// The set-up of each of the first seventeen is a row of one table. The party that stood before is given back
    /// when the battle ends, since a story script may start one in the middle of a journey.
    static bool IsPresetBattle(int battle);
    void PresetBattle(int battle);
    /// Battles 241 to 244: a fixed party and one opening action before a round that shows it and ends; the pair's
    /// (242) is then fought by the rules of battle 21.
    static bool IsShowBattle(int battle);
    void SetUpShowBattle(int battle);
    /// The last of them shows again the party that won the challenge, with its last action.
    static void RepeatLastChallenge();
    /// Puts back the party that the challenge rearranged.
    void RestoreSavedParty();
    /// Keeps the party that a battle of a fixed party is about to replace, for RestorePartyBeforePreset.
    void KeepPartyBeforePreset();
    /// Puts back the party that a battle of a fixed party replaced.
    void RestorePartyBeforePreset();
    /// A lost duel series counts as left, and so does a show that ran to its round limit.
    void AdjustOutcomeForCleanup();
    void SetupAllyUnits();
    /// The last member in the line-up, at that place, waits in the reserve slot.
    void SetUpGuest(int last);
    void SetupEnemyUnits();
    /// Who of the enemies stands in the front line as the battle opens.
    void PlaceEnemyFrontLine();
    /// Puts a unit in an enemy place of both the enemies and the whole field.
    void SetEnemyUnit(int position, std::shared_ptr<BattleUnit> unit);
    /// What a numbered battle's definition changes about its enemies once they are set up.
    void ApplySpecialEnemyRules();
    /// The ash keeper takes one of eight places at random, the place after it a shade, and the others copies of
    /// that shade; the ninth is left to the herald, and the hall starts trembling.
    void HideAshKeeperAmongShades(int count);
    /// The pair battle's partner, set up as an enemy, crosses to the allies' side; the escort battle's charge too.
    void BringPartnerOver();
    void BringEscortedOver();
    /// The places of the units on the stage, and the key member: the hero, whose fall ends the battle.
    void SetupCombinedUnits();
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
    /// Every step of a battle's set-up, in the order in which each reads what the one before wrote.
    void SetUpBattle();
    /// Loads the named tables that the menus of the battle read, unless loading them has been stopped.
    static void RefreshListRegistry();
    /// Hands the three sides and the command lists to the round, and readies it.
    void StartBattle();
    /// The touch buttons that the field or a menu left behind go.
    static void ClearTemporaryButtons();
    /// Loads the stage's scripts and brings the party on.
    void InitScenePlayer();
    /// Where the enemies come from: a numbered battle's record, one given enemy, or the area's encounters.
    static void BuildEncounter();
    /// A numbered battle's group, from its record; the ash keeper's hall has nine places of its own.
    static void BuildScriptedEnemyEntries();
    static void PlaceBattle9And10Enemies();
    /// Remembers in a story value which kinds of notable enemy the party has met.
    static void MarkNotableEnemies();
    /// One of the guests, who share a record.
    static bool IsSpecialSlotValue(int value);
    /// Each connects its command menu when it is the one that serves this battle: the pages of the hero in reserve,
    /// the ordinary status pages, or the menu of the battles led from the reserve.
    void ConnectMenuPages();
    void ConnectStatusPages();
    void ConnectMainMenu();
    /// The menu that serves the battle has every command of the round.
    void OnMenuFinished();
    /// Forgets every member's command of the last round.
    void ClearMemberCommands();
    /// Empties the round's lists of commands and of scenes.
    static void ClearBattleQueues();
    /// After a normal round: whether the key member fell, or a side can no longer act.
    void EvaluateOutcome();
    /// Some numbered battles open with words of their own before the first command; false when this one has none.
    bool ShowBattleIntro();
    /// The hero steps aside and the old master comes forward; false when either is missing.
    bool ShowBattle26Intro();
    void OnVictory();
    void OnDefeat();
    void OnWithdraw();

    /// At most one item that the enemies leave, and the points that they were worth.
    void RollItemDrop();
    void ComputePointsReward();
    /// Puts the spoils in the bag and the units back in their records; the fallen leave the party.
    void WriteBackResults();
    /// Ends the battle: the party and the outcome as the field should see them, then the hand-over.
    void Cleanup();
    /// Lets go of what the battle made, and stores its outcome where the event scripts read it.
    void ReleaseBattleObjects();
    void ReleaseStage();
    /// The four background classes of the battle, from its number and the group of its map.
    static void ClassifyBackground(std::string_view mapName);
    /// The path of the battle background under that key of the battle tables.
    static std::string BattleMapName(int key);
    /// The waves of the background map of that name, or the plain defaults when it has none.
    static void ApplyBackgroundWaves(std::string_view mapName);
    void ReloadBackground(std::string_view map, std::string_view wavesOf);
    /// Draws the background and the stage; true on the frame on which the stage has shown its whole list.
    bool DrawStage();
    /// Scrolls the background to its place, shaken or swaying, and draws it.
    void PlaceBackground();

    bool _finished = false;
    /// Whether the quit question was allowed before the battle took it away.
    bool _savedQuitAllowed = true;
    /// Frames counted by the waiting states.
    int _waitCounter = 0;
    /// The battle was ended by its round's time limit; the end states close at once.
    bool _forcedEnd = false;
    /// The command input of this round has made its checks; from then on it only runs the menus.
    bool _commandInputReady = false;
    std::unique_ptr<SceneScriptPlayer> _stage;
    std::unique_ptr<TileMap> _background;
    /// The map that the battle began on, and the one that stands behind the stage now.
    std::string _battleBackgroundName;
    std::string _backgroundName;
    /// The pair battle and the escort battle stand before a moving picture instead of a map.
    std::unique_ptr<BackgroundLayerSlot> _effectBackground;
    /// Shakes the background; stepped every frame, at rest until a battle's rule or its start sets it going.
    RandomJitter _shake;
    std::unique_ptr<StatusPagesController> _statusPages;
    std::unique_ptr<MenuPagesController> _menuPages;
    std::unique_ptr<BattleCommandMenu> _commandMenu;
    std::unique_ptr<GaugeNumberDisplay> _gauges;
    bool _endMessageShown = false;
    /// The last member in the line-up wears the charm of surprise; the opening's chance uses it up.
    bool _memberHasItem199 = false;
    /// The challenge, or a duel series that was won: the victory brings no rewards.
    bool _battle255Flag = false;
    bool _averageAboveThreshold = false;
    /// Frames of the close without a new key or button.
    int _quietFrames = 0;
};

}  // namespace ember
