/*
 * Opens the library's menu, topic lists, viewer and journal in a booted game, drives them by key
 * presses and checks what they then show. The screens meet in shared state: the progress record
 * holds what is unlocked, what is still new, the party and the hero's name, while HelpTextTable
 * holds the topic to read. A test therefore sets that state before it opens a screen. Screens
 * reached by keys stay stacked, so Escape returns to the same list or menu object, and its markers
 * can be checked again through the old pointer.
 */
#include "menu/screens/library/library_screens.h"
#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "render/screen_manager.h"
#include "support/menu_screen_test.h"
#include "text/sources/help_text_table.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"
#include "text/widgets/ui_widget.h"

namespace ember {
namespace {

// The library's own topics: two basics, two on battles, one story topic in chapter 1 and one note.
constexpr int kWalking = 1;
constexpr int kSaving = 2;  // three pages
constexpr int kBattle = 3;
constexpr int kStory = 5;
constexpr int kNote = 6;

class LibraryScreens : public test::MenuScreenTest {
protected:
    void SetUp() override {
        BootIdle();
        GameMain::SetState(MainState::Title);
        // A party of one with member 0 gives the library menu three entries; the journal test puts
        // kShelfHero in this same slot to get the fourth.
        GameMain::Progress()._members[0] = 0;
        GameMain::Progress()._memberCount = 1;
        HelpTextTable::Open();
    }

    // Adds to what is already unlocked and locks nothing. A topic unlocked here also counts as
    // new, which is what lights the markers.
    static void Unlock(std::initializer_list<int> topics) {
        for (const int topic : topics) {
            GameMain::Progress().SetLibraryEntry(topic);
        }
    }
};

TEST_F(LibraryScreens, ReadingATopicClearsItsMarkerInTheListAndTheMenu) {
    // The battle topic is never read below, so the second marker has to stay lit while the first
    // goes out.
    Unlock({kWalking, kSaving, kBattle});
    auto* menu = Open<LibraryMenuScreen>(ScreenId{35});
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->HasMarker(0));
    EXPECT_TRUE(menu->HasMarker(1));
    EXPECT_FALSE(menu->HasMarker(2)) << "nothing of the story or the notes is unlocked";

    PressKey("Return");
    auto* list = Top<HelpTopicListScreen>(ScreenId{37});
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetTopics(), (std::vector<int>{kWalking, kSaving}));
    // The list's cursor starts on the first row and Down moves it on after each reading, so this
    // order must match the rows checked above.
    for (const int topic : {kWalking, kSaving}) {
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId{41}));
        EXPECT_FALSE(GameMain::Progress()._libraryNew[topic]);
        PressKey("Escape");
        ASSERT_TRUE(Reach(ScreenId{37}));
        PressKey("Down");
    }
    PressKey("Escape");
    ASSERT_TRUE(Reach(ScreenId{35}));
    EXPECT_FALSE(menu->HasMarker(0)) << "the menu looks again when it is back";
    EXPECT_TRUE(menu->HasMarker(1));
}

TEST_F(LibraryScreens, TheViewerTurnsItsPagesRoundAndTheStoryNamesTheHero) {
    Unlock({kSaving, kStory});
    // The viewer takes its topic from the table's current index, so the index has to be set before
    // the screen opens.
    HelpTextTable::SetCurrentIndex(kSaving);
    auto* viewer = Open<HelpViewerScreen>(ScreenId{41});
    ASSERT_NE(viewer, nullptr);
    const std::string first = viewer->GetBodyText();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(ScreenManager::LineSpacing, 8);

    // Pages count from 0 and wrap at both ends: with three pages, Left from 0 gives 2, and Right
    // from 2 gives 0 again.
    PressKey("Left");
    EXPECT_EQ(viewer->GetPage(), 2) << "back from the first page is the last";
    PressKey("Right");
    EXPECT_EQ(viewer->GetPage(), 0);
    EXPECT_EQ(viewer->GetBodyText(), first);
    PressKey("Up");
    EXPECT_EQ(viewer->GetPage(), 0) << "up and down turn no page";

    HelpTextTable::SetCurrentIndex(kStory);
    viewer = Open<HelpViewerScreen>(ScreenId{41});
    ASSERT_NE(viewer, nullptr);
    EXPECT_NE(viewer->GetBodyText().find(GameMain::Progress()._heroName), std::string::npos)
        << "the page names the hero";
    // Its second page tells where the journey goes first.
    PressKey("Right");
    EXPECT_EQ(viewer->GetPage(), 1);
    PressKey("Right");
    EXPECT_EQ(viewer->GetPage(), 0);
}

TEST_F(LibraryScreens, ListsShowOnlyUnlockedTopicsAndAnEmptyListRefusesAChoice) {
    // Passing false locks the topic, so that the list opened below has nothing to show.
    GameMain::Progress().SetLibraryEntry(kWalking, false);
    Unlock({kNote});
    // No menu leads to the list here, so the selection it shows is made by hand before it opens.
    HelpTextTable::SelectUnlockedEntries(1, 0);
    auto* topics = Open<HelpTopicListScreen>(ScreenId{37});
    ASSERT_NE(topics, nullptr);
    EXPECT_TRUE(topics->GetTopics().empty());
    PressKey("Return");
    PressKey("Down");
    // A few frames give a wrongly opened screen time to appear before the top screen is checked.
    RunFrames(5);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId{37}) << "nothing to open";

    auto* notes = Open<LibraryListScreen>(ScreenId{39});
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->GetEntries(), std::vector<int>{kNote});
    EXPECT_TRUE(notes->HasMarker(0));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId{41}));
    PressKey("Escape");
    ASSERT_TRUE(Reach(ScreenId{39}));
    EXPECT_FALSE(notes->HasMarker(0)) << "the row's marker follows the topic read";

    auto* chapters = Open<LibraryListScreen>(ScreenId{38});
    ASSERT_NE(chapters, nullptr);
    EXPECT_TRUE(chapters->GetEntries().empty()) << "a chapter shows once one of its topics is unlocked";
    Unlock({kStory});
    chapters = Open<LibraryListScreen>(ScreenId{38});
    ASSERT_NE(chapters, nullptr);
    // Entries here are chapter numbers, not topic ids as in the list of notes: topic 5 belongs to
    // chapter 1.
    EXPECT_EQ(chapters->GetEntries(), std::vector<int>{1});
}

TEST_F(LibraryScreens, TheJournalGoesBackToTheEntryThatLedOnAndOnlyOneHeroHasAShelf) {
    auto* journal = Open<LibraryJournalScreen>(ScreenId{36});
    ASSERT_NE(journal, nullptr);
    PressKey("Return");
    EXPECT_EQ(journal->GetLevel(), 1);
    // Moves the inner level's cursor to 1, so that the 0 seen after Escape is the outer entry come
    // back and not a position carried over.
    PressKey("Down");
    EXPECT_EQ(journal->GetCursor(), 1);
    PressKey("Escape");
    EXPECT_EQ(journal->GetLevel(), 0);
    EXPECT_EQ(journal->GetCursor(), 0);

    auto* menu = Open<LibraryMenuScreen>(ScreenId{35});
    ASSERT_NE(menu, nullptr);
    // Up from the first entry wraps to the last, so the cursor gives away the count: 2 means three
    // entries, and 3 below means four.
    PressKey("Up");
    EXPECT_EQ(menu->GetCursor(), 2) << "three entries for this hero";

    GameMain::Progress()._members[0] = LibraryMenuScreen::kShelfHero;
    menu = Open<LibraryMenuScreen>(ScreenId{35});
    ASSERT_NE(menu, nullptr);
    PressKey("Up");
    EXPECT_EQ(menu->GetCursor(), 3);
}

/// A page whose line runs wider than the page, as the story's does with a long name for the hero, breaks between its
/// words (or, in Japanese, where the text may break) rather than running over the frame. Lines are measured at the
/// size that they are drawn: with a short name the English page keeps its two lines as written.
TEST_F(LibraryScreens, ALineWiderThanThePageBreaksWithinIt) {
    Unlock({kStory});
    GameMain::Progress()._heroName = "Wren";
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    // Reopening the table after the change of language makes its pages come in that language.
    HelpTextTable::Close();
    HelpTextTable::Open();
    HelpTextTable::SetCurrentIndex(kStory);
    auto* page = Open<HelpViewerScreen>(ScreenId{41});
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::ranges::count(page->GetBodyText(), '\n'), 1) << page->GetBodyText();

    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        GameMain::Progress()._heroName = "MMMMMMMM";
        GameMain::SetLanguage(language);
        HelpTextTable::Close();
        HelpTextTable::Open();
        HelpTextTable::SetCurrentIndex(kStory);
        auto* viewer = Open<HelpViewerScreen>(ScreenId{41});
        ASSERT_NE(viewer, nullptr);
        const auto body = viewer->FindChild<UiLabel>("HelpBody");
        ASSERT_NE(body, nullptr);
        // The search needs the name in one piece, so it also fails if a line break falls inside
        // it; the same goes for the village below.
        EXPECT_NE(body->GetText().find("MMMMMMMM"), std::string::npos);
        const char* const village = language == LanguageSetting::kEnglish ? "Wickmere" : "ウィックミア";
        EXPECT_NE(body->GetText().find(village), std::string::npos) << body->GetText();
        EXPECT_LE(body->MeasureWidth(), body->GetWidth()) << "language " << language << ": " << body->GetText();
        EXPECT_GT(std::ranges::count(body->GetText(), '\n'), 1) << "the page's two lines take three";
    }
}

/// Every page of every topic, in either language and with a hero's name of the full eight characters, fits its frame:
/// no line wider than the page, and no more lines than the frame holds.
TEST_F(LibraryScreens, EveryPageFitsItsFrame) {
    constexpr int kLinesTheFrameHolds = 5;
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        GameMain::Progress()._heroName = language == LanguageSetting::kEnglish ? "MMMMMMMM" : "ウィックミアウィ";
        GameMain::SetLanguage(language);
        HelpTextTable::Close();
        HelpTextTable::Open();
        int pages = 0;
        for (const HelpEntry& entry : HelpTextTable::GetEntries()) {
            if (entry.firstKey < 1) {
                continue;
            }
            GameMain::Progress().SetLibraryEntry(entry.id);
            HelpTextTable::SetCurrentIndex(entry.id);
            auto* viewer = Open<HelpViewerScreen>(ScreenId{41});
            ASSERT_NE(viewer, nullptr);
            const auto body = viewer->FindChild<UiLabel>("HelpBody");
            ASSERT_NE(body, nullptr);
            // The label is read before each turn of the page. The last Right wraps to the first
            // page, which does no harm as the next topic opens its own viewer.
            for (int page = 0; page < entry.pageCount; ++page) {
                const std::string& text = body->GetText();
                EXPECT_LE(body->MeasureWidth(), body->GetWidth()) << "topic " << entry.id << " page " << page << "\n"
                                                                  << text;
                // Lines are one more than the breaks: four breaks make five lines and pass, a
                // fifth break fails.
                EXPECT_LE(std::ranges::count(text, '\n') + 1, kLinesTheFrameHolds)
                    << "topic " << entry.id << " page " << page << "\n"
                    << text;
                ++pages;
                PressKey("Right");
            }
        }
        // Keeps the test from passing on a table that yields few or no pages to measure.
        EXPECT_GT(pages, 20) << "language " << language;
    }
}

/// In either language the journal's pointer stands inside its box, clear of the frame's border, however far the
/// English layout sets it from the entry.
TEST_F(LibraryScreens, TheJournalsPointerStandsInsideItsBox) {
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        GameMain::SetLanguage(language);
        auto* journal = Open<LibraryJournalScreen>(ScreenId{36});
        ASSERT_NE(journal, nullptr);
        const auto frame = journal->FindChild<UiRectWidget>("pic_detail_frame");
        ASSERT_NE(frame, nullptr);
        // Widths are as drawn, the frame's widening included.
        const float frameLeft = frame->GetLocalPosition().x - frame->GetWidth() / 2;
        const auto& marker = Manager().GetSlotPanel().GetMarker(0);
        ASSERT_TRUE(marker && marker->IsVisible());
        const float markerLeft = marker->GetLocalPosition().x - marker->GetWidth() / 2;
        // The frame's border and its inner line take its outer ten pixels.
        EXPECT_GE(markerLeft - frameLeft, 16.0F) << "language " << language;
    }
}

}  // namespace
}  // namespace ember
