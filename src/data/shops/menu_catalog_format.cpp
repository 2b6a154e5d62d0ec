// The layout of the two shop files, which the game reads and the content builder writes.

#include "data/shops/menu_catalog.h"
#include "storage/byte_reader.h"
#include "storage/byte_writer.h"

namespace ember {
namespace {

/// The smallest record of each table, so that a count can be checked against what remains.
constexpr int kListSize = 1 + 10 * 2;
// The id and three one-byte offer numbers, 4 bytes in all.
constexpr int kLinkSize = 1 + 3;
// The id and six places, each a two-byte skill and a two-byte price: 25 bytes.
constexpr int kPairSize = 1 + 6 * 4;
// The id, the key, the length byte of the name and the value. The name's own bytes are left out,
// since it may be empty, so 6 is a lower bound where the other sizes are exact.
constexpr int kNamedSize = 1 + 2 + 1 + 2;

}  // namespace

// The first file holds its three tables back to back, each behind its own count and with no
// offsets, so a table can be reached only by reading those before it in full.
MenuCatalog::Tables MenuCatalog::Tables::Decode(ByteView fileA, ByteView fileB) {
    Tables tables;
    ByteReader a(fileA);
    tables.lists.resize(static_cast<std::size_t>(a.ReadCount(kListSize)));
    for (CatalogList& list : tables.lists) {
        list.id = a.ReadByte();
        for (std::uint16_t& entry : list.entries) {
            entry = a.ReadUInt16();
        }
    }
    tables.links.resize(static_cast<std::size_t>(a.ReadCount(kLinkSize)));
    for (CatalogLink& link : tables.links) {
        link.id = a.ReadByte();
        for (std::uint8_t& entry : link.links) {
            entry = a.ReadByte();
        }
    }
    tables.pairs.resize(static_cast<std::size_t>(a.ReadCount(kPairSize)));
    for (CatalogPairs& pairs : tables.pairs) {
        pairs.id = a.ReadByte();
        // Each skill is followed by its price.
        for (std::size_t i = 0; i < pairs.first.size(); ++i) {
            pairs.first[i] = a.ReadUInt16();
            pairs.second[i] = a.ReadUInt16();
        }
    }
    ByteReader b(fileB);
    tables.named.resize(static_cast<std::size_t>(b.ReadCount(kNamedSize)));
    for (CatalogNamed& named : tables.named) {
        named.id = b.ReadByte();
        named.key = b.ReadUInt16();
        // The inner call takes the length byte first, and the outer one then takes that many bytes
        // as the name, which has no terminator.
        const ByteView name = b.ReadBytes(b.ReadByte());
        // The characters are copied into the string, so the tables do not depend on the file's
        // bytes once decoding is done.
        named.name.assign(reinterpret_cast<const char*>(name.data()), name.size());
        named.value = b.ReadUInt16();
    }
    return tables;
}

// Mirrors Decode field by field. A change to the order or width of a field has to be made in both,
// and in the record sizes above, or tables written here will not read back.
Bytes MenuCatalog::Tables::EncodeA() const {
    ByteWriter writer;
    writer.WriteUInt(static_cast<std::uint32_t>(lists.size()));
    for (const CatalogList& list : lists) {
        writer.WriteByte(list.id);
        for (const std::uint16_t entry : list.entries) {
            writer.WriteInt16(entry);
        }
    }
    writer.WriteUInt(static_cast<std::uint32_t>(links.size()));
    for (const CatalogLink& link : links) {
        writer.WriteByte(link.id);
        for (const std::uint8_t entry : link.links) {
            writer.WriteByte(entry);
        }
    }
    writer.WriteUInt(static_cast<std::uint32_t>(pairs.size()));
    for (const CatalogPairs& offer : pairs) {
        writer.WriteByte(offer.id);
        // Skill and price alternate in the file although they lie in two separate arrays in
        // memory.
        for (std::size_t i = 0; i < offer.first.size(); ++i) {
            writer.WriteInt16(offer.first[i]);
            writer.WriteInt16(offer.second[i]);
        }
    }
    return writer.TakeBytes();
}

Bytes MenuCatalog::Tables::EncodeB() const {
    ByteWriter writer;
    writer.WriteUInt(static_cast<std::uint32_t>(named.size()));
    for (const CatalogNamed& entry : named) {
        writer.WriteByte(entry.id);
        writer.WriteInt16(entry.key);
        // The format has one byte for the length, so a name holds at most 255, counted in bytes
        // and not in characters.
        writer.WriteByte(static_cast<int>(entry.name.size()));
        writer.WriteBytes(ByteView(reinterpret_cast<const std::uint8_t*>(entry.name.data()), entry.name.size()));
        writer.WriteInt16(entry.value);
    }
    return writer.TakeBytes();
}

}  // namespace ember
