#pragma once

#include <deque>
#include <limits>
#include <string>
#include <string_view>

#include "text/windows/window_frame.h"

namespace ember {

struct MessageBoxPause {
    int position = 0;  ///< How many characters are showing when it starts.
    int frames = 0;
};

/// The typewriter box of battles and staged scenes. Build it with `Create`, `AppendText` and `QueueStep`, size it
/// with `Restart`, then `Start` it and call `Update` every frame until `IsFinished`.
class MessageBoxWindow {
public:
    /// With `SetKeepOpen`, a pause of this length waits for the player.
    static constexpr int kUntilInput = std::numeric_limits<int>::max();

    /// An empty box that is not yet active.
    void Create();
    /// An active box in the middle of the screen, which shows the whole text at once.
    void Init(std::string text);
    void Destroy() { _frame.Destroy(); }

    void AppendText(std::string_view text) { _text += text; }
    void SetText(std::string text);
    /// Queues a pause at the present end of the text. Only the first queued pause is watched, and only for the very
    /// character that was just shown: one at position 0, or at the position of the one before, blocks all the rest.
    void QueueStep(int frames);
    /// Waits for the player once: at the first endless pause, or else at the end of the text.
    void SetKeepOpen(bool keepOpen) { _keepOpen = keepOpen; }
    /// The endless pause takes the player's input only once it has stood for so many frames, so that a key still
    /// held from before cannot close the words unread.
    void SetLeastWait(int frames) { _leastWait = frames; }
    /// Sizes the box to its text, types it a character a frame, and adds the closing pause.
    void Restart(bool padded = false);

    /// A negative coordinate centres the box.
    void SetPosition(int x, int y);
    /// A size of 0 or less is measured from the text. In English the width always is, and `padded` widens it a little.
    void AutoSize(int width, int height, bool padded);

    void Start();
    /// Advances and draws the box.
    void Update();
    bool IsFinished() const { return _state == State::Done; }
    bool IsIdle() const { return _state == State::Done || _state == State::Idle; }

    void ShowAll();
    /// Hides only the frame.
    void Hide() { _frame.SetVisible(false); }
    bool IsFrameShown() const { return _frame.IsVisible(); }
    void SetCharInterval(int frames) { _charInterval = frames; }
    void SetActive(bool active) { _active = active; }

    const std::string& GetText() const { return _text; }
    const WindowRect& GetRect() const { return _rect; }
    int GetShownCount() const { return _shown; }
    int GetLongestLineLength() const { return LongestLineLength(_text); }
    int GetLineCount() const { return CountLines(_text); }
    int GetTextWidth() const { return WidestLineWidth(_text); }
    int GetTextHeight() const { return GetLineCount() * TextUnit(); }

private:
    enum class State { Idle, Typing, Pausing, Done };

    void StepTyping();
    void StepPausing();
    /// False while the box must still wait for the player.
    bool TakeAwaitedInput();
    void Draw();

    WindowRect _rect;
    WindowFrame _frame;
    std::string _text;
    int _shown = 0;
    int _charInterval = 0;
    int _countdown = 0;  ///< Frames until the next character.
    bool _active = false;
    State _state = State::Idle;
    std::deque<MessageBoxPause> _pauses;
    int _pauseLength = 0;
    int _pauseCounter = 0;
    bool _keepOpen = false;
    int _leastWait = 0;
};

}  // namespace ember
