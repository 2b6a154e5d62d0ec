#pragma once

#include "sound_driver/files/bank_layout.h"
#include "sound_driver/files/file_view.h"

namespace QARN::Sd {

/// What sound banks and music banks have in common. Each `IsIntact` says whether all that a record points to lies
/// inside the file.
class AudioBinaryFile : public BaseClass<SABFILEHEADER> {
public:
    /// Encoded samples.
    class Material : public BaseClass<SABMATERIALHEADER> {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const;
        bool HasLoop() const { return _raw.loopStart < _raw.loopEnd; }
        FileView ExtraData() const { return _bytes.From(_raw.headerSize).First(_raw.extraSize); }
        FileView Data() const { return _bytes.From(DataOffset()).First(_raw.dataSize); }

        /// For Ogg Vorbis: where a reader that cannot seek begins so as to decode `sample` exactly, counted from the
        /// data's start, and whether that is the first page of sound. -1 when the seek table does not reach it or has
        /// no point there.
        struct VorbisStartPage {
            std::int64_t offset = -1;
            bool first = false;
        };
        VorbisStartPage GetVorbisStartPage(std::int64_t sample) const;

    private:
        std::size_t DataOffset() const { return std::size_t{_raw.headerSize} + _raw.extraSize; }
    };

    class MaterialChunk : public Chunk<Material> {
    public:
        using Chunk::Chunk;

        std::size_t GetMaterialOffsetTableSize() const { return (Count() * sizeof(std::uint32_t) + 15) / 16 * 16; }
    };

    /// A curve from a game parameter to a property of a sound.
    class ZeroOne : public BaseClass<SABZEROONEHEADER> {
    public:
        using BaseClass::BaseClass;
        /// For the records of old sequences, where a curve's place says what it drives.
        ZeroOne(FileView bytes, ZeroOneTarget target) : BaseClass(bytes) { _raw.target = target; }

        bool IsIntact() const;
        float GetValue(float input) const;

        /// Old curves read one of the sound's zero-one slots; newer ones name their input.
        bool ReadsSlot() const { return _raw.version < 2; }
        int InputSlot() const { return _raw.nameLength; }
        std::string_view InputName() const { return _bytes.Name(NameOffset()); }
        /// Whether a volume of zero gives up the track's voice until the volume rises again.
        bool MutesAtZero() const { return _raw.version >= 3; }

    private:
        std::size_t NameOffset() const;
        std::size_t PointOffset() const;
    };

    using BaseClass::BaseClass;

    std::string_view GetName() const;
    int GetBankNumber() const { return _raw.bankNumber; }
    bool IsSingleSound() const { return (_raw.flags & SABFILEHEADER::kSingleSound) != 0; }
    MaterialChunk GetMaterialChunk() const { return MaterialChunk(FindChunk(kMaterialChunkTag)); }

protected:
    bool IsIntact() const;
    FileView FindChunk(Tag tag) const { return _bytes.FindChunk(ChunkTableOffset(), _raw.chunkCount, tag); }

private:
    std::size_t NameOffset() const;
    std::size_t ChunkTableOffset() const;
};

}  // namespace QARN::Sd
