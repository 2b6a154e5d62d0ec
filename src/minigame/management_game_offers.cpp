// Between turns: the rival that challenges the player, the entries offered and listed, and the list shares.

#include <cmath>

#include "core/game_main.h"
#include "core/util/ranges.h"
#include "data/progress/progress_record.h"
#include "engine/platform/random.h"
#include "menu/menu_data.h"
#include "minigame/management_game.h"
#include "minigame/management_rows.h"

namespace ember {
namespace {

// Decides what the market and the rivals do between turns, from the owned entries, two lists kept
// by the menu data, and random draws. DrawChallenge picks at most one rival with one owned entry
// and adjusts the plan numbers that carry each rival's chance to the next call. GetNewOffers and
// GetListingCandidates scan the entry table and return what they accept, and the merge methods put
// those results into the lists. The offers depend on the rank and total assets stored in the state
// object, so both must be brought up to date before the offers are drawn.
constexpr int kPlanLimit = 224;
constexpr int kPlanGain = 16;
constexpr int kListingTurnLimit = 100;
constexpr std::int64_t kRichAssets = 150'000'000;
// The menu data's list calls take a flag: true means the offered list, false the listed one.
constexpr bool kOffered = true;
constexpr bool kListed = false;

ProgressRecord& Progress() {
    return GameMain::Progress();
}

// Callers use the result of a draw over a list's size as an index, so they rely on the end itself
// never being drawn.
int Draw(int end) {
    return engine::Random::Shared().Range(0, end);
}

/// Whether an entry can be offered or listed: an entry that a rival guards needs that rival unbeaten.
bool PassesSlotTest(int entry) {
    const int code = MenuData::GetEntryState(entry, false);
    // Refusal needs both halves: without a free slot, an entry with a code of 20 or more still
    // passes.
    return !(MenuData::FindFreeSlotFor(entry) < 0 && code < ManagementGame::kCompetitors);
}

}  // namespace

void ManagementGame::DrawChallenge() {
    ManagementGame& state = GetState();
    // Cleared first, so a turn without a challenge reads -1 and not the previous pair.
    state._challengerRival = -1;
    state._challengedEntry = -1;
    List candidates;
    std::vector<List> entriesOf(kCompetitors);
    for (const int entry : MenuData::GetOwnedIndices()) {
        const int rival = MenuData::GetEntryState(entry, true);
        // Only a rival row can challenge.
        if (rival < 0 || rival >= kCompetitors) {
            continue;
        }
        // The guarded entry is stored one above its index: 13 means entry 12. While that entry is
        // on offer, its rival neither challenges nor gains plan points.
        if (MenuData::ByteListContains(ManagementRows::Rival(rival).guardedEntry - 1, kOffered)) {
            continue;
        }
        // A rival is listed once however many entries name it, so it gets one draw and one gain
        // per call.
        if (!Contains(candidates, rival)) {
            candidates.push_back(rival);
        }
        entriesOf[static_cast<std::size_t>(rival)].push_back(entry);
    }
    List entered;
    for (const int rival : candidates) {
        // The plan is the chance out of 257: 0 can never enter, 16 enters about 6 times in 100,
        // and the top value of 224 about 87, so no challenge is ever certain.
        if (Draw(257) < At(state._rivalPlan, rival)) {
            entered.push_back(rival);
        }
    }
    if (!entered.empty()) {
        // Several rivals may have entered, but one is drawn, and the entry then comes from that
        // rival's own list so that the two belong together.
        const int rival = entered[static_cast<std::size_t>(Draw(static_cast<int>(entered.size())))];
        const List& entries = entriesOf[static_cast<std::size_t>(rival)];
        state._challengerRival = rival;
        state._challengedEntry = entries[static_cast<std::size_t>(Draw(static_cast<int>(entries.size())))];
        // With a plan of 0 the same rival cannot challenge at the next call; it gains again from
        // then on.
        At(state._rivalPlan, rival) = 0;
    }
    // Candidates that entered but were not chosen gain too. From 0, a rival reaches the limit of
    // 224 after 14 calls without a challenge.
    for (const int rival : candidates) {
        if (rival != state._challengerRival) {
            int& plan = At(state._rivalPlan, rival);
            plan = std::min(plan + kPlanGain, kPlanLimit);
        }
    }
}

int ManagementGame::StoreRank() {
    // Kept because GetNewOffers reads this stored rank and does not look it up again.
    GetState()._playerRank = MenuData::IndexOf255();
    return GetState()._playerRank;
}

ManagementGame::List ManagementGame::GetNewOffers() {
    ManagementGame& state = GetState();
    ProgressRecord& progress = Progress();
    const List offered = MenuData::GetIdsFromByteList(kOffered);
    const List listed = MenuData::GetIdsFromByteList(kListed);
    // Grows with each entry accepted below, by whichever rule, and rule 6 reads it. With seven on
    // offer an eighth can come in, then rule 6 is closed, so the table's order matters.
    int count = static_cast<int>(offered.size());
    const int stage = progress._careerStats[0];
    const int rank = state._playerRank;
    List result;
    for (int entry = 0; entry < ManagementRows::CountEntries(); ++entry) {
        const int rule = ManagementRows::Entry(entry).unlockRule;
        if (progress._ownedEntries[entry] || rule == 0 || Contains(offered, entry) || Contains(listed, entry) ||
            progress._announcedEntries[entry] || !PassesSlotTest(entry)) {
            continue;
        }
        bool accepted = false;
        // Stages must match exactly: at stage 4 no rule accepts anything.
        switch (rule) {
            case 1:
                accepted = stage == 3;
                break;
            case 2:
                accepted = stage == 3 && state._totalAssets >= kRichAssets;
                break;
            case 3:
                accepted = stage == 5;
                break;
            case 4:
                accepted = stage == 5 && rank <= 5;
                break;
            case 5:
                accepted = stage == 5 && rank == 1;
                break;
            case 6:
                accepted = stage == 5 && count <= 7 && rank == 1;
                break;
            default:
                break;
        }
        if (accepted) {
            result.push_back(entry);
            // Marked as soon as it is returned, so a second call leaves it out; a caller that
            // discards the result loses the offer.
            progress._announcedEntries[entry] = true;
            ++count;
        }
    }
    return result;
}

ManagementGame::List ManagementGame::GetListingCandidates(int countTurn) {
    ProgressRecord& progress = Progress();
    const List offered = MenuData::GetIdsFromByteList(kOffered);
    const List listed = MenuData::GetIdsFromByteList(kListed);
    int count = static_cast<int>(listed.size());
    List taken;
    struct GroupRule {
        int limit;     ///< Considered only while the count is at most this.
        int sure;      ///< The first so many are taken.
        int odds;      ///< Later ones with a chance of one in so many.
        int stopOver;  ///< After a take, the group stops once the count is above this.
    };
    // With 7 listed, group 1 takes its first two candidates and reaches 9, then takes others at
    // one in eight until a take makes 10 and stops it. With 15 listed it still takes one before
    // stopping.
    constexpr std::array<GroupRule, 3> kRules{{{19, 2, 8, 9}, {9, 1, 4, 9}, {19, 1, 5, 19}}};
    for (int group = 1; group <= 3; ++group) {
        // Groups 2 and 3 start only on a listing shorter than ten, yet group 3, once started, may
        // carry it up to 20.
        if (group > 1 && count >= 10) {
            break;
        }
        if (group == 3 && progress._listingTurns < 2) {
            continue;
        }
        const GroupRule& rule = kRules[static_cast<std::size_t>(group - 1)];
        int considered = 0;
        for (int entry = 0; entry < ManagementRows::CountEntries(); ++entry) {
            if (ManagementRows::Entry(entry).unlockGroup != group || progress._ownedEntries[entry] ||
                Contains(offered, entry) || Contains(listed, entry) || Contains(taken, entry) ||
                !PassesSlotTest(entry)) {
                continue;
            }
            if (count > rule.limit) {
                break;
            }
            // The sure ones are taken without using a random draw. Refused candidates count as
            // considered too, so only the first in table order are sure.
            const bool take = considered < rule.sure || Draw(rule.odds) == 0;
            ++considered;
            if (!take) {
                continue;
            }
            taken.push_back(entry);
            ++count;
            if (count > rule.stopOver) {
                break;
            }
        }
    }
    if (countTurn == 0) {
        progress._listingTurns = std::min(progress._listingTurns + 1, kListingTurnLimit);
    }
    return taken;
}

void ManagementGame::MergeNewOffers() {
    MenuData::MergeIdLists(GetNewOffers(), kOffered);
}

void ManagementGame::MergeOffersAndListings() {
    // Offers go in first because the listing reads the offered list anew and leaves out what it
    // finds there. The argument 1 below keeps the listing turn from being counted.
    MergeNewOffers();
    MenuData::MergeIdLists(GetListingCandidates(1), kListed);
}

void ManagementGame::GrantItem(int item) {
    ProgressRecord& progress = Progress();
    // The flag must be set before the rebuild, which makes the item list from the flags.
    progress._itemFlags[item] = true;
    GetState().BuildItemList();
}

std::int64_t ManagementGame::GetListShare(int list) {
    const std::int64_t sum = MenuData::SumIdsRounded(list == 1);
    float share = 0.002f;
    if (list == 1) {
        const int score = GetScore();
        if (score < 0) {
            share = static_cast<float>(score) * 0.005f + 0.002f;
        }
    }
    // Rounds to the nearest whole amount: the plain share of 0.002 turns a sum of 1,500,000 into
    // 3,000.
    return static_cast<std::int64_t>(std::nearbyint(share * static_cast<float>(sum)));
}

}  // namespace ember
