/*
 * Chooses which entries of a record become sequences: by weight, by turn, by repeated draws over
 * time or by a switch value. The grouped kinds step from group to group with GroupEnd and refer to
 * a group by the index of its first entry. The last choice or next turn is kept in the record
 * instead of the sound, so it carries over to later plays. CycleSound also draws from Update,
 * while VariationSound chooses nothing and only remembers the number that its successor needs.
 */
#include "sound_driver/sound/sound_variants.h"

#include "sound_driver/foundation/platform.h"

namespace QARN::Sd::Driver {

// Only neighbours form a group. With group numbers 1, 1, 2, 1 the groups begin at entries 0, 2 and
// 3, and the last 1 stands alone.
int GroupedSound::GroupEnd(int first) const {
    const int group = Entry(first).GetRandomGroup();
    int end = first + 1;
    while (end < EntryCount() && Entry(end).GetRandomGroup() == group) {
        ++end;
    }
    return end;
}

void GroupedSound::StartGroup(int first) {
    for (int index = first, end = GroupEnd(first); index < end; ++index) {
        CreateSequence(Entry(index));
    }
}

void GroupedSound::StartUnweightedGroups() {
    for (int first = 0; first < EntryCount(); first = GroupEnd(first)) {
        // A group's weight is read from its first entry. Zero means that it takes no part in the
        // draw and starts every time.
        if (Entry(first).GetRandomValue() == 0) {
            StartGroup(first);
        }
    }
}

void GroupedSound::StartRandomGroup(const GroupNumbers& avoided, bool mayRepeat) {
    std::optional<int> choice = DrawGroup();
    if (choice) {
        const bool repeats = !mayRepeat && *choice == Record().GetLastIndex();
        if (repeats || avoided[Entry(*choice).GetRandomGroup()]) {
            choice = HeaviestOther(Record().GetLastIndex(), avoided);
        }
    }
    // A silent draw also clears the last choice, so the group heard before the silence may come
    // next.
    Record().SetLastIndex(choice.value_or(SABSOUNDHEADER::kNoLastIndex));
    if (choice) {
        StartGroup(*choice);
    }
}

// Weights are percentages; where they add up to less, the rest is silence.
std::optional<int> GroupedSound::DrawGroup() const {
    const std::int64_t draw = Random::Between(0, 100);
    int sum = 0;
    for (int first = 0; first < EntryCount(); first = GroupEnd(first)) {
        const int weight = Entry(first).GetRandomValue();
        sum += weight;
        // With weights 30 and 50, a draw of 30 picks the first group, 31 the second and 81 none.
        // The test for zero keeps a draw of 0 from picking an unweighted group that comes first.
        if (weight != 0 && draw <= sum) {
            return first;
        }
    }
    return std::nullopt;
}

std::optional<int> GroupedSound::HeaviestOther(int excludedEntry, const GroupNumbers& avoided) const {
    std::optional<int> heaviest;
    int greatestWeight = 0;
    for (int index = 0; index < EntryCount();) {
        const SabFile::Sequence entry = Entry(index);
        // Since the greatest weight starts at 0, unweighted groups cannot win, and between equal
        // weights the earlier one stays.
        if (index != excludedEntry && !avoided[entry.GetRandomGroup()] && entry.GetRandomValue() > greatestWeight) {
            heaviest = index;
            greatestWeight = entry.GetRandomValue();
            index = GroupEnd(index);
        } else {
            ++index;
        }
    }
    return heaviest;
}

void RandomSound::CreateSequences() {
    StartUnweightedGroups();
    StartRandomGroup({}, Record().MayRepeat());
}

void OrderSound::CreateSequences() {
    Core::ShortList<int, 255> turns;
    for (int first = 0; first < EntryCount(); first = GroupEnd(first)) {
        if (Entry(first).GetIsOrderForce()) {
            StartGroup(first);
        } else {
            turns.Add(first);
        }
    }
    if (turns.Count() > 0) {
        // Here the record holds the position in `turns` to play next, not an entry index. With
        // three turns and a stored 2, the third plays and 0 is stored; a number out of range
        // starts again from the first.
        const int turn = turns.Has(Record().GetLastIndex()) ? Record().GetLastIndex() : 0;
        Record().SetLastIndex((turn + 1) % turns.Count());
        StartGroup(turns[turn]);
    }
}

void CycleSound::Initialize(const INIT_PARAM& param) {
    Sound::Initialize(param);
    // The interval comes from the record, so the base class must be initialized first.
    DrawInterval();
}

void CycleSound::Update(float seconds) {
    // A sound that still waits for its category or its bank has no right to be heard yet.
    const bool isRunning = GetState() == Status::Active && !IsWaiting();
    // cycleParam limits how many different groups sound at once. At the limit the timer stands
    // still and goes on when a group has ended.
    if (isRunning && CalcPlayGroups().count() < Record().Raw().cycleParam) {
        _intervalTimer -= seconds;
        if (_intervalTimer <= 0.0f) {
            // The draw may yield silence or find every group avoided; the next try then waits for
            // a new interval.
            CreateRandomSequences();
            DrawInterval();
        }
    }
    Sound::Update(seconds);
}

void CycleSound::CreateSequences() {
    StartUnweightedGroups();
    CreateRandomSequences();
}

GroupedSound::GroupNumbers CycleSound::CalcPlayGroups() const {
    GroupNumbers playing;
    ForEachSequence([&playing](const Sequence& sequence) { playing.set(sequence.Record().GetRandomGroup()); });
    return playing;
}

void CycleSound::DrawInterval() {
    const SABSOUNDHEADER& record = Record().Raw();
    // The record gives milliseconds: 1500 becomes 1.5 seconds.
    _intervalTimer = static_cast<float>(Random::Between(record.cycleIntervalMin, record.cycleIntervalMax)) / 1000.0f;
}

void SwitchSound::CreateSequences() {
    const float value = GetSwitchValue();
    for (int index = 0; index < EntryCount(); ++index) {
        if (const SabFile::Sequence entry = Entry(index);
            entry.GetSwitchRangeLow() <= value && value < entry.GetSwitchRangeHigh()) {
            CreateSequence(entry);
        }
    }
}

void VariationSound::Initialize(const INIT_PARAM& param) {
    Sound::Initialize(param);
    _requestedNumber = param.requestedNumber;
}

}  // namespace QARN::Sd::Driver
