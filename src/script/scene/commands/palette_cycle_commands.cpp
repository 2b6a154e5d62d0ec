// The party's figures shimmering in the effect palettes, and the grey flash.

#include "script/scene/commands/palette_cycle_commands.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "core/util/ranges.h"
#include "data/battle/scene_request.h"
#include "script/scene/command_args.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_command_names.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;
using engine::Color32;

/// Entries up to `last` (from the one after the previous run's last) share a colour.
struct ColourRun {
    // The run's last entry, itself included. Runs must come in rising order of `last`, none above
    // 15; one that ends before the fill position sets nothing.
    int last;
    Color32 colour;
};

constexpr Color32 Grey(int value) {
    return {value, value, value};
}

constexpr Color32 kWhite{255, 255, 255};
constexpr Color32 kClear{0, 0, 0, 0};

/// Entry 0 of every palette is clear; each row gives entries 1 to 15 as runs.
Palette BuildPalette(std::initializer_list<ColourRun> runs) {
    Palette colours{};
    // `next` carries over from run to run, so a run states just its end: {3, a}, {4, b}, {6, c}
    // gives a to entries 1 to 3, b to entry 4 and c to entries 5 and 6. Entries past the final run
    // keep what Palette{} gives them, which lets BuildRamp pass a head that stops early.
    int next = 1;
    for (const ColourRun& run : runs) {
        for (; next <= run.last; ++next) {
            colours[static_cast<std::size_t>(next)] = run.colour;
        }
    }
    return colours;
}

/// Fourteen steps down and back up one colour: `values` for entries `first` .. 15, with a colour made from each.
template <typename Make>
Palette BuildRamp(std::initializer_list<ColourRun> head, Make make, std::initializer_list<int> values) {
    Palette colours = BuildPalette(head);
    // Counted back from the end so that the last value lands on entry 15: twelve values start at
    // 16 - 12 = 4, right after a head that ends at entry 3. The subtraction is unsigned, so there
    // may be no more than 16 values.
    std::size_t entry = 16 - values.size();
    for (const int value : values) {
        colours[entry++] = make(value);
    }
    return colours;
}

// A row's position is the palette number that scripts pass, so a row may not be moved or inserted
// between others; kGreyPalette, 11, also relies on it. These are starting colours: the constructor
// stores them once and the commands then turn the stored palettes in place.
std::array<Palette, PaletteCycleCommands::kEffectPaletteCount> BuildEffectPalettes() {
    // Entries 4 to 15 of the red, yellow and green ramps: down to 75 at entry 9 and up to 255 at
    // entry 15. These entries turn as a ring, and the step from 255 at entry 15 back to 225 at
    // entry 4 is 30 like the others, so no seam shows.
    const std::initializer_list<int> kFall{225, 195, 165, 135, 105, 75, 105, 135, 165, 195, 225, 255};
    const auto red = [](int v) { return Color32{v, 45, 45}; };
    const auto cyan = [](int v) { return Color32{0, v, v}; };
    const auto yellow = [](int v) { return Color32{v, v, 0}; };
    const auto green = [](int v) { return Color32{0, v, 0}; };
    const auto magenta = [](int v) { return Color32{v, 0, v}; };
    return {{
        BuildPalette({{3, Grey(220)},
                      {4, Grey(190)},
                      {5, Grey(160)},
                      {6, Grey(130)},
                      {7, Grey(100)},
                      {8, Grey(70)},
                      {9, Grey(40)},
                      {10, Grey(70)},
                      {11, Grey(100)},
                      {12, Grey(130)},
                      {13, Grey(160)},
                      {14, Grey(190)},
                      {15, Grey(220)}}),
        BuildPalette({{1, Grey(30)},
                      {3, Grey(150)},
                      {4, Grey(50)},
                      {5, Grey(70)},
                      {6, Grey(90)},
                      {7, Grey(110)},
                      {8, Grey(130)},
                      {9, Grey(150)},
                      {10, Grey(130)},
                      {11, Grey(110)},
                      {12, Grey(90)},
                      {13, Grey(70)},
                      {14, Grey(50)},
                      {15, Grey(30)}}),
        BuildRamp({{3, red(255)}}, red, kFall),
        BuildPalette({{2, cyan(255)},
                      {3, cyan(225)},
                      {4, cyan(195)},
                      {5, cyan(165)},
                      {7, cyan(135)},
                      {8, cyan(105)},
                      {9, cyan(75)},
                      {10, cyan(105)},
                      {11, cyan(135)},
                      {12, cyan(165)},
                      {13, cyan(195)},
                      {14, cyan(225)},
                      {15, cyan(255)}}),
        BuildPalette({{3, {255, 125, 0}},
                      {4, {225, 110, 0}},
                      {5, {195, 95, 0}},
                      {6, {165, 80, 0}},
                      {7, {135, 65, 0}},
                      {8, {105, 50, 0}},
                      {9, {75, 35, 0}},
                      {10, {105, 50, 0}},
                      {11, {135, 65, 0}},
                      {12, {165, 80, 0}},
                      {13, {195, 95, 0}},
                      {14, {225, 110, 0}},
                      {15, {255, 125, 0}}}),
        BuildRamp({{3, yellow(255)}}, yellow, kFall),
        BuildRamp({{3, green(255)}}, green, kFall),
        BuildPalette({{4, magenta(255)},
                      {5, magenta(195)},
                      {6, magenta(165)},
                      {7, magenta(135)},
                      {8, magenta(105)},
                      {9, magenta(75)},
                      {10, magenta(105)},
                      {11, magenta(135)},
                      {12, magenta(165)},
                      {13, magenta(195)},
                      {15, magenta(255)}}),
        BuildPalette({{1, kWhite},
                      {2, Grey(64)},
                      {3, {0, 0, 153}},
                      {4, {153, 204, 255}},
                      {5, {102, 102, 204}},
                      {6, {0, 51, 153}},
                      {13, {0, 0, 153}},
                      {14, {0, 51, 153}},
                      {15, {102, 102, 204}}}),
        BuildPalette({{1, kWhite},
                      {2, Grey(64)},
                      {3, {204, 204, 51}},
                      {4, {255, 255, 0}},
                      {5, {255, 255, 102}},
                      {6, {255, 255, 0}},
                      {12, {204, 204, 51}},
                      {15, {255, 255, 0}}}),
        BuildPalette({{5, kWhite}, {6, {204, 153, 204}}, {7, {204, 102, 204}}, {8, {153, 102, 153}}, {15, kWhite}}),
        BuildPalette({{1, kWhite},
                      {2, Grey(51)},
                      {3, kClear},
                      {4, Grey(153)},
                      {6, Grey(102)},
                      {7, Grey(80)},
                      {8, Grey(64)},
                      {9, Grey(80)},
                      {10, Grey(102)},
                      {14, Grey(153)},
                      {15, kWhite}}),
        BuildPalette({{1, kWhite},
                      {2, Grey(51)},
                      {3, kClear},
                      {4, {30, 144, 255}},
                      {5, {65, 105, 255}},
                      {6, {53, 0, 255}},
                      {9, {0, 0, 153}},
                      {11, {75, 0, 130}},
                      {15, {128, 0, 128}}}),
        BuildPalette({{1, kWhite}, {2, Grey(51)}, {3, kClear}, {15, kWhite}}),
        BuildPalette({{2, Grey(0)},
                      {3, Grey(20)},
                      {4, Grey(40)},
                      {5, Grey(60)},
                      {6, Grey(80)},
                      {8, Grey(100)},
                      {9, Grey(80)},
                      {10, Grey(60)},
                      {11, Grey(40)},
                      {12, Grey(20)},
                      {15, Grey(0)}}),
        BuildPalette({{1, magenta(195)},
                      {2, magenta(66)},
                      {3, magenta(148)},
                      {4, magenta(123)},
                      {5, magenta(99)},
                      {6, magenta(82)},
                      {7, magenta(66)},
                      {9, magenta(49)},
                      {10, magenta(66)},
                      {11, magenta(82)},
                      {12, magenta(99)},
                      {13, magenta(123)},
                      {14, magenta(148)},
                      {15, magenta(173)}}),
    }};
}

std::string Text(SceneCommand command) {
    return std::string(SceneCommandText(command));
}

// Entries 4 to 15 form the ring that turns. Entries 0, 2 and 3 lie outside it and keep their
// colours, such as the kClear that some palettes hold at entry 3.
constexpr std::size_t kFirstTurningEntry = 4;
constexpr std::size_t kLastEntry = 15;
constexpr std::size_t kEchoEntry = 1;

}  // namespace

PaletteCycleCommands::PaletteCycleCommands(SceneScriptPlayer& player)
    : _player(player), _effectPalettes(BuildEffectPalettes()) {}

void PaletteCycleCommands::RotatePalette(Palette& colours) {
    // Entry 1 also serves as the temporary for the wrap, so this copy must come before the shift
    // overwrites entry 4. Twelve turns bring the ring back to its start, but entry 1 loses its
    // starting colour on the first turn: in palette 8 it goes from white to {153, 204, 255}, and
    // white does not come back.
    colours[kEchoEntry] = colours[kFirstTurningEntry];
    for (std::size_t entry = kFirstTurningEntry; entry < kLastEntry; ++entry) {
        colours[entry] = colours[entry + 1];
    }
    colours[kLastEntry] = colours[kEchoEntry];
}

Palette PaletteCycleCommands::NegativeOf(Palette colours) {
    // Integer halves keep the result within 0 to 127: 255 gives 127 - 127 = 0, 100 gives 77 and 0
    // gives 127. A second pass does not undo the first, as 255 goes to 0 and then to 127, so the
    // way back is a restored palette. Alpha is kept, so clear entries stay clear.
    const auto invert = [](std::uint8_t value) { return static_cast<std::uint8_t>(127 - value / 2); };
    for (Color32& colour : colours) {
        colour = {invert(colour.r), invert(colour.g), invert(colour.b), colour.a};
    }
    return colours;
}

const Palette& PaletteCycleCommands::EffectPalette(int number) const {
    // Some callers drop the result and call for this check alone: StepActorPaletteCycle and
    // StepActorsCycle index the array directly once it has passed.
    if (number < 0 || number >= kEffectPaletteCount) {
        throw ScriptError(fmt::format("there is no effect palette {}", number));
    }
    return _effectPalettes[static_cast<std::size_t>(number)];
}

// A start command resets its frame count and queues its step by name with the same argument text.
// The step is polled: it returns false while frames remain and true when the cycle is over.
// TargetGreyFlash has no start command, so its poll also takes the copy of the colours. The
// callbacks capture `this`, so the object must stay in place for as long as the table can call
// them.
void PaletteCycleCommands::Register(CommandTable& table) {
    table.AddOnce(ActorPaletteCycle, [this](const CommandArgs& args) { StartActorPaletteCycle(args); });
    table.AddPolled(ActorPaletteCycleStep, [this](const CommandArgs& args) { return StepActorPaletteCycle(args); });
    table.AddOnce(TargetPaletteCycle, [this](const CommandArgs& args) { StartTargetPaletteCycle(args); });
    table.AddPolled(TargetPaletteCycleStep,
                    [this](const CommandArgs& args) { return StepTargetPaletteCycle(args, false); });
    table.AddOnce(LinkedPaletteCycle, [this](const CommandArgs& args) { StartLinkedPaletteCycle(args); });
    table.AddPolled(LinkedPaletteCycleStep,
                    [this](const CommandArgs& args) { return StepTargetPaletteCycle(args, true); });
    table.AddPolled(TargetGreyFlash, [this](const CommandArgs& args) { return StepGreyFlash(args); });
    table.AddOnce(ActorsPaletteCycleA, [this](const CommandArgs& args) { StartActorsCycle(args, 2); });
    table.AddPolled(ActorsPaletteCycleAStep, [this](const CommandArgs& args) { return StepActorsCycle(args, 2); });
    table.AddOnce(ActorsPaletteCycleB, [this](const CommandArgs& args) { StartActorsCycle(args, 3); });
    table.AddPolled(ActorsPaletteCycleBStep, [this](const CommandArgs& args) { return StepActorsCycle(args, 3); });
}

void PaletteCycleCommands::StartActorPaletteCycle(const CommandArgs& args) {
    // The values read here are dropped, as the step reads them again from the same text. A palette
    // number outside 0 to 15 thus throws at the start command, before a step is queued.
    EffectPalette(args.Int(0));
    args.Int(1);
    // The count belongs to the player and is shared with the target cycles and the grey flash, so
    // a start here sets theirs back to 0 too.
    _player.Motion()._paletteFrame = 0;
    // An enemy's slot queues no step. A negative slot passes this test and is turned away by the
    // step, which ends on its first poll.
    if (_player.Stage().ActorSlot() < SceneStage::kSideSlots) {
        _player.QueueCommand(Text(ActorPaletteCycleStep), args.Text());
    }
}

bool PaletteCycleCommands::StepActorPaletteCycle(const CommandArgs& args) {
    const int number = args.Int(0);
    const int length = args.Int(1);
    EffectPalette(number);
    SceneStage& stage = _player.Stage();
    const int slot = stage.ActorSlot();
    if (slot < 0 || slot >= SceneStage::kSideSlots) {
        return true;
    }
    const auto index = static_cast<std::size_t>(slot);
    const bool blended = stage._paletteBlendActive[index];
    // The count rises before the test: from 0, a length of 10 gives nine polls that recolour and a
    // tenth that restores, and a length of 1 or less restores at once.
    if (++_player.Motion()._paletteFrame < length) {
        Palette& colours = _effectPalettes[static_cast<std::size_t>(number)];
        RotatePalette(colours);
        // A slot with an active blend is tinted instead of being given the palette. The palette
        // has turned all the same, so where it stands afterwards does not depend on the blend.
        if (blended) {
            stage._slotTints[index] = SceneStage::GetTintColor(number);
        } else {
            stage.ApplySlotPalette(slot, colours);
        }
        return false;
    }
    // The way back follows the way the slot is coloured: a blended slot gets a black tint with
    // alpha 1, any other the stage's palette for it.
    if (blended) {
        stage._slotTints[index] = {0, 0, 0, 1};
    } else {
        stage.ApplySlotPalette(slot, stage.GetParticipantPalette(slot, true));
    }
    return true;
}

void PaletteCycleCommands::StartTargetCycle(const CommandArgs& args, bool linked) {
    args.Int(1);
    _player.Motion()._paletteFrame = 0;
    const std::vector<int>& targets = _player.Stage().Current()._targetSlots;
    // One party slot among the targets is enough. Blends and marks are not looked at here, so a
    // step may find nothing to recolour and still run its full length.
    if (std::ranges::any_of(targets, [](int slot) { return slot >= 0 && slot < SceneStage::kSideSlots; })) {
        _player.QueueCommand(Text(linked ? LinkedPaletteCycleStep : TargetPaletteCycleStep), args.Text());
    }
}

bool PaletteCycleCommands::IsRecolourable(std::size_t place) const {
    const SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    const int slot = scene._targetSlots[place];
    // The range test comes first because the slot then indexes the blend flags. The marks are
    // looked up by place in the target list, not by slot, and either one rules the figure out.
    // `place` must lie within _targetSlots.
    return slot >= 0 && slot < SceneStage::kSideSlots && !stage._paletteBlendActive[static_cast<std::size_t>(slot)] &&
           !ValueAt(scene._targetMarkA, place) && !ValueAt(scene._targetMarkB, place);
}

bool PaletteCycleCommands::StepTargetPaletteCycle(const CommandArgs& args, bool linked) {
    if (linked) {
        // Each blink flips the state of the figure's copy between 0 and 1, so the pair returns it
        // to what it was, and each takes the target's colours anew. The pair is queued on the
        // final poll as well.
        _player.QueueCommand(Text(FocusSpriteBlink), args.Text());
        _player.QueueCommand(Text(FocusSpriteBlink), args.Text());
    }
    const int length = args.Int(1);
    // The third field picks a variant by a command's name: that of TargetGreyFlash leaves the
    // first target out of the recolouring, that of OrderAndPoseC shows the negative, for which the
    // palette number is not read here.
    const bool skipFirst = args.Has(2) && args.Field(2) == SceneCommandText(TargetGreyFlash);
    const bool negative = args.Has(2) && args.Field(2) == SceneCommandText(OrderAndPoseC);
    const int frame = ++_player.Motion()._paletteFrame;
    // Tested ahead of the variants so that they all end in the same restore, which takes in the
    // first target even when it was skipped.
    if (frame >= length) {
        RestoreTargets();
        return true;
    }
    if (negative) {
        // The negative is set on the first poll and stands until the restore, which relies on the
        // start command having zeroed the count. With a length of 1 the restore comes first and no
        // negative is shown.
        if (frame == 1) {
            ShowNegative();
        }
        return false;
    }
    Palette& colours = _effectPalettes[static_cast<std::size_t>(args.Index(0, kEffectPaletteCount))];
    // Turned once per poll, outside the loop, so the speed does not depend on the number of
    // targets and they all show the same colours.
    RotatePalette(colours);
    const std::vector<int>& targets = _player.Stage().Current()._targetSlots;
    for (std::size_t place = skipFirst ? 1 : 0; place < targets.size(); ++place) {
        if (IsRecolourable(place)) {
            _player.Stage().ApplySlotPalette(targets[place], colours);
        }
    }
    return false;
}

void PaletteCycleCommands::RestoreTargets() {
    SceneStage& stage = _player.Stage();
    const std::vector<int>& targets = stage.Current()._targetSlots;
    for (std::size_t place = 0; place < targets.size(); ++place) {
        // The blend flags and marks are read as they are now, not remembered from the first frame.
        // IsRecolourable goes first, so Sprite is asked about party slots alone.
        if (IsRecolourable(place) && stage.Sprite(targets[place]) != nullptr) {
            stage.ApplySlotPalette(targets[place], stage.GetParticipantPalette(targets[place], false));
        }
    }
}

void PaletteCycleCommands::ShowNegative() {
    // Only the figures that the end restores are turned, or a marked one would stay dark.
    SceneStage& stage = _player.Stage();
    const std::vector<int>& targets = stage.Current()._targetSlots;
    for (std::size_t place = 0; place < targets.size(); ++place) {
        if (IsRecolourable(place) && stage.Sprite(targets[place]) != nullptr) {
            // Made from the figure's own colours and not from an effect palette, so each target
            // gets a negative of itself.
            stage.ApplySlotPalette(targets[place], NegativeOf(stage.BuildPaletteIndexTable(targets[place])));
        }
    }
}

bool PaletteCycleCommands::StepGreyFlash(const CommandArgs& args) {
    const int length = args.Int(0);
    SceneStage& stage = _player.Stage();
    const std::vector<int>& targets = stage.Current()._targetSlots;
    // There is room for 20 saved palettes; targets past the twentieth are neither copied, flashed
    // nor restored.
    const std::size_t places = std::min(targets.size(), _savedPalettes.size());
    // Unlike IsRecolourable, this leaves the marks out, so marked targets are copied and written
    // back too. The flash loop tests mark A by itself.
    const auto shown = [&](std::size_t place) {
        const int slot = targets[place];
        return slot >= 0 && slot < SceneStage::kSideSlots &&
               !stage._paletteBlendActive[static_cast<std::size_t>(slot)] && stage.Sprite(slot) != nullptr;
    };
    int& frame = _player.Motion()._paletteFrame;
    // The count rises here and again in the length test, two per poll: entered at 0 with a length
    // of 10, it reaches 2, 4, 6 and 8 on polls that flash and 10 on the fifth, which restores. The
    // command does not zero the count but goes on from what it holds.
    ++frame;
    // The colours are copied once, before the first flash, so that the end puts back the figures' own.
    if (!_greyFlashCopied) {
        for (std::size_t place = 0; place < places; ++place) {
            if (shown(place)) {
                _savedPalettes[place] = stage.BuildPaletteIndexTable(targets[place]);
            }
        }
        _greyFlashCopied = true;
    }
    if (++frame >= length) {
        for (std::size_t place = 0; place < places; ++place) {
            if (shown(place)) {
                stage.ApplySlotPalette(targets[place], _savedPalettes[place]);
            }
        }
        // Cleared so that the next flash copies afresh. A script that stops before this point
        // needs ForgetGreyFlash for the same effect.
        _greyFlashCopied = false;
        return true;
    }
    Palette& grey = _effectPalettes[kGreyPalette];
    RotatePalette(grey);
    for (std::size_t place = 1; place < places; ++place) {
        if (shown(place) && !ValueAt(stage.Current()._targetMarkA, place)) {
            stage.ApplySlotPalette(targets[place], grey);
        }
    }
    return false;
}

void PaletteCycleCommands::StartActorsCycle(const CommandArgs& args, int count) {
    const SceneRequest& scene = _player.Stage().Current();
    if (static_cast<int>(scene._actorSlots.size()) < count) {
        throw ScriptError(fmt::format("a shimmer of {} actors with {}", count, scene._actorSlots.size()));
    }
    // This count is separate from the player's _paletteFrame, so a cycle of one actor or of the
    // targets does not disturb it. The pair and the trio share it.
    _jointCycleFrame = 0;
    _player.QueueCommand(Text(count == 2 ? ActorsPaletteCycleAStep : ActorsPaletteCycleBStep), args.Text());
    for (int i = 0; i < count; ++i) {
        const int actor = scene._actorSlots[static_cast<std::size_t>(i)];
        // The slots are kept so that each poll recolours the actors found at the start, without
        // reading the scene's actor list again. `count` is 2 or 3.
        if (count == 2) {
            _jointPair[static_cast<std::size_t>(i)] = actor;
        } else {
            _jointTrio[static_cast<std::size_t>(i)] = actor;
        }
    }
}

bool PaletteCycleCommands::StepActorsCycle(const CommandArgs& args, int count) {
    SceneStage& stage = _player.Stage();
    const SceneRequest& scene = stage.Current();
    if (static_cast<int>(scene._targetExtras.size()) < count) {
        throw ScriptError(
            fmt::format("a shimmer of {} actors with {} effect kinds", count, scene._targetExtras.size()));
    }
    std::array<int, kMostJointActors> palettes{};
    std::array<int, kMostJointActors> units{};
    // All palette numbers and figures are checked before the count or a colour changes, so a throw
    // here leaves no poll half done. For a pair the third elements stay 0 and are not read.
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        palettes[at] = scene._targetExtras[at];
        EffectPalette(palettes[at]);
        units[at] = count == 2 ? _jointPair[at] : _jointTrio[at];
        if (stage.Sprite(units[at]) == nullptr) {
            throw ScriptError(fmt::format("actor {} of a shimmer has no figure", units[at]));
        }
    }
    // The palette numbers come from the scene's _targetExtras and not from the argument. A pair
    // has its length in field 2, a trio in field 3.
    const int length = args.Int(count);
    if (++_jointCycleFrame < length) {
        for (int i = 0; i < count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const auto unit = static_cast<std::size_t>(units[at]);
            Palette& colours = _effectPalettes[static_cast<std::size_t>(palettes[at])];
            // Actors with the same effect kind share one palette, which then turns once for each
            // of them: with two, it moves two places a poll and the second actor gets it one place
            // further on.
            RotatePalette(colours);
            if (stage._paletteBlendActive[unit]) {
                stage._slotTints[unit] = SceneStage::GetTintColor(palettes[at]);
            } else {
                stage.ApplySlotPalette(units[at], colours);
            }
        }
        return false;
    }
    // Each actor is put back by its own blend flag, so a blended and an unblended one may end
    // together.
    for (int i = 0; i < count; ++i) {
        const int unit = units[static_cast<std::size_t>(i)];
        if (stage._paletteBlendActive[static_cast<std::size_t>(unit)]) {
            stage._slotTints[static_cast<std::size_t>(unit)] = {0, 0, 0, 1};
        } else {
            stage.ApplySlotPalette(unit, stage.GetParticipantPalette(unit, true));
        }
    }
    return true;
}

}  // namespace ember
