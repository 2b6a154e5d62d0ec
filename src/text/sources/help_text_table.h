#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/sources/help_file.h"

namespace ember {

/// The help library: its topics, read at start-up, and their pages, held only while the help screens are open.
/// Which topics are unlocked or unread is kept by the progress record.
class HelpTextTable {
public:
    static HelpTextTable& GetInstance();
    static void ResetInstance();

    /// Reads the topics, once. Throws `DataError` for a missing or malformed file.
    static void Initialize();

    /// Loads the pages of the current language, unless pages are held already.
    static void Open();
    static void Close();

    static constexpr int kCategoryCount = 5;
    /// A DataError that names the topics' file, unless every topic that has pages has them in both languages, lies in
    /// a category from 1 to `kCategoryCount`, names a title, group and place that the messages hold, and can be
    /// unlocked by some hero.
    static void CheckEntries(const std::vector<HelpEntry>& entries, const std::array<const HelpTexts*, 2>& languages);

    /// Indexed by topic id.
    static const std::vector<HelpEntry>& GetEntries();
    static std::optional<HelpEntry> FindEntry(int id);
    static bool IsEntryForCurrentHero(const HelpEntry& entry);

    /// Page p of a topic has the key `firstKey + p`. Empty while the table is not open.
    static std::string GetText(int key);

    /// Replaces each "{name}", and removes those of unknown names. What is put in is not expanded again.
    static std::string ReplaceTags(std::string_view text);

    /// The ids of a category's unlocked topics. Subcategory 0 takes them all.
    static std::vector<int> ListUnlockedEntries(int category, int subcategory);
    /// The same list, which also becomes the one that the topic list screen shows.
    static std::vector<int> SelectUnlockedEntries(int category, int subcategory);
    /// The story topics in the order of their unlocking; this too becomes the list to show.
    static std::vector<int> ListProgressIds();
    static const std::vector<int>& GetLastList();
    static bool HasUnreadInCategory(int category);

    /// The topic that the viewer shows.
    static int GetCurrentIndex();
    static void SetCurrentIndex(int topic);

private:
    void LoadEntries();
    void LoadTexts();

    bool _entriesLoaded = false;
    std::optional<HelpTexts> _texts;
    std::vector<HelpEntry> _entries;
    std::vector<int> _lastList;
    int _currentIndex = 0;
};

}  // namespace ember
