#pragma once

#include "sound_driver/banks/streaming_bank.h"

namespace QARN::Sd::Driver {

/// One material of a streaming bank, read from its file into a ring ahead of the voice that plays it.
///
/// Its header and extra data stay at the start of the stream's area while it is loaded; the ring fills the rest. The
/// delegate thread writes, the voice reserves bytes to decode and resolves them once used. Every field is guarded by
/// the stream's lock, except the file read itself, which runs unlocked into the free part of the ring. A read whose
/// stream was reset meanwhile (seek, unload, parking) is thrown away.
class StreamingBank::AudioStream : public ZohtObject<> {
public:
    enum class State {
        NoRing = 0,
        Idle = 1,
        LoadRequested = 2,
        ReadingHeader = 3,
        HeaderRead = 4,
        MarkedUnused = 5,
        NewPosition = 6,
        Streaming = 7,
        /// Parked at the material's start with its header kept, ready to be taken again.
        Prepared = 8
    };

    explicit AudioStream(StreamingBank& bank) : _bank(bank) {}

    void Initialize(std::uint8_t* area, std::int32_t areaSize);
    /// Refused for a material the bank lacks, and before the bank's head is in.
    ZohtStatus LoadMaterial(int index, float startSeconds);
    ZohtStatus UnloadMaterial();
    /// Only while streaming, and only once unless forced.
    ZohtStatus SeekData(float seconds, bool force);
    ZohtStatus SeekSample(std::int64_t sample, bool force);
    ZohtStatus MarkAsUnused();
    /// Refused while another voice holds it.
    ZohtStatus SetActiveVoice(const void* voice);
    void ResetActiveVoice(const void* voice);
    ZohtStatus SetEnableLoop(bool enable);
    void Invoke();

    State GetState() const;
    int GetMaterialIndex() const;
    bool HasVoice() const;
    bool IsPlayingFor(const void* voice) const;
    bool IsReady() const { return GetState() > State::MarkedUnused; }
    bool IsDataEnd() const;
    bool IsLoopEnd() const;
    /// Whether `ready` bytes are all that is left of the data.
    bool IsTail(std::int32_t ready) const;
    void StepOverLoopEnd();
    /// Reads again from the loop's start into an empty ring, for a decoder that must start over there.
    ZohtStatus RewindToLoopStart();
    /// The material's header and extra data; empty while it is being read.
    AudioBinaryFile::Material GetMaterialData() const;
    const std::uint8_t* GetBufferReadAddr() const;
    std::int32_t GetReservableSize() const;
    std::int32_t ReserveBuffer(std::int32_t bytes);
    void ResolveBuffer(std::int32_t bytes);
    float GetFillRate() const;
    /// The sample at which the last seek landed, the start of its block; 0 when it did not seek.
    std::int64_t GetSeekSample() const;
    std::int32_t GetAreaSize() const;

    /// What a reader needs to see its ring's fixed numbers.
    struct Layout {
        std::int32_t unit = 0;
        std::int32_t ringSize = 0;
        std::int64_t dataStart = 0;
        std::int64_t loopStart = 0;
        std::int64_t loopEnd = 0;
    };
    Layout GetLayout() const;

private:
    /// Reading the material's header, then the ring.
    void ReadHeader();
    void SetUpRing();
    bool Loops() const { return _loopStartPos < _loopEndPos; }
    void Reset(std::int64_t filePos);
    void ReadStep();
    /// Under the lock: what to read next, or false when nothing.
    bool PlanRead(StreamingBankCallback::READ_REQUEST_PARAM& request, std::int64_t& filePos);
    void CommitRead(std::int32_t bytes, std::int64_t filePos);
    void Descramble(std::uint8_t* bytes, std::int32_t count, std::int64_t filePos) const;
    /// A file offset for `sample`, with the samples to skip at it; false when the codec cannot seek there.
    bool ByteOffsetOf(std::int64_t sample, std::int64_t& offset, std::int64_t& remainder) const;

    StreamingBank& _bank;
    mutable std::recursive_mutex _mutex;
    /// Holds one read from planning to commit, so that reads of the ring never overlap.
    std::mutex _readMutex;
    /// Counts resets, so that a read that began before one is thrown away.
    std::uint32_t _generation = 0;

    State _state = State::NoRing;
    int _materialIndex = -1;
    std::uint8_t* _area = nullptr;
    std::int32_t _areaSize = 0;
    std::int32_t _headerBytes = 0;
    std::uint8_t* _ring = nullptr;
    std::int32_t _ringSize = 0;
    std::int32_t _unit = 0;
    std::int32_t _writePos = 0;
    std::int32_t _readPos = 0;
    std::int32_t _reserved = 0;
    std::int32_t _dataEndMark = -1;
    std::int32_t _loopEndMark = -1;
    std::int64_t _filePos = 0;
    std::int64_t _dataStart = 0;
    std::int64_t _dataEnd = 0;
    std::int64_t _loopStartPos = 0;
    std::int64_t _loopEndPos = 0;
    std::int32_t _skipBytes = 0;
    std::int32_t _skipCountdown = 0;
    bool _enableLoop = true;
    bool _seeked = false;
    float _startTime = 0.0f;
    std::int64_t _seekSample = 0;
    std::int64_t _seekRemainder = 0;
    const void* _activeVoice = nullptr;
};

}  // namespace QARN::Sd::Driver
