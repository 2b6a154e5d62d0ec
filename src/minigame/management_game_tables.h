#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/graphics/texture.h"

#include "minigame/management_data.h"

namespace ember {

/// The mini-game's fixed rules, read once from its data file.
class ManagementGameTables {
public:
    /// Does nothing once it has succeeded. Throws `DataError` for a missing file and as `Read` does.
    static void Load();
    /// Puts rows of one's own in place of the file's, as tests do.
    static void Use(ManagementData data);
    /// The tables of the data file's bytes. Throws `DataError`, naming the file, for a short file, and for rows that
    /// name a row of another table that does not exist, a range that runs from high to low, or a table too short for
    /// the fixed numbers that the rules look up.
    static ManagementData Read(ByteView bytes);
    static void CheckRelations(const ManagementData& data);

    static const std::vector<RivalRecord>& GetRivals() { return Data().rivals; }
    static const std::vector<KindRecord>& GetKinds() { return Data().kinds; }
    static const std::vector<EntryRecord>& GetEntries() { return Data().entries; }
    static const std::vector<ActionRecord>& GetActions() { return Data().actions; }
    static const std::vector<KindPairRecord>& GetKindPairs() { return Data().kindPairs; }
    static const std::vector<CodeListRecord>& GetCodeLists() { return Data().codeLists; }
    static const std::vector<GroupRecord>& GetGroups() { return Data().groups; }
    static const std::vector<std::uint16_t>& GetExtraWords() { return Data().extraWords; }
    static const std::vector<ExtraRecord>& GetExtraRecords() { return Data().extraRecords; }
    static const std::vector<std::uint8_t>& GetExtraBytes() { return Data().extraBytes; }

    /// The folder of the mini-game's pictures.
    static constexpr std::string_view kTextureFolder = "minigame/";
    static std::string TexturePath(std::string_view name);
    /// A picture of the mini-game's folder, by its name.
    static engine::TextureHandle LoadTexture(std::string_view name);

private:
    static const ManagementData& Data();
    static std::optional<ManagementData>& Stored();
};

}  // namespace ember
