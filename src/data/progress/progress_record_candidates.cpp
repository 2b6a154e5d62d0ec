// What the equipment screen offers for a slot.

#include <algorithm>
#include <initializer_list>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"

namespace ember {
namespace {

using Worn = MasterRow132;
using Candidates = std::vector<BagEntry>;

/// One hero never lets go of a sabre: the first slot takes nothing else.
constexpr int kSabreHero = 4;
constexpr int kSabreKind = 2;

int KindOf(int item) {
    return MasterData::FindRow132(item)._kind;
}

// Yields copies in bag order. The count is tested first because it alone marks a slot as used, so
// the item of a free slot never reaches `fits`.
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

// The captured `kinds` is only a view of the caller's list, which is enough because the erasing
// ends before this call returns.
void DropKinds(Candidates& entries, std::initializer_list<int> kinds) {
    std::erase_if(entries, [kinds](const BagEntry& entry) {
        return std::ranges::find(kinds, KindOf(entry.itemId)) != kinds.end();
    });
}

/// Drops what cannot be worn beside what the character wears. Returns whether plate could go on once the piece of
/// kind `replaced` is off.
bool DropClashes(Candidates& entries, const CharacterRecord& wearer, int replaced) {
    // Clothes are absent here because they can be worn under plate; only a whole outfit drops them
    // too, just below.
    if (wearer.HasSlotBKind(Worn::kPlate) || wearer.HasSlotBKind(Worn::kWholeOutfit)) {
        DropKinds(entries,
                  {Worn::kMail, Worn::kCoat, Worn::kPlate, Worn::kHead, Worn::kHands, Worn::kFeet, Worn::kWholeOutfit});
    }
    if (wearer.HasSlotBKind(Worn::kWholeOutfit)) {
        DropKinds(entries, {Worn::kClothes});
    }
    if (wearer.HasSlotBKind(Worn::kMail) || wearer.HasSlotBKind(Worn::kCoat)) {
        DropKinds(entries, {Worn::kMail, Worn::kCoat, Worn::kPlate, Worn::kWholeOutfit});
    }
    if (wearer.HasSlotBKind(Worn::kClothes)) {
        DropKinds(entries, {Worn::kClothes, Worn::kWholeOutfit});
    }
    bool plateFits = true;
    for (const int piece : {Worn::kHead, Worn::kHands, Worn::kFeet}) {
        if (!wearer.HasSlotBKind(piece)) {
            continue;
        }
        DropKinds(entries, {piece});
        // The piece about to come off cannot stand in plate's way, but another can: with head and
        // hand pieces worn, changing the head piece still rules out plate because of the hands.
        if (piece != replaced) {
            DropKinds(entries, {Worn::kPlate, Worn::kWholeOutfit});
            plateFits = false;
        }
    }
    return plateFits;
}

/// The kinds that taking a piece off makes room for, in the order in which they are listed.
std::vector<int> KindsFreedBy(int replaced, const CharacterRecord& wearer, bool plateFits) {
    // Only the same kind has to come back. If nothing else clashed, `DropClashes` left plate in
    // the list, and adding it here would show it twice.
    if (replaced == Worn::kClothes || replaced == Worn::kHead || replaced == Worn::kHands || replaced == Worn::kFeet) {
        return {replaced};
    }
    // An accessory, for instance, was never dropped for a clash, so nothing needs to be restored.
    if (replaced != Worn::kMail && replaced != Worn::kCoat && replaced != Worn::kPlate &&
        replaced != Worn::kWholeOutfit) {
        return {};
    }
    std::vector<int> kinds = {Worn::kMail, Worn::kCoat};
    if (plateFits) {
        kinds.push_back(Worn::kPlate);
        // Clothes stay on when mail or plate comes off, and they still clash with a whole outfit.
        if (!wearer.HasSlotBKind(Worn::kClothes)) {
            kinds.push_back(Worn::kWholeOutfit);
        }
    }
    if (replaced == Worn::kPlate || replaced == Worn::kWholeOutfit) {
        kinds.insert(kinds.end(), {Worn::kHead, Worn::kHands, Worn::kFeet});
    }
    if (replaced == Worn::kWholeOutfit) {
        kinds.push_back(Worn::kClothes);
    }
    return kinds;
}

}  // namespace

std::vector<BagEntry> ProgressRecord::BuildCandidateListA(int slot, int member) const {
    const CharacterRecord& holder = GameMain::Character(member);
    if (!holder.CanChangeSlotA(slot)) {
        return {};
    }
    if (slot == 0 && member == kSabreHero) {
        // The weapon test comes first, so that `FindRow72` is asked only about weapons.
        return ListBag(*this,
                       [](int item) { return IsWeaponItem(item) && MasterData::FindRow72(item)->_kind == kSabreKind; });
    }

    // Only one shield can be held, but that one can be exchanged for another.
    Candidates entries = ListBag(*this, IsGroupAItem);
    const int held = holder.GetSlotA(slot);
    // A shield in this slot leaves other shields on offer and hides only spare copies of itself.
    if (IsGuardItem(held)) {
        DropItem(entries, held);
    } else if (holder.HasSlotAIn80To95()) {
        std::erase_if(entries, [](const BagEntry& entry) { return IsGuardItem(entry.itemId); });
    }
    return entries;
}

// Filters the bag against all that is worn, then restores what the replaced piece was blocking.
// Say mail is replaced while a head piece stays on: mail, coat, plate, whole outfit and head kinds
// are dropped, then mail and coat return. Restored entries follow the survivors, so the result is
// not in bag order.
std::vector<BagEntry> ProgressRecord::BuildCandidateListB(int slot, int member) const {
    const CharacterRecord& wearer = GameMain::Character(member);
    if (!wearer.CanChangeSlotB(slot)) {
        return {};
    }
    const int worn = wearer.GetSlotB(slot);
    const int replaced = KindOf(worn);
    const Candidates all = ListBag(*this, IsGroupBItem);

    Candidates entries = all;
    const bool plateFits = DropClashes(entries, wearer, replaced);
    for (const int kind : KindsFreedBy(replaced, wearer, plateFits)) {
        std::ranges::copy_if(all, std::back_inserter(entries),
                             [kind](const BagEntry& entry) { return KindOf(entry.itemId) == kind; });
    }
    // This comes last because the restored kinds may bring back spare copies of the worn item.
    DropItem(entries, worn);
    return entries;
}

}  // namespace ember
