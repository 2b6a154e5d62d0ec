/*
 * Draws the strip that describes the entry under the cursor and slides a text that is too wide for
 * it. Descriptions are looked up by row in the named tables, in the current language, and stored
 * as the wanted text. Drawing compares that text with the one last drawn, restarts the slide on a
 * change, and moves it on by one step per drawn frame, so a hidden strip does not slide.
 */
#include "menu/command/menu_help_line.h"

#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/progress/progress_record.h"
#include "render/screen_manager.h"
#include "storage/named_tables.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

constexpr MenuHelpLine::Layout kPartyLayout{158, 462, 170, TextFlags::kMasked};
constexpr MenuHelpLine::Layout kMemberLayout{160, 460, 175, TextFlags::kShadow | TextFlags::kMasked};
constexpr int kFillWidth = 635;
constexpr int kFillHeight = 55;
constexpr int kFillQueue = 4000;
constexpr float kFillOpacity = 0.5F;
constexpr int kTextY = 475;
constexpr engine::Color32 kWhite{255, 255, 255, 255};
/// The special command describes itself by the row of the run command, whatever entry asks.
constexpr int kSpecialActionRow = 258;

const std::string& InLanguage(const std::string& japanese, const std::string& english) {
    return IsEnglish() ? english : japanese;
}

// Calls `pick` only for a row that exists, so the lambdas below read their row without a check.
template <typename Rows, typename Pick>
std::string RowText(const Rows& rows, int index, Pick pick) {
    return HasIndex(rows, index) ? pick(At(rows, index)) : std::string();
}

}  // namespace

MenuHelpLine::MenuHelpLine() : _layout(kPartyLayout) {}

StatusHelpLine::StatusHelpLine() : MenuHelpLine(kMemberLayout) {}

void MenuHelpLine::Create() {
    _frame.SetStyle(FrameStyle::Dusk);
    _frame.SetPosition(kX, kY);
    _frame.SetSize(kWidth, kHeight);
    _frame.SetVisible(true);
    // Clearing `_text` leaves `_lastText` alone. If the strip reopens on the text it last drew,
    // `DrawLine` sees no change, so the scroll and the frame count must be set back here.
    _text.clear();
    _scroll = 0;
    _framesShown = 0;
    _visible = true;
}

void MenuHelpLine::Release() {
    _frame.Destroy();
    _visible = false;
}

void MenuHelpLine::SetVisible(bool visible) {
    _visible = visible;
    _frame.SetVisible(visible);
}

void MenuHelpLine::SetActionText(int action) {
    _text = GetActionDescription(action);
}

std::string MenuHelpLine::GetActionDescription(int action) {
    return RowText(ListRegistry::Lists().actions, action,
                   [](const CodedTextRow& row) { return InLanguage(row.info0, row.info1); });
}

std::string MenuHelpLine::GetHelpText(Kind kind, int index) {
    const NamedTableRows& lists = ListRegistry::Lists();
    switch (kind) {
        case Kind::PartyAction:
            return RowText(lists.partyActions, index,
                           [](const TripleIdRow& row) { return InLanguage(row.col3, row.col4); });
        case Kind::PartyItem:
            return RowText(lists.partyItems, index,
                           [](const IdTextValueRow& row) { return InLanguage(row.info0, row.info1); });
        case Kind::Formation:
            return RowText(lists.formations, index,
                           [](const IdTextRow& row) { return InLanguage(row.col5, row.col6); });
        case Kind::Order:
            return RowText(lists.plans, index, [](const MessageRow& row) { return InLanguage(row.col3, row.col4); });
        case Kind::Special:
            return GetActionDescription(kSpecialActionRow);
    }
    return {};
}

void MenuHelpLine::Draw() {
    if (!_visible) {
        return;
    }
    DrawLine();
    _frame.Draw();
}

void MenuHelpLine::DrawLine() {
    // The command page sets its text anew in every frame it draws. Comparing the contents keeps
    // that from restarting the slide each time.
    if (_text != _lastText) {
        _currentText = _text;
        _lastText = _text;
        _scroll = 0;
        _framesShown = 0;
    }
    ScreenManager::FillRect(_layout.fillX, _layout.fillY, kFillQueue, kFillWidth, kFillHeight, kFillOpacity);
    ScreenManager::DrawTextLine(_currentText, _layout.textX - _scroll, kTextY, kWhite, _layout.textFlags);
    const int width = ScreenManager::MeasureText(_currentText);
    if (width <= kStillWidth) {
        return;
    }
    ++_framesShown;
    // `_framesShown` is not set back when the text returns from the right, so the pause happens
    // once per text: the slide starts in frame 31 and then runs on without stopping.
    if (_framesShown > kPauseFrames) {
        _scroll += GameMain::Progress()._optionFlag1 ? 1 : 2;
    }
    if (width < _scroll) {
        // A 700 pixel text jumps once the scroll passes 700. It is then drawn at 170 + 640 = 810
        // in the party's layout, just past the frame's right edge at 155 + 650 = 805.
        _scroll = kReturnScroll;
    }
}

}  // namespace ember
