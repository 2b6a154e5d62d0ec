// FieldObjectScriptRunner: turning, walking, roaming, pixel moves, jumps, the camera pan, speed and pass-through.

#include <algorithm>
#include <cmath>

#include "core/game_main.h"
#include "core/util/game_util.h"
#include "field/field_manager.h"
#include "field/objects/field_object_script_runner.h"
#include "render/sprites/character_sprite.h"

namespace ember {
namespace {

// Lies outside the rows of kDeltas, so a caller has to test for it before using a direction as an
// index.
constexpr int kNoDirection = -1;
// The position of a word is its direction number, 0 to 3. The rows of kDeltas and the pose tables
// below follow the same order, so none of them can be rearranged alone.
constexpr std::array<std::string_view, 4> kDirectionWords{"up", "down", "left", "right"};
constexpr std::array<std::string_view, 4> kDiagonalWords{"upleft", "upright", "downleft", "downright"};
// The numbers are rows of kDeltas: "ne" is 5, which is one tile right and one tile up.
constexpr std::array<std::pair<std::string_view, int>, 8> kSlantWords{
    {{"ne", 5}, {"upright", 5}, {"se", 7}, {"downright", 7}, {"nw", 4}, {"upleft", 4}, {"sw", 6}, {"downleft", 6}}};
// Tile steps by direction number: 0 to 3 are the straight ones, 4 to 7 the diagonals. Rows count
// downwards, so up is -1.
constexpr std::array<std::pair<int, int>, 8> kDeltas{
    {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};

/// The vertical offsets of a hop in place and of a drop, frame by frame.
constexpr std::array<int, 7> kHopOffsets{4, 8, 10, 11, 10, 8, 4};
/// The poses that a hop shows from its fourth frame, by facing.
constexpr std::array<int, 4> kBouncePoses{1, 5, 8, 11};
/// The first pose of a jump by direction; the second hop of a pair shows the next pose.
constexpr std::array<int, 4> kJumpPoses{1, 4, 7, 10};
constexpr std::array<int, 4> kSmallJumpPoses{0, 3, 6, 9};
constexpr int kSmallJumperKind = 81;
constexpr int kStillJumperKind = 89;
constexpr int kSlidingWalkerKind = 120;
constexpr int kFlapPose = 50;
// Set on a figure while WalkToTile runs with markWalk, and cleared at both of that method's ends.
constexpr int kWalkXFlag = 0x200;
constexpr int kUpperLayer = 64;
constexpr int kLowerLayer = 128;
constexpr int kDropQueue = 2650;

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The base is added to the position in the table: "left" with base 0 gives 2, and "downleft" with
// base 4 gives 6. Upper and lower case are treated alike.
int WordIndex(std::string_view word, const std::array<std::string_view, 4>& words, int base) {
    const std::string lower = Lower(word);
    const auto found = std::ranges::find(words, lower);
    return found != words.end() ? base + static_cast<int>(found - words.begin()) : kNoDirection;
}

int DirectionWord(std::string_view word) {
    return WordIndex(word, kDirectionWords, 0);
}

int DiagonalWord(std::string_view word) {
    return WordIndex(word, kDiagonalWords, 4);
}

/// A count that the table must hold as a decimal integer; anything else counts as 0.
int StrictCount(std::string_view text) {
    return FieldObjectScriptRunner::ParseStrictInt(text).value_or(0);
}

}  // namespace

// Turns the figure on the first update, then waits if a second argument asks for it. An unknown
// word turns it to the direction last used. A wait of 1 or less is left out, and the number is not
// halved as it is in Rest.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::Face(bool keep) {
    if (_waitCounter >= 0) {
        return CountedWait();
    }
    if (const int direction = DirectionWord(FirstPart(0)); direction != kNoDirection) {
        _direction = direction;
    }
    if (keep) {
        SetFacingAndKeep(_direction);
    } else {
        SetFacing(_direction);
    }
    if (FirstPart(1).empty()) {
        return Outcome::Continues;
    }
    const int frames = NumberArg(1);
    return frames > 1 ? StartCountedWait(frames) : Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdFacePlayer() {
    SetFacing(DirectionToPlayer());
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdTurnRight() {
    TurnRight();
    SetFacing(_direction);
    _waitCounter = -1;
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdTurnLeft() {
    TurnLeft();
    SetFacing(_direction);
    _waitCounter = -1;
    return Outcome::Continues;
}

// Walks in straight legs, one axis at a time, and works out the remaining distance again before
// each leg. With rowsFirst a figure at (3, 5) bound for (6, 2) goes up 3 and then right 3. With
// toPlayer the leader's tile is read anew for each leg, so the walk follows a moving leader. It
// ends when both distances are 0.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::WalkToTile(bool rowsFirst, bool toPlayer, bool quiet,
                                                                     bool markWalk) {
    if (!IsObjectAvailable()) {
        _waitCounter = -1;
        // An unavailable object may also be one that does not exist, so HasObject is asked before
        // the flag is touched.
        if (markWalk && HasObject()) {
            Object()._flags &= ~kWalkXFlag;
        }
        return Outcome::Continues;
    }
    CharacterSprite& object = Object();
    if (_waitCounter >= 0) {
        // Reaching the end of a leg only clears the counter. The line still waits, and the next
        // update either starts another leg or finds that the target is reached.
        if (IsObjectIdle()) {
            _waitCounter = -1;
        }
        return Outcome::Waits;
    }
    const CharacterSprite& player = GameMain::Field().GetLeader();
    const int targetX = toPlayer ? player._tileX : NumberArg(0);
    const int targetY = toPlayer ? player._tileY : NumberArg(1);
    const int dx = targetX - object._tileX;
    const int dy = targetY - object._tileY;
    if (dx == 0 && dy == 0) {
        _waitCounter = -1;
        if (markWalk) {
            object._flags &= ~kWalkXFlag;
        }
        return Outcome::Continues;
    }
    // With rowsFirst the rows are walked until dy is 0; otherwise the columns come first and the
    // rows follow once dx is 0.
    const bool vertical = rowsFirst ? dy != 0 : dx == 0;
    const int direction = vertical ? (dy > 0 ? Facing::kDown : Facing::kUp) : (dx > 0 ? Facing::kRight : Facing::kLeft);
    const int distance = vertical ? std::abs(dy) : std::abs(dx);
    if (markWalk) {
        object._drawOffsetY = 0;
        object._flags |= kWalkXFlag;
    }
    if (quiet) {
        // The sight range is not put back at the end of the walk; CmdProximity can set it again.
        object._sightRange = 0;
    }
    StartObjectStep(direction, distance, _passThrough, StepMode::kPlain);
    return StartCountedWait(1);
}

// One walk in one direction, with the tile count in the second argument. An unknown direction word
// repeats the direction last used, and a count below 1 skips the line. Unlike WalkToTile it goes
// on in the same update in which the figure is found idle.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::WalkDistance(bool diagonal, int kind) {
    if (!IsObjectAvailable()) {
        _waitCounter = -1;
        return Outcome::Continues;
    }
    if (_waitCounter >= 0) {
        if (IsObjectIdle()) {
            _waitCounter = -1;
            return Outcome::Continues;
        }
        return Outcome::Waits;
    }
    const int tiles = NumberArg(1);
    if (tiles < 1) {
        return Outcome::Continues;
    }
    if (const int direction = diagonal ? DiagonalWord(FirstPart(0)) : DirectionWord(FirstPart(0));
        direction != kNoDirection) {
        _direction = direction;
    }
    StartObjectStep(_direction, tiles, _passThrough, kind);
    // This kind gets a motion update at once on diagonal walks, in addition to those of the field.
    if (diagonal && Object()._fileNumber == kSlidingWalkerKind) {
        GameMain::Field().UpdateObjectMotion(Object());
    }
    return StartCountedWait(1);
}

// Speed and the fast mark are set again on every update of the walk, since this runs before
// WalkDistance looks at its wait. Both outlast the walk; CmdPaceNormal resets them.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdWalkFast() {
    if (IsObjectAvailable()) {
        SetObjectSpeed(2);
        Object()._fast = true;
    }
    return WalkDistance(false, StepMode::kPlain);
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdWalkFwd() {
    if (!IsObjectAvailable()) {
        _waitCounter = -1;
        return Outcome::Continues;
    }
    const int tiles = NumberArg(0);
    if (_waitCounter >= 0) {
        if (IsObjectIdle()) {
            _waitCounter = -1;
            return Outcome::Continues;
        }
        --_waitCounter;
        return Outcome::Waits;
    }
    if (tiles <= 0) {
        return Outcome::Continues;
    }
    _direction = Object()._facing;
    const int speed = Object().GetStepPixels();
    // An estimate of the walk's length at 8 pixels a tile: 3 tiles at 2 pixels an update give 12.
    // A figure with no speed gets 0 instead of a division by zero. The line is finished when the
    // figure is idle, even if the count has not run out.
    _waitCounter = speed == 0 ? 0 : 8 * tiles / speed;
    StartObjectStep(_direction, tiles, _passThrough, StepMode::kPlain);
    return Outcome::Waits;
}

// One random walk, waited for in two stages: first the counter runs down, then _moving has to be
// false. The delay gives the step time to begin before _moving is trusted as a sign of its end.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::RoamWalk(Roam roam) {
    constexpr int kDefaultTiles = 10;
    constexpr int kSettleFrames = 8;
    if (!IsObjectAvailable()) {
        _waitCounter = -1;
        return Outcome::Continues;
    }
    if (_waitCounter >= 0) {
        if (_waitCounter >= 1) {
            --_waitCounter;
            return Outcome::Waits;
        }
        if (Object()._moving) {
            return Outcome::Waits;
        }
        _waitCounter = -1;
        return Outcome::Continues;
    }
    const int most = Arg(0).empty() ? kDefaultTiles : NumberArg(0);
    if (most <= 0) {
        return Outcome::Continues;
    }
    switch (roam) {
        case Roam::Once:
            _direction = ChooseWanderDirection();
            break;
        case Roam::Flee:
            _direction = ChooseFleeDirection();
            break;
        case Roam::Horizontal:
            // Right follows left in the numbering, so adding 0 or 1 gives one of the two; for
            // Vertical the same draw gives up or down.
            _direction = GameUtil::RandomRange(0, 2) + Facing::kLeft;
            break;
        case Roam::Vertical:
            _direction = GameUtil::RandomRange(0, 2);
            break;
        case Roam::Any:
            _direction = GameUtil::RandomRange(0, 255) % 4;
            break;
    }
    // The draw starts at 0 for Any and at 1 for the others, so after the added 1 the shortest walk
    // is one tile for Any and two for the rest.
    const int tiles = roam == Roam::Any ? GameUtil::RandomRange(0, most) + 1 : GameUtil::RandomRange(1, most) + 1;
    // Pass-through is given as false, so a roaming figure does not use the runner's _passThrough
    // setting as the scripted walks do.
    StartObjectStep(_direction, tiles, false, StepMode::kPlain);
    return StartCountedWait(kSettleFrames);
}

// Here the counter holds the walks still to be made, not updates: it goes down only when the
// figure stands still and a new walk is started. At 0 the line still waits for the last walk to
// finish.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdRoamTurns() {
    constexpr int kDefaultTurns = 30;
    if (!IsObjectAvailable()) {
        _waitCounter = -1;
        return Outcome::Continues;
    }
    if (_waitCounter < 0) {
        if (Arg(0).empty()) {
            return StartCountedWait(kDefaultTurns);
        }
        const int turns = NumberArg(1);
        return turns >= 1 ? StartCountedWait(turns) : Outcome::Continues;
    }
    if (_waitCounter != 0) {
        if (!Object()._moving) {
            --_waitCounter;
            _direction = ChooseWanderDirection();
            StartObjectStep(_direction, GameUtil::RandomRange(1, NumberArg(0)) + 1, false, StepMode::kPlain);
        }
        return Outcome::Waits;
    }
    if (Object()._moving) {
        return Outcome::Waits;
    }
    _waitCounter = -1;
    return Outcome::Continues;
}

// Starts a long walk, waits for the counter and then for the figure to be idle, and returns
// Repeats so that the same line starts afresh. The roaming therefore has no end of its own; it
// passes on only if the figure is unavailable or the length is 0 or less.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::RoamLoop(bool turn) {
    constexpr int kLoopTiles = 16;
    if (!IsObjectAvailable()) {
        _waitCounter = -1;
        return Outcome::Continues;
    }
    if (_waitCounter < 0) {
        int frames = turn ? 30 : 32;
        if (!(turn ? Arg(0).empty() : FirstPart(0).empty())) {
            frames = NumberArg(0);
        }
        if (frames <= 0) {
            return Outcome::Continues;
        }
        // Halved as in Rest: the default of 32 gives 16 updates.
        _waitCounter = frames / 2;
        if (turn) {
            int direction = _direction;
            // Draws until the direction differs from the last one. The cap of 64 draws keeps a
            // figure with only one way to go from hanging the game; it then keeps its direction.
            for (int draw = 0; draw < 64 && direction == _direction; ++draw) {
                direction = ChooseWanderDirection();
            }
            _direction = direction;
        } else {
            _direction = GameUtil::RandomRange(0, 255) % 4;
        }
        StartObjectStep(_direction, kLoopTiles, false, StepMode::kPlain);
        return Outcome::Waits;
    }
    if (_waitCounter > 0) {
        --_waitCounter;
        return Outcome::Waits;
    }
    if (IsObjectIdle()) {
        _waitCounter = -1;
        return Outcome::Repeats;
    }
    return Outcome::Waits;
}

// The first call reads the arguments into _push, and no pixel moves until the next one, when
// StepPush takes over. The kinds differ in where they read the direction and in what an unknown
// word does: Diagonal keeps the last direction, while the other worded kinds fall back to 0.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::PixelMove(PushKind kind) {
    if (_push.active) {
        return StepPush(kind);
    }
    CharacterSprite& object = Object();
    switch (kind) {
        case PushKind::Tested:
        case PushKind::Flap: {
            _push.done = 0;
            const int direction = DirectionWord(FirstPart(0));
            _push.direction = direction == kNoDirection ? 0 : direction;
            // Only the first tile is tested, and only once, at the start. A blocked move is
            // skipped as a whole; a pass-through figure or an unknown word goes untested.
            if (kind == PushKind::Tested && direction != kNoDirection && !object.IsPassThrough()) {
                const auto [dx, dy] = kDeltas[static_cast<std::size_t>(direction)];
                if (!GameMain::Field().CanEnter(object, object._tileX + dx, object._tileY + dy, true)) {
                    return Outcome::Continues;
                }
            }
            _push.total = StrictCount(Arg(1));
            break;
        }
        case PushKind::Diagonal:
            // Counted afresh: a count left over from the last move would never meet the new total.
            _push.done = 0;
            if (const int direction = DiagonalWord(FirstPart(0)); direction != kNoDirection) {
                _push.direction = direction;
            }
            _push.total = StrictCount(Arg(1));
            break;
        case PushKind::Slant: {
            _push.done = 0;
            const std::string word = Lower(FirstPart(0));
            const auto found =
                std::ranges::find(kSlantWords, std::string_view(word), &std::pair<std::string_view, int>::first);
            // Direction 0 is not a diagonal, so StepPush counts the tiles of an unknown word
            // without moving the figure.
            _push.direction = found != kSlantWords.end() ? found->second : 0;
            _push.total = StrictCount(Arg(1));
            break;
        }
        case PushKind::Numbered:
            // Waits for an earlier move to settle, so the new speed does not apply to a step that
            // is half done.
            if (!object.IsOnTile()) {
                return Outcome::Waits;
            }
            _push.total = StrictCount(Arg(0));
            _push.done = 0;
            _push.direction = StrictCount(Arg(1));
            SetObjectSpeed(StrictCount(Arg(2)));
            break;
    }
    _push.active = true;
    return Outcome::Waits;
}

// The tile position jumps ahead by one tile and the pixels then glide after it. While they do,
// _push.moving holds back the next tile and the figure is inactive. A total of 0 moves no tile and
// ends once the pixels lie on the grid.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::StepPush(PushKind kind) {
    CharacterSprite& object = Object();
    const bool diagonalKind = kind == PushKind::Diagonal || kind == PushKind::Slant;
    if (!_push.moving && _push.done != _push.total) {
        const int direction = _push.direction;
        // Straight kinds accept only the directions 0 to 3 and diagonal kinds only 4 to 7. Any
        // other number is counted without a change of tile, so the move still comes to its end.
        const bool moves = direction >= 0 && direction < 8 && (diagonalKind ? direction >= 4 : direction < 4);
        if (moves) {
            const auto [dx, dy] = kDeltas[static_cast<std::size_t>(direction)];
            object._tileX += dx;
            object._tileY += dy;
        }
        ++_push.done;
    }
    const int speed = object.GetStepPixels();
    const auto glide = [&](int& pixel, int tile) {
        const int target = tile * FieldManager::kFieldPixelsPerTile;
        if (pixel == target) {
            return;
        }
        _push.moving = true;
        object._active = false;
        const int step = pixel < target && !object._moving ? speed : -speed;
        // A step that would pass the target lands on it, whatever the speed.
        pixel = step > 0 ? std::min(pixel + step, target) : std::max(pixel + step, target);
    };
    glide(object._pixelX, object._tileX);
    glide(object._pixelY, object._tileY);
    if (object._pixelX % FieldManager::kFieldPixelsPerTile == 0 &&
        object._pixelY % FieldManager::kFieldPixelsPerTile == 0) {
        object._active = true;
        _push.moving = false;
        if (kind == PushKind::Flap) {
            // The wings change once for each tile reached: pose 50 first, then 51, then 50 again.
            object.SetPose(object._poseOverride && object._pose == kFlapPose ? kFlapPose + 1 : kFlapPose);
        }
        if (_push.done == _push.total) {
            _push.active = false;
            return Outcome::Continues;
        }
    }
    return Outcome::Waits;
}

// The counter holds the hops still to land. A single normal hop takes its ten arc steps in updates
// 1 to 10, lands in update 11 and lets the script go on in update 12. With more hops, the update
// that lands one also starts the next, whose first step follows an update later.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::Jump(bool forward, bool quick) {
    if (!IsObjectAvailable()) {
        _waitCounter = -1;
        return Outcome::Continues;
    }
    if (_waitCounter < 0) {
        // A forward jump has no direction word, so its hop count is the first argument instead of
        // the second.
        const int hops = NumberArg(forward ? 0 : 1);
        if (hops <= 0) {
            return Outcome::Continues;
        }
        _waitCounter = hops;
        if (forward) {
            _direction = Object()._facing;
        } else if (const int direction = DirectionWord(FirstPart(0)); direction != kNoDirection) {
            _direction = direction;
        }
        StartArc(_direction, hops, quick);
        StepArc();
        return Outcome::Waits;
    }
    if (_waitCounter == 0) {
        _waitCounter = -1;
        return Outcome::Continues;
    }
    if (_arc.frame >= _arc.length) {
        LandArc();
        --_waitCounter;
        Object().ClearPose();
        if (_waitCounter >= 1) {
            StartArc(_direction, _waitCounter, quick);
        }
        return Outcome::Waits;
    }
    StepArc();
    return Outcome::Waits;
}

// Sets the pose, the flight's length and its speeds. The figures are matched to each other: when
// pixels start on a tile, a normal hop covers three tiles and a quick one two, in each of the four
// directions. Changing a speed, the gravity or the length alone changes the landing tile.
void FieldObjectScriptRunner::StartArc(int direction, int remaining, bool quick) {
    CharacterSprite& object = Object();
    if (direction >= 0 && direction < 4) {
        const auto& poses = object._fileNumber == kSmallJumperKind ? kSmallJumpPoses : kJumpPoses;
        const int base = object._fileNumber == kStillJumperKind ? 0 : poses[static_cast<std::size_t>(direction)];
        // Two hops to the right show pose 10 for the first, with 2 remaining, and 11 for the
        // second, with 1 remaining.
        object.SetPose(base + remaining % 2);
    }
    _arc.length = quick ? 5 : 10;
    const float d = quick ? 2.5f : 1.5f;
    const float e = quick ? 3.0f : 1.5f;
    switch (direction) {
        case Facing::kUp:
            _arc.vx = 0;
            _arc.vy = -4;
            _arc.gravity = 0.3f;
            break;
        case Facing::kDown:
            _arc.vx = 0;
            _arc.vy = -1;
            _arc.gravity = 0.4f * e;
            break;
        case Facing::kLeft:
            // To the side a normal hop moves 2.25 pixels in each of 10 steps, 22.5 in all; a quick
            // one moves 3.75 in each of 5 steps, 18.75 in all. The gravity brings the height back
            // to within two pixels of the start.
            _arc.vx = -1.5f * d;
            _arc.vy = -5;
            _arc.gravity = 0.6f * e;
            break;
        case Facing::kRight:
            _arc.vx = 1.5f * d;
            _arc.vy = -5;
            _arc.gravity = 0.6f * e;
            break;
        default:
            break;
    }
    _arc.frame = 0;
    _arc.x = static_cast<float>(object._pixelX);
    _arc.y = static_cast<float>(object._pixelY);
    object._facing = direction;
}

void FieldObjectScriptRunner::StepArc() {
    CharacterSprite& object = Object();
    // Gravity is added before the position moves, so the first step already uses the changed
    // speed; the distances in StartArc depend on this order.
    _arc.vy += _arc.gravity;
    _arc.x += _arc.vx;
    _arc.y += _arc.vy;
    object._airborne = true;
    // The exact position stays in _arc and only a whole-number copy goes to the figure. Adding to
    // the pixels themselves would lose the fraction at each step.
    object._pixelX = static_cast<int>(std::trunc(_arc.x));
    object._pixelY = static_cast<int>(std::trunc(_arc.y));
    ++_arc.frame;
}

void FieldObjectScriptRunner::LandArc() {
    CharacterSprite& object = Object();
    object._airborne = false;
    // Adding half a tile rounds to the nearest one: a normal hop right from pixel 80 ends at
    // 102.5, and 106 / 8 gives tile 13, three on from tile 10.
    object.SetTilePosition(static_cast<int>(std::trunc(_arc.x + 4)) / 8, static_cast<int>(std::trunc(_arc.y + 4)) / 8);
}

// The first update only prepares the hop and the next seven run through the offsets. The last one
// is replaced by 0 within the same update, so the figure ends on the ground.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdBounce() {
    CharacterSprite& object = Object();
    if (!_bounceActive) {
        _bounceFrame = 0;
        const std::optional<int> pose = ParseStrictInt(Arg(0));
        const int facing = object._facing;
        // A number in the argument is the pose to show, and -1 asks for none. Without one the
        // facing decides, with pose 3 for a facing outside the table.
        _bouncePose = pose ? *pose : (facing >= 0 && facing < 4 ? kBouncePoses[static_cast<std::size_t>(facing)] : 3);
        _bounceActive = true;
        return Outcome::Waits;
    }
    if (_bounceFrame == 3 && _bouncePose != -1) {
        object.SetPose(_bouncePose);
    }
    object._drawOffsetY = kHopOffsets[static_cast<std::size_t>(_bounceFrame)];
    if (++_bounceFrame >= std::ssize(kHopOffsets)) {
        object._drawOffsetY = 0;
        _bounceActive = false;
        return Outcome::Continues;
    }
    return Outcome::Waits;
}

// Lets a figure on the upper layer drop by one tile while the hop offsets play. If the layer bit
// is missing, or the leader could not enter either of the two tiles below, the line is passed
// over. It borrows _bounceFrame from CmdBounce but is timed by _waitCounter, not _bounceActive.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdDropDown() {
    CharacterSprite& object = Object();
    if (_waitCounter == -1) {
        FieldManager& field = GameMain::Field();
        CharacterSprite& player = field.GetLeader();
        if ((object._heightLayer & kUpperLayer) == 0 ||
            !field.CanEnter(player, object._tileX, object._tileY + 1, true) ||
            !field.CanEnter(player, object._tileX, object._tileY + 2, true)) {
            return Outcome::NextFrame;
        }
        _waitCounter = 1;
        _bounceFrame = 0;
        object.StartStep(Facing::kDown, 1, false, StepMode::kKeepFacing);
        return Outcome::Waits;
    }
    if (_waitCounter != 1) {
        return Outcome::NextFrame;
    }
    object._drawOffsetY = kHopOffsets[static_cast<std::size_t>(_bounceFrame)];
    ++_bounceFrame;
    // The queue changes once the fourth offset, the highest, has been set, so the second half of
    // the drop is drawn at another depth.
    if (_bounceFrame == 4) {
        object.SetRenderQueue(kDropQueue);
    }
    if (_bounceFrame == std::ssize(kHopOffsets)) {
        object._drawOffsetY = 0;
        _waitCounter = -1;
        // Replaces the whole value, which also removes the upper layer bit; a further drop would
        // be refused.
        object._heightLayer = kLowerLayer;
        return Outcome::NextFrame;
    }
    return Outcome::Waits;
}

// Moves the camera offset at the pace of the figure's own steps: 2 tiles are 16 pixels, which take
// 8 frames at 2 pixels each. An unknown direction starts no move but still sets the wait.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdPan() {
    FieldManager& field = GameMain::Field();
    if (_waitCounter >= 0) {
        if (field.IsCameraOffsetMoveDone()) {
            _waitCounter = -1;
            return Outcome::Continues;
        }
        return Outcome::Waits;
    }
    const int pixels = 8 * NumberArg(1);
    if (pixels <= 0) {
        return Outcome::Continues;
    }
    const int speed = Object().GetStepPixels();
    const int frames = speed == 0 ? 0 : pixels / speed;
    switch (DirectionWord(FirstPart(0))) {
        case Facing::kUp:
            field.StartCameraOffsetMove(0, -pixels, frames);
            break;
        case Facing::kDown:
            field.StartCameraOffsetMove(0, pixels, frames);
            break;
        case Facing::kLeft:
            field.StartCameraOffsetMove(-pixels, 0, frames);
            break;
        case Facing::kRight:
            field.StartCameraOffsetMove(pixels, 0, frames);
            break;
        default:
            break;
    }
    return StartCountedWait(1);
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdSpeed() {
    SetObjectSpeed(NumberArg(0));
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdFaster() {
    SetObjectSpeed(Object().GetSpeed() + 1);
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdSlower() {
    SetObjectSpeed(Object().GetSpeed() - 1);
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdPaceNormal() {
    SetObjectSpeed(1);
    Object()._fast = false;
    return Outcome::NextFrame;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdPlace() {
    PlaceObjectOnTile(NumberArg(0), NumberArg(1));
    return Outcome::Continues;
}

// The setting is kept twice: the runner's copy goes into the steps of the scripted walks, and the
// figure's own is what PixelMove asks for. Setting only one would make the two ways of moving
// disagree.
void FieldObjectScriptRunner::SetPassThrough(bool passThrough) {
    _passThrough = passThrough;
    if (passThrough) {
        Object().SetPassThrough(true);
    } else {
        Object().ClearPassThrough();
    }
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdPassOn() {
    SetPassThrough(true);
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdPassOff() {
    SetPassThrough(false);
    return Outcome::Continues;
}

// Accepts ON and OFF in any case. Any other word leaves the setting as it is and ends the runner's
// work for this frame.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdPass() {
    std::string word(Arg(0));
    std::ranges::transform(word, word.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (word == "ON") {
        return CmdPassOn();
    }
    if (word == "OFF") {
        return CmdPassOff();
    }
    return Outcome::NextFrame;
}

}  // namespace ember
