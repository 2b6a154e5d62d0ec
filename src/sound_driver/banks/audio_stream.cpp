/*
 * Streams one material of a bank through a ring in a fixed memory area, with the material's header
 * kept in front of the ring. Invoke advances a state machine by one step a call: load request,
 * header, ring set-up, then filling. On the other side a reader reserves bytes and later resolves
 * them, which gives their room back to the writer. Both sides meet under _mutex, which must be
 * recursive because locked methods call one another. File reads run without it, and a Reset in the
 * meantime voids their result.
 */
#include "sound_driver/banks/audio_stream.h"

#include <algorithm>

#include "sound_driver/codecs/msadpcm.h"
#include "sound_driver/control/environment.h"

namespace QARN::Sd::Driver {
namespace {

using Lock = std::scoped_lock<std::recursive_mutex>;
using Material = AudioBinaryFile::Material;

constexpr std::int32_t kNone = -1;
/// Bytes of a material record before its header says how long it is.
constexpr std::int32_t kMinHeaderBytes = sizeof(SABMATERIALHEADER);
constexpr int kHcaBlockSamplesShift = 10;
constexpr int kRingAlignment = 16;

std::int64_t RoundUp(std::int64_t value, std::int64_t unit) {
    // For values from 0 up and a unit above 0: 1000 in units of 96 becomes 1056, while RoundDown
    // gives 960.
    return (value + unit - 1) / unit * unit;
}

std::int64_t RoundDown(std::int64_t value, std::int64_t unit) {
    return value / unit * unit;
}

/// The step in which a ring is written and read for each codec: a frame, a block or a page's worth. 0 for a codec
/// that cannot stream.
std::int32_t UnitOf(const Material& material) {
    const SABMATERIALHEADER& header = material.Raw();
    switch (header.codec) {
        case Codec::Pcm:
            // Two bytes a sample for each channel, so stereo has a unit of 4.
            return header.channels * 2;
        case Codec::MsAdpcm:
            return material.ExtraData().Read<SABMATERIALMSADPCMEXTRADATA>().blockAlign;
        case Codec::OggVorbis:
            return header.channels * 2048;
        case Codec::Hca:
            return material.ExtraData().Read<SABMATERIALHCAEXTRADATA>().blockSize;
        default:
            return 0;
    }
}

/// The material's loop in bytes from the start of its data; empty when it does not loop or the codec cannot say.
std::pair<std::int64_t, std::int64_t> LoopBytes(const Material& material, std::int32_t unit) {
    const SABMATERIALHEADER& header = material.Raw();
    if (!material.HasLoop()) {
        return {0, 0};
    }
    switch (header.codec) {
        case Codec::Pcm:
            // loopEnd is the last sample inside the loop, hence the + 1: in stereo, samples 100 to
            // 299 are the bytes from 400 up to, but not including, 1200.
            return {std::int64_t{header.loopStart} * unit, (std::int64_t{header.loopEnd} + 1) * unit};
        case Codec::MsAdpcm: {
            const auto extra = material.ExtraData().Read<SABMATERIALMSADPCMEXTRADATA>();
            const int blockFrames = msadpcm_get_samplesPerBlock(extra.blockAlign, header.channels);
            if (blockFrames <= 0) {
                return {0, 0};
            }
            // The division leaves whole blocks. With 500 frames a block, a loop from 1000 to 1999
            // covers blocks 2 and 3, so it ends where block 4 begins.
            return {std::int64_t{extra.loopStart} / blockFrames * unit,
                    (std::int64_t{extra.loopEnd} + 1) / blockFrames * unit};
        }
        case Codec::OggVorbis: {
            const auto extra = material.ExtraData().Read<SABMATERIALOGGVORBISEXTRADATA>();
            // Extra data before version 2 is not asked for an end byte; its loop runs to the end
            // of the data.
            const std::int64_t end = extra.version >= 2 ? extra.loopEndByte : header.dataSize;
            return {extra.loopStartByte, end};
        }
        case Codec::Hca: {
            const auto extra = material.ExtraData().Read<SABMATERIALHCAEXTRADATA>();
            return {std::int64_t{extra.loopStartBlock} * unit, (std::int64_t{extra.loopEndBlock} + 1) * unit};
        }
        default:
            return {0, 0};
    }
}

}  // namespace

void StreamingBank::AudioStream::Initialize(std::uint8_t* area, std::int32_t areaSize) {
    const Lock lock(_mutex);
    _area = area;
    _areaSize = areaSize;
    _state = State::Idle;
}

ZohtStatus StreamingBank::AudioStream::LoadMaterial(int index, float startSeconds) {
    const Lock lock(_mutex);
    if (index < 0 || index >= _bank.MaterialCount()) {
        return ZOHT_REFUSED;
    }
    // A parked stream already has this material's header and ring, so the load is skipped. Without
    // a start time the bytes read ahead are kept too; with one, the forced seek throws them away.
    if (_materialIndex == index && _state == State::Prepared) {
        _state = State::NewPosition;
        if (startSeconds > 0.0f) {
            SeekData(startSeconds, true);
        }
        return ZOHT_OK;
    }
    if (_bank.GetLoadState() != LoadState::Ready || _state == State::NoRing) {
        return ZOHT_REFUSED;
    }
    // Clears the index and the start time as well, so the new ones may only be set after it.
    UnloadMaterial();
    _materialIndex = index;
    _startTime = startSeconds;
    _state = State::LoadRequested;
    return ZOHT_OK;
}

ZohtStatus StreamingBank::AudioStream::UnloadMaterial() {
    const Lock lock(_mutex);
    if (_state == State::NoRing) {
        return ZOHT_REFUSED;
    }
    // Also raises the generation, so a file read still under way cannot commit its bytes to
    // whatever is loaded next.
    Reset(0);
    _state = State::Idle;
    _materialIndex = kNone;
    _activeVoice = nullptr;
    _headerBytes = 0;
    _ringSize = 0;
    _enableLoop = true;
    _seeked = false;
    _seekSample = 0;
    _startTime = 0.0f;
    return ZOHT_OK;
}

ZohtStatus StreamingBank::AudioStream::SeekData(float seconds, bool force) {
    const Lock lock(_mutex);
    const double sample = static_cast<double>(GetMaterialData().Raw().sampleRate) * seconds;
    // Clamped while still a double, because converting a value outside the integer's range is
    // undefined. At 48000 Hz, 1.5 seconds is sample 72000, and a negative time is sample 0.
    return SeekSample(static_cast<std::int64_t>(std::clamp(sample, 0.0, double{INT32_MAX})), force);
}

ZohtStatus StreamingBank::AudioStream::SeekSample(std::int64_t sample, bool force) {
    const Lock lock(_mutex);
    // The first seek wins: a later one needs `force` until the stream is unloaded or parked, which
    // clears _seeked.
    if (_state < State::NewPosition || (_seeked && !force)) {
        return ZOHT_REFUSED;
    }
    const Material material = GetMaterialData();
    const SABMATERIALHEADER& header = material.Raw();
    if (material.HasLoop() && sample > header.loopEnd) {
        const std::int64_t length = std::int64_t{header.loopEnd} + 1 - header.loopStart;
        // Folds a sample past the loop to the place it would have reached by looping. With a loop
        // from 100 to 299, 200 samples long, sample 350 becomes 100 + 250 % 200 = 150.
        sample = header.loopStart + (sample - header.loopStart) % length;
    }
    std::int64_t offset = 0;
    std::int64_t remainder = 0;
    if (!ByteOffsetOf(sample, offset, remainder) || offset < 0) {
        return ZOHT_REFUSED;
    }
    // Beyond the data nothing would ever be read, and the voice would wait for ever.
    if (_dataStart + offset >= _dataEnd) {
        return ZOHT_OUT_OF_RANGE;
    }
    // Drops what the ring holds from the old place and points the next file read at the new one.
    Reset(_dataStart + offset);
    _seekRemainder = remainder;
    // The sample at which the data sought begins. With blocks of 500 frames, a seek to 1234 starts
    // at block 2, so this is 1000 and the remainder is 234.
    _seekSample = sample - remainder;
    _seeked = true;
    _state = State::NewPosition;
    return ZOHT_OK;
}

bool StreamingBank::AudioStream::ByteOffsetOf(std::int64_t sample, std::int64_t& offset,
                                              std::int64_t& remainder) const {
    const Material material = GetMaterialData();
    const SABMATERIALHEADER& header = material.Raw();
    remainder = 0;
    switch (header.codec) {
        case Codec::Pcm:
            offset = sample * header.channels * 2;
            return true;
        case Codec::MsAdpcm: {
            const int blockFrames = msadpcm_get_samplesPerBlock(_unit, header.channels);
            if (blockFrames <= 0) {
                return false;
            }
            const std::int64_t block = sample / blockFrames;
            offset = block * _unit;
            remainder = sample - block * blockFrames;
            return true;
        }
        case Codec::OggVorbis:
            // A page that ends before the sample, so that the decoder can reach the sample itself.
            offset = material.GetVorbisStartPage(sample).offset;
            return offset >= 0;
        case Codec::Hca: {
            const auto extra = material.ExtraData().Read<SABMATERIALHCAEXTRADATA>();
            // A block is 1024 samples, and the priming samples come before the first real one.
            // With 120 of them, sample 5000 is at 5120, which is block 5.
            offset = ((sample + extra.primingSamples) >> kHcaBlockSamplesShift) * _unit;
            return true;
        }
        default:
            offset = 0;
            return true;
    }
}

ZohtStatus StreamingBank::AudioStream::MarkAsUnused() {
    const Lock lock(_mutex);
    if (_state < State::NewPosition) {
        return ZOHT_REFUSED;
    }
    // Only lets go of the voice here. The ring is rewound by the next Invoke, which then takes the
    // stream to Prepared.
    _activeVoice = nullptr;
    _state = State::MarkedUnused;
    return ZOHT_OK;
}

ZohtStatus StreamingBank::AudioStream::SetActiveVoice(const void* voice) {
    const Lock lock(_mutex);
    // One voice at a time: another is refused until the holder lets go, while the holder itself
    // may ask again.
    if (_activeVoice != nullptr && _activeVoice != voice) {
        return ZOHT_REFUSED;
    }
    _activeVoice = voice;
    if (_state == State::Prepared) {
        // The ring may already be full from parking; the next read step then finds nothing to do
        // and goes straight to Streaming.
        _state = State::NewPosition;
    }
    return ZOHT_OK;
}

// A voice that ends gives its stream back to be parked at the material's start.
void StreamingBank::AudioStream::ResetActiveVoice(const void* voice) {
    const Lock lock(_mutex);
    if (voice != nullptr && _activeVoice == voice) {
        MarkAsUnused();
    }
}

ZohtStatus StreamingBank::AudioStream::SetEnableLoop(bool enable) {
    const Lock lock(_mutex);
    // With a seam pending, the writer has already turned back to the loop's start, so it is too
    // late to change what follows the loop's end.
    if (_loopEndMark != kNone) {
        return ZOHT_REFUSED;
    }
    _enableLoop = enable;
    return ZOHT_OK;
}

void StreamingBank::AudioStream::Invoke() {
    // The state is copied under the lock, and the longer steps run after it is released, because
    // they read from the file. Each of them takes the lock again for its own work.
    State state = State::NoRing;
    {
        const Lock lock(_mutex);
        state = _state;
        if (state == State::LoadRequested) {
            _filePos = _bank.MaterialFileOffset(_materialIndex);
            _headerBytes = 0;
            _state = _filePos > 0 ? State::ReadingHeader : State::Idle;
            return;
        }
        if (state == State::MarkedUnused) {
            // Parked with the positions of the ring it played from, it would give the next voice stale bytes.
            Reset(_dataStart);
            _startTime = 0.0f;
            _seeked = false;
            _seekSample = 0;
            // Prepared still goes through ReadStep on later calls, so the ring fills from the
            // material's start before a voice asks for it.
            _state = State::Prepared;
            return;
        }
    }
    switch (state) {
        case State::ReadingHeader:
            ReadHeader();
            break;
        case State::HeaderRead:
            SetUpRing();
            break;
        case State::NewPosition:
        case State::Streaming:
        case State::Prepared:
            ReadStep();
            break;
        default:
            break;
    }
}

void StreamingBank::AudioStream::ReadHeader() {
    const std::scoped_lock read(_readMutex);
    StreamingBankCallback::READ_REQUEST_PARAM request;
    std::uint32_t generation = 0;
    {
        const Lock lock(_mutex);
        // Worked out anew in each call, as more of the header tells more: first the fixed part,
        // then the full sizes it names, then for newer Vorbis data the setup size from the extra
        // data. With 50 of 80 bytes in, the next request asks for 30.
        std::int64_t need = kMinHeaderBytes;
        if (_headerBytes >= kMinHeaderBytes) {
            const Material material(FileView(_area, static_cast<std::size_t>(_headerBytes)));
            need = std::int64_t{material.Raw().headerSize} + material.Raw().extraSize;
            if (material.Raw().codec == Codec::OggVorbis) {
                const auto extra = material.ExtraData().Read<SABMATERIALOGGVORBISEXTRADATA>();
                need += extra.version >= 2 ? extra.setupSize : 0;
            }
        }
        // A header that does not fit the area, or is shorter than its fixed part, fails the load.
        if (need > _areaSize || need < kMinHeaderBytes) {
            UnloadMaterial();
            return;
        }
        if (_headerBytes >= need) {
            _state = State::HeaderRead;
            return;
        }
        request = {.dest = _area + _headerBytes,
                   .size = static_cast<std::int32_t>(need - _headerBytes),
                   .fileOffset = static_cast<std::int32_t>(_filePos + _headerBytes),
                   .buffered = 0,
                   .capacity = _areaSize};
        generation = _generation;
    }
    const std::int32_t count = _bank.Read(request);
    const Lock lock(_mutex);
    // An unload or new load during the read has changed the generation, and the bytes then belong
    // to nothing. A count of 0 or less changes nothing either, so the next Invoke asks again.
    if (count > 0 && generation == _generation && _state == State::ReadingHeader) {
        _headerBytes += std::min(count, request.size);
    }
}

void StreamingBank::AudioStream::SetUpRing() {
    {
        const Lock lock(_mutex);
        const Material material = GetMaterialData();
        _unit = UnitOf(material);
        if (_unit <= 0) {
            return;
        }
        const SABMATERIALHEADER& header = material.Raw();
        _dataStart = _bank.MaterialFileOffset(_materialIndex) + header.headerSize + header.extraSize;
        _dataEnd = _dataStart + header.dataSize;
        const auto [loopStart, loopEnd] = LoopBytes(material, _unit);
        // An empty loop, or one that ends past the data, is dropped and both positions become 0.
        const bool loops = loopStart < loopEnd && loopEnd <= header.dataSize;
        _loopStartPos = loops ? _dataStart + loopStart : 0;
        _loopEndPos = loops ? _dataStart + loopEnd : 0;
        // The ring begins at a whole number of units and holds a whole number of them, so no unit
        // is split at its edge. With 100 header bytes, a unit of 70 and an area of 1000, it starts
        // at 140 and is 840 long.
        const std::int64_t ringOffset = RoundUp(RoundUp(_headerBytes, kRingAlignment), _unit);
        std::int64_t ringSize = RoundDown(std::max<std::int64_t>(_areaSize - ringOffset, 0), _unit);
        if (loops) {
            ringSize = std::min(ringSize, RoundDown(_dataEnd - _loopStartPos, _unit));
        }
        // Without room for one unit the stream could never play.
        if (ringSize <= 0) {
            UnloadMaterial();
            return;
        }
        _ring = _area + ringOffset;
        _ringSize = static_cast<std::int32_t>(ringSize);
        Reset(_dataStart);
        // Must come before the seek, which SeekSample refuses in an earlier state.
        _state = State::NewPosition;
        if (_startTime > 0.0f) {
            SeekData(_startTime, false);
        }
    }
    // Called after the lock is released, so the bank's own work does not run under this stream's
    // mutex.
    _bank.OnMaterialReady();
}

// Expects _mutex to be held. Emptying the positions and marks together keeps them consistent, and
// the raised generation tells a read in progress that its bytes are stale.
void StreamingBank::AudioStream::Reset(std::int64_t filePos) {
    _writePos = 0;
    _readPos = 0;
    _reserved = 0;
    _dataEndMark = kNone;
    _loopEndMark = kNone;
    _skipBytes = 0;
    _skipCountdown = 0;
    _filePos = filePos;
    ++_generation;
}

bool StreamingBank::AudioStream::PlanRead(StreamingBankCallback::READ_REQUEST_PARAM& request, std::int64_t& filePos) {
    // Reserved bytes still count as occupied, since a voice may be reading them. With a ring of
    // 1000, a write position of 800, a read position of 300 and 100 reserved, 600 are taken.
    const std::int32_t buffered = _writePos + _reserved - _readPos;
    if (_ringSize <= 0 || buffered >= _ringSize || (!Loops() && _filePos >= _dataEnd)) {
        return false;
    }
    const std::int32_t place = _writePos % _ringSize;
    // The smaller of the free room and the stretch to the ring's edge, so that one read never
    // wraps. In a ring of 1000 with 400 free and the writer at 800, it is 200.
    std::int64_t size = std::min(_ringSize - buffered, _ringSize - place);
    if (Loops() && _enableLoop) {
        size = std::min(size, _loopEndPos - _filePos);
        // One seam at a time: the second turn waits until the reader has stepped over the first.
        if (_loopEndMark != kNone) {
            size = std::min(size, _loopEndPos - _filePos - 1);
        }
    }
    // Also what stops a looping material whose loop is turned off: it reads on past the loop's end
    // until nothing is left here.
    size = std::min(size, _dataEnd - _filePos);
    if (size < 1) {
        return false;
    }
    // A new start fills the whole ring at once; afterwards the reader may wait until half of it has played. So does a
    // pending loop seam, so that a decoder that starts over there finds the loop's start at hand.
    const bool newStart = _state == State::NewPosition || _state == State::Prepared || _loopEndMark != kNone;
    request = {.dest = _ring + place,
               .size = static_cast<std::int32_t>(size),
               .fileOffset = static_cast<std::int32_t>(_filePos),
               .buffered = newStart ? 0 : buffered,
               .capacity = _ringSize};
    filePos = _filePos;
    return true;
}

void StreamingBank::AudioStream::ReadStep() {
    // Held over the whole step, so two reads cannot fill the same place. _mutex is released for
    // the file read, which lets a voice go on taking bytes meanwhile.
    const std::scoped_lock read(_readMutex);
    StreamingBankCallback::READ_REQUEST_PARAM request;
    std::int64_t filePos = 0;
    std::uint32_t generation = 0;
    {
        const Lock lock(_mutex);
        if (!PlanRead(request, filePos)) {
            if (_state == State::NewPosition) {
                // Nothing more can be read, so the first fill is done; until then GetFillRate
                // reports 0.
                _state = State::Streaming;
            }
            return;
        }
        generation = _generation;
    }
    const std::int32_t count = std::min(_bank.Read(request), request.size);
    if (count <= 0) {
        return;
    }
    // Done before the commit, because the reader can reach bytes only once _writePos has passed
    // them.
    Descramble(request.dest, count, filePos);
    const Lock lock(_mutex);
    if (generation == _generation) {
        CommitRead(count, filePos);
    }
}

void StreamingBank::AudioStream::Descramble(std::uint8_t* bytes, std::int32_t count, std::int64_t filePos) const {
    const Material material = GetMaterialData();
    if (material.Raw().codec != Codec::Hca) {
        return;
    }
    const auto extra = material.ExtraData().Read<SABMATERIALHCAEXTRADATA>();
    if (extra.version == 0 || extra.scrambled == 0) {
        return;
    }
    // The offset counts from the start of the data, not of this read, so a read that begins
    // anywhere is matched to the right part of the table.
    Scramble(std::span(bytes, static_cast<std::size_t>(count)), Environment::GetScrambleTable(),
             material.Raw().scrambleStart + static_cast<std::size_t>(filePos - _dataStart));
}

void StreamingBank::AudioStream::CommitRead(std::int32_t bytes, std::int64_t filePos) {
    _writePos += bytes;
    _filePos = filePos + bytes;
    if (Loops() && _enableLoop) {
        if (_filePos >= _loopEndPos) {
            _filePos = _loopStartPos;
            // The mark is where the real bytes end; the writer then leaves a gap up to the next
            // unit. With a unit of 96 and a write position of 1000, the mark is 1000 and the
            // loop's start goes in at 1056.
            _loopEndMark = _writePos;
            _writePos = static_cast<std::int32_t>(RoundUp(_writePos, _unit));
        }
    } else if (_filePos >= _dataEnd) {
        _dataEndMark = _writePos;
    }
    // Positions run on past the ring's size and are brought back by one lap once both have passed
    // it: in a ring of 1000, 1300 and 1050 become 300 and 50. The marks move along, or the
    // comparisons with _readPos would fail.
    if (_writePos >= _ringSize && _readPos >= _ringSize) {
        _writePos -= _ringSize;
        _readPos -= _ringSize;
        _dataEndMark = _dataEndMark == kNone ? kNone : _dataEndMark - _ringSize;
        _loopEndMark = _loopEndMark == kNone ? kNone : _loopEndMark - _ringSize;
    }
}

StreamingBank::AudioStream::State StreamingBank::AudioStream::GetState() const {
    const Lock lock(_mutex);
    return _state;
}

int StreamingBank::AudioStream::GetMaterialIndex() const {
    const Lock lock(_mutex);
    return _materialIndex;
}

bool StreamingBank::AudioStream::HasVoice() const {
    const Lock lock(_mutex);
    return _activeVoice != nullptr;
}

bool StreamingBank::AudioStream::IsPlayingFor(const void* voice) const {
    const Lock lock(_mutex);
    return _activeVoice == voice;
}

bool StreamingBank::AudioStream::IsDataEnd() const {
    const Lock lock(_mutex);
    // _readPos moves on when bytes are reserved, so this can be true while the last of them are
    // still to be resolved.
    return _dataEndMark != kNone && _readPos >= _dataEndMark;
}

bool StreamingBank::AudioStream::IsLoopEnd() const {
    const Lock lock(_mutex);
    return _loopEndMark != kNone && _readPos >= _loopEndMark;
}

ZohtStatus StreamingBank::AudioStream::RewindToLoopStart() {
    const Lock lock(_mutex);
    if (_state < State::NewPosition || !Loops()) {
        return ZOHT_REFUSED;
    }
    // Throws away all that is buffered, and the ring is filled again from the loop's start.
    Reset(_loopStartPos);
    _state = State::NewPosition;
    return ZOHT_OK;
}

bool StreamingBank::AudioStream::IsTail(std::int32_t ready) const {
    const Lock lock(_mutex);
    // True when the `ready` bytes reach the end of the data: with the mark at 5000 and the reader
    // at 4200, 800 are enough and 799 are not.
    return ready > 0 && _dataEndMark != kNone && _readPos + ready >= _dataEndMark;
}

// The writer put the loop's start on a unit boundary, so the reader jumps the gap; the bytes of the gap count as
// reserved until what was reserved before them has played.
void StreamingBank::AudioStream::StepOverLoopEnd() {
    const Lock lock(_mutex);
    if (!_enableLoop || !IsLoopEnd() || !Loops()) {
        return;
    }
    _dataEndMark = kNone;
    _loopEndMark = kNone;
    const std::int32_t rest = _readPos % _unit;
    // With a unit of 96 and the reader at 1000, 40 bytes of the unit are used, so 56 are skipped
    // and the reader lands on 1056, where the writer went on. On a boundary there is no gap.
    if (rest != 0) {
        _skipBytes = _unit - rest;
        _skipCountdown = _reserved;
        _readPos += _skipBytes;
        _reserved += _skipBytes;
    }
}

AudioBinaryFile::Material StreamingBank::AudioStream::GetMaterialData() const {
    const Lock lock(_mutex);
    // Before this state the header may be incomplete, so an empty material is given. Otherwise it
    // is a view of the area, not a copy, and a new load overwrites it.
    if (_state < State::HeaderRead) {
        return {};
    }
    return Material(FileView(_area, static_cast<std::size_t>(_headerBytes)));
}

const std::uint8_t* StreamingBank::AudioStream::GetBufferReadAddr() const {
    const Lock lock(_mutex);
    return _ringSize > 0 ? _ring + _readPos % _ringSize : nullptr;
}

std::int32_t StreamingBank::AudioStream::GetReservableSize() const {
    const Lock lock(_mutex);
    if (_ringSize <= 0) {
        return 0;
    }
    std::int32_t end = _writePos;
    end = _dataEndMark == kNone ? end : std::min(end, _dataEndMark);
    end = _loopEndMark == kNone ? end : std::min(end, _loopEndMark);
    // Only bytes in one piece: never past the writer, a mark or the ring's edge. In a ring of 1000
    // with the reader at 900 and the writer at 1300, it gives 100 first, and the other 300 after
    // those are reserved.
    return std::clamp(end - _readPos, 0, _ringSize - _readPos % _ringSize);
}

std::int32_t StreamingBank::AudioStream::ReserveBuffer(std::int32_t bytes) {
    const Lock lock(_mutex);
    bytes = std::clamp(bytes, 0, GetReservableSize());
    // Moves the address GetBufferReadAddr returns, so the caller must fetch that before reserving.
    // The result can be less than asked, down to 0.
    _readPos += bytes;
    _reserved += bytes;
    return bytes;
}

void StreamingBank::AudioStream::ResolveBuffer(std::int32_t bytes) {
    const Lock lock(_mutex);
    // Only now may the writer use the room again. After a skip of 56 with 200 reserved, 256 are
    // held; resolving 200 brings the countdown to 0 and frees the 56 as well.
    _reserved = std::max(_reserved - bytes, 0);
    if (_skipBytes > 0) {
        _skipCountdown -= bytes;
        if (_skipCountdown <= 0) {
            _reserved = std::max(_reserved - _skipBytes, 0);
            _skipBytes = 0;
            _skipCountdown = 0;
        }
    }
}

float StreamingBank::AudioStream::GetFillRate() const {
    const Lock lock(_mutex);
    // A first fill counts as empty however much has come in, so a low rate here does not mean that
    // the file is slow.
    if (_state <= State::NewPosition || _ringSize <= 0) {
        return 0.0f;
    }
    if (Loops() || _filePos < _dataEnd) {
        return static_cast<float>(_writePos + _reserved - _readPos) / static_cast<float>(_ringSize);
    }
    // All the data has been read, so a ring that runs down from here is normal and must not look
    // starved.
    return 1.0f;
}

std::int64_t StreamingBank::AudioStream::GetSeekSample() const {
    const Lock lock(_mutex);
    return _seekSample;
}

std::int32_t StreamingBank::AudioStream::GetAreaSize() const {
    const Lock lock(_mutex);
    return _areaSize;
}

StreamingBank::AudioStream::Layout StreamingBank::AudioStream::GetLayout() const {
    const Lock lock(_mutex);
    // Copied under one lock, so the five values belong to the same material.
    return {_unit, _ringSize, _dataStart, _loopStartPos, _loopEndPos};
}

}  // namespace QARN::Sd::Driver
