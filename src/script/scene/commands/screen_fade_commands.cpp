// Fades over the whole stage.

#include "script/scene/commands/screen_fade_commands.h"

#include <algorithm>

#include "data/battle/scene_request.h"
#include "script/scene/command_table.h"
#include "script/scene/scene_script_player.h"

namespace ember {
namespace {

using enum SceneCommand;

/// The main fade's start and end take 20 counts, 10 frames.
constexpr int kMainFadeLength = 20;

// Reads a colour part and throws when it is out of range instead of clamping it, so 256 or -1
// stops the command with its name and text in the message. 0 and 255 both pass.
int Byte(const CommandArgs& args, int field) {
    const int value = args.Int(field);
    if (value < 0 || value > 255) {
        throw ScriptError(args.Name() + ":" + args.Text() + ": a colour is from 0 to 255");
    }
    return value;
}

// Zero and negative lengths throw; 1 is the shortest fade accepted.
int Length(const CommandArgs& args, int field) {
    const int value = args.Int(field);
    if (value < 1) {
        throw ScriptError(args.Name() + ":" + args.Text() + ": a fade lasts at least 1");
    }
    return value;
}

}  // namespace

void ScreenFadeCommands::Register(CommandTable& table) {
    table.AddOnce(FadeIn, [this](const CommandArgs& args) { FadeInMain(args); });
    table.AddOnce(FadeOut, [this](const CommandArgs& args) { FadeOutMain(args); });
    table.AddOnce(FadeTo, [this](const CommandArgs& args) { FadeToColor(args, FadeTarget::Main); });
    table.AddOnce(ExtraFadeTo, [this](const CommandArgs& args) { FadeToColor(args, FadeTarget::Extra); });
    // The qualifier is needed: inside a member function the plain name would find the method
    // FadeClear before the enumerator. The same holds for HitFlash below.
    table.AddOnce(SceneCommand::FadeClear, [this](const CommandArgs& args) { FadeClear(args, FadeTarget::Main); });
    table.AddOnce(ExtraFadeClear, [this](const CommandArgs& args) { FadeClear(args, FadeTarget::Extra); });
    table.AddOnce(Fade2In, [this](const CommandArgs& args) { FadeInSecond(args); });
    table.AddOnce(Fade2Out, [this](const CommandArgs& args) { FadeOutSecond(args); });
    table.AddOnce(SceneCommand::HitFlash, [this](const CommandArgs&) { HitFlash(); });
}

void ScreenFadeCommands::FadeInMain(const CommandArgs& args) {
    // The last argument asks only whether a second field was written; its value is not read, so a
    // 0 there counts the same as a 1.
    _player.ScreenFade().InitFrom(Byte(args, 0), kMainFadeLength, args.Count() >= 2);
}

void ScreenFadeCommands::FadeOutMain(const CommandArgs& args) {
    _player.ScreenFade().InitTo(Byte(args, 0), kMainFadeLength, args.Count() >= 2);
}

void ScreenFadeCommands::FadeToColor(const CommandArgs& args, FadeTarget target) {
    // Field 5 picks the extra fade and is read for that target alone, so the main form needs just
    // the four colour parts and the length.
    ColorFade& fade = target == FadeTarget::Main ? _player.ScreenFade() : _player.ExtraFade(args.Int(5));
    // A blend starts from the colour that the fade last moved to, whatever is on the screen at that moment.
    fade.StartFromCurrent(Byte(args, 0), Byte(args, 1), Byte(args, 2), Byte(args, 3), Length(args, 4));
}

void ScreenFadeCommands::FadeClear(const CommandArgs& args, FadeTarget target) {
    // The length comes first in a clear, and the extra fade's index follows it as field 1.
    ColorFade& fade = target == FadeTarget::Main ? _player.ScreenFade() : _player.ExtraFade(args.Int(1));
    fade.Release(Length(args, 0));
}

void ScreenFadeCommands::FadeInSecond(const CommandArgs& args) {
    // Unlike the main fade, the second one takes its length from the script and goes by the value
    // of its flag: 0 is off, anything else is on.
    _player.ScreenFade2().InitFrom(Byte(args, 0), Length(args, 1), args.Int(2) != 0);
}

void ScreenFadeCommands::FadeOutSecond(const CommandArgs& args) {
    _player.ScreenFade2().InitTo(Byte(args, 0), Length(args, 1), args.Int(2) != 0);
}

void ScreenFadeCommands::HitFlash() {
    const SceneRequest& scene = _player.Stage().Current();
    // One marked target is enough to drop the flash for the whole scene. With no marks in the list
    // nothing matches, and the flash is requested.
    if (std::ranges::any_of(scene._targetMarkA, [](bool marked) { return marked; })) {
        return;
    }
    _player.RequestHitFlash();
}

}  // namespace ember
