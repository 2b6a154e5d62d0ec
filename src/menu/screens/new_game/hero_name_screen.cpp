#include "menu/screens/new_game/hero_name_screen.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/game_main.h"
#include "core/util/utf8.h"
#include "data/progress/progress_record.h"
#include "input/input_manager.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "render/sprites/character_sprite.h"
#include "text/sources/text_util.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

constexpr int kPageAMessage = 112;
constexpr int kPageBMessage = 113;
constexpr int kDoneCommand = 21;
/// Figures stand in front of the menu's backdrop.
constexpr int kIconQueue = 5000;
/// How much the lit tile behind the current key reaches past the key on each axis, together.
constexpr float kKeyFrameMargin = 6.0f;

HeroNameScreen::KeyTable MakeTable(std::initializer_list<std::string_view> keys) {
    HeroNameScreen::KeyTable table{};
    int index = 0;
    for (const std::string_view key : keys) {
        table.at(static_cast<std::size_t>(index++)) = key;
    }
    return table;
}

/// The key that shows the pad mark, by page; it types a space.
constexpr int kSinglePadKey = 60;
constexpr int kKanaPadKey = 78;

/// A page as it types: the same keys, but the pad mark's key puts a space into the name.
HeroNameScreen::KeyTable Typing(HeroNameScreen::KeyTable page, int padKey, std::string_view space) {
    page.at(static_cast<std::size_t>(padKey)) = space;
    return page;
}

/// The second kana page is the first in the other script: each hiragana key moves by the distance between the two
/// blocks, a key of neither script keeps its sign, and two keys offer what only the second script has.
HeroNameScreen::KeyTable InOtherScript(const HeroNameScreen::KeyTable& first) {
    constexpr char32_t kFirstHiragana = U'\u3041';
    constexpr char32_t kLastHiragana = U'\u3096';
    constexpr char32_t kScriptDistance = U'\u30A1' - U'\u3041';
    constexpr std::array<std::pair<int, std::string_view>, 2> kOwnKeys{{{75, "ヴ"}, {kKanaPadKey, "ヵ"}}};
    HeroNameScreen::KeyTable second{};
    for (std::size_t key = 0; key < first.size(); ++key) {
        std::u32string characters = Utf8::Decode(first.at(key));
        for (char32_t& character : characters) {
            if (character >= kFirstHiragana && character <= kLastHiragana) {
                character += kScriptDistance;
            }
        }
        second.at(key) = Utf8::Encode(characters);
    }
    for (const auto& [key, sign] : kOwnKeys) {
        second.at(static_cast<std::size_t>(key)) = sign;
    }
    return second;
}

}  // namespace

// The single page: two alphabets side by side, the capitals in the left five columns and the small letters in the
// right five, each read row by row, so that Z and z close their own half; then a space (shown as the pad mark) and
// five signs. The message tags' brackets and braces are left out.
const HeroNameScreen::KeyTable HeroNameScreen::SinglePage = MakeTable({
    "A", "B", "C", "D", "E", "a", "b", "c", "d", "e",  //
    "F", "G", "H", "I", "J", "f", "g", "h", "i", "j",  //
    "K", "L", "M", "N", "O", "k", "l", "m", "n", "o",  //
    "P", "Q", "R", "S", "T", "p", "q", "r", "s", "t",  //
    "U", "V", "W", "X", "Y", "u", "v", "w", "x", "y",  //
    "Z", "",  "",  "",  "",  "z", "",  "",  "",  "",   //
    "_", "-", "'", ".", "!", "?", "",  "",  "",  "",   //
});

const HeroNameScreen::KeyTable HeroNameScreen::SingleInput = Typing(SinglePage, kSinglePadKey, " ");

// The first kana page: the plain kana by their rows of five, the five small vowels that names from abroad need
// (フェイ, ウォルト), the small ones of a glide beside the plain や, ゆ and よ, the voiced kana, and in the last row's
// right half, after the one empty cell, わ and ん that close the syllabary, the pad mark and the long mark. ぢ, づ and
// を, which names hardly use, give the small vowels their room.
const HeroNameScreen::KeyTable HeroNameScreen::PageA = MakeTable({
    "あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ",  //
    "さ", "し", "す", "せ", "そ", "た", "ち", "つ", "て", "と",  //
    "な", "に", "ぬ", "ね", "の", "は", "ひ", "ふ", "へ", "ほ",  //
    "ま", "み", "む", "め", "も", "ら", "り", "る", "れ", "ろ",  //
    "や", "ゆ", "よ", "ゃ", "ゅ", "ょ", "っ", "だ", "で", "ど",  //
    "が", "ぎ", "ぐ", "げ", "ご", "ざ", "じ", "ず", "ぜ", "ぞ",  //
    "ば", "び", "ぶ", "べ", "ぼ", "ぱ", "ぴ", "ぷ", "ぺ", "ぽ",  //
    "ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "",   "わ", "ん", "・", "ー",  //
});

const HeroNameScreen::KeyTable HeroNameScreen::InputA = Typing(PageA, kKanaPadKey, "　");

const HeroNameScreen::KeyTable HeroNameScreen::PageB = InOtherScript(PageA);

std::string HeroNameScreen::KeyName(int key) {
    return fmt::format("msg_system_none_{:02}_center", key + 1);
}

HeroNameScreen::HeroNameScreen(ScreenId id)
    : NewGameStepScreen(id), _name(GameMain::Progress()._heroName), _language(GameMain::Language()) {
    _prefabName = kPrefab;
    for (int key = 0; key < kKeyCount; ++key) {
        _touchNames.push_back(KeyName(key));
    }
    if (_language == LanguageSetting::kJapanese) {
        for (int column = 0; column < kColumns; ++column) {
            _touchNames.emplace_back(kPageKey);
        }
    }
    _clickInput = false;
}

const HeroNameScreen::KeyTable& HeroNameScreen::GetDisplayPage() const {
    if (GameMain::Language() != LanguageSetting::kJapanese) {
        return SinglePage;
    }
    return _pageB > 0 ? PageB : PageA;
}

const HeroNameScreen::KeyTable& HeroNameScreen::GetInputPage() const {
    if (GameMain::Language() != LanguageSetting::kJapanese) {
        return SingleInput;
    }
    return _pageB > 0 ? PageB : InputA;
}

std::string_view HeroNameScreen::PadMark() const {
    return _language == LanguageSetting::kJapanese ? PageA[kKanaPadKey] : SinglePage[kSinglePadKey];
}

void HeroNameScreen::OnOpen() {
    _cursor = 0;
    RefreshKeys();
    RefreshName();
    _hintMessage = 0;
    RefreshHint();
    if (const auto icon = FindChild<UiIconWidget>(kLeadIcon)) {
        icon->SetGraphicForMember(0);
        icon->SetSpriteFacing(Facing::kDown);
        icon->SetRenderQueue(kIconQueue);
    }
    if (const auto page = FindChildWidget(kPageKey)) {
        page->SetVisible(_language == LanguageSetting::kJapanese);
    }
    MarkKey(_cursor);
    SetCommandButtons(1, kDoneCommand, 3, true);
}

void HeroNameScreen::MarkKey(int position) {
    const std::string& name = _touchNames.at(static_cast<std::size_t>(position));
    SetItemByName(name, false, true);
    PlaceKeyFrame(name);
}

void HeroNameScreen::PlaceKeyFrame(std::string_view name) {
    const auto frame = FindChild<UiRectWidget>(kKeyFrame);
    if (!frame) {
        return;
    }
    const bool isKey = std::ranges::find(_touchNames, name) != _touchNames.end();
    const auto key = isKey ? FindChild<UiRectWidget>(name) : nullptr;
    frame->SetVisible(key != nullptr && key->IsVisible());
    if (key) {
        const engine::Vec3 at = key->GetLocalPosition();
        frame->SetRectCentred(at.x, at.y, key->GetWidth() + kKeyFrameMargin, key->GetHeight() + kKeyFrameMargin);
    }
}

void HeroNameScreen::RefreshKeys() {
    if (_language == LanguageSetting::kJapanese) {
        SetLabelMessageId(kPageKey, _pageB > 0 ? kPageBMessage : kPageAMessage);
    }
    const KeyTable& page = GetDisplayPage();
    for (int key = 0; key < kKeyCount; ++key) {
        const std::string_view text = page[static_cast<std::size_t>(key)];
        if (const auto label = FindChild<UiLabel>(KeyName(key))) {
            label->SetText(std::string(text));
        }
        InputManager::SetButtonEnabled(KeyName(key), !text.empty());
        _skipKeys[static_cast<std::size_t>(key)] = text.empty();
    }
}

std::string HeroNameScreen::GetShownName() const {
    std::string shown = _name;
    for (int length = Utf8::Length(_name); length < kMaxLength; ++length) {
        shown += PadMark();
    }
    return shown;
}

void HeroNameScreen::RefreshName() {
    if (const auto label = FindChild<UiLabel>(kNameLabel)) {
        label->SetText(GetShownName());
    }
}

void HeroNameScreen::RefreshHint() {
    const int message = AreTouchControlsOff() ? kKeysHintMessage : kButtonsHintMessage;
    if (message != _hintMessage) {
        _hintMessage = message;
        SetLabelMessageId(kHint, message);
    }
}

void HeroNameScreen::OnUpdate() {
    RefreshHint();
    HandleListCommands({
        .confirm = [this] { PressKey(); },
        .back = [this] { Erase(); },
        .close = [this] { ReturnToTitle(); },
        .other =
            [this](int code) {
                if (code == CommandCode::kStart) {
                    Confirm();
                    return;
                }
                const int count = static_cast<int>(_touchNames.size());
                const int before = _cursor;
                if (!MoveGridCursor(_cursor, code, kColumns, count,
                                    std::span(_skipKeys).first(static_cast<std::size_t>(count)))) {
                    return;
                }
                if (before >= kKeyCount && _cursor >= kKeyCount) {
                    _cursor = before;
                    return;
                }
                PlaySe17();
                MarkKey(_cursor);
            },
        .touch =
            [this](std::string_view name) {
                if (name == kDoneButton) {
                    Confirm();
                    return;
                }
                SetItemByName(name, false, true);
                PlaceKeyFrame(name);
                if (TouchEntry(_cursor, name)) {
                    PressKey();
                }
            },
        // The confirm button finishes the name; the confirm key types the key under the cursor, and a tap or a click
        // types only on a key.
        .confirmButtonCode = CommandCode::kStart,
        .clearTap = true,
    });
}

void HeroNameScreen::PressKey() {
    if (_cursor >= kKeyCount) {
        PlaySe10();
        _pageB = 1 - _pageB;
        RefreshKeys();
    } else if (Utf8::Length(_name) < kMaxLength) {
        PlaySe10();
        _name += GetInputPage()[static_cast<std::size_t>(_cursor)];
    } else {
        PlaySe2();
    }
    RefreshName();
}

void HeroNameScreen::Erase() {
    PlaySe6();
    if (_name.empty()) {
        RequestScreenObject(ScreenId::None);
        return;
    }
    _name = Utf8::Substring(_name, 0, Utf8::Length(_name) - 1);
    RefreshName();
}

void HeroNameScreen::Confirm() {
    if (_name.empty()) {
        PlaySe2();
        return;
    }
    PlaySe10();
    GameMain::Progress()._heroName = _name;
    RequestScreen(ScreenId::FirstSelection, false);
}

void HeroNameScreen::Decide() {
    PressKey();
}

void HeroNameScreen::Back() {
    Erase();
}

}  // namespace ember
