/*
 * Converts between game records, the JSON text of a save and the bytes of its file. Saving goes
 * through `Capture`, `ToJson` and `EncodeSaveFile`; loading takes `DecodeSaveFile`, `FromJson` and
 * `Restore`. Each record is a JSON text of its own, held as a string inside the outer object, so
 * the outer shape can be checked without parsing any record.
 */
#include "storage/save/save_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/platform/errors.h"

namespace ember {
namespace {

using nlohmann::json;

constexpr const char* kCharactersKey = "CharacterTexts";
constexpr const char* kProgressKey = "ProgressText";

constexpr int kLengthBitsPerByte = 7;
constexpr std::uint8_t kMoreLengthBytes = 0x80;
constexpr std::size_t kMaxLengthBytes = 5;

bool HasSaveShape(json& save) {
    if (!save.is_object()) {
        return false;
    }
    // The parameter is not const because `[]` then adds a null for a missing key, which fails the
    // tests below; on a const object a missing key must not be looked up.
    const json& characters = save[kCharactersKey];
    return save[kProgressKey].is_string() && characters.is_array() && characters.size() == kCharacterCount &&
           std::ranges::all_of(characters, &json::is_string);
}

}  // namespace

SaveFileData SaveFileData::Capture(const ProgressRecord& progress, const CharacterArray& characters) {
    SaveFileData data;
    for (int index = 0; index < kCharacterCount; ++index) {
        characters[index].Validate();
        data.CharacterTexts[index] = characters[index].ToJson();
    }
    progress.Validate();
    data.ProgressText = progress.ToJson();
    return data;
}

SavedGame SaveFileData::Restore() const {
    SavedGame game;
    for (int index = 0; index < kCharacterCount; ++index) {
        CharacterRecord record = CharacterRecord::FromJson(CharacterTexts[index]);
        if (!IsGuest(index)) {
            // A guest's text is compared with the shared record and not stored, so a save whose
            // guests differ is refused instead of one of them winning.
            game.characters[index] = std::move(record);
        } else if (record != game.characters[kGuestRecord]) {
            // The guests share one record, so the save writes it once for each of them.
            throw engine::DataError(fmt::format("the record of guest {} is not the guests' shared one", index));
        }
    }
    game.progress = ProgressRecord::FromJson(ProgressText);
    return game;
}

std::string SaveFileData::ToJson() const {
    json save;
    save[kCharactersKey] = CharacterTexts;
    save[kProgressKey] = ProgressText;
    return save.dump();
}

SaveFileData SaveFileData::FromJson(std::string_view text) {
    // With exceptions turned off, broken JSON gives a discarded value, which is no object, so the
    // shape check refuses it as well.
    json save = json::parse(text, nullptr, false);
    if (!HasSaveShape(save)) {
        throw engine::DataError("the text is not a save");
    }
    SaveFileData data;
    save[kCharactersKey].get_to(data.CharacterTexts);
    save[kProgressKey].get_to(data.ProgressText);
    return data;
}

Bytes EncodeSaveFile(std::string_view text) {
    Bytes bytes;
    std::size_t length = text.size();
    // A length of 300 becomes 0xAC, its low seven bits with the mark for more, and then 0x02. An
    // empty text is the single byte 0.
    for (; length >= kMoreLengthBytes; length >>= kLengthBitsPerByte) {
        bytes.push_back(static_cast<std::uint8_t>(length | kMoreLengthBytes));
    }
    bytes.push_back(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::optional<std::string> DecodeSaveFile(ByteView bytes) {
    // Five bytes carry up to 35 bits, more than 32 can hold.
    std::uint64_t length = 0;
    for (std::size_t at = 0; at < std::min(bytes.size(), kMaxLengthBytes); ++at) {
        length |= static_cast<std::uint64_t>(bytes[at] & ~kMoreLengthBytes) << (at * kLengthBitsPerByte);
        if ((bytes[at] & kMoreLengthBytes) != 0) {
            continue;
        }
        const ByteView rest = bytes.subspan(at + 1);
        // A length beyond the bytes present is refused; bytes left over after the text are
        // ignored.
        if (length > rest.size()) {
            break;
        }
        return std::string(engine::AsText(rest.first(length)));
    }
    return std::nullopt;
}

}  // namespace ember
