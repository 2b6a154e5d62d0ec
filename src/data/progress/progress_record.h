#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/checked_array.h"
#include "data/characters/character_ids.h"
#include "data/characters/item_ids.h"

namespace ember {

/// What became of an item offered to the bag. Scripts test these values.
enum class AddItemStatus { Added = 0, BagFull = 1, AtLimit = 2, NoItem = 3 };

/// One slot of the bag, as the equipment screen lists it.
struct BagEntry {
    int itemId = 0;
    int count = 0;

    bool operator==(const BagEntry&) const = default;
};

/// Everything of one play-through but the characters. `GameMain` holds the live record and replaces it for a new game
/// and on a load, so keep no reference across frames. A save holds all of it: a new field must also join the list in
/// progress_record_json.cpp.
class ProgressRecord {
public:
    static constexpr int kPartySize = 6;
    static constexpr int kBagSize = 32;
    static constexpr int kFormationCount = 32;
    static constexpr int kProgressValueCount = 512;
    static constexpr int kFieldMarkerCount = 256;
    static constexpr int kAreaCount = 16;
    static constexpr int kLibrarySize = 838;
    static constexpr int kMaxFieldObjects = 64;
    static constexpr int kMaxBattleRank = 158;
    static constexpr int kStartingPoints = 100;
    /// The purse holds at most this; what comes in beyond it goes to the money.
    static constexpr int kPurseLimit = 10000;
    /// 99:59:59, the longest play time that the save list can show. The clock stops there.
    static constexpr int kPlaySecondsLimit = 99 * 3600 + 59 * 60 + 59;
    /// The formations that every party knows from the start: 0, 16, 17, 18, 24, 25, 26, 29, 30 and 31.
    static constexpr std::uint32_t kStartingFormations = 0xE7070001;
    /// `_resumeMode` of a game that was saved on the field.
    static constexpr int kResumeOnField = 4;
    /// A `_menuCursor` that remembers nothing.
    static constexpr int kNoCursor = -1;

    /// Empties the party and sets what a new game starts with. Money, bag and most progress values stay.
    void Reset();
    /// The army's first orders and the progress values that do not start at 0.
    void InitDefaults();
    /// Turns a loaded game into the start of another play-through that keeps growth and storage.
    void StartNewCycle();
    ProgressRecord Clone() const { return *this; }
    bool operator==(const ProgressRecord&) const = default;

    /// Throws `DataError` when an index that the game relies on is out of range.
    void Validate() const;
    std::string ToJson() const;
    /// Throws `DataError` for a text that is not a sound record.
    static ProgressRecord FromJson(std::string_view text);

    // Money stays between 0 and the largest int.
    int GetMoney() const { return _money; }
    void SetMoney(int value);
    void AddMoney(int amount);
    void SubtractMoney(int amount);

    /// Adds to the purse, or takes from it down to nothing; what passes `kPurseLimit` goes to the money.
    void AddPoints(int amount);
    /// One more second of play, up to `kPlaySecondsLimit`.
    void CountPlaySecond();

    /// Whether a guest stands in for the hero.
    bool IsModeOne() const { return _mode == 1; }
    /// Whether the party still knows the skills, party actions and formations that a new game gives it; play only
    /// ever adds to what it knows.
    bool KnowsWhatEveryPartyKnows() const;
    /// Whether the party has learned a skill.
    bool GetArrayValue(int skill) const { return _learnedSkills[skill]; }
    /// Remembers the field marker that last triggered, given as its six values in the marker's own order.
    void StoreMarker(const std::array<int, 6>& marker);
    /// The marker that `StoreMarker` remembered, in the marker's own order; all zero before the first.
    std::array<int, 6> StoredMarker() const;

    // The bag, the storage and the party's equipment (progress_record_items.cpp).
    static int ItemLimit(int item);
    static bool IsDetachable(int item);
    bool HasFreeBagSlot() const;
    bool HasItem(int item) const;
    bool IsInStorage(int item) const;
    AddItemStatus AddItem(int item);
    /// As `AddItem`, but what does not fit goes to the storage.
    AddItemStatus AddItemOrStore(int item);
    AddItemStatus CanAddItem(int item);
    /// Both return the new count.
    int AddToStorage(int item);
    int AddToPending(int item);
    /// Takes one out of the bag.
    void RemoveItem(int item);
    /// Throws the whole bag slot away.
    void DiscardItem(int item);
    void StoreBagSlot(int item);
    void CompactBag(int slot);
    bool IsEquippedByMember(int item) const;
    /// The first member who has the item equipped, or -1.
    int FindMemberEquipping(int item) const;
    /// Takes the item off every member. It does not return to the bag.
    void UnequipFromMembers(int item);
    /// Moves all that a character can take off to the bag or the storage.
    void StripMember(int character);
    static void RestoreAllGauges();
    /// What breaks the rules that the bag and the storage keep: used slots packed at the front, each an item held 1
    /// to its `ItemLimit` times and in one slot only; stored counts 0 to their limits. Empty while they hold.
    std::string FindBagFault() const;
    /// True when some gauge changed. The item is not used up here.
    static bool UseRecoveryItem(int item, int character);

    /// What the bag offers for slot 0-3 of a character's group, in the order in which it is shown.
    std::vector<BagEntry> BuildCandidateListA(int slot, int member) const;
    std::vector<BagEntry> BuildCandidateListB(int slot, int member) const;

    // The party and its formations (progress_record_party.cpp).
    void AddMember(int character);
    void AddMemberAt(int character, int position);
    /// Leaves `_memberCount` to the caller.
    void AddMemberAtSlots(int character, int position, int joinIndex);
    void RemoveMember(int character);
    void RemoveMemberAtSlot(int position);
    void SwapFormationSlots(int first, int second);
    /// Gives the guests' shared record the name of one of them.
    static void ApplyGuestName(int character);
    /// Rests a character and lets it grow by the battle rank that passed while it was away.
    static void CatchUpMember(int character);
    /// The highest weapon or spell level among the active characters, or -1.
    static int GetHighestMemberValue();
    void UnlockMemberFormation(int character);
    void UnlockAllSlotFormations();
    bool HasFormation(int formation) const;
    void UnlockFormation(int formation);
    std::vector<int> GetFormationList(int memberCount) const;
    /// Fits the formation to the party and tells `GameState` whether somebody stands outside it.
    void SetGlobalFlags();
    void CheckFormation();
    void CheckFormationOneShort();
    int GetDefaultFormation() const;
    /// How many members the current formation places, or -1.
    int GetFormationSize() const;
    static int GetFormationForCount(int memberCount);
    void PopMemberQueue();
    void ClearMemberQueue();
    /// Sets a character aside at the end of the member queue, unless it is full or already holds the character.
    void QueueMember(int character);
    /// What breaks the rules that the party keeps: `_memberCount` different characters stand in `_members` and the
    /// same ones in `_formationSlots`, and only one form of characters 16 and 41, the one that `_swapped16and41`
    /// names. Empty while they hold.
    std::string FindPartyFault() const;
    /// What breaks the member queue's rules: characters, each once, packed at the front. Empty while they hold.
    std::string FindMemberQueueFault() const;

    // How strong the enemies are (progress_record_ranks.cpp).
    /// After a battle: raises the battle rank and the current area's by chance, and pulls each towards the other.
    void AdvanceRanks();
    void ClampBattleRank();
    void ClampAreaRank(int area);

    // The help entries that the player has collected (progress_record_library.cpp).
    static bool IsLibraryIndexValid(int entry);
    /// Returns the entry when it was added to `_libraryList`, and otherwise 0.
    std::int16_t SetLibraryEntry(int entry, bool unlock = true);
    bool MarkLibraryEntrySeen(int entry);

    // The four switches of the in-game options screen.
    bool _optionFlag0 = false;
    bool _optionFlag1 = false;  ///< Menus and windows scroll at half speed.
    bool _optionFlag2 = false;
    bool _optionFlag3 = false;

    CheckedArray<int, 64> _systemValues{};
    CheckedArray<int, 32> _saveInfo{};  ///< Element 0 is the save stamp: the newest save has the highest.
    int _resumeMode = kResumeOnField;
    std::string _heroName = "Wren";
    int _profileA = 0;  ///< The new game's birth sign, 0-4.
    int _profileB = 0;  ///< The new game's favourite weapon, 0-8.
    int _playSeconds = 0;
    std::string _locationName;
    int _locationIndex = 0;
    int _overlayValue = 0;  ///< The area that the travel map opened last.

    // Where the party stood when the game was saved.
    int _mapId = 0;
    int _fieldState1 = 0;
    int _positionX = 0;
    int _positionY = 0;
    int _fieldState2 = 0;
    int _fieldState3 = 0;
    int _direction = 0;
    bool _autoDash = false;  ///< The party runs unless the dash is held.
    CheckedArray<int, 3> _auxTriple{};

    int _memberCount = 0;
    int _points = 0;                ///< The purse that shops spend.
    int _money = 0;                 ///< What overflowed the purse.
    std::uint32_t _formations = 0;  ///< Bit n: the party knows formation n.
    int _formation = 0;
    CheckedArray<int, kPartySize> _members{};         ///< In joining order, the hero first; or `kNoCharacter`.
    CheckedArray<int, kPartySize> _formationSlots{};  ///< By position in the formation; or `kNoCharacter`.
    int _mode = 0;

    CheckedArray<int, kBagSize> _bagItems{};
    CheckedArray<int, kBagSize> _bagCounts{};  ///< 0 marks a free slot. Used slots are packed at the front.
    CheckedArray<int, kItemIdCount> _storage{};
    CheckedArray<int, kItemIdCount> _pendingItems{};  ///< Waiting for an event to hand them over.

    CheckedArray<int, kProgressValueCount> _progressValues{};  ///< The variables of the event scripts.
    CheckedArray<int, kFieldMarkerCount> _fieldValues{};       ///< Which field markers have been used.
    CheckedArray<bool, 256> _learnedSkills{};
    CheckedArray<bool, 64> _learnedExtras{};  ///< Party actions.
    int _battleRank = 0;
    CheckedArray<int, kAreaCount> _areaRanks{};
    int _tacticMode = 0;  ///< The party's standing tactic in battle, 0-6.

    int _auxValue1 = 0;
    int _auxValue2 = 0;
    int _auxValue3 = 0;
    std::string _savedMusic;  ///< What plays after a load; empty for none.
    std::string _currentMusic;
    CheckedArray<int, 2> _auxPair{};
    int _auxValue4 = 0;
    int _auxValue5 = 0;
    int _auxValue6 = 0;
    int _auxValue7 = 0;
    int _auxValue8 = 0;
    CheckedArray<int, 12> _auxValues12{};
    int _auxValue9 = 0;
    CheckedArray<int, 8> _memberQueue{};  ///< Characters that a script has set aside, or `kNoCharacter`.
    int _drawnCharacter = 0;              ///< A guest that a script drew by lot.

    CheckedArray<bool, kLibrarySize> _libraryUnlocked{};
    CheckedArray<bool, kLibrarySize> _libraryNew{};
    CheckedArray<std::int16_t, kLibrarySize> _libraryList{};  ///< The journal's entries in the order found; 0 is free.

    // Remembered places in three menu lists: 1-3, 4-5 and 6-7.
    int _menuCursor1 = 0;
    int _menuCursor2 = 0;
    int _menuCursor3 = 0;
    int _menuCursor4 = 0;
    int _menuCursor5 = 0;
    int _menuCursor6 = 0;
    int _menuCursor7 = 0;
    bool _swapped16and41 = false;  ///< `kSecondForm` stands in for `kFirstForm`.
    bool _auxFlag = false;

    // See `StoreMarker`.
    int _markerA = 0;
    int _markerB = 0;
    int _markerC = 0;
    int _markerD = 0;
    int _markerE = 0;
    int _markerF = 0;

    // The management mini-game. `ManagementGame` gives these their first values.
    CheckedArray<bool, 256> _ownedEntries{};
    CheckedArray<bool, 48> _itemFlags{};
    CheckedArray<bool, 24> _moveFlags{};
    int _managementValueA = 0;
    CheckedArray<int, 32> _kindLevels{};
    CheckedArray<int, 20> _rivalValues{};
    std::int64_t _funds = 0;
    int _managementValueB = 0;
    int _turnCount = 0;
    int _listingTurns = 0;
    CheckedArray<int, 4> _careerStats{};    ///< Career stage, then reputation.
    CheckedArray<bool, 29> _rivalFlags{};   ///< The rivals that were beaten.
    CheckedArray<int, 256> _entryPrices{};  ///< In hundreds, as are the values.
    CheckedArray<int, 256> _entryValues{};
    CheckedArray<std::uint8_t, 32> _kindShares{};
    CheckedArray<std::uint8_t, 64> _listedEntries{};
    CheckedArray<bool, 256> _announcedEntries{};
    CheckedArray<std::uint8_t, 64> _offeredEntries{};
    std::uint8_t _marketPhase = 0;  ///< The phase in the low four bits; the turns spent in good phases above them.
    std::uint8_t _boomRun = 0;
    std::uint8_t _slumpRun = 0;
    std::uint8_t _marketEventA = 0;
    std::uint8_t _marketEventB = 0;

    // Army battles.
    CheckedArray<int, 16> _auxValues16{};
    CheckedArray<int, 40> _battleCounters{};
    CheckedArray<bool, 96> _flagSet96{};
    CheckedArray<bool, 32> _flagSet32{};
    int _commandCursor = 0;
    int _commandCount = 0;
    CheckedArray<int, 8> _commandList{};
    CheckedArray<int, 8> _battleValues8{};

    // The map's objects when the game was saved; only the first `_fieldObjectCount` entries mean anything.
    template <typename T>
    using PerObject = CheckedArray<T, kMaxFieldObjects>;
    int _fieldObjectCount = 0;
    PerObject<int> _objValue1{};  ///< Position across.
    PerObject<int> _objValue2{};  ///< Position down.
    PerObject<int> _objValue3{};  ///< Facing.
    PerObject<int> _objValue4{};
    PerObject<int> _objValue5{};  ///< Several small values of its movement, packed.
    PerObject<bool> _objFlag{};
    PerObject<int> _objValue6{};
    PerObject<int> _objValue7{};
    PerObject<int> _objValue8{};
    PerObject<int> _objScriptPos{};
    PerObject<int> _objValue9{};

private:
    void EmptyParty();
    void ForgetMenuCursors();
    void ClearStory();
    int FindBagSlot(int item) const;
    void DismissMember(int character);
};

}  // namespace ember
