/*
 * Runs the title menu: five entries chosen by key or touch, and a timeout that fades the music and
 * closes to the intro. An entry's index ties together its name, widget and action, and the cursor
 * is such an index. OnOpen swaps in pictures, aligns the two small entries to the visible edge and
 * starts the music. OnUpdate then turns input into cursor moves or a call to Decide, which
 * requests the entry's screen.
 */
#include "menu/screens/title/title_screen.h"

#include <algorithm>

#include "core/game_main.h"
#include "core/variable_id.h"
#include "data/progress/progress_record.h"
#include "engine/app/screen.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/title/picture_scroll_screen.h"
#include "sound/audio_manager.h"
#include "storage/save/save_manager.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/menu_resource_cache.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

// These are indices into EntryNames, _entryWidgets and _entryActions, so they have to follow any
// change in the entries' order.
constexpr int kWebEntry = 2;
constexpr int kNoticeEntry = 3;
constexpr int kPicturesEntry = 4;
constexpr float kWebEntryScale = 0.7f;
constexpr float kSmallEntryScale = 0.5f;
constexpr std::string_view kWebEntryEnglish = "title_web_en";
constexpr std::string_view kNoticeEntryPicture = "title_notice";
constexpr std::string_view kPicturesEntryPicture = "title_pictures";
/// The party's empty slot.
constexpr int kNobody = 255;

UiSprite* AsSprite(const std::shared_ptr<UiWidget>& widget) {
    return dynamic_cast<UiSprite*>(widget.get());
}

/// The right edge of what a display narrower than 16:9 shows, in the centre-origin coordinates of the widgets.
float VisibleRightEdge() {
    const int width = engine::Screen::GetWidth();
    const int height = engine::Screen::GetHeight();
    float factor = 1.0f;
    if (width >= 1) {
        factor = (height >= 1 ? 540.0f / static_cast<float>(height) : 1.0f) * static_cast<float>(width) / 960.0f;
    }
    return 480.0f * std::min(factor, 1.0f);
}

// Called once a picture, scale or position has changed, so that the touch area is registered for
// the widget as it now stands. A null widget or one that is no UiRectWidget is passed over.
void ReregisterTouchArea(const std::shared_ptr<UiWidget>& widget) {
    if (auto* rect = dynamic_cast<UiRectWidget*>(widget.get())) {
        rect->RegisterTouchArea(true, 0);
    }
}

}  // namespace

const std::array<std::string, TitleScreen::kEntryCount> TitleScreen::EntryNames{
    "pic_title_new", "pic_title_load", "pic_title_web", "pic_title_notice", "pic_title_pictures"};

// With at least one save the cursor starts on Load, otherwise on New Game. The actions stand in
// the order of EntryNames.
TitleScreen::TitleScreen(ScreenId id)
    : MenuScreen(id),
      _entryActions{EntryAction::NewGame, EntryAction::Load, EntryAction::WebPage, EntryAction::Notice,
                    EntryAction::Pictures},
      _cursor(SaveManager::SummaryCount() > 0 ? 1 : 0) {
    _prefabName = kPrefab;
    _touchNames.assign(EntryNames.begin(), EntryNames.end());
    _clickInput = false;
}

void TitleScreen::DecodeScreenSoon() {
    MenuResourceCache::DecodeSoon(kPicture);
    for (const std::string& entry : EntryNames) {
        DecodeWidgetPictureSoon(entry);
    }
    // English replaces the web entry's picture in OnOpen, so that one is requested as well as the
    // widget's own.
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        MenuResourceCache::DecodeSoon(MenuPicturePath(kWebEntryEnglish));
    }
}

void TitleScreen::OnOpen() {
    Manager().ShowBackground(kPicture);
    for (int entry = 0; entry < kEntryCount; ++entry) {
        _entryWidgets[static_cast<std::size_t>(entry)] = FindChildWidget(EntryNames[static_cast<std::size_t>(entry)]);
    }
    const std::shared_ptr<UiWidget>& web = _entryWidgets[kWebEntry];
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        // In other languages the web entry keeps the prefab's picture, scale and touch area.
        if (UiSprite* sprite = AsSprite(web)) {
            sprite->SetTextureFromCache(MenuPicturePath(kWebEntryEnglish), true);
            sprite->SetUniformScale(kWebEntryScale);
            ReregisterTouchArea(web);
        }
    }
    for (const auto& [entry, picture] :
         {std::pair{kPicturesEntry, kPicturesEntryPicture}, std::pair{kNoticeEntry, kNoticeEntryPicture}}) {
        if (UiSprite* sprite = AsSprite(_entryWidgets[static_cast<std::size_t>(entry)])) {
            sprite->SetTextureFromCache(MenuPicturePath(picture), true);
            sprite->SetUniformScale(kSmallEntryScale);
        }
    }
    // The alignment reads the sprite's width, so it follows the change of picture; the touch areas
    // come last because they depend on the final place.
    AlignToRightEdge(kPicturesEntry);
    AlignToRightEdge(kNoticeEntry);
    ReregisterTouchArea(_entryWidgets[kPicturesEntry]);
    ReregisterTouchArea(_entryWidgets[kNoticeEntry]);
    _idleFrames = 0;
    AudioManager::PlayBgmByNumber(kTitleMusic);
    // OnUpdate counts this down, so the slot is refreshed with true on the second update after
    // opening. The count then rests at 0 and the refresh does not repeat.
    _highlightDelay = 2;
    // OnClose sets this back to true for the screens that use the slot panel afterwards.
    SlotPanel().SetFollowTargets(false);
    UpdateDisplay();
    SlotPanel().RefreshSlot(false, 0);
}

void TitleScreen::AlignToRightEdge(int entry) const {
    const auto* sprite = AsSprite(_entryWidgets[static_cast<std::size_t>(entry)]);
    if (sprite) {
        // The widget's position is its centre, so half the width is taken off to bring its right
        // side to the visible edge: a sprite 100 wide at edge 360 is placed at 310.
        SetLocalX(_entryWidgets[static_cast<std::size_t>(entry)].get(), VisibleRightEdge() - sprite->GetWidth() / 2);
    }
}

void TitleScreen::OnClose() {
    SlotPanel().SetFollowTargets(true);
}

void TitleScreen::UpdateDisplay() {
    for (const std::shared_ptr<UiWidget>& widget : _entryWidgets) {
        // FindChildWidget may have left an entry empty, so each one is tested.
        if (widget) {
            widget->SetVisible(true);
        }
    }
    SetItemByName(EntryNames[static_cast<std::size_t>(_cursor)], true, true);
}

// A touch takes precedence, and keys are read only in an update without one. A touch that
// SelectByName does not accept as a choice just highlights and plays the cursor sound.
void TitleScreen::OnUpdate() {
    if (_highlightDelay > 0 && --_highlightDelay == 0) {
        SlotPanel().RefreshSlot(true, 0);
    }
    const std::string_view touched = InputManager::GetTouchedButtonName(0);
    if (!touched.empty()) {
        _idleFrames = 0;
        SetItemByName(touched, true, true);
        if (SelectByName(_cursor, EntryNames, touched)) {
            Decide();
        } else {
            PlaySe17();
        }
    } else {
        const int code = InputManager::GetInputCode();
        // Codes below 1 are not input and let the idle count run on.
        if (code >= 1) {
            _idleFrames = 0;
        }
        if (code == CommandCode::kConfirm) {
            Decide();
        } else if (MoveGridCursor(_cursor, code, 1, kEntryCount)) {
            SetItemByName(EntryNames[static_cast<std::size_t>(_cursor)], true, true);
            PlaySe17();
        }
    }
    if (GameMain::IsQuitDialogOpen()) {
        // An open quit dialog holds the count at 1, the value that an update with input also
        // leaves behind, so the full wait starts over once it closes.
        _idleFrames = 1;
    } else if (_idleFrames++ >= kIdleLimit) {
        // The comparison uses the count before it is raised: starting from 0, 901 quiet updates
        // pass and the 902nd closes the title.
        AudioManager::FadeOutBgm(kMusicFadeMilliseconds);
        Manager().BeginClose(MainState::Intro, false, true);
    }
}

void TitleScreen::Decide() {
    const EntryAction action = _entryActions[static_cast<std::size_t>(_cursor)];
    const auto open = [this](ScreenId id) {
        // An entry whose screen this build lacks is refused, rather than left to drop the request unheard.
        if (!Manager().Factory().CanBuild(id)) {
            PlaySe2();
            return;
        }
        PlaySe17();
        RequestScreen(id, false);
        Manager().SetFlags(true, false);
    };
    // An action that opens a screen returns from its case, even when the screen was refused, so
    // the lines after the switch are not for it.
    switch (action) {
        case EntryAction::NewGame:
            open(ScreenId::NewGameChoice);
            return;
        case EntryAction::Load:
            open(ScreenId::LoadList);
            return;
        case EntryAction::WebPage:
            open(ScreenId::OpenUrl);
            return;
        case EntryAction::Notice:
            open(ScreenId::Notice);
            return;
        case EntryAction::Pictures:
            open(ScreenId::PictureScroll);
            return;
        case EntryAction::StartOpening:
            break;
    }
    PlaySe17();
    Manager().BeginClose(MainState::Field, true, false);
    AudioManager::StopBgm();
    ProgressRecord& progress = GameMain::Progress();
    progress._members[0] = kNobody;
    progress._formationSlots[0] = kNobody;
    GameMain::SetVariable(VariableId::kMemberCount, 0);
    GameMain::StartOpeningScenario();
}

void RegisterTitleScreens(ScreenFactory& factory) {
    factory.Register<TitleScreen>({ScreenId::Title});
    // Decide asks the factory before opening an entry, so the pictures' screen is registered along
    // with the title that leads to it.
    factory.Register<PictureScrollScreen>({ScreenId::PictureScroll});
}

}  // namespace ember
