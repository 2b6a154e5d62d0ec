/*
 * Finds chunks and records in the bytes of a configuration and hands them out as light views. The
 * chunk getters search the chunk table by tag, a chunk picks a record by index, and the record
 * copies its fixed part while its bytes run on to the end of the file. Offsets stored in a record
 * count from that record's own start. The views own nothing, so the bytes must outlive them.
 */
#pragma once

#include "sound_driver/files/config_layout.h"
#include "sound_driver/files/file_view.h"

namespace QARN::Sd {

/// The driver's configuration. A missing chunk means that nothing of its kind is configured. Each `IsIntact` says
/// whether all that a record points to lies inside the file.
class ConfigFile : public BaseClass<CONFIGFILEHEADER> {
public:
    class Category : public BaseClass<CONFIGCATEGORY> {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const;
        std::string_view GetName() const;
        // A negative count is in use too: -3 shares the limit of category 3.
        bool IsUsed() const { return _raw.maxSounds != 0; }

    private:
        std::size_t NameOffset() const;
    };

    class Bus : public BaseClass<CONFIGBUS> {
    public:
        using BaseClass::BaseClass;

        /// Also that the effects and sends are no more than a bus can have.
        bool IsIntact() const;
        std::string_view GetName() const;
        Sd::BaseClass<CONFIGBUSEFFECTHEADER> GetBusEffect(int index) const;

    private:
        std::size_t NameOffset() const;
        // The record stores no offset for this table. WriteBus puts it at the next aligned place
        // after the name, which starts at `headerSize`.
        std::size_t EffectTableOffset() const;
    };

    class Macro : public BaseClass<CONFIGMACROHEADER> {
    public:
        using BaseClass::BaseClass;

        // The header is tested first because a cut-off one reads `commandOffset` as 0, which would
        // pass as a place inside the file.
        bool IsIntact() const { return HoldsHeader() && Commands(); }
        // The header keeps no length, so this view runs to the end of the file, past the macro's
        // own commands.
        FileView Commands() const { return _bytes.From(_raw.commandOffset); }
    };

    class Event : public BaseClass<CONFIG_EVENT_HEADER> {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const;
        std::string_view GetName() const { return _bytes.Name(_raw.nameOffset); }
        // A `commandsSize` larger than what is left of the file gives a shorter view.
        FileView Commands() const { return _bytes.From(CommandOffset()).First(_raw.commandsSize); }

    private:
        // Worked out, not stored: with `nameOffset` 12 and a padded name of 16 bytes, the commands
        // start at 28.
        std::size_t CommandOffset() const { return _raw.nameOffset + PaddedNameSize(_raw.nameLength); }
    };

    /// A scene for the buses: which preset each effect takes, and how loud each send is.
    class EffectPresetPack : public BaseClass<CONFIGEFFECTPRESETPACKHEADER> {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const;
        std::string_view GetName() const;
        int ElementCount() const { return _raw.elementCount; }
        // Before version 2 the count is taken as 0, whatever its bytes hold.
        int BusElementCount() const { return _raw.version >= 2 ? _raw.busElementCount : 0; }
        CONFIGEFFECTPRESETPACKELEMENT GetElement(int index) const;
        CONFIGEFFECTPRESETPACKBUSELEMENT GetBusElement(int index) const;

    private:
        std::size_t NameOffset() const;
        std::size_t ElementOffset() const;
    };

    class EffectPresetChunk : public BaseClass<CONFIGEFFECTPRESETCHUNKHEADER> {
    public:
        struct Preset {
            FileView record;  ///< Empty for an index that the type does not have.
            std::uint8_t paramFormat = 0;
        };

        using BaseClass::BaseClass;

        // A missing chunk has to pass before the header is tested, since an empty view holds no
        // header.
        bool IsIntact() const { return !*this || (HoldsHeader() && _bytes.From(_raw.tableOffset)); }
        int GetNumPresets(EFFECT_TYPES type) const;
        Preset GetEffectPresetData(EFFECT_TYPES type, int index) const;

    private:
        Sd::BaseClass<CONFIGEFFECTPRESETBLOCK> Block(EFFECT_TYPES type) const;
    };

    class Curve : public BaseClass<CONFIGCURVEHEADER> {
    public:
        using BaseClass::BaseClass;

        bool IsIntact() const;
        float GetY(float x) const;
    };

    class ExternalParameter : public BaseClass<CONFIGEXTERNALPARAMETER> {
    public:
        using BaseClass::BaseClass;

        // The rates are the last 8 of the 24 header bytes. A record that does not use them may end
        // sooner, so the whole header is demanded only of a rate-limited one.
        bool IsIntact() const { return _bytes.HoldsName(_raw.nameOffset) && (!IsRateLimited() || HoldsHeader()); }
        std::string_view GetName() const { return _bytes.Name(_raw.nameOffset); }
        bool IsRateLimited() const { return _raw.version != 0 && _raw.kind == kRateLimitedKind; }
    };

    using CategoryChunk = Chunk<Category>;
    using BusChunk = Chunk<Bus>;
    using MacroChunk = Chunk<Macro>;
    using EventChunk = Chunk<Event>;
    using EffectPresetPackChunk = Chunk<EffectPresetPack>;
    using CurveChunk = Chunk<Curve>;
    using ExternalParameterChunk = Chunk<ExternalParameter>;
    using CategoryLayerChunk = Sd::BaseClass<CHUNKHEADER>;
    using HCAMXSettings = Sd::BaseClass<CONFIGHCAMXSETTINGS>;

    using BaseClass::BaseClass;

    /// Whether the bytes are a whole configuration, with every chunk, table, record and name inside it.
    static bool IsValid(FileView bytes);

    // With version 0 there is no table of offsets: record 3 lies 96 bytes after `tableOffset`.
    CategoryChunk GetCategoryChunk() const { return CategoryChunk(FindChunk(kCategoryChunkTag), kOldRecordSize); }
    CategoryLayerChunk GetCategoryLayerChunk() const { return CategoryLayerChunk(FindChunk(kCategoryLayerChunkTag)); }
    BusChunk GetBusChunk() const { return BusChunk(FindChunk(kBusChunkTag), kOldRecordSize); }
    MacroChunk GetMacroChunk() const { return MacroChunk(FindChunk(kMacroChunkTag)); }
    EventChunk GetEventChunk() const { return EventChunk(FindChunk(kEventChunkTag)); }
    EffectPresetPackChunk GetEffectPresetPackChunk() const {
        return EffectPresetPackChunk(FindChunk(kEffectPresetPackChunkTag));
    }
    EffectPresetChunk GetEffectPresetChunk() const { return EffectPresetChunk(FindChunk(kEffectPresetChunkTag)); }
    CurveChunk GetCurveChunk() const { return CurveChunk(FindChunk(kCurveChunkTag)); }
    ExternalParameterChunk GetExternalParameterChunk() const {
        return ExternalParameterChunk(FindChunk(kExternalParameterChunkTag));
    }
    // The settings lie at the very start of the chunk, without a chunk header. When it is missing,
    // `enabled` reads as 0.
    HCAMXSettings GetHCAMXSettings() const { return HCAMXSettings(FindChunk(kHcaMixerChunkTag)); }

private:
    /// Of a category or a bus in a chunk of version 0.
    static constexpr std::size_t kOldRecordSize = 32;

    FileView FindChunk(Tag tag) const { return _bytes.FindChunk(_raw.chunkTableOffset, _raw.chunkCount, tag); }
};

}  // namespace QARN::Sd
