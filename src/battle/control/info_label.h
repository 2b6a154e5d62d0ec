#pragma once

#include <memory>
#include <string>

namespace ember {

class WindowFrame;

/// A framed line near the top of the battle screen that shows the battle's info text (`GameState::BattleText`), as
/// other parts of the battle set it. Without a text only the frame shows.
class InfoLabel {
public:
    InfoLabel();
    ~InfoLabel();
    InfoLabel(const InfoLabel&) = delete;
    InfoLabel& operator=(const InfoLabel&) = delete;

    /// Makes the frame and empties the text, the battle's included.
    void Init();
    void Release();
    /// Once a frame.
    void Draw();
    void SetText(const std::string& text) { _text = text; }
    void SetVisible(bool visible);

    const std::string& GetText() const { return _text; }
    bool IsVisible() const { return _labelVisible; }

private:
    std::string _text;
    bool _labelVisible = false;
    std::unique_ptr<WindowFrame> _frame;
    int _x = 0;
    int _y = 0;
    int _width = 0;
    int _height = 0;
};

}  // namespace ember
