// GameMain: the game variables by id.

#include <algorithm>
#include <optional>
#include <span>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/debug_overlay.h"
#include "core/util/math_util.h"
#include "core/variable_id.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "field/destination/destination_map.h"
#include "field/field_manager.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"

namespace ember {
namespace {

using namespace VariableId;

constexpr int kFlagsPerByte = 8;
constexpr int kWide = 1;

/// The stat codes of the party range.
enum StatCode {
    kStatGraphic = 1,
    kStatHpLow = 22,
    kStatHpHigh = 23,
    kStatLife = 27,
    kStatSkillPoints = 29,
    kStatFirstLevel = 37,  ///< The weapon levels, then the spell levels.
    kStatLastLevel = 47,
};

/// The progress field that an id stands for as it is; null for the other ids.
int* PlainField(int id) {
    ProgressRecord& progress = GameMain::Progress();
    switch (id) {
        case kLocation:
            return &progress._locationIndex;
        case kMemberCount:
            return &progress._memberCount;
        case kScore:
            return &progress._points;
        case kFormation:
            return &progress._formation;
        case kSpareA:
            return &progress._auxValue5;
        case kSpareB:
            return &progress._auxValue7;
        default:
            return kStorage.Contains(id) ? &progress._storage[id - kStorage.first] : nullptr;
    }
}

/// The eight flags that an id packs; empty for the other ids.
std::span<bool> PackedFlags(int id) {
    constexpr int kFirstPackedFlagA = 24;
    ProgressRecord& progress = GameMain::Progress();
    if (MathUtil::InRange(id, kFlagsA24, kFlagsA40)) {
        return {&progress._flagSet96[kFirstPackedFlagA + (id - kFlagsA24) * kFlagsPerByte], kFlagsPerByte};
    }
    return id == kFlagsB0 ? std::span<bool>(progress._flagSet32.data(), kFlagsPerByte) : std::span<bool>();
}

int PackFlags(std::span<const bool> flags) {
    int value = 0;
    for (const bool flag : flags) {
        value = value << 1 | (flag ? 1 : 0);
    }
    return value;
}

void RaiseFlags(std::span<bool> flags, int value) {
    int bit = kFlagsPerByte;
    for (bool& flag : flags) {
        flag = (value >> --bit & 1) != 0 || flag;
    }
}

std::span<int> Registers() {
    return GameMain::Events().Tables().WorkValues();
}

/// An id can name a register past the engine's last one, and the wide form of the last id always does. Only that access
/// is skipped: it reads 0, and the register beside it is still written.
int* RegisterAt(int index) {
    const std::span<int> registers = Registers();
    return HasIndex(registers, index) ? &registers[static_cast<std::size_t>(index)] : nullptr;
}

int ReadRegister(int index, int wide) {
    const int* low = RegisterAt(index);
    const int* high = wide == kWide ? RegisterAt(index + 1) : nullptr;
    return (low != nullptr ? *low : 0) + (high != nullptr ? *high * 256 : 0);
}

void WriteRegister(int index, int value, int wide) {
    if (int* low = RegisterAt(index)) {
        *low = value & 0xFF;
    }
    if (int* high = wide == kWide ? RegisterAt(index + 1) : nullptr) {
        *high = value >> 8;
    }
}

/// Null for an empty slot.
CharacterRecord* PartyMember(int slot) {
    const int character = GameMain::Progress()._members[slot];
    return character == kNoCharacter ? nullptr : &GameMain::Character(character);
}

/// Nothing for a code that names no stat.
std::optional<int> ReadStat(const CharacterRecord& member, int code) {
    if (MathUtil::InRange(code, kStatFirstLevel, kStatLastLevel)) {
        const int level = code - kStatFirstLevel;
        return level < CharacterRecord::kLevelACount ? member.LevelA(level)
                                                     : member.LevelB(level - CharacterRecord::kLevelACount);
    }
    switch (code) {
        case kStatGraphic:
            return member.ResourceIndex;
        case kStatHpLow:
            return member.Gauge1Current & 0xFF;
        case kStatHpHigh:
            return member.Gauge1Current >> 8;
        case kStatLife:
            return member.Gauge2Current;
        case kStatSkillPoints:
            return member.Gauge3Current;
        default:
            return std::nullopt;
    }
}

int ReadPartyStat(int id) {
    constexpr int kCodesPerSlot = 128;
    const int offset = id - kPartyStats.first;
    const CharacterRecord* member = PartyMember(offset / kCodesPerSlot);
    const std::optional<int> stat = member != nullptr ? ReadStat(*member, offset % kCodesPerSlot) : std::nullopt;
    if (!stat) {
        DebugOverlay::AddLog(fmt::format("variable {:#x} names an empty party place or no stat", id));
    }
    return stat.value_or(0);
}

int ReadLeaderGraphic() {
    return GameMain::Field()._leaderGraphic;
}

void WriteLeaderGraphic(int graphic) {
    GameMain::Field()._leaderGraphic = graphic;
    if (CharacterRecord* leader = PartyMember(0)) {
        leader->SetFigure(graphic);
    }
}

int& GeneralValue(int id) {
    const int index = GameMain::IndexOfVariableId(id);
    if (std::ranges::find(kGeneral, id) == kGeneral.end()) {
        // A script that names no variable of the game shares the spare value; the developer's log says which id.
        DebugOverlay::AddLog(fmt::format("variable {:#x} is no variable of the game", id));
    }
    return GameMain::Progress()._systemValues[index];
}

}  // namespace

int GameMain::GetVariable(int id, int wide) {
    if (const int* field = PlainField(id)) {
        return *field;
    }
    if (const std::span<bool> flags = PackedFlags(id); !flags.empty()) {
        return PackFlags(flags);
    }
    if (id == kLeaderGraphic) {
        return ReadLeaderGraphic();
    }
    if (id == kMoney) {
        return GetMoney();
    }
    if (kRegisters.Contains(id)) {
        return ReadRegister(id - kRegisters.first, wide);
    }
    if (kEventBytes.Contains(id)) {
        const int index = 2 * (id - kEventBytes.first);
        return GetProgressValue(index) * 16 + GetProgressValue(index + 1);
    }
    return kPartyStats.Contains(id) ? ReadPartyStat(id) : GeneralValue(id);
}

void GameMain::SetVariable(int id, int value, int wide) {
    // The purse and the stored counts keep the bounds that every other way of changing them keeps.
    if (id == kScore) {
        value = std::clamp(value, 0, ProgressRecord::kPurseLimit);
    } else if (kStorage.Contains(id)) {
        value = std::clamp(value, 0, ProgressRecord::ItemLimit(id - kStorage.first));
    }
    if (int* field = PlainField(id)) {
        *field = value;
    } else if (const std::span<bool> flags = PackedFlags(id); !flags.empty()) {
        RaiseFlags(flags, value);
    } else if (id == kOverlayValue) {
        DestinationMap::_closeLocked = value;
    } else if (id == kLeaderGraphic) {
        WriteLeaderGraphic(value);
    } else if (id == kMoney) {
        Progress().SetMoney(value);
    } else if (kRegisters.Contains(id)) {
        WriteRegister(id - kRegisters.first, value, wide);
    } else if (kEventBytes.Contains(id)) {
        const int index = 2 * (id - kEventBytes.first);
        SetProgressValue(index, value >> 4 & 0xF);
        SetProgressValue(index + 1, value & 0xF);
    } else {
        GeneralValue(id) = value;
    }
}

int GameMain::IndexOfVariableId(int id) {
    const auto found = std::ranges::find(kGeneral, id);
    return found != kGeneral.end() ? static_cast<int>(found - kGeneral.begin())
                                   : decltype(ProgressRecord::_systemValues)::kLength - 1;
}

}  // namespace ember
