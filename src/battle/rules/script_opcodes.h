#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "battle/rules/battle_tables.h"

/// The byte code of the army battles' scripts, as the content builder writes it and the interpreter reads it. An
/// instruction is its opcode byte and the arguments that its shape lists, one letter each:
///   b  a byte (the first one is the operand),
///   w  a 16-bit little-endian number,
///   t  a 16-bit little-endian script address, stored as the script position plus `kScriptOrigin`.
namespace ember::BattleScriptCode {

inline constexpr int kScriptLength = 10948;       ///< Bytes of the battle script; the unused rest holds `kEnd`.
inline constexpr int kScriptAddressBase = 38290;  ///< A stored address minus this is a script position.
inline constexpr int kOpcodeCount = 96;           ///< Opcodes 96 to 254 have no handler and are skipped.
inline constexpr std::uint8_t kEnd = 255;         ///< Ends the script or the subroutine that runs.
inline constexpr int kCallOpcode = 34;
inline constexpr int kJumpOpcode = 4;

struct OpcodeShape {
    std::string_view name;  ///< The word that the script sources use.
    std::string_view args;
};

inline constexpr std::array<OpcodeShape, kOpcodeCount> kOpcodes{{
    {"side_b_action_at", "b"},
    {"if_group_test_is", "bbt"},
    {"if_group_test_has", "bbt"},
    {"if_weighted_less", "bbbbt"},
    {"jump", "t"},
    {"if_weighted_equal", "bbbbt"},
    {"start_timer", "bw"},
    {"if_timer_expired", "bt"},
    {"if_a_group_x_below", "bbt"},
    {"if_a_group_x_at_least", "bbt"},
    {"if_b_group_x_below", "bbt"},
    {"if_b_group_x_at_least", "bbt"},
    {"if_a_leader_in_group", "bt"},
    {"if_b_leader_in_group", "bt"},
    {"a_leader_by_row", "tt"},  // Its low target is taken while the leader's y is at most 127.
    {"b_leader_by_row", "tt"},
    {"register_set_bits", "bb"},
    {"register_clear_bits", "bb"},
    {"if_register_is", "bbt"},
    {"if_register_has", "bbt"},
    {"if_roll_below", "bbt"},
    {"if_action_a_is", "bt"},
    {"if_action_b_is", "bt"},
    {"if_action_a_done", "t"},
    {"if_action_b_done", "t"},
    {"if_a_offers", "bt"},
    {"if_b_offers", "bt"},
    {"register_set", "bb"},
    {"if_action_a_place_is", "bt"},
    {"if_action_b_place_is", "bt"},
    {"if_side_value_below", "bbt"},
    {"if_side_value_above", "bbt"},
    {"if_side_value_is", "bbt"},
    {"register_leader_value", "bb"},
    {"call", "t"},
    {"register_battle_value", "bb"},
    {"message", "w"},
    {"show_message", ""},
    {"if_register_is_not_action_a", "bt"},
    {"if_a_leader_x_at_least", "bt"},
    {"if_b_leader_x_at_least", "bt"},
    {"if_a_leaderless", "t"},
    {"if_b_leader_left", "t"},
    {"note_b_out", ""},
    {"note_a_out", ""},
    {"note_b_without_groups", ""},
    {"note_a_without_groups", ""},
    {"note_b_turned_back", ""},
    {"note_a_turned_back", ""},
    {"note_counts", ""},
    {"if_b_leaderless", "t"},
    {"register_b_exited", "b"},
    {"register_a_exited", "b"},
    {"if_b_carried_at_most", "bbt"},
    {"if_a_carried_at_most", "bbt"},
    {"if_result_has", "wt"},
    {"set_outcome", "b"},
    {"if_undecided", "t"},
    {"grant_reward", "b"},
    {"if_own_army", "bt"},
    {"if_party_member", "bt"},
    {"add_order", "b"},
    {"play_row_a", "b"},
    {"play_row_b", "b"},
    {"yield", ""},
    {"register_add_one", "b"},
    {"if_b_orders_blocked", "t"},
    {"skip_two", "bb"},
    {"unit_unavailable", "b"},
    {"unit_available", "b"},
    {"if_outcome_has", "bt"},
    {"side_a_action_at", "b"},
    {"if_a_row_delayed", "t"},
    {"queue_closing_message", "w"},
    {"play_effect", "b"},
    {"queue_second_message", "w"},
    {"queue_first_message", "w"},
    {"if_register_equals", "bbt"},
    {"if_register_below", "bbt"},
    {"side_b_action", "b"},
    {"side_a_action", "b"},
    {"set_b_leader", "b"},
    {"side_b_acts", ""},
    {"round_set_bits", "b"},
    {"if_progress_flag", "bt"},
    {"if_b_action_at_is", "bbt"},
    {"if_b_row_delayed", "t"},
    {"set_b_row_deadline", "w"},
    {"load_terrain", "b"},
    {"sound", "b"},
    {"sound_number", "b"},
    {"pass", ""},
    {"count_survivors", ""},
    {"set_timer", "bw"},
    {"b_leader_transforms", ""},
    {"quake", ""},
}};

/// The bytes that an opcode's instruction takes, or 1 for an opcode without a handler.
constexpr int InstructionLength(int opcode) {
    if (opcode < 0 || opcode >= kOpcodeCount) {
        return 1;
    }
    int length = 1;
    for (const char arg : kOpcodes[static_cast<std::size_t>(opcode)].args) {
        length += arg == 'b' ? 1 : 2;
    }
    return length;
}

/// Whether the instruction of this opcode never goes on to the next one: a jump always leaves through its target, and
/// the two-way branches leave through one of theirs unless the side has no acting leader.
constexpr bool IsJump(int opcode) {
    return opcode == kJumpOpcode;
}

/// The script positions at which the troop scripts of the troop patterns begin. Each must hold code.
inline constexpr std::array<int, 31> kTroopEntryPoints{74,   172,  263,  602,  614,  846,  849,  1025, 1296, 1399, 1723,
                                                       1970, 2366, 2568, 2900, 3225, 3838, 4424, 4457, 4594, 5315, 5965,
                                                       6037, 6703, 6753, 7044, 7485, 8571, 8812, 9021, 9242};

}  // namespace ember::BattleScriptCode
