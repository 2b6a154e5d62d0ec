/*
 * Steps through an event's command list. Update counts the wait timer down and, while no wait is
 * pending, cuts the next command off the list and hands it to Execute, which picks the argument
 * layout by the command's code. Sound, music and category commands go through the same controllers
 * that callers outside use, while parameters and presets go through the facade. The event ends at
 * its end command or at a command whose length makes no sense.
 */
#include "sound_driver/control/event.h"

#include "sound_driver/control/category.h"
#include "sound_driver/control/facade.h"
#include "sound_driver/control/music_controller.h"

namespace QARN::Sd::Driver {
namespace {

using Command = CONFIG_EVENT_COMMAND;

template <class Arguments>
Arguments ArgumentsOf(FileView command) {
    // The arguments start right behind the command struct, whatever headerSize says.
    return command.Read<Arguments>(sizeof(Command));
}

void CommandSound(EventCode code, const EventSoundArguments& arguments) {
    SoundController sound;
    if (code == EventCode::PlaySound) {
        Zoht::CreateSoundFromID(sound, arguments.soundId, {});
        sound.Play(arguments.fadeSeconds, arguments.startSeconds);
        return;
    }
    // The result is not checked: when nothing of that ID lives, the command goes to the controller
    // as it was made above, without a sound.
    Zoht::GetSoundFromSoundID(sound, arguments.soundId);
    if (code == EventCode::StopSound) {
        sound.Stop(arguments.fadeSeconds);
    } else if (code == EventCode::SuspendSound) {
        sound.Suspend(arguments.fadeSeconds);
    } else {
        // Execute passes just four codes to this function, so what is left here is ResumeSound.
        sound.Resume(arguments.fadeSeconds);
    }
}

// A new music is made only to be started; the other codes act on the one of that ID that lives.
void CommandMusic(EventCode code, const EventMusicArguments& arguments) {
    Vesk::MusicController music;
    if (code == EventCode::StartMusic) {
        Zoht::CreateSoundFromID(music, arguments.soundId, {});
        music.Start(arguments.value);
        return;
    }
    Zoht::GetSoundFromSoundID(music, arguments.soundId);
    if (code == EventCode::NextMusicSection) {
        music.SetNextSection(arguments.value);
    } else if (code == EventCode::MusicMode) {
        music.SetMode(arguments.value);
    } else {
        music.End(arguments.value);
    }
}

void CommandCategory(const Command& command, FileView bytes) {
    // The same bytes are read in three layouts before the code is looked at. Each case may use
    // only the layout that belongs to its code; the two fixed cases take their category from
    // command.subject instead.
    const auto level = ArgumentsOf<EventCategoryValueArguments>(bytes);
    const auto fade = ArgumentsOf<EventFadeArguments>(bytes);
    const auto flags = ArgumentsOf<EventFlagArguments>(bytes);
    switch (command.code) {
        case EventCode::CategoryVolume:
            if (Category* category = CategoryManager::GetCategory(level.category)) {
                // The layer counts only when the command's flag is set; otherwise the volume goes
                // to layer 0.
                category->SetVolume(level.value, level.seconds, command.flag != 0 ? level.layer : 0);
            }
            break;
        case EventCode::CategoryPitch:
            CategoryController(level.category).SetPitch(level.value, level.seconds);
            break;
        case EventCode::SuspendCategory:
            CategoryController(fade.category).Suspend(fade.fadeSeconds);
            break;
        case EventCode::ResumeCategory:
            CategoryController(fade.category).Resume(fade.fadeSeconds);
            break;
        case EventCode::StopCategory:
            CategoryController(fade.category).Stop(fade.fadeSeconds);
            break;
        case EventCode::CategoryFixedVolume:
            CategoryController(command.subject).SetFixedVolume(flags.first != 0, flags.second != 0);
            break;
        case EventCode::CategoryFixedPosition:
            CategoryController(command.subject).SetFixedPosition(flags.first != 0, flags.second != 0);
            break;
        default:
            break;
    }
}

}  // namespace

ZohtStatus Event::Update(float seconds) {
    _waitTimer -= seconds;
    // The timer may be below zero here, and a wait adds to it instead of replacing it. With 0.005
    // left and a step of 0.010 it falls to -0.005, and a wait of 20 ms then sets it to 0.015. The
    // count bounds the work of one call: a longer run of commands without waits goes on in the
    // next Update.
    for (int count = 0; !_finished && _waitTimer <= 0.0f && count < kMaxCommandsPerUpdate; ++count) {
        const FileView bytes = _commands;
        const auto command = bytes.Read<Command>();
        const std::size_t length = command.headerSize + command.bodySize;
        // A length of 0 would run the same command again and again, and a longer one would reach
        // past the list. An empty list fails here too, as any length above 0 exceeds its size.
        if (length == 0 || length > bytes.Size()) {
            _finished = true;
            return ZOHT_REFUSED;
        }
        // The list moves on before the command runs, because SetExternalParameter moves it further
        // still. The bytes passed along still reach to the end of the list.
        _commands = bytes.From(length);
        Execute(command, bytes);
    }
    return ZOHT_OK;
}

void Event::Execute(const Command& command, FileView bytes) {
    switch (command.code) {
        case EventCode::End:
            _finished = true;
            break;
        case EventCode::Wait:
            _waitTimer += static_cast<float>(ArgumentsOf<EventWaitArguments>(bytes).milliseconds) * 0.001f;
            break;
        case EventCode::PlaySound:
        case EventCode::StopSound:
        case EventCode::SuspendSound:
        case EventCode::ResumeSound:
            CommandSound(command.code, ArgumentsOf<EventSoundArguments>(bytes));
            break;
        case EventCode::NextMusicSection:
        case EventCode::MusicMode:
        case EventCode::StartMusic:
        case EventCode::EndMusic:
            CommandMusic(command.code, ArgumentsOf<EventMusicArguments>(bytes));
            break;
        case EventCode::SetExternalParameter: {
            const auto arguments = ArgumentsOf<EventParameterArguments>(bytes);
            Zoht::SetExternalParameter(bytes.Name(Command::kHeaderSizesBeforeName * command.headerSize),
                                       arguments.value);
            // The name is not counted in the command's length, so its padded size is skipped
            // separately. Without this the next command would be read from the letters of the
            // name.
            _commands = _commands.From(PaddedNameSize(arguments.nameLength));
            break;
        }
        case EventCode::EffectPreset:
            // The cast brings back negative indices: a stored 65535 becomes -1.
            Zoht::SetEffectPreset(static_cast<std::int16_t>(command.subject),
                                  ArgumentsOf<EventFadeArguments>(bytes).fadeSeconds);
            break;
        case EventCode::EffectParameter: {
            const auto arguments = ArgumentsOf<EventEffectArguments>(bytes);
            const EffectController effect = BusController(command.subject).GetEffectController(arguments.slot);
            effect.SetParameter(arguments.parameter, arguments.value, arguments.seconds);
            break;
        }
        // Codes not listed above are tried as category commands. One that is unknown there as well
        // does nothing, and the event goes on with the next command.
        default:
            CommandCategory(command, bytes);
            break;
    }
}

}  // namespace QARN::Sd::Driver
