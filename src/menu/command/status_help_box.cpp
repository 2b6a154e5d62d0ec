/*
 * Draws a framed title line whose text is prepared ahead of time. The setters for page titles,
 * plans and category names build a pending text from the message and list tables, and Draw takes
 * it over while the box is visible. The language is read when a title is set, so a title already
 * pending keeps its wording until it is set again. Create must run before the box can show, and
 * Release gives up the frame.
 */
#include "menu/command/status_help_box.h"

#include <algorithm>

#include "core/util/checked.h"
#include "render/screen_manager.h"
#include "storage/named_tables.h"
#include "text/sources/message_table.h"
#include "text/sources/text_util.h"

namespace ember {
namespace {

constexpr int kFillQueue = 4000;
constexpr float kFillOpacity = 0.5F;
constexpr engine::Color32 kWhite{255, 255, 255, 255};
// Added to the value of the title kind, so the messages must lie in the same order as the kinds: a
// page kind of value 2 reads message 1609.
constexpr int kFirstPageTitleMessage = 1607;

}  // namespace

void StatusHelpBox::Create() {
    _frame.SetStyle(FrameStyle::Dusk);
    _frame.SetPosition(kX, kY);
    _frame.SetSize(std::max(kWidth, WindowFrame::kMinimumSize), std::max(kHeight, WindowFrame::kMinimumSize));
    _frame.SetVisible(true);
    _text.clear();
    _pendingText.clear();
    _visible = true;
}

void StatusHelpBox::Release() {
    _frame.Destroy();
}

void StatusHelpBox::SetVisible(bool visible) {
    _visible = visible;
    _frame.SetVisible(visible);
}

// Clearing first means that an unknown kind or a missing plan row leaves an empty title instead of
// the previous one.
void StatusHelpBox::SetTitleKind(TitleKind kind) {
    _pendingText.clear();
    if (kind >= TitleKind::ActionPage && kind <= TitleKind::SpecialPage) {
        _pendingText = MessageTable::GetText(MessageCategory::System, kFirstPageTitleMessage + static_cast<int>(kind));
        return;
    }
    if (kind != TitleKind::Plan) {
        return;
    }
    const auto& plans = ListRegistry::Lists().plans;
    // A plan's title joins the heading in row 0 with the name in the chosen row; for row 3 that is
    // the text of row 0 followed by that of row 3. `_titleRow` is read here, so SetTitleRow has to
    // be called before SetTitleKind.
    if (HasIndex(plans, 0) && HasIndex(plans, _titleRow)) {
        const MessageRow& heading = At(plans, 0);
        const MessageRow& plan = At(plans, _titleRow);
        _pendingText = IsEnglish() ? heading.title1 + plan.col2 : heading.title0 + plan.col1;
    }
}

void StatusHelpBox::SetTextFromTable(int index, int pageNumber) {
    const auto& categories = ListRegistry::Lists().categories;
    if (!HasIndex(categories, index)) {
        _pendingText.clear();
        return;
    }
    const CatalogRow& row = At(categories, index);
    const bool english = IsEnglish();
    _pendingText = english ? row.name1 : row.name0;
    if (pageNumber > 0) {
        // Brackets of the language's own width around the number.
        _pendingText += english ? " (" + std::to_string(pageNumber) + ")" : "（" + std::to_string(pageNumber) + "）";
    }
}

void StatusHelpBox::Draw() {
    if (!_visible) {
        return;
    }
    // A hidden box returns before this line, so its pending text waits and appears at the first
    // draw after it is shown.
    _text = _pendingText;
    ScreenManager::FillRect(kX, kY, kFillQueue, kWidth, kHeight - 6, kFillOpacity);
    const bool english = IsEnglish();
    ScreenManager::DrawText(_text, kX + (english ? 15 : 20), kY + (english ? 20 : 18), kWhite, TextFlags::kAppend,
                            TextAlign::Left, 1.0F, TextAnchor::Middle);
    _frame.Draw();
}

}  // namespace ember
