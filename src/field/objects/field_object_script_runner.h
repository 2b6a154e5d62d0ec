#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ember {

class CharacterSprite;

/// The rows of the field objects' scripts: a name or label, a keyword and four arguments.
using ObjectScriptRow = std::array<std::string, 6>;

/// Runs the little script of one field object: its walks, turns, waits, poses, sounds and appearances. The event
/// scripts keep one runner for each object number and run them all once a frame after their own step. A script begins
/// at the row that carries its name and runs down the table until a command ends or replaces it. Each command ends in
/// one of four ways (`Outcome`); one that must wait keeps its progress in `_waitCounter`, whose -1 means "not started".
/// The commands are three source files: this core, the movements and the rest.
class FieldObjectScriptRunner {
public:
    static constexpr int kLinesPerFrame = 200;
    static constexpr int kNotFound = 10000;  ///< What `FindLabel` gives for a label that is nowhere.
    /// Script names are this prefix and the script number in three hexadecimal digits.
    static constexpr std::string_view kScriptPrefix = "obj";

    FieldObjectScriptRunner(int objectNumber, const std::vector<ObjectScriptRow>& table,
                            const std::unordered_map<std::string, int>& index);

    void Reset();
    void Stop() { Reset(); }
    /// Binds the script of that name, and gives the object its number. An unknown name stops the runner.
    void BindObjectByName(std::string_view name);
    /// Binds the script of the object's own movement script number.
    void BindObjectScript(int scriptNumber);
    static std::string ScriptName(int scriptNumber);
    void Run();

    bool IsFinished() const;
    bool IsWalking() const;
    bool IsResting() const;
    /// Active, and at one of the commands that keep its figure standing where it is.
    bool IsIdle() const;
    bool IsActive() const { return _active; }
    void RestartAtMark();
    int GetLine() const { return _line; }
    void StartAtLine(int line);
    void SetRunsDuringEvents(bool value);
    void SetHeldByEvent(bool held) { _heldByEvent = held; }
    /// The walks that the runner starts, and its figure, pass through whatever is in the way; off clears every
    /// pass-through flag of the figure.
    void SetPassThrough(bool passThrough);
    bool PassesThrough() const { return _passThrough; }
    const std::string& GetCommand() const { return _command; }

    int FindScriptRow(std::string_view name) const;
    static int ParseIntArg(std::string_view text);
    /// A number that the table must hold as a bare decimal integer, an optional minus and digits only; none for any
    /// other text, blanks, a plus sign and an empty text included.
    static std::optional<int> ParseStrictInt(std::string_view text);
    /// Forgets a split in progress, so that the next map may start one.
    static void EndSplits() { _splitRunning = false; }

    // Shared by the commands.
    bool HasObject() const;
    bool IsObjectAvailable() const;
    static CharacterSprite* GetObjectOrNull(int number);
    CharacterSprite& Object() const;
    void StartObjectStep(int direction, int count, bool passThrough, int kind);
    bool IsObjectIdle() const;
    void SetFacing(int direction);
    void SetFacingAndKeep(int direction);
    void PlaceObjectOnTile(int x, int y);
    void SetObjectSpeed(int variant);
    void SetObjectRemoved(bool removed);
    int DirectionToPlayer() const;
    int ChooseWanderDirection() const;
    int ChooseFleeDirection() const;
    void TurnRight();
    void TurnLeft();
    int FindLabel(std::string_view label) const;
    void StepArc();
    void LandArc();

    /// The arc of a jump that an event moves the object along; see `StepArc`.
    struct Arc {
        float x = 0;
        float y = 0;
        float vx = 0;
        float vy = 0;
        float gravity = 0;
        int length = 0;
        int frame = 0;
    };
    Arc _arc;

private:
    /// How a command leaves its line: the next line runs now or in the next frame, or this line runs again.
    enum class Outcome { NextFrame, Continues, Waits, Repeats };
    using Command = Outcome (FieldObjectScriptRunner::*)();
    struct CommandRow {
        std::string_view keyword;
        Command command;
    };
    static const std::unordered_map<std::string_view, Command>& CommandTable();

    /// A pixel move of the object, tile by tile.
    struct Push {
        bool active = false;
        bool moving = false;
        int done = 0;
        int total = 0;
        int direction = 0;
    };

    Outcome Execute(std::string_view keyword);
    const std::string& Arg(int index) const { return _args[static_cast<std::size_t>(index)]; }
    /// The text of an argument before its first ';'.
    std::string_view FirstPart(int index) const;
    int NumberArg(int index) const { return ParseIntArg(FirstPart(index)); }
    Outcome CountedWait();
    Outcome StartCountedWait(int frames);

    // Movement (field_object_movement.cpp).
    Outcome Face(bool keep);
    Outcome CmdFace() { return Face(false); }
    Outcome CmdFaceHold() { return Face(true); }
    Outcome CmdFacePlayer();
    Outcome CmdTurnRight();
    Outcome CmdTurnLeft();
    Outcome WalkToTile(bool rowsFirst, bool toPlayer, bool quiet, bool markWalk);
    Outcome CmdWalk() { return WalkToTile(true, false, false, false); }
    Outcome CmdWalkX() { return WalkToTile(false, false, false, true); }
    Outcome CmdWalkPlayer() { return WalkToTile(true, true, false, false); }
    Outcome CmdWalkPlayerQuiet() { return WalkToTile(true, true, true, false); }
    Outcome CmdWalkPlayerX() { return WalkToTile(false, true, false, false); }
    Outcome WalkDistance(bool diagonal, int kind);
    Outcome CmdWalkDir() { return WalkDistance(false, 0); }
    Outcome CmdWalkDiag() { return WalkDistance(true, 0); }
    Outcome CmdWalkSlope() { return WalkDistance(true, 1); }
    Outcome CmdWalkFast();
    Outcome CmdWalkFwd();
    enum class Roam { Once, Flee, Horizontal, Vertical, Any };
    Outcome RoamWalk(Roam roam);
    Outcome CmdRoamOnce() { return RoamWalk(Roam::Once); }
    Outcome CmdRoamFlee() { return RoamWalk(Roam::Flee); }
    Outcome CmdRoamH() { return RoamWalk(Roam::Horizontal); }
    Outcome CmdRoamV() { return RoamWalk(Roam::Vertical); }
    Outcome CmdRoamAny() { return RoamWalk(Roam::Any); }
    Outcome CmdRoamTurns();
    Outcome RoamLoop(bool turn);
    Outcome CmdRoamLoop() { return RoamLoop(false); }
    Outcome CmdRoamLoopTurn() { return RoamLoop(true); }
    enum class PushKind { Tested, Flap, Diagonal, Slant, Numbered };
    Outcome PixelMove(PushKind kind);
    Outcome CmdMove() { return PixelMove(PushKind::Tested); }
    Outcome CmdMoveFlap() { return PixelMove(PushKind::Flap); }
    Outcome CmdMoveDiag() { return PixelMove(PushKind::Diagonal); }
    Outcome CmdMoveSlant() { return PixelMove(PushKind::Slant); }
    Outcome CmdMoveNum() { return PixelMove(PushKind::Numbered); }
    Outcome StepPush(PushKind kind);
    Outcome Jump(bool forward, bool quick);
    Outcome CmdJumpDir() { return Jump(false, false); }
    Outcome CmdJumpQuick() { return Jump(false, true); }
    Outcome CmdJumpFwd() { return Jump(true, false); }
    Outcome CmdJumpFwdQuick() { return Jump(true, true); }
    void StartArc(int direction, int remaining, bool quick);
    Outcome CmdBounce();
    Outcome CmdDropDown();
    Outcome CmdPan();
    Outcome CmdSpeed();
    Outcome CmdFaster();
    Outcome CmdSlower();
    Outcome CmdPaceNormal();
    Outcome CmdPlace();
    Outcome CmdPassOn();
    Outcome CmdPassOff();
    Outcome CmdPass();

    // Waits, poses, appearance, sound and flow (field_object_commands.cpp).
    Outcome Rest(bool stamp);
    Outcome CmdRest() { return Rest(false); }
    Outcome CmdStamp() { return Rest(true); }
    Outcome CmdIdle();
    Outcome CmdPose();
    Outcome PoseAnimation(bool wobble);
    Outcome CmdNod() { return PoseAnimation(false); }
    Outcome CmdWobble() { return PoseAnimation(true); }
    Outcome CmdFidget();
    Outcome CmdSplit();
    bool MaySplit(const CharacterSprite& object) const;
    /// Where a split's partner comes from when the list is full: a removed figure of the same kind, or -1.
    static int FindIdlePartner(const CharacterSprite& object);
    CharacterSprite* PlacePartner(const CharacterSprite& object);
    Outcome CmdLayer();
    Outcome CmdOnTop();
    Outcome CmdLayerAuto();
    Outcome CmdAlpha();
    Outcome CmdGraphic();
    Outcome CmdAltFrames();
    Outcome CmdHover();
    Outcome Presence(bool removed);
    Outcome CmdAppear() { return Presence(false); }
    Outcome CmdVanish() { return Presence(true); }
    Outcome CmdRemove();
    Outcome CmdProximity();
    Outcome CmdArmEvent();
    Outcome CmdAreaCheck();
    Outcome CmdToggleTriggers();
    Outcome CmdLockCamera();
    Outcome Sound(bool music);
    Outcome CmdMusic() { return Sound(true); }
    Outcome CmdSound() { return Sound(false); }
    Outcome CmdMapObject();
    Outcome CmdGoto();
    Outcome CmdMark();
    Outcome CmdChain();
    Outcome CmdEvent();
    Outcome CmdEnd();

    const int _objectNumber;
    const std::vector<ObjectScriptRow>& _table;
    const std::unordered_map<std::string, int>& _index;

    bool _active = false;
    bool _justBound = false;  ///< Until the next run, the runner counts as neither finished nor resting.
    /// Counts the bindings and stops, so that a command can tell that it replaced the runner's own script.
    unsigned _bindings = 0;
    int _scriptStart = 0;
    int _line = 0;
    bool _advance = false;
    bool _yield = false;
    std::string _command;
    std::array<std::string, 4> _args;
    int _waitCounter = -1;
    int _fidgetFrames = 0;
    bool _heldByEvent = false;  ///< The running event holds the object still.
    int _mark = 0;
    bool _passThrough = false;  ///< Walks that the runner starts pass through whatever is in the way.
    int _direction = 0;
    Push _push;
    bool _bounceActive = false;
    int _bounceFrame = 0;
    int _bouncePose = -1;
    int _fidgetRow = 0;
    int _fidgetHold = 0;
    int _splitPartner = -1;

    /// One split at a time in the whole field.
    static inline bool _splitRunning = false;
};

}  // namespace ember
