/*
 * Reaches the numbered fields of a record by position, through tables of pointers to members, and
 * builds the setters and the gauge arithmetic on top. The accessors look up one table entry and
 * apply it to the record, while the setters for a whole group walk a table beside the new values.
 * The setters by slot first pass through `CharacterArray`, which turns a guest's number into the
 * shared record. Nothing here recalculates by itself: new levels reach gauges 3 and 4 only when
 * the matching `Derive` method is called.
 */
#include "data/characters/character_record.h"

#include <algorithm>
#include <numeric>

namespace ember {
namespace {

using Record = CharacterRecord;
// The entries name members rather than addresses, so one constant table serves all records, and
// copying or moving a record cannot leave them dangling.
template <int Count>
using Fields = CheckedArray<int Record::*, Count>;

// An entry's place in these tables is the position that callers pass, counted from 0, so position
// 2 is `Gauge3Current`. Reordering the entries would silently redirect every caller.
constexpr Fields<Record::kGaugeCount> kGaugeCurrents{
    {&Record::Gauge1Current, &Record::Gauge2Current, &Record::Gauge3Current, &Record::Gauge4Current}};
constexpr Fields<Record::kGaugeCount> kGaugeMaxima{
    {&Record::Gauge1Max, &Record::Gauge2Max, &Record::Gauge3Max, &Record::Gauge4Max}};
constexpr Fields<Record::kStatCount> kStats{
    {&Record::Stat1, &Record::Stat2, &Record::Stat3, &Record::Stat4, &Record::Stat5, &Record::Stat6, &Record::Stat7}};
constexpr Fields<Record::kStatCount> kBaseStats{{&Record::BaseStat1, &Record::BaseStat2, &Record::BaseStat3,
                                                 &Record::BaseStat4, &Record::BaseStat5, &Record::BaseStat6,
                                                 &Record::BaseStat7}};
constexpr Fields<Record::kLevelACount> kLevelsA{
    {&Record::LevelA1, &Record::LevelA2, &Record::LevelA3, &Record::LevelA4, &Record::LevelA5}};
constexpr Fields<Record::kLevelBCount> kLevelsB{
    {&Record::LevelB1, &Record::LevelB2, &Record::LevelB3, &Record::LevelB4, &Record::LevelB5, &Record::LevelB6}};
// The held slots must stay in the first half and the worn ones in the second: `SetEquipA` and
// `SetEquipB` cut the table in the middle, and the equipment code adds `kSlotsPerGroup` to reach
// the second half.
constexpr Fields<Record::kSlotCount> kSlots{{&Record::EquipA1, &Record::EquipA2, &Record::EquipA3, &Record::EquipA4,
                                             &Record::EquipB1, &Record::EquipB2, &Record::EquipB3, &Record::EquipB4}};

// The loop runs to the end of `values`, and a span does not check its index, so `fields` must be
// at least as long. The callers ensure it by sizing both with the same constant.
void Assign(Record& record, std::span<int Record::*const> fields, std::span<const int> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        record.*fields[i] = values[i];
    }
}

void SetGauge(Record& record, int position, int current, int max) {
    record.GaugeCurrent(position) = current;
    record.GaugeMax(position) = max;
}

// Tells whether the value moved, not whether the amount was above zero. With a maximum of 10,
// adding 5 to 8 gives 10 and true; adding 5 again gives 10 and false.
bool Raise(int& current, int amount, int max) {
    const int before = current;
    current = std::min(current + amount, max);
    return current != before;
}

}  // namespace

int& CharacterRecord::GaugeCurrent(int position) {
    return this->*kGaugeCurrents[position];
}

int CharacterRecord::GaugeCurrent(int position) const {
    return this->*kGaugeCurrents[position];
}

int& CharacterRecord::GaugeMax(int position) {
    return this->*kGaugeMaxima[position];
}

int CharacterRecord::GaugeMax(int position) const {
    return this->*kGaugeMaxima[position];
}

int& CharacterRecord::Stat(int position) {
    return this->*kStats[position];
}

int CharacterRecord::Stat(int position) const {
    return this->*kStats[position];
}

int& CharacterRecord::BaseStat(int position) {
    return this->*kBaseStats[position];
}

int CharacterRecord::BaseStat(int position) const {
    return this->*kBaseStats[position];
}

int& CharacterRecord::LevelA(int position) {
    return this->*kLevelsA[position];
}

int CharacterRecord::LevelA(int position) const {
    return this->*kLevelsA[position];
}

int& CharacterRecord::LevelB(int position) {
    return this->*kLevelsB[position];
}

int CharacterRecord::LevelB(int position) const {
    return this->*kLevelsB[position];
}

int& CharacterRecord::Equip(int slot) {
    return this->*kSlots[slot];
}

int CharacterRecord::Equip(int slot) const {
    return this->*kSlots[slot];
}

// For a guest's number both sides resolve to the shared record, so copying 35 replaces record 18
// and with it what the other guests show.
void CharacterRecord::CopySlot(int index, CharacterArray& destination, const CharacterArray& source) {
    destination[index] = source[index];
}

void CharacterRecord::SetGauge1(int index, CharacterArray& characters, int current, int max) {
    SetGauge(characters[index], 0, current, max);
}

void CharacterRecord::SetGauge2(int index, CharacterArray& characters, int current, int max) {
    SetGauge(characters[index], 1, current, max);
}

void CharacterRecord::SetGauge3(int index, CharacterArray& characters, int current, int max) {
    SetGauge(characters[index], 2, current, max);
}

void CharacterRecord::SetGauge4(int index, CharacterArray& characters, int current, int max) {
    SetGauge(characters[index], 3, current, max);
}

void CharacterRecord::SetStats(int index, CharacterArray& characters, const std::array<int, kStatCount>& stats) {
    Assign(characters[index], kStats, stats);
}

// Gauge 3 keeps its old values here; call `DeriveGauge3` afterwards if it should follow the new
// levels. `SetLevelsB` and gauge 4 work the same way.
void CharacterRecord::SetLevelsA(int index, CharacterArray& characters, const std::array<int, kLevelACount>& levels) {
    Assign(characters[index], kLevelsA, levels);
}

void CharacterRecord::SetLevelsB(int index, CharacterArray& characters, const std::array<int, kLevelBCount>& levels) {
    Assign(characters[index], kLevelsB, levels);
}

// Replaces all eight places, so a shorter list has to arrive padded with `kNoSkill`.
void CharacterRecord::SetListA(int index, CharacterArray& characters, const std::array<int, kListLength>& skills) {
    characters[index].ListA = SkillList{skills};
}

void CharacterRecord::SetListB(int index, CharacterArray& characters, const std::array<int, kListLength>& skills) {
    characters[index].ListB = SkillList{skills};
}

// Writes a single place without moving the others or looking for duplicates, so the caller has to
// keep the order that `FindSkillListFault` checks.
void CharacterRecord::SetListAEntry(int index, CharacterArray& characters, int position, int skill) {
    characters[index].ListA[position] = skill;
}

void CharacterRecord::SetListBEntry(int index, CharacterArray& characters, int position, int skill) {
    characters[index].ListB[position] = skill;
}

void CharacterRecord::SetEquipA(int index, CharacterArray& characters, const std::array<int, kSlotsPerGroup>& items) {
    Assign(characters[index], std::span<int Record::*const>(kSlots).first(kSlotsPerGroup), items);
}

// The last four entries of the table are the worn slots, so `items[0]` lands in `EquipB1`.
void CharacterRecord::SetEquipB(int index, CharacterArray& characters, const std::array<int, kSlotsPerGroup>& items) {
    Assign(characters[index], std::span<int Record::*const>(kSlots).last(kSlotsPerGroup), items);
}

std::array<int, CharacterRecord::kLevelACount> CharacterRecord::LevelsA() const {
    return {LevelA1, LevelA2, LevelA3, LevelA4, LevelA5};
}

std::array<int, CharacterRecord::kLevelBCount> CharacterRecord::LevelsB() const {
    return {LevelB1, LevelB2, LevelB3, LevelB4, LevelB5, LevelB6};
}

// `std::ranges::max` must not be given an empty range, hence the test before it.
int CharacterRecord::MaxOf(std::span<const int> values) {
    return values.empty() ? 0 : std::ranges::max(values);
}

// Levels 3, 0, 5, 1, 0 add up to 9, and twice the highest adds 10, which makes 19. One high level
// is therefore worth more than the same sum spread out.
int CharacterRecord::LevelSetValue(std::span<const int> levels) {
    return std::accumulate(levels.begin(), levels.end(), 0) + 2 * MaxOf(levels);
}

// The current points are set as well, so calling this also refills whatever had been spent.
void CharacterRecord::DeriveGauge3() {
    Gauge3Max = LevelSetValue(LevelsA());
    Gauge3Current = Gauge3Max;
}

void CharacterRecord::DeriveGauge4() {
    Gauge4Max = LevelSetValue(LevelsB());
    Gauge4Current = Gauge4Max;
}

// Gauge 1 is left as it is, here and in `Recover`.
void CharacterRecord::RestoreGauges() {
    Gauge2Current = Gauge2Max;
    Gauge3Current = Gauge3Max;
    Gauge4Current = Gauge4Max;
}

// The results are joined with `|=`, which always evaluates its right side; a short-circuiting `||`
// would skip the later gauges once an earlier one had changed.
bool CharacterRecord::Recover(int life, int pointsA, int pointsB) {
    bool changed = Raise(Gauge2Current, life, Gauge2Max);
    changed |= Raise(Gauge3Current, pointsA, Gauge3Max);
    changed |= Raise(Gauge4Current, pointsB, Gauge4Max);
    return changed;
}

}  // namespace ember
