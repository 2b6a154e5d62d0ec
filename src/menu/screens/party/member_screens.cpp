#include <fmt/format.h>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/party/party_screens.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr std::string_view kName = "msg_character_none_Name";
constexpr std::string_view kDescription = "msg_characterInfo_none_Description";
/// Beside the arts row or the spells row of a member who leans far to one kind of points.
constexpr std::string_view kSpecialMarker = "pic_marker_1";
constexpr std::string_view kArtsRow = "msg_system_162_Caption";
constexpr std::string_view kSpellsRow = "msg_system_163_Caption";
constexpr std::array<std::string_view, 17> kValues{
    "val_hp_0_right",      "val_maxHp_0_right",        "val_life_0_right",    "val_maxLife_0_right",
    "val_pointsA_0_right", "val_maxPointsA_0_right",   "val_pointsB_0_right", "val_maxPointsB_0_right",
    "val_defence_0_right", "val_magicDefence_0_right", "val_stat1_0_right",   "val_stat2_0_right",
    "val_stat3_0_right",   "val_stat4_0_right",        "val_stat5_0_right",   "val_stat6_0_right",
    "val_stat7_0_right"};

std::string RowName(int slot) {
    return fmt::format("msg_system_none_Row{}", slot + 1);
}

}  // namespace

void ShowMemberStatus(const MenuScreen& screen, int slot) {
    const int member = MenuManager::GetPartyMemberId(slot);
    if (member == MenuManager::kNoMember) {
        return;
    }
    if (const auto name = screen.FindChild<UiLabel>(kName)) {
        name->SetMessage(MessageCategory::Character, member + 1);
    }
    if (const auto description = screen.FindChild<UiLabel>(kDescription)) {
        description->SetMessage(MessageCategory::CharacterInfo, member + 1);
    }
    for (const std::string_view value : kValues) {
        if (const auto label = screen.FindChild<UiLabel>(value)) {
            label->SetValueIndex(member);
        }
    }
}

void ShowSpecialisationMarker(const MenuScreen& screen, int member, std::string_view marker, std::string_view artsRow,
                              std::string_view spellsRow) {
    const auto widget = screen.FindChildWidget(marker);
    if (!widget || !IsCharacter(member)) {
        return;
    }
    const CharacterRecord& record = GameMain::Character(member);
    const int arts = record.Gauge3Max;
    const int spells = record.Gauge4Max;
    const bool leansToArts = arts >= 10 * spells + 45;
    const bool leansToSpells = spells >= 10 * arts + 45;
    widget->SetVisible(leansToArts || leansToSpells);
    if (const auto row = screen.FindChildWidget(leansToArts ? artsRow : spellsRow); row && widget->IsVisible()) {
        const auto at = widget->GetLocalPosition();
        widget->SetLocalPosition(at.x, row->GetLocalPosition().y, at.z);
    }
}

/// The character kind that the skill screens leave out.
constexpr int kGuestKind = 7;

MemberSelectScreen::MemberSelectScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    for (int slot = 0; slot < MenuManager::GetPartyCount() && slot < kRows; ++slot) {
        _touchNames.push_back(RowName(slot));
    }
    _selectableSlots.assign(_touchNames.size(), 1);
    // Guests of kind 7 travel with the party but keep their skills to themselves: the skill screens pass them by.
    const int screen = static_cast<int>(id);
    if (screen == 60 || screen == 63 || screen == 69) {
        for (std::size_t slot = 0; slot < _selectableSlots.size(); ++slot) {
            const int member = MenuManager::GetPartyMemberId(static_cast<int>(slot));
            if (member != MenuManager::kNoMember && GameMain::Character(member).KindNo == kGuestKind) {
                _selectableSlots[slot] = 0;
            }
        }
    }
    _clickInput = false;
}

ScreenId MemberSelectScreen::GetTarget() const {
    switch (static_cast<int>(GetScreenId())) {
        case 15:
            return static_cast<ScreenId>(16);
        case 18:
            return static_cast<ScreenId>(19);
        case 20:
            return static_cast<ScreenId>(22);
        case 63:
            return static_cast<ScreenId>(64);
        default:
            return static_cast<ScreenId>(14);
    }
}

void MemberSelectScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry("pic_none_Caption", 12, 2);
    for (int slot = 0; slot < kRows; ++slot) {
        if (const auto row = FindChild<UiLabel>(RowName(slot))) {
            const int member = MenuManager::GetPartyMemberId(slot);
            row->SetVisible(member != MenuManager::kNoMember);
            if (member != MenuManager::kNoMember) {
                row->SetMessage(MessageCategory::Character, member + 1);
            }
        }
    }
    _memberSlot = std::clamp(_memberSlot, 0, std::max(MenuManager::GetPartyCount() - 1, 0));
    if (!_touchNames.empty()) {
        SelectSlot();
    }
    SetCommandButtons(1, 0, 3, true);
}

void MemberSelectScreen::SelectSlot() {
    SlotPanel().SetSlotValue(0, 20);
    SetItemByName(RowName(_memberSlot), true, true);
    ShowMemberStatus(*this, _memberSlot);
    ShowSpecialisationMarker(*this, MenuManager::GetPartyMemberId(_memberSlot), kSpecialMarker, kArtsRow, kSpellsRow);
}

void MemberSelectScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .other =
            [this](int code) {
                if (!_touchNames.empty() &&
                    MoveGridCursor(_memberSlot, code, 1, static_cast<int>(_touchNames.size()))) {
                    PlaySe17();
                    SelectSlot();
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_memberSlot, name)) {
                    Decide();
                } else {
                    SelectSlot();
                }
            },
    });
}

void MemberSelectScreen::Decide() {
    // A party of none has nobody to choose, and a screen this build lacks is refused rather than left unheard.
    if (_touchNames.empty() || !Manager().Factory().CanBuild(GetTarget()) ||
        _selectableSlots.at(static_cast<std::size_t>(_memberSlot)) == 0) {
        PlaySe2();
        return;
    }
    PlaySe17();
    RequestScreen(GetTarget(), false);
}

StatusScreen::StatusScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    if (const auto* opener = FindStackedScreen<const MemberSelectScreen>()) {
        _slot = opener->GetMemberSlot();
    }
}

void StatusScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry("pic_none_Caption", 3, 2);
    ShowMemberStatus(*this, _slot);
    SetCommandButtons(1, 0, 3, true);
}

void StatusScreen::OnUpdate() {
    HandleListCommands({
        .back = [this] { Back(); },
        .other =
            [this](int code) {
                if (code == CommandCode::kRight || code == CommandCode::kNextPage) {
                    Step(1);
                } else if (code == CommandCode::kLeft || code == CommandCode::kPreviousPage) {
                    Step(-1);
                }
            },
    });
}

void StatusScreen::Step(int direction) {
    PlaySe17();
    _slot = direction > 0 ? MenuManager::NextPartySlot(_slot) : MenuManager::PrevPartySlot(_slot);
    ShowMemberStatus(*this, _slot);
}

void StatusScreen::Back() {
    PlaySe3();
    if (auto* opener = FindStackedScreen<MemberSelectScreen>()) {
        opener->SetMemberSlot(_slot);
    }
    RequestReturnTo(ScreenId::None);
}

}  // namespace ember
