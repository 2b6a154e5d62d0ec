// What the equipment screen offers for a slot.

#include <algorithm>
#include <initializer_list>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

using enum WearKind;
using Candidates = std::vector<BagEntry>;

/// One hero never lets go of a greatsword: the first slot takes nothing else.
constexpr int kGreatswordHero = 4;
constexpr int kGreatswordKind = 2;

Candidates ListBag(const ProgressRecord& progress, bool (*fits)(int item)) {
    Candidates entries;
    for (int slot = 0; slot < ProgressRecord::kBagSize; ++slot) {
        if (progress._bagCounts[slot] > 0 && fits(progress._bagItems[slot])) {
            entries.push_back({progress._bagItems[slot], progress._bagCounts[slot]});
        }
    }
    return entries;
}

void DropItem(Candidates& entries, int item) {
    std::erase_if(entries, [item](const BagEntry& entry) { return entry.itemId == item; });
}

void DropKinds(Candidates& entries, std::initializer_list<WearKind> kinds) {
    std::erase_if(entries, [kinds](const BagEntry& entry) {
        return std::ranges::find(kinds, WearKindOf(entry.itemId)) != kinds.end();
    });
}

/// Drops what cannot be worn beside what the character wears. Returns whether a suit could go on once the piece of
/// kind `replaced` is off.
bool DropClashes(Candidates& entries, const CharacterRecord& wearer, WearKind replaced) {
    if (wearer.HasSlotBKind(Suit) || wearer.HasSlotBKind(FullSuit)) {
        DropKinds(entries, {Mail, Robe, Suit, Head, Hands, Feet, FullSuit});
    }
    if (wearer.HasSlotBKind(FullSuit)) {
        DropKinds(entries, {Shirt});
    }
    if (wearer.HasSlotBKind(Mail) || wearer.HasSlotBKind(Robe)) {
        DropKinds(entries, {Mail, Robe, Suit, FullSuit});
    }
    if (wearer.HasSlotBKind(Shirt)) {
        DropKinds(entries, {Shirt, FullSuit});
    }
    bool suitFits = true;
    for (const WearKind piece : {Head, Hands, Feet}) {
        if (!wearer.HasSlotBKind(piece)) {
            continue;
        }
        DropKinds(entries, {piece});
        if (piece != replaced) {
            DropKinds(entries, {Suit, FullSuit});
            suitFits = false;
        }
    }
    return suitFits;
}

/// The kinds that taking a piece off makes room for, in the order in which they are listed.
std::vector<WearKind> KindsFreedBy(WearKind replaced, const CharacterRecord& wearer, bool suitFits) {
    if (replaced == Shirt || replaced == Head || replaced == Hands || replaced == Feet) {
        return {replaced};
    }
    if (replaced != Mail && replaced != Robe && replaced != Suit && replaced != FullSuit) {
        return {};
    }
    std::vector<WearKind> kinds = {Mail, Robe};
    if (suitFits) {
        kinds.push_back(Suit);
        if (!wearer.HasSlotBKind(Shirt)) {
            kinds.push_back(FullSuit);
        }
    }
    if (replaced == Suit || replaced == FullSuit) {
        kinds.insert(kinds.end(), {Head, Hands, Feet});
    }
    if (replaced == FullSuit) {
        kinds.push_back(Shirt);
    }
    return kinds;
}

}  // namespace

std::vector<BagEntry> ProgressRecord::BuildCandidateListA(int slot, int member) const {
    const CharacterRecord& holder = GameMain::Character(member);
    if (!holder.CanChangeSlotA(slot)) {
        return {};
    }
    if (slot == 0 && member == kGreatswordHero) {
        return ListBag(*this, [](int item) {
            return IsWeaponItem(item) && MasterData::FindRow72(item)->_kind == kGreatswordKind;
        });
    }

    // Only one shield can be held, but that one can be exchanged for another.
    Candidates entries = ListBag(*this, IsGroupAItem);
    const int held = holder.GetSlotA(slot);
    if (IsGuardItem(held)) {
        DropItem(entries, held);
    } else if (holder.HasSlotAIn80To95()) {
        std::erase_if(entries, [](const BagEntry& entry) { return IsGuardItem(entry.itemId); });
    }
    return entries;
}

std::vector<BagEntry> ProgressRecord::BuildCandidateListB(int slot, int member) const {
    const CharacterRecord& wearer = GameMain::Character(member);
    if (!wearer.CanChangeSlotB(slot)) {
        return {};
    }
    const int worn = wearer.GetSlotB(slot);
    const WearKind replaced = WearKindOf(worn);
    const Candidates all = ListBag(*this, IsGroupBItem);

    Candidates entries = all;
    const bool suitFits = DropClashes(entries, wearer, replaced);
    for (const WearKind kind : KindsFreedBy(replaced, wearer, suitFits)) {
        std::ranges::copy_if(all, std::back_inserter(entries),
                             [kind](const BagEntry& entry) { return WearKindOf(entry.itemId) == kind; });
    }
    DropItem(entries, worn);
    return entries;
}

}  // namespace ember
