#pragma once

#include <array>
#include <atomic>
#include <mutex>

#include "sound_driver/banks/bank.h"
#include "sound_driver/control/delegate_manager.h"
#include "sound_driver/foundation/platform.h"

namespace QARN::Sd::Driver {

/// Where a streaming bank gets its bytes. Called on the delegate thread, and now and then on a decoding one.
class StreamingBankCallback : public BankCallback {
public:
    struct READ_REQUEST_PARAM {
        std::uint8_t* dest = nullptr;
        std::int32_t size = 0;
        std::int32_t fileOffset = 0;
        /// Bytes that the ring already holds; 0 right after a new start, when it must fill at once.
        std::int32_t buffered = 0;
        std::int32_t capacity = 0;
        void* userData = nullptr;
    };

    void OnFinalize(void* /*userData*/) override {}
    /// The bytes read. Nothing read is no error: the bank asks again on a later pass.
    virtual std::int32_t OnReadRequest(const READ_REQUEST_PARAM& request) = 0;
    virtual void OnMaterialReady(void* /*userData*/) {}
};

/// A bank too large to keep whole: the head of its file (header, chunk table and the materials' offset table) stays in
/// one fixed buffer, and the rest of that buffer is shared by up to 16 rings, each reading one material ahead of the
/// voice that plays it. Every read happens on the delegate thread, in Invoke; the voice takes bytes out of its ring on
/// the render thread. The bank serves one sound at a time.
///
/// "mtrl" must be the file's last chunk, and everything before its records must fit the buffer.
class StreamingBank : public Bank, public IDelegate {
public:
    static constexpr int kMaxStreams = 16;

    enum class LoadState { Failed = 0, ReadingHeader = 1, ReadingChunkTable = 2, ReadingMaterialHead = 3, Ready = 4 };

    class AudioStream;

    struct STREAM_PARAM {
        std::uint8_t* buffer = nullptr;
        std::int32_t bufferSize = 0;
        int streamCount = 0;
        StreamingBankCallback* reader = nullptr;
        void* userData = nullptr;
    };

    StreamingBank(ZohtHandle handle, const INIT_PARAM& param);
    ~StreamingBank() override;

    /// Refused without a reader, or with no stream or more than 16.
    ZohtStatus Initialize(const STREAM_PARAM& param);

    bool IsStreaming() const override { return true; }
    bool IsAudioFileReady() const override { return _loadState == LoadState::Ready; }
    /// The first stream has a material to play.
    bool IsReady() const override;
    bool CanStart(const SoundBase& sound) const override;
    bool SetActiveSound(const SoundBase& sound) override;
    void ResetActiveSound(const SoundBase& sound) override;
    bool IsFinished() const override;
    AudioBinaryFile::Material GetMaterial(int index) const override;
    std::unique_ptr<Transfer> OpenTransfer(const AudioBinaryFile::Material& material) override;
    void Update(float seconds) override;

    /// Reads the head, then serves the streams in order.
    void Invoke() override;

    LoadState GetLoadState() const { return _loadState; }
    int GetStreamCount() const { return _streamCount; }
    AudioStream& GetStream(int index) const { return *_streams[index]; }
    /// Whether some sound holds the bank.
    bool IsBusy() const;
    /// Whether a sound other than this one holds the bank.
    bool IsBusyFor(const SoundBase& sound) const;
    bool IsActiveSound(const SoundBase& sound) const;
    ZohtStatus UnloadMaterials();
    float GetFillRate() const;
    /// The stream that this voice plays from; null when it plays from none.
    AudioStream* GetAudioStream(const void* voice) const;
    /// The first stream that holds that material and plays for nobody; null when there is none.
    AudioStream* GetLoadingAudioStream(int materialIndex) const;
    /// The first stream with no material, else the first one parked; null when every one is in use.
    AudioStream* GetUnusedAudioStream() const;

    /// Where the material's record begins in the file; 0 when the head does not say.
    std::int64_t MaterialFileOffset(int index) const;
    int MaterialCount() const { return GetAudioBinaryFile().GetMaterialChunk().Count(); }
    /// The bytes read, 0 or more.
    std::int32_t Read(StreamingBankCallback::READ_REQUEST_PARAM request) const;
    void OnMaterialReady() const;

private:
    FileView FileBytes() const override;

    void LoadHead();
    /// Reads towards `target` bytes of head; true once they are there. A target past the buffer fails the load.
    bool ReadHeadTo(std::int64_t target);
    bool CheckHead() const;
    void DivideAreas();

    mutable std::recursive_mutex _mutex;
    std::atomic<LoadState> _loadState = LoadState::ReadingHeader;
    std::uint8_t* _buffer = nullptr;
    std::int32_t _bufferSize = 0;
    std::int32_t _loadedBytes = 0;
    int _streamCount = 0;
    std::array<std::unique_ptr<AudioStream>, kMaxStreams> _streams;
    std::uint32_t _delegate = 0;
    const SoundBase* _activeSound = nullptr;
    StreamingBankCallback* _reader = nullptr;
    void* _readerData = nullptr;
};

/// A streaming bank over a file.
class FileStreamingBank final : public StreamingBank {
public:
    struct FILE_PARAM {
        const char* path = nullptr;
        std::int32_t bufferSize = 0;
        int streamCount = 0;
        /// Whether the path lies outside the game's own folders; it is read the same way.
        bool external = false;
    };

    using StreamingBank::StreamingBank;

    /// ZOHT_NO_FILE without a path or when the file cannot be opened.
    ZohtStatus Initialize(const FILE_PARAM& param);

private:
    class FileStreamReader final : public StreamingBankCallback {
    public:
        ZohtStatus Initialize(const char* path, std::int32_t bufferSize);
        std::uint8_t* Buffer() { return _buffer.data(); }
        std::int32_t OnReadRequest(const READ_REQUEST_PARAM& request) override;

    private:
        /// Seek and read are one step, whichever thread asks.
        std::mutex _mutex;
        File _file;
        Array<std::uint8_t> _buffer;
    };

    FileStreamReader _reader;
};

}  // namespace QARN::Sd::Driver
