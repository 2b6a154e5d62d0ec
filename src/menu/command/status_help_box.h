#pragma once

#include <string>
#include <string_view>

#include "text/windows/scrolling_lines.h"
#include "text/windows/window_frame.h"

namespace ember {

/// The one-line framed window at the top of the command list that names the row being shown. It never scrolls. Its
/// titles, like every other text of the game, are those of the language being played.
class StatusHelpBox {
public:
    static constexpr int kX = 190;
    static constexpr int kY = 40;
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 64;
    void Create();
    void Release();
    /// Only while visible; the text set since the last draw is shown from now on.
    void Draw();

    void SetVisible(bool visible);
    bool IsVisible() const { return _visible; }
    void SetText(std::string_view text) { _text = text; }
    /// The title of a page, or the name of the plan that `SetTitleRow` chose; empty for any other kind.
    void SetTitleKind(TitleKind kind);
    /// The name of that row of the category table, in the current language; empty for a row that does not exist.
    /// A page number above 0 follows the name, for a page that shares it with another.
    void SetTextFromTable(int index, int pageNumber = 0);
    void SetTitleRow(int row) { _titleRow = row; }

    const std::string& Text() const { return _text; }
    const std::string& PendingText() const { return _pendingText; }

private:
    std::string _text;
    std::string _pendingText;
    bool _visible = false;
    WindowFrame _frame;
    int _titleRow = 0;
};

}  // namespace ember
