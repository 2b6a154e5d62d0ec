/*
 * Answers what sounds have in common: their bank, their ID, their state and whether they may
 * start. PrepareToPlay() takes a sound through its Play macro, its category and its bank in that
 * order, and notes in _state where it has to wait, so that a later call goes on from there. It
 * uses the bank without a null check, so callers must make sure first that the bank exists, as
 * CanPlay() does.
 */
#include "sound_driver/sound/sound_base.h"

#include "sound_driver/banks/bank_manager.h"
#include "sound_driver/control/category.h"
#include "sound_driver/control/macro_manager.h"

namespace QARN::Sd::Driver {

Bank* SoundBase::GetParentBank() const {
    return BankManager::GetBank(_bankHandle);
}

SoundId SoundBase::GetID() const {
    const Bank* bank = GetParentBank();
    if (bank == nullptr || !bank->IsReady() || !HasRecord()) {
        return kNoSoundId;
    }
    return MakeSoundId(bank->GetNumber(), GetSoundInterface().GetNumber());
}

// Ended outranks a suspension, and a suspension hides every other state, Ready included.
SoundBase::Status SoundBase::GetState() const {
    if (_state == State::Ended) {
        return Status::Ended;
    }
    if (_suspendState != SuspendState::Running) {
        return Status::Suspended;
    }
    if (_state == State::None) {
        return Status::None;
    }
    return _state == State::Ready ? Status::Ready : Status::Active;
}

ZohtStatus SoundBase::PrepareToPlay(bool& go) {
    go = false;
    const bool firstAttempt = _state == State::Ready || _state == State::WaitingToPlay;
    if (firstAttempt && MacroManager::ExecuteMacro(*this, MACRO_TIMING_TYPES::Play) == MacroResult::Cancel) {
        _state = State::Ended;
        return ZOHT_OK;
    }
    // A sound in WaitingForBank is already in its category and skips this, or it would be added
    // twice.
    if (firstAttempt || _state == State::WaitingForCategory) {
        Category* category = CategoryManager::GetCategory(GetSoundInterface().GetCategory());
        if (category == nullptr) {
            _state = State::Ended;
            return ZOHT_REFUSED;
        }
        if (const Category::Admission admission = category->AddSound(*this); admission != Category::Admission::Added) {
            _state = admission == Category::Admission::TryAgain ? State::WaitingForCategory : State::Ended;
            return ZOHT_OK;
        }
    }
    // The order matters: SetActiveSound() isn't called for a suspended sound, which waits and
    // tries again later.
    go = _suspendState != SuspendState::Suspended && GetParentBank()->SetActiveSound(*this);
    if (!go) {
        _state = State::WaitingForBank;
    }
    return ZOHT_OK;
}

bool SoundBase::IsWaiting() const {
    return _state == State::WaitingToPlay || _state == State::WaitingForCategory || _state == State::WaitingForBank;
}

// A stopping sound counts as not alive, although its sequences may still be playing.
bool SoundBase::IsAlive() const {
    return _state != State::None && _state != State::Stopping && _state != State::Ended;
}

}  // namespace QARN::Sd::Driver
