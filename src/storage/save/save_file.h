#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "storage/bytes.h"

namespace ember {

/// The records of a save, parsed and checked.
struct SavedGame {
    ProgressRecord progress;
    CharacterArray characters;
};

/// A save as texts: the JSON of each record, gathered into one JSON object.
struct SaveFileData {
    std::array<std::string, kCharacterCount> CharacterTexts;
    std::string ProgressText;

    /// Throws `DataError` for records that could not be loaded again.
    static SaveFileData Capture(const ProgressRecord& progress, const CharacterArray& characters);
    /// Throws `DataError` unless every text is sound.
    SavedGame Restore() const;

    std::string ToJson() const;
    /// Throws `DataError` for a text of another shape.
    static SaveFileData FromJson(std::string_view text);
};

/// A save file is one text behind its length in bytes, which is written seven bits at a time, lowest first.
Bytes EncodeSaveFile(std::string_view text);
/// Nothing when the bytes are not of that form.
std::optional<std::string> DecodeSaveFile(ByteView bytes);

}  // namespace ember
