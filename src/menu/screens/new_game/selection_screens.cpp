/*
 * Two lists in a row: the first stores its cursor in `_profileA` and leads to the second, which
 * stores its own in `_profileB` and leads to the confirm screen. Each opens on the value already
 * in the progress record, so the chosen hero's defaults, or an earlier pick, are marked at first.
 * LeadSummary::Show fills the part that these screens and the confirm screen have in common: the
 * hero's name, the traveller's name, a caption and the figure.
 */
#include "menu/screens/new_game/selection_screens.h"

#include <fmt/format.h>

#include "core/game_main.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "render/sprites/character_sprite.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr float kEnglishChoiceOffset = 67.4897f;
/// Figures stand in front of the menu's backdrop.
constexpr int kIconQueue = 5000;

// Options count from 0, labels from 1: option 0 is Option1.
std::string OptionName(int option) {
    return fmt::format("msg_system_none_Option{}", option + 1);
}

std::string DescriptionName(int option) {
    return fmt::format("msg_system_none_About{}", option + 1);
}

}  // namespace

void LeadSummary::Show(MenuScreen& screen) {
    const auto hero = screen.FindChild<UiLabel>(kHeroName);
    if (hero) {
        hero->SetMessageId(0);
    }
    // Under the name the player gave stands the traveller that was chosen, by the table's own name: through the
    // label's message it would read as the chosen name a second time, since the hero is the one who leads. A hero
    // who kept the traveller's own name is named once.
    if (const int lead = MenuData::GetMemberValueAtPosition(0); lead != MenuManager::kNoMember) {
        if (const auto name = screen.FindChild<UiLabel>(kLeadName)) {
            const std::string& own = MessageTable::GetText(MessageCategory::Character, lead);
            // Compares with the text the hero label shows, so that label must have been given its
            // message first. Without a hero label the traveller's name is always written.
            name->SetText(hero && hero->GetText() == own ? std::string() : own);
        }
    }
    if (const auto caption = screen.FindChild<UiLabel>(kLeadCaption)) {
        caption->SetMessage(MessageCategory::System, MenuData::GetLeaderCode());
    }
    if (const auto icon = screen.FindChild<UiIconWidget>(kLeadIcon)) {
        icon->SetGraphicForMember(0);
        icon->SetSpriteFacing(Facing::kDown);
        icon->SetRenderQueue(kIconQueue);
    }
}

// Names are added in option order, so a cursor position is also the option number.
FirstSelectionScreen::FirstSelectionScreen(ScreenId id) : NewGameStepScreen(id) {
    _prefabName = kPrefab;
    for (int option = 0; option < kOptionCount; ++option) {
        _touchNames.push_back(OptionName(option));
    }
}

void FirstSelectionScreen::OnOpen() {
    LeadSummary::Show(*this);
    for (int option = 0; option < kOptionCount; ++option) {
        SetLabelMessage(OptionName(option), static_cast<int>(MessageCategory::System), kFirstOption + option);
        SetLabelMessage(DescriptionName(option), static_cast<int>(MessageCategory::System), kFirstDescription + option);
    }
    // MarkCurrent ignores a stored value beyond the list, so nothing would be marked then.
    _cursor = GameMain::Progress()._profileA;
    MarkCurrent(_cursor);
    SetCommandButtons(1, 4, 3, true);
}

void FirstSelectionScreen::OnUpdate() {
    HandleListInput(_cursor, 1);
}

void FirstSelectionScreen::Decide() {
    PlaySe10();
    RequestScreen(ScreenId::SecondSelection, false);
    // What is stored is the option number; the later screens add kFirstOption to it to find the
    // text.
    GameMain::Progress()._profileA = _cursor;
}

SecondSelectionScreen::SecondSelectionScreen(ScreenId id) : NewGameStepScreen(id) {
    _prefabName = kPrefab;
    for (int option = 0; option < kOptionCount; ++option) {
        _touchNames.push_back(OptionName(option));
    }
}

// Options 4 and 5 take each other's message: 4 reads kFirstOption + 5 and 5 reads kFirstOption +
// 4. Every screen that names a second choice must go through here, or these two would be shown the
// wrong way round.
int SecondSelectionScreen::OptionMessage(int option) {
    if (option == 4) {
        return kFirstOption + 5;
    }
    if (option == 5) {
        return kFirstOption + 4;
    }
    return kFirstOption + option;
}

void SecondSelectionScreen::OnOpen() {
    // The same English placement as on the confirm screen, with the same offset from the anchor.
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        if (const auto anchor = FindChildWidget(kAnchor)) {
            SetChildLocalX(kFirstChoice, anchor->GetLocalPosition().x + kEnglishChoiceOffset);
        }
    }
    LeadSummary::Show(*this);
    SetLabelMessage(kFirstChoice, static_cast<int>(MessageCategory::System),
                    FirstSelectionScreen::kFirstOption + GameMain::Progress()._profileA);
    for (int option = 0; option < kOptionCount; ++option) {
        SetLabelMessage(OptionName(option), static_cast<int>(MessageCategory::System), OptionMessage(option));
    }
    _cursor = GameMain::Progress()._profileB;
    MarkCurrent(_cursor);
    SetCommandButtons(1, 4, 3, true);
}

void SecondSelectionScreen::OnUpdate() {
    // Two columns, so up and down move by two options.
    HandleListInput(_cursor, 2);
}

void SecondSelectionScreen::Decide() {
    PlaySe10();
    RequestScreen(ScreenId::NewGameConfirm, false);
    // The number is stored without the swap: the fifth entry stores 4, although its text is
    // kFirstOption + 5.
    GameMain::Progress()._profileB = _cursor;
}

}  // namespace ember
