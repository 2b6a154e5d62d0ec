#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "battle/rules/battle_ending_state.h"
#include "battle/rules/battle_field_state.h"
#include "battle/rules/battle_order_state.h"
#include "battle/rules/battle_records.h"
#include "battle/rules/battle_round_state.h"
#include "battle/rules/battle_screen_motion.h"
#include "battle/rules/battle_script_state.h"
#include "battle/rules/battle_tables.h"
#include "battle/rules/battle_text_state.h"
#include "battle/rules/battle_window_state.h"
#include "battle/rules/battle_work_values.h"
#include "battle/rules/bounded_list.h"
#include "battle/rules/rule_side.h"

namespace ember {

class BattleEffect;
class BattleEffectManager;
class BattleSidePanel;
struct BattleScreen;
class MenuPageHighlight;

/// One army battle: both armies and the operations of every rule on them. The rules are operations of this class on
/// its own fields, one source file a topic. A rule that both armies follow is written once over a `BattleSide`; the
/// `...A`/`...B` names are thin wrappers for the callers that name a side.
///
/// The rest of what a battle keeps lies in the field groups that it is made of, one header a topic: the round, the
/// field, the orders, the script, the messages, the windows, the ending and the work values that the rules hand
/// from one operation to the next. Fields are public: every topic's file reads and writes them, and the tests set up
/// situations through them.
class BattleState : public BattleRoundState,
                    public BattleFieldState,
                    public BattleOrderState,
                    public BattleScriptState,
                    public BattleTextState,
                    public BattleWindowState,
                    public BattleEndingState,
                    public BattleWorkValues,
                    public BattleScreenMotion {
public:
    BattleState();
    ~BattleState();
    BattleState(const BattleState&) = delete;
    BattleState& operator=(const BattleState&) = delete;

    // ---- The two armies.

    std::array<BattleSide, kSideCount> sides;
    BattleSide& SideOf(RuleSide side) { return sides[static_cast<std::size_t>(side)]; }
    const BattleSide& SideOf(RuleSide side) const { return sides[static_cast<std::size_t>(side)]; }
    BattleSide& OtherSideOf(RuleSide side) { return SideOf(OtherSide(side)); }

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
    /// An effect's result: the order prepared for the side that the effect names, in the effects' numbering.
    void PrepareActionFromEffect(int action, EffectSide side);
    void SetEffectNoWait(bool noWait) { effectNoWait = noWait; }
    bool GetEffectNoWait() const { return effectNoWait; }

    void PlayPageSound();
    void PlaySystemSound2();
    static void PlaySoundNumber(int number);
    static void PlayMusic(int number);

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
    /// Removes the combatant and starts its defeat effect.
    void DefeatCombatant(RuleSide side, int index);
    void DefeatCombatantA(int index) { DefeatCombatant(RuleSide::A, index); }
    void DefeatCombatantB(int index) { DefeatCombatant(RuleSide::B, index); }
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
    /// `barValue`: each group's level, as the first group's alone would give it, weighted by the group's members at
    /// set-up against all of the side's; a group taken out weighs as nothing, so that the bar of a side whose first
    /// group is beaten does not fill again with the level of the next.
    void RateSide(RuleSide side);
    /// The level of one group: the mean fourth gauge of its acting members.
    int RateGroup(RuleSide side, int group);
    /// Records each group's members and their sum, the weights of the side's bar.
    void NoteGroupStrengths(BattleSide& side);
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
    void FindContactA(int attacker) { FindContact(RuleSide::A, attacker); }
    void FindContactB(int attacker) { FindContact(RuleSide::B, attacker); }
    void ResolveContact(RuleSide side, int attacker, int target);
    void ResolveContactA(int attacker, int target) { ResolveContact(RuleSide::A, attacker, target); }
    void ResolveContactB(int attacker, int target) { ResolveContact(RuleSide::B, attacker, target); }
    void Recoil(RuleSide side, int attacker, int target);
    void RecoilA(int attacker, int target) { Recoil(RuleSide::A, attacker, target); }
    void RecoilB(int attacker, int target) { Recoil(RuleSide::B, attacker, target); }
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
    void LoadActionParamA(int n) { LoadActionParam(RuleSide::A, n); }
    void LoadActionParamB(int n) { LoadActionParam(RuleSide::B, n); }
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
    void ApplyActionGaugeA(int index) { ApplyActionGauge(RuleSide::A, index); }
    void ApplyActionGaugeB(int index) { ApplyActionGauge(RuleSide::B, index); }
    /// A rolled move distance for this step.
    int RollMove(RuleSide side, int index);
    int RollMoveA(int index) { return RollMove(RuleSide::A, index); }
    int RollMoveB(int index) { return RollMove(RuleSide::B, index); }
    int ScaleMove(RuleSide side, int value);
    int ScaleMoveA(int value) { return ScaleMove(RuleSide::A, value); }
    int ScaleMoveB(int value) { return ScaleMove(RuleSide::B, value); }
    /// The step of a move-vector walk: a move roll with one more draw.
    int RollWalkStep(RuleSide side, int index);
    int RollWalkStepA(int index) { return RollWalkStep(RuleSide::A, index); }
    int RollWalkStepB(int index) { return RollWalkStep(RuleSide::B, index); }

    /// `divDividend` over the divisor (at least 1), rounded up when the remainder is more than half of it.
    int DivideRounded(int divisor);
    void AverageShift(RuleSide side);
    void AverageShiftA() { AverageShift(RuleSide::A); }
    void AverageShiftB() { AverageShift(RuleSide::B); }
    void AverageShiftForward(RuleSide side);
    void AverageShiftForwardA() { AverageShiftForward(RuleSide::A); }
    void AverageShiftForwardB() { AverageShiftForward(RuleSide::B); }

    /// The move vectors toward `centerSum` plus the group's place and the own offset; or, without `relative`,
    /// `moveX` = the signed `centerSum`.
    void SetMoveVector(RuleSide side, int index, bool relative);
    void SetMoveVectorA(int index) { SetMoveVector(RuleSide::A, index, true); }
    void SetMoveVectorB(int index, int relative) { SetMoveVector(RuleSide::B, index, relative != 0); }
    /// Every acting member of `group` gets the move from its group's centre to the centre of `target`.
    void MoveGroupToGroup(RuleSide side, int group, int target);
    void MoveGroupToGroupA(int group, int target) { MoveGroupToGroup(RuleSide::A, group, target); }
    void MoveGroupToGroupB(int group, int target) { MoveGroupToGroup(RuleSide::B, group, target); }
    // ---- What the screen offers the rules.

    std::shared_ptr<BattleEffectManager> effectManager;  ///< Null before set-up; every request is then ignored.
    std::shared_ptr<BattleEffect> currentEffect;         ///< Started last; cleared once it has finished.
    std::shared_ptr<BattleSidePanel> backdrop;           ///< The side panel with both armies' bars.
    std::shared_ptr<MenuPageHighlight> highlight;        ///< The button that cancels a window.

    void SetUpScreen();
    /// Has the pictures of the ground, the cursor and the side panel, which the requested battle's set-up loads,
    /// decoded on pool threads while the screen closes for it.
    static void DecodeScreenSoon();
    /// Draws the battle's frame; the rules' own part is parking the figures whose exit motion has ended.
    void DrawFrame();
    void ReleaseScreen();
    void CreateEffectManager();
    /// Asks for a visible effect of a kind for a side (1 side A, 0 side B, as effects count sides).
    void RequestEffect(int kind, int sideFlag);
    void UpdateEffects();
    bool IsEffectIdle() const;
    void ClearEffects();
    void StartExitMotion(RuleSide side, int index);
    void StartDefeatEffect(RuleSide side, int index);
    void StepExitMotion(RuleSide side, int index);

    // ---- The screen's own pieces (view/).

    /// What the battle draws with; made by `SetUpScreen`, dropped by `ReleaseScreen`.
    std::shared_ptr<BattleScreen> screen;

    /// Advances the figures' frames; held figures stand still, fallen ones blink out and leaving ones move on.
    void TickAnimations();
    /// Ranks every figure in use by `homeY`, side B's before side A's on a tie.
    void AssignDrawRanks();
    void DrawCombatant(RuleSide side, int index);
    void DrawCombatantA(int index) { DrawCombatant(RuleSide::A, index); }
    void DrawCombatantB(int index) { DrawCombatant(RuleSide::B, index); }
    void DrawChoiceWindow();
    /// The formation prompt's help and the order choice's help, under the field.
    void DrawHelpBars();
    /// The palette of an appearance: the battle's palette slot that its record names.
    int GetPaletteSlot(int appearance) const;
    void CreateLineButtons(int x, int y, int width, int count);
    void ShowMarkerA();
    void ShowMarkerB();
    void HideOverlaySprite(int index, bool sideA);
    void DrawExitingCombatant(RuleSide side, int index, int frame, int graphic, int palette, bool wide, float screenX,
                              float screenY, bool mirrored);

    // ---- Life cycle.

    /// What a new battle needs before its first frame: the opcode table, the line and side names and the texts.
    void PrepareScriptAndTexts();
    /// One frame of the battle.
    void Update();
    /// Ends the battle and releases what it made; safe before the battle has begun and after it has ended.
    void EndBattle();
    void BeginBattle();
    void UpdateIntro();
    void UpdateOpening();
    void UpdateRound();
    void ReleaseBattleObjects();
    void PrepareOpening();
    void SetBackdropActive(bool active);
    void CreateBackdrop();
    void DestroyBackdrop();
    void UpdateBackdrop();
    void UpdateBackdropAnimation();
    /// The strip's half (0 left, 1 right) that stands over the army: side A takes the field's right half and side B
    /// its left, so each army's bar, name and banner stand over it.
    static constexpr int PanelSide(RuleSide side) { return side == RuleSide::A ? 1 : 0; }
    /// The name by which the words and the strip call the side.
    std::string SideName(RuleSide side) const;
    bool IsPaused() const { return paused; }

    // ---- The battle script.

    void BuildOpcodeTable();
    /// Runs the current context until it ends, yields or waits; 1 when it has started a new message.
    int RunScript();
    int RunTroopScript();
    int RunBattleScript();
    /// 255 when the group does not exist; otherwise 0, with `walkCount` bit 0 set when an acting member holds
    /// ground and bit 1 when side A has no leader.
    int TestGroup(int selector);
    /// The count or the average kind value that descriptor `selector` asks for (255 is side B's group 1 counted).
    int ComputeSideValue(int selector);
    /// The mean x of the acting members of a group of the side in `stanceValue`, into `workMagnitude`.
    void GroupAverageX(int group);
    /// The first place of an order in a side's list, or 255, into `workValue`.
    void FindActionSlot(int sideFlag, int actionId);
    void Op00();
    void Op01();
    void Op02();
    void Op03();
    void Op04();
    void Op05();
    void Op06();
    void Op07();
    void Op08();
    void Op09();
    void Op10();
    void Op11();
    void Op12();
    void Op13();
    void Op14();
    void Op15();
    void Op16();
    void Op17();
    void Op18();
    void Op19();
    void Op20();
    void Op21();
    void Op22();
    void Op23();
    void Op24();
    void Op25();
    void Op26();
    void Op27();
    void Op28();
    void Op29();
    void Op30();
    void Op31();
    void Op32();
    void Op33();
    void Op34();
    void Op35();
    void Op36();
    void Op37();
    void Op38();
    void Op39();
    void Op40();
    void Op41();
    void Op42();
    void Op43();
    void Op44();
    void Op45();
    void Op46();
    void Op47();
    void Op48();
    void Op49();
    void Op50();
    void Op51();
    void Op52();
    void Op53();
    void Op54();
    void Op55();
    void Op56();
    void Op57();
    void Op58();
    void Op59();
    void Op60();
    void Op61();
    void Op62();
    void Op63();
    void Op64();
    void Op65();
    void Op66();
    void Op67();
    void Op68();
    void Op69();
    void Op70();
    void Op71();
    void Op72();
    void Op73();
    void Op74();
    void Op75();
    void Op76();
    void Op77();
    void Op78();
    void Op79();
    void Op80();
    void Op81();
    void Op82();
    void Op83();
    void Op84();
    void Op85();
    void Op86();
    void Op87();
    void Op88();
    void Op89();
    void Op90();
    void Op91();
    void Op92();
    void Op93();
    void Op94();
    void Op95();

    // ---- Messages.

    void LoadMessageLines();
    /// A shipped text's lines, a message or a side's name a line: refused, naming the file, when it is missing or has
    /// fewer lines than the battle reads, when a '$' lacks its code or argument or gives a code that no text has, or
    /// when the information page does not end by waiting quietly. Each would otherwise show an empty or broken window.
    static std::vector<std::string> ReadTextLines(std::string_view file, const std::optional<Bytes>& bytes,
                                                  bool messages);
    void StartMessageSequence(std::span<const std::uint8_t> sequence);
    /// Message n (23: the acting side's chain message) with the sequence of bank 0 or 1.
    void StartSequence(int message, int bank);
    bool IsMessageSequenceDone() const;
    void StepMessageSequence();
    void ShowMessage();
    void UpdateMessageText();
    void ConfigureWindow(int index, int style, int widthClass, int lines);
    void OpenWindow0(int widthClass, int lines);
    void CloseWindow0();
    void NewLine();
    /// Style 1 and 3 take frame 1, styles above 3 frame 2, the others frame 0.
    void SetWindowStyle(int style);
    void ShowItemList();
    void ShowTitle(int layout);
    void ShowItemName(int actionId);
    /// `digits` places, leading zeros as spaces; full-width in the first text language.
    std::string FormatNumber(int value, int digits) const;
    /// Ends a text that is being typed, as cancel ends the held information page.
    void EndText();

    // ---- Input, pause and the order choice.

    void PreUpdate();
    void ReadTouchedButton();
    void ReadInputCode();
    void UpdatePause();
    void HandleRoundInput();
    void HandleRoundInputIfIdle();
    void OpenInfoMessage();
    void OpenActionChoice();
    bool ActionChoiceStep();
    /// Ends the order choice with a line; -1 cancels.
    void ChooseAction(int line);
    bool ClosePageOnCancel();
    void SetPanels(bool information, bool pause, bool orders, bool showHighlight);
    void SetPanelState(int item, bool value);
    void SetPanel3(bool value);
    void ResetPanels();
    void UpdatePanelManager();
    static void SetButtonEnabled(std::string_view name, bool enabled);
    void RemoveLineButtons();
    static bool IsAnyInputHeld();

    // ---- Presentation rows and the pending steps.

    void StartActionEffect(int kind);
    void RequestSideEffect(int kind);
    void PlayEffectAndWait(int kind);
    void ScheduleRow(int row);
    void PlayActionRow(int row);
    void TickTimers();
    void FireDelayedRows();
    void ResetDelayedRows();
    /// Runs the pending steps of this frame. A step that inserts or removes steps never changes the slot it runs from.
    void DrainPendingSteps();
    /// Places a step right after the one that runs now.
    void InsertStepAfterCurrent(PendingStep step);
    void InsertStepAtFront(PendingStep step);
    void RemovePendingStep(PendingStep step);
    bool StepWaitEffect();
    bool IsEffectSettled();
    bool StepWaitTicks();
    bool StepWaitHoldCounter();
    bool StepLeadMessage();
    bool StepApplyResult();
    bool StepShowActionMessage();
    bool StepPlayPendingSound();
    bool StepQueueNextStepRows();
    bool StepFireNextStepA();
    bool StepFireNextStepB();
    bool StepEndDelayedRow();
    bool StepBeginInterrupt();
    bool StepEndInterrupt();
    bool StepPlaySound99();
    bool RequestEffect90();
    bool StepNothing();

    // ---- Round pieces and side turns.

    void DecayRegisterTimers();
    void ShowDueAnnouncements();
    void CountActionUse();
    /// 0 once the turn is over; otherwise the state that it goes on from, and the round waits.
    int SideTurnA();
    int SideTurnB();
    void PrepareSideActionA(int actionId);
    void PrepareSideActionB(int actionId);
    void QueueFollowUpA();
    void QueueFollowUpB();
    void RequestOpeningEffect();
    bool StepWalkSideA();
    bool StepWalkSideB();
    bool StepWalkAndSwitchFormation();
    bool StepOpenFormationPrompt();
    bool StepShowSecondFormation();
    bool StepPollFormationPrompt();

    // ---- The ending.

    void UpdateEndingMessages();
    void RollEndingRewards();
    int ShowEndingRewards();
    /// Folds the outcome value: bits 0-2 stay, bit 7 becomes bit 3.
    static void FinishEnding();
    void CountSurvivors();
    void RecordBattleStats();
    void DrawTreasure(std::span<const std::uint8_t> list, int from, int to);
    void AwardRequestedReward();
    void RollLowRankBonus();
    void RollMidRankBonus();
    void ShowRewardMessage();
    void QueueRewardMessage();
    static int IsTreasureObtained(int id);
    static void MarkTreasureObtained(int id);

    // ---- Actions and combat: moves, settlement, terrain, field effects, preparation and application.

    /// At or beyond its exit line a combatant leaves the field.
    void CheckExitLine(RuleSide side, int index);
    void CheckExitLineA(int index) { CheckExitLine(RuleSide::A, index); }
    void CheckExitLineB(int index) { CheckExitLine(RuleSide::B, index); }
    /// The combatant leaves past its front limit without falling.
    void PassFrontLimit(RuleSide side, int index);
    void PassFrontLimitA(int index) { PassFrontLimit(RuleSide::A, index); }
    void PassFrontLimitB(int index) { PassFrontLimit(RuleSide::B, index); }
    /// The front limit when `value` lies beyond it, else 0.
    int FrontLimitOvershoot(RuleSide side, int value) const;
    int FrontLimitOvershootA(int value) const { return FrontLimitOvershoot(RuleSide::A, value); }
    int FrontLimitOvershootB(int value) const { return FrontLimitOvershoot(RuleSide::B, value); }

    /// Settles what the contact passes left on a side, then applies its action and moves its held-out leader.
    void SettleAndApply(RuleSide side);
    void SettleAndApplyA() { SettleAndApply(RuleSide::A); }
    void SettleAndApplyB() { SettleAndApply(RuleSide::B); }
    void SettleDamage(RuleSide side);
    void SettleDamageA() { SettleDamage(RuleSide::A); }
    void SettleDamageB() { SettleDamage(RuleSide::B); }
    void AdvanceHeldLeader(RuleSide side, int index);
    void AdvanceHeldLeaderA(int index) { AdvanceHeldLeader(RuleSide::A, index); }
    void AdvanceHeldLeaderB(int index) { AdvanceHeldLeader(RuleSide::B, index); }

    /// A terrain pass over one side; the caller sets the side mask and timing bits of `stepFlags` first.
    void ApplyTerrain(RuleSide side);
    void ApplyTerrainA() { ApplyTerrain(RuleSide::A); }
    void ApplyTerrainB() { ApplyTerrain(RuleSide::B); }
    /// Uses up that much of the current cell's capacity; a cell used up becomes plain ground. The capacity left.
    int DrainCell(int amount);

    /// Runs the field effect of the current presentation row's start part, or of its end part (`actionFlags` bit 1).
    void ApplyFieldEffect(int type);
    enum class GaugeOperation { Raise, Lower, LowerRolled };
    void WalkGaugeE(RuleSide side, int first, int count, GaugeOperation operation);
    void WalkGaugeEA(int first, int count, GaugeOperation operation) {
        WalkGaugeE(RuleSide::A, first, count, operation);
    }
    void WalkGaugeEB(int first, int count, GaugeOperation operation) {
        WalkGaugeE(RuleSide::B, first, count, operation);
    }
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

    /// Takes up an action for a side (0 side A, any other value side B). Callers set `requestedAction` first.
    void PrepareAction(int actionId, int side);
    void BeginAction(RuleSide side);
    void BeginActionA() { BeginAction(RuleSide::A); }
    void BeginActionB() { BeginAction(RuleSide::B); }
    void EndAction(RuleSide side);
    void EndActionA() { EndAction(RuleSide::A); }
    void EndActionB() { EndAction(RuleSide::B); }
    /// The stance of every acting combatant of groups first .. first + count - 1.
    void MarkStance(RuleSide side, int first, int count, int value);

    /// The chain check: true when the chain fails on the other side's share of kinds 0 and 15.
    bool CheckChain(RuleSide side);
    bool CheckChainA() { return CheckChain(RuleSide::A); }
    bool CheckChainB() { return CheckChain(RuleSide::B); }
    void StartChainMessage(RuleSide side);
    void StartChainMessageA() { StartChainMessage(RuleSide::A); }
    void StartChainMessageB() { StartChainMessage(RuleSide::B); }
    /// The percentage of kinds 0 and 15 among the acting combatants of the counted side's groups, in `workValue`.
    int KindShare(RuleSide counted, int groupCount, int firstGroup);
    int KindShareA(int groupCount, int firstGroup) { return KindShare(RuleSide::A, groupCount, firstGroup); }
    int KindShareB(int groupCount, int firstGroup) { return KindShare(RuleSide::B, groupCount, firstGroup); }

    /// Applies a side's current action for one battle step (0 side A, any other value side B).
    void ApplyAction(int actionId, int side);
    void ApplyBasicAction(RuleSide side);
    void ApplyBasicActionA() { ApplyBasicAction(RuleSide::A); }
    void ApplyBasicActionB() { ApplyBasicAction(RuleSide::B); }
    void ApplyShiftAction(RuleSide side);
    void ApplyShiftActionA() { ApplyShiftAction(RuleSide::A); }
    void ApplyShiftActionB() { ApplyShiftAction(RuleSide::B); }
    void ApplyRegroupAction(RuleSide side);
    void ApplyRegroupActionA() { ApplyRegroupAction(RuleSide::A); }
    void ApplyRegroupActionB() { ApplyRegroupAction(RuleSide::B); }
    /// Prepares the first action of the side's list once a regroup or the leader's walk is over.
    void PrepareLeaderAction(RuleSide side);
    void PrepareLeaderActionA() { PrepareLeaderAction(RuleSide::A); }
    void PrepareLeaderActionB() { PrepareLeaderAction(RuleSide::B); }
    /// Whether an action id has an entry routine of its own on the side.
    static bool HasActionEntry(int actionId, RuleSide side);
    /// An action's entry routine: the handler that `ApplyAction` shares with other ids, called directly. False when
    /// the side has none for the id.
    bool RunActionEntry(int actionId, RuleSide side);
    /// Beside each side's entry routines: hands back the reference that it is given.
    template <typename T>
    static T& ReturnSelfA(T& value) {
        return value;
    }
    template <typename T>
    static T& ReturnSelfB(T& value) {
        return value;
    }

    void AdvanceSide(RuleSide side);
    void AdvanceSideA() { AdvanceSide(RuleSide::A); }
    void AdvanceSideB() { AdvanceSide(RuleSide::B); }
    void RetreatSide(RuleSide side);
    void RetreatSideA() { RetreatSide(RuleSide::A); }
    void RetreatSideB() { RetreatSide(RuleSide::B); }
    void FallBackInOrder(RuleSide side);
    void FallBackInOrderA() { FallBackInOrder(RuleSide::A); }
    void FallBackInOrderB() { FallBackInOrder(RuleSide::B); }
    void AdvanceInOrder(RuleSide side);
    void AdvanceInOrderA() { AdvanceInOrder(RuleSide::A); }
    void AdvanceInOrderB() { AdvanceInOrder(RuleSide::B); }
    void MixedMove(RuleSide side);
    void MixedMoveA() { MixedMove(RuleSide::A); }
    void MixedMoveB() { MixedMove(RuleSide::B); }
    /// One record of a retreat or an ordered advance; `seen` + 1 when the record is present.
    int RetreatCombatant(RuleSide side, int seen, int index);
    int RetreatCombatantA(int seen, int index) { return RetreatCombatant(RuleSide::A, seen, index); }
    int RetreatCombatantB(int seen, int index) { return RetreatCombatant(RuleSide::B, seen, index); }
    int AdvanceCombatantInOrder(RuleSide side, int seen, int index);
    int AdvanceCombatantInOrderA(int seen, int index) { return AdvanceCombatantInOrder(RuleSide::A, seen, index); }
    int AdvanceCombatantInOrderB(int seen, int index) { return AdvanceCombatantInOrder(RuleSide::B, seen, index); }

    /// One call of the walk of the move vectors; its end queues the refill and the message.
    void WalkMoveVectors(RuleSide side);
    void WalkMoveVectorsA() { WalkMoveVectors(RuleSide::A); }
    void WalkMoveVectorsB() { WalkMoveVectors(RuleSide::B); }
    void StepMoveY(RuleSide side, int index);
    void StepMoveYA(int index) { StepMoveY(RuleSide::A, index); }
    void StepMoveYB(int index) { StepMoveY(RuleSide::B, index); }
    void StepMoveX(RuleSide side, int index);
    void StepMoveXA(int index) { StepMoveX(RuleSide::A, index); }
    void StepMoveXB(int index) { StepMoveX(RuleSide::B, index); }
    bool RefillAfterWalk(RuleSide side);
    bool RefillAfterWalkA() { return RefillAfterWalk(RuleSide::A); }
    bool RefillAfterWalkB() { return RefillAfterWalk(RuleSide::B); }
    bool WalkDoneMessage(RuleSide side);
    bool WalkDoneMessageA() { return WalkDoneMessage(RuleSide::A); }
    bool WalkDoneMessageB() { return WalkDoneMessage(RuleSide::B); }

    void AdvanceGroup(RuleSide side, int group);
    void AdvanceGroupA(int group) { AdvanceGroup(RuleSide::A, group); }
    void AdvanceGroupB(int group) { AdvanceGroup(RuleSide::B, group); }
    void AdvanceRearGroup(RuleSide side);
    void AdvanceRearGroupA() { AdvanceRearGroup(RuleSide::A); }
    void AdvanceRearGroupB() { AdvanceRearGroup(RuleSide::B); }
    void AdvanceFrontGroup(RuleSide side);
    void AdvanceFrontGroupA() { AdvanceFrontGroup(RuleSide::A); }
    void AdvanceFrontGroupB() { AdvanceFrontGroup(RuleSide::B); }
    void AdvanceAtCost(RuleSide side);
    void AdvanceAtCostA() { AdvanceAtCost(RuleSide::A); }
    void AdvanceAtCostB() { AdvanceAtCost(RuleSide::B); }
    void StrainFrontGroup(RuleSide side);
    void StrainFrontGroupA() { StrainFrontGroup(RuleSide::A); }
    void StrainFrontGroupB() { StrainFrontGroup(RuleSide::B); }
    void AdvanceLeader(RuleSide side);
    void AdvanceLeaderA() { AdvanceLeader(RuleSide::A); }
    void AdvanceLeaderB() { AdvanceLeader(RuleSide::B); }

    // The pieces of the action and combat rules above.
    void SettleCombatant(RuleSide side, int index);
    /// The terrain cell under a combatant's feet.
    int TerrainCellOf(const CombatantRecord& c) const;
    void ApplyTerrainRule(RuleSide side, int index, const TerrainKind& kind);
    void ApplyWall(RuleSide side, int index, const TerrainKind& kind);
    using CombatantTable = std::span<CombatantRecord, kCombatantCapacity>;
    /// The terrain rules' steps on one record, each by `workAmount`: a gauge or the strength falls to no less than 0.
    void ReduceGaugeB(CombatantTable table, int index);
    void ReduceGaugeC(CombatantTable table, int index);
    void ReduceGaugeD(CombatantTable table, int index);
    void ReduceGaugeE(CombatantTable table, int index);
    void ReduceHp(CombatantTable table, int index);
    void ShiftY(CombatantTable table, int index);
    /// By `workAmount` read as a sign-magnitude byte.
    void ShiftX(CombatantTable table, int index);
    /// As `ShiftX`, turned round when bit 0 of `workValue` is 0, so that a cell pushes either side the same way
    /// relative to its front.
    void PushX(CombatantTable table, int index);
    void CapStrength();
    void StrikerStrikes(RuleSide acting);
    void ColumnStrike();
    void CountGateAssault();
    void BoxHit();
    void RolledLosses();
    void FrontLineHit(RuleSide acting);
    void PrepareTurnBack(RuleSide side);
    void PrepareLeaderTurn(RuleSide side);
    void PrepareHalfSplit(RuleSide side);
    void PrepareAnnouncement(RuleSide side);
    void PrepareRefill(RuleSide side);
    void PrepareLeaderStand(RuleSide side);
    void PrepareAttributeCall(RuleSide side);
    void PrepareFormationMove(RuleSide side);
    void PrepareGroupRotation(RuleSide side);
    void PrepareFrontSwap(RuleSide side);
    void ArmAnnouncement(RuleSide side);
    /// Prepares `chainedAction` for the target side, keeping the requested action.
    void PrepareChained(RuleSide target);
    void PrepareChainedA() { PrepareChained(RuleSide::A); }
    void PrepareChainedB() { PrepareChained(RuleSide::B); }
    bool PresentationOn() const;
    void PrepareChain(RuleSide side, int chainedId);
    void PrepareChainA(int chainedId) { PrepareChain(RuleSide::A, chainedId); }
    void PrepareChainB(int chainedId) { PrepareChain(RuleSide::B, chainedId); }
    void PrepareChain35();
    void PrepareChainMark(RuleSide side);
    void PrepareChainEffect(RuleSide side);
    void PrepareFlank();
    void PrepareDrain(RuleSide side);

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

    // ---- The life cycle's, scripts' and messages' own helpers.

    enum class RegisterTest { Equal, AllBits, Below };

    bool RunRoundStep();
    bool RoundStepScript();
    int SideTurn(RuleSide side);
    void StepEndingFrame();
    void FireDelayedRow(RuleSide side);
    bool FireNextStep(RuleSide side);
    void ShowAnnouncement(int message);
    bool IsLineUsable(int line) const;
    void ConfirmChoiceLine();

    int RunScriptContext(ScriptContext context);
    void StartScriptAfresh(ScriptContext context);
    static int ReadRecordWord(std::span<const std::uint8_t> bytes, int position);
    bool IsWaitingForEffect() const;
    int ScriptByteAt(int position) const;
    int ScriptByte(int offset) const;
    int ScriptWord(int offset) const;
    void JumpTo(int address);
    void BranchIf(bool condition, int address);
    void PushScriptPosition(int position);
    void YieldScript();
    BattleSide& ScriptSide(int side);
    int SumSideValues(const BattleSide& side, int firstGroup, int groupCount, int kind);
    int SumSideValuesA(int firstGroup, int groupCount, int kind) {
        return SumSideValues(SideOf(RuleSide::A), firstGroup, groupCount, kind);
    }
    int SumSideValuesB(int firstGroup, int groupCount, int kind) {
        return SumSideValues(SideOf(RuleSide::B), firstGroup, groupCount, kind);
    }
    int KindValue(const BattleSide& side, const CombatantRecord& combatant, int kind);
    void CompareWeightedSides(bool equal);
    int& Register(int index);
    const CombatantRecord* ActingLeader(const BattleSide& side) const;
    static int FightingCount(const BattleSide& side);
    void BranchOnGroupAverage(int side, bool below);
    void BranchOnLeaderGroup(int side);
    void BranchOnLeaderRow(int side);
    void BranchOnRegister(RegisterTest test);
    void BranchOnWord(bool condition);
    void BranchOnOperand(bool condition);
    void BranchOnSideValue(int comparison);
    int LeaderValue(int selector) const;
    int BattleValue(int selector);
    void BranchOnLeaderX(int side);
    void NoteOutcome(bool holds, int bit);
    void BranchOnCarried(const std::array<int, kCarryEntries>& counts);
    static bool IsProgressFlagSet(int flag);

    std::string& WindowLineText(int line);
    void StartText(std::string_view text, int attributes = 0);
    void InsertName(std::string name, int attributes);
    void AppendToLine(std::string_view text);
    int MeasureTextWidth(std::string_view text) const;
    static int ReadCodeAt(std::string_view text, int position);
    static int CodeLengthAt(std::string_view text, int position);
    bool IsLiteralText() const;
    void NextTextChar();
    void AppendTextChar();
    bool IsAtWaitCode() const;
    void WaitForPlayer(bool arrow, int length);
    BattleSide& ActingSide();
    void RunTextCode(int code);
    int CountForCode(int selector) const;
    bool AdvancePage(bool scroll);
    void ShowRankTitle();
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
