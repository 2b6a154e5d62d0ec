#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"

namespace ember {

struct Caption {
    std::string text;
    float size = 30.0f;  ///< Points.
};

/// What the event scripts tell the captions, and how they learn that all are gone.
struct CaptionSettings {
    static CaptionSettings& Get();

    /// The script engine's caption table; none for a number without a text.
    std::function<std::optional<Caption>(int number)> findCaption;

    int scrollSpeed = 4;   ///< Pixels that a credit line rises in a frame.
    int lineSpacing = 40;  ///< Between credit lines that start together.
    int startScale = 16;   ///< Of a title card when its zoom begins.
    int zoomFrames = 30;
    int holdFrames = 60;
    int fadeFrames = 30;
    int runningCaptions = 0;  ///< The credit lines and title cards that exist.
};

/// One line of the credits. It rises until it has left the screen, and then destroys its object.
class CreditLine final : public engine::Behaviour {
public:
    /// Starts one line spacing lower for each caption that is running. An x of 0 centres the line.
    /// Creates nothing for a number without a text.
    static engine::Handle<CreditLine> Create(int x, int y, int captionNumber);

    CreditLine(int x, int y, Caption caption) : _x(x), _y(y), _caption(std::move(caption)) {}

    void Update() override;

    int GetX() const { return _x; }
    int GetY() const { return _y; }

private:
    int _x;
    int _y;
    Caption _caption;
};

struct TitleCardLine {
    int x = 0;  ///< 0 centres the line.
    int y = 0;
    int captionNumber = 0;
};

/// Lines that zoom in, stay and fade out. Then the card destroys its object.
class TitleCard final : public engine::Behaviour {
public:
    static engine::Handle<TitleCard> Create(std::vector<TitleCardLine> lines);

    explicit TitleCard(std::vector<TitleCardLine> lines) : _lines(std::move(lines)) {}

    void Update() override;

private:
    void DrawLines(float alpha) const;
    void DrawZoomed(float scale) const;

    std::vector<TitleCardLine> _lines;
    int _zoomCounter = 0;
    int _holdCounter = 0;
    int _fadeCounter = 0;
};

/// The touch row of one answer in a message window, in screen pixels.
struct TouchRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    /// Fills the row in white, to show where it lies.
    void Draw() const;
};

}  // namespace ember
