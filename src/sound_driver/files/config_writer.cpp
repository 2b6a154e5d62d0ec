/*
 * Turns a ConfigContents into the bytes of a configuration file. Each record is built in a
 * FileWriter of its own, so its offsets count from its own start. The header goes in first to take
 * up its place and is patched at offset 0 once the later parts have fixed the offsets. WriteConfig
 * gathers the records into tagged chunks and treats the file header the same way.
 */
#include "sound_driver/files/config_writer.h"

namespace QARN::Sd {
namespace {

// The id is the place in the list, kept in one byte. Reordering categories also changes which one
// a negative `maxSounds` refers to. Category 0 cannot be shared, as 0 means not used.
std::vector<std::uint8_t> WriteCategory(const ConfigContents::Category& category, std::size_t id) {
    FileWriter record;
    CONFIGCATEGORY header{.id = static_cast<std::uint8_t>(id), .maxSounds = category.maxSounds};
    record.Append(header);
    header.nameOffset = Narrow(record.Align());
    record.AppendName(category.name);
    record.Patch(0, header);
    return record.Take();
}

std::vector<std::uint8_t> WriteBus(const ConfigContents::Bus& bus, std::size_t index) {
    FileWriter record;
    // Volumes, sends and the output bus come from the caller. The fields set below must match what
    // is written here, the version included, because it tells a reader which layout to expect.
    CONFIGBUS header = bus.header;
    header.version = CONFIGBUS{}.version;
    header.busIndex = static_cast<std::uint8_t>(index);
    header.effectCount = static_cast<std::uint8_t>(bus.effects.size());
    header.nameLength = static_cast<std::uint8_t>(bus.name.size());
    record.Append(header);
    header.headerSize = Narrow(record.Align());
    record.AppendName(bus.name);
    const std::size_t table = record.Align();
    // Room for all offsets is taken first, so that the table stays in one piece: slot 2 is later
    // patched 8 bytes into it.
    for (std::size_t slot = 0; slot < bus.effects.size(); ++slot) {
        record.Append(std::uint32_t{0});
    }
    for (std::size_t slot = 0; slot < bus.effects.size(); ++slot) {
        const auto offset = static_cast<std::uint32_t>(record.Align());
        record.Append(CONFIGBUSEFFECTHEADER{.effectType = bus.effects[slot]});
        record.Patch(table + slot * sizeof(std::uint32_t), offset);
    }
    record.Patch(0, header);
    return record.Take();
}

// No end mark is added and no count is stored, so the list itself has to finish with
// MacroCode::End.
std::vector<std::uint8_t> WriteMacro(const std::vector<CONFIGMACROCOMMAND>& commands) {
    FileWriter record;
    CONFIGMACROHEADER header{};
    record.Append(header);
    header.commandOffset = Narrow(record.Align());
    for (const CONFIGMACROCOMMAND& command : commands) {
        record.Append(command);
    }
    record.Patch(0, header);
    return record.Take();
}

std::vector<std::uint8_t> WriteEvent(const ConfigContents::Event& event) {
    FileWriter record;
    CONFIG_EVENT_HEADER header{.nameLength = static_cast<std::uint8_t>(event.name.size()),
                               .commandsSize = static_cast<std::uint32_t>(event.commands.size())};
    record.Append(header);
    header.nameOffset = Narrow(record.Align());
    record.AppendName(event.name);
    // No alignment may come between: Event::CommandOffset expects the commands right after the
    // padded name.
    record.AppendBytes(event.commands);
    record.Patch(0, header);
    return record.Take();
}

std::vector<std::uint8_t> WriteCurve(const ConfigContents::Curve& curve) {
    FileWriter record;
    CONFIGCURVEHEADER header{.pointCount = Narrow(curve.points.size()), .scale = curve.scale};
    record.Append(header);
    header.pointOffset = Narrow(record.Align());
    // The points keep the caller's order, which must ascend in `x` because EvaluateCurve searches
    // by halving.
    for (const CONFIGCURVEPOINT& point : curve.points) {
        record.Append(point);
    }
    record.Patch(0, header);
    return record.Take();
}

std::vector<std::uint8_t> WriteExternalParameter(const ConfigContents::ExternalParameter& parameter) {
    FileWriter record;
    CONFIGEXTERNALPARAMETER header{
        .kind = parameter.kind, .riseRate = parameter.riseRate, .fallRate = parameter.fallRate};
    record.Append(header);
    header.nameOffset = Narrow(record.Align());
    record.AppendName(parameter.name);
    record.Patch(0, header);
    return record.Take();
}

}  // namespace

std::vector<std::uint8_t> WriteConfig(const ConfigContents& config) {
    std::vector<TaggedChunk> chunks = {
        {kCategoryChunkTag, WriteRecords(config.categories, WriteCategory)},
        {kBusChunkTag, WriteRecords(config.buses, WriteBus)},
    };
    // Empty kinds from here on get no chunk, which a reader takes as a count of 0.
    if (!config.macros.empty()) {
        chunks.push_back({kMacroChunkTag, WriteRecords(config.macros, WriteMacro)});
    }
    if (!config.events.empty()) {
        chunks.push_back({kEventChunkTag, WriteRecords(config.events, WriteEvent)});
    }
    if (!config.curves.empty()) {
        chunks.push_back({kCurveChunkTag, WriteRecords(config.curves, WriteCurve)});
    }
    if (!config.externalParameters.empty()) {
        chunks.push_back({kExternalParameterChunkTag, WriteRecords(config.externalParameters, WriteExternalParameter)});
    }
    if (config.hcaMixer) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&*config.hcaMixer);
        chunks.push_back({kHcaMixerChunkTag, {bytes, bytes + sizeof(CONFIGHCAMXSETTINGS)}});
    }

    FileWriter file;
    CONFIGFILEHEADER header{.chunkCount = static_cast<std::uint8_t>(chunks.size())};
    file.Append(header);
    // The chunks must follow the header directly, since `chunkTableOffset` stays at its default of
    // 16, the header's size.
    AppendChunks(file, chunks);
    header.fileSize = static_cast<std::uint32_t>(file.Size());
    file.Patch(0, header);
    return file.Take();
}

// The order gives music id 0 and effects id 1. A count of 0 leaves that category unused.
ConfigContents MinimalConfig(std::int16_t musicSounds, std::int16_t effectSounds) {
    return {.categories = {{.name = "music", .maxSounds = musicSounds}, {.name = "effects", .maxSounds = effectSounds}},
            .buses = {{.name = "master"}}};
}

}  // namespace QARN::Sd
