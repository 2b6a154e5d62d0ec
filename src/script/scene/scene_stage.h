#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "data/battle/scene_request.h"
#include "engine/math/vector.h"
#include "render/images/palette.h"
#include "render/motion/random_jitter.h"
#include "render/motion/tween.h"
#include "script/scene/stage_layers.h"

namespace ember {

class BattleUnit;
class CharacterSprite;
class DisplayModel;
class DisplayObject;
class MapModel;
class ModelObject;
class ScreenEffectPlayer;
class TileMap;
struct TrackStep;

/// Where a command wants something placed: a slot, one of its model's anchors, and an offset.
struct SceneValue {
    static constexpr int kNoSlot = -1;
    static constexpr int kNoAnchor = 5;

    int slot = 0;
    int kind = kNoAnchor;
    int offsetX = 0;
    /// Subtracted: a positive offset moves up.
    int offsetY = 0;
    bool useBase = false;
};

/// Render queues of the stage. A higher queue is drawn later.
namespace stage_queues {
inline constexpr int kBackMember = 2649;
inline constexpr int kModel = 2652;
inline constexpr int kMember = 2655;
inline constexpr int kActor = 2660;
inline constexpr int kMarker = 3000;
inline constexpr int kEffect = 5000;
}  // namespace stage_queues

/// Pose codes of the party's figures that the stage itself chooses.
namespace stage_poses {
inline constexpr int kReady = 6;
inline constexpr int kRunLeft = 19;
inline constexpr int kBraced = 8;
inline constexpr int kWeak = 26;
inline constexpr int kFallen = 27;
inline constexpr int kStruck = 18;
inline constexpr int kDefending = 20;
inline constexpr int kTired = 25;
}  // namespace stage_poses

/// The battle stage: what stands where. Slots 0 to 9 are the party's figures and 10 to 19 the enemies' models; the
/// stage keeps their home and current points, poses, movements and the display objects that commands put on it.
/// It owns every object in its slots, and releases the one that a new object replaces.
class SceneStage {
public:
    static constexpr int kSlotCount = 20;
    static constexpr int kSideSlots = 10;
    static constexpr int kSpriteSlotCount = 100;
    static constexpr int kPartyPlaces = 6;
    /// The window of the pool that shows an action's name over the stage.
    static constexpr int kCaptionWindow = 9;
    /// Where a member's feet stand from the point it is drawn at: our figures reach from 8 pixels left of their point
    /// to 24 right of it, so their middle is 8 right of it, and their soles are 18 below it. Shadows and tints that
    /// belong to a figure lie centred on this spot.
    static constexpr glm::ivec2 kFeetFromPoint{8, 18};

    SceneStage();
    ~SceneStage();
    SceneStage(const SceneStage&) = delete;
    SceneStage& operator=(const SceneStage&) = delete;

    // ---- Setting up and taking down (scene_stage.cpp).

    /// Loads the enemies' models at their places and starts their entries.
    void SetUpStage();
    /// The party's figures at their formation places, ready to run in; the pair battle shows only the leader and
    /// its partner.
    void SetUpParty();
    /// A figure of that graphic at the formation's place, ready.
    void AddMemberFigure(int place, int graphic, int formation);
    /// The figures that some battles keep out of sight at first, or leave out altogether.
    void HideWaitingMembers();
    /// In the battle with a guest, the guest's figure waits off the stage for its entrance.
    void SetUpGuest();
    /// Releases every figure, model and object of the stage.
    void Release();
    /// The figures of both sides, their silhouettes and the captures drawn from them.
    void ReleaseSprites();

    // ---- Each frame (scene_stage_drawing.cpp).

    /// Steps every movement and copies the running ones into the current points.
    void StepMotion();
    /// Everything on the stage in its order: the shadows, the figures with their status marks, the enemies, the
    /// effect camera's layers and the objects that commands put on it. The marks stand aside while a scene waits
    /// for its markers and while its script plays. While the effects over the slots end together, the first of them
    /// to finish takes the others away with it.
    void Draw(bool statusMarksShown = true, bool effectsEndTogether = false);
    /// Every effect over a slot goes.
    void ReleaseEffectObjects();
    /// The party's figures where they stand, shaken, each with the tint that a timed blend gives it.
    void DrawMembers();
    /// The guest's figure at slot 7's point.
    void DrawGuest();
    /// The enemies' models, each into the effect camera instead while a layer shows it.
    void DrawModels();
    static constexpr int kEffectCamera = 1;

    // ---- The entrance (scene_stage_entrance.cpp).

    /// The battle with a guest in slot 7: the guest runs in, pauses and runs off to its side first; true once it has,
    /// and at once in any other battle.
    bool UpdateGuestEntrance();
    /// The party's run-in; true once every member stands at home.
    bool UpdateEntrance();
    /// One frame of the run-in, or none when the battle's flags leave the party standing.
    bool RunEntrance();
    /// The point k of n on the straight line from `from` to `to`.
    static engine::Vec2 LerpPoint(int n, int k, engine::Vec2 from, engine::Vec2 to);
    /// One frame of a move along a straight line with a sine arc; true on the call after the last frame.
    bool StepArcMove(int frames, int slot, engine::Vec2 from, engine::Vec2 to, float height);
    /// How many units move at this point of a staggered group move.
    int StaggerCount(int cap) const;
    /// The step forward and back of a member who is about to act.
    void StartSlotReaction(int slot);
    /// Enemy slot `index` glides 640 pixels off to the left in 180 frames.
    void SlideModelOutLeft(int index);
    /// A fallen member hops out of the line, turns over, and is carried off to the right.
    void MemberHopOut(int slot);
    /// One frame of the party's jumps to formation `formation`; true once the line has settled, and the members
    /// then stand in the poses that slots 10 to 14 held.
    bool UpdateFormationReturn(int formation);
    /// The same jumps into formation `formation` after a member has joined; the members then stand as their hit
    /// points allow.
    bool UpdateFormationEntry(int formation);
    /// One frame of unit `unit`'s arc jump to its place in the formation; true once it has landed there.
    bool StepFormationJump(int unit, int formation);
    /// A member who joins runs in from the right to the place beside the line; `settled` runs when it stands there.
    void PlayMemberRunIn(int member, std::function<void()> settled = {});
    /// The leader runs off the top right, and the party with it.
    void PlayPartyRunAway();
    /// `character` runs in from the right to slot 0's arrival place and takes it.
    void PlayMemberArrive(int character);
    /// The first enemy names its blow, waits and lunges at slot `slot`, and springs back home.
    void PlayEnemyLunge(int slot);
    /// Member `member` runs in from beyond the right edge to stand before slot `slot`, takes the blow meant for it,
    /// and hops back to its own place. A member who knows the guarding art (`kGuardingSkill`) while it ails wards the
    /// blow off instead, as the scene's only actor: `ward` runs on each of the ward's first frames, from 1.
    void PlayMemberCover(int member, int slot, const std::function<void(int frame)>& ward = {});
    static constexpr int kGuardingSkill = 15;
    static constexpr int kWardFrames = 14;
    /// The cover of `member` wards the blow off: its unit knows the guarding art and some status ails it.
    bool CoverWards(int member) const;
    /// The leader steps out, the battle's music starts again, and the leader settles back; while it settles it
    /// stays wherever something else puts it.
    void PlayLeaderStep();
    /// The three members and the enemy of the shift table move 160 pixels and keep the new places.
    void ShiftFormation(bool left);

    // ---- The exits of the closing scenes of some battles (scene_stage_exits.cpp).

    /// Frames that the exits of a member and an enemy wait before they set off.
    static constexpr int kEntryDelayFrames = 25;
    /// Enemy slot `index` waits, then runs 480 pixels off to the right.
    void MoveModelOffRight(int index);
    /// Three members and an enemy run right, dash far left, wait and come back across; `nextPhase` runs as each
    /// arrives.
    void PlayStaggeredExit(const std::function<void()>& nextPhase);
    /// The same four wait, then fall back six sevenths of the screen to the left; `nextState` runs near the end.
    void PlayStaggeredRetreat(const std::function<void()>& nextState);
    /// The first enemy speeds off to the left; `nextPhase` runs just before it is gone.
    void MoveModelZeroOff(const std::function<void()>& nextPhase);
    /// The leader spins down off the bottom of the screen.
    void MemberZeroSpinOut();
    /// The second enemy drops off the lower right.
    void ModelOneDrop();
    /// The first enemy rises off the top.
    void ModelZeroRise();
    /// The second enemy swoops across the screen and off to the left, the leader riding above it.
    void ModelOneFlight();
    void MemberZeroFlight();

    // ---- How the enemies come on (scene_stage_model_entries.cpp).

    static constexpr int kEntryBuilderCount = 23;
    /// The entry of enemy slot `index`, by the kind of its unit, or a fixed slide in some battles.
    void StartModelEntry(int index);
    /// The enemy in slot `index` waits off the stage so many frames before its entry runs.
    void HoldModelOffStage(int index, int frames);
    /// The 23 entry builders in order, each taking an enemy slot; the kind table of the enemies names them.
    void BuildEntryList();
    std::vector<std::function<void(int)>> _entryBuilders;
    /// Runs entry builder `builder` (0 to 22; -1 is 0) for enemy slot `index`.
    void RunEntryBuilder(int builder, int index);
    /// Model `number` in enemy slot `member`, at home at (x, y); the model it replaces is released.
    void LoadModelSlot(int member, int number, int x, int y);
    /// The same in the first enemy slot that holds no model; the slot, or -1 (reported) when all ten hold one.
    int AddModelSlot(int number, int x, int y);
    /// Enemies who step onto the stage anew, each at its place and as its unit now is.
    void ShowOtherMembers(const std::vector<int>& members);
    /// A slide from (x, y) to home in 16 frames; 0 keeps home's coordinate.
    void SlideModelIn(int index, float startX, float startY);
    /// The full-screen effect that some entries show on the first enemy; the player owns it.
    ScreenEffectPlayer* _screenEffects = nullptr;

    // ---- Taking commands (scene_stage_poses.cpp).

    /// One count of the step forward of these members: four poses, a hold, and true on the eleventh call.
    bool StepForwardPoses(const std::vector<int>& slots);
    bool StepForwardPose(int slot);
    /// Three counts braced, then the resting pose; true on the fourth call.
    bool StepGuardPose(int slot);
    /// The pose that a member settles in: weak when its hit points are low, braced after a braced command, ready
    /// while it still acts, else braced in a counter stance (where `GameState::StanceFromUnits` asks), defending or
    /// tired.
    void SetSlotState(int slot, bool active, bool braced, bool defending);
    /// Every ally that is neither weak nor fallen, and not held in its pose, stands ready again: the party's
    /// commands were taken back.
    void ReadyAllies();
    /// The poses that the menus ask for. A member that is not ready is left alone; weak, fallen and braced members
    /// keep those poses. A missing member is a script error.
    /// A ready member takes the weak or fallen pose by its hit points, else braced in its stance, else `code`.
    void RefreshMemberPose(int index, int code);
    /// Ready members who have not fallen defend (codes 48 to 64) or stand tired, unless braced in their stance.
    void SetPosesForList(const std::vector<int>& members, int code);
    /// Ready members stand weak, braced if they were, else ready, unless braced in their stance.
    void ResetPosesForList(const std::vector<int>& members);
    /// Members whose units carry a stance are marked; those in good health and of no major status stand braced.
    void MarkFlaggedMembers();

    // ---- What a heavy blow does to its targets (scene_stage_knockback.cpp).

    /// Each enemy target that the blow hit cleanly is knocked back, in the order of the list; each other one
    /// trembles. Members stay where they are.
    void PrepareTargetReactions();
    /// The enemy in `unit`'s slot trembles by 1 to 4 pixels for a while.
    void StartHitParticles(int unit);
    /// The enemy waits a moment (longer for later targets), is hurled down to the middle of the road, spins on
    /// the spot and bounces up and off the top of the screen, with a whoosh at each bounce.
    void StartKnockbackPath(int unit, int order);

    // ---- The close of a battle (scene_stage_results.cpp).

    /// Once a frame after the battle has been decided: the party runs off after an escape, or cheers and jumps after a
    /// victory. True once it is over; a defeat shows nothing.
    bool UpdateBattleResults(int outcome);
    /// The growths, the spoils, the points and what was learned, each in window 0 until the player answers.
    bool UpdateResultMessages(int outcome);
    bool StepResultPose(int slot);
    void ShowResultMessage(int slot, int type);
    /// The growth's text above the slot: a row for each of its lines and one to spare, and wide enough for its
    /// widest line, and never narrower than eight cells.
    void ShowGrowthText(int slot, std::string_view text);
    void ShowNotice(int message);
    static bool IsConfirmPressed();
    bool UpdateEscapeRun();
    bool UpdateVictoryPoses();
    bool StepVictoryJump(int slot);

    // ---- Geometry (scene_stage_geometry.cpp).

    engine::Vec2 GetPosition(const SceneValue& request, bool applyOffsets, bool liftCharacter) const;
    /// The model anchor of a side, with y upwards; zero for the party.
    engine::Vec2 GetSlotAnchorOffset(int slot, int kind, bool zeroX, bool zeroY) const;
    /// 0 width, 1 height, 2 half width, 3 half height of a figure's cell; 0 for an enemy.
    static int GetCellDimension(int slot, int kind);
    int GetSlotDimension(int slot, int kind, bool useModelRect) const;
    /// The same from the enemy's size in the master data, or in a few battles from the model that the slot shows.
    int GetSlotDimensionAlt(int slot, int kind) const;
    /// The size of the two models that those battles show in place of an enemy's picture; 0 for any other.
    int SpecialModelDimension(int slot, int kind) const;
    /// The side keyword as an anchor kind; 5 for none.
    static int ParseSideKeyword(std::string_view text);
    static bool IsSkipMode();
    /// A sound of category 0, panned by a point of the screen.
    static void PlaySound(int number, float x);
    /// The same, its pan sweeping from `startX` to `endX` over so many frames.
    static void PlaySweepSound(int number, float startX, int frames, float endX);
    /// The first point where a ray leaves the play area.
    static engine::Vec2 GetPlayAreaEdgePoint(engine::Vec2 from, engine::Vec2 direction);
    /// An offset by the slot's size for a direction keyword, or along an axis for a prefixed number such as
    /// "x-12"; (0, 0) for slot -1. Throws ScriptError for a text that is neither.
    engine::Vec2 ParseSlotOffset(int slot, std::string_view text) const;
    /// The party's figures drawn in the order of their home points' heights, the lowest in front.
    void SortSpritesByDepth();
    /// The point at `frame` on the way from `from` (reached at `first` - 1) to `to` (reached at `last`).
    static engine::Vec2 LerpByFrame(int first, int last, int frame, engine::Vec2 from, engine::Vec2 to);
    /// Puts the actor, or the target at `index`, so that its anchor of that kind stands at (x, y).
    void SetActorPosition(int kind, float x, float y);
    void SetTargetPosition(int kind, int index, float x, float y);
    /// The first actor's or first target's point, at home or where it stands, moved by its anchor of that kind.
    engine::Vec2 GetAnchorPosition(bool useActor, int kind, bool useHome) const;
    engine::Vec2 GetTargetAnchor(int kind) const { return GetAnchorPosition(false, kind, false); }
    engine::Vec2 GetActorAnchor(int kind) const { return GetAnchorPosition(true, kind, false); }
    engine::Vec2 GetTargetHomeAnchor(int kind) const { return GetAnchorPosition(false, kind, true); }
    engine::Vec2 GetActorHomeAnchor(int kind) const { return GetAnchorPosition(true, kind, true); }

    // ---- The figures' colours (scene_stage_palettes.cpp).

    /// The colours of the graphic that the slot's figure shows.
    Palette GetPaletteColors(int slot) const;
    /// What the slot's figure shows for the action being shown, among its actors or its targets: grey while turned
    /// to stone, else tinted while poisoned, else its own colours.
    Palette GetParticipantPalette(int slot, bool actors) const;
    /// Every figure shows its own colours again. Gives the number of figure slots.
    int RestoreSpritePalettes();
    /// After an action that recoloured figures (`_actorMark`): its party actors, or for a few actions its first
    /// target, show the colours the action leaves them with, and no timed blend holds them any more.
    void RestoreSlotPalettes();
    /// The colours that the slot's figure shows now, entry 0 clear. Throws ScriptError for a slot without a figure.
    Palette BuildPaletteIndexTable(int slot) const;
    /// The slot's figure shows these colours; a slot without a figure is left alone.
    void ApplySlotPalette(int slot, const Palette& colours);
    /// Entry by entry from `from` toward `to` at `t` (held to 0 to 1), each channel cut to a whole byte; entry 0 clear.
    static Palette BlendPaletteTables(const Palette& from, const Palette& to, float t);
    /// Step `step` of 30 of a member's fade to nothing, from the colours it showed at step 0 (or at the first step
    /// after a fade ended); its tint fades with it. A slot without a figure is left alone.
    void ApplyPalette(int slot, int step);
    /// The tint that stands for an effect palette on a figure whose colours a timed blend holds.
    static engine::Color GetTintColor(int palette);
    /// A member's figure in its own colours (mode 8), tinted (6) or grey (7); enemies are left alone, and so are the
    /// two members whose colours the battles with a guest's form and an escorted line keep.
    void ApplyPartyPaletteVariant(int slot, int mode);
    /// A blend of two palettes, each channel truncated; t is held to 0..1 and entry 0 is clear.
    static Palette LerpPalette(const Palette& from, const Palette& to, float t);
    /// The same for the colours only: every entry keeps `from`'s alpha, and t is not held.
    static Palette LerpPaletteKeepAlpha(const Palette& from, const Palette& to, float t);
    /// The table with one alpha for every entry but 0 and 3: 150, 200, 127 or 0 for variants 1 to 4, else 255.
    static Palette ExpandPalette(const Palette& table, int variant);

    // ---- The status marks over the slots (scene_stage_marks.cpp).

    static constexpr int kMarksPerSlot = 8;
    /// Shows mark `mark` over the slot; a mark that is already there stays.
    void AddStatusMark(int slot, int mark);
    /// Releases the slot's marks and clears their states.
    void ClearSlotMarks(int slot);
    /// Mark `mark` of the slot shows while its id is not 0.
    void SetSlotMarkId(int slot, int mark, int id);
    /// Marks 6 to 8 are the figure's colours (tinted, grey, its own); the others are mark pictures over the slot.
    void ShowSlotMark(int slot, int mark);
    void ReleaseStatusMarks();
    void DrawStatusMarks();
    /// Each target of the report shows the mark of its strongest status: a held state, a condition or a status.
    void RefreshUnitStatus(const SceneRequest& report);
    /// The colours of report entry `entry`'s figure: grey while turned to stone, else tinted while poisoned.
    void ShowStatusColours(const SceneRequest& report, std::size_t entry);

    // ---- The action being shown.

    void SetCurrent(SceneRequest* request) { _current = request; }
    bool HasCurrent() const { return _current != nullptr; }
    /// Throws ScriptError when no action is being shown.
    const SceneRequest& Current() const;
    /// A command may change what the action shows of its targets.
    SceneRequest& Current();
    /// The numbers that the action gives the member at that slot, now that its results show over the member; a slot
    /// outside the party's numbered places keeps none.
    void ShowMemberNumbers(int slot, const MemberNumbers& numbers);
    /// The numbers last shown for that place since they were last taken, once.
    std::optional<MemberNumbers> TakeShownMemberNumbers(int place);
    /// The acting unit's slot; throws ScriptError when the action has none.
    int ActorSlot() const;
    /// The first target's slot, or -1.
    int FirstTarget() const;
    /// A skill of the party on one of its own members.
    bool IsAllySkillOnAlly() const;
    /// 1, 2 or 3 for the actions whose effects choose their animation by the action's effect kind, else 0.
    static int GetActionAnimationClass(int actionId);
    /// The scope of the action's skill in its kind's table; 0 without a current action or for a kind without one.
    int GetSkillScope() const;
    /// The first target is an enemy whose unit is neither of the two special enemies.
    bool FirstTargetIsPlainEnemy() const;
    /// The actor is the enemy that fights beside the challenger.
    bool ActorIsSpecialEnemy() const;
    /// One of the effects that stand raised over the others.
    static bool IsRaisedEffect(int effect);
    /// Some material of the model draws behind the stage, so fades and flashes leave it at its own queue.
    static bool SpriteHasEntry(ModelObject& model);
    /// A fade or a flash covers the stage: the map's models that draw only in front of the stage go under it.
    static void LowerMapModels(const TileMap* map);
    /// The animation that the action's first effect kind chooses within its class; 0 without effect kinds.
    int ChooseActionAnimation() const;

    // ---- Objects in the sprite slots.

    /// A new object in the slot; the one it replaces is released.
    DisplayObject& PutSlot(int index);
    /// Null for an empty slot. Throws ScriptError outside the slots.
    DisplayObject* Slot(int index) const;
    void ReleaseSlot(int index);

    MapModel* Model(int slot) const;
    CharacterSprite* Sprite(int slot) const;
    /// The render queue of the slot's figure or model; an empty slot is left alone.
    void SetUnitRenderQueue(int slot, int queue) const;
    /// A figure's or a model's display mode: 0 as drawn, 1 mirrored, 2 upside down, 4 both. Unless `keepAlpha`, a
    /// model's shadow shows only as drawn.
    void SetSlotDisplayMode(int slot, int mode, bool keepAlpha) const;
    BattleUnit* Unit(int slot) const;
    /// The unit of member slot `member`; throws ScriptError for another slot or an empty one.
    const BattleUnit& MemberUnit(int member) const;

    /// Checks a slot that came from a script.
    static int CheckedSlot(int slot);

    // ---- What the stage shows. Commands read and write these directly.

    std::array<engine::Vec2, kSlotCount> _slotPositions{};
    std::array<glm::ivec2, kSlotCount> _slotBasePositions{};
    std::array<int, kSlotCount> _unitStates{};
    /// A member's turn: 0 as drawn, others mirror or rotate the figure.
    std::array<int, kSideSlots> _slotTurn{};
    // Pose flags of a slot that decide the pose it settles in: guarding, braced, held and defending.
    std::array<bool, kSlotCount> _slotFlagsA{};
    std::array<bool, kSlotCount> _slotFlagsB{};
    std::array<bool, kSlotCount> _slotFlagsC{};
    std::array<bool, kSlotCount> _slotFlagsD{};
    /// The members whose units carry one of the two stances.
    std::array<bool, kSideSlots> _unitMarked{};
    /// The ally slots that no ready unit held when the round's orders were given; a member who rises again is back.
    std::array<bool, kSideSlots> _absentAllySlots{};
    /// A timed blend holds the figure's colours: palette commands leave them alone and set the tint instead.
    std::array<bool, kSlotCount> _paletteBlendActive{};
    std::array<engine::Color, kSlotCount> _slotTints{};
    /// The colours a member showed when its fade began: every step rewrites what the figure shows, so each one blends
    /// from these instead.
    std::array<std::optional<Palette>, kSideSlots> _fadeStartPalettes{};
    /// The figures' hit-point states: 0 fine, 1 low, 2 down.
    std::array<int, kSlotCount> _slotConditions{};
    /// What the actions' results have shown of the members' numbers and nobody has taken yet.
    std::array<std::optional<MemberNumbers>, kPartyPlaces> _shownMemberNumbers{};
    std::array<std::unique_ptr<CharacterSprite>, kSideSlots> _characterSprites;
    std::array<std::unique_ptr<MapModel>, kSideSlots> _slotModels;
    std::array<std::unique_ptr<DisplayObject>, kSpriteSlotCount> _slots;
    /// Effects that commands show over the stage, and the bursts on the targets by their slot.
    std::array<std::unique_ptr<DisplayObject>, kSlotCount> _overlays;
    std::array<std::unique_ptr<DisplayObject>, kSlotCount> _targetBursts;
    /// Looping effects over the actor, which last until the script ends.
    std::array<std::unique_ptr<DisplayObject>, kSlotCount> _actorEffects;
    /// Places that commands keep for a slot; entry 10's offsets are the corner of the line that hides the rising
    /// first enemy.
    std::array<SceneValue, kSlotCount> _overlayPlacements{};
    /// What came of the action for a slot, drawn over it until its animation ends.
    std::array<std::unique_ptr<DisplayObject>, kSlotCount> _effectObjects;
    std::array<Tween, kSideSlots> _slotTweens;
    std::array<Tween, kSideSlots> _modelTweens;
    /// Shakes added to the slots' places only while drawing; the first enemy's also shakes the screen effect.
    std::array<RandomJitter, kSideSlots> _memberJitters;
    std::array<RandomJitter, kSideSlots> _modelJitters;
    /// A timer that the action's steps wait on.
    Tween _tween;
    std::array<std::shared_ptr<BattleUnit>, kSlotCount> _partyUnits;
    /// Whether the figures are drawn; the entrance shows them.
    bool _unitsVisible = false;
    int _unitCount = 0;
    /// Frames since the stage was set up.
    int _frameCounter = 0;
    /// The script line of the action, which the entrance also uses as its pause counter.
    int _line = 0;
    int _movingCount = 0;
    std::array<int, kSlotCount> _moveFrames{};
    bool _entranceDone = false;
    /// A party led from behind comes in short of its places and steps back into them.
    bool _altEntrance = false;
    /// The second phase of the entrance runs: the step back into the places.
    bool _entrancePhase2 = false;
    /// The guest's entrance is still to run, and the guest's figure, which stands in slot 7.
    bool _guestEntrance = false;
    std::unique_ptr<CharacterSprite> _extraMemberSprite;
    /// Counters of the leader's steps; the guest's battle starts them afresh, and the leader's step clears the first.
    std::array<int, 8> _leadCounters{};
    static constexpr int kGuestBattle = 33;
    /// The battle that shows again the party that won the challenge.
    static constexpr int kRepeatedChallengeBattle = 217;
    static constexpr int kGuestSlot = 7;
    /// The step of the closing sequence, and the slots that take part in it (-1 for one that does not).
    int _resultsStep = 0;
    bool _victoryJumping = false;
    /// Cleared once a result has been answered; a close without any still waits for one answer.
    bool _resultsNeedConfirm = true;
    /// The entry of the current list of results.
    int _resultIndex = 0;
    std::vector<int> _resultUnits;
    /// The marks over each slot, and whether each is shown.
    std::array<std::array<std::unique_ptr<DisplayObject>, kMarksPerSlot>, kSlotCount> _slotMarkSprites;
    std::array<std::array<int, kMarksPerSlot>, kSlotCount> _slotMarkIds{};
    /// A slot whose unit takes a finishing blow whitens and fades instead of falling; the first to do so in a list
    /// of scenes ends its presentation.
    std::array<bool, kSlotCount> _slotFinishingBlow{};
    bool _finishingShown = false;

    // ---- The effect camera's layers (scene_stage_captures.cpp).

    StageCaptures _captures;
    /// Some layer that lays the effect camera's picture over the stage is on.
    bool IsScreenEffectActive() const;
    /// Enemy slot `model` (0 to 9) is drawn into the effect camera instead of onto the stage this frame.
    bool RoutesThroughEffectCamera(int model) const;
    /// Each layer that is on lays the effect camera's picture over the stage; nothing while no model is routed.
    void DrawScreenEffects() const;

    // ---- Shadows behind the actor (scene_stage_silhouettes.cpp).

    StageSilhouettes _silhouettes;
    /// The shadow, and the box under it.
    void DrawSilhouette();
    /// The afterimages with their boxes, and the dark copies.
    void DrawSilhouetteSet();

    // ---- The moving layers over the stage (scene_stage_backdrop.cpp).

    /// A wave of the backdrop, as the effect draw takes it: frequency, amplitude, phase, unused.
    static constexpr int kBackdropKinds = 5;
    std::array<engine::Vec4, kBackdropKinds> _backdropWavesA{};
    std::array<engine::Vec4, kBackdropKinds> _backdropWavesB{};
    /// The kind whose models are loaded; 0 for none.
    int _backdropKind = 0;
    /// The waves' frequencies and amplitudes, by kind; their phases run on from where they stand.
    void InitWaveParams();
    /// While the layers are on and the battle names a kind, its pair of looping models: the back one waved through
    /// camera 0, the front one straight over it.
    void DrawBackdrop();

    // ---- What the stage draws for commands (scene_stage_overlays.cpp).

    /// The objects of a volley, by row and column; updated and drawn each frame.
    static constexpr int kEffectGridRows = 3;
    static constexpr int kEffectGridColumns = 6;
    std::array<std::array<std::unique_ptr<DisplayObject>, kEffectGridColumns>, kEffectGridRows> _effectGrid;
    void UpdateEffectGrid();
    /// A colour over the whole stage while set.
    bool _screenTintOn = false;
    engine::Color _screenTint{};
    void DrawScreenTint() const;
    /// The moving layers behind the stage are drawn while set.
    bool _backgroundEffectOn = false;
    std::unique_ptr<DisplayObject> _backgroundBack;
    std::unique_ptr<DisplayObject> _backgroundFront;
    void SetBackgroundEffectOn(bool on) { _backgroundEffectOn = on; }
    void ToggleBackgroundEffect() { _backgroundEffectOn = !_backgroundEffectOn; }
    void ReleaseBackgroundEffect();

private:
    bool StepEntranceMove(int slot);
    bool UpdateNormalEntrance();
    bool UpdateAltEntrance();
    /// The last member is gone to the reserve and the line stands ready.
    void LeaveForReserve();
    /// Every unit's pose once the party is in: braced in a stance, else ready.
    void SetEntranceReadyPoses();
    /// The poses of a run to the side, by the move's frame.
    void SetRunOffPose(int slot);
    /// One count of the pause once the members are home; true when it wraps.
    bool SettleCount();
    bool StepFormationJumps(int formation, bool entering);
    /// The slot's track replaced by these steps from where it stands.
    std::vector<TweenStep*> BuildSlotTrack(int slot, const std::vector<TrackStep>& steps);
    /// The swoop of the flights, shifted for a rider; a sound of category 2 at its start, or none.
    void FlyAcross(int slot, engine::Vec2 shift, int sound);

    SceneRequest* _current = nullptr;
};

}  // namespace ember
