/*
 * Sets up and draws two framed captions near the top of the battle's command pages. Both live the
 * same way: Create places a hidden frame, SetVisible switches the frame and the drawing together,
 * Draw returns at once while hidden, and Release destroys the frame. The header panel looks its
 * text up once, in Create. The caption window starts blank and gets its text through SetEntryText,
 * which has to come after Create because Create clears it.
 */
#include "menu/command/menu_caption_panels.h"

#include "core/util/checked.h"
#include "render/screen_manager.h"
#include "storage/named_tables.h"
#include "text/sources/message_table.h"
#include "text/sources/text_util.h"
#include "text/windows/window_layout.h"

namespace ember {
namespace {

constexpr int kFillQueue = 4000;
constexpr float kFillOpacity = 0.5F;
// Screen coordinates, not offsets: the text starts 20 right of and 15 below the panel's corner at
// (145, 5), so moving the panel means changing these too.
constexpr int kCaptionX = 165;
constexpr int kCaptionY = 20;
/// The notice that the battle allows no leaving.
constexpr int kNoticeMessage = 241;

}  // namespace

void MenuHeaderPanel::Create() {
    _frame.SetStyle(FrameStyle::Dusk);
    _frame.SetPosition(kX, kY);
    _frame.SetSize(kWidth, kHeight);
    _frame.SetVisible(false);
    _visible = false;
    _caption = MessageTable::GetText(MessageCategory::System, kNoticeMessage);
}

void MenuHeaderPanel::Release() {
    _frame.Destroy();
    _visible = false;
}

void MenuHeaderPanel::SetVisible(bool visible) {
    _visible = visible;
    _frame.SetVisible(visible);
}

void MenuHeaderPanel::Draw() {
    if (!_visible) {
        return;
    }
    _frame.Draw();
    ScreenManager::DrawText(_caption, kCaptionX, kCaptionY, kWindowTextColor, TextFlags::kAppend, TextAlign::Left, 1.0F,
                            TextAnchor::Top);
}

void MenuCaptionWindow::Create() {
    _frame.SetStyle(FrameStyle::Dusk);
    _frame.SetPosition(kX, kY);
    _frame.SetSize(kWidth, kHeight);
    _frame.SetVisible(false);
    _text.clear();
    _visible = false;
}

void MenuCaptionWindow::Release() {
    _frame.Destroy();
    _visible = false;
}

void MenuCaptionWindow::SetVisible(bool visible) {
    _visible = visible;
    _frame.SetVisible(visible);
}

void MenuCaptionWindow::Draw() {
    if (!_visible) {
        return;
    }
    ScreenManager::FillRect(kX, kY, kFillQueue, kWidth, kHeight - kFillShortfall, kFillOpacity);
    const bool english = IsEnglish();
    // Here the text follows the frame's corner: it starts at (170, 60) in English and at (175, 58)
    // otherwise.
    ScreenManager::DrawText(_text, kX + (english ? 15 : 20), kY + (english ? 20 : 18), kWindowTextColor,
                            TextFlags::kAppend, TextAlign::Left, 1.0F, TextAnchor::Top);
    _frame.Draw();
}

std::string MenuCaptionWindow::GetEntryName(int row) {
    const auto& formations = ListRegistry::Lists().formations;
    if (!HasIndex(formations, row)) {
        // Messages count from 1 and rows from 0, so row 0 without a table row reads message 1.
        return MessageTable::GetText(MessageCategory::Formation, row + 1);
    }
    const IdTextRow& entry = At(formations, row);
    // Heading and name are joined with nothing between them, so any space has to be in the table's
    // text.
    return IsEnglish() ? entry.col2 + entry.col4 : entry.col1 + entry.col3;
}

}  // namespace ember
