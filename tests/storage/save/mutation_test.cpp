// Damaged input may be accepted or refused with a DataError, but must never do anything else.

#include <gtest/gtest.h>
#include <zlib.h>

#include "engine/platform/errors.h"
#include "engine/platform/random.h"
#include "minigame/management_data.h"
#include "storage/byte_stream.h"
#include "storage/deflate.h"
#include "storage/save/cloud_package.h"
#include "storage/save/save_file.h"
#include "storage/text_line_tables.h"
#include "storage/web/http_reply.h"
#include "storage/zip_storage.h"

namespace ember {
namespace {

// One kind of input: `make` builds a sound sample and `read` takes it in. `read` gets a mutable
// reference because an archive stream works directly on the caller's buffer.
struct Format {
    const char* name;
    int rounds;
    std::function<Bytes()> make;
    std::function<void(Bytes&)> read;
};

Bytes BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

Bytes MakeSave() {
    // The hero's name takes several bytes, so damage can also fall inside a UTF-8 sequence.
    SaveFileData data{.ProgressText = R"({"_members":[0,1,255,255,255,255],"_heroName":"灯","_funds":100})"};
    data.CharacterTexts.fill(R"({"ArrayC":[1,2],"Active":true})");
    return EncodeSaveFile(data.ToJson());
}

void ReadSave(Bytes& bytes) {
    // When the outer layer is refused there is no text; the substitute goes on to the later steps,
    // which must then refuse it in the permitted way too.
    SaveFileData::FromJson(DecodeSaveFile(bytes).value_or("")).Restore();
}

Bytes MakeArchive() {
    Bytes bytes;
    const auto archive = ZipStorage::CreateOnStream(ArchiveStream::OverMemory(bytes), "comment");
    // One entry of each compression, so that damage reaches both ways of extracting.
    for (const ZipCompression compression : {ZipCompression::Stored, ZipCompression::Deflated}) {
        MemoryStream source(Bytes(60, 5));
        archive->AddFromStream(compression, compression == ZipCompression::Stored ? "stored" : "deflated", source, {});
    }
    // The archive writes into `bytes`, and its destructor would run only after the return value is
    // made, so it is closed first.
    archive->Close();
    return bytes;
}

void ReadArchive(Bytes& bytes) {
    // A stream not recognised as an archive gives a null result here, which counts as a refusal as
    // well.
    if (const auto archive = ZipStorage::OpenStream(ArchiveStream::OverMemory(bytes))) {
        for (const ZipFileEntry& entry : archive->ListEntries()) {
            archive->ExtractToStream(entry, [](ByteView /*piece*/) {});
        }
    }
}

Bytes MakeReply() {
    using namespace std::string_view_literals;
    // The body's five bytes are split over chunks of 2 and 3. The `sv` suffix matters: the text
    // holds a zero byte, where an ordinary C string would end.
    return BytesOf("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nKL\r\n3\r\nJ\x06\x00\r\n0\r\n\r\n"sv);
}

void ReadReply(Bytes& bytes) {
    MemoryStream source(bytes);
    HttpReply reply;
    HttpReplyReader([&](std::span<std::uint8_t> buffer) { return source.Read(buffer); }).Read(reply);
    HttpReply::Decode("deflate", *reply.Bytes, std::uint64_t{8} << 20);
}

/// Our deflate stream wrapped as a web server sends it.
Bytes MakeGzip() {
    Bytes text;
    for (int line = 0; line < 40; ++line) {
        const std::string piece = "line " + std::to_string(line * line) + "\n";
        text.insert(text.end(), piece.begin(), piece.end());
    }
    // A gzip header of ten bytes without optional fields, so the deflate data follows at once.
    Bytes bytes = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
    MemoryStream source(text);
    Deflate([&](std::span<std::uint8_t> buffer) { return source.Read(buffer); },
            [&](ByteView piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); });
    const auto crc = static_cast<std::uint32_t>(crc32(0, text.data(), static_cast<uInt>(text.size())));
    // Gzip ends with the CRC and then the length of the uncompressed text, both lowest byte first.
    // The 40 lines make 354 bytes, 0x162, stored as 62 01 00 00.
    for (const std::uint32_t value : {crc, static_cast<std::uint32_t>(text.size())}) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    return bytes;
}

void ReadGzip(Bytes& bytes) {
    MemoryStream source(bytes);
    std::uint64_t size = 0;
    // The size is not compared with anything, as damaged data that is accepted may inflate to
    // another length.
    Inflate([&](std::span<std::uint8_t> buffer) { return source.Read(buffer); },
            [&](ByteView piece) { size += piece.size(); }, DeflateWrapper::Gzip, 4096);
}

/// The five name tables in one text, cut apart at the form feeds.
Bytes MakeNameTables() {
    std::string pairs = "head\nhead\n";
    for (int row = 0; row < TextLineTables::kPairCount; ++row) {
        pairs += "n" + std::to_string(row) + "|m\n";
    }
    return BytesOf("head\nhead\nABC,1\nDEF\n\f" + pairs + "\f" + pairs + "\f" + pairs +
                   "\fhead\nhead\nx1234,code\nx0001,one\n");
}

void ReadNameTables(Bytes& bytes) {
    std::vector<std::string> texts(5);
    std::size_t table = 0;
    for (const std::uint8_t byte : bytes) {
        // A form feed beyond the fourth stays in the last text instead of indexing past the five.
        // If damage overwrites one, two tables merge and the last stays empty.
        if (byte == '\f' && table + 1 < texts.size()) {
            ++table;
        } else {
            texts[table].push_back(static_cast<char>(byte));
        }
    }
    const TextLineTables tables({texts[0], texts[1], texts[2], texts[3], texts[4]});
    tables.CodeOf("code");
}

void Mutate(Bytes& bytes, engine::Random& random) {
    // `bytes` must not be empty, and Range has to leave out its upper bound, since `place` is used
    // as an index.
    const int place = random.Range(0, static_cast<int>(bytes.size()));
    const int kind = random.Range(0, 4);
    // Kind 0 cuts the data to `place` bytes, possibly none; 1 writes 0xFF, which suits lengths and
    // flags; 2 and 3 write a random byte, which may equal the old one.
    if (kind == 0) {
        bytes.resize(place);
    } else {
        bytes[place] = kind == 1 ? 0xFF : static_cast<std::uint8_t>(random.Next());
    }
}

TEST(DamagedPlayerData, IsRefusedCleanly) {
    const Format formats[] = {
        {"save", 150, MakeSave, ReadSave},
        {"cloud package", 500, [] { return CloudPackage::Build(std::vector(16, Bytes(3, 1))); },
         [](Bytes& bytes) { CloudPackage::Parse(bytes); }},
        {"archive", 1500, MakeArchive, ReadArchive},
        {"web reply", 1000, MakeReply, ReadReply},
        {"gzip", 1000, MakeGzip, ReadGzip},
        {"name tables", 300, MakeNameTables, ReadNameTables},
        {"mini-game tables", 500,
         [] { return ManagementData{.kinds = {KindRecord{}}, .groups = {GroupRecord{}}}.Encode(); },
         [](Bytes& bytes) { ManagementData::Decode(bytes); }},
    };
    // The fixed seed makes a failure repeatable. All formats draw from this one generator, so
    // changing the rounds of one also changes the damage done to those after it.
    engine::Random random(2024);
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        Bytes sound = format.make();
        // If the sound sample were refused, the rounds below would test little more than that
        // first refusal.
        ASSERT_NO_THROW(format.read(sound));
        for (int round = 0; round < format.rounds; ++round) {
            // Damage is done to a fresh copy, so it does not pile up from round to round.
            Bytes bytes = sound;
            Mutate(bytes, random);
            try {
                // Only DataError is caught; another exception type leaves the loop and fails the
                // test.
                format.read(bytes);
            } catch (const engine::DataError&) {
                // Refused, as it may be.
            }
        }
    }
}

}  // namespace
}  // namespace ember
