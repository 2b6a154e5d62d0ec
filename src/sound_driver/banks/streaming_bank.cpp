/*
 * Loads the head of a bank file, which is everything before the material records, into the front
 * of a buffer and shares the rest among the streams that read materials. The delegate thread
 * drives this through Invoke: it works through the load stages until the head is whole, and from
 * then on runs the streams. Update registers the bank with that thread, and the bank counts as
 * finished only after the thread has dropped it. One sound at a time may hold the bank. The
 * file-backed bank at the end supplies the buffer and the reader.
 */
#include "sound_driver/banks/streaming_bank.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "sound_driver/banks/audio_stream.h"
#include "sound_driver/mixer/transfer.h"

namespace QARN::Sd::Driver {
namespace {

using Lock = std::scoped_lock<std::recursive_mutex>;

constexpr std::int64_t kFileHeaderBytes = sizeof(SABFILEHEADER);
constexpr std::int64_t kChunkHeaderBytes = 16;
constexpr std::int64_t kAreaAlignment = 16;

// Rounds 20 up to 32 and leaves 32 as it is.
std::int64_t RoundUp16(std::int64_t value) {
    return (value + kAreaAlignment - 1) / kAreaAlignment * kAreaAlignment;
}

// From version 2 on, a padded name lies between the header and the chunk table.
std::int64_t ChunkTableOffset(const SABFILEHEADER& header) {
    return header.headerSize + (header.version >= 2 ? PaddedNameSize(header.nameLength) : 0);
}

}  // namespace

StreamingBank::StreamingBank(ZohtHandle handle, const INIT_PARAM& param) : Bank(handle, param) {}

StreamingBank::~StreamingBank() = default;

ZohtStatus StreamingBank::Initialize(const STREAM_PARAM& param) {
    if (param.reader == nullptr || param.buffer == nullptr || param.streamCount <= 0 ||
        param.streamCount > kMaxStreams) {
        return ZOHT_REFUSED;
    }
    for (int index = 0; index < param.streamCount; ++index) {
        _streams[index] = std::make_unique<AudioStream>(*this);
        // Out of memory, the bank is refused whole: no stream is left for a later call to find empty.
        if (_streams[index] == nullptr) {
            for (auto& stream : _streams) {
                stream.reset();
            }
            return ZOHT_REFUSED;
        }
    }
    _loadState = LoadState::ReadingHeader;
    _buffer = param.buffer;
    _bufferSize = param.bufferSize;
    _streamCount = param.streamCount;
    _reader = param.reader;
    _readerData = param.userData;
    return ZOHT_OK;
}

// The head only grows until it is whole, and is read only after that.
FileView StreamingBank::FileBytes() const {
    return _loadState == LoadState::Ready ? FileView(_buffer, static_cast<std::size_t>(_loadedBytes)) : FileView();
}

// The first stream stands for the bank, so a whole head is not enough: that stream must have a
// material ready as well.
bool StreamingBank::IsReady() const {
    return _loadState == LoadState::Ready && _streams[0]->IsReady();
}

bool StreamingBank::IsBusy() const {
    const Lock lock(_mutex);
    return _activeSound != nullptr;
}

bool StreamingBank::IsBusyFor(const SoundBase& sound) const {
    const Lock lock(_mutex);
    return _activeSound != nullptr && _activeSound != &sound;
}

bool StreamingBank::IsActiveSound(const SoundBase& sound) const {
    const Lock lock(_mutex);
    return _activeSound == &sound;
}

bool StreamingBank::CanStart(const SoundBase& sound) const {
    const Lock lock(_mutex);
    // A sound that already holds the bank may pass here, but the first stream's ring must still be
    // full enough.
    return IsReady() && (_activeSound == nullptr || _activeSound == &sound) && GetFillRate() >= 1.0f;
}

// Claiming again by the holder succeeds and changes nothing.
bool StreamingBank::SetActiveSound(const SoundBase& sound) {
    const Lock lock(_mutex);
    if (_activeSound != nullptr && _activeSound != &sound) {
        return false;
    }
    _activeSound = &sound;
    return true;
}

void StreamingBank::ResetActiveSound(const SoundBase& sound) {
    const Lock lock(_mutex);
    // A sound that never got the bank must not release it for the one that did.
    if (_activeSound != &sound) {
        return;
    }
    _activeSound = nullptr;
    if (_loadState == LoadState::Ready) {
        for (int index = 0; index < _streamCount; ++index) {
            // Streams without a voice are left alone, so a material loaded ahead for the next
            // sound survives.
            if (_streams[index]->HasVoice()) {
                _streams[index]->MarkAsUnused();
            }
        }
    }
}

bool StreamingBank::IsFinished() const {
    // The delegate thread works on the streams and the buffer through Invoke, so the bank must
    // outlive its registration there.
    return Bank::IsFinished() && !DelegateManager::IsExist(_delegate);
}

ZohtStatus StreamingBank::UnloadMaterials() {
    if (_loadState == LoadState::Failed) {
        return ZOHT_REFUSED;
    }
    for (int index = 0; index < _streamCount; ++index) {
        _streams[index]->UnloadMaterial();
    }
    return ZOHT_OK;
}

float StreamingBank::GetFillRate() const {
    return _streams[0]->GetFillRate();
}

StreamingBank::AudioStream* StreamingBank::GetAudioStream(const void* voice) const {
    // A null voice skips the loop and finds nothing.
    for (int index = 0; index < _streamCount && voice != nullptr; ++index) {
        if (_streams[index]->IsPlayingFor(voice)) {
            return _streams[index].get();
        }
    }
    return nullptr;
}

StreamingBank::AudioStream* StreamingBank::GetLoadingAudioStream(int materialIndex) const {
    if (GetDataType() == DataType::Sound && GetAudioBinaryFile().IsSingleSound()) {
        // A single-sound bank has its one material at index 0, whatever index the caller asks for.
        materialIndex = 0;
    }
    for (int index = 0; index < _streamCount; ++index) {
        AudioStream& stream = *_streams[index];
        if (stream.GetMaterialIndex() == materialIndex && !stream.HasVoice()) {
            return &stream;
        }
    }
    return nullptr;
}

StreamingBank::AudioStream* StreamingBank::GetUnusedAudioStream() const {
    for (int index = 0; index < _streamCount; ++index) {
        // A stream without a ring cannot load anything, so having no material does not make it
        // free.
        if (_streams[index]->GetMaterialIndex() < 0 && _streams[index]->GetState() != AudioStream::State::NoRing) {
            return _streams[index].get();
        }
    }
    // Falls back on a parked stream, which gives up the material it kept ready.
    for (int index = 0; index < _streamCount; ++index) {
        if (_streams[index]->GetState() == AudioStream::State::Prepared) {
            return _streams[index].get();
        }
    }
    return nullptr;
}

AudioBinaryFile::Material StreamingBank::GetMaterial(int index) const {
    const AudioStream* stream = GetLoadingAudioStream(index);
    return stream != nullptr && stream->IsReady() ? stream->GetMaterialData() : AudioBinaryFile::Material();
}

std::unique_ptr<Transfer> StreamingBank::OpenTransfer(const AudioBinaryFile::Material& material) {
    for (int index = 0; index < _streamCount && material; ++index) {
        AudioStream& stream = *_streams[index];
        if (stream.IsReady() && !stream.HasVoice() &&
            stream.GetMaterialData().Bytes().Data() == material.Bytes().Data()) {
            return Transfer::CreateStreamed(material, stream);
        }
    }
    return nullptr;
}

void StreamingBank::Update(float seconds) {
    // A finishing bank is not registered again, or IsFinished might never come true.
    if (!IsFinishing() && !DelegateManager::IsExist(_delegate)) {
        DelegateManager::AddDelegate(_delegate, *this);
    }
    Bank::Update(seconds);
}

std::int64_t StreamingBank::MaterialFileOffset(int index) const {
    const AudioBinaryFile::MaterialChunk chunk = GetAudioBinaryFile().GetMaterialChunk();
    if (!chunk || index < 0 || index >= chunk.Count()) {
        return 0;
    }
    // The head is loaded from file offset 0, so a distance within the buffer is also a file
    // offset. A chunk 4096 bytes in, with a material at 512 within it, gives 4608. The result 0
    // means there is no such material, since the file header lies there.
    return (chunk.Bytes().Data() - _buffer) + static_cast<std::int64_t>(chunk.OffsetOf(index));
}

std::int32_t StreamingBank::Read(StreamingBankCallback::READ_REQUEST_PARAM request) const {
    request.userData = _readerData;
    // A failed read counts as no bytes, so the load stays where it is and asks again at a later
    // call.
    return std::max(_reader->OnReadRequest(request), 0);
}

void StreamingBank::OnMaterialReady() const {
    _reader->OnMaterialReady(_readerData);
}

void StreamingBank::Invoke() {
    if (_loadState == LoadState::Ready) {
        for (int index = 0; index < _streamCount; ++index) {
            _streams[index]->Invoke();
        }
        return;
    }
    LoadHead();
}

// Brings the loaded part of the head up to `target` bytes with one read at most. A short read is
// kept and the next call goes on after it: with 60 of 100 bytes loaded it asks for 40 at offset
// 60, and if 25 arrive, 85 are loaded and the answer is false. A target beyond the buffer fails
// the bank for good, as the head must fit whole.
bool StreamingBank::ReadHeadTo(std::int64_t target) {
    if (target > _bufferSize) {
        _loadState = LoadState::Failed;
        return false;
    }
    if (_loadedBytes >= target) {
        return true;
    }
    const StreamingBankCallback::READ_REQUEST_PARAM request{.dest = _buffer + _loadedBytes,
                                                            .size = static_cast<std::int32_t>(target - _loadedBytes),
                                                            .fileOffset = _loadedBytes,
                                                            .buffered = 0,
                                                            .capacity = _bufferSize};
    // Limited to what was asked for, so that the count of loaded bytes cannot pass the target.
    const std::int32_t count = std::min(Read(request), request.size);
    // Taken only after the read, so a slow file does not hold up callers that need the bank's
    // lock.
    const Lock lock(_mutex);
    _loadedBytes += count;
    return _loadedBytes >= target;
}

// Each stage reads at most once, and the next one starts at once when a stage is done.
void StreamingBank::LoadHead() {
    SABFILEHEADER header;
    if (_loadState == LoadState::ReadingHeader) {
        if (!ReadHeadTo(kFileHeaderBytes)) {
            return;
        }
        std::memcpy(&header, _buffer, sizeof(header));
        const Tag expected = GetDataType() == DataType::Music ? kMusicBankSignature : kSoundBankSignature;
        const bool valid = header.signature == expected && header.headerSize >= kFileHeaderBytes;
        _loadState = valid ? LoadState::ReadingChunkTable : LoadState::Failed;
    }
    // Copied again because a call that resumes at a later stage skips the block above.
    std::memcpy(&header, _buffer, sizeof(header));
    const std::int64_t tableOffset = ChunkTableOffset(header);
    if (_loadState == LoadState::ReadingChunkTable) {
        if (!ReadHeadTo(tableOffset + std::int64_t{header.chunkCount} * sizeof(CHUNKTABLEELEMENT))) {
            return;
        }
        _loadState = LoadState::ReadingMaterialHead;
    }
    if (_loadState != LoadState::ReadingMaterialHead) {
        return;
    }
    // The materials' chunk comes last: everything before its records is the head.
    std::int64_t materialOffset = 0;
    for (int index = 0; index < header.chunkCount; ++index) {
        CHUNKTABLEELEMENT entry;
        std::memcpy(&entry, _buffer + tableOffset + index * sizeof(entry), sizeof(entry));
        if (entry.tag == kMaterialChunkTag) {
            // Should the tag occur more than once, the last entry counts.
            materialOffset = entry.chunkOffset;
        }
    }
    for (int index = 0; index < header.chunkCount; ++index) {
        CHUNKTABLEELEMENT entry;
        std::memcpy(&entry, _buffer + tableOffset + index * sizeof(entry), sizeof(entry));
        // Loading stops at the material records, so a chunk that starts at or after the materials
        // would never be read in. Without a material chunk the end of the head is unknown.
        if (materialOffset == 0 || (entry.tag != kMaterialChunkTag && entry.chunkOffset >= materialOffset)) {
            _loadState = LoadState::Failed;
            return;
        }
    }
    if (!ReadHeadTo(materialOffset + kChunkHeaderBytes)) {
        return;
    }
    CHUNKHEADER chunk;
    std::memcpy(&chunk, _buffer + materialOffset, sizeof(chunk));
    // The head also takes in the table of material offsets, four bytes each and padded to 16: five
    // materials need 20 bytes, read as 32.
    if (!ReadHeadTo(materialOffset + chunk.tableOffset + RoundUp16(std::int64_t{chunk.count} * 4))) {
        return;
    }
    // The chunks must pass before the state becomes Ready, because from then on FileBytes gives
    // the head out.
    if (!CheckHead()) {
        _loadState = LoadState::Failed;
        return;
    }
    // Held until the areas are shared out, so that whoever asks under the lock does not see a
    // ready bank with streams half set up.
    const Lock lock(_mutex);
    // Set before the material is loaded, because finding its offset goes through FileBytes, which
    // is empty in any other state.
    _loadState = LoadState::Ready;
    DivideAreas();
    if (GetDataType() == DataType::Sound) {
        // Starts the material that IsReady waits for; a music bank loads none here.
        _streams[0]->LoadMaterial(0, 0.0f);
    }
}

bool StreamingBank::CheckHead() const {
    const FileView head(_buffer, static_cast<std::size_t>(_loadedBytes));
    if (GetDataType() == DataType::Music) {
        const MabFile file(head);
        return file.GetMusicChunk().IsIntact() && file.GetInstrumentChunk().IsIntact();
    }
    const SabFile file(head);
    return file.GetSoundChunk().IsIntact() && file.GetSequenceChunk().IsIntact() && file.GetTrackChunk().IsIntact();
}

// Splits what is left after the head into equal areas, each a multiple of 16 bytes. With 1000
// bytes, a head of 100 and three streams, the areas start at 112, 400 and 688 and take 288 each;
// the last 24 bytes stay unused. A head that fills the buffer leaves areas of size 0.
void StreamingBank::DivideAreas() {
    const std::int64_t start = RoundUp16(_loadedBytes);
    const std::int64_t areaSize =
        std::max<std::int64_t>(_bufferSize - start, 0) / _streamCount / kAreaAlignment * kAreaAlignment;
    for (int index = 0; index < _streamCount; ++index) {
        _streams[index]->Initialize(_buffer + start + index * areaSize, static_cast<std::int32_t>(areaSize));
    }
}

// The file ------------------------------------------------------------------------------------------------------

ZohtStatus FileStreamingBank::Initialize(const FILE_PARAM& param) {
    if (param.path == nullptr || param.path[0] == '\0') {
        return ZOHT_NO_FILE;
    }
    // The reader comes first because it allocates the buffer that the base class needs and refuses
    // to do without.
    if (const ZohtStatus status = _reader.Initialize(param.path, param.bufferSize); status != ZOHT_OK) {
        return status;
    }
    return StreamingBank::Initialize({.buffer = _reader.Buffer(),
                                      .bufferSize = param.bufferSize,
                                      .streamCount = param.streamCount,
                                      .reader = &_reader});
}

ZohtStatus FileStreamingBank::FileStreamReader::Initialize(const char* path, std::int32_t bufferSize) {
    if (path == nullptr) {
        return ZOHT_NO_FILE;
    }
    if (bufferSize <= 0) {
        return ZOHT_REFUSED;
    }
    try {
        // The bank and its streams keep raw pointers into this storage, so it must not be resized
        // while they exist.
        _buffer.assign(static_cast<std::size_t>(bufferSize), 0);
    } catch (const std::bad_alloc&) {
        return ZOHT_REFUSED;
    }
    return _file.Open(path) == ZOHT_OK ? ZOHT_OK : ZOHT_NO_FILE;
}

std::int32_t FileStreamingBank::FileStreamReader::OnReadRequest(const READ_REQUEST_PARAM& request) {
    constexpr double kMostlyFull = 0.5;
    // Puts off reading while the ring is more than half full: with a capacity of 1000, 500
    // buffered bytes still lead to a read and 501 do not. Head reads report 0 buffered and are
    // never put off.
    if (request.capacity > 0 && static_cast<double>(request.buffered) / request.capacity > kMostlyFull) {
        return 0;
    }
    // The streams share one file position, so the seek and its read must not be split by another
    // request.
    const std::scoped_lock lock(_mutex);
    if (_file.Seek(request.fileOffset, File::Origin::FSEEK_SET) != ZOHT_OK) {
        return 0;
    }
    return static_cast<std::int32_t>(std::max<std::int64_t>(_file.Read(request.dest, request.size), 0));
}

}  // namespace QARN::Sd::Driver
