/*
 * Asks a new game's question with two answers, stores the choice as an event value and goes on to
 * the lead's choice, or back to the new game's menu. OnOpen lays out the page and makes the
 * answers touchable, and the inherited list input moves the cursor that Decide reads.
 */
#include "menu/screens/new_game/choice_screen5.h"

#include "core/game_main.h"
#include "menu/menu_manager.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr int kLeft = 0;
constexpr int kCentre = 2;
constexpr int kCaptionIndex = 17;
constexpr int kCaptionPlacement = 2;
constexpr float kEnglishAnswerX = -30.62f;
constexpr float kEnglishHintX = 58.28f;

}  // namespace

ChoiceScreen5::ChoiceScreen5(ScreenId id) : NewGameStepScreen(id) {
    _prefabName = kPrefab;
    // The order gives the cursor its meaning: Decide stores 1 for index 0 and 0 for index 1, so
    // swapping the names would swap the stored answers.
    _touchNames = {"msg_system_102_Answer", "msg_system_103_Answer"};
}

void ChoiceScreen5::OnOpen() {
    SetLabelAlignment(kQuestion, kLeft);
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        if (auto* plate = dynamic_cast<UiRectWidget*>(FindChildWidget(kWidened).get())) {
            plate->SetScale(1.1f, 1.0f);
        }
        for (const std::string& answer : _touchNames) {
            SetChildLocalX(answer, kEnglishAnswerX);
        }
        SetChildLocalX(kMoved, kEnglishHintX);
    }
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kCaptionIndex, kCaptionPlacement);
    for (const std::string& answer : _touchNames) {
        if (auto* widget = dynamic_cast<UiRectWidget*>(FindChildWidget(answer).get())) {
            widget->RegisterTouchArea(true, 0);
        }
    }
    MarkCurrent(_cursor);
    SetCommandButtons(1, 0, 3, true);
    // English ends with alignment 2 for the question; the 0 set at the start stays for the other
    // languages.
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        SetLabelAlignment(kQuestion, kCentre);
    }
}

void ChoiceScreen5::OnUpdate() {
    HandleListInput(_cursor, 1);
}

void ChoiceScreen5::Decide() {
    GameMain::SetProgressValue(kAnswerValue, _cursor == 0 ? 1 : 0);
    PlaySe17();
    RequestScreen(ScreenId::LeadChoice, false);
}

void ChoiceScreen5::Back() {
    PlaySe6();
    RequestScreenObject(ScreenId::NewGameChoice);
}

}  // namespace ember
