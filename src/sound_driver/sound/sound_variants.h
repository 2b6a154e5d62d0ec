#pragma once

#include <bitset>
#include <optional>

#include "sound_driver/sound/sound.h"

// The sounds that choose which of their record's entries to start.

namespace QARN::Sd::Driver {

/// A sound whose entries form groups: runs of neighbours with the same group number, which start together.
class GroupedSound : public Sound {
public:
    using Sound::Sound;

protected:
    using GroupNumbers = std::bitset<256>;

    /// The first entry after the group that begins at `first`.
    int GroupEnd(int first) const;
    void StartGroup(int first);
    /// Starts a group by weight, other than those in `avoided` and, unless `mayRepeat`, than the last one chosen.
    void StartRandomGroup(const GroupNumbers& avoided, bool mayRepeat);
    void StartUnweightedGroups();

private:
    std::optional<int> DrawGroup() const;
    std::optional<int> HeaviestOther(int excludedEntry, const GroupNumbers& avoided) const;
};

/// Starts the groups without a weight, and one of the others by chance.
class RandomSound final : public GroupedSound {
public:
    using GroupedSound::GroupedSound;

private:
    void CreateSequences() override;
};

/// Starts the forced groups, and the others in turn over successive plays.
class OrderSound final : public GroupedSound {
public:
    using GroupedSound::GroupedSound;

private:
    void CreateSequences() override;
};

/// Keeps adding random groups at random intervals until it is stopped.
class CycleSound final : public GroupedSound {
public:
    using GroupedSound::GroupedSound;

    void Initialize(const INIT_PARAM& param) override;
    void Update(float seconds) override;

private:
    void CreateSequences() override;
    bool EndsWithoutSequences() const override { return false; }
    void CreateRandomSequences() { StartRandomGroup(CalcPlayGroups(), false); }
    GroupNumbers CalcPlayGroups() const;
    void DrawInterval();

    float _intervalTimer = 0.0f;
};

/// Starts the entries whose range holds its switch value.
class SwitchSound final : public Sound {
public:
    using Sound::Sound;

private:
    void CreateSequences() override;
};

/// Stands in for a sound whose bank is not ready: it takes every request, and never starts.
class VariationSound final : public Sound {
public:
    using Sound::Sound;

    void Initialize(const INIT_PARAM& param) override;
    int GetSoundID() const override { return _requestedNumber; }

private:
    int _requestedNumber = -1;
};

}  // namespace QARN::Sd::Driver
