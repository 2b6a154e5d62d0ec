/*
 * Plays the load, save and carry-over lists and the questions they open by key presses, over
 * records written to the test's data folder. A test usually fills slots first, then sets the main
 * state, opens a list, and walks from it to the question and on to the load, the save or a notice.
 * The order of the saves matters, because a list opens on the numbered slot used last. Failures
 * are staged by spoiling a slot's file, by reporting little room or by blocking the saves folder,
 * and are then looked for in the storage notice, the top screen and SaveManager's view of the
 * slot.
 */
#include <array>
#include <filesystem>
#include <fstream>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "engine/graphics/renderer/renderer.h"
#include "engine/platform/errors.h"
#include "engine/platform/thread_pool.h"
#include "menu/menu_manager.h"
#include "menu/screens/dialogs/quit_confirm_screen.h"
#include "menu/screens/save/save_load_screen.h"
#include "menu/screens/save/save_slot_list_screen.h"
#include "storage/device_storage.h"
#include "storage/file_util.h"
#include "storage/save/save_manager.h"
#include "storage/save/slot_summary.h"
#include "support/menu_screen_test.h"
#include "support/played_game.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

class SaveScreens : public test::MenuScreenTest {
protected:
    /// Writes over the slot's record with what no save ever holds.
    void DamageSlot(int slot) {
        // Truncating drops the whole former record, so the file holds just the short text written
        // next. The stream closes as the function returns, so the damage is on disk before the
        // caller's next step.
        std::ofstream damage(DataDir() / "saves" / ("slot" + std::to_string(slot)), std::ios::binary | std::ios::trunc);
        damage << "{ not a journey";
    }
};

TEST_F(SaveScreens, ADamagedSlotShowsItsNoticeAndLeavesTheOthersLoadable) {
    BootIdle();
    test::MakePlayed(GameMain::Progress());
    // Slot 3 is saved last, so the list opens there. Slots 3 and 7 are both third on their page of
    // four numbered slots, which is why one Right leads from 3 to 7 and one Left leads back.
    SaveInto(7);
    SaveInto(3);
    // The damage is done behind the running game's back, without a restart. The list therefore
    // still offers slot 7 as a normal record, and the fault comes to light only when the load
    // reads the file.
    DamageSlot(7);
    GameMain::SetState(MainState::Title);
    auto* list = Open<SaveSlotListScreen>(ScreenId::LoadList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetSelectedSlot(), 3) << "the list opens on the slot used last";

    PressKey("Right");
    ASSERT_EQ(list->GetSelectedSlot(), 7) << "the next page, the same place on it";
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::LoadConfirm));
    // The question needs this step before Return goes on with the load; the healthy slot further
    // down is loaded by the same two keys.
    PressKey("Up");
    PressKey("Return");
    ASSERT_TRUE(RunUntil([] { return GameMain::GetStorageNotice() != nullptr; }, 120)) << "the store tells of it";
    EXPECT_EQ(GameMain::State(), MainState::Title);
    // A full sixty frames without input show that the question stays where it is until the notice
    // is answered, and not merely that it had no time to close.
    RunFrames(60);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::LoadConfirm) << "the question waits while the notice is up";
    PressKey("Return");
    EXPECT_EQ(GameMain::GetStorageNotice(), nullptr);
    ASSERT_TRUE(Reach(ScreenId::LoadList)) << "the notice leads back to the list";
    EXPECT_TRUE(SaveManager::IsDamaged(7)) << "and the list marks the slot from now on";

    PressKey("Left");
    ASSERT_EQ(list->GetSelectedSlot(), 3);
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::LoadConfirm));
    PressKey("Up");
    PressKey("Return");
    EXPECT_TRUE(RunUntil(MainState::Field, 200)) << "another slot still loads";
}

TEST_F(SaveScreens, ARecordThatPlayCouldNotHaveWrittenIsRefusedFromTheTitleAndAGoodOneStillLoads) {
    // Each case spoils one value of the live game through a lambda without captures, which
    // converts to the plain function pointer held in the table. The record is then saved in the
    // normal way, so the file is well formed and only its content can be the ground for refusing
    // it.
    const struct {
        const char* fault;
        void (*damage)();
    } cases[] = {
        {"health below nothing", [] { GameMain::Character(0).Gauge1Current = -100; }},
        {"trading funds below nothing", [] { GameMain::Progress()._funds = -1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Restart();
        BootIdle();
        test::MakePlayed(GameMain::Progress());
        // Both copies are taken before the damage. Progress and characters are held apart in
        // GameMain, and the cases touch one or the other, so both have to be put back before slot
        // 3 is saved; otherwise the good slot would carry the fault too.
        const ProgressRecord good = GameMain::Progress();
        const CharacterArray goodCharacters = GameMain::Characters();
        c.damage();
        SaveInto(7);
        GameMain::Progress() = good;
        GameMain::Characters() = goodCharacters;
        SaveInto(3);

        GameMain::SetState(MainState::Title);
        auto* list = Open<SaveSlotListScreen>(ScreenId::LoadList);
        ASSERT_NE(list, nullptr);
        PressKey("Right");
        ASSERT_EQ(list->GetSelectedSlot(), 7);
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::LoadConfirm));
        PressKey("Up");
        PressKey("Return");
        ASSERT_TRUE(RunUntil([] { return GameMain::GetStorageNotice() != nullptr; }, 120)) << "the store tells of it";
        EXPECT_EQ(GameMain::State(), MainState::Title);
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::LoadList));
        EXPECT_TRUE(SaveManager::IsDamaged(7));

        PressKey("Left");
        ASSERT_EQ(list->GetSelectedSlot(), 3);
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::LoadConfirm));
        PressKey("Up");
        PressKey("Return");
        EXPECT_TRUE(RunUntil(MainState::Field, 200)) << "the good record loads";
        // Errors reported during this case are dropped here, so that they do not carry over into
        // the next one.
        engine::ClearReportedErrors();
    }
}

TEST_F(SaveScreens, ARecordDamagedBeforeStartUpIsMarkedInTheListRefusedWithItsNoticeAndSavedOverAgain) {
    BootIdle();
    test::MakePlayed(GameMain::Progress());
    SaveInto(7);
    SaveInto(3);
    DamageSlot(7);
    // The restart comes after the damage, so the new run meets the bad file while starting up.
    // That is the difference from a slot spoiled while the game runs, which is marked only after a
    // load of it has failed.
    Restart();
    BootIdle();
    ASSERT_TRUE(SaveManager::IsDamaged(7));
    EXPECT_FALSE(SaveManager::IsDamaged(3));
    // A damaged slot has no summary, just as an empty one has none. IsDamaged is what tells the
    // two apart, and the list's text has to follow it.
    EXPECT_EQ(SaveManager::Summary(7), nullptr);

    GameMain::SetState(MainState::Title);
    auto* list = Open<SaveSlotListScreen>(ScreenId::LoadList);
    ASSERT_NE(list, nullptr);
    PressKey("Right");
    ASSERT_EQ(list->GetSelectedSlot(), 7);
    // Index 2 is the third entry of the page, where slot 7 stands on the second page: four slots
    // on the page before it, and then three.
    const auto entry = list->GetRoot()->FindChild<UiLabel>(SaveSlotListScreen::EntryNames[2]);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetText(), MessageTable::GetText(MessageCategory::System, 41)) << "marked, not shown as empty";

    PressKey("Return");
    ASSERT_NE(list->GetNotice(), nullptr) << "the notice comes over the list";
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::LoadList);
    // Down is pressed while the notice is up. The Left that follows must still land on slot 3,
    // which shows that the list's cursor did not move beneath the notice.
    PressKey("Down");
    PressKey("Return");
    EXPECT_EQ(list->GetNotice(), nullptr);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::LoadList);

    PressKey("Left");
    ASSERT_EQ(list->GetSelectedSlot(), 3);
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::LoadConfirm)) << "the other slots still load";
    PressKey("Up");
    PressKey("Return");
    ASSERT_TRUE(RunUntil(MainState::Field, 200));

    SaveInto(7);
    EXPECT_FALSE(SaveManager::IsDamaged(7)) << "a save replaces the damaged record";
    EXPECT_NE(SaveManager::Summary(7), nullptr);
}

TEST_F(SaveScreens, EachListsPicturesAreAskedForWithItsRequestAndReachTheDeviceBeforeItOpens) {
    BootIdle();
    SaveInto(7);
    SaveInto(SaveManager::kAutoSlot);
    GameMain::SetState(MainState::Title);
    ASSERT_TRUE(Open(ScreenId::Title));
    App().SetRasterizing(true);
    // What the frames before the opening send must not hang on how busy the machine is.
    App().SetUploadBudget(1.0);
    // Kept as a reference, so that reading uploads after a frame gives that frame's count and not
    // a copy taken here.
    const engine::FrameWork& work = engine::Renderer::Current()->GetFrameWork();
    Frames(3);
    constexpr std::array kLists{ScreenId::LoadList, ScreenId::SaveList, ScreenId::CarryOverList};
    // As the title's entries ask for a list; each frame's decodes are done by the next, as in a frame of its full
    // length. Gives what the frames before the opening sent.
    const auto openFromTheTitle = [&](ScreenId id) {
        Manager().RequestScreen(id, false);
        Manager().SetFlags(true, false);
        int sent = 0;
        // The frame that brings the list to the top adds 0, so the sum covers only the frames
        // before it. The loop stops right after that frame, which leaves its own count in
        // work.uploads for the caller to check.
        do {
            engine::ThreadPool::Shared().WaitUntilIdle();
            Frame();
            sent += Manager().GetTopScreenId() == id ? 0 : work.uploads;
        } while (Manager().GetTopScreenId() != id && sent < 1000);
        return sent;
    };
    // Leaving the menus lets their pictures go, so that the next list finds none of them held.
    const auto backToAFreshTitle = [&](ScreenId id) {
        ASSERT_TRUE(Reach(id));
        PressKey("Escape");
        ASSERT_TRUE(Reach(ScreenId::Title));
        Manager().CloseCurrentScreen();
        ASSERT_TRUE(Open(ScreenId::Title));
        // The title's own pictures go first.
        ASSERT_TRUE(RunUntil([&work] { return work.uploads == 0; }, 30));
    };
    // Each list once, so that the glyphs of its words stand in the font's atlas already.
    for (const ScreenId id : kLists) {
        openFromTheTitle(id);
        backToAFreshTitle(id);
    }
    for (const ScreenId id : kLists) {
        SCOPED_TRACE(static_cast<int>(id));
        // Taken before the request and compared once the list is open. Equal numbers mean that the
        // decodes started for this list have all been collected, with none left waiting.
        const std::size_t pending = FileUtil::PendingDecodeCount();
        const int sentAhead = openFromTheTitle(id);
        // The backdrop, the caption, the command buttons, the page buttons and the two frames.
        EXPECT_GE(sentAhead, 9);
        // This has to be read before another frame runs, since backToAFreshTitle runs more of them
        // and the count would then belong to a later frame.
        EXPECT_EQ(work.uploads, 0) << "the frame that opens the list sends nothing";
        EXPECT_EQ(FileUtil::PendingDecodeCount(), pending) << "every picture asked for is taken";
        backToAFreshTitle(id);
    }
    App().SetRasterizing(false);
}

TEST_F(SaveScreens, TheAutomaticEntrySaysSoWhileNoAutomaticRecordIsKept) {
    BootIdle();
    SaveInto(2);
    GameMain::SetState(MainState::Title);
    auto* list = Open<SaveSlotListScreen>(ScreenId::LoadList);
    ASSERT_NE(list, nullptr);
    // Index 4 is the entry after the four numbered slots of the page, the place of the automatic
    // record.
    const auto automatic = list->GetRoot()->FindChild<UiLabel>(SaveSlotListScreen::EntryNames[4]);
    ASSERT_NE(automatic, nullptr);
    EXPECT_EQ(automatic->GetText(), MessageTable::GetText(MessageCategory::System, 39)) << "not an empty frame";

    PressKey("Escape");
    SaveInto(SaveManager::kAutoSlot);
    ASSERT_TRUE(Open(ScreenId::LoadList));
    // The list was left and opened again, so the screen is fetched anew and its label looked up
    // again instead of relying on the earlier pointer.
    list = dynamic_cast<SaveSlotListScreen*>(Manager().GetCurrentScreen());
    ASSERT_NE(list, nullptr);
    const auto kept = list->GetRoot()->FindChild<UiLabel>(SaveSlotListScreen::EntryNames[4]);
    ASSERT_NE(kept, nullptr);
    const std::string automaticWord =
        MessageTable::GetText(MessageCategory::System, SaveSlotListScreen::kAutoSlotMessage);
    EXPECT_EQ(kept->GetText(), automaticWord + "  " + SaveManager::Summary(SaveManager::kAutoSlot)->Progress.LeaderName)
        << "named, where the numbered slots show their number";

    // The number of presses is bounded by the entries of one page. If the cursor could not reach
    // the automatic entry, the loop would still end and the assertion after it would fail.
    for (int press = 0; press < SaveSlotListScreen::kPerPage && list->GetSelectedSlot() != SaveManager::kAutoSlot;
         ++press) {
        PressKey("Down");
    }
    ASSERT_EQ(list->GetSelectedSlot(), SaveManager::kAutoSlot);
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::LoadConfirm));
    const auto number = Manager().GetCurrentScreen()->GetRoot()->FindChild<UiLabel>("msg_system_none_Number");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetText(), automaticWord) << "and so is the question, not as record 0";
}

/// With nothing kept, the lists that load say so rather than that one slot is free; a choice of an empty slot is
/// refused there, and back leaves the carry-over's list for the question that opened it. Once a record is kept, its
/// empty neighbours read as free slots, and the save list always does.
TEST_F(SaveScreens, WithNothingKeptTheListsThatLoadSaySoAndAreLeftByBack) {
    BootIdle();
    GameMain::SetState(MainState::Title);
    // Looks the label up on whatever screen is current, so one helper serves all three lists. A
    // missing label is reported as a failure and gives an empty text, so that the calling test can
    // go on without reading through null.
    const auto detail = [] {
        const auto label = Manager().GetCurrentScreen()->GetRoot()->FindChild<UiLabel>("msg_system_40_Empty_center");
        EXPECT_TRUE(label && label->IsVisible());
        return label ? label->GetText() : std::string();
    };
    const std::string nothingKept = MessageTable::GetText(MessageCategory::System, 1615);
    const std::string freeSlot = MessageTable::GetText(MessageCategory::System, 40);
    // The later checks tell the two messages apart by their text alone, so they would prove
    // nothing if both read the same.
    ASSERT_NE(nothingKept, freeSlot);

    ASSERT_TRUE(Open(ScreenId::NewGameChoice));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::CarryOverList));
    EXPECT_EQ(detail(), nothingKept);
    PressKey("Down");
    EXPECT_EQ(detail(), nothingKept) << "on every slot";
    PressKey("Return");
    // Waits long enough for a question to have opened if the choice had been taken, so that
    // finding the same list on top means a refusal.
    RunFrames(30);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::CarryOverList) << "an empty slot is refused";
    PressKey("Escape");
    EXPECT_TRUE(Reach(ScreenId::NewGameChoice));

    ASSERT_TRUE(Open(ScreenId::LoadList));
    EXPECT_EQ(detail(), nothingKept);
    ASSERT_TRUE(Open(ScreenId::SaveList));
    EXPECT_EQ(detail(), freeSlot);

    PressKey("Escape");
    SaveInto(3);
    ASSERT_TRUE(Open(ScreenId::LoadList));
    auto* list = dynamic_cast<SaveSlotListScreen*>(Manager().GetCurrentScreen());
    ASSERT_NE(list, nullptr);
    // With slot 3 just saved the list opens there, and slot 1 is two steps up: 3, 2, 1. The slot
    // is still empty, which makes it the neighbour whose text is wanted.
    for (int press = 0; press < SaveSlotListScreen::kPerPage && list->GetSelectedSlot() != 1; ++press) {
        PressKey("Up");
    }
    ASSERT_EQ(list->GetSelectedSlot(), 1);
    EXPECT_EQ(detail(), freeSlot);
}

/// In Japanese the list calls a save a record, as its other labels and the help about saving do.
TEST_F(SaveScreens, InJapaneseAFreeSlotIsAnEmptyRecord) {
    BootIdle();
    GameMain::SetState(MainState::Title);
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    ASSERT_TRUE(Open(ScreenId::SaveList));
    const auto label = Manager().GetCurrentScreen()->GetRoot()->FindChild<UiLabel>("msg_system_40_Empty_center");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), "この記録は空いています。");
    const std::string help = MessageTable::GetText(MessageCategory::System, 12);
    // The text searched for is the Japanese word for a slot, which the help about saving must not
    // use if it is to agree with the list.
    EXPECT_EQ(help.find("スロット"), std::string::npos) << help;
}

TEST_F(SaveScreens, WithNoNumberedSlotUsedEveryListOpensOnTheFirstSlotEvenBesideAnAutomaticRecord) {
    BootIdle();
    test::MakePlayed(GameMain::Progress());
    SaveInto(SaveManager::kAutoSlot);
    // After the restart the slot used last comes from what was kept on disk, and not from what the
    // former run still had in memory.
    Restart();
    BootIdle();
    ASSERT_EQ(SaveManager::LastSlot(), 0) << "the automatic slot never counts as the slot used last";
    GameMain::SetState(MainState::Title);
    for (const ScreenId id : {ScreenId::LoadList, ScreenId::CarryOverList, ScreenId::SaveList}) {
        auto* list = Open<SaveSlotListScreen>(id);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetSelectedSlot(), 1) << "page 0, first entry, for list " << static_cast<int>(id);
        PressKey("Escape");
        RunFrames(30);
    }

    // The automatic record is one step up from the first slot, and loads from there.
    auto* list = Open<SaveSlotListScreen>(ScreenId::LoadList);
    ASSERT_NE(list, nullptr);
    // The automatic entry stands last on the page, so going up from the first entry wraps round to
    // it.
    PressKey("Up");
    RunFrames(2);
    EXPECT_EQ(list->GetSelectedSlot(), SaveManager::kAutoSlot);
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::LoadConfirm));
}

TEST_F(SaveScreens, TheListComesBackFromEachNoWithItsDetailsRefreshedOnceAMove) {
    BootIdle();
    test::MakePlayed(GameMain::Progress());
    SaveInto(1);
    GameMain::SetState(MainState::Title);
    auto* list = Open<SaveSlotListScreen>(ScreenId::LoadList);
    ASSERT_NE(list, nullptr);
    for (int time = 0; time < 3; ++time) {
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::LoadConfirm));
        PressKey("Escape");
        ASSERT_TRUE(Reach(ScreenId::LoadList));
    }
    // A handler added anew at each return would show here: one from the first opening and three
    // from the rounds would make 4 instead of 1.
    EXPECT_EQ(list->GetCursorMovedHandlerCount(), 1u);
}

TEST_F(SaveScreens, TheListNamesTheSavedPlaceInTheLanguageBeingPlayed) {
    BootIdle();
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    ProgressRecord& progress = GameMain::Progress();
    // The road, as the field names it on entry, in English; then a place whose number the game does not know.
    progress._locationIndex = 5;
    progress._locationName = "The Ember Road";
    SaveInto(7);
    // The same live record is changed between the two saves. Slot 7 keeps place 5 with its English
    // name, while slot 3 gets a number without a known place.
    progress._locationIndex = 900;
    progress._locationName = "Somewhere";
    SaveInto(3);

    // The language changes only after both saves, so slot 7 holds an English name on disk. The
    // Japanese name expected for it can come only from the place's number.
    GameMain::SetLanguage(LanguageSetting::kJapanese);
    GameMain::SetState(MainState::Title);
    auto* list = Open<SaveSlotListScreen>(ScreenId::LoadList);
    ASSERT_NE(list, nullptr);
    const auto subtitle = list->GetRoot()->FindChild<UiLabel>("msg_system_none_Subtitle");
    ASSERT_NE(subtitle, nullptr);
    ASSERT_EQ(list->GetSelectedSlot(), 3);
    EXPECT_EQ(subtitle->GetText(), "Somewhere") << "no place of that number: the name it was saved with";
    // The subtitle handle fetched earlier is read again after the move, so the label itself must
    // be refilled as the cursor goes from slot to slot.
    PressKey("Right");
    ASSERT_EQ(list->GetSelectedSlot(), 7);
    EXPECT_EQ(subtitle->GetText(), "残り火街道");
}

TEST_F(SaveScreens, TheQuestionNamesTheSavedPlaceAsTheListDoes) {
    BootIdle();
    // The first case has a known number, and its stored English name must give way to the Japanese
    // one. The other two have a number without a place, so the stored name must come through
    // unchanged in either language.
    const struct {
        int place;
        const char* stored;
        int language;
        const char* shown;
    } cases[] = {
        {5, "The Ember Road", LanguageSetting::kJapanese, "残り火街道"},
        {900, "Somewhere", LanguageSetting::kEnglish, "Somewhere"},
        {900, "どこか", LanguageSetting::kJapanese, "どこか"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        GameMain::SetLanguage(c.language);
        GameMain::Progress()._locationIndex = c.place;
        GameMain::Progress()._locationName = c.stored;
        // Saving over slot 2 in every round keeps it the slot used last, so the list opens on it
        // without any cursor keys.
        SaveInto(2);
        GameMain::SetState(MainState::Menu);
        ASSERT_TRUE(Open(ScreenId::FieldMenu));
        auto* list = Open<SaveSlotListScreen>(ScreenId::SaveList);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetSelectedSlot(), 2);
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::SaveConfirm));
        const auto location = Manager().GetCurrentScreen()->GetRoot()->FindChild<UiLabel>("msg_place_none_Location");
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(location->GetText(), c.shown);
        PressKey("Escape");
        ASSERT_TRUE(Reach(ScreenId::SaveList));
        PressKey("Escape");
        RunFrames(30);
    }
}

TEST_F(SaveScreens, TheQuestionDrawsTheSavedPlaceInsideItsFrameInBothLanguages) {
    // The place name's row of the question's summary, and the frame's right edge, in screen pixels.
    constexpr int kTop = 131;
    // The row range is half open: 131 up to and including 158, which is 28 rows, or 26,880 pixels
    // at 960 to a row.
    constexpr int kBottom = 159;
    constexpr int kBorder = 8;
    const struct {
        int language;
        int place;
        bool shrinks;
    } cases[] = {
        {LanguageSetting::kEnglish, 10, true},  // "The Beacon's Crown"
        {LanguageSetting::kEnglish, 5, false},  // "The Ember Road"
        {LanguageSetting::kJapanese, 10, false},
    };
    BootIdle();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << ", place " << c.place);
        GameMain::SetLanguage(c.language);
        GameMain::Progress()._locationIndex = c.place;
        SaveInto(2);
        GameMain::SetState(MainState::Menu);
        ASSERT_TRUE(Open(ScreenId::FieldMenu));
        auto* list = Open<SaveSlotListScreen>(ScreenId::SaveList);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetSelectedSlot(), 2) << "the list opens on the slot used last";
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::SaveConfirm));
        RunFrames(10);
        const auto root = Manager().GetCurrentScreen()->GetRoot();
        const auto location = root->FindChild<UiLabel>("msg_place_none_Location");
        const auto frame = root->FindChild<UiRectWidget>("pic_detail_frame");
        ASSERT_NE(location, nullptr);
        ASSERT_NE(frame, nullptr);
        ASSERT_FALSE(location->GetText().empty());
        // The vertical scale is what tells that a name was shrunk. The table expects this of place
        // 10 in English, but not of the same place in Japanese.
        EXPECT_EQ(location->GetLocalScale().y < 1.0f, c.shrinks) << "only a name that would pass the frame shrinks";

        std::vector<engine::Color32> shown;
        // Keeps the strip with the name drawn. The same strip is read again with the label hidden,
        // and the pixels that differ are those the name had covered, whatever the background looks
        // like.
        for (int y = kTop; y < kBottom; ++y) {
            for (int x = 0; x < 960; ++x) {
                shown.push_back(VirtualPixel(x, y));
            }
        }
        const std::string picture =
            Screenshot("place_in_frame_" + std::to_string(c.language) + "_" + std::to_string(c.place));
        location->SetVisible(false);
        RunFrames(2);
        // Stays at -1 if hiding the label changes nothing, so a name that was not drawn at all
        // fails the first check below instead of passing the second.
        int rightmost = -1;
        std::size_t at = 0;
        for (int y = kTop; y < kBottom; ++y) {
            // The index runs in the order in which the strip was stored, (y - 131) * 960 + x. Row
            // 132, column 5, for example, is entry 965.
            for (int x = 0; x < 960; ++x, ++at) {
                if (VirtualPixel(x, y) != shown[at]) {
                    rightmost = std::max(rightmost, x);
                }
            }
        }
        // The frame's rectangle counts from the middle of the 960 pixel wide screen, so 480 turns
        // it into a pixel column. A right edge at 400, for example, is column 880, and the name
        // would have to end left of 872.
        const int frameRight = static_cast<int>(frame->GetRect().MaxX()) + 480;
        EXPECT_GT(rightmost, 0) << "the name is drawn";
        EXPECT_LT(rightmost, frameRight - kBorder) << "and ends clear of the frame's right edge: " << picture;
        PressKey("Escape");
        ASSERT_TRUE(Reach(ScreenId::SaveList));
        PressKey("Escape");
        RunFrames(30);
    }
}

TEST_F(SaveScreens, TheQuestionWarnsOfUnrecordedTravelOnlyWhenAJourneyIsUnderWay) {
    BootIdle();
    GameMain::SetLanguage(LanguageSetting::kEnglish);
    SaveInto(4);
    // The same slot is asked about from both states, so only the state can account for the
    // difference in wording.
    for (const MainState state : {MainState::Title, MainState::Menu}) {
        GameMain::SetState(state);
        ASSERT_NE(Open<SaveSlotListScreen>(ScreenId::LoadList), nullptr);
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::LoadConfirm));
        const auto warning =
            Manager().GetCurrentScreen()->GetRoot()->FindChild<UiLabel>("msg_system_51_Warning_center");
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->GetText(), state == MainState::Title ? "Load this record?"
                                                                : "Load this record? Unrecorded travel will be lost.");
        PressKey("Escape");
        ASSERT_TRUE(Reach(ScreenId::LoadList));
    }
}

TEST_F(SaveScreens, ASaveRefusedForLackOfRoomSaysSoBeforeTheMenuComesBack) {
    BootIdle();
    // 5 << 20 is 5,242,880 and 64 << 20 is 67,108,864. With this answer in place of the real
    // volume's, the save is refused however much room the test machine has.
    DeviceStorage::SetVolumeQuery([] { return engine::DiskSpace{5 << 20, 64 << 20}; });
    GameMain::SetState(MainState::Menu);
    ASSERT_TRUE(Open(ScreenId::FieldMenu));
    ASSERT_TRUE(Open(ScreenId::SaveList));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::SaveConfirm));
    PressKey("Up");
    PressKey("Return");
    ASSERT_TRUE(RunUntil([] { return GameMain::GetStorageNotice() != nullptr; }, 120)) << "the refusal is told";
    RunFrames(30);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::SaveConfirm);
    PressKey("Return");
    EXPECT_TRUE(Reach(ScreenId::SaveList)) << "the list comes back, where another slot may be tried";
    // No numbered slot was used before, so the list opened on slot 1, and that is the slot the
    // refused save was meant for.
    EXPECT_EQ(SaveManager::Summary(1), nullptr) << "nothing was written";
    // The query belongs to DeviceStorage and not to this test, so an empty one is set again for
    // whatever runs next.
    DeviceStorage::SetVolumeQuery({});
}

TEST_F(SaveScreens, TheNoticeOfTooLittleRoomFitsItsBoxInBothLanguagesOnTheFieldAndOverTheQuestion) {
    // The notice's box spans 240 to 720 across and 135 to 405 down; its text is white, and may not show beside it.
    const auto whiteBesideTheBox = [this] {
        int white = 0;
        for (int y = 135; y < 405; y += 2) {
            for (int x = 0; x < 960; ++x) {
                // Leaves a margin of 4 pixels on either side of the box, so columns 236 to 723 are
                // not looked at. Every second row is enough to meet the strokes of a line of text
                // that runs out.
                if ((x < 236 || x >= 724) && VirtualPixel(x, y) == engine::Color32(255, 255, 255)) {
                    ++white;
                }
            }
        }
        return white;
    };
    const auto lowOnRoom = [] { DeviceStorage::SetVolumeQuery([] { return engine::DiskSpace{5 << 20, 64 << 20}; }); };
    BootIdle();
    test::MakePlayed(GameMain::Progress());
    SaveInto(3);
    for (const int language : {LanguageSetting::kEnglish, LanguageSetting::kJapanese}) {
        const std::string name = language == LanguageSetting::kEnglish ? "en" : "ja";
        SCOPED_TRACE(name);
        GameMain::SetLanguage(language);

        // Over the question of the save.
        GameMain::SetState(MainState::Menu);
        ASSERT_TRUE(Open(ScreenId::FieldMenu));
        ASSERT_TRUE(Open(ScreenId::SaveList));
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::SaveConfirm));
        RunFrames(10);
        // The screen may show white of its own beside the box. The count before the notice is
        // therefore the measure, and the count with the notice up has to equal it.
        const int before = whiteBesideTheBox();
        lowOnRoom();
        PressKey("Up");
        PressKey("Return");
        ASSERT_TRUE(RunUntil([] { return GameMain::GetStorageNotice() != nullptr; }, 120));
        RunFrames(30);
        const std::string question = Screenshot("no_room_over_question_" + name);
        EXPECT_EQ(whiteBesideTheBox(), before) << question;
        // The room is given back once the refusal has been seen and pictured, so the steps after
        // it run against the real volume again.
        DeviceStorage::SetVolumeQuery({});
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::SaveList));
        PressKey("Escape");
        RunFrames(30);

        // On the field, where an automatic record finds too little room.
        GameMain::SetState(MainState::Title);
        ASSERT_NE(Open<SaveSlotListScreen>(ScreenId::LoadList), nullptr);
        // Loads slot 3, which was saved before any shortage was staged, to get onto the field in
        // the language under test.
        PressKey("Return");
        ASSERT_TRUE(Reach(ScreenId::LoadConfirm));
        PressKey("Up");
        PressKey("Return");
        ASSERT_TRUE(RunUntil(MainState::Field, 300));
        RunFrames(60);
        // Counted afresh, because the field has other white pixels than the question had, and
        // after sixty frames so that the picture has had time to settle.
        const int onTheField = whiteBesideTheBox();
        lowOnRoom();
        SaveManager::Save(SaveManager::kAutoSlot);
        ASSERT_TRUE(RunUntil([] { return GameMain::GetStorageNotice() != nullptr; }, 120));
        RunFrames(30);
        const std::string field = Screenshot("no_room_on_field_" + name);
        EXPECT_EQ(whiteBesideTheBox(), onTheField) << field;
        DeviceStorage::SetVolumeQuery({});
        PressKey("Return");
        ASSERT_TRUE(RunUntil([] { return GameMain::GetStorageNotice() == nullptr; }, 60));
    }
}

TEST_F(SaveScreens, AWriteThatFailsIsToldAndTheSlotListComesBack) {
    BootIdle();
    // A file where the folder of the saves should be: nothing can be written under it, whatever the user may do.
    std::filesystem::remove_all(DataDir() / "saves");
    // The unnamed stream is destroyed at the end of this statement, so the file is written and
    // closed before the game tries to save.
    std::ofstream(DataDir() / "saves") << "in the way";
    GameMain::SetState(MainState::Menu);
    ASSERT_TRUE(Open(ScreenId::FieldMenu));
    ASSERT_TRUE(Open(ScreenId::SaveList));
    PressKey("Return");
    ASSERT_TRUE(Reach(ScreenId::SaveConfirm));
    PressKey("Up");
    PressKey("Return");
    ASSERT_TRUE(RunUntil([] { return GameMain::GetStorageNotice() != nullptr; }, 120)) << "the failure is told";
    // Lack of room and a failed write both raise a storage notice, so the notice's own number is
    // checked to be sure that the player is told the right thing.
    EXPECT_EQ(static_cast<int>(GameMain::GetStorageNotice()->GetScreenId()), QuitConfirmScreen::kSlotUnwritten);
    RunFrames(10);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::SaveConfirm) << "the question waits while the notice is up";
    PressKey("Return");
    EXPECT_TRUE(Reach(ScreenId::SaveList)) << "not the field menu, as after a good save";
    EXPECT_EQ(SaveManager::Summary(1), nullptr) << "the slot still holds no record";
    // The blocking file is taken away, which leaves the name free for a real folder again.
    std::filesystem::remove(DataDir() / "saves");
}

TEST_F(SaveScreens, AnAutomaticRecordThatCannotBeWrittenIsToldToo) {
    BootIdle();
    std::filesystem::remove_all(DataDir() / "saves");
    std::ofstream(DataDir() / "saves") << "in the way";
    // Calls the store directly, with no list or question open, so the notice has to come up
    // without a menu screen beneath it.
    SaveManager::Save(SaveManager::kAutoSlot);
    ASSERT_TRUE(RunUntil([] { return GameMain::GetStorageNotice() != nullptr; }, 10));
    EXPECT_EQ(static_cast<int>(GameMain::GetStorageNotice()->GetScreenId()), QuitConfirmScreen::kAutoSlotUnwritten);
    // The failed write alone does not end the save: it counts as busy until Return answers the
    // notice, and only then may the busy state fall.
    EXPECT_TRUE(SaveManager::IsBusy()) << "the field waits for the notice, as for the save";
    PressKey("Return");
    EXPECT_TRUE(RunUntil([] { return !SaveManager::IsBusy(); }, 10));
    // Read after the store is no longer busy, because the end of the busy state says only that the
    // save is over, not how it went.
    EXPECT_FALSE(SaveManager::StoreSucceeded());
    std::filesystem::remove(DataDir() / "saves");
}

}  // namespace
}  // namespace ember
