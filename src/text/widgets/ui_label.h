#pragma once

#include <string>

#include "engine/math/color.h"
#include "render/screen_manager.h"
#include "text/sources/text_placeholder_expander.h"
#include "text/widgets/ui_widget.h"

namespace ember {

enum class LabelColor { Black = 0, White = 1, Grey = 2, Red = 3, Green = 4, Blue = 5, Yellow = 6, LightBlue = 7 };

/// A text that hangs from the top of its rectangle. A rectangle lower than the font makes the text smaller.
class UiLabel final : public UiRectWidget {
public:
    /// The x and y of `place` become the middle of the label.
    UiLabel(std::string objectName, std::string text, const engine::Rect& place = {-15.0f, -15.0f, 30.0f, 30.0f});
    UiLabel(TextPlaceholderExpander source, const engine::SceneObjectHandle& object);

    void Draw() override;
    void OnLayoutChanged() override;

    const std::string& GetText() const { return _source.text; }
    /// Leaves the source's kind as it is.
    void SetText(std::string text) { _source.text = std::move(text); }

    void SetMessage(MessageCategory category, int id);
    /// Does nothing unless the label shows a message.
    void SetMessageId(int id);

    /// Gauges and stats also set the colour: red when low or weakened, blue when not full, otherwise black.
    void SetValue(ValueKind kind, int index);
    /// These two do nothing unless the label shows a value.
    void SetValueKind(ValueKind kind);
    void SetValueIndex(int index);

    const TextPlaceholderExpander& GetTextSource() const { return _source; }
    void SetTextSource(TextPlaceholderExpander source) { _source = std::move(source); }
    void SetAlignment(TextAlign alignment) { _source.alignment = static_cast<int>(alignment); }
    TextAlign GetAlignment() const { return static_cast<TextAlign>(_source.alignment); }
    void SetDrawFlags(int flags) { _drawFlags = flags; }
    int GetDrawFlags() const { return _drawFlags; }

    /// The first three keep the alpha.
    void SetColor(int red, int green, int blue);
    void SetColorRgb(float red, float green, float blue);
    void SetColorByIndex(LabelColor color);
    void SetAlpha(float alpha) { _color.a = alpha; }
    engine::Color GetColor() const { return _color; }

    float GetTextScale() const { return _textScale; }
    /// Of the widest line, at the scale that the label's text is drawn with.
    float MeasureWidth() const;

    /// Breaks each line of the text that is wider than the label: after the last space that fits, or where the line
    /// has no space, as Japanese has none, between two characters by the Japanese rules (see the source).
    void WrapToWidth();

    /// Gives another label this one's size, place, text and alignment.
    void CopyLayoutTo(UiLabel& other) const;

private:
    float FittingTextScale() const;
    /// The label's text scale as drawing holds it, to no more than the language's text size.
    float DrawnTextScale() const;
    void UpdateValueColor();

    TextPlaceholderExpander _source;
    engine::Color _color = engine::kBlack;
    int _drawFlags = TextFlags::kShadow;
    float _textScale = 1.0f;
};

}  // namespace ember
