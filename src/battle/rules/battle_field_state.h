#pragma once

#include <array>

#include "battle/rules/battle_records.h"
#include "battle/rules/battle_tables.h"

namespace ember {

/// The ground an army battle is fought on, as its set-up reads it from the battle record: the record and where its
/// parts lie, the terrain of every cell, the palettes, and side A's two formations.
struct BattleFieldState {
    static constexpr int kCellCount = kTerrainCells;
    static constexpr int kRecordScriptAddress = 17;  ///< Battle record bytes 17-18: the battle's own script.
    static constexpr int kRecordFlags = 23;          ///< Battle record byte 23; bit 0 lets any key end the battle.

    int battleNumber = 0;                    ///< The battle record, chosen by the battle-mode row.
    int battleVariant = 0;                   ///< Selects the battle field map.
    int battleRecordOffset = 0;              ///< Of the current record; points at side B's part while side B is built.
    int battleRecordStart = 0;               ///< The record's start while `battleRecordOffset` points at side B's part.
    int sideBRecordOffset = 0;               ///< Record start + 2 x side A's entry count + 3.
    int frontLineX = 0;                      ///< The line between the armies, set by an effect from the group centres.
    std::array<int, kCellCount> cellGrid{};  ///< Terrain kind of each cell, 8 rows of 16.
    std::array<int, kCellCount> cellCapacity{};
    int cellEvent = -1;  ///< Effect to start at the end of a terrain pass; -1 none.
    std::array<int, kPaletteSlotCount>
        paletteSlots{};  ///< Palette numbers of the battle, from the record's variant rows.

    // Side A's formations.
    FormationSnapshot formationSnapshot0;
    FormationSnapshot formationSnapshot1;
    int formationPattern1 = 0;  ///< Troop pattern of formation 1; 255 when there is no second one to offer.
    int formationLayout0 = 0;
    int formationLayout1 = 0;
};

}  // namespace ember
