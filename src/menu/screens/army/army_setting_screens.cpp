// The army's two formation settings (46) and the formations that one of them may take (47).

#include <fmt/format.h>

#include <array>

#include <algorithm>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/screens/army/army_screen_parts.h"
#include "menu/screens/army/army_screens.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

using namespace army_screens;

constexpr std::string_view kTitle = "msg_system_none_Title";
constexpr std::string_view kRowLabel = "msg_armyFormation_none_Row";
constexpr std::string_view kFormationDescription = "msg_armyFormationInfo_none_Detail";
constexpr std::string_view kPictureName = "FormationPicture";
// The page's furniture, which the settings screen does without.
constexpr std::array<std::string_view, 5> kPageChildren{"btn_page_previous", "btn_page_next", kPageLabel, kPageSlash,
                                                        kPageCountLabel};
constexpr int kSettingRows = 2;
constexpr float kPictureX = 145.0f;
constexpr float kPictureY = -33.0f;
constexpr int kPictureOrder = 6000;
constexpr int kKeyGuideCell = 2;
constexpr int kKeyGuideFormations = 25;

/// The picture of a formation, in the screen's root.
std::shared_ptr<UiSprite> MakePicture(const MenuScreen& screen, int value) {
    auto picture = std::make_shared<UiSprite>(MenuData::GetSettingPictureName(value), std::string(kPictureName));
    picture->SetPosition(kPictureX, kPictureY);
    picture->SetSortingOrder(kPictureOrder);
    // The root gets the same pointer that the caller keeps, so later texture changes reach the
    // sprite on the screen. The root must exist by now, which is why both screens call this from
    // OnOpen.
    screen.GetRoot()->AddChild(picture);
    return picture;
}

// A negative value hides the picture and leaves its texture alone, so no picture name is looked up
// for an empty setting. The pointer may be null: the choice screen makes no picture when its list
// is empty.
void ShowPicture(UiSprite* picture, int value) {
    if (picture == nullptr) {
        return;
    }
    picture->SetVisible(value >= 0);
    if (value >= 0) {
        picture->SetTextureFromCache(MenuData::GetSettingPictureName(value), false);
    }
}

void ShowFormationDescription(const MenuScreen& screen, int value) {
    if (const auto label = screen.FindChild<UiLabel>(kFormationDescription)) {
        if (value < 0) {
            label->SetText({});
        } else {
            // Formations count from 0 and their messages from 1, so formation 0 reads message 1.
            label->SetMessage(MessageCategory::ArmyFormationInfo, value + 1);
        }
    }
}

}  // namespace

MenuScreenId46::MenuScreenId46(ScreenId id) : MenuScreen(id) {
    _prefabName = "army_formations";
    for (int row = 0; row < kSettingRows; ++row) {
        _touchNames.push_back(RowName(kRowLabel, row));
    }
}

void MenuScreenId46::OnOpen() {
    Manager().OpenByNumber(1);
    SetLabelMessage(kTitle, static_cast<int>(MessageCategory::System), kFormationsWord);
    // The choice screen uses the same prefab and fills five rows of it. Only two are settings
    // here, so rows 2 to 4, whose names end in 3 to 5, are hidden.
    for (int row = kSettingRows; row < MenuScreenId47::kRows; ++row) {
        if (const auto widget = FindChildWidget(RowName(kRowLabel, row))) {
            widget->SetVisible(false);
        }
    }
    for (const std::string_view name : kPageChildren) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(false);
        }
    }
    ShowMemberSlot(0);
    ShowHeaderAndCommander(*this, false);
    for (int i = 0; i < kSettingRows; ++i) {
        ShowSetting(i, MenuData::GetSetting(i));
    }
    const int value = MenuData::GetSetting(_cursor);
    ShowDescription(value);
    // Each opening makes the screen anew, and the picture with it: coming back from the choice of a formation, the
    // one that the last opening made went with that opening's page.
    _picture = MakePicture(*this, std::max(value, 0));
    // MakePicture got 0 in place of a negative setting, to have a formation to load. This call
    // then hides the picture if the setting is empty.
    UpdatePicture();
    SetItemByName(_touchNames.at(static_cast<std::size_t>(_cursor)), true, true);
    SetCommandButtons(1, 4, 3, true);
    GuidePanel().SetCell(kKeyGuideCell, kKeyGuideFormations);
}

void MenuScreenId46::ShowSetting(int index, int value) {
    if (const auto label = FindChild<UiLabel>(RowName(kRowLabel, index))) {
        if (value < 0) {
            label->SetMessage(MessageCategory::System, kEmptySlot);
        } else {
            label->SetMessage(MessageCategory::ArmyFormation, value + 1);
        }
        label->SetColorRgb(0.0f, 0.0f, 0.0f);
    }
}

void MenuScreenId46::ShowDescription(int value) {
    ShowFormationDescription(*this, value);
}

void MenuScreenId46::UpdatePicture() {
    ShowPicture(_picture.get(), MenuData::GetSetting(_cursor));
}

void MenuScreenId46::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .other =
            [this](int code) {
                if (MoveGridCursor(_cursor, code, 1, kSettingRows)) {
                    AfterMove();
                    SetItemByName(_touchNames.at(static_cast<std::size_t>(_cursor)), true, true);
                }
            },
        .touch =
            [this](std::string_view name) {
                // A true result confirms at once; on false only the description and the picture
                // are refreshed.
                if (SelectByName(_cursor, _touchNames, name)) {
                    Confirm();
                } else {
                    AfterMove();
                }
            },
    });
}

void MenuScreenId46::AfterMove() {
    PlaySe17();
    ShowDescription(MenuData::GetSetting(_cursor));
    UpdatePicture();
}

void MenuScreenId46::Confirm() {
    PlaySe17();
    // The choice screen reads this index as it opens, to know which setting it edits, so it is
    // stored before the request.
    MenuSelectionState::setting = _cursor;
    RequestScreen(kSettingChoiceScreen, false);
}

MenuScreenId47::MenuScreenId47(ScreenId id) : MenuScreen(id) {
    _prefabName = "army_formations";
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(RowName(kRowLabel, row));
    }
}

// The order of the tests matters: the setting's own formation is also one of the two held, so the
// second test would drop it if it came first. With settings 3 and 5 and the first one chosen, 3 is
// listed, 5 is not, and 4 depends on its flag. The value indexes the flags directly;
// BuildCandidates passes 0 to 10.
bool MenuScreenId47::IsCandidate(int value) {
    const int own = MenuData::GetSetting(MenuSelectionState::setting);
    if (value == own) {
        return true;
    }
    if (value == MenuData::GetSetting(0) || value == MenuData::GetSetting(1)) {
        return false;
    }
    return GameMain::Progress()._flagSet32[value];
}

// The list comes out in ascending order without duplicates, and clearing it first lets the method
// run again. Row and page are positions in this list, not formation numbers, so they must be set
// anew after a rebuild.
void MenuScreenId47::BuildCandidates() {
    _candidates.clear();
    for (int value = 0; value < kFormations; ++value) {
        if (IsCandidate(value)) {
            _candidates.push_back(value);
        }
    }
}

// Puts the cursor on the formation that the setting holds now. In the list 0, 2, 3, 5, 7, 8, 10 an
// own value of 8 has index 5, which gives page 1, row 0. If nothing matches, as with a negative
// setting, row and page stay as they were, so OnOpen zeroes them first.
void MenuScreenId47::SelectCurrent() {
    const int own = MenuData::GetSetting(MenuSelectionState::setting);
    for (int index = 0; index < std::ssize(_candidates); ++index) {
        if (_candidates[static_cast<std::size_t>(index)] == own) {
            _row = index % kRows;
            _page = index / kRows;
            return;
        }
    }
}

// Turns page and row back into a list index: page 1, row 3 is index 8. Past the end of the list
// the result is -1, which the callers take as an empty row: the description is cleared, the
// picture hidden and confirming refused.
int MenuScreenId47::CurrentValue() const {
    const int index = _page * kRows + _row;
    return index < std::ssize(_candidates) ? _candidates[static_cast<std::size_t>(index)] : -1;
}

void MenuScreenId47::OnOpen() {
    Manager().OpenByNumber(1);
    BuildCandidates();
    _row = 0;
    _page = 0;
    // Taking one off the size keeps a full page from adding an empty one: 5 candidates give 4 / 5
    // = 0, 6 give 5 / 5 = 1.
    _lastPage = _candidates.empty() ? 0 : (static_cast<int>(_candidates.size()) - 1) / kRows;
    SelectCurrent();
    ShowMemberSlot(0);
    ShowHeaderAndCommander(*this, true);
    const int own = MenuData::GetSetting(MenuSelectionState::setting);
    if (own >= 0) {
        SetLabelMessage(kTitle, static_cast<int>(MessageCategory::ArmyFormation), own + 1);
    } else {
        SetLabelMessage(kTitle, static_cast<int>(MessageCategory::System), kFormationsWord);
    }
    FillPage(_page);
    // With a candidate in the list, the cursor set above stands on a real entry, so the picture
    // gets a valid formation. With none, the pointer stays as it is and CurrentValue gives -1.
    if (!_candidates.empty()) {
        _picture = MakePicture(*this, CurrentValue());
    }
    SetCommandButtons(1, 4, 3, true);
}

void MenuScreenId47::ShowRow(int row, int value) {
    if (const auto label = FindChild<UiLabel>(RowName(kRowLabel, row))) {
        if (value >= 0) {
            label->SetMessage(MessageCategory::ArmyFormation, value + 1);
        } else {
            label->SetMessage(MessageCategory::System, kEmptyRow);
        }
        label->SetColorRgb(0.0f, 0.0f, 0.0f);
        // Rows past the end of the list show the empty text and take no touch.
        label->SetTouchAreaEnabled(value >= 0);
    }
}

// Writes all five rows, so a short last page overwrites what the page before left there. The
// cursor's row and _page must be set before the call, because the description comes from them and
// not from the argument.
void MenuScreenId47::FillPage(int page) {
    for (int row = 0; row < kRows; ++row) {
        const int index = page * kRows + row;
        ShowRow(row, index < std::ssize(_candidates) ? _candidates[static_cast<std::size_t>(index)] : -1);
    }
    SetItemByName(_touchNames.at(static_cast<std::size_t>(_row)), true, true);
    ShowDescription();
    ShowPageNumbers(*this, page, _lastPage);
}

void MenuScreenId47::ShowDescription() {
    ShowFormationDescription(*this, CurrentValue());
}

void MenuScreenId47::UpdatePicture() {
    ShowPicture(_picture.get(), CurrentValue());
}

void MenuScreenId47::Move(int direction) {
    const int oldPage = _page;
    if (!MovePagedGridCursor(_row, _page, direction, kRows, static_cast<int>(_candidates.size()), 1, 0)) {
        return;
    }
    PlaySe17();
    SetItemByName(_touchNames.at(static_cast<std::size_t>(_row)), true, true);
    // FillPage doesn't touch the picture, so it is refreshed here for every move, with or without
    // a change of page.
    UpdatePicture();
    ShowDescription();
    if (_page != oldPage) {
        FillPage(_page);
    }
}

void MenuScreenId47::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .other = [this](int code) { Move(code); },
        .touch =
            [this](std::string_view name) {
                if (SelectByName(_row, _touchNames, name)) {
                    Confirm();
                } else {
                    PlaySe17();
                    ShowDescription();
                    UpdatePicture();
                }
            },
    });
}

void MenuScreenId47::Confirm() {
    const int value = CurrentValue();
    // An empty list or row has nothing to store: another sound plays and the screen stays open
    // with the setting unchanged.
    if (value < 0) {
        PlaySe2();
        return;
    }
    PlaySe5();
    // IsCandidate has already kept out the other setting's formation, so the value is stored
    // without a further check for duplicates.
    MenuData::SetSetting(MenuSelectionState::setting, value);
    RequestScreenObject(ScreenId::None);
}

}  // namespace ember
