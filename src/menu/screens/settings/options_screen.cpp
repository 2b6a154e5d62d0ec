/*
 * Lists the ways to other settings screens and two switches that are changed in place. The entries
 * form a grid of two columns, in which the first three rows have a usable entry on the left alone.
 * OnUpdate turns input into a move of _cursor or a call of Confirm, which opens a screen or passes
 * a switch to ApplyChoice. That writes the options, and MarkValues then draws the highlights from
 * them. The options are saved on each way out.
 */
#include "core/game_main.h"
#include "core/option_data.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/screens/settings/settings_screens.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kCaptionIndex = 8;
/// The hint cell of the page keys, which shows the chosen set of pictures.
constexpr int kGuideCell = 2;
/// The first entry of each switch, and the highlight entry that marks the value it holds.
constexpr int kPicturesEntry = 6;
constexpr int kControlsEntry = 8;
constexpr int kPicturesMark = 1;
constexpr int kControlsMark = 2;

/// The close button, or its hint, where close leaves a menu: in the field's.
int CloseButton() {
    return GameMain::State() == MainState::Menu ? 1 : 0;
}

}  // namespace

OptionsScreen::OptionsScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    _touchNames.assign(EntryNames.begin(), EntryNames.end());
}

void OptionsScreen::OnOpen() {
    Manager().OpenByNumber(1);
    // The gaps fill the right column beside the three screen entries. _skip keeps the cursor off
    // them, and this keeps touches off.
    for (const int gap : {1, 3, 5}) {
        if (auto* widget =
                dynamic_cast<UiRectWidget*>(FindChildWidget(EntryNames[static_cast<std::size_t>(gap)]).get())) {
            widget->SetTouchAreaEnabled(false);
        }
    }
    Manager().SetPanelEntry(kCaption, kCaptionIndex, 2);
    SetItemByName(EntryNames[static_cast<std::size_t>(_cursor)], true, true);
    MarkValues();
    // These are the same two layouts that ApplyChoice sets for entries 8 and 9, chosen here by the
    // stored flag; the two places have to agree.
    if (GameMain::Options().GetFlag() == 0) {
        SetCommandButtons(CloseButton(), 4, 3, true);
    } else {
        SetCommandButtons(CloseButton(), 0, 0, true);
        GuidePanel().SetCell(kGuideCell, 0);
    }
}

void OptionsScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .back = [this] { Leave(); },
        // Close leaves the field's whole menu, as on every other page, with the options kept.
        .close =
            [] {
                // The same test as in CloseButton, so the command works just where the button is
                // offered.
                if (GameMain::State() != MainState::Menu) {
                    return;
                }
                OptionData::Save();
                PlaySe3();
                MenuManager::GetInstance().Call5(true);
            },
        .other =
            [this](int code) {
                // The old position tells a real move from a blocked one, and whether the row has
                // changed: 6 to 7 stays in row 3 and sets the value, while 7 to 9 goes on to row 4
                // and sets nothing.
                const int before = _cursor;
                MoveGridCursor(_cursor, code, 2, kEntryCount, _skip);
                if (_cursor != before) {
                    PlaySe17();
                    SetItemByName(EntryNames[static_cast<std::size_t>(_cursor)], true, true);
                    // A switch's two values share a row: a step across it sets the value, a step up or down only
                    // passes over the settings on the way.
                    if (_cursor / 2 == before / 2) {
                        ApplyChoice();
                    }
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursor, name)) {
                    Confirm();
                }
            },
    });
}

void OptionsScreen::Confirm() {
    const auto open = [this](ScreenId id) {
        PlaySe17();
        // Saved before the next screen is asked for, so a switch changed here is kept whichever
        // way the player goes on.
        OptionData::Save();
        RequestScreen(id, false);
    };
    switch (_cursor) {
        case 0:
            open(ScreenId::KeyConfig);
            break;
        case 2:
            open(ScreenId::SoundSettings);
            break;
        case 4:
            open(ScreenId::DisplaySettings);
            break;
        case 6:
        // After a step up or down the cursor can stand on a value that is not set yet, and
        // confirming sets it. Confirming the value already held changes nothing.
        case 7:
        case 8:
        case 9:
            PlaySe17();
            ApplyChoice();
            break;
        default:
            break;
    }
}

void OptionsScreen::ApplyChoice() {
    OptionData& options = GameMain::Options();
    switch (_cursor) {
        case 6:
        case 7:
            options.SetFlagA(_cursor - kPicturesEntry);
            // The cell's value is 0 for both sets of pictures, so it goes through empty first to
            // make the second call a change and not a repeat.
            GuidePanel().SetCell(kGuideCell, MenuGridPanel::kEmptyCell);
            GuidePanel().SetCell(kGuideCell, 0);
            break;
        case 8:
            options.SetFlag(0);
            SetCommandButtons(CloseButton(), 4, 3, true);
            break;
        case 9:
            options.SetFlag(1);
            SetCommandButtons(CloseButton(), 0, 0, true);
            GuidePanel().SetCell(kGuideCell, 0);
            break;
        // The entries that open screens hold no value, so there is nothing to mark.
        default:
            return;
    }
    MarkValues();
}

void OptionsScreen::MarkValues() {
    const OptionData& options = GameMain::Options();
    const auto mark = [this](int entry, int flag, int highlight) {
        // A flag other than 0 counts as the second choice: for the controls, 1 gives entry 8 + 1 =
        // 9.
        const int chosen = entry + (flag != 0 ? 1 : 0);
        HighlightPanel().SetEntry(FindChild<UiLabel>(EntryNames[static_cast<std::size_t>(chosen)]), highlight);
    };
    mark(kPicturesEntry, options.GetFlagA(), kPicturesMark);
    mark(kControlsEntry, options.GetFlag(), kControlsMark);
}

void OptionsScreen::Leave() {
    OptionData::Save();
    PlaySe3();
    RequestScreenObject(ScreenId::None);
    Manager().SetFlags(true, false);
}

}  // namespace ember
