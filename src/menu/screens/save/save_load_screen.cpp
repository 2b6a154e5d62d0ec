#include "menu/screens/save/save_load_screen.h"

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "engine/platform/errors.h"
#include "field/field_manager.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_five_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/panels/party_rows_panel.h"
#include "menu/screens/save/save_slot_list_screen.h"
#include "render/screen_manager.h"
#include "sound/audio_manager.h"
#include "storage/save/save_manager.h"
#include "storage/save/slot_summary.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr std::string_view kAnchor = "msg_system_none_Anchor";
constexpr std::string_view kCaption = "msg_system_55_Caption";
constexpr std::string_view kNumber = "msg_system_none_Number";
constexpr std::string_view kLocation = "msg_place_none_Location";
constexpr std::string_view kSubtitle = "msg_system_none_Subtitle";
constexpr std::string_view kDecoration = "pic_detail_frame";
constexpr std::string_view kWarning = "msg_system_51_Warning_center";
constexpr std::string_view kEmpty = "msg_system_40_Empty_center";
/// What a load warns of: the journey since the last save is lost.
constexpr int kLoadWarning = 52;
constexpr int kLoadQuestion = 1535;
/// What a save that was written says, and for how long, before the menu comes back.
constexpr int kKeptMessage = 1492;
constexpr int kKeptFrames = 50;

void Show(const std::shared_ptr<UiWidget>& widget, bool visible) {
    if (widget) {
        widget->SetVisible(visible);
    }
}

float WidthOf(const std::shared_ptr<UiWidget>& widget) {
    const auto* rect = dynamic_cast<const UiRectWidget*>(widget.get());
    return rect ? rect->GetWidth() : 0.0f;
}

/// A place name too long for the summary's frame is drawn smaller, from the same left edge, so that it ends as far
/// inside the frame's right edge as the slot's caption starts inside its left.
void FitWithinFrame(UiLabel& label, const UiRectWidget& frame, const UiRectWidget& caption) {
    const engine::Vec3 scale = label.GetLocalScale();
    label.SetLocalScale(scale.x, 1, scale.z);
    const float margin = caption.GetRect().x - frame.GetRect().x;
    const float room = frame.GetRect().MaxX() - margin - label.GetRect().x;
    // The text is drawn at the label's height over the font's, but never larger than the font.
    const auto letters = static_cast<float>(ScreenManager::MeasureTextTight(label.GetText()));
    if (label.MeasureWidth() > room && room > 0 && letters > 0) {
        const float height = room / letters * static_cast<float>(ScreenManager::GetFontSize());
        label.SetLocalScale(scale.x, height / label.GetBaseHeight(), scale.z);
    }
}

}  // namespace

SaveLoadScreen::SaveLoadScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    _touchNames = {std::string(kYes), std::string(kNo)};
    const auto* list = dynamic_cast<const SaveSlotListScreen*>(Manager().GetStackedScreen(1));
    if (!list) {
        throw engine::DataError("the save question opens only over the slot list");
    }
    _slot = list->GetSelectedSlot();
    _summary = SaveManager::Summary(_slot);
}

SaveLoadScreen::~SaveLoadScreen() = default;

void SaveLoadScreen::OnOpen() {
    const auto number = FindChild<UiLabel>(kNumber);
    const auto caption = FindChildWidget(kCaption);
    const auto anchor = FindChildWidget(kAnchor);
    if (number && caption && anchor) {
        number->SetAlignment(TextAlign::Left);
        const engine::Vec3 at = anchor->GetLocalPosition();
        caption->SetLocalPosition(at.x, caption->GetLocalPosition().y, caption->GetLocalPosition().z);
        number->SetLocalPosition(at.x + (WidthOf(caption) + number->GetWidth()) / 2, number->GetLocalPosition().y,
                                 caption->GetLocalPosition().z);
    }
    _partyRows = std::make_unique<PartyRowsPanel>(GetRoot(), _slot);
    const auto warning = FindChild<UiLabel>(kWarning);
    if (warning) {
        warning->SetColor(255, 0, 0);
    }
    const bool saving = GetScreenId() == ScreenId::SaveConfirm;
    ShowSummary();
    if (_summary && !saving && warning) {
        // From the title no journey is under way, so there is nothing to lose.
        warning->SetMessageId(GameMain::State() == MainState::Title ? kLoadQuestion : kLoadWarning);
    }
    _cursor = 1;
    SetItemByName(kNo, true, true);
    SetCommandButtons(saving ? 0 : 1, 0, 3, true);
}

void SaveLoadScreen::ShowSummary() {
    const auto number = FindChild<UiLabel>(kNumber);
    const bool kept = _summary != nullptr;
    for (const std::string_view name : {kLocation, kSubtitle, kAnchor, kCaption, kDecoration, kNumber}) {
        Show(FindChildWidget(name), kept);
    }
    Show(FindChildWidget(kEmpty), !kept);
    if (!kept) {
        return;
    }
    if (const auto location = FindChild<UiLabel>(kLocation)) {
        location->SetText(SaveSlotListScreen::PlaceName(_summary->Progress));
        const auto frame = FindChild<UiRectWidget>(kDecoration);
        const auto caption = FindChild<UiRectWidget>(kCaption);
        if (frame && caption) {
            FitWithinFrame(*location, *frame, *caption);
        }
    }
    if (const auto subtitle = FindChild<UiLabel>(kSubtitle)) {
        subtitle->SetText(_summary->Progress.LeaderName);
    }
    if (number) {
        number->SetText(_slot == SaveManager::kAutoSlot
                            ? MessageTable::GetText(MessageCategory::System, SaveSlotListScreen::kAutoSlotMessage)
                            : std::to_string(_slot));
    }
}

void SaveLoadScreen::OnUpdate() {
    if (_keptFrames >= 0) {
        if (--_keptFrames < 0) {
            // The journey that a chapter's end keeps goes on with its story; a save from the menu goes back to it.
            if (GameMain::IsEventRunning()) {
                Manager().Call5(true);
            } else {
                RequestScreenObject(ScreenId::FieldMenu);
            }
        }
        return;
    }
    if (_waiting) {
        if (!SaveManager::IsBusy()) {
            _waiting = false;
            Finish();
        }
        return;
    }
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .back = [this] { Cancel(); },
        .close = [this] { Leave(); },
        .other =
            [this](int code) {
                if (MoveGridCursor(_cursor, code, 1, 2)) {
                    SetItemState(FindChild<UiWidget>(_touchNames[static_cast<std::size_t>(_cursor)]), true, true);
                    PlaySe17();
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

void SaveLoadScreen::Confirm() {
    if (_cursor == 1) {
        GetScreenId() == ScreenId::CarryOverConfirm ? PlaySe6() : PlaySe3();
        RequestScreenObject(ScreenId::None);
        return;
    }
    switch (GetScreenId()) {
        case ScreenId::SaveConfirm:
            PlaySe10();
            GameMain::CaptureFieldState();
            SaveManager::Save(_slot);
            break;
        case ScreenId::LoadConfirm:
            PlaySe10();
            SaveManager::RequestLoad(_slot);
            break;
        default:
            PlaySe17();
            SaveManager::RequestLoad(_slot);
            break;
    }
    _waiting = true;
    SlotPanel().ShowSlot(nullptr, 0, MenuSlotPanel::kKeepStyle);
    HighlightPanel().ClearEntry(0);
}

void SaveLoadScreen::Cancel() {
    GetScreenId() == ScreenId::CarryOverConfirm ? PlaySe6() : PlaySe3();
    RequestScreenObject(ScreenId::None);
}

void SaveLoadScreen::Leave() {
    if (GetScreenId() == ScreenId::SaveConfirm) {
        return;
    }
    GetScreenId() == ScreenId::LoadConfirm ? PlaySe3() : PlaySe6();
    RequestScreenObject(ScreenId::Title);
    Manager().SetFlags(true, false);
}

void SaveLoadScreen::Finish() {
    // A refused or failed save has already shown its notice; the slot list comes back, so that the player may try
    // another slot or leave knowing the journey was not kept.
    if (GetScreenId() == ScreenId::SaveConfirm) {
        if (!SaveManager::StoreSucceeded()) {
            RequestScreenObject(ScreenId::None);
            return;
        }
        // A word that the journey is kept, in place of the question and in the ink of good news, over what the slot
        // now holds, before the menu or the chapter's end goes on: a kept journey never looks like one turned down.
        if (const auto warning = FindChild<UiLabel>(kWarning)) {
            warning->SetMessageId(kKeptMessage);
            warning->SetColorByIndex(LabelColor::Black);
        }
        _summary = SaveManager::Summary(_slot);
        ShowSummary();
        _partyRows = std::make_unique<PartyRowsPanel>(GetRoot(), _slot);
        Show(FindChildWidget(kYes), false);
        Show(FindChildWidget(kNo), false);
        _keptFrames = kKeptFrames;
        return;
    }
    // The store has told the player that the record could not be read; the list comes back, where the other slots
    // still load.
    if (!SaveManager::StoreSucceeded()) {
        RequestScreenObject(ScreenId::None);
        return;
    }
    if (GetScreenId() == ScreenId::CarryOverConfirm) {
        RequestScreen(ScreenId::LeadChoice, false);
        GameMain::Progress().StartNewCycle();
        return;
    }
    Manager().BeginClose(MainState::Field, true, false);
    AudioManager::StopBgm();
    GameMain::RestoreFieldState();
    const ProgressRecord& progress = GameMain::Progress();
    GameMain::Field().ChangeMap(progress._mapId, progress._positionX, progress._positionY, progress._direction, true);
}

}  // namespace ember
