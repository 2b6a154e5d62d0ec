#pragma once

#include <array>
#include <string>
#include <vector>

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"

namespace ember {

/// A menu of a few entries in one column, which the keys and touches move through and choose from.
class LibraryEntryScreen : public MenuScreen {
public:
    explicit LibraryEntryScreen(ScreenId id) : MenuScreen(id) {}

    int GetCursor() const { return _cursor; }

protected:
    void OnUpdate() override;
    virtual void Decide() = 0;
    virtual void Back();
    void MarkEntry();

    int _cursor = 0;
};

/// The library's top menu: the basic and the battle topics, the journal, and for one hero a shelf of his own. Each
/// entry carries a marker while unread topics lie behind it.
class LibraryMenuScreen final : public LibraryEntryScreen {
public:
    static constexpr std::string_view kPrefab = "library_menu";
    static constexpr int kEntries = 4;
    /// The hero who has the fourth entry.
    static constexpr int kShelfHero = 5;

    explicit LibraryMenuScreen(ScreenId id);

    bool HasMarker(int entry) const { return _newMarks.at(entry); }

private:
    void OnOpen() override;
    void Decide() override;

    std::array<bool, kEntries> _newMarks{};
};

/// The journal: two entries on each of two levels. The first level leads to the story and to the notes; the story
/// offers its topics in the order found or by chapter.
class LibraryJournalScreen final : public LibraryEntryScreen {
public:
    static constexpr std::string_view kPrefab = "library_journal";

    explicit LibraryJournalScreen(ScreenId id);

    int GetLevel() const { return _level; }

private:
    void OnOpen() override;
    void ShowLevel();
    void Decide() override;
    void Back() override;

    int _savedCursor = 0;
    int _level = 0;
    std::array<bool, 2> _unread{};
};

/// The topics of the help table's current list that are unlocked, six a page, with a marker on each unread one and
/// the chosen topic's chapter and place. A choice opens the viewer.
class HelpTopicListScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "help_topics";
    static constexpr int kRows = 6;

    explicit HelpTopicListScreen(ScreenId id);

    const std::vector<int>& GetTopics() const { return _topics; }
    int GetIndex() const { return _index; }
    int GetPage() const { return _page; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Select(bool refreshPage);
    void ShowDetails();
    void ShowPage();
    void Move(int code);
    void Decide();

    std::vector<int> _topics;
    int _cursor = 0;
    int _page = 0;
    int _lastPage = 0;
    int _index = 0;
};

/// A paged list of the library: the story's chapters that hold an unlocked topic (choosing one lists its topics), or
/// the unlocked topics of the notes or of the hero's shelf (choosing one opens it).
class LibraryListScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "library_list";
    static constexpr int kRows = 6;
    static constexpr int kChapters = 16;
    static constexpr int kPlaceLabels = 11;

    explicit LibraryListScreen(ScreenId id);

    const std::vector<int>& GetEntries() const { return _entries; }
    bool HasMarker(int index) const { return _newMarks.at(index); }

private:
    bool ListsChapters() const;
    bool IsMarked(int entry) const;
    void OnOpen() override;
    void OnUpdate() override;
    void ShowRows();
    void ShowDetails();
    void AfterMove(int oldPage);
    void Decide();

    std::vector<int> _entries;
    std::vector<bool> _newMarks;
    int _row = 0;
    int _index = 0;
    int _page = 0;
    int _lastPage = 0;
    bool _returning = false;
};

/// One topic, page by page. Opening it counts as reading it.
class HelpViewerScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "help_viewer";

    explicit HelpViewerScreen(ScreenId id);

    int GetPage() const { return _page; }
    const std::string& GetBodyText() const;

private:
    void OnOpen() override;
    void OnUpdate() override;
    void ShowPage();
    void TurnPage(int code);

    int _topic = 0;
    int _page = 0;
    int _lastPage = 0;
    int _firstKey = 0;
    std::shared_ptr<class UiLabel> _body;
};

/// The page number and the page count of a library screen, in the library's colour.
void ShowLibraryPageCount(const MenuScreen& screen, int pageCount);

void RegisterLibraryScreens(ScreenFactory& factory);

}  // namespace ember
