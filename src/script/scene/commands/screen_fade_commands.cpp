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

int Byte(const CommandArgs& args, int field) {
    const int value = args.Int(field);
    if (value < 0 || value > 255) {
        throw ScriptError(args.Name() + ":" + args.Text() + ": a colour is from 0 to 255");
    }
    return value;
}

int Length(const CommandArgs& args, int field) {
    const int value = args.Int(field);
    if (value < 1) {
        throw ScriptError(args.Name() + ":" + args.Text() + ": a fade lasts at least 1");
    }
    return value;
}

}  // namespace

void ScreenFadeCommands::Register(CommandTable& table) {
    table.AddOnce(FadeIn, [this](const CommandArgs& args) {
        _player.ScreenFade().InitFrom(Byte(args, 0), kMainFadeLength, args.Count() >= 2);
    });
    table.AddOnce(FadeOut, [this](const CommandArgs& args) {
        _player.ScreenFade().InitTo(Byte(args, 0), kMainFadeLength, args.Count() >= 2);
    });
    table.AddOnce(FadeTo, [this](const CommandArgs& args) {
        _player.ScreenFade().Start(Byte(args, 0), Byte(args, 1), Byte(args, 2), Byte(args, 3), Length(args, 4));
    });
    table.AddOnce(ExtraFadeTo, [this](const CommandArgs& args) {
        ColorFade& fade = _player.ExtraFade(args.Int(5));
        fade.Start(Byte(args, 0), Byte(args, 1), Byte(args, 2), Byte(args, 3), Length(args, 4));
    });
    table.AddOnce(FadeClear, [this](const CommandArgs& args) { _player.ScreenFade().Release(Length(args, 0)); });
    table.AddOnce(ExtraFadeClear, [this](const CommandArgs& args) {
        ColorFade& fade = _player.ExtraFade(args.Int(1));
        fade.Release(Length(args, 0));
    });
    table.AddOnce(Fade2In, [this](const CommandArgs& args) {
        _player.ScreenFade2().InitFrom(Byte(args, 0), Length(args, 1), args.Int(2) != 0);
    });
    table.AddOnce(Fade2Out, [this](const CommandArgs& args) {
        _player.ScreenFade2().InitTo(Byte(args, 0), Length(args, 1), args.Int(2) != 0);
    });
    table.AddOnce(SceneCommand::HitFlash, [this](const CommandArgs&) { HitFlash(); });
}

void ScreenFadeCommands::HitFlash() {
    const SceneRequest& scene = _player.Stage().Current();
    if (std::ranges::any_of(scene._targetMarkA, [](bool marked) { return marked; })) {
        return;
    }
    _player.RequestHitFlash();
}

}  // namespace ember
