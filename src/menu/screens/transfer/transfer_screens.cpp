/*
 * Runs two menu screens: a list whose entries open a web address or request the second screen, and
 * a status screen that drives a storage job. The status screen keeps the step it shows in _state.
 * Each frame OnUpdate advances the storage, looks the step up in kStates and, by its kind, follows
 * the storage, asks the player or leaves. After construction only ShowState changes the step, so
 * the message, the question flag and the buttons change together. Confirming a question starts the
 * next step and shows it in the same call.
 */
#include "menu/screens/transfer/transfer_screens.h"

#include <array>
#include <optional>

#include "core/game_main.h"
#include "engine/app/application.h"
#include "engine/app/time.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "storage/save/save_file_storage.h"
#include "text/sources/message_table.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr int kBackdrop = 1;
constexpr int kCaption = 20;
constexpr std::string_view kCaptionName = "pic_none_Caption";
constexpr std::array<std::string_view, 2> kPictures{"transfer_ja", "transfer_en"};
constexpr float kPictureScale = 0.5f;
constexpr int kNoBrowserMessage = 1536;
constexpr int kOpeningMessage = 1537;

/// Where a step of the record store leaves the screen.
enum class StateKind { Running, Question, BackOne, BackToTitle };

// onConfirm is read only for Question rows; the other rows leave it at None.
struct StateRow {
    SyncCode state;
    StateKind kind;
    int message;
    SyncCode onConfirm = SyncCode::None;
};

// Each code that the storage can report needs a row here. Without one, ShowState leaves the old
// message standing and OnUpdate returns before it reads the storage's code again. The length is
// written out: one row too many fails to compile, while one too few leaves a zeroed row at the
// end.
constexpr std::array<StateRow, 15> kStates{{
    {SyncCode::CheckAvailability, StateKind::Running, 210},
    {SyncCode::Synchronise, StateKind::Running, 219},
    {SyncCode::Compare, StateKind::Running, 216},
    {SyncCode::Available, StateKind::Question, 221, SyncCode::Compare},
    {SyncCode::OfferUpload, StateKind::Question, 222, SyncCode::Synchronise},
    {SyncCode::OfferDownload, StateKind::Question, 223, SyncCode::Synchronise},
    {SyncCode::TimedOut, StateKind::BackOne, 212},
    {SyncCode::Completed, StateKind::BackOne, 220},
    {SyncCode::Unavailable, StateKind::BackOne, 215},
    {SyncCode::Failed, StateKind::BackOne, 211},
    {SyncCode::NothingToSynchronise, StateKind::BackOne, 217},
    {SyncCode::Refused, StateKind::BackToTitle, 213},
    {SyncCode::Rejected, StateKind::BackToTitle, 218},
    {SyncCode::CloudFull, StateKind::BackToTitle, 214},
    {SyncCode::LowStorage, StateKind::BackToTitle, 1505},
}};

/// A last word need not be waited out: confirm, back or a tap takes it at once.
bool IsDismissed() {
    const int code = InputManager::GetInputCode(true);
    return code == CommandCode::kConfirm || code == CommandCode::kCancel || InputManager::IsAnyTouchReleased();
}

// The pointer leads into the constant table, so it stays valid after _state changes. A code
// without a row gives null, which callers must check.
const StateRow* RowOf(SyncCode state) {
    for (const StateRow& row : kStates) {
        if (row.state == state) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace

// ---- The two entries.

OpenUrlScreen::OpenUrlScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    // The order matters: _cursor indexes this list, and Confirm takes place 1 for the web entry.
    _touchNames = {std::string(kTransferEntry), std::string(kWebEntry)};
}

void OpenUrlScreen::OnOpen() {
    // Hidden until Confirm has a result to write into it.
    if (const auto address = FindChild<UiLabel>(kAddressLabel)) {
        address->SetVisible(false);
    }
    Manager().OpenByNumber(kBackdrop);
    Manager().SetPanelEntry(kCaptionName, kCaption, 2);
    SetItemByName(_touchNames.at(static_cast<std::size_t>(_cursor)), true, true);
    SetCommandButtons(0, 4, 3, true);
}

void OpenUrlScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .back = [this] { Back(); },
        // Over the title there is no field to close to.
        .close = [] {},
        .other =
            [this](int code) {
                if (MoveGridCursor(_cursor, code, 1, static_cast<int>(_touchNames.size()))) {
                    PlaySe17();
                    SetItemByName(_touchNames.at(static_cast<std::size_t>(_cursor)), true, true);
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

void OpenUrlScreen::Back() {
    PlaySe3();
    RequestScreenObject(ScreenId::None);
    Manager().SetFlags(true, false);
}

void OpenUrlScreen::Confirm() {
    PlaySe17();
    // The web entry stays on this screen and returns early; the other entry falls through to the
    // request for the status screen.
    if (_cursor == 1) {
        const bool opened = engine::Application::OpenUrl(std::string(kWebAddress));
        // The address stands on the screen either way: the system may take it and still find no browser to give it.
        if (const auto address = FindChild<UiLabel>(kAddressLabel)) {
            const int message = opened ? kOpeningMessage : kNoBrowserMessage;
            // The address is joined straight to the message, so any space between them has to come
            // from the message text.
            address->SetText(MessageTable::GetText(MessageCategory::System, message) + std::string(kWebAddress));
            address->SetVisible(true);
        }
        return;
    }
    RequestScreen(ScreenId::WaitIndicator, false);
}

// ---- The record store at work.

WaitIndicatorScreen::WaitIndicatorScreen(ScreenId id) : MenuScreen(id), _state(SyncCode::CheckAvailability) {
    _prefabName = kPrefab;
}

// Defined here, where SaveFileStorage is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
WaitIndicatorScreen::~WaitIndicatorScreen() = default;

void WaitIndicatorScreen::OnOpen() {
    _message = FindChild<UiLabel>(kMessageLabel);
    // Time is added only in the two leaving kinds, and neither of them goes on to another step, so
    // one reset per opening is enough.
    _elapsed = 0;
    if (const auto picture = FindChild<UiSprite>(kPicture)) {
        // Language 0 takes the first picture and every other language the second, which keeps the
        // index inside the two-element list.
        const int language = GameMain::Language() == 0 ? 0 : 1;
        picture->SetTextureFromCache(MenuPicturePath(kPictures.at(static_cast<std::size_t>(language))), true);
        picture->SetUniformScale(kPictureScale);
    }
    _storage = std::make_unique<SaveFileStorage>();
    // The storage and the screen begin on the same code, so the first change that OnUpdate sees is
    // a real step forward.
    _storage->Start(SyncCode::CheckAvailability);
    ShowState(SyncCode::CheckAvailability);
}

void WaitIndicatorScreen::ShowState(SyncCode state) {
    _state = state;
    _question = false;
    const StateRow* row = RowOf(state);
    if (row && _message) {
        _message->SetMessageId(row->message);
    }
    // A code without a row counts as no question, so it also gets the zero buttons below.
    _question = row && row->kind == StateKind::Question;
    if (_question) {
        SetCommandButtons(1, 4, 3, true);
    } else {
        SetCommandButtons(0, 0, 0, true);
    }
}

void WaitIndicatorScreen::OnUpdate() {
    // The storage is advanced in every kind, even under a question or a last message, but its code
    // is read only while Running. OnOpen must have run first, since it creates the storage.
    _storage->Update();
    const StateRow* row = RowOf(_state);
    if (!row) {
        return;
    }
    switch (row->kind) {
        case StateKind::Running:
            // If the storage turns from CheckAvailability to Available, message 221 appears as a
            // question; a confirmation then starts Compare and shows message 216.
            if (_storage->GetCode() != _state) {
                ShowState(_storage->GetCode());
            }
            return;
        case StateKind::BackOne:
            _elapsed += engine::Time::GetDeltaTime();
            // Input is read only while the time has not run out, because the right side of the
            // test is skipped once the left is true.
            if (_elapsed > kLeaveAfterSeconds || IsDismissed()) {
                // The flags are set only when the title lies directly underneath. The null test
                // covers a stack with no screen at that place.
                const MenuScreen* below = Manager().GetStackedScreen(1);
                if (below && below->GetScreenId() == ScreenId::Title) {
                    Manager().SetFlags(true, false);
                }
                RequestScreenObject(ScreenId::None);
            }
            return;
        case StateKind::BackToTitle:
            _elapsed += engine::Time::GetDeltaTime();
            if (_elapsed > kLeaveAfterSeconds || IsDismissed()) {
                RequestScreenObject(ScreenId::Title);
                Manager().SetFlags(true, false);
            }
            return;
        case StateKind::Question:
            UpdateQuestion();
            return;
    }
}

// Back and close differ here: back requests None, while close requests the title and sets the
// manager's flags.
void WaitIndicatorScreen::UpdateQuestion() {
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .back = [this] { Back(); },
        .close = [this] { LeaveToTitle(); },
        .clearTap = true,
    });
}

void WaitIndicatorScreen::Back() {
    PlaySe3();
    RequestScreenObject(ScreenId::None);
}

void WaitIndicatorScreen::LeaveToTitle() {
    PlaySe3();
    RequestScreenObject(ScreenId::Title);
    Manager().SetFlags(true, false);
}

void WaitIndicatorScreen::Confirm() {
    const StateRow* row = RowOf(_state);
    // Only Question rows name a next step; without this test the storage could be started with
    // None.
    if (!row || row->kind != StateKind::Question) {
        return;
    }
    PlaySe17();
    _storage->Start(row->onConfirm);
    // Showing the new step at once takes the screen out of the question, so the next frame cannot
    // accept a second confirmation and start the same step again.
    ShowState(row->onConfirm);
}

// OpenUrlScreen reaches the other screen only by its id, so the two are registered together.
void RegisterTransferScreens(ScreenFactory& factory) {
    factory.Register<OpenUrlScreen>({ScreenId::OpenUrl});
    factory.Register<WaitIndicatorScreen>({ScreenId::WaitIndicator});
}

}  // namespace ember
