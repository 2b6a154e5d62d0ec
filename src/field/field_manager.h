#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"
#include "storage/field_map_data.h"

namespace ember {

class CharacterSprite;
class FieldGimmick;
class FieldTouchButtons;
class TileMap;
struct MapRecord;

/// The field's small record of the battle that a touched enemy or the map starts.
struct EncounterRecord {
    std::string backgroundName;
    int groupLow = 0;
    int groupHigh = 0;
    int mapValue0 = 0;  ///< The map's two battle values.
    int mapValue1 = 0;
    bool leaderRunning = false;  ///< The party ran into it.
};

/// The steps of the field, in `FieldManager::_state`. Scripts and other modes test these numbers.
enum class FieldState {
    Walking = 0,
    Paused = 1,
    MapChangeRequested = 2,
    FadingOut = 3,
    FadingIn = 5,
    MenuOpening = 6,
    BackFromMenu = 7,
    AfterOverlayEvent = 8,
    OverlayShown = 10,
    LayerSwitchStart = 11,
    LayerSwitch = 12,
    LayerSwitchEnd = 13,
    BattleStart = 14,
};

/// A map id packs the map's number and the music that plays on arrival.
struct MapId {
    static constexpr int kNumberMask = 0x3FF;
    static constexpr int kMusicShift = 10;
    static constexpr int kMusicMask = 0x3F;
    /// This music number plays the leader's own tune.
    static constexpr int kLeaderMusic = 19;

    static constexpr int Number(int id) { return id & kNumberMask; }
    static constexpr int Music(int id) { return id >> kMusicShift & kMusicMask; }
    static constexpr int Make(int number, int music) { return number | music << kMusicShift; }
};

/// The flags of a map change.
struct MapChangeFlags {
    static constexpr int kDirectionMask = 3;
    static constexpr int kStopMusic = 0x04;  ///< With music number 0.
    static constexpr int kDropIn = 0x10;
    static constexpr int kWhite = 0x30;  ///< Both bits: through white, and never a drop-in.
};

/// A trigger number is kind * 256 + value; these kinds are the field's own, any other starts that event.
struct TriggerKind {
    static constexpr int kDestination = 16;  ///< A destination record of the map.
    static constexpr int kTableEntry = 17;   ///< An entry of the shared destination table.
    static constexpr int kKeepLine = 18;     ///< An edge's destination, keeping the leader's row or column.
    static constexpr int kOverlay = 22;
    static constexpr int kPreviousMap = 23;
    static constexpr int kSwitchDoor = 26;
    static constexpr int kUsedUp = 32;

    static constexpr int Of(int trigger) { return trigger >> 8; }
    static constexpr int ValueOf(int trigger) { return trigger & 0xFF; }
    static constexpr int Make(int kind, int value) { return kind * 256 + value; }
};

/// What a container holds: the low four bits of its content word. The kinds between start nothing.
struct ContainerContent {
    static constexpr int kItem = 0;
    static constexpr int kFirstMoney = 4;  ///< Ones; the next kinds count tens, hundreds and thousands.
    static constexpr int kLastMoney = 7;
    static constexpr int kScript = 8;  ///< The value is an event number.

    static constexpr int Of(int content) { return content & 0xF; }
};

/// The event numbers that field objects carry.
struct ObjectEvent {
    static constexpr int kNone = -1;
    static constexpr int kFirstEncounter = 6144;
    static constexpr int kFirstBattleArgument = 6400;  ///< From here on the low byte names the battle, plus one.
    static constexpr int kBlocks = 8192;               ///< Stands in the way and starts nothing.
};

/// The exploration layer: the current map, the figures on it, the camera, walking, triggers and map changes, and the
/// colours laid over it all. One exists, owned by GameMain; `Update` runs once a frame in field mode, after the event
/// scripts. Positions of figures are field pixels, 8 to a tile; a field pixel is 36 / 16 screen pixels. Each heading
/// below is a source file.
class FieldManager {
public:
    static constexpr int kFieldPixelsPerTile = 8;
    static constexpr int kFadeLength = 20;

    FieldManager();
    ~FieldManager();
    FieldManager(const FieldManager&) = delete;
    FieldManager& operator=(const FieldManager&) = delete;

    // ---- The frame.

    void Update();
    void Draw();
    /// x < 0 puts the leader in the middle of the map and keeps its facing.
    void PlaceLeader(int x, int y, int direction);
    /// 1 while an event runs.
    void SetControlDisabled(int disable);
    bool IsControlDisabled() const { return _controlDisabled != 0; }
    void ReleaseField();
    void ResetFieldFlags();
    /// 0 is the leader; null beyond the list.
    CharacterSprite* GetFieldObject(int index) const;
    int GetFieldObjectCount() const { return static_cast<int>(_objects.size()); }
    /// The objects that the map placed, the leader included; those that events create come after them.
    int GetPlacedObjectCount() const { return _objectCount; }
    CharacterSprite& GetLeader() const { return *_objects.front(); }
    /// A new figure at the end of the list, active and facing up.
    CharacterSprite& AddFieldObject(int graphic, int x, int y);
    /// Takes a figure out of the list; those behind it move down one number.
    void RemoveFieldObject(int index);
    /// The new figure takes the list place of the one at `index`, which lets go of its graphic.
    void ReplaceFieldObject(int index, std::unique_ptr<CharacterSprite> object);
    TileMap& GetTileMap() const { return *_tileMap; }
    /// The on-screen buttons and pad; events read their state.
    const FieldTouchButtons& GetTouchButtons() const { return *_touchButtons; }
    const MapRecord& GetMapRecord() const;
    /// Null when the map has no data record.
    const FieldMapData* GetMapData() const { return _mapData ? &*_mapData : nullptr; }
    FieldMapData* GetMapData() { return _mapData ? &*_mapData : nullptr; }
    EncounterRecord& GetBattleSetup() { return _battleSetup; }
    FieldState GetState() const { return _state; }
    void SetState(FieldState state) { _state = state; }
    void OpenMenu();
    /// Replaces the current gimmick; the old one gets no further update.
    void SetGimmick(std::unique_ptr<FieldGimmick> gimmick);
    FieldGimmick* GetGimmick() const { return _gimmick.get(); }
    /// A map whose arrival beam holds the map change until its gimmick is done.
    bool IsBeamArrivalMap() const;
    /// What the map just entered starts of its own, by its name; `x` is the column that the party arrived at.
    void StartMapBehaviour(int x);
    /// Once a frame in every mode: the touch buttons register themselves while the field draws them.
    void DrawControlPanel();
    /// Some maps take the menu button away for a while.
    void SetMenuButtonEnabled(bool enabled);
    /// And scripts the action button.
    void SetActionButtonEnabled(bool enabled);

    bool IsUpPressed() const;
    bool IsDownPressed() const;
    bool IsLeftPressed() const;
    bool IsRightPressed() const;
    /// Whether the direction of that `Facing` is held, by key, pad or the touch pad.
    bool IsPressedToward(int facing) const;
    bool IsActionHeld() const;
    bool IsDashActive() const;

    // ---- Map change.

    void RequestMapChange(int mapId, int x, int y, int flags);
    void ChangeMap(int mapId, int x, int y, int flags, bool fromLoad);
    void ChangeMapByRecord(int index);
    void ChangeMapByTableEntry(int index);
    void ReturnToPreviousMap(int direction);
    void CreateLeader();
    void ReleaseFieldObjects();
    void DestroyMapEffectObject();
    /// Before a load: the next map change rebuilds the figures from the progress record.
    void PrepareRestore();
    /// Writes the figures into the progress record, before a save.
    void CaptureObjects() const;

    // ---- Camera and sprite placement.

    void UpdateScroll(int targetX, int targetY);
    /// The first call holds the camera; the second lets it glide back to the leader.
    void LockCamera();
    void StartCameraOffsetMove(int dx, int dy, int frames);
    bool IsCameraOffsetMoveDone() const { return _cameraOffset.counter == _cameraOffset.length; }
    void StepCameraOffset();
    /// The scripted offset of the camera from the leader, in field pixels; y grows downwards.
    glm::ivec2 GetCameraOffset() const { return {_cameraOffset.x, _cameraOffset.y}; }
    void SetCameraOffset(int x, int y);
    void PlaceSprite(CharacterSprite& object, int order);
    void PlaceAllSprites();
    std::vector<CharacterSprite*> GetObjectsSortedByY() const;
    void UpdateObjectLayer(CharacterSprite& object);
    int GetTileLevel(int x, int y) const;
    int GetScrollX() const { return _scrollX; }
    int GetScrollY() const { return _scrollY; }

    // ---- Walking.

    void TryStep(CharacterSprite& object, int code, bool noClip, bool pushed);
    void CommitStep(CharacterSprite& object, int dx, int dy, bool facingChanged);
    bool CanEnter(const CharacterSprite& object, int x, int y, bool withObjects);
    bool CanEnterAsFloater(const CharacterSprite& object, int x, int y, bool withObjects);
    bool CheckMapBounds(const CharacterSprite& object, int x, int y);
    bool CanReachObject(const CharacterSprite& object, const CharacterSprite& other, int x, int y);
    /// The figure that `object` would meet standing on (x, y). Two figures meet where their bodies would: each is
    /// drawn about two tiles wide and three rows tall, feet on its own row, so they meet within a column of the
    /// other's footprint when either stands on the other's row or on one of the `kBodyRows` rows above it. A figure
    /// that draws nothing (its footprint no wider than its tile) meets one only on the tiles of the other's footprint.
    CharacterSprite* FindObjectAt(const CharacterSprite& object, int x, int y);
    static constexpr int kBodyRows = 2;
    static int GetAheadX(const CharacterSprite& object, int n);
    static int GetAheadY(const CharacterSprite& object, int n);
    bool IsSpecialFloorAhead(const CharacterSprite& object) const;
    static int GetSlideVariant(std::uint32_t flags);
    void UpdateLeaderDistances();
    void UpdateObjectMotion(CharacterSprite& object);

    // ---- Triggers.

    void UpdateObjectTriggers(CharacterSprite& object);
    void CheckStepTriggers(CharacterSprite& object);
    bool RunPendingTrigger();
    bool TriggerObject(CharacterSprite& object, bool byLanding);
    bool CheckAhead(CharacterSprite& object);
    bool CheckAheadFacing(CharacterSprite& object);
    /// The figure that a check from `object` reaches one tile past the empty tile (x, y) ahead of it.
    CharacterSprite* FindFigureBeyond(const CharacterSprite& object, int x, int y);
    void CheckBlockedTouch(CharacterSprite& object);
    void OpenContainer(int x, int y);
    static void SetEventArgumentBytes(int n);
    void OpenSwitchDoor();
    void CheckTileEventChange(CharacterSprite& object, std::uint32_t newFlags, std::uint32_t oldFlags);
    void RestoreEdgeLinks();
    void SetTriggersSuspended(bool suspended) { _triggersSuspended = suspended; }
    bool AreTriggersSuspended() const { return _triggersSuspended; }
    /// A script has the figure meet the party: the battle starts in the next frame.
    void StartEncounterWith(CharacterSprite& object, int argument);
    /// The facing that the figure that turned to the leader keeps once the event is over.
    void KeepFacedDirection(int direction) { _facedObjectDirection = direction; }

    // ---- Colours.

    void SetFieldColour(int r, int g, int b);
    void SetFieldColourMode(int mode) { _colourMode = mode; }
    void SetMapColour(int r, int g, int b);
    void SetMapColourPending(bool pending) { _mapColourPending = pending; }
    void StartMapTintFade(int r, int g, int b, int frames, int layer);
    void StartMapTintFadeBack(int frames, int layer);
    bool IsMapTintFadeDone() const { return _mapTint.counter == _mapTint.length; }
    void StartObjectTintFade(int r, int g, int b, int frames, std::string_view name);
    void StartObjectTintFadeBack(int frames, std::string_view name);
    bool IsObjectTintFadeDone() const { return _objectTint.counter == _objectTint.length; }
    void StartCaptureEffect(float ax, float ay, float az, float bx, float by, float bz);
    void StopCaptureEffect();

    // Scripts reach these directly.
    int _shakeX = 0;
    int _shakeY = 0;
    bool _scrollFrozen = false;
    bool _fadeOnChange = true;
    /// The chest that the player opened last, for the script that hands out its contents; all zero before any.
    std::array<int, 6> _openedContainer{};
    bool _containerOpened = false;
    bool _fadeInOnly = false;       ///< The screen is black already: the change only fades in.
    bool _whiteTransition = false;  ///< The change fades through white.
    bool _walkEnabled = true;
    bool _touchButtonsShown = true;
    int _leaderGraphic = 0;
    std::uint8_t _edgeBlockBits = 0;  ///< Bit 0 top, 1 bottom, 2 left, 3 right: that walk-off exit is closed.
    int _previousMapId = 0;
    int _previousX = 0;
    int _previousY = 0;
    int _previousDirection = 0;

private:
    /// Field pixels to screen pixels, rounded down.
    static int ToScreen(int fieldPixels) { return fieldPixels * 36 >> 4; }
    /// Puts a figure `dx`, `dy` field pixels from the camera. Both it and the map's scroll are rounded to screen pixels
    /// from the map's origin, so that a figure standing on the ground keeps its place on it while the camera moves.
    void SetScreenPlace(CharacterSprite& object, int dx, int dy) const;
    /// The tile map's view follows the camera, with the shake and the parallax.
    void ScrollTileMap();
    /// The upper floors of the two-floor map that show where the leader stands.
    void ShowFloorsAround(int x, int y);

    /// A colour that goes from one value to another over some frames.
    struct TintFade {
        engine::Color from = engine::kWhite;
        engine::Color to = engine::kWhite;
        bool active = false;
        int counter = 0;
        int length = 0;
    };

    struct CameraOffsetMove {
        int x = 0;
        int y = 0;
        int targetX = 0;
        int targetY = 0;
        int startX = 0;
        int startY = 0;
        int counter = 0;
        int length = 0;
    };

    struct CaptureMotion {
        std::array<float, 3> a{};
        std::array<float, 3> b{};
        std::array<float, 4> rectA{};
        std::array<float, 4> rectB{};
    };

    // The frame.
    void UpdateControl();
    /// Touched names the button that finger 0 touches, or finger 1 when finger 0 touches none.
    void UpdateWalkingInput(std::string_view touched);
    void UpdateScripted();
    void UpdatePauseMessage();
    void UpdateFadingOut();
    void UpdateAfterOverlayEvent();
    bool UpdateBattleStart();
    void DrawBounds() const;
    /// Updates the gimmick, and lets it go once it has finished.
    void StepGimmick();
    void CheckLeaderHalfHidden();

    // Map change.
    void PlaceMapObjects();
    void RestoreSavedObjects();
    void AppendSavedObjects();
    void ResumeSavedScripts();
    void PlaceContainers();
    void ApplyEdgeLinkLines();
    void PlayArrivalMusic(int mapId, int flags);
    void ApplyMapPlacementFix();
    void RequestDestination(const MapQuad& destination);
    /// An entry that the shared table lacks requests nothing, and gives false.
    bool RequestTableEntry(int index);
    void RequestPreviousMap(int direction);
    /// A destination one step off the tile that the leader left the previous map from. The numbers of the step are
    /// not its direction: 0 steps down, 1 left, 2 right and 3 up, and the leader arrives facing that way.
    MapQuad PreviousMapTarget(int direction) const;

    // Triggers.
    void RunFloor(CharacterSprite& object, std::uint32_t flags);
    void CheckSightTrigger(CharacterSprite& object);
    void RunEventRecord(CharacterSprite& leader);
    /// A check of the cell ahead that starts a story event when the leader stands beside it: true when it did.
    bool CheckEventCell(const CharacterSprite& leader, int x, int y);
    void RunEdgeLink(CharacterSprite& leader);
    /// Remembers how the object faced; unless told not to, or it keeps its direction, it turns to the leader.
    void FaceLeader(CharacterSprite& object, bool mayTurn);
    bool TriggerEncounter(CharacterSprite& object);

    // Colours.
    void StepMapTintFade();
    void StepObjectTintFade();
    void DrawCaptureEffect();

    std::uint32_t FlagsAt(int x, int y) const;
    bool IsFrozen() const;

    std::unique_ptr<TileMap> _tileMap;
    std::vector<std::unique_ptr<CharacterSprite>> _objects;  ///< The leader first.
    std::unique_ptr<FieldTouchButtons> _touchButtons;
    std::unique_ptr<FieldGimmick> _gimmick;

    int _scrollX = 0;
    int _scrollY = 0;
    std::optional<FieldMapData> _mapData;
    int _mapNumber = 0;  ///< In the list of all maps.

    glm::ivec2 _spriteBase{-12, 6};  ///< Screen pixels added to every figure.
    glm::ivec2 _viewOffset{4, 5};    ///< Field pixels added to the scroll, and screen pixels to every figure.
    bool _skipMotionOnce = false;
    engine::Color _fieldColour{0, 0, 0, 1};
    int _colourMode = 0;
    bool _actionQueued = false;
    int _controlDisabled = 0;
    EncounterRecord _battleSetup;
    int _objectCount = 0;
    int _layerSwitchCountdown = 0;

    bool _cameraLocked = false;
    bool _cameraReturning = false;
    int _lockX = 0;
    int _lockY = 0;
    CameraOffsetMove _cameraOffset;
    int _parallaxX = 0;
    int _parallaxY = 0;

    CharacterSprite* _facedObject = nullptr;
    int _facedObjectDirection = 0;
    CharacterSprite* _encounterObject = nullptr;
    int _encounterArgument = 0;
    bool _triggersSuspended = false;

    int _areaBits = 0;
    bool _noClip = false;
    bool _leaderRunning = false;
    int _lastDrawnFrame = -1;
    bool _restoring = false;

    bool _captureEffectOn = false;
    CaptureMotion _capture;
    bool _mapColourPending = false;
    engine::Color _mapColour{0, 0, 0, 1};
    TintFade _mapTint;
    int _mapTintLayer = -1;
    TintFade _objectTint;
    std::string _objectTintName;

    bool _stepTriggerArmed = false;
    /// The way the leader was pressed when a wall in front turned the step aside, until it steps or turns again.
    int _leaderTurnedAsideFrom = -1;
    /// Set while the leader takes a step the player pressed; scripted and floor steps leave no pressed way.
    bool _leaderStepPressed = false;
    FieldState _state = FieldState::Walking;
    int _pendingMapId = 0;
    int _pendingX = 0;
    int _pendingY = 0;
    int _pendingFlags = 0;
    std::array<std::int16_t, 8> _longJumpProfile{};
    std::array<std::int16_t, 8> _shortJumpProfile{};
    int _pendingTrigger = 0;
    int _jumpKind = 0;  ///< kLongJump or kShortJump while a jump lasts.
    bool _ignoreNextAction = false;
    /// The `Facing` held, against the leader's own, as the party arrived, or -1. The key that walked the party in
    /// through a door that faces it round would walk it straight back out, so it moves nobody until it is let go.
    int _heldAgainstArrival = -1;
};

}  // namespace ember
