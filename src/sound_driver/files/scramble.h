#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "zoht.h"

namespace QARN::Sd {

/// What scrambled materials are XOR-ed with. It is a setting (ZohtHostSettings) on which packer and driver must agree.
using ScrambleTable = std::array<std::uint8_t, ZOHT_SCRAMBLE_TABLE_SIZE>;

inline constexpr ScrambleTable kDefaultScrambleTable = [] {
    ScrambleTable table{};
    std::uint32_t state = 0x454D4252;
    for (std::uint8_t& entry : table) {
        state = state * 1664525 + 1013904223;
        entry = static_cast<std::uint8_t>(state >> 24);
    }
    return table;
}();

/// Scrambles, or restores, bytes whose first meets the table at `position`.
inline void Scramble(std::span<std::uint8_t> bytes, const ScrambleTable& table, std::size_t position) {
    for (std::uint8_t& byte : bytes) {
        byte ^= table[position++ % table.size()];
    }
}

}  // namespace QARN::Sd
