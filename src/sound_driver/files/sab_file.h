#pragma once

#include "sound_driver/files/audio_binary_file.h"

namespace QARN::Sd {

/// The moments in a sound's life at which its record may name a macro.
enum class MACRO_TIMING_TYPES { Play = 0, Stop = 1, Finalize = 3 };

/// A sound bank: sounds choose sequences, sequences key on tracks, and tracks play materials or other sounds.
class SabFile : public AudioBinaryFile {
public:
    /// What categories, macros and voices need of a record, be it of a sound, a piece of music or an instrument.
    class ISound {
    public:
        virtual ~ISound() = default;

        virtual std::string_view GetName() const = 0;
        virtual int GetNumber() const = 0;
        virtual int GetCategory() const = 0;
        virtual int GetOutputBus() const = 0;
        virtual int GetPriority() const = 0;
        virtual float GetVolume() const = 0;
        virtual float GetPlayLength() const = 0;
        /// 0 for none.
        virtual int GetMacroIndex(MACRO_TIMING_TYPES timing) const = 0;
        virtual bool IsPanningFixed() const = 0;
        virtual bool IsVolumeFixed() const = 0;
        virtual bool IsThirdFixed() const = 0;
        /// Never more than kMaxAuxSends.
        virtual int GetAuxSendCount() const = 0;
        virtual int GetAuxSendBus(int index) const = 0;
        virtual float GetAuxSendVolume(int index) const = 0;
    };

    class SoundEffect : public BaseClass<SABSOUNDEFFECTHEADER> {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const;
        SABSOUNDEFFECTFLANGERPARAM GetFlangerParam() const {
            return _bytes.Read<SABSOUNDEFFECTFLANGERPARAM>(_raw.paramOffset);
        }
    };

    /// `Raw` gives the fields that an older record lacks their neutral values.
    class Sound : public BaseClass<SABSOUNDHEADER>, public ISound {
    public:
        explicit Sound(FileView bytes = {});

        bool IsIntact() const;

        std::string_view GetName() const override;
        int GetNumber() const override { return _raw.number; }
        int GetCategory() const override { return _raw.category; }
        int GetOutputBus() const override { return _raw.outputBus; }
        int GetPriority() const override { return _raw.priority; }
        float GetVolume() const override { return _raw.volume; }
        float GetPlayLength() const override { return _raw.playLength; }
        int GetMacroIndex(MACRO_TIMING_TYPES timing) const override;
        bool IsPanningFixed() const override { return IsCentreOnly() || HasFlag(SABSOUNDHEADER::kFixedPanning); }
        bool IsVolumeFixed() const override { return IsCentreOnly() || HasFlag(SABSOUNDHEADER::kFixedVolume); }
        bool IsThirdFixed() const override { return IsCentreOnly() || HasFlag(SABSOUNDHEADER::kThirdFixed); }
        int GetAuxSendCount() const override { return _raw.auxSendCount; }
        int GetAuxSendBus(int index) const override { return _raw.auxSendBus[index]; }
        float GetAuxSendVolume(int index) const override { return _raw.auxSendVolume[index]; }

        bool IsCentreOnly() const { return HasFlag(SABSOUNDHEADER::kCentreOnly); }
        bool MayRepeat() const { return HasFlag(SABSOUNDHEADER::kMayRepeat); }
        bool StopReleasesLoops() const { return HasFlag(SABSOUNDHEADER::kStopReleasesLoops); }
        bool HasOwnStopFade() const { return (_raw.soundFlags2 & SABSOUNDHEADER::kOwnStopFade) != 0; }
        bool UsesSuspendTimer() const { return (_raw.soundFlags2 & SABSOUNDHEADER::kSuspendTimer) != 0; }

        SABSOUNDSEQUENCEINFO GetSequenceInfo(int index) const;
        SoundEffect GetEffect(int index) const;
        /// Zeros for a slot that the record does not describe.
        SABSOUNDZEROONEPARAM GetZeroOneParam(int slot) const;
        /// The parameter that drives a switch sound; empty for any other.
        std::string_view GetSwitchParameterName() const;

        /// A variant's last choice. It lies in the bank's bytes, so all instances of the sound share it.
        int GetLastIndex() const;
        void SetLastIndex(int index) const;

    private:
        void DropWhatTheVersionLacks();
        bool HasFlag(std::uint8_t flag) const { return (_raw.soundFlags & flag) != 0; }
        bool HasName() const { return _raw.version >= 3; }
        bool HasSwitchParameter() const { return _raw.soundType == SoundType::Switch && _raw.version >= 10; }
        std::size_t NameOffset() const;
        std::size_t AfterName() const { return _raw.headerSize + PaddedNameSize(_raw.nameLength); }
        std::size_t EffectTableOffset() const;
        std::size_t SwitchNameOffset() const;
    };

    class Sequence : public BaseClass<SABSEQUENCEHEADER> {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const;

        /// The weight of a random or cycle sound's group; 0 means that the group always plays.
        int GetRandomValue() const { return GroupParam().weight; }
        int GetRandomGroup() const { return GroupParam().group; }
        bool GetIsOrderForce() const { return GroupParam().weight != 0; }
        int GetOrderGroup() const { return GroupParam().group; }
        float GetSwitchRangeLow() const { return SwitchParam().low; }
        float GetSwitchRangeHigh() const { return SwitchParam().high; }

        int GetNumZeroOnes() const;
        ZeroOne GetZeroOne(int index) const;
        FileView GetCommandAddr() const;

    private:
        SABSEQUENCEGROUPPARAM GroupParam() const;
        SABSEQUENCESWITCHPARAM SwitchParam() const;
        std::size_t ParameterOffset() const;
    };

    class Track : public BaseClass<SABTRACKHEADER> {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const { return HoldsHeader() && GetCommandAddr(); }
        FileView GetCommandAddr() const { return _bytes.From(_raw.commandOffset); }
    };

    class SoundChunk : public Chunk<Sound> {
    public:
        using Chunk::Chunk;

        /// By index or, with ZOHT_BY_NUMBER added, by the sound's own number. Empty when there is none.
        Sound GetSound(int indexOrNumber) const;
    };
    using SequenceChunk = Chunk<Sequence>;
    using TrackChunk = Chunk<Track>;

    using AudioBinaryFile::AudioBinaryFile;

    /// Whether the bytes are a sound bank with every chunk, table, record, name and data range inside them, and
    /// with every index that a record keeps pointing at a record that the bank holds.
    static bool IsValid(FileView bytes);

    SoundChunk GetSoundChunk() const { return SoundChunk(FindChunk(kSoundChunkTag)); }
    SequenceChunk GetSequenceChunk() const { return SequenceChunk(FindChunk(kSequenceChunkTag)); }
    TrackChunk GetTrackChunk() const { return TrackChunk(FindChunk(kTrackChunkTag)); }

private:
    /// Each sound's sequences, each sequence's keyed tracks, each track's sound, and its material where the material
    /// is in this bank, are records of the bank. Another bank's material is looked for when the track plays.
    bool HoldsTogether() const;
    bool KeysOnlyKnownTracks(const Sequence& sequence) const;
};

}  // namespace QARN::Sd
