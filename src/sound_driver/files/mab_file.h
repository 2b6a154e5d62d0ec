#pragma once

#include "sound_driver/files/mab_layout.h"
#include "sound_driver/files/sab_file.h"

namespace QARN::Sd {

/// A music bank: pieces of interactive music, the instruments that play on their grid, and the materials of both.
/// The views read the records in place; an index that a record does not have gives an empty view.
class MabFile : public AudioBinaryFile {
public:
    /// One of the eight stems of a section, played by one voice.
    class Layer : public BaseClass<MAB_LAYER_HEADER> {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const { return HoldsHeader(); }
        bool LoopsToTransition() const { return (_raw.layerFlags & MAB_LAYER_HEADER::kLoopsToTransition) != 0; }
    };

    class Meter : public BaseClass<MAB_METER_HEADER> {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const { return HoldsHeader(); }
    };

    class CustomPointList : public BaseClass<MAB_CUSTOMPOINTS_HEADER> {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const;
        int Count() const { return _raw.pointCount; }
        /// Not checked against the count.
        MAB_CUSTOMPOINT_PARAM GetPoint(int index) const {
            return _bytes.Read<MAB_CUSTOMPOINT_PARAM>(_raw.pointOffset + sizeof(MAB_CUSTOMPOINT_PARAM) * index);
        }
    };

    class VolumeAutomation : public BaseClass<MAB_VOLUME_AUTOMATION_HEADER> {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const { return HoldsHeader(); }
    };

    /// `Raw` gives what an older record lacks its neutral value, and moves fields to where the newest keeps them.
    class Section : public BaseClass<MAB_SECTION_HEADER> {
    public:
        explicit Section(FileView bytes = {});

        bool IsIntact() const;
        std::string_view GetName() const;
        /// Loops onto itself: its default next section is itself.
        bool LoopsOnItself() const { return int{_raw.nextSection} == int{_raw.sectionIndex}; }
        int LoopLength() const { return _raw.loopEndSample - _raw.loopStartSample; }
        float GetVolume() const;

        Layer GetLayer(int index) const { return Element<Layer>(index, _raw.layerCount, 0); }
        Meter GetMeter(int index) const { return Element<Meter>(index, _raw.meterCount, _raw.layerCount); }
        CustomPointList GetCustomPoints(int index) const {
            return Element<CustomPointList>(index, _raw.customPointListCount, _raw.layerCount + _raw.meterCount);
        }
        VolumeAutomation GetVolumeAutomation(int index) const {
            return Element<VolumeAutomation>(index, _raw.volumeAutomationCount,
                                             _raw.layerCount + _raw.meterCount + _raw.customPointListCount);
        }

    private:
        template <class View>
        View Element(int index, int count, int first) const {
            return index >= 0 && index < count ? View(_bytes.From(ElementOffset(first + index))) : View();
        }
        std::size_t ElementOffset(int entry) const;

        std::size_t _tableOffset = 0;
    };

    class Mode : public BaseClass<MAB_MODE_HEADER> {
    public:
        explicit Mode(FileView bytes = {});

        /// `sections` and `modes` are the music's counts.
        bool IsIntact(int sections, int modes) const;
        std::string_view GetName() const;
        bool EnablesLowpass() const { return (_raw.flags & MAB_MODE_HEADER::kLowpass) != 0; }
        bool EnablesGranular() const { return _raw.version > 0 && (_raw.flags & MAB_MODE_HEADER::kGranular) != 0; }
        /// As a ratio, whichever way the record keeps it.
        float GetPitchRatio() const;

        /// The mix of section `index`. Not checked against the section count.
        MAB_MODE_PARAM GetModeParam(int index) const;
        /// The way to mode `target`, which is not this one.
        MAB_MODE_TRANSITION_PARAM GetModeTransitionParam(int target) const;

    private:
        std::size_t ParameterOffset() const;
    };

    /// A music's record. `Raw` gives what an older record lacks its neutral value.
    class Music : public BaseClass<MAB_MUSIC_HEADER>, public SabFile::ISound {
    public:
        explicit Music(FileView bytes = {});

        bool IsIntact() const;

        std::string_view GetName() const override;
        int GetNumber() const override { return _raw.number; }
        int GetCategory() const override { return _raw.category; }
        int GetOutputBus() const override { return _raw.outputBus; }
        int GetPriority() const override { return _raw.priority; }
        float GetVolume() const override { return _raw.volume; }
        /// Seconds, kept by records from version 10 on; 0 for older ones.
        float GetPlayLength() const override { return _raw.param4C; }
        int GetMacroIndex(MACRO_TIMING_TYPES timing) const override;
        bool IsPanningFixed() const override { return HasFlag(MAB_MUSIC_HEADER::kFixedPanning); }
        bool IsVolumeFixed() const override { return HasFlag(MAB_MUSIC_HEADER::kFixedVolume); }
        bool IsThirdFixed() const override { return HasFlag(MAB_MUSIC_HEADER::kThirdFixed); }
        int GetAuxSendCount() const override { return _raw.auxSendCount; }
        int GetAuxSendBus(int index) const override { return _raw.auxSendBus[index]; }
        float GetAuxSendVolume(int index) const override { return _raw.auxSendVolume[index]; }

        bool IsGranular() const { return _raw.version > 0 && HasFlag(MAB_MUSIC_HEADER::kGranular); }
        bool UsesOwnSuspendFade() const { return _raw.version > 12 && HasFlag(MAB_MUSIC_HEADER::kOwnSuspendFade); }
        /// The music's sampling rate; old records take section 0's.
        int GetSampleRate() const;

        Section GetSection(int index) const { return Element<Section>(index, _raw.sectionCount, 0); }
        Mode GetMode(int index) const { return Element<Mode>(index, _raw.modeCount, _raw.sectionCount); }
        MAB_END_METHOD GetEndMethod(int index) const;
        MAB_START_METHOD GetStartMethod(int index) const;
        ZeroOne GetZeroOne(int index) const {
            return Element<ZeroOne>(index, _raw.zeroOneCount,
                                    _raw.sectionCount + _raw.modeCount + _raw.endMethodCount + _raw.startMethodCount);
        }

    private:
        template <class View>
        View Element(int index, int count, int first) const {
            return index >= 0 && index < count ? View(_bytes.From(ElementOffset(first + index))) : View();
        }
        std::size_t ElementOffset(int entry) const;
        std::size_t TableOffset() const;
        std::size_t ElementCount() const;
        bool HasFlag(std::uint8_t flag) const { return (_raw.musicFlags & flag) != 0; }
    };

    /// One-shot phrases played on a music's grid.
    class Instrument : public BaseClass<MAB_INSTRUMENT_HEADER>, public SabFile::ISound {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const;

        std::string_view GetName() const override { return _bytes.Name(sizeof(MAB_INSTRUMENT_HEADER)); }
        int GetNumber() const override { return _raw.version >= 1 ? _raw.number : 0; }
        int GetCategory() const override { return _raw.category; }
        int GetOutputBus() const override { return _raw.outputBus; }
        int GetPriority() const override { return _raw.priority; }
        float GetVolume() const override { return 1.0f; }
        float GetPlayLength() const override { return 0.0f; }
        int GetMacroIndex(MACRO_TIMING_TYPES /*timing*/) const override { return 0; }
        bool IsPanningFixed() const override { return (_raw.instrumentFlags & (1 << 3)) != 0; }
        bool IsVolumeFixed() const override { return (_raw.instrumentFlags & (1 << 1)) != 0; }
        bool IsThirdFixed() const override { return (_raw.instrumentFlags & (1 << 4)) != 0; }
        int GetAuxSendCount() const override { return 0; }
        int GetAuxSendBus(int /*index*/) const override { return 0; }
        float GetAuxSendVolume(int /*index*/) const override { return 0.0f; }

        int MaterialCount() const { return _raw.materialCount; }
        MAB_INSTRUMENT_MATERIAL_HEADER GetInstrumentMaterialAt(int index) const;
        /// The entry that the instrument's way of choosing gives for `value`; entry 0 when none does.
        MAB_INSTRUMENT_MATERIAL_HEADER GetInstrumentMaterial(int value) const;
        /// The index that GetInstrumentMaterial chooses.
        int ChooseMaterial(int value) const;
    };

    class MusicChunk : public Chunk<Music> {
    public:
        using Chunk::Chunk;

        /// An index with ZOHT_BY_NUMBER added is a music's own number. -1 when there is none.
        int ResolveIndex(int indexOrNumber) const;
    };
    using InstrumentChunk = Chunk<Instrument>;

    using AudioBinaryFile::AudioBinaryFile;

    /// Whether the bytes are a music bank whose every record, table, name and data range lies inside them, whose
    /// sections name sections that exist and hold at most eight layers.
    static bool IsValid(FileView bytes);

    MusicChunk GetMusicChunk() const { return MusicChunk(FindChunk(kMusicChunkTag)); }
    InstrumentChunk GetInstrumentChunk() const { return InstrumentChunk(FindChunk(kInstrumentChunkTag)); }
};

}  // namespace QARN::Sd
