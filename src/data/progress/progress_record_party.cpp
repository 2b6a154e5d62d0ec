/*
 * Manages who is in the party, how they stand and which formations they know. _members and
 * _formationSlots name the same characters, one by joining index and one by place, and
 * _memberCount goes with them; adding and removing keep the three in step. Either change resets
 * the formation, and SetGlobalFlags or CheckFormation fits it to the new number afterwards.
 * Characters who join are grown by the battle ranks they missed, counted from the rank noted when
 * they were dismissed. The fault finders return the first broken rule as text, or an empty string.
 */
#include <fmt/format.h>

#include <algorithm>
#include <bitset>

#include "core/game_main.h"
#include "core/game_registry.h"
#include "data/battle/battle_helpers.h"
#include "data/battle/game_state.h"
#include "data/characters/character_master_table.h"
#include "data/characters/character_record.h"
#include "data/progress/packed_list.h"
#include "data/progress/progress_record.h"
#include "script/event/event_script_engine.h"

namespace ember {
namespace {

/// The formation that every change of members falls back to, until it is fitted to their number.
constexpr int kOpenFormation = 0;
/// The one learned formation that has a form for four members too.
constexpr int kWedgeFormation = 10;
constexpr int kSmallWedgeFormation = 19;
constexpr int kSoloFormation = 31;
constexpr int kFullFormationSize = 5;

/// The formations that are made for each number of members; the first is the default.
struct FormationRange {
    int size;
    int first;
    int last;
};

// The ranges must not overlap, because GetFormationSize looks up the size from the number: 17 lies
// in 16 to 19 and so means four members. Numbers between the ranges, such as 11, belong to no
// size.
constexpr FormationRange kFormationRanges[] = {{1, kSoloFormation, kSoloFormation},
                                               {2, 29, 30},
                                               {3, 24, 26},
                                               {4, 16, kSmallWedgeFormation},
                                               {kFullFormationSize, kOpenFormation, kWedgeFormation}};

constexpr int kRanksPerHpStep = 8;
constexpr int kHpPerStep = 15;
constexpr int kRanksPerLevel = 16;
/// The two heroes whose `Misc19` grows like a level.
constexpr int kExtraLevelHeroes[] = {3, 5};

void RequireCharacter(int character) {
    if (!IsCharacter(character)) {
        ThrowIndexError(character, kCharacterCount);
    }
}

std::uint32_t FormationBit(int formation) {
    // Formation 10 gives 1 << 10, or 1024. The remainder maps a number beyond the range onto
    // another formation's bit, which is why HasFormation tests the range first.
    return 1U << (static_cast<unsigned>(formation) % ProgressRecord::kFormationCount);
}

/// The form of `formation` for so many members, when it has one.
int FitFormation(int formation, int memberCount) {
    // The open formation becomes the default for the number: 0 with three members gives 24. The
    // wedge, 10, becomes 19 with four. Anything else comes back unchanged, whether or not it suits
    // the number.
    if (formation == kOpenFormation) {
        return ProgressRecord::GetFormationForCount(memberCount);
    }
    if (formation == kWedgeFormation && memberCount == kFullFormationSize - 1) {
        return kSmallWedgeFormation;
    }
    return formation;
}

void RaiseLevel(int& level, int gain) {
    level = std::min(level + gain, CharacterRecord::kMaxLevel);
}

void Grow(CharacterRecord& record, const CharacterMasterRow& row, int ranks) {
    if (row._gauge1Grows) {
        // The division comes first, so only full steps count: 20 ranks are 2 steps and add 30, and
        // 7 ranks add nothing.
        record.Gauge1Max =
            std::min(record.Gauge1Max + ranks / kRanksPerHpStep * kHpPerStep, CharacterRecord::kMaxValue);
        record.Gauge1Current = record.Gauge1Max;
    }
    // 20 ranks give one level and 15 give none.
    const int gain = ranks / kRanksPerLevel;
    for (int family = 0; family < CharacterRecord::kLevelACount; ++family) {
        if (row._levelAGrows[family]) {
            RaiseLevel(record.LevelA(family), gain);
        }
    }
    for (int school = 0; school < CharacterRecord::kLevelBCount; ++school) {
        // A level B of 0 stays 0, however many ranks were missed.
        if (row._levelBGrows[school] && record.LevelB(school) > 0) {
            RaiseLevel(record.LevelB(school), gain);
        }
    }
    if (std::ranges::count(kExtraLevelHeroes, row._id) > 0) {
        RaiseLevel(record.Misc19, gain);
    }
}

}  // namespace

void ProgressRecord::AddMember(int character) {
    RequireCharacter(character);
    const int position = IndexOf(_formationSlots, kNoCharacter);
    // A full party, or one that already has the character, is left as it is without an error.
    // AddMemberAt and AddMemberAtSlots do not make these tests.
    if (_memberCount < kPartySize && position >= 0 && IndexOf(_formationSlots, character) < 0) {
        AddMemberAt(character, position);
    }
}

void ProgressRecord::AddMemberAt(int character, int position) {
    // AddMemberAtSlots leaves _memberCount alone, so whoever calls it directly has to keep the
    // count right.
    AddMemberAtSlots(character, position, IndexOf(_members, kNoCharacter));
    ++_memberCount;
}

void ProgressRecord::AddMemberAtSlots(int character, int position, int joinIndex) {
    RequireCharacter(character);
    int& place = _formationSlots[position];
    int& member = _members[joinIndex];
    place = character;
    member = character;

    if (IsGuest(character)) {
        ApplyGuestName(character);
    }
    CatchUpMember(character);
    UnlockMemberFormation(character);
    _formation = kOpenFormation;
    // Tests of the records alone run without event scripts.
    if (GameRegistry::Get().events) {
        GameMain::Events().RecordCharacterMet(character);
    }
}

void ProgressRecord::RemoveMember(int character) {
    // The count may only fall for someone who was really there, so DismissMember depends on
    // RemoveAll having found the character.
    if (IsCharacter(character) && RemoveAll(_formationSlots, character, kNoCharacter)) {
        DismissMember(character);
    }
}

void ProgressRecord::RemoveMemberAtSlot(int position) {
    // The character is read before the gap is closed, and an empty place throws before anything
    // has changed.
    const int character = _formationSlots[position];
    RequireCharacter(character);
    CloseGap(_formationSlots, position, kNoCharacter);
    DismissMember(character);
}

void ProgressRecord::DismissMember(int character) {
    RemoveAll(_members, character, kNoCharacter);
    --_memberCount;
    _formation = kOpenFormation;

    CharacterRecord& record = GameMain::Character(character);
    // The rank at leaving is the starting point for CatchUpMember when the character joins again.
    record.Misc47 = _battleRank;
    record.RestoreGauges();
}

void ProgressRecord::SwapFormationSlots(int first, int second) {
    std::swap(_formationSlots[first], _formationSlots[second]);
}

void ProgressRecord::ApplyGuestName(int character) {
    // All guests write to the one guest record, so it carries the name of the guest who joined
    // last.
    GameMain::Character(kGuestRecord).Name = CharacterMasterTable::Rows[character]._name;
}

void ProgressRecord::CatchUpMember(int character) {
    CharacterRecord& record = GameMain::Character(character);
    record.RestoreGauges();
    // Someone who has never joined is counted from rank 0 and so receives the growth of all ranks
    // so far. The mark has to be replaced before the subtraction below.
    const bool firstTime = record.Misc47 == CharacterRecord::kNeverJoined;
    if (firstTime) {
        record.Misc47 = 0;
    }

    // Leaving at rank 40 and joining at 60 gives 20 ranks. The rank comes from the live progress,
    // as this method is static. Misc47 is not moved up here, so a second call before the next
    // dismissal would add the same growth again.
    const int ranksAway = GameMain::Progress()._battleRank - record.Misc47;
    if (ranksAway <= 0) {
        return;
    }
    Grow(record, CharacterMasterTable::Rows[character], ranksAway);
    if (firstTime) {
        record.DeriveGauge3();
        record.DeriveGauge4();
    }
}

int ProgressRecord::GetHighestMemberValue() {
    // Stays -1 when no character is active. Active characters outside the party count as well.
    int highest = -1;
    for (int character = 0; character < kCharacterCount; ++character) {
        const CharacterRecord& record = GameMain::Character(character);
        if (record.Active) {
            highest =
                std::max({highest, CharacterRecord::MaxOf(record.LevelsA()), CharacterRecord::MaxOf(record.LevelsB())});
        }
    }
    return highest;
}

void ProgressRecord::UnlockMemberFormation(int character) {
    // Empty places reach this from UnlockAllSlotFormations and must not be used as an index into
    // the table.
    if (character == kNoCharacter) {
        return;
    }
    const int formation = CharacterMasterTable::Rows[character]._formationNo;
    UnlockFormation(formation);
    // The four-member form comes with the wedge, since GetFormationList offers 19 only when it is
    // known.
    if (formation == kWedgeFormation) {
        UnlockFormation(kSmallWedgeFormation);
    }
}

void ProgressRecord::UnlockAllSlotFormations() {
    for (const int character : _formationSlots) {
        UnlockMemberFormation(character);
    }
}

bool ProgressRecord::HasFormation(int formation) const {
    // Standing alone is no formation that one could know.
    return formation >= 0 && formation < kSoloFormation && (_formations & FormationBit(formation)) != 0;
}

void ProgressRecord::UnlockFormation(int formation) {
    _formations |= FormationBit(formation);
}

std::vector<int> ProgressRecord::GetFormationList(int memberCount) const {
    const auto* range = std::ranges::find(kFormationRanges, memberCount, &FormationRange::size);
    if (range == std::end(kFormationRanges)) {
        return {};
    }
    std::vector<int> list;
    for (int formation = range->first; formation <= range->last; ++formation) {
        // With five members only known formations are listed. With four, 16 to 18 are always there
        // and 19 must be known. The open formation is never listed, and a single member gets just
        // 31.
        const bool mustBeLearned = memberCount == kFullFormationSize || formation == kSmallWedgeFormation;
        if (formation != kOpenFormation && (!mustBeLearned || HasFormation(formation))) {
            list.push_back(formation);
        }
    }
    return list;
}

void ProgressRecord::SetGlobalFlags() {
    GameState::ProgressModeOne = IsModeOne();
    CheckFormation();
    // CheckFormation may have changed _formation, and its own flag only covers too few places. The
    // flag is therefore set again from the fitted formation, where too many places count as a
    // mismatch too.
    GameState::ProgressMismatch = _memberCount != BattleHelpers::GetMemberCountForMode(_formation);
}

void ProgressRecord::CheckFormation() {
    GameState::ProgressMismatch = BattleHelpers::GetMemberCountForMode(_formation) < _memberCount;
    if (GameState::ProgressMismatch) {
        CheckFormationOneShort();
    } else {
        _formation = FitFormation(_formation, _memberCount);
    }
}

void ProgressRecord::CheckFormationOneShort() {
    // One member is taken to stand outside the formation: four members with the open formation get
    // the default for three, 24.
    _formation = FitFormation(_formation, _memberCount - 1);
}

int ProgressRecord::GetDefaultFormation() const {
    // Relies on the flag left by SetGlobalFlags or CheckFormation, so one of them should run
    // first. Five members with a mismatch count as four and give 16.
    const int placed = GameState::ProgressMismatch ? _memberCount - 1 : _memberCount;
    return placed >= 1 && placed <= kFullFormationSize ? GetFormationForCount(placed) : -1;
}

int ProgressRecord::GetFormationSize() const {
    for (const FormationRange& range : kFormationRanges) {
        if (_formation >= range.first && _formation <= range.last) {
            return range.size;
        }
    }
    return -1;
}

int ProgressRecord::GetFormationForCount(int memberCount) {
    const auto* range = std::ranges::find(kFormationRanges, memberCount, &FormationRange::size);
    // An unknown number falls back to the open formation, so GetDefaultFormation has to test the
    // range itself to answer -1.
    return range == std::end(kFormationRanges) ? kOpenFormation : range->first;
}

void ProgressRecord::PopMemberQueue() {
    CloseGap(_memberQueue, 0, kNoCharacter);
}

void ProgressRecord::ClearMemberQueue() {
    _memberQueue.fill(kNoCharacter);
}

void ProgressRecord::QueueMember(int character) {
    // A character waits at most once, and one who finds the queue full is dropped without notice.
    if (!IsCharacter(character) || IndexOf(_memberQueue, character) >= 0) {
        return;
    }
    if (const int free = IndexOf(_memberQueue, kNoCharacter); free >= 0) {
        _memberQueue[free] = character;
    }
}

std::string ProgressRecord::FindPartyFault() const {
    if (_memberCount < 1 || _memberCount > kPartySize) {
        return fmt::format("the party has {} members", _memberCount);
    }
    const auto charactersOf = [](const CheckedArray<int, kPartySize>& list, std::string_view name,
                                 std::bitset<kCharacterCount>& found) -> std::string {
        for (const int character : list) {
            if (character == kNoCharacter) {
                continue;
            }
            // Must come before the bitset, whose test throws for a position out of range.
            if (!IsCharacter(character)) {
                return fmt::format("the {} hold {}, who is nobody", name, character);
            }
            if (found.test(static_cast<std::size_t>(character))) {
                return fmt::format("character {} stands twice in the {}", character, name);
            }
            found.set(static_cast<std::size_t>(character));
        }
        return {};
    };
    std::bitset<kCharacterCount> members;
    std::bitset<kCharacterCount> placed;
    if (std::string fault = charactersOf(_members, "members", members); !fault.empty()) {
        return fault;
    }
    if (std::string fault = charactersOf(_formationSlots, "formation", placed); !fault.empty()) {
        return fault;
    }
    // Repeated names were rejected above, so the number of bits is the number of names in the
    // list.
    if (static_cast<int>(members.count()) != _memberCount) {
        return fmt::format("the party counts {} members and names {}", _memberCount, members.count());
    }
    // Compares sets, so the two lists may differ in order.
    if (members != placed) {
        return "the formation places others than the members";
    }
    const int absentForm = _swapped16and41 ? kFirstForm : kSecondForm;
    if (members.test(static_cast<std::size_t>(absentForm))) {
        return fmt::format("character {} is in the party in the other form's place", absentForm);
    }
    return {};
}

std::string ProgressRecord::FindMemberQueueFault() const {
    std::bitset<kCharacterCount> queued;
    bool freeSeen = false;
    for (const int character : _memberQueue) {
        if (character == kNoCharacter) {
            freeSeen = true;
            continue;
        }
        // Free places may only follow the queued ones. One message serves both an invalid id and a
        // gap.
        if (!IsCharacter(character) || freeSeen) {
            return fmt::format("the member queue holds {} where it holds nobody or after a free place", character);
        }
        if (queued.test(static_cast<std::size_t>(character))) {
            return fmt::format("the member queue holds character {} twice", character);
        }
        queued.set(static_cast<std::size_t>(character));
    }
    return {};
}

}  // namespace ember
