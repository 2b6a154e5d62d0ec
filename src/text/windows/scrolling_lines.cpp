/*
 * Draws two single-line windows whose text slides left when it is too wide. Each Draw measures the
 * text and lets LineScroll advance an offset that is subtracted from the x of the text. The fill
 * limits where the text shows, so it can leave on the left and come back from the right. The
 * offset outlives a change of text unless it is reset.
 */
#include "text/windows/scrolling_lines.h"

#include "core/game_main.h"
#include "core/util/checked.h"
#include "data/progress/progress_record.h"
#include "render/screen_manager.h"
#include "storage/named_tables.h"
#include "text/sources/message_table.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

constexpr int kScrollDelay = 30;

constexpr WindowRect kHelpFrame{154, 460, 657, 64};
constexpr WindowRect kHelpFill{160, 462, 646, 55};
constexpr int kHelpTextX = 175;
constexpr int kHelpTextY = 475;
constexpr int kHelpTextRoom = 640;

constexpr WindowRect kTitleFrame{190, 40, 300, 64};
constexpr WindowRect kTitleFill{kTitleFrame.x + 8, kTitleFrame.y + 6, kTitleFrame.width - 16, kTitleFrame.height - 12};
constexpr int kFirstPageTitleMessage = 1607;

// Row 0 supplies the leading words for every plan, and the chosen row supplies the rest.
std::string PlanTitle(int row) {
    const std::vector<MessageRow>& plans = ListRegistry::Lists().plans;
    const MessageRow& first = At(plans, 0);
    const MessageRow& plan = At(plans, row);
    return IsEnglish() ? first.title1 + plan.col2 : first.title0 + plan.col1;
}

}  // namespace

void LineScroll::Advance(int textWidth, int speed, int restartOffset) {
    // The first 30 calls only count and the 31st moves the text. The counter is not reset when the
    // text comes round, so there is no second wait.
    if (++counter > kScrollDelay) {
        offset += speed;
    }
    if (offset > textWidth) {
        // A help text 700 wide goes to offset 701 and then to -640. That puts it at x 815, right
        // of the fill's edge at 806, and it slides in from there.
        offset = restartOffset;
    }
}

void HelpLineWindow::Init() {
    _frame.SetStyle(FrameStyle::Dusk);
    _frame.SetRect(kHelpFrame);
    _text.clear();
    ResetScroll();
    _visible = true;
}

void HelpLineWindow::Draw() {
    if (!_visible) {
        return;
    }
    _frame.Draw();
    DrawWindowFill(kHelpFill);
    DrawWindowLine(_text, kHelpTextX - _scroll.offset, kHelpTextY);
    // A text that fits is not advanced but is still drawn at the offset left over, so call
    // ResetScroll before showing one after a long text.
    if (const int width = ScreenManager::MeasureText(_text); width > kHelpTextRoom) {
        _scroll.Advance(width, 1, -kHelpTextRoom);
    }
}

void ScrollingTextWindow::Create() {
    _frame.SetStyle(FrameStyle::Dusk);
    _frame.SetRect(kTitleFrame);
    // The queue is set on the loaded pieces, so this has to follow SetStyle.
    _frame.SetRenderQueue(RenderQueue::kWindowFill);
    _text.clear();
    _scroll = {};
    SetVisible(true);
}

void ScrollingTextWindow::Draw(bool scroll) {
    if (!_visible) {
        return;
    }
    const int width = ScreenManager::MeasureText(_text);
    if (!scroll) {
        // Only the offset goes back; the counter stays, so a delay that has already passed is not
        // waited for again.
        _scroll.offset = 0;
    } else if (width > kTitleFrame.width) {
        _scroll.Advance(width, GameMain::Progress()._optionFlag1 ? 1 : 2, -kTitleFrame.width);
    }
    DrawWindowFill(kTitleFill);
    const int x = kTitleFrame.x + (IsEnglish() ? 15 : 20) - _scroll.offset;
    const int y = kTitleFrame.y + (IsEnglish() ? 20 : 18);
    ScreenManager::DrawText(_text, x, y, kWindowTextColor, TextFlags::kMasked, TextAlign::Left, 1.0f);
    _frame.Draw();
}

void ScrollingTextWindow::SetVisible(bool visible) {
    _visible = visible;
    _frame.SetVisible(visible);
}

void ScrollingTextWindow::SetTitleKind(TitleKind kind) {
    // The comparison relies on the page kinds being consecutive from 0: they take messages 1607,
    // 1608 and 1609.
    if (kind >= TitleKind::ActionPage && kind <= TitleKind::SpecialPage) {
        _text = MessageTable::GetText(MessageCategory::System, kFirstPageTitleMessage + static_cast<int>(kind));
        _scroll = {};
    } else {
        // The scroll is kept here, and a kind that is neither a page nor Plan gives an empty
        // title.
        _text = kind == TitleKind::Plan ? PlanTitle(_titleRow) : std::string();
    }
}

void ScrollingTextWindow::SetTextFromTable(int index) {
    const CatalogRow& row = At(ListRegistry::Lists().categories, index);
    _text = IsEnglish() ? row.name1 : row.name0;
}

}  // namespace ember
