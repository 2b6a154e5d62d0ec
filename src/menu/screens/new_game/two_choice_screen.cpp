/*
 * Asks several two-answer questions through one screen class, with a table row per screen number
 * for the texts, layout and follow-up screens. Opening fills the prefab's labels from the row,
 * updating moves the cursor between the answers, and deciding requests the screen that belongs to
 * the cursor. Each step finds its row again by the screen's number, so the cursor is the one thing
 * the class itself keeps between calls. Leaving takes one of two paths, which the row picks.
 */
#include "menu/screens/new_game/two_choice_screen.h"

#include <algorithm>
#include <array>

#include "core/game_main.h"
#include "engine/platform/errors.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

/// What each number of the screen asks, and where its answers lead.
struct Variant {
    ScreenId id;
    // An entry number for the caption panel, unlike the three after it, which are message numbers
    // for labels.
    int caption;
    int question;
    int firstAnswer;
    int secondAnswer;
    bool centredAnswers;
    float markerGap;  ///< 0 keeps the marker's gap.
    std::array<int, 3> commandButtons;
    ScreenId firstLeadsTo;
    ScreenId secondLeadsTo;
    bool backReturns;  ///< Otherwise back closes the menu, as the close key does.
};

constexpr auto Id(int number) {
    return static_cast<ScreenId>(number);
}

// Rows may share texts and still lead apart: 58 and 67 ask the same question and both go to 63 on
// the second answer, but the first answer leads to 59 from one and to 68 from the other.
constexpr std::array<Variant, 5> kVariants{{
    {ScreenId::NewGameChoice,
     16,
     20,
     22,
     21,
     true,
     10,
     {0, 0, 3},
     ScreenId::CarryOverList,
     ScreenId::NewGameQuestion,
     true},
    {Id(53), 10, 785, 782, 783, false, 0, {9, 0, 0}, Id(54), Id(55), false},
    {Id(58), 13, 785, 782, 784, false, 0, {9, 0, 0}, Id(59), Id(63), false},
    {Id(67), 13, 785, 782, 784, false, 0, {9, 0, 0}, Id(68), Id(63), false},
    {Id(72), 21, 871, 872, 873, true, 25, {9, 0, 0}, Id(73), Id(74), false},
}};

const Variant& VariantOf(ScreenId id) {
    const auto found = std::ranges::find(kVariants, id, &Variant::id);
    if (found == kVariants.end()) {
        throw engine::DataError(fmt::format("no two-choice question has the number {}", static_cast<int>(id)));
    }
    return *found;
}

constexpr int kCentre = 2;
constexpr int kCaptionPlacement = 2;

}  // namespace

TwoChoiceScreen::TwoChoiceScreen(ScreenId id) : NewGameStepScreen(id) {
    // The result is dropped on purpose: a number without a row throws here, before the screen can
    // open.
    VariantOf(id);
    _prefabName = kPrefab;
    _touchNames = {std::string(kFirstAnswer), std::string(kSecondAnswer)};
}

void TwoChoiceScreen::OnOpen() {
    const Variant& variant = VariantOf(GetScreenId());
    Manager().OpenByNumber(1);
    SetLabelAlignment(kQuestion, kCentre);
    Manager().SetPanelEntry(kCaption, variant.caption, kCaptionPlacement);
    SetLabelMessageId(kQuestion, variant.question);
    SetLabelMessageId(kFirstAnswer, variant.firstAnswer);
    SetLabelMessageId(kSecondAnswer, variant.secondAnswer);
    // Otherwise the answers keep the alignment the prefab gives them.
    if (variant.centredAnswers) {
        SetLabelAlignment(kFirstAnswer, kCentre);
        SetLabelAlignment(kSecondAnswer, kCentre);
    }
    if (variant.markerGap > 0) {
        SlotPanel().SetSlotValue(0, variant.markerGap);
    }
    MarkCurrent(_cursor);
    SetCommandButtons(variant.commandButtons[0], variant.commandButtons[1], variant.commandButtons[2], true);
}

void TwoChoiceScreen::OnUpdate() {
    // Either answer may lead far, so a stray tap beside both chooses neither.
    HandleListInput(_cursor, 1, true);
}

void TwoChoiceScreen::Decide() {
    const Variant& variant = VariantOf(GetScreenId());
    PlaySe17();
    // The fresh game has to start before the next screen is requested. For the other numbers the
    // second answer just changes the screen.
    if (GetScreenId() == ScreenId::NewGameChoice && _cursor == 1) {
        GameMain::NewGame();
    }
    RequestScreen(_cursor == 0 ? variant.firstLeadsTo : variant.secondLeadsTo, false);
}

void TwoChoiceScreen::Back() {
    if (VariantOf(GetScreenId()).backReturns) {
        PlaySe6();
        RequestScreenObject(ScreenId::None);
        Manager().SetFlags(true, false);
        return;
    }
    PlaySe3();
    Manager().Call5(true);
}

void TwoChoiceScreen::CloseMenu() {
    // Where back returns, the close key does nothing here.
    if (!VariantOf(GetScreenId()).backReturns) {
        PlaySe3();
        Manager().Call5(true);
    }
}

}  // namespace ember
