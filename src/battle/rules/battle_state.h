#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "battle/rules/battle_records.h"
#include "battle/rules/battle_tables.h"
#include "battle/rules/bounded_list.h"
#include "battle/rules/rule_side.h"
#include "engine/math/color.h"

namespace ember {

/// One army battle: both armies, the battle script's registers and stacks, the message typing, the round's timers
/// and the work values that the rules hand from one operation to the next. The rules are operations of this class on
/// its own fields, one source file a topic. A rule that both armies follow is written once over a `BattleSide`; the
/// `...A`/`...B` names are thin wrappers for the callers that name a side.
///
/// Fields are public: every topic's file reads and writes them, and the tests set up situations through them.
class BattleState {
public:
    BattleState();
    ~BattleState();
    BattleState(const BattleState&) = delete;
    BattleState& operator=(const BattleState&) = delete;

    static constexpr int kRegisterCount = 29;
    static constexpr int kStackDepth = 16;
    static constexpr int kOpcodeCount = 96;
    static constexpr int kCellCount = kTerrainCells;
    static constexpr int kLineButtonCount = 8;
    static constexpr int kNoMessage = 65535;
    static constexpr int kNoExcluded = 0xFFFF;

    /// A pending step of a presentation or prompt: true when it has finished. Steps are values, so that the list can
    /// be asked whether it holds one, and a step is never run from a slot that it can change.
    using PendingStep = bool (BattleState::*)();
    using OpcodeHandler = void (BattleState::*)();
    /// A reward message waiting for the ending: the message number and the treasure id.
    using RewardMessage = std::pair<int, int>;

    // ---- The two armies.

    std::array<BattleSide, kSideCount> sides;
    BattleSide& SideOf(RuleSide side) { return sides[static_cast<std::size_t>(side)]; }
    const BattleSide& SideOf(RuleSide side) const { return sides[static_cast<std::size_t>(side)]; }
    BattleSide& OtherSideOf(RuleSide side) { return SideOf(OtherSide(side)); }

    // ---- Life cycle and round.

    int phase = 0;        ///< Per-frame update state 0-9.
    int introStep = 0;    ///< Sub-step of the intro phase.
    int openingStep = 0;  ///< Sub-step of the opening scripts phase.
    int roundStep = 0;    ///< Sub-step of the round phase.
    int endingFrames = 0;
    int tick = 0;  ///< Battle steps so far; deadlines are tick values.
    int tickCounter = 0;
    /// Bits 0-1 side mask and bit 2 timing of the terrain pass, bit 3 set when the round loop ends, bit 6 ends it.
    int stepFlags = 0;
    /// Bit 0 the next half-round is side B's, bit 2 contact pass running, bit 3 contact passes done, bit 4 the battle
    /// is held (pause, information page, order choice), bits 7 and 8 a special battle.
    int roundFlags = 0;
    /// Bit 0 the side whose announcement or chain message runs (0 A, 1 B), bit 1 intro running, bits 2 and 3 side A/B
    /// turned back, bits 4 and 5 side B/A announcement pending, bit 7 intro message sequence skipped.
    int battleFlags = 0;
    /// Bit 0 the acting side (0 A, 1 B), bit 5 no follow-up steps, bit 7 preparation without presentation.
    int actionFlags = 0;
    BoundedList<PendingStep, 32> pendingSteps;
    int stopDraining = 0;  ///< Set by a pending step to end the draining for this frame.
    int waitTicks = 0;     ///< Counter of the waiting step; the round sets 2 for its closing wait.
    /// 0 none, 2 order choice open, 4 held by a pending step, 20 information page open. Above 0 the register timers,
    /// announcements and the round's per-step work stand still; effects wait while it is above 0.
    int holdState = 0;
    int holdCounter = 0;  ///< The hold-counter step waits while it is above 0.
    bool paused = false;
    int pauseTimer = 0;      ///< Frames during which pause and round input are ignored.
    int countdownTurns = 0;  ///< The order choice opens only at 0 or below.

    // ---- The battle field.

    int battleNumber = 0;                    ///< The battle record, chosen by the battle-mode row.
    int battleVariant = 0;                   ///< Selects the battle field map.
    int battleRecordOffset = 0;              ///< Of the current record; points at side B's part while side B is built.
    int battleRecordStart = 0;               ///< The record's start while `battleRecordOffset` points at side B's part.
    int sideBRecordOffset = 0;               ///< Record start + 2 x side A's entry count + 3.
    int frontLineX = 0;                      ///< The line between the armies, set by an effect from the group centres.
    std::array<int, kCellCount> cellGrid{};  ///< Terrain kind of each cell, 8 rows of 16.
    std::array<int, kCellCount> cellCapacity{};
    int cellEvent = -1;                 ///< Effect to start at the end of a terrain pass; -1 none.
    std::array<int, 6> paletteSlots{};  ///< Palette numbers of the battle, from the record's variant rows.

    // ---- Side A's formations.

    FormationSnapshot formationSnapshot0;
    FormationSnapshot formationSnapshot1;
    int formationPattern1 = 0;  ///< Troop pattern of formation 1; 255 when there is no second one to offer.
    int formationLayout0 = 0;
    int formationLayout1 = 0;

    // ---- Orders.

    int requestedActionIndex = 0;  ///< Place in the action list of the requested order (0 when set by code).
    int requestedAction = 0;       ///< Asked for by the battle script, a chain or a follow-up.
    int chainedAction = 0;         ///< Prepared by a chain for the other side.
    int actionRow = 0;             ///< Presentation row of the current order's effect.
    int actionEffectStarted = 0;
    int pendingSoundId = 0;           ///< Played by the pending-sound step; 0 none.
    bool fixedWalkStep = false;       ///< Side A's walk uses a step of 10 in place of a rolled one.
    int excludedIndex = kNoExcluded;  ///< Skipped by the begin step and the effect loops (a held-out leader).

    // ---- Battle script.

    int pc = 0;  ///< Position of the next instruction.
    int opcode = 0;
    int operand = 0;
    int scriptArg0 = 0;
    int scriptArg1 = 0;
    int scriptArg2 = 0;
    int scriptArg3 = 0;
    int callDepth = 0;
    int callDepthAtEntry = 0;
    std::array<int, kStackDepth> callStack{};
    int troopScriptDepth = 0;  ///< Saved depth of the troop script's context.
    std::array<int, kStackDepth> troopScriptStack{};
    int battleScriptDepth = 0;  ///< Saved depth of the battle's own script's context.
    std::array<int, kStackDepth> battleScriptStack{};
    std::array<int, kRegisterCount> registerTimers{};  ///< Lowered by 2 each round, floor 0.
    std::array<int, kRegisterCount> battleRegisters{};
    int battleScriptResult = 0;  ///< Outcome test bits of the last tests.
    int interfaceFlags = 0;      ///< Bit 1 while the battle's own script runs.
    std::array<OpcodeHandler, kOpcodeCount> opcodeHandlers{};
    bool effectNoWait = false;  ///< The script does not wait for the current effect.

    // ---- Messages and text typing.

    int messageId = kNoMessage;  ///< Wanted shown by the script or the rules.
    int shownMessageId = kNoMessage;
    int textLanguage = 0;
    std::vector<std::string> messageLines;  ///< Read once, when the battle is made.
    std::string insertText;
    std::array<std::string, 2> sideNames;  ///< Of a side without a leader, one per text language.
    int messageSequenceActive = 0;
    std::span<const std::uint8_t> messageSequence;
    int messageSequencePos = 0;
    int messageTextActive = 0;
    int frameCounter = 0;   ///< Frames since the last typed character.
    int framesPerChar = 0;  ///< Unless the advance input is given.
    int skipTextWait = 0;   ///< Bit 0: typing does not wait.
    int textWait = 0;
    int textFrameDepth = 0;
    std::array<TextFrame, 2> textFrames;
    std::string messageText;
    int textPos = 0;
    int textLength = 0;
    int textAttributes = 0;
    int textWidth = 0;  ///< Smallest outer width of window 0.
    int pageToggle = 0;
    int windowLine = 0;
    int windowWidthClass = 0;
    int charIndex = 0;
    int textOffset = 0;
    int nameId = 0;  ///< Whose name code 0x38 appends.

    // ---- Windows, input and panels.

    int windowMode = 0;  ///< 4 while a message window is shown.
    bool windowShown = false;
    bool lineButtonsDirty = false;
    int selectedLine = 0;
    int windowLineCount = 0;
    int menuOffsetX = 0;
    int menuOffsetY = 40;
    int scrollOffset = 0;
    engine::Color highlightColor{1, 1, 1, 1};  ///< Of the chosen line; green and blue blink.
    bool cursorVisible = false;
    int highlightFadingIn = 0;
    int cursorX = 0;
    int cursorY = 0;
    bool waitArrowShown = false;
    int waitArrowX = 0;
    int waitArrowY = 0;
    int inputCode = 0;          ///< This frame's key or command code.
    std::string touchedButton;  ///< Released this frame, or empty.
    std::array<std::string, kLineButtonCount> lineButtonNames;
    bool panelActive = false;
    bool savedPanel0 = false;
    bool savedPanel2 = false;

    // ---- Ending and statistics.

    int pendingReward = 0;  ///< Bit 7: the reward row of the low bits is due at the ending.
    int queuedMessage1 = kNoMessage;
    int queuedMessage2 = kNoMessage;
    int queuedMessage3 = kNoMessage;
    std::array<int, 3> categoryCounts{};  ///< Orders taken by use category; the highest picks the reward rank.
    std::array<int, kRankCounterCount> rankCounters{};
    int rewardSplit = 0;
    BoundedList<int, 128> rewardCandidates;
    BoundedList<RewardMessage, 32> pendingRewards;

    // ---- Work values handed from one operation to the next.

    int walkCount = 0;  ///< Groups of a mark walk; formation number in set-up.
    int workValue = 0;
    int workAmount = 0;  ///< Entry count and fill size in set-up.
    int tally = 0;
    int workMagnitude = 0;
    int workFlags = 0;  ///< Group-loss bits of the compaction; groups of an unmark walk.
    int workIndex = 0;
    int moveDistance = 0;
    int contactTarget = -1;
    int workProduct = 0;
    int stanceValue = 0;
    int groupCursor = 0;
    int subTally = 0;
    int stanceClearMask = 0;
    int unmovedCount = 0;
    int effectMode = 0;
    int modifierInput = 0;
    int modifierValue = 0;
    int rollResult = 0;
    int cellIndex = 0;
    int cellType = 0;
    int divDividend = 0;
    int percentValue = 0;
    int divQuotient = 0;
    int divRemainder = 0;
    int factorValue = 0;
    int divDivisor = 1;
    int centerCount = 0;
    int centerSum = 0;
    int bitMask = 0;
    int bitByte = 0;

    // ---- Random draws and shared helpers.

    /// A draw from the random table scaled to 0..limit into `rollResult`; limit 1 is a coin on the byte's low bit.
    void RollScaled(int limit);
    void ScaleRoll(int a, int b);

    /// Input plus the side's signed modifier 1-4, clamped to 0-255.
    int ApplyModifier(const BattleSide& side, int modifier, int input);
    int ApplyModifier1A(int input) { return ApplyModifier(SideOf(RuleSide::A), 1, input); }
    int ApplyModifier1B(int input) { return ApplyModifier(SideOf(RuleSide::B), 1, input); }
    int ApplyModifier2A(int input) { return ApplyModifier(SideOf(RuleSide::A), 2, input); }
    int ApplyModifier2B(int input) { return ApplyModifier(SideOf(RuleSide::B), 2, input); }
    int ApplyModifier3A(int input) { return ApplyModifier(SideOf(RuleSide::A), 3, input); }
    int ApplyModifier3B(int input) { return ApplyModifier(SideOf(RuleSide::B), 3, input); }
    int ApplyModifier4A(int input) { return ApplyModifier(SideOf(RuleSide::A), 4, input); }
    int ApplyModifier4B(int input) { return ApplyModifier(SideOf(RuleSide::B), 4, input); }
    int ReapplyModifier();
    /// A level as the side sees it: modifier 4, plus its bias, less its base, clamped to 0-255.
    int Level(RuleSide side, int value);
    int LevelA(int value) { return Level(RuleSide::A, value); }
    int LevelB(int value) { return Level(RuleSide::B, value); }
    void AddLevelBaseA();
    void AddLevelBiasA();
    void AddLevelBaseB();
    void AddLevelBiasB();

    int LowerGaugeE(RuleSide side, int amount, int index);
    int RaiseGaugeE(RuleSide side, int amount, int index);
    int LowerGaugeEA(int amount, int index) { return LowerGaugeE(RuleSide::A, amount, index); }
    int LowerGaugeEB(int amount, int index) { return LowerGaugeE(RuleSide::B, amount, index); }
    int RaiseGaugeEA(int amount, int index) { return RaiseGaugeE(RuleSide::A, amount, index); }
    int RaiseGaugeEB(int amount, int index) { return RaiseGaugeE(RuleSide::B, amount, index); }

    /// `moveDistance` = |end - first|, `divQuotient` = the signed step over `workAmount` steps.
    void SetMove(int first, int end);
    /// `bitByte` and `bitMask` of bit n of a bit string whose bit 0 is the top bit of its first byte.
    void SetBitAddress(int bit);
    int GetTextLanguage();
    void SetEffectNoWait(bool noWait) { effectNoWait = noWait; }
    bool GetEffectNoWait() const { return effectNoWait; }

    void PlayPageSound();
    void PlaySystemSound2();
    static void PlaySoundNumber(int number);
    static void PlayMusic(int number);

    // ---- Screen positions and arc motion.

    static float ScreenXOf(float x) { return x * 2.2f + 214.0f; }
    static float ScreenYOf(float y) { return y * 2.2f + 44.0f; }
    /// One frame of a straight motion with a parabolic lift of `arcHeight` at its middle; true in its last frame.
    static bool StepLinearMotion(int frames, int arcHeight, int& counter, float& x, float& y, float& drawX,
                                 float& drawY, float startX, float startY, float endX, float endY);

    // ---- Group walks and unit operations.

    /// Applies walk operation 0-6 to every acting combatant of groups first .. first + count - 1.
    void WalkGroups(BattleSide& side, int count, int first, int operation);
    void WalkGroupsA(int count, int first, int operation) { WalkGroups(SideOf(RuleSide::A), count, first, operation); }
    void WalkGroupsB(int count, int first, int operation) { WalkGroups(SideOf(RuleSide::B), count, first, operation); }
    void MarkGroupsA(int first) { WalkGroupsA(walkCount, first, 0); }
    void MarkGroupsB(int first) { WalkGroupsB(walkCount, first, 0); }
    void UnmarkGroupsA(int first) { WalkGroupsA(workFlags, first, 1); }
    void UnmarkGroupsB(int first) { WalkGroupsB(workFlags, first, 1); }
    /// The mean x of a group's acting combatants; also left in `centerSum`.
    int GroupCenterX(BattleSide& side, int group);
    int GroupCenterXA(int group) { return GroupCenterX(SideOf(RuleSide::A), group); }
    int GroupCenterXB(int group) { return GroupCenterX(SideOf(RuleSide::B), group); }
    /// Gauge 0 (strength) to 4 of every acting combatant back to its maximum.
    void RefillGauge(BattleSide& side, int gauge);
    void RefillGaugeA(int gauge) { RefillGauge(SideOf(RuleSide::A), gauge); }
    void RefillGaugeB(int gauge) { RefillGauge(SideOf(RuleSide::B), gauge); }
    /// Takes a combatant out of the battle for good. Its record keeps its own state bits but bit 0, and gains bit 7.
    void RemoveCombatant(BattleSide& side, int index);
    void RemoveCombatantA(int index) { RemoveCombatant(SideOf(RuleSide::A), index); }
    void RemoveCombatantB(int index) { RemoveCombatant(SideOf(RuleSide::B), index); }
    /// Codes 40, 41 and 44 ask whether the leader is out or disabled.
    bool IsLeaderDown(const BattleSide& side, int code) const;
    bool IsLeaderDownA(int code) const { return IsLeaderDown(SideOf(RuleSide::A), code); }
    bool IsLeaderDownB(int code) const { return IsLeaderDown(SideOf(RuleSide::B), code); }
    template <typename T>
    static void RotateLeft(int count, std::span<T> items);

    // ---- Set-up.

    /// Clears the battle's flags and work values and starts the random index anew, before each set-up.
    void ResetSetUpCounters();
    /// Turns the battle record `battleNumber` into the starting state of both armies.
    void SetUpBattle();
    void SaveFormationA(FormationSnapshot& snapshot) const;
    void RestoreFormationA(const FormationSnapshot& snapshot);
    void LoadTerrain(int row);

    /// Builds side A for formation `walkCount` (0 or 1).
    void BuildFormationA();
    void SetUpSideRecordA();
    void LayOutSideA();
    void SetUpSideRecordB();
    void LayOutSideB();
    /// Gives entry `slot` the `workAmount` strongest unassigned combatants in gauge B, C, D or E (kind 0-3).
    void FillSlot(BattleSide& side, int kind, int slot);
    void FillSlotA(int kind, int slot) { FillSlot(SideOf(RuleSide::A), kind, slot); }
    void FillSlotB(int kind, int slot) { FillSlot(SideOf(RuleSide::B), kind, slot); }
    /// Puts `workAmount` into the member list at `position`, moving the next `shift` places up by one.
    void InsertLeaderMember(int side, int position, int shift);

    /// How many combatants a battle-record entry makes, carried counts included.
    static int EntryUnitCount(int side, int entryOffset, int entry);
    /// Makes a side's combatants from the `workAmount` entries at the current record offset; the count goes to
    /// `walkCount`.
    void CreateCombatants(int side);
    /// Record 0 of the side takes the leader's unit type values.
    void ApplyLeaderType(int unitType, int side);

    void ScaleGauges(BattleSide& side, int recordOffset, int flagBit);
    void ScaleGaugesA();
    void ScaleGaugesB();
    void PlaceCombatants(BattleSide& side);
    void PlaceCombatantsA() { PlaceCombatants(SideOf(RuleSide::A)); }
    void PlaceCombatantsB() { PlaceCombatants(SideOf(RuleSide::B)); }
    void MeasureFormation(BattleSide& side);
    void MeasureFormationA() { MeasureFormation(SideOf(RuleSide::A)); }
    void MeasureFormationB() { MeasureFormation(SideOf(RuleSide::B)); }
    void MeasureMembers(BattleSide& side);
    void MeasureMembersA() { MeasureMembers(SideOf(RuleSide::A)); }
    void MeasureMembersB() { MeasureMembers(SideOf(RuleSide::B)); }
    /// Side B enters from beyond its front limit and walks to its places.
    void StartEntryMarchB();
    static void ClearStepMarks(std::span<CombatantRecord, kCombatantCapacity> combatants, int count);
    /// The first group that lists the entry; the group count when none does.
    static int FindGroupOfSlot(const BattleSide& side, int slot);
    int FindGroupOfSlotA(int slot) const { return FindGroupOfSlot(SideOf(RuleSide::A), slot); }
    int FindGroupOfSlotB(int slot) const { return FindGroupOfSlot(SideOf(RuleSide::B), slot); }

    /// Drops emptied entries from the groups and takes spent groups out; `workFlags` gets the loss bits.
    void CompactGroups(BattleSide& side);
    void CompactGroupsA() { CompactGroups(SideOf(RuleSide::A)); }
    void CompactGroupsB() { CompactGroups(SideOf(RuleSide::B)); }
    /// `barValue` from the levels of the side's first group.
    void RateSide(RuleSide side);
    void RateSideA() { RateSide(RuleSide::A); }
    void RateSideB() { RateSide(RuleSide::B); }

    // ---- Actions and combat.

    /// Combatant indices (or plain numbers, for effects that only need a count) that an effect concerns.
    using EffectTargetList = BoundedList<int, kCombatantCapacity>;
    /// Fills both lists for an effect kind; `sideFlag` non-zero when side A acts. Random picks mark what they pick.
    void CollectEffectTargets(unsigned kind, int sideFlag, EffectTargetList& primary, EffectTargetList& secondary);

    /// One side's contact pass: each acting combatant attacks the last enemy whose box overlaps its own.
    void ContactPass(RuleSide side);
    void ContactPassA() { ContactPass(RuleSide::A); }
    void ContactPassB() { ContactPass(RuleSide::B); }
    /// `contactTarget` = the enemy in contact with the attacker, or -1.
    void FindContact(RuleSide side, int attacker);
    void ResolveContact(RuleSide side, int attacker, int target);
    void Recoil(RuleSide side, int attacker, int target);
    /// The gauge-E cost of an attack (0), of holding ground (1), of standing aside (2), of a step without contact (3).
    static int ActionCost(int costKind, int actionId);
    /// 1 when the boxes overlap, -1 when not. The side-A values come first when `flag` is 1, the side-B ones when 0.
    static int BoxesOverlap(int ax, int ay, int aSize, int bx, int by, int bSize, int flag);
    /// The battle field map's overlay, which battles of kind 16 need open to fight.
    bool FieldOverlayOpen() const;

    void LoadActionParams(RuleSide side);
    void LoadActionParamsA() { LoadActionParams(RuleSide::A); }
    void LoadActionParamsB() { LoadActionParams(RuleSide::B); }
    /// One parameter: 0 into `modifierB`, 1 into `modifierC`, 2 into `modifierD`.
    void LoadActionParam(RuleSide side, int n);
    /// Parameter 1-3 of the side's current action.
    int GetActionParam(RuleSide side, int column) const;
    int GetActionParam1A() const { return GetActionParam(RuleSide::A, 1); }
    int GetActionParam2A() const { return GetActionParam(RuleSide::A, 2); }
    int GetActionParam3A() const { return GetActionParam(RuleSide::A, 3); }
    int GetActionParam1B() const { return GetActionParam(RuleSide::B, 1); }
    int GetActionParam2B() const { return GetActionParam(RuleSide::B, 2); }
    int GetActionParam3B() const { return GetActionParam(RuleSide::B, 3); }
    /// The gauge charge of the side's current action on one combatant.
    void ApplyActionGauge(RuleSide side, int index);
    /// A rolled move distance for this step.
    int RollMove(RuleSide side, int index);
    int ScaleMove(RuleSide side, int value);
    /// The step of a move-vector walk: a move roll with one more draw.
    int RollWalkStep(RuleSide side, int index);

    /// `divDividend` over the divisor (at least 1), rounded up when the remainder is more than half of it.
    int DivideRounded(int divisor);
    void AverageShift(RuleSide side);
    void AverageShiftForward(RuleSide side);

    /// The move vectors toward `centerSum` plus the group's place and the own offset; or, without `relative`,
    /// `moveX` = the signed `centerSum`.
    void SetMoveVector(RuleSide side, int index, bool relative);
    void SetMoveVectorA(int index) { SetMoveVector(RuleSide::A, index, true); }
    void SetMoveVectorB(int index, int relative) { SetMoveVector(RuleSide::B, index, relative != 0); }
    /// Every acting member of `group` gets the move from its group's centre to the centre of `target`.
    void MoveGroupToGroup(RuleSide side, int group, int target);

    // ---- Actions and combat: front limit and field effects.

    /// The combatant leaves past its front limit without falling.
    void PassFrontLimit(RuleSide side, int index);
    void PassFrontLimitA(int index) { PassFrontLimit(RuleSide::A, index); }
    void PassFrontLimitB(int index) { PassFrontLimit(RuleSide::B, index); }
    /// The front limit when `value` lies beyond it, else 0.
    int FrontLimitOvershoot(RuleSide side, int value) const;

    /// Runs the field effect of the current presentation row's start part, or of its end part (`actionFlags` bit 1).
    void ApplyFieldEffect(int type);
    enum class GaugeOperation { Raise, Lower, LowerRolled };
    void WalkGaugeE(RuleSide side, int first, int count, GaugeOperation operation);
    /// The field effects' gauge-E operations, by the loaded parameters P1 and P2.
    void RaiseGaugeE(RuleSide side, int index);
    void LowerGaugeE(RuleSide side, int index);
    void LowerGaugeERolled(RuleSide side, int index);
    /// Acting combatants with the target mark lose it and, by `effectMode`, retire (0), pass the front limit (1) or
    /// add their x to `workMagnitude` and 1 to `workFlags` (2, side A only).
    void ProcessTargetMarks(RuleSide side);
    void ProcessTargetMarksA() { ProcessTargetMarks(RuleSide::A); }
    void ProcessTargetMarksB() { ProcessTargetMarks(RuleSide::B); }
    /// Takes a combatant out of the battle keeping its own state bits.
    void RetireCombatant(RuleSide side, int index);
    void RetireCombatantA(int index) { RetireCombatant(RuleSide::A, index); }
    void RetireCombatantB(int index) { RetireCombatant(RuleSide::B, index); }
    /// Every record of the side keeps only the striker mark.
    void ClearTargetMarks(RuleSide side);
    void ClearTargetMarksA() { ClearTargetMarks(RuleSide::A); }
    void ClearTargetMarksB() { ClearTargetMarks(RuleSide::B); }
    /// The area strike of the loaded mask P2 and amount P3: mode 0 a fixed loss, mode 1 a rolled one.
    void StrikeArea(RuleSide target, int scanCount, int mode, int x0, int x1, int y0, int y1);
    void HitGate(int index);

    // The field effects' pieces.
    void CapStrength();
    void StrikerStrikes(RuleSide acting);
    void ColumnStrike();
    void CountGateAssault();
    void BoxHit();
    void RolledLosses();
    void FrontLineHit(RuleSide acting);

private:
    /// The bytes of the battle records.
    static std::span<const std::uint8_t> Records();
    int RecordByte(int offset) const;
    void ResetCombatantTables();
    void LayOutGroupsAndEntries(BattleSide& side, int layoutOffset);
    void ShareOutCombatants(BattleSide& side);
    void FillEntries(BattleSide& side);
    void InsertLeader(BattleSide& side);
    /// Side B's first order, prepared without presentation as its layout ends.
    void PrepareOpeningOrderB();
    void FillActionList(SideRecord& record, const std::array<std::uint16_t, kActionPlaces>& actions, int stopId,
                        int replacement, bool replace);
};

template <typename T>
void BattleState::RotateLeft(int count, std::span<T> items) {
    if (count <= 1) {
        return;
    }
    const auto last = static_cast<std::size_t>(count - 1);
    T first = std::move(items[0]);
    for (std::size_t i = 0; i < last; ++i) {
        items[i] = std::move(items[i + 1]);
    }
    items[last] = std::move(first);
}

}  // namespace ember
