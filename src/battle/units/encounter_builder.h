#pragma once

#include <vector>

#include "data/master/encounter_rows.h"

namespace ember {

/// Composes the enemy group of one battle, and leaves it in `GameState`: `EnemyEntries`, `EnemySlotPlaces`,
/// `FormationIndex`, `EncounterBand` and `SetupValueB`. Use one builder for one group.
class EncounterBuilder {
public:
    /// Takes the party's ranks, and the area, floor and kind of the encounter.
    void Init();

    /// After `Init`: a leader of the area, and followers that match the party's rank.
    void BuildRandom();

    /// After `Init`, these two in order: the group of a numbered battle. It may come out empty.
    void SetupFromRecord(const BattleDefinition& record);
    void BuildEvent();

    static void BuildSingle(int enemyId);

    /// A level of 0 to 255 around the rank. Its band is a sixteenth of it.
    int RollLevel(int rank) const;

private:
    enum class Ceiling { Random, Event };

    int BandOf(int level, Ceiling ceiling) const;
    int GapBelowRank() const;
    void ChooseLayout(int layout);
    int FreePlaces() const;
    bool JoinChance(int index, int ease) const;
    int CountJoiners(int places, int ease) const;
    bool Fits(int enemyId) const;
    void AddEnemy(int enemyId);
    bool TryAdd(int enemyId);
    template <typename Draw>
    void FillPlaces(int count, Draw draw);
    void AddLeaderCopies(int places);
    void AddLeaderPicks(int places, int rank, Ceiling ceiling);
    int PickFromLadder();
    void FillByLevelTable();
    void PlaceInSlots() const;
    void PlaceRandom() const;

    void AddFixedEnemies();
    void ChooseEventBand();
    void ChooseLeaderAndLayout();
    void FillSlots() const;
    void AddLevelPicks();
    void PlaceEvent() const;

    int _baseRank = 0;
    int _memberCount = 0;
    /// Negative for none.
    int _area = 0;
    /// The lowest band of a roll.
    int _floor = 0;
    /// The ladder that followers come from.
    int _kind = 0;
    /// The last roll, its band, and by how many bands the party outranks it.
    int _level = 0;
    int _band = 0;
    int _gap = 0;
    /// Negative until chosen.
    int _layout = 0;
    /// Its count and size limit the whole group.
    EncounterSlot _firstSlot;
    BattleDefinition _record;
    int _count = 0;
    int _kindCount = 0;
    /// The leader first.
    std::vector<int> _enemies;
};

}  // namespace ember
