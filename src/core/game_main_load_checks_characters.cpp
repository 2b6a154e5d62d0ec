// The rules that the character records of a loaded game keep. Most fields of a record are given once by the set-up
// from the character's master row and never change again; a loaded record must hold those values still. The rest
// keep the ranges that play keeps them in.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/load_rules.h"
#include "data/characters/character_ids.h"
#include "data/characters/character_master_table.h"
#include "data/characters/character_record.h"
#include "data/characters/item_ids.h"
#include "data/characters/new_game_setup.h"
#include "data/progress/progress_record.h"

namespace ember::load_rules {
namespace {

using Record = CharacterRecord;
using Field = int Record::*;

/// The fields that nothing writes after the set-up.
constexpr std::array<Field, 53> kSetUpFields{{&Record::Marker,
                                              &Record::PersonNo,
                                              &Record::KindNo,
                                              &Record::Misc3,
                                              &Record::Misc4,
                                              &Record::Misc5,
                                              &Record::Misc6,
                                              &Record::Misc7,
                                              &Record::Misc8,
                                              &Record::Misc9,
                                              &Record::Misc10,
                                              &Record::Misc11,
                                              &Record::Misc12,
                                              &Record::Misc13,
                                              &Record::Misc14,
                                              &Record::Misc15,
                                              &Record::Misc16,
                                              &Record::Misc17,
                                              &Record::Misc18,
                                              &Record::Misc20,
                                              &Record::Misc21,
                                              &Record::Misc22,
                                              &Record::InitialHeroChoiceValue,
                                              &Record::Misc24,
                                              &Record::FormationNo,
                                              &Record::Misc26,
                                              &Record::ExtraEquipAlt,
                                              &Record::ExtraEquip,
                                              &Record::Misc29,
                                              &Record::Misc30,
                                              &Record::Misc31,
                                              &Record::Misc32,
                                              &Record::Misc33,
                                              &Record::Misc34,
                                              &Record::Misc35,
                                              &Record::BaseStat1,
                                              &Record::BaseStat2,
                                              &Record::BaseStat3,
                                              &Record::BaseStat4,
                                              &Record::BaseStat5,
                                              &Record::BaseStat6,
                                              &Record::BaseStat7,
                                              &Record::InitialEquipA1,
                                              &Record::InitialEquipA2,
                                              &Record::InitialEquipA3,
                                              &Record::InitialEquipA4,
                                              &Record::InitialLevel,
                                              &Record::ParamA,
                                              &Record::Misc38,
                                              &Record::Misc39,
                                              &Record::Misc40,
                                              &Record::Misc41,
                                              &Record::Misc42}};

bool SetUpValuesMatch(const Record& record, const Record& setUp) {
    return std::ranges::all_of(kSetUpFields, [&](Field field) { return record.*field == setUp.*field; }) &&
           record.ArrayC == setUp.ArrayC && record.ArrayD == setUp.ArrayD && record.ArrayE == setUp.ArrayE &&
           record.ArrayF == setUp.ArrayF;
}

bool IsForm(int place) {
    return place == kFirstForm || place == kSecondForm;
}

/// The characters whose set-up a record may carry: its own, and that of the one whose record play copies into it
/// (the two forms take each other's record whole; record 26 takes most of record 22).
std::vector<int> SourcesOf(int place) {
    if (IsForm(place)) {
        return {kFirstForm, kSecondForm};
    }
    if (place == kCopyTargetRecord) {
        return {place, kCopySourceRecord};
    }
    return {place};
}

/// The numbers and names that a record may carry: its own, either form's for a form, and any guest's for the record
/// that the guests share (a battle and a guest's joining give it the guest's).
std::vector<int> IdentitiesOf(int place) {
    if (IsForm(place)) {
        return {kFirstForm, kSecondForm};
    }
    if (place == kGuestRecord) {
        std::vector<int> identities{kGuestRecord};
        for (int guest = kFirstGuest; guest <= kLastGuest; ++guest) {
            identities.push_back(guest);
        }
        return identities;
    }
    return {place};
}

bool Contains(const std::vector<int>& values, int value) {
    return std::ranges::find(values, value) != values.end();
}

void CheckIdentity(const Record& record, int place) {
    const std::vector<int> identities = IdentitiesOf(place);
    if (!Contains(identities, record.CharacterId)) {
        Refuse(fmt::format("the record in place {} is that of character {}", place, record.CharacterId));
    }
    const bool named = std::ranges::any_of(
        identities, [&](int identity) { return record.Name == CharacterMasterTable::Rows[identity]._name; });
    if (!named) {
        Refuse(fmt::format("the record in place {} carries a name that is no character's", place));
    }
}

void CheckSetUpValues(const Record& record, int place, const CharacterArray& setUp) {
    const std::vector<int> sources = SourcesOf(place);
    if (!std::ranges::any_of(sources, [&](int source) { return SetUpValuesMatch(record, setUp[source]); })) {
        Refuse(fmt::format("character {} holds values that its set-up never gives", place));
    }
    // Battles forget the extra value once they have used it.
    if (!std::ranges::any_of(sources, [&](int source) { return record.ExtraParam == setUp[source].ExtraParam; }) &&
        record.ExtraParam != -1) {
        Refuse(fmt::format("the extra value of character {} is {}", place, record.ExtraParam));
    }
}

/// The hero's set-up rewrites the choices and the learner kind from the new game's screens; every other character
/// keeps its row's.
void CheckChoices(const Record& record, int place, const CharacterArray& setUp) {
    const std::vector<int> sources = SourcesOf(place);
    const auto fromRow = [&](Field field) {
        return std::ranges::any_of(sources, [&](int source) { return record.*field == setUp[source].*field; });
    };
    const auto chosenBy = [&](int source) {
        if (source >= kHeroCount) {
            return false;
        }
        const auto& values = NewGameSetup::ChoiceBHeroValue[source];
        return std::ranges::find(values, record.HeroChoiceValue) != values.end();
    };
    const bool hero = std::ranges::any_of(sources, [](int source) { return source < kHeroCount; });
    const auto requireChoice = [&](Field field, std::string_view name, int count) {
        if (fromRow(field)) {
            return;
        }
        if (!hero) {
            Refuse(fmt::format("the {} of character {} is not its row's, and only a hero chooses one", name, place));
        }
        RequireBetween(fmt::format("the {} of character {}", name, place), record.*field, 1, count);
    };
    requireChoice(&Record::ChoiceA, "birth sign", NewGameSetup::kChoiceACount);
    requireChoice(&Record::ChoiceB, "favourite weapon", NewGameSetup::kChoiceBCount);
    if (!fromRow(&Record::HeroChoiceValue) && !std::ranges::any_of(sources, chosenBy)) {
        Refuse(fmt::format("the learner kind of character {} is {}", place, record.HeroChoiceValue));
    }
}

void CheckRanges(const Record& record, int place) {
    const auto field = [place](std::string_view name) { return fmt::format("the {} of character {}", name, place); };
    RequireBetween(field("level"), record.Level, 0, Record::kMaxLevel);
    RequireBetween(field("figure"), record.ResourceIndex, 0, Record::kLastFigure);
    for (int gauge = 0; gauge < Record::kGaugeCount; ++gauge) {
        const int maximum = record.GaugeMax(gauge);
        RequireBetween(field(fmt::format("maximum of gauge {}", gauge + 1)), maximum, 0, Record::kMaxValue);
        RequireBetween(field(fmt::format("gauge {}", gauge + 1)), record.GaugeCurrent(gauge), 0, maximum);
    }
    for (int stat = 0; stat < Record::kStatCount; ++stat) {
        RequireBetween(field(fmt::format("stat {}", stat + 1)), record.Stat(stat), 0, Record::kMaxValue);
    }
    for (int family = 0; family < Record::kLevelACount; ++family) {
        RequireBetween(field(fmt::format("weapon level {}", family + 1)), record.LevelA(family), 0, Record::kMaxLevel);
    }
    for (int school = 0; school < Record::kLevelBCount; ++school) {
        RequireBetween(field(fmt::format("spell level {}", school + 1)), record.LevelB(school), 0, Record::kMaxLevel);
    }
    // The equipment screens and a battle put only hand items in the hands and body items on the body.
    for (int slot = 0; slot < Record::kSlotsPerGroup; ++slot) {
        const int hand = record.GetSlotA(slot);
        const int body = record.GetSlotB(slot);
        if (hand != kNoItem && !IsGroupAItem(hand)) {
            Refuse(fmt::format("the {} holds item {}, which no hand holds", field(fmt::format("hand {}", slot + 1)),
                               hand));
        }
        if (body != kNoItem && !IsGroupBItem(body)) {
            Refuse(fmt::format("the {} holds item {}, which nobody wears", field(fmt::format("body slot {}", slot + 1)),
                               body));
        }
    }
    RequireNoFault(field("weapon skills"), Record::FindSkillListFault(record.ListA));
    RequireNoFault(field("spells"), Record::FindSkillListFault(record.ListB));
    RequireBetween(field("rate level"), record.Misc19, 0, Record::kMostRateLevel);
    RequireBetween(field("victories in a row"), record.Misc36, 0, Record::kMostVictories);
    // The places that the battle menus remember, which they fit to their lists when they open.
    RequireBetween(field("remembered command"), record.Misc43, -1, Record::kMaxValue);
    RequireBetween(field("remembered command page"), record.Misc44, -1, Record::kMaxValue);
    RequireBetween(field("remembered first command row"), record.Misc46, -1, Record::kMaxValue);
    RequireBetween(field("battle rank at leaving"), record.Misc47, Record::kNeverJoined,
                   ProgressRecord::kMaxBattleRank);
}

}  // namespace

void CheckCharacters(const CharacterArray& characters) {
    const CharacterArray setUp = CharacterArray::FromMaster();
    for (int place = 0; place < kCharacterCount; ++place) {
        // The guests' places lead to the record that they share, which is checked in its own place.
        if (IsGuest(place)) {
            continue;
        }
        const Record& record = characters[place];
        CheckIdentity(record, place);
        CheckSetUpValues(record, place, setUp);
        CheckChoices(record, place, setUp);
        CheckRanges(record, place);
    }
}

}  // namespace ember::load_rules
