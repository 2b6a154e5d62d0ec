/*
 * Gives a play-through its starting state and keeps its counters within bounds. `Reset` empties
 * the party, adds the starting knowledge, clears the library down to one entry and ends with
 * `InitDefaults`. Purse income enters through `AddPoints`, which hands any excess to `AddMoney`;
 * the money setters all clamp through `Saturate`.
 */
#include "data/progress/progress_record.h"

#include <algorithm>
#include <limits>

#include "data/master/battle_static_tables.h"
#include "minigame/management_game.h"

namespace ember {
namespace {

/// Plain attacks and the use of items, which nobody has to learn.
constexpr int kBasicSkillCount = 15;
constexpr int kFirstLibraryEntry = 1;

constexpr int kDefaultCommandCount = 2;
constexpr int kDefaultArmyOrders[] = {12, 6, 2, 4, 21};
constexpr int kDefaultArmyFormations[] = {0, 2};

struct StartValue {
    int index;
    int value;
};

constexpr StartValue kStartValues[] = {{196, 15}, {197, 15}, {198, 15}, {199, 15}, {240, 6},
                                       {241, 4},  {248, 6},  {249, 4},  {250, 5},  {251, 0}};

int Saturate(std::int64_t money) {
    return static_cast<int>(std::clamp<std::int64_t>(money, 0, std::numeric_limits<int>::max()));
}

}  // namespace

// Tests the same ranges, tables and mask that `Reset` writes, so a change to one needs the other.
// Extra skills or formations do not matter.
bool ProgressRecord::KnowsWhatEveryPartyKnows() const {
    const bool skills = std::all_of(_learnedSkills.begin(), _learnedSkills.begin() + kBasicSkillCount,
                                    [](bool learned) { return learned; }) &&
                        std::ranges::all_of(BattleStaticTables::_progressDefaultsA,
                                            [this](int skill) { return _learnedSkills[skill]; });
    const bool extras = std::ranges::all_of(BattleStaticTables::_progressDefaultsB,
                                            [this](int action) { return _learnedExtras[action]; });
    return skills && extras && (_formations & kStartingFormations) == kStartingFormations;
}

void ProgressRecord::Reset() {
    EmptyParty();
    _points = kStartingPoints;

    // From here to the formations, entries are only switched on: what the record already knew
    // stays known.
    std::fill_n(_learnedSkills.begin(), kBasicSkillCount, true);
    for (const int skill : BattleStaticTables::_progressDefaultsA) {
        _learnedSkills[skill] = true;
    }
    for (const int action : BattleStaticTables::_progressDefaultsB) {
        _learnedExtras[action] = true;
    }
    _formations |= kStartingFormations;

    _libraryUnlocked.fill(false);
    _libraryNew.fill(false);
    _libraryList.fill(0);
    _libraryUnlocked[kFirstLibraryEntry] = true;
    _libraryNew[kFirstLibraryEntry] = true;

    ForgetMenuCursors();
    ManagementGame::ResetNewGame(*this);
    ClearMemberQueue();
    InitDefaults();
}

void ProgressRecord::InitDefaults() {
    _commandCursor = 0;
    _commandCount = kDefaultCommandCount;
    std::ranges::copy(kDefaultArmyOrders, _commandList.begin());
    for (const int order : kDefaultArmyOrders) {
        _flagSet96[order] = true;
    }
    for (const int formation : kDefaultArmyFormations) {
        _flagSet32[formation] = true;
    }
    // Only the listed elements are written. The 0 at index 251 therefore matters on a record that
    // has been played.
    for (const auto& [index, value] : kStartValues) {
        _progressValues[index] = value;
    }
}

void ProgressRecord::EmptyParty() {
    _memberCount = 0;
    _formationSlots.fill(kNoCharacter);
    _members.fill(kNoCharacter);
}

void ProgressRecord::ForgetMenuCursors() {
    for (int* cursor :
         {&_menuCursor1, &_menuCursor2, &_menuCursor3, &_menuCursor4, &_menuCursor5, &_menuCursor6, &_menuCursor7}) {
        *cursor = kNoCursor;
    }
}

void ProgressRecord::SetMoney(int value) {
    _money = Saturate(value);
}

void ProgressRecord::AddMoney(int amount) {
    _money = Saturate(std::int64_t{_money} + amount);
}

void ProgressRecord::SubtractMoney(int amount) {
    _money = Saturate(std::int64_t{_money} - amount);
}

void ProgressRecord::AddPoints(int amount) {
    // In 64 bits: a purse and an amount near the largest int must spill, not wrap.
    const std::int64_t purse = std::int64_t{_points} + amount;
    // With 9990 in the purse, adding 25 makes 10015: 15 goes to the money and the purse stops at
    // 10000.
    if (purse > kPurseLimit) {
        AddMoney(static_cast<int>(std::min<std::int64_t>(purse - kPurseLimit, std::numeric_limits<int>::max())));
        _points = kPurseLimit;
    } else {
        // A withdrawal larger than the purse stops at 0; the shortfall is not taken from the
        // money.
        _points = static_cast<int>(std::max<std::int64_t>(purse, 0));
    }
}

void ProgressRecord::CountPlaySecond() {
    // Capping one below the limit before adding rules out overflow and holds the clock: 359999
    // drops to 359998, then returns to 359999.
    _playSeconds = std::min(_playSeconds, kPlaySecondsLimit - 1) + 1;
}

// The letters do not follow the marker's order: elements 0 to 5 land in A, D, C, E, F and B.
// `StoredMarker` reads them back in that sequence, so both must change together.
void ProgressRecord::StoreMarker(const std::array<int, 6>& marker) {
    _markerA = marker[0];
    _markerB = marker[5];
    _markerC = marker[2];
    _markerD = marker[1];
    _markerE = marker[3];
    _markerF = marker[4];
}

std::array<int, 6> ProgressRecord::StoredMarker() const {
    return {_markerA, _markerD, _markerC, _markerE, _markerF, _markerB};
}

}  // namespace ember
