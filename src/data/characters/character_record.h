#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "core/util/checked_array.h"
#include "data/characters/character_ids.h"

namespace ember {

class BattleUnit;
class CharacterArray;

/// Whether an item cannot be taken off once it is equipped.
bool IsFixedItem(int item);

/// The changing state of one character. Battles build their units from it, menus and scripts change it, and a save
/// holds all of it: a new field must also join the list in character_record_json.cpp.
class CharacterRecord {
public:
    static constexpr int kGaugeCount = 4;
    static constexpr int kStatCount = 7;
    static constexpr int kLevelACount = 5;
    static constexpr int kLevelBCount = 6;
    static constexpr int kListLength = 8;
    static constexpr int kSlotsPerGroup = 4;
    static constexpr int kSlotCount = 2 * kSlotsPerGroup;
    static constexpr int kMaxLevel = 50;
    static constexpr int kMaxValue = 999;
    /// What `Misc19` (the rate level) and `Misc36` (the victories in a row) count up to.
    static constexpr int kMostRateLevel = kMaxLevel;
    static constexpr int kMostVictories = 255;
    /// The last figure there is: it shows nothing, and no figure lies above it.
    static constexpr int kLastFigure = 253;
    /// `Misc47` of a character who has not been in the party yet.
    static constexpr int kNeverJoined = -1;

    using SkillList = CheckedArray<int, kListLength>;

    /// Fills slot `index` from the master row of the same number.
    static void InitFromMaster(int index, CharacterArray& characters);

    // Setters by slot, for the fixed parties of preset battles. A bad index throws before anything is written.
    static void CopySlot(int index, CharacterArray& destination, const CharacterArray& source);
    static void SetGauge1(int index, CharacterArray& characters, int current, int max);
    static void SetGauge2(int index, CharacterArray& characters, int current, int max);
    static void SetGauge3(int index, CharacterArray& characters, int current, int max);
    static void SetGauge4(int index, CharacterArray& characters, int current, int max);
    static void SetStats(int index, CharacterArray& characters, const std::array<int, kStatCount>& stats);
    static void SetLevelsA(int index, CharacterArray& characters, const std::array<int, kLevelACount>& levels);
    static void SetLevelsB(int index, CharacterArray& characters, const std::array<int, kLevelBCount>& levels);
    static void SetListA(int index, CharacterArray& characters, const std::array<int, kListLength>& skills);
    static void SetListB(int index, CharacterArray& characters, const std::array<int, kListLength>& skills);
    static void SetListAEntry(int index, CharacterArray& characters, int position, int skill);
    static void SetListBEntry(int index, CharacterArray& characters, int position, int skill);
    static void SetEquipA(int index, CharacterArray& characters, const std::array<int, kSlotsPerGroup>& items);
    static void SetEquipB(int index, CharacterArray& characters, const std::array<int, kSlotsPerGroup>& items);

    // The numbered fields by position, counted from 0, for loops. A bad position throws.
    int& GaugeCurrent(int position);
    int GaugeCurrent(int position) const;
    int& GaugeMax(int position);
    int GaugeMax(int position) const;
    int& Stat(int position);
    int Stat(int position) const;
    int& BaseStat(int position);
    int BaseStat(int position) const;
    int& LevelA(int position);
    int LevelA(int position) const;
    int& LevelB(int position);
    int LevelB(int position) const;
    /// Slots 0-3 are group A and 4-7 group B.
    int& Equip(int slot);
    int Equip(int slot) const;

    std::array<int, kLevelACount> LevelsA() const;
    std::array<int, kLevelBCount> LevelsB() const;

    /// The largest value, or 0 when there is none.
    static int MaxOf(std::span<const int> values);
    /// The points that a set of levels is worth: their sum plus twice the highest.
    static int LevelSetValue(std::span<const int> levels);
    /// Sets both halves of gauge 3 from the A levels, or of gauge 4 from the B levels.
    void DeriveGauge3();
    void DeriveGauge4();

    /// Fills gauges 2, 3 and 4.
    void RestoreGauges();
    /// Adds to gauges 2, 3 and 4, up to their maxima. True when one of them changed.
    bool Recover(int life, int pointsA, int pointsB);

    /// The item in slot 0-3 of a group; `kNoItem` for any other slot.
    int GetSlotA(int slot) const;
    int GetSlotB(int slot) const;
    /// False while the slot holds something that cannot be taken off.
    bool CanChangeSlotA(int slot) const;
    bool CanChangeSlotB(int slot) const;
    /// Whether a shield is held.
    bool HasSlotAIn80To95() const;
    /// Whether something of that `MasterRow132` kind is worn.
    bool HasSlotBKind(int kind) const;
    bool HasEquipped(int item) const;
    /// Puts an item into slot 0-3 of its own group. False for an item that cannot be equipped.
    bool EquipById(int item, int slot);
    /// Empties the first slot that holds the item.
    void UnequipById(int item);

    /// What breaks the rule that play keeps a skill list to: skills of the table first, each once, then empty places.
    /// Empty while it holds.
    static std::string FindSkillListFault(const SkillList& list);
    /// Changes the figure; a number outside 0 to `kLastFigure` is taken to the nearest end.
    void SetFigure(int figure);

    /// Values by their names in event scripts, in any case. An unknown name reads 0 and refuses a write.
    int GetValueByName(std::string_view name) const;
    bool SetValueByName(std::string_view name, int value);

    /// Takes over what a battle changed: gauges and levels, and then all that `CopyBackListsAndEquip` takes.
    void CopyBackFromUnit(const BattleUnit& unit);
    void CopyBackListsAndEquip(const BattleUnit& unit);

    CharacterRecord Clone() const { return *this; }
    bool operator==(const CharacterRecord&) const = default;

    /// Throws `DataError` when an index that the game relies on is out of range.
    void Validate() const;
    std::string ToJson() const;
    /// Throws `DataError` for a text that is not a sound record.
    static CharacterRecord FromJson(std::string_view text);

    int Marker = 1;
    int CharacterId = 0;
    std::string Name;       ///< What scripts call the character; also the name of its figure.
    int ResourceIndex = 0;  ///< Which figure is drawn.
    int Level = 0;
    int PersonNo = 0;
    int KindNo = 0;
    int Misc3 = 0;
    int Misc4 = 0;
    int Misc5 = 0;
    int Misc6 = 0;
    int Misc7 = 0;
    int Misc8 = 0;
    int Misc9 = 0;
    int Misc10 = 0;
    int Misc11 = 0;
    int Misc12 = 0;
    int Misc13 = 0;
    int Misc14 = 0;
    int Misc15 = 0;
    int Misc16 = 0;
    int Misc17 = 0;

    int Gauge1Current = 0;  ///< Hp.
    int Gauge1Max = 0;
    int Gauge2Current = 0;  ///< Life.
    int Gauge2Max = 0;
    int Gauge3Current = 0;  ///< Points for weapon skills.
    int Gauge3Max = 0;
    int Gauge4Current = 0;  ///< Points for spells.
    int Gauge4Max = 0;

    int Stat1 = 0;
    int Stat2 = 0;
    int Stat3 = 0;
    int Stat4 = 0;
    int Stat5 = 0;
    int Stat6 = 0;
    int Stat7 = 0;

    // Mastery of the five weapon families, and of the six schools of spells.
    int LevelA1 = 0;
    int LevelA2 = 0;
    int LevelA3 = 0;
    int LevelA4 = 0;
    int LevelA5 = 0;
    int LevelB1 = 0;
    int LevelB2 = 0;
    int LevelB3 = 0;
    int LevelB4 = 0;
    int LevelB5 = 0;
    int LevelB6 = 0;

    int Misc18 = 0;
    int Misc19 = 0;
    int Misc20 = 0;
    int Misc21 = 0;
    int Misc22 = 0;
    int InitialHeroChoiceValue = 0;

    SkillList ListA{};  ///< Weapon skills.
    SkillList ListB{};  ///< Spells.

    // Item ids, or `kNoItem`: what is held, then what is worn.
    int EquipA1 = 0;
    int EquipA2 = 0;
    int EquipA3 = 0;
    int EquipA4 = 0;
    int EquipB1 = 0;
    int EquipB2 = 0;
    int EquipB3 = 0;
    int EquipB4 = 0;

    int Misc24 = 0;
    int FormationNo = 0;  ///< The formation that the character brings to the party, or -1.
    int ChoiceA = 0;      ///< Birth sign, from 1.
    int Misc26 = 0;
    int ChoiceB = 0;  ///< Favourite weapon kind, from 1; 9 is spells.
    int ExtraEquipAlt = 0;
    int ExtraEquip = 0;
    int Misc29 = 0;
    int Misc30 = 0;
    int Misc31 = 0;
    CheckedArray<int, 2> ArrayC{};
    CheckedArray<int, 8> ArrayD{};
    int Misc32 = 0;
    int Misc33 = 0;
    int Misc34 = 0;
    int Misc35 = 0;

    // The stats and held items as the master row gave them.
    int BaseStat1 = 0;
    int BaseStat2 = 0;
    int BaseStat3 = 0;
    int BaseStat4 = 0;
    int BaseStat5 = 0;
    int BaseStat6 = 0;
    int BaseStat7 = 0;
    int InitialEquipA1 = 0;
    int InitialEquipA2 = 0;
    int InitialEquipA3 = 0;
    int InitialEquipA4 = 0;

    CheckedArray<int, 8> ArrayE{};
    int Misc36 = 0;
    int InitialLevel = 0;
    int ParamA = 0;
    int HeroChoiceValue = 0;  ///< Which kind of learner the character is in battle.
    int Misc38 = 0;
    int Misc39 = 0;
    int Misc40 = 0;
    int Misc41 = 0;
    int Misc42 = 0;
    int Misc43 = 0;
    int Misc44 = 0;
    int ExtraParam = 0;
    int Misc46 = 0;
    CheckedArray<int, 7> ArrayF{};
    int Misc47 = 0;       ///< The battle rank at which the character last left the party, or `kNeverJoined`.
    bool Active = false;  ///< Marks a party member.
};

/// The records of all characters, by number. The guests' slots lead to the one record that they share.
class CharacterArray {
public:
    /// Every character as at the start of a new game.
    static CharacterArray FromMaster();

    /// A number that is no character's throws.
    CharacterRecord& operator[](int index) { return _records[RecordOf(index)]; }
    const CharacterRecord& operator[](int index) const { return _records[RecordOf(index)]; }

    bool operator==(const CharacterArray&) const = default;

private:
    static int RecordOf(int index) { return IsGuest(index) ? kGuestRecord : index; }

    CheckedArray<CharacterRecord, kCharacterCount> _records{};
};

}  // namespace ember
