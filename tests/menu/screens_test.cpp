#include "core/game_main.h"
#include "core/option_data.h"
#include "core/options_file.h"
#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "menu/screens/settings/settings_screens.h"
#include "support/game_test.h"

namespace ember {
namespace {

class Screens : public test::GameTest {
protected:
    static MenuManager& Manager() { return MenuManager::GetInstance(); }

    bool Open(ScreenId id) {
        Manager().RequestScreen(id, false);
        return RunUntil([id] { return Manager().GetIdleScreen() && Manager().GetTopScreenId() == id; }, 60);
    }

    void Press(std::string_view key) {
        engine::InjectedInput::SetKey(key, true);
        RunFrames(1);
        engine::InjectedInput::SetKey(key, false);
        RunFrames(1);
    }
};

/// The screens that open over another: each with the one it needs below it.
ScreenId BelowOf(ScreenId id) {
    switch (id) {
        case ScreenId::SaveConfirm:
            return ScreenId::SaveList;
        case ScreenId::LoadConfirm:
            return ScreenId::LoadList;
        case ScreenId::CarryOverConfirm:
            return ScreenId::CarryOverList;
        default:
            return ScreenId::None;
    }
}

TEST_F(Screens, EveryScreenOpensInBothLanguagesAndFindsWhatItLooksFor) {
    BootIdle();
    GameMain::SetState(MainState::Title);
    // The last steps of a new game show the hero chosen before them.
    GameMain::Progress()._members[0] = 1;
    GameMain::Progress()._memberCount = 1;
    for (const int language : {LanguageSetting::kJapanese, LanguageSetting::kEnglish}) {
        GameMain::SetLanguage(language);
        for (int number = 0; number < static_cast<int>(ScreenId::None); ++number) {
            const auto id = static_cast<ScreenId>(number);
            if (!Manager().Factory().CanBuild(id)) {
                continue;
            }
            if (BelowOf(id) != ScreenId::None) {
                ASSERT_TRUE(Open(BelowOf(id))) << number;
            }
            ASSERT_TRUE(Open(id)) << "screen " << number << " in language " << language;
            RunFrames(3);
            const std::vector<std::string>& missing = Manager().GetCurrentScreen()->GetMissingChildren();
            EXPECT_TRUE(missing.empty()) << "screen " << number << " lacks " << missing.front();
            GameMain::SetState(MainState::Title);
        }
    }
}

TEST_F(Screens, AVolumeSteppedDownIsHeardAtOnceAndKeptAfterARestart) {
    BootIdle();
    GameMain::SetState(MainState::Title);
    ASSERT_EQ(GameMain::Options().bgmVolume, 100);
    ASSERT_TRUE(Open(ScreenId::SoundSettings));
    Press("Left");
    EXPECT_EQ(GameMain::Options().bgmVolume, 95);
    Press("Down");
    Press("Left");
    Press("Left");
    EXPECT_EQ(GameMain::Options().seVolume, 90);
    Press("Escape");
    ASSERT_TRUE(RunUntil([] { return !OptionsFile::IsBusy(); }));

    Restart();
    ASSERT_TRUE(RunUntil([] { return !OptionsFile::IsBusy(); }));
    RunFrames(2);
    EXPECT_EQ(GameMain::Options().bgmVolume, 95);
    EXPECT_EQ(GameMain::Options().seVolume, 90);
}

}  // namespace
}  // namespace ember
