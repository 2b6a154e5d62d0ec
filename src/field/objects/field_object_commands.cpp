// FieldObjectScriptRunner: waits, poses, appearance, presence, triggers, sound, map objects and the flow commands.

#include <algorithm>

#include "core/game_main.h"
#include "core/util/game_util.h"
#include "core/util/math_util.h"
#include "core/util/parse.h"
#include "field/field_manager.h"
#include "field/objects/field_object_script_runner.h"
#include "field/tilemap/tile_map.h"
#include "render/screen_manager.h"
#include "render/sprites/character_sprite.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "sound/sound_cues.h"
#include "sound/sound_names.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

constexpr std::array<int, 3> kIdleFrames{40, 90, 150};
// The pose tables are indexed by facing, 0 to 3, and read through PoseByFacing. A figure with
// facing 1 therefore nods with the poses 5, 3 and 5.
constexpr std::array<int, 4> kNodOuterPoses{2, 5, 8, 11};
constexpr std::array<int, 4> kNodMiddlePoses{0, 3, 6, 9};
constexpr std::array<int, 4> kWobbleOuterPoses{3, 7, 13, 15};
constexpr std::array<int, 4> kWobbleMiddlePoses{2, 6, 12, 14};
constexpr int kFidgetRestPose = 30;
constexpr SoundCue kFidgetSound = cues::Cursor;
constexpr int kOnTopQueue = 4990;
constexpr int kWobbleQueue = 2580;
constexpr int kSpecialDrawingClass = 48;
constexpr int kAltFramesKind = 97;
constexpr int kAltFrameOffset = 3;
constexpr int kSplitPartnerGraphic = 85;
// MaySplit compares this with the number of unsuspended figures of the kind, the splitting one
// among them. Nine may therefore become ten, while ten refuse to split.
constexpr int kSplitLimit = 10;
constexpr int kCrowdedSplitLimit = 19;
/// The one map on which more figures of a kind may split.
constexpr std::string_view kCrowdedSplitMap = "maps/special/hall_of_echoes";
// MaySplit and PlacePartner both test this limit and have to agree: below it a partner is created,
// and at it an idle figure of the same kind must be found instead.
constexpr int kObjectListLimit = 32;

/// The maps on which `areacheck` watches a rectangle of tiles, bounds included.
struct WatchedArea {
    std::string_view map;
    int left;
    int right;
    int top;
    int bottom;
};
constexpr std::array<WatchedArea, 4> kWatchedAreas{{{"maps/special/watch_court", 20, 28, 36, 44},
                                                    {"maps/special/watch_yard", 27, 35, 55, 63},
                                                    {"maps/special/watch_gate", 10, 18, 14, 22},
                                                    {"maps/special/watch_hall", 20, 28, 35, 43}}};
constexpr int kWatchedEvent = 6385;

constexpr int kPoseKindThatContinues = 120;
constexpr char kHexMarker = '$';
constexpr char kLinkOpen = '<';
constexpr char kLinkClose = '>';

struct LayerWord {
    std::string_view word;
    int queue;
};
// The digits here are words, not queue numbers: "2" selects queue 2890. CmdLayer parses a word as
// a number only if it is missing from this table.
constexpr std::array<LayerWord, 5> kLayerWords{{{"0", 2590}, {"1", 2790}, {"2", 2890}, {"3", 9999}, {"bottom", 0}}};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 may have.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A facing outside 0 to 3 gives pose 0 instead of reading past the table.
int PoseByFacing(const std::array<int, 4>& poses, int facing) {
    return facing >= 0 && facing < 4 ? poses[static_cast<std::size_t>(facing)] : 0;
}

}  // namespace

// The wait test comes first, so the pose flags and step state are set just once, on the update
// that starts the line. With stamp the figure is set to step in place; without it that flag is
// cleared and its motion is reset.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::Rest(bool stamp) {
    if (_waitCounter >= 0) {
        return CountedWait();
    }
    CharacterSprite& object = Object();
    if (stamp) {
        object._flags |= SpriteFlags::kStepsInPlace;
        object._stepDirection = CharacterSprite::kNoStep;
        object._stepCount = 0;
    } else {
        object._flags &= ~SpriteFlags::kStepsInPlace;
        object.ResetMotion();
    }
    const int frames = NumberArg(0);
    // The argument is halved before the wait starts, so 40 asks for a wait of 20. An argument
    // below 1 still changes the figure's state but does not hold the script.
    return frames < 1 ? Outcome::Continues : StartCountedWait(frames / 2);
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdIdle() {
    if (_waitCounter >= 0) {
        return CountedWait();
    }
    // The draw has to stay within 0 to 2, the indexes of the table. As the value is halved below,
    // the waits asked for are 20, 45 or 75.
    const int frames = kIdleFrames[static_cast<std::size_t>(GameUtil::RandomRange(0, 3))];
    Object()._motionType = 1;
    return frames < 1 ? Outcome::Continues : StartCountedWait(frames / 2);
}

// Sets a pose and normally holds the line for a short wait. A negative pose number changes
// nothing, and a figure that has gone away ends the line with the counter put back to -1, so that
// the next line does not take it for a running wait.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdPose() {
    if (_waitCounter >= 0) {
        return CountedWait();
    }
    const int pose = NumberArg(0);
    if (pose < 0) {
        return Outcome::Continues;
    }
    CharacterSprite* object = GetObjectOrNull(_objectNumber);
    if (object == nullptr) {
        _waitCounter = -1;
        return Outcome::Continues;
    }
    object->SetPose(pose);
    // This one kind goes straight on to the next line, so several commands can take effect in the
    // same update; the others wait first.
    return object->_fileNumber == kPoseKindThatContinues ? Outcome::Continues : StartCountedWait(1);
}

// Runs on the wait counter: the outer pose at -1, the middle one at 5, the outer one again at 10,
// and the end at 15. The line holds the script for sixteen updates and releases it on the
// seventeenth. The figure's facing is read at each change, so a turn in between selects another
// column of the tables.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::PoseAnimation(bool wobble) {
    CharacterSprite* object = GetObjectOrNull(_objectNumber);
    if (object == nullptr) {
        return Outcome::NextFrame;
    }
    const auto& outer = wobble ? kWobbleOuterPoses : kNodOuterPoses;
    const auto& middle = wobble ? kWobbleMiddlePoses : kNodMiddlePoses;
    if (wobble && object->_kind == kSpecialDrawingClass) {
        // The queue is pinned before it is set, on each update of the wobble, so the figure stays
        // at this depth until the end of the animation.
        object->_fixedQueue = true;
        object->SetRenderQueue(kWobbleQueue);
    }
    if (_waitCounter == -1 || _waitCounter == 10) {
        object->SetPose(PoseByFacing(outer, object->_facing));
    } else if (_waitCounter == 5) {
        object->SetPose(PoseByFacing(middle, object->_facing));
    } else if (_waitCounter == 15) {
        _waitCounter = -1;
        if (wobble) {
            FieldManager& field = GameMain::Field();
            // The pins are released on every figure in the list, so one that CmdLayer or CmdOnTop
            // has set on another figure ends here as well.
            for (int i = 0; i < field.GetFieldObjectCount(); ++i) {
                field.GetFieldObject(i)->_fixedQueue = false;
            }
        }
        return Outcome::Continues;
    }
    ++_waitCounter;
    return Outcome::Waits;
}

// Plays rounds of poses. A round draws a row and a hold time, shows the five poses of the row,
// then rests in pose 30 for the drawn number of updates. _waitCounter is the position in the
// round, while _fidgetFrames counts across rounds against the optional limit. Suspending the
// figure ends the command and clears both.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdFidget() {
    CharacterSprite* object = GetObjectOrNull(_objectNumber);
    if (object == nullptr) {
        return Outcome::NextFrame;
    }
    if (object->_suspended) {
        _waitCounter = -1;
        _fidgetFrames = 0;
        return Outcome::Continues;
    }
    // Without an argument the limit is -1 and the rounds go on until the figure is suspended. The
    // limit can cut a round short, as it is tested on each update. A limit of 0 still plays one
    // update.
    const int limit = FirstPart(0).empty() ? -1 : NumberArg(0);
    if (_waitCounter < 0) {
        _fidgetRow = GameUtil::RandomRange(1, 6);
        _fidgetHold = GameUtil::RandomRange(5, 30);
        object->SetPose(5 * _fidgetRow);
        AudioManager::PlaySe(kFidgetSound);
        _waitCounter = 0;
    } else {
        const int step = ++_waitCounter;
        // Row 2 starts in pose 10 and shows 11, 12, 13 and 14 at the steps 2, 4, 6 and 8. Odd
        // steps keep the pose that is set.
        if (step % 2 == 0 && step <= 9) {
            object->SetPose(5 * _fidgetRow + step / 2);
        } else if (step >= 10) {
            object->SetPose(kFidgetRestPose);
            // The old value is compared, so a hold of 5 rests for the five steps 10 to 14. The
            // counter then returns to -1, and the next update draws a new row.
            if (_fidgetHold-- <= 1) {
                _fidgetRow = 0;
                _fidgetHold = 0;
                _waitCounter = -1;
            }
        }
    }
    ++_fidgetFrames;
    if (limit < 0 || _fidgetFrames < limit) {
        return Outcome::Waits;
    }
    _waitCounter = -1;
    _fidgetFrames = 0;
    return Outcome::Continues;
}

// One figure becomes two, timed by _waitCounter from -1 to 60. The figure changes poses on its own
// tile up to 30; at 40 the pair stands to the right and left of that tile; at 60 both are active
// again and the partner is given the figure's script. A refused split passes on to the next line
// without a wait.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdSplit() {
    CharacterSprite* object = GetObjectOrNull(_objectNumber);
    if (object == nullptr) {
        return Outcome::Continues;
    }
    // MaySplit is asked only before the start. Once the split runs, _splitRunning is set and
    // MaySplit would refuse the very split that is under way.
    if (!object->_splitting && !MaySplit(*object)) {
        return Outcome::Continues;
    }
    CharacterSprite* partner = GetObjectOrNull(_splitPartner);
    switch (_waitCounter) {
        case -1:
            object->SetPose(1);
            object->_active = false;
            object->_splitting = true;
            _splitRunning = true;
            break;
        case 5:
        case 15:
            object->SetPose(0);
            break;
        case 10:
            object->SetPose(1);
            break;
        case 20:
            object->SetPose(2);
            break;
        case 30:
            object->SetPose(3);
            break;
        case 40:
            // The partner has to be placed before the figure moves, as its tile is worked out from
            // the figure's. From tile 12 the partner goes to 13 and the figure to 11; in the other
            // order the partner would land on 12.
            partner = PlacePartner(*object);
            if (partner != nullptr) {
                partner->SetPose(4);
            }
            object->SetTilePosition(object->_tileX - 1, object->_tileY);
            object->SetPose(4);
            break;
        case 50:
            for (CharacterSprite* figure : {object, partner}) {
                if (figure != nullptr) {
                    figure->SetPose(5);
                    figure->_active = false;
                }
            }
            break;
        case 60:
            for (CharacterSprite* figure : {object, partner}) {
                if (figure != nullptr) {
                    figure->SetPose(1);
                    figure->_active = true;
                }
            }
            object->_splitting = false;
            _splitRunning = false;
            if (partner != nullptr) {
                // The partner walks by the splitting figure's own script: its object number and the script's
                // number, low byte first, go to the work values that the binding command reads.
                EventScriptEngine& events = GameMain::Events();
                std::array<int, TextLineTables::kLocalValueCount>& work = events.Tables().WorkValues();
                work[0] = _splitPartner - 1;
                // A script number of 300 is passed as 44 and 1, since 300 is 1 * 256 + 44.
                work[1] = object->_motionType & 0xFF;
                work[2] = object->_motionType >> 8;
                events.ExecuteCommand("RunObjectScript");
            }
            // Both are reset so that a later split starts at its first stage and does not pick up
            // this partner.
            _splitPartner = -1;
            _waitCounter = -1;
            return Outcome::Continues;
        default:
            break;
    }
    ++_waitCounter;
    return Outcome::Waits;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdLayer() {
    CharacterSprite& object = Object();
    const std::string word = Lower(FirstPart(0));
    if (word == "auto") {
        // Queue 0 also takes the figure off the above-the-map queue, so the field places it again next frame.
        object._fixedQueue = false;
        object.SetRenderQueue(0);
        return Outcome::Continues;
    }
    const auto found = std::ranges::find(kLayerWords, std::string_view(word), &LayerWord::word);
    object._fixedQueue = true;
    // A word outside the table is read as the queue number itself, so "2700" asks for queue 2700.
    // The word "bottom" sets queue 0 as "auto" does, but keeps it pinned.
    object.SetRenderQueue(found != kLayerWords.end() ? found->queue : ParseIntArg(word));
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdOnTop() {
    Object()._fixedQueue = true;
    Object().SetRenderQueue(kOnTopQueue);
    return Outcome::Continues;
}

// Lifts the pin and leaves the current queue as it is, whereas the word "auto" of CmdLayer also
// sets the queue to 0.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdLayerAuto() {
    Object()._fixedQueue = false;
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdAlpha() {
    // The script gives a percentage: 50 becomes an alpha of 0.5.
    Object().SetAlpha(static_cast<float>(NumberArg(0)) / 100.0f);
    return Outcome::NextFrame;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdGraphic() {
    Object().ChangeGraphic(NumberArg(0));
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdAltFrames() {
    if (Object()._fileNumber == kAltFramesKind) {
        Object()._animationBase = kAltFrameOffset;
    }
    return Outcome::Continues;
}

// The word "stop" also puts the animation base back to 0, which undoes the offset of CmdAltFrames.
// Any other argument, or none, starts the hover and leaves the base alone.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdHover() {
    CharacterSprite& object = Object();
    if (FirstPart(0) == "stop") {
        object._kind = 0;
        object._animationBase = 0;
        object._flags &= ~SpriteFlags::kDoubleStep;
    } else {
        object._kind = SpriteKind::kFloating;
        object._flags |= SpriteFlags::kDoubleStep;
    }
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::Presence(bool removed) {
    SetObjectRemoved(removed);
    // Written on each call, so hiding or showing a figure without "keep" takes back an earlier
    // "keep".
    Object()._runsWhileRemoved = Lower(FirstPart(0)) == "keep";
    return Outcome::Continues;
}

// Stops the figure and this runner, then takes the figure off the field. The writes to the figure
// come before RemoveFieldObject, and the reference is not used after it. The result is Waits, so
// the script does not step on to another line.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdRemove() {
    CharacterSprite& object = Object();
    object._active = false;
    object._suspended = true;
    object._runsWhileRemoved = false;
    object.ResetMotion();
    _active = false;
    GameMain::Field().RemoveFieldObject(_objectNumber);
    return Outcome::Waits;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdProximity() {
    Object()._sightRange = NumberArg(0);
    return Outcome::Continues;
}

// The first kind gets its event number whatever it had before. The second has it replaced only if
// it is kBlocks, so a number given by the map survives, but its attribute byte is set either way.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdArmEvent() {
    constexpr int kEncounterKind = 56;
    constexpr int kDoorKind = 128;
    CharacterSprite& object = Object();
    if (object._fileNumber == kEncounterKind) {
        object._eventNumber = 6399;
    } else if (object._fileNumber == kDoorKind) {
        if (object._eventNumber == ObjectEvent::kBlocks) {
            object._eventNumber = 6431;
        }
        object._attributeByte = 64;
    }
    return Outcome::Continues;
}

// Sets the figure's event number afresh on each run: kBlocks first, then the watched event if the
// leader stands inside the rectangle of the current map. In that case the script also restarts at
// its mark. On a map outside the table the figure is left with kBlocks.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdAreaCheck() {
    if (const int delta = FindLabel(Arg(0)); delta != kNotFound) {
        _mark = _line + delta;
    }
    const std::string_view map = GameMain::GetTileMap().mapName;
    const auto area = std::ranges::find(kWatchedAreas, map, &WatchedArea::map);
    Object()._eventNumber = ObjectEvent::kBlocks;
    if (area == kWatchedAreas.end()) {
        return Outcome::Continues;
    }
    const CharacterSprite& player = GameMain::Field().GetLeader();
    if (MathUtil::InRange(player._tileX, area->left, area->right) &&
        MathUtil::InRange(player._tileY, area->top, area->bottom)) {
        Object()._eventNumber = kWatchedEvent;
        RestartAtMark();
    }
    return Outcome::Continues;
}

// A split needs all of these: no split running, an unsuspended figure, room under the limit for
// its kind, a possible partner, and free tiles on both sides. Both sides are tested because the
// pair ends up one tile left and one tile right of the starting tile.
bool FieldObjectScriptRunner::MaySplit(const CharacterSprite& object) const {
    FieldManager& field = GameMain::Field();
    int sameKind = 0;
    // The count starts at 1, so the first entry of the list is not looked at; FindIdlePartner does
    // the same.
    for (int i = 1; i < field.GetFieldObjectCount(); ++i) {
        const CharacterSprite& other = *field.GetFieldObject(i);
        sameKind += other._fileNumber == object._fileNumber && !other._suspended ? 1 : 0;
    }
    const int limit = GameMain::GetTileMap().mapName == kCrowdedSplitMap ? kCrowdedSplitLimit : kSplitLimit;
    // A full list with nobody to stand in would leave the split without its partner: it is refused.
    const bool partnerPossible = field.GetFieldObjectCount() < kObjectListLimit || FindIdlePartner(object) >= 0;
    return !_splitRunning && !object._suspended && sameKind < limit && partnerPossible &&
           field.CanEnter(object, object._tileX - 1, object._tileY, true) &&
           field.CanEnter(object, object._tileX + 1, object._tileY, true);
}

// A figure can be reused only if it shares the file number and is both inactive and suspended. The
// first match is taken, and -1 means that there is none.
int FieldObjectScriptRunner::FindIdlePartner(const CharacterSprite& object) {
    FieldManager& field = GameMain::Field();
    for (int i = 1; i < field.GetFieldObjectCount(); ++i) {
        const CharacterSprite& other = *field.GetFieldObject(i);
        if (other._fileNumber == object._fileNumber && !other._active && other._suspended) {
            return i;
        }
    }
    return -1;
}

// Puts the partner on the tile to the right, either as a new figure or, when the list is full, as
// a reused one. _splitPartner keeps its list index for the later stages of CmdSplit. A null result
// means that nobody could be found, which CmdSplit allows for by going on with one figure.
CharacterSprite* FieldObjectScriptRunner::PlacePartner(const CharacterSprite& object) {
    FieldManager& field = GameMain::Field();
    if (field.GetFieldObjectCount() < kObjectListLimit) {
        // Made as an event makes a figure, so that it is numbered as the map's own figures are and a touch hands its
        // event this figure.
        GameMain::Events().CreateFieldObject(kSplitPartnerGraphic, Facing::kUp, object._tileX + 1, object._tileY, {},
                                             false);
        // This relies on the new figure being the last of the list, as does the index stored
        // below.
        CharacterSprite& clone = *field.GetFieldObject(field.GetFieldObjectCount() - 1);
        clone.SetSpeed(object.GetSpeed());
        clone._eventNumber = object._eventNumber;
        clone._flags = object._flags;
        clone._heightLayer = object._heightLayer;
        // It keeps graphic 85's sheet but draws its poses from the figure's frames.
        clone._frameSet = object._frameSet;
        clone._attributeByte = object._attributeByte;
        _splitPartner = field.GetFieldObjectCount() - 1;
        return &clone;
    }
    _splitPartner = FindIdlePartner(object);
    CharacterSprite* partner = GetObjectOrNull(_splitPartner);
    if (partner != nullptr) {
        // A reused figure is only moved, turned and woken. Unlike a new one it keeps its own
        // speed, event number and flags.
        partner->SetTilePosition(object._tileX + 1, object._tileY);
        partner->SetFacing(Facing::kUp);
        partner->_suspended = false;
    }
    return partner;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdToggleTriggers() {
    FieldManager& field = GameMain::Field();
    field.SetTriggersSuspended(!field.AreTriggersSuspended());
    return Outcome::NextFrame;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdLockCamera() {
    GameMain::Field().LockCamera();
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::Sound(bool music) {
    // The lowered copy serves only to recognise the stop words; the sound's name is passed on in
    // the case it was written in.
    const std::string word = Lower(Arg(0));
    if (word == "stop" || word == "silence") {
        if (music) {
            AudioManager::StopBgm();
        } else {
            AudioManager::StopAllSe();
        }
    } else if (music) {
        AudioManager::PlayBgm(SoundNames::Scripted(Arg(0)));
    } else {
        AudioManager::PlaySe(SoundNames::Scripted(Arg(0)));
    }
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdMapObject() {
    // The words are the runs between spaces: the first says what to do, the second names the objects, and any
    // further words are not read.
    std::vector<std::string> words = Split(Arg(0), ' ');
    // Repeated spaces leave empty parts behind, and these would shift the name away from index 1.
    std::erase_if(words, [](const std::string& part) { return part.empty(); });
    if (words.size() < 2) {
        return Outcome::NextFrame;
    }
    const std::string word = Lower(words[0]);
    const std::string& name = words[1];
    if (word == "appear" || word == "vanish") {
        GameMain::SetTileMapObject(name, word == "appear" ? 1 : 0);
    } else if (word == "move") {
        // The distances must be written as decimal integers; with either one not, nothing moves.
        const std::optional<int> dx = ParseStrictInt(Arg(1));
        const std::optional<int> dy = ParseStrictInt(Arg(2));
        if (dx && dy) {
            GameMain::FindTileMapObject(name, *dx, *dy);
        }
    }
    return Outcome::NextFrame;
}

// Moves the script to the label and returns Repeats, so the target line itself runs next rather
// than the one after it. With an unknown label the script goes on below this line.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdGoto() {
    const int delta = FindLabel(Arg(0));
    if (delta == kNotFound) {
        return Outcome::Continues;
    }
    _line += delta;
    return Outcome::Repeats;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdMark() {
    if (const int delta = FindLabel(Arg(0)); delta != kNotFound) {
        _mark = _line + delta;
    }
    return Outcome::Continues;
}

FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdChain() {
    const std::string& reference = Arg(0);
    if (reference.size() >= 5) {
        // The name is built from single characters of the reference: "abcde" gives the prefix,
        // then "e", then "bc". Character 4 keeps its case, the other two are lowered. A text
        // shorter than five characters binds nothing, which also keeps these reads inside the
        // string.
        BindObjectByName(fmt::format("{}{}{}", kScriptPrefix, reference[4], Lower(reference.substr(1, 2))));
    }
    return Outcome::Continues;
}

// The text takes one of four ways: a name in angle brackets jumps to that event, a battle word
// starts an encounter, a door word changes the map behind a fade, and the rest is run as an event
// command.
FieldObjectScriptRunner::Outcome FieldObjectScriptRunner::CmdEvent() {
    constexpr int kFadeLength = 20;
    EventScriptEngine& engine = GameMain::Events();
    FieldManager& field = GameMain::Field();
    std::string text(FirstPart(0));
    if (text.starts_with(kLinkOpen)) {
        // For "<abc>" the closing mark is at 4, so three characters are taken: "abc". With no
        // closing mark the rest of the text is the name.
        const std::string name = text.substr(1, text.find(kLinkClose) - 1);
        const int row = engine.FindScript(name);
        if (row < 0) {
            // An event that is not there must not start at row -1.
            return Outcome::NextFrame;
        }
        GameMain::EnterEventMode();
        engine.JumpTo(name, row);
        engine._lineDone = 0;
        return Outcome::NextFrame;
    }
    int value = 0;
    // Two characters must follow the marker: "$1A" passes "1A" to the parser, while "$1" leaves
    // the value at 0.
    if (const std::size_t marker = text.find(kHexMarker); marker != std::string::npos && marker + 2 < text.size()) {
        value = EventScriptEngine::ParseHexArgument(text.substr(marker + 1, 2));
    }
    // The words are found in any case; any other text runs as the event keyword it spells, which has its case.
    const std::string keyword = text;
    text = Lower(text);
    if (text.find("fight") != std::string::npos) {
        text = "encounter";
    } else if (text.find("ambush") != std::string::npos) {
        text = "eventencounter";
    } else if (text.find("door") != std::string::npos) {
        text = "exit";
    }
    if (text == "eventencounter" || text == "encounter") {
        CharacterSprite& object = Object();
        // An ambush stores its number on the figure and starts the encounter with 0. A plain
        // encounter passes the number directly and leaves the figure's event number as it was.
        if (text == "eventencounter") {
            object._eventNumber = value + ObjectEvent::kFirstEncounter;
        }
        field.StartEncounterWith(object, text == "encounter" ? value : 0);
        return Outcome::NextFrame;
    }
    // A map change binds every runner again, and an event command may bind this one: the new script then stands on
    // its first line, which must run in the next frame instead of being passed over.
    const unsigned bindings = _bindings;
    const auto nextFrame = [&] { return _bindings == bindings ? Outcome::NextFrame : Outcome::Waits; };
    if (text == "exit") {
        // The first update starts the fade and later ones wait for it, so the map changes only
        // behind a black screen. The counter serves merely as a sign that the fade has begun.
        if (_waitCounter < 0) {
            engine.ResetMessageWindows();
            ScreenManager::FadeOutToBlack(kFadeLength);
            _waitCounter = 1;
            return Outcome::Waits;
        }
        if (!ScreenManager::IsFadeDone()) {
            return Outcome::Waits;
        }
        // Cleared before the map changes, because the change may bind this runner to another
        // script, whose state must not be overwritten afterwards.
        _waitCounter = -1;
        field.ChangeMapByRecord(value);
        ScreenManager::FadeInFromBlack(kFadeLength);
        return nextFrame();
    }
    if (engine._lineDone == 0) {
        engine.ExecuteCommand(keyword);
    }
    return nextFrame();
}

}  // namespace ember
