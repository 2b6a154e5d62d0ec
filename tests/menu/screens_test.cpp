#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>

#include "core/game_main.h"
#include "core/option_data.h"
#include "core/options_file.h"
#include "data/progress/progress_record.h"
#include "engine/graphics/image.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/settings/settings_screens.h"
#include "storage/file_util.h"
#include "support/menu_screen_test.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

class Screens : public test::MenuScreenTest {
protected:
    /// Backs out of the settings, lets the options file be written, and starts the game again over the same data
    /// folder, with the options read back.
    void CloseAndRestart() {
        PressKey("Escape");
        ASSERT_TRUE(RunUntil([] { return !OptionsFile::IsBusy(); }));
        Restart();
        ASSERT_TRUE(RunUntil([] { return !OptionsFile::IsBusy(); }));
        RunFrames(2);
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

/// The close, confirm and back buttons along the bottom edge.
constexpr int kBottomRow = 3;
/// The shared parchment's object among the menu's shared objects.
constexpr std::string_view kBackdropName = "MenuBackdrop";
/// What the paper's gradient changes from one pixel to the next; a frame's rim, line or stud changes far more.
constexpr int kSmoothStep = 6;

struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    auto operator<=>(const PixelBox&) const = default;
};

/// Where a button stands in the window's pixels, which in the tests are the virtual screen's.
PixelBox BoxOf(const UiButtonSprite& button) {
    const engine::Vec3 centre = button.GetPosition();
    const float halfWidth = button.GetWidth() * 0.5f;
    const float halfHeight = button.GetHeight() * 0.5f;
    return {std::max(0, static_cast<int>(std::lround(480.0f + centre.x - halfWidth))),
            std::max(0, static_cast<int>(std::lround(270.0f - centre.y - halfHeight))),
            std::min(960, static_cast<int>(std::lround(480.0f + centre.x + halfWidth))),
            std::min(540, static_cast<int>(std::lround(270.0f - centre.y + halfHeight)))};
}

int ChannelDistance(engine::Color32 a, engine::Color32 b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

/// Pixels of the backdrop in the box that differ sharply from their right or lower neighbour.
int EdgesIn(const engine::Image& backdrop, const PixelBox& box) {
    int edges = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const engine::Color32 here = backdrop.At(x, y);
            const bool right = x + 1 < box.right && ChannelDistance(here, backdrop.At(x + 1, y)) > kSmoothStep;
            const bool below = y + 1 < box.bottom && ChannelDistance(here, backdrop.At(x, y + 1)) > kSmoothStep;
            edges += right || below ? 1 : 0;
        }
    }
    return edges;
}

/// Pixels of a frame in the box that are not the backdrop's own.
int DrawnOver(const engine::Image& screen, const engine::Image& backdrop, const PixelBox& box) {
    int drawn = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            drawn += ChannelDistance(screen.At(x, y), backdrop.At(x, y)) > 4 ? 1 : 0;
        }
    }
    return drawn;
}

/// Reaches the layout helper that the screens share.
struct HeaderLayout : MenuScreen {
    using MenuScreen::PlaceLabelAfterIcon;
};

TEST_F(Screens, ACaptionAfterItsIconStandsByTheirDrawnWidthsAtAnyScale) {
    BootIdle();
    struct Case {
        float labelScale;
        float iconScale;
        float iconX;
        float labelX;
    };
    // A label 100 wide at x 0, an icon 30 wide: the icon takes the label's left edge, the label follows 6 after it.
    for (const Case c : {Case{1, 1, -35, 36}, Case{2, 2, -70, 66}, Case{1, 2, -20, 66}}) {
        UiLabel label("Caption", "Price", {-50, -15, 100, 30});
        UiLabel icon("Coin", "", {-15, -15, 30, 30});
        label.SetLocalPosition(0, 0, 0);
        label.SetLocalScale(c.labelScale, 1, 1);
        icon.SetLocalScale(c.iconScale, 1, 1);
        HeaderLayout::PlaceLabelAfterIcon(label, icon);
        EXPECT_FLOAT_EQ(icon.GetLocalPosition().x, c.iconX) << c.labelScale << " " << c.iconScale;
        EXPECT_FLOAT_EQ(label.GetLocalPosition().x, c.labelX) << c.labelScale << " " << c.iconScale;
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

/// With touch on, the close, confirm and back buttons stand flush on the bottom edge of every screen over the
/// parchment: the frame and its studs must end above them, and no screen may lay a row, a box or a word beneath them.
TEST_F(Screens, TheBottomRowOfButtonsCoversNeitherTheFrameNorWhatAScreenDraws) {
    BootIdle();
    ASSERT_EQ(GameMain::Options().GetFlag(), OptionData::kOnScreenButtons);
    const std::optional<Bytes> file = FileUtil::ReadBytes(MenuManager::BackdropPath(MenuManager::kDefaultBackdrop));
    ASSERT_TRUE(file.has_value());
    const std::optional<engine::Image> backdrop = engine::DecodeImage(*file);
    ASSERT_TRUE(backdrop.has_value());
    ASSERT_EQ(backdrop->width, 960);
    ASSERT_EQ(backdrop->height, 540);

    GameMain::SetState(MainState::Title);
    // The last steps of a new game show the hero chosen before them.
    GameMain::Progress()._members[0] = 1;
    GameMain::Progress()._memberCount = 1;
    MenuCommandPanel& panel = Manager().GetCommandPanel();
    int buttonsLookedAt = 0;
    // The places where the buttons stood, whose backdrop is looked at once each.
    std::set<PixelBox> places;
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
            const auto parchment = Manager().FindObjectByName(kBackdropName, false);
            // Screens over a map or a battle lay their buttons out for what they show.
            if (!parchment || !parchment->IsVisible()) {
                GameMain::SetState(MainState::Title);
                continue;
            }
            // One frame without the buttons shows what lies beneath them.
            std::array<bool, kBottomRow> shown{};
            for (int button = 0; button < kBottomRow; ++button) {
                shown[button] = panel.GetButton(button)->IsVisible();
                panel.GetButton(button)->SetVisible(false);
            }
            RunFrames(1);
            for (int button = 0; button < kBottomRow; ++button) {
                if (!shown[button]) {
                    continue;
                }
                const PixelBox box = BoxOf(*panel.GetButton(button));
                if (places.insert(box).second) {
                    EXPECT_EQ(EdgesIn(*backdrop, box), 0)
                        << "the frame runs under button " << button << " at (" << box.left << ", " << box.top << ")";
                }
                EXPECT_EQ(DrawnOver(ScreenImage(), *backdrop, box), 0)
                    << "screen " << number << " in language " << language << " draws under button " << button;
                panel.GetButton(button)->SetVisible(true);
                ++buttonsLookedAt;
            }
            GameMain::SetState(MainState::Title);
        }
    }
    EXPECT_GT(buttonsLookedAt, 100);
    EXPECT_EQ(places.size(), 3U) << "the close, confirm and back buttons each in its one place";
}

TEST_F(Screens, AVolumeSteppedDownIsHeardAtOnceAndKeptAfterARestart) {
    BootIdle();
    GameMain::SetState(MainState::Title);
    ASSERT_EQ(GameMain::Options().bgmVolume, 100);
    ASSERT_TRUE(Open(ScreenId::SoundSettings));
    PressKey("Left");
    EXPECT_EQ(GameMain::Options().bgmVolume, 95);
    PressKey("Down");
    PressKey("Left");
    PressKey("Left");
    EXPECT_EQ(GameMain::Options().seVolume, 90);
    ASSERT_NO_FATAL_FAILURE(CloseAndRestart());
    EXPECT_EQ(GameMain::Options().bgmVolume, 95);
    EXPECT_EQ(GameMain::Options().seVolume, 90);
}

TEST_F(Screens, TheKeyCursorPassesTheUnusedMouseCellsAndTheMouseButtonsSwap) {
    BootIdle();
    GameMain::SetState(MainState::Title);
    ASSERT_TRUE(Open(ScreenId::KeyConfig));
    const auto& screen = dynamic_cast<const KeyConfigScreen&>(*Manager().GetCurrentScreen());
    PressKey("Right");
    EXPECT_EQ(screen.GetCursor(), 11);
    PressKey("Right");
    EXPECT_EQ(screen.GetCursor(), 0) << "row 0 has no mouse cell";
    for (int step = 0; step < 4; ++step) {
        PressKey("Down");
    }
    PressKey("Left");
    EXPECT_EQ(screen.GetCursor(), KeyConfigScreen::kSwapConfirmCell);
    PressKey("Return");
    EXPECT_EQ(GameMain::Options().keysC[0], 1);
    EXPECT_EQ(GameMain::Options().keysC[1], 0);
    EXPECT_FALSE(screen.IsWaiting());
}

TEST_F(Screens, AKeyGivenToConfirmSwapsWithItsOwnerAndTheChordRestoresTheDefaults) {
    BootIdle();
    GameMain::SetState(MainState::Title);
    ASSERT_TRUE(Open(ScreenId::KeyConfig));
    const auto& screen = dynamic_cast<const KeyConfigScreen&>(*Manager().GetCurrentScreen());
    PressKey("Right");
    for (int step = 0; step < 4; ++step) {
        PressKey("Down");
    }
    PressKey("Return");
    ASSERT_TRUE(screen.IsWaiting());
    PressKey("Escape");
    EXPECT_FALSE(screen.IsWaiting());
    EXPECT_EQ(GameMain::Options().keysB[4], 39);
    EXPECT_EQ(GameMain::Options().keysB[5], 23);
    RunFrames(3);
    EXPECT_EQ(Manager().GetTopScreenId(), ScreenId::KeyConfig) << "the captured key must not also leave";

    engine::InjectedInput::SetKey("C", true);
    engine::InjectedInput::SetKey("E", true);
    RunFrames(2);
    engine::InjectedInput::SetKey("C", false);
    engine::InjectedInput::SetKey("E", false);
    RunFrames(1);
    EXPECT_EQ(GameMain::Options().keysB[4], 23);
    EXPECT_EQ(GameMain::Options().keysB[5], 39);
}

TEST_F(Screens, TheOptionsCursorPassesTheGapsAndFollowsItsPointerAndLeavingKeepsTheChoices) {
    BootIdle();
    GameMain::SetState(MainState::Title);
    ASSERT_TRUE(Open(ScreenId::Options));
    const auto marked = [] { return Manager().GetSlotPanel().GetTarget(0)->GetName(); };
    EXPECT_EQ(marked(), OptionsScreen::EntryNames[0]);
    PressKey("Right");
    EXPECT_EQ(marked(), OptionsScreen::EntryNames[0]) << "the first column's rows have no second entry";
    // Keys, sound, display, then the two switches.
    for (const int entry : {2, 4, 6, 8}) {
        PressKey("Down");
        EXPECT_EQ(marked(), OptionsScreen::EntryNames[static_cast<std::size_t>(entry)]);
    }
    PressKey("Up");
    PressKey("Right");
    EXPECT_EQ(marked(), OptionsScreen::EntryNames[7]);
    PressKey("Return");
    EXPECT_EQ(GameMain::Options().GetFlagA(), 1);
    PressKey("Down");
    PressKey("Return");
    EXPECT_EQ(GameMain::Options().GetFlag(), 1) << "the key guide in place of the on-screen buttons";
    ASSERT_NO_FATAL_FAILURE(CloseAndRestart());
    EXPECT_EQ(GameMain::Options().GetFlagA(), 1);
    EXPECT_EQ(GameMain::Options().GetFlag(), 1);
}

/// The switches mark the value that each holds and take the one under the cursor, as the journey's settings do, and
/// close leaves the field's menu with the choices kept.
TEST_F(Screens, TheOptionsSwitchesMarkTheirValuesTakeTheOneUnderTheCursorAndCloseLeavesTheMenu) {
    BootIdle();
    GameMain::SetState(MainState::Menu);
    ASSERT_TRUE(Open(ScreenId::FieldMenu));
    ASSERT_TRUE(Open(ScreenId::Options));
    const auto markedValue = [](int mark) { return Manager().GetHighlightPanel().GetEntry(mark)->GetText(); };
    const auto text = [](int entry) {
        const auto& screen = *Manager().GetCurrentScreen();
        return screen.GetRoot()
            ->FindChild<UiLabel>(OptionsScreen::EntryNames[static_cast<std::size_t>(entry)])
            ->GetText();
    };
    ASSERT_EQ(GameMain::Options().GetFlag(), OptionData::kOnScreenButtons);
    EXPECT_EQ(markedValue(2), text(8)) << "the on-screen buttons are marked";
    for (int step = 0; step < 4; ++step) {
        PressKey("Down");
    }
    PressKey("Right");
    EXPECT_EQ(GameMain::Options().GetFlag(), OptionData::kKeyGuide) << "without a confirm";
    EXPECT_EQ(markedValue(2), text(9));
    PressKey("Up");
    EXPECT_EQ(GameMain::Options().GetFlagA(), OptionData::kKeyboardPictures);
    EXPECT_EQ(markedValue(1), text(7));
    PressKey("Left");
    EXPECT_EQ(GameMain::Options().GetFlagA(), OptionData::kPadPictures)
        << "a choice of pictures stands while the same device is used";
    EXPECT_EQ(markedValue(1), text(6));

    PressKey("c");
    EXPECT_TRUE(RunUntil([] { return GameMain::State() != MainState::Menu; }, 120)) << "close leaves the menu";
    ASSERT_TRUE(RunUntil([] { return !OptionsFile::IsBusy(); }));
    Restart();
    ASSERT_TRUE(RunUntil([] { return !OptionsFile::IsBusy(); }));
    RunFrames(2);
    EXPECT_EQ(GameMain::Options().GetFlag(), OptionData::kKeyGuide) << "and kept the choices";
    EXPECT_EQ(GameMain::Options().GetFlagA(), OptionData::kPadPictures);
}

}  // namespace
}  // namespace ember
