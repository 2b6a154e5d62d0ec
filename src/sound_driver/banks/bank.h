#pragma once

#include <memory>

#include "sound_driver/files/mab_file.h"
#include "sound_driver/files/sab_file.h"
#include "sound_driver/foundation/handle.h"
#include "sound_driver/foundation/hash_table.h"
#include "sound_driver/foundation/memory.h"

namespace QARN::Sd::Driver {

class SoundBase;
class SoundCallback;
class Transfer;

class BankCallback {
public:
    virtual ~BankCallback() = default;

    /// The bank has gone, and its bytes may be freed.
    virtual void OnFinalize(void* userData) = 0;
};

/// What the creator of a sound may say about it.
struct SoundOptions {
    SoundCallback* callback = nullptr;
    void* userData = nullptr;
    SOUNDPORTTYPES port = SOUNDPORTTYPES::Default;
};

/// A loaded bank. It goes away only when it was asked to finish and nothing refers to it any more.
/// Under the driver's lock.
class Bank : public ZohtObject<>, public IHashObject {
public:
    enum class DataType { None = 0, Sound = 1, Music = 2 };

    struct INIT_PARAM {
        DataType dataType = DataType::Sound;
        BankCallback* callback = nullptr;
        void* userData = nullptr;
    };

    Bank(ZohtHandle handle, const INIT_PARAM& param) : _handle(handle), _param(param) {}

    ZohtHandle GetHandle() const { return _handle; }
    DataType GetDataType() const { return _param.dataType; }
    int GetNumber() const { return GetAudioBinaryFile().GetBankNumber(); }
    int GetHashKey() const override { return HashTable::BucketOf(GetNumber()); }

    AudioBinaryFile GetAudioBinaryFile() const { return AudioBinaryFile(FileBytes()); }
    SabFile GetSabFile() const { return SabFile(FileBytes()); }
    MabFile GetMabFile() const { return MabFile(FileBytes()); }

    // A bank that reads its file piece by piece answers these differently.

    virtual bool IsStreaming() const { return false; }

    /// Whether the records can be read.
    virtual bool IsAudioFileReady() const { return true; }
    /// Whether real sounds can be made, rather than placeholders.
    virtual bool IsReady() const { return true; }
    virtual bool CanStart(const SoundBase& /*sound*/) const { return IsReady(); }
    /// Claims the bank for a sound that is about to start; false while another holds it.
    virtual bool SetActiveSound(const SoundBase& /*sound*/) { return true; }
    virtual void ResetActiveSound(const SoundBase& /*sound*/) {}
    /// Empty when the bank cannot give it now.
    virtual AudioBinaryFile::Material GetMaterial(int index) const = 0;
    /// Null when the material cannot be played.
    virtual std::unique_ptr<Transfer> OpenTransfer(const AudioBinaryFile::Material& material) = 0;

    /// Refused once the bank is finishing.
    ZohtStatus CreateSound(ZohtHandle& sound, int indexOrNumber, const SoundOptions& options);
    void StopSounds(float fadeSeconds) const;

    void AddRef() { ++_refCount; }
    void RemoveRef() { --_refCount; }
    int RefCount() const { return _refCount; }

    void RequestFinish() { _finishRequested = true; }
    bool IsFinishing() const { return _finishRequested; }
    virtual bool IsFinished() const { return _finishRequested && _refCount <= 0; }

    virtual void Update(float seconds);
    virtual void Finalize();

protected:
    virtual FileView FileBytes() const = 0;

private:
    ZohtHandle _handle;
    INIT_PARAM _param;
    int _refCount = 0;
    bool _finishRequested = false;
};

/// A bank over bytes that the caller keeps.
class OnMemoryBank : public Bank {
public:
    OnMemoryBank(ZohtHandle handle, const INIT_PARAM& param, FileView bytes) : Bank(handle, param), _bytes(bytes) {}

    AudioBinaryFile::Material GetMaterial(int index) const override;
    std::unique_ptr<Transfer> OpenTransfer(const AudioBinaryFile::Material& material) override;

private:
    FileView FileBytes() const override { return _bytes; }

    FileView _bytes;
};

}  // namespace QARN::Sd::Driver
