/*
 * Interprets macros, which are runs of variable-length commands taken from the configuration, on
 * behalf of one sound. ExecuteMacro finds the macro's index in the sound's record and hands its
 * commands to a MacroRun, which fills the shared filter list and then walks the commands in order.
 * Codes below StopFiltered refill or shrink the filter; the others act, provided that the filter's
 * count meets the command's condition. The order of commands matters, since each one sees the
 * filter as the earlier ones left it. The filter belongs to the whole file, so two runs must not
 * overlap.
 */
#include "sound_driver/control/macro_manager.h"

#include <algorithm>
#include <bit>

#include "sound_driver/control/category.h"
#include "sound_driver/control/controllers.h"
#include "sound_driver/control/environment.h"
#include "sound_driver/music/music_manager.h"
#include "sound_driver/sound/sound_manager.h"

namespace QARN::Sd::Driver {
namespace {

using Command = CONFIGMACROCOMMAND;

/// One list serves all macros: they only queue their stops, so one never starts another.
Array<SoundBase*> filter;

// An operator outside the six gives false. An action with such a condition is therefore skipped,
// and a KeepBy filter with one drops every sound.
template <class T>
bool Compare(T left, Comparison op, T right) {
    switch (op) {
        case Comparison::Equal:
            return left == right;
        case Comparison::NotEqual:
            return left != right;
        case Comparison::Greater:
            return left > right;
        case Comparison::AtLeast:
            return left >= right;
        case Comparison::Less:
            return left < right;
        case Comparison::AtMost:
            return left <= right;
    }
    return false;
}

/// Whether `angle` lies within `width` clockwise of `start`, all in half-turns.
bool IsInPanRange(float angle, float start, float width) {
    // A full circle is 2.0. With start 1.75 and angle 0.25 the difference is -1.5, which becomes
    // 0.5, so a width of 0.5 still includes the angle. One correction is enough while both angles
    // come from the same turn. A width of zero or less contains nothing, not even `start` itself.
    const float turn = angle - start;
    return width > 0.0f && (turn < 0.0f ? turn + 2.0f : turn) <= width;
}

/// One run of one macro.
class MacroRun {
public:
    MacroRun(SoundBase& sound, MACRO_TIMING_TYPES timing) : _self(sound), _timing(timing) {}

    MacroResult Run(FileView commands) {
        ExecuteFilterClear();
        for (;;) {
            const auto command = commands.Read<Command>();
            const int length = command.sizeA + command.sizeB;
            // Beyond the data a command reads as zeros, so it too has no length.
            if (command.command == MacroCode::End || length == 0) {
                return _result;
            }
            // The split rests on the numeric order of MacroCode: filter codes must stay below
            // StopFiltered, and action codes at or above it.
            if (command.command < MacroCode::StopFiltered) {
                Narrow(command);
            } else if (Compare(FilterCount(), command.op, int{command.mode})) {
                Act(command);
            }
            // Commands differ in length, so each one carries its own. A length of zero has to end
            // the run above, because stepping by it would read the same command for ever.
            commands = commands.From(length);
        }
    }

private:
    // Signed, so that Compare gets two ints and Multiplier can subtract without wrapping round.
    static int FilterCount() { return static_cast<int>(filter.size()); }

    /// The sounds, then the music pieces, that play or are held, but for the one that runs the macro.
    void ExecuteFilterClear() const {
        filter.clear();
        const auto take = [this](SoundBase* sound) {
            const SoundBase::Status state = sound->GetState();
            const bool plays = state == SoundBase::Status::Active || state == SoundBase::Status::Suspended;
            // The record is required because the filters read category, priority and macro index
            // through GetSoundInterface. ExecuteMacro makes the same check for the macro's own
            // sound.
            if (sound != &_self && plays && sound->HasRecord()) {
                filter.push_back(sound);
            }
        };
        // Narrowing keeps this order, so MacroVictim::First reaches a music only when no plain
        // sound is left.
        for (SoundBase* sound : SoundManager::Sounds()) {
            take(sound);
        }
        for (SoundBase* music : Vesk::MusicManager::Musics()) {
            take(music);
        }
    }

    // Filters add up: each one works on what the previous ones kept, until ResetFilter starts
    // again from all playing sounds. An unknown code leaves the filter as it is.
    void Narrow(const Command& command) const {
        switch (command.command) {
            case MacroCode::ResetFilter:
                return ExecuteFilterClear();
            case MacroCode::FilterByCategory:
                return KeepBy(command, [](const SoundBase& sound) { return sound.GetSoundInterface().GetCategory(); });
            case MacroCode::FilterById:
                return KeepBy(command, [](const SoundBase& sound) { return sound.GetID(); });
            case MacroCode::FilterByPriority:
                return KeepBy(command, [](const SoundBase& sound) { return sound.GetSoundInterface().GetPriority(); });
            case MacroCode::FilterByMacro:
                // Compares the macros named for the same timing as this run. In relative mode,
                // Equal with 0 keeps the sounds that share this very macro.
                return KeepBy(command, [this](const SoundBase& sound) {
                    return sound.GetSoundInterface().GetMacroIndex(_timing);
                });
            case MacroCode::FilterByBank:
                return KeepBy(command, [](const SoundBase& sound) { return BankNumberOf(sound.GetID()); });
            case MacroCode::FilterByElapsedTime:
                return KeepBy(command, [](const SoundBase& sound) { return sound.GetElapsedTime(); });
            case MacroCode::FilterByVolume:
                return KeepBy(command, [](const SoundBase& sound) { return sound.GetVolume(); });
            case MacroCode::FilterByPanRange:
                return KeepByPanRange(command);
            default:
                return;
        }
    }

    /// The command's value is read as whatever type the property has.
    template <class Property>
    void KeepBy(const Command& command, Property property) const {
        using Value = decltype(property(_self));
        // Any other mode makes the command do nothing, rather than empty the filter.
        if (command.mode != Command::kAbsolute && command.mode != Command::kRelative) {
            return;
        }
        // A sound stays when the comparison holds. Relative mode compares the macro's own value
        // less the other's: with priorities 5 and 3 the left side is 2, so Greater than 0 keeps
        // the other sound.
        std::erase_if(filter, [&](const SoundBase* other) {
            const Value left =
                command.mode == Command::kRelative ? property(_self) - property(*other) : property(*other);
            // The bits are reinterpreted, not converted, so for an integer property the data must
            // hold an integer's bit pattern in this field. The property's type must be as large as
            // the field, or this does not compile.
            return !Compare(left, command.op, std::bit_cast<Value>(command.value));
        });
    }

    // Here `op` is no comparison: 1 removes the sounds inside the range, 0 those outside.
    void KeepByPanRange(const Command& command) const {
        // A relative range turns with the sound's own angle. The sum is wrapped because
        // IsInPanRange corrects by a single turn only.
        const float start =
            command.mode == Command::kRelative ? WrapAngle(command.value + _self.GetPanning().angle) : command.value;
        std::erase_if(filter, [&](const SoundBase* other) {
            return static_cast<int>(IsInPanRange(other->GetPanning().angle, start, command.value2)) ==
                   static_cast<int>(command.op);
        });
    }

    void Act(const Command& command) {
        switch (command.command) {
            case MacroCode::StopFiltered:
                return StopFiltered(static_cast<MacroVictim>(command.target), command.value);
            case MacroCode::CancelSelf:
                // Only noted here: the remaining commands still run, and the caller learns of it
                // from Run's result.
                _result = MacroResult::Cancel;
                return;
            case MacroCode::OwnMacroVolume:
                return _self.SetMacroVolume(command.value, command.value2);
            case MacroCode::StartDelay:
                // With value 0.5, AtLeast, mode 2 and three sounds in the filter, the multiplier
                // is 2 and the delay 1.0. A non-zero addOffset adds value2 on top.
                return _self.SetStartDelay(command.value * Multiplier(command) +
                                           (command.addOffset != 0 ? command.value2 : 0.0f));
            case MacroCode::SwitchValue:
                return _self.SetSwitchValue(command.value2 + Multiplier(command) * command.value);
            case MacroCode::FilteredMacroVolume:
            case MacroCode::SuspendFiltered:
            case MacroCode::ResumeFiltered:
                return ActOnFiltered(command);
            default:
                // Every remaining code is taken as one for a category, which `target` names. A
                // category that is not found makes the command do nothing.
                if (Category* category = CategoryManager::GetCategory(command.target)) {
                    ActOnCategory(*category, command);
                }
        }
    }

    static void ActOnFiltered(const Command& command) {
        for (SoundBase* sound : filter) {
            // The macro volume ignores `target`, while suspending and resuming need it to be 0 and
            // otherwise do nothing.
            if (command.command == MacroCode::FilteredMacroVolume) {
                sound->SetMacroVolume(command.value, command.value2);
            } else if (command.target == 0 && command.command == MacroCode::SuspendFiltered) {
                sound->Suspend(command.value, kNoCurve);
            } else if (command.target == 0) {
                // Act sends just three codes here, so what is left is a resume.
                sound->Resume(command.value, kNoCurve);
            }
        }
    }

    static void ActOnCategory(Category& category, const Command& command) {
        switch (command.command) {
            case MacroCode::CategoryMacroVolume:
                return category.SetMacroVolume(command.value, command.value2);
            case MacroCode::CategoryMacroPitch:
                return category.SetMacroPitch(command.value, command.value2);
            case MacroCode::SuspendCategory:
                return category.Suspend(command.value);
            case MacroCode::ResumeCategory:
                return category.Resume(command.value);
            default:
                return;
        }
    }

    // The stops go through SoundController, which queues them, so the list can be walked
    // meanwhile. The stopped sounds stay in the filter and still count in the conditions of later
    // commands.
    void StopFiltered(MacroVictim victim, float fadeSeconds) {
        switch (victim) {
            case MacroVictim::All:
                for (const SoundBase* sound : filter) {
                    SoundController(sound->GetHandle()).Stop(fadeSeconds);
                }
                break;
            case MacroVictim::First:
                if (!filter.empty()) {
                    SoundController(filter.front()->GetHandle()).Stop(fadeSeconds);
                }
                break;
            case MacroVictim::Quietest:
                StopLeast([](const SoundBase* sound) { return sound->GetVolume(); }, kLoudestWorth, fadeSeconds);
                break;
            case MacroVictim::Farthest:
                // Negated, so that the farthest sound has the least worth: -30 lies below -10.
                StopLeast([](const SoundBase* sound) { return -sound->Distances().distance; }, kNearestWorth,
                          fadeSeconds);
                break;
        }
    }

    /// The worth that a search for the quietest or the farthest sound starts from: with nothing filtered, a running
    /// sound that is heard at all, or stands anywhere but at the listener, is the one worth least.
    static constexpr float kLoudestWorth = 99999.0f;
    static constexpr float kNearestWorth = 0.0f;

    /// Stops the sound that is worth least, which may be the macro's own.
    template <class Worth>
    void StopLeast(Worth worth, float startWorth, float fadeSeconds) {
        const SoundBase* least = nullptr;
        float leastWorth = startWorth;
        for (const SoundBase* sound : filter) {
            // Strictly less, so among equals the one earliest in the filter is chosen.
            if (worth(sound) < leastWorth) {
                least = sound;
                leastWorth = worth(sound);
            }
        }
        // The own sound is not in the filter, so it is weighed last and loses only when strictly
        // below the rest. With others at 0.4 and 0.2, an own volume of 0.1 cancels it, while 0.2
        // stops the other sound at 0.2. If no worth lies below the start value, nothing is
        // stopped.
        if (worth(&_self) < leastWorth) {
            _result = MacroResult::Cancel;
        } else if (least != nullptr) {
            SoundController(least->GetHandle()).Stop(fadeSeconds);
        }
    }

    /// By how many the filter exceeds the command's condition.
    static float Multiplier(const Command& command) {
        // With mode 2 and five sounds, Greater gives 3, AtLeast 4, Equal 1 and the other operators
        // 5. Greater and AtLeast both give 1 at the lowest count that meets their condition.
        switch (command.op) {
            case Comparison::Equal:
                return 1.0f;
            case Comparison::Greater:
                return static_cast<float>(FilterCount() - command.mode);
            case Comparison::AtLeast:
                return static_cast<float>(FilterCount() - command.mode + 1);
            default:
                return static_cast<float>(FilterCount());
        }
    }

    SoundBase& _self;
    MACRO_TIMING_TYPES _timing;
    MacroResult _result = MacroResult::Done;
};

}  // namespace

void MacroManager::Initialize(int capacity) {
    // Reserved ahead, so that filling the filter need not allocate while macros run.
    filter.reserve(capacity);
}

void MacroManager::Release() {
    FreeStorage(filter);
}

MacroResult MacroManager::ExecuteMacro(SoundBase& sound, MACRO_TIMING_TYPES timing) {
    // Index 0 means that no macro is set, and a sound without a record is treated the same way.
    const int index = sound.HasRecord() ? sound.GetSoundInterface().GetMacroIndex(timing) : 0;
    if (index == 0) {
        return MacroResult::Done;
    }
    return MacroRun(sound, timing).Run(Environment::Config().GetMacroChunk().Get(index).Commands());
}

}  // namespace QARN::Sd::Driver
