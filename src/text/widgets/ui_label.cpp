#include "text/widgets/ui_label.h"

#include <algorithm>
#include <array>

#include "core/game_main.h"
#include "core/util/checked.h"
#include "core/util/parse.h"
#include "core/util/utf8.h"
#include "data/characters/character_record.h"
#include "menu/menu_data.h"
#include "render/screen_manager.h"
#include "text/sources/value_kinds.h"
#include "text/windows/window_layout.h"

namespace ember {
namespace {

/// By `LabelColor`.
constexpr std::array<engine::Color32, 8> kLabelColors{{
    {0, 0, 0},
    {255, 255, 255},
    {127, 127, 127},
    {255, 0, 0},
    {0, 255, 0},
    {0, 0, 255},
    {255, 255, 0},
    {93, 227, 247},
}};

/// Punctuation that closes what stands before it, small kana and the long-vowel mark: they belong at the end of a
/// line rather than at its start.
bool NeverStartsALine(char32_t character) {
    constexpr std::u32string_view kClosing =
        U"。、，．・：；？！）」』】〕〉》ー々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ,.:;!?)]}";
    return kClosing.find(character) != std::u32string_view::npos;
}

/// Brackets that open what follows them, and so never end a line.
bool NeverEndsALine(char32_t character) {
    constexpr std::u32string_view kOpening = U"「『（【〔〈《([{";
    return kOpening.find(character) != std::u32string_view::npos;
}

bool IsDigit(char32_t character) {
    return (character >= U'0' && character <= U'9') || (character >= U'０' && character <= U'９');
}

/// Marks after which a Japanese line breaks most naturally, as English breaks at a space.
bool EndsAPhrase(char32_t character) {
    return character == U'、' || character == U'。' || character == U'！' || character == U'？';
}

/// How many characters of `line` stay on it when `overflow`, the character after them, does not fit. A closing mark
/// takes the character before it along, an opening bracket goes with what it opens and a run of digits is not cut.
/// A break after a phrase's mark in the line's second half comes first. When no rule can be met, the line breaks
/// where it overflowed.
std::size_t JapaneseBreak(const std::u32string& line, char32_t overflow) {
    const auto startsNext = [&](std::size_t at) { return at < line.size() ? line[at] : overflow; };
    const auto allowed = [&](std::size_t at) {
        const char32_t after = startsNext(at);
        return at > 0 && !NeverStartsALine(after) && !NeverEndsALine(line[at - 1]) &&
               !(IsDigit(line[at - 1]) && IsDigit(after));
    };
    for (std::size_t at = line.size(); at > (line.size() + 1) / 2; --at) {
        if (EndsAPhrase(line[at - 1]) && allowed(at)) {
            return at;
        }
    }
    for (std::size_t at = line.size(); at > 0; --at) {
        if (allowed(at)) {
            return at;
        }
    }
    return line.size();
}

constexpr int kFullPercent = 100;
constexpr int kLowPercent = 25;

LabelColor GaugeColor(int current, int maximum) {
    if (maximum < 1) {
        return LabelColor::Black;
    }
    const auto percent = static_cast<int>(static_cast<float>(current) / static_cast<float>(maximum) * kFullPercent);
    if (percent == kFullPercent) {
        return LabelColor::Black;
    }
    return percent <= kLowPercent ? LabelColor::Red : LabelColor::Blue;
}

}  // namespace

UiLabel::UiLabel(std::string objectName, std::string text, const engine::Rect& place)
    : UiRectWidget(UiWidgetKind::Label, std::move(objectName), {place.width, place.height}) {
    _source.text = std::move(text);
    SetLocalPosition(place.x, place.y, 0.0f);
}

UiLabel::UiLabel(TextPlaceholderExpander source, const engine::SceneObjectHandle& object)
    : UiRectWidget(object, UiWidgetKind::Label), _source(std::move(source)) {
    OnLayoutChanged();
}

void UiLabel::Draw() {
    if (!IsVisible()) {
        return;
    }
    const auto alignment = static_cast<TextAlign>(_source.alignment);
    float anchorX = _rect.x;
    if (alignment == TextAlign::Right || alignment == TextAlign::Block) {
        anchorX = _rect.MaxX();
    } else if (alignment == TextAlign::Centre) {
        anchorX = GetPosition().x;
    }
    ScreenManager::DrawText(_source.text, static_cast<int>(anchorX + kScreenCentreX),
                            static_cast<int>(kScreenCentreY - _rect.MaxY()), engine::ToColor32(_color), _drawFlags,
                            alignment, _textScale);
}

void UiLabel::OnLayoutChanged() {
    _textScale = FittingTextScale();
    UpdateRect();
}

void UiLabel::SetMessage(MessageCategory category, int id) {
    _source.kind = TextSourceKind::Message;
    _source.key = static_cast<int>(category);
    SetMessageId(id);
}

void UiLabel::SetMessageId(int id) {
    if (_source.kind == TextSourceKind::Message) {
        _source.index = id;
        _source.text = _source.ResolveMessage();
    }
}

void UiLabel::SetValue(ValueKind kind, int index) {
    _source.kind = TextSourceKind::Value;
    _source.key = static_cast<int>(kind);
    _source.index = index;
    _source.text = _source.ResolveValue();
    UpdateValueColor();
}

void UiLabel::SetValueKind(ValueKind kind) {
    if (_source.kind == TextSourceKind::Value) {
        SetValue(kind, _source.index);
    }
}

void UiLabel::SetValueIndex(int index) {
    if (_source.kind == TextSourceKind::Value) {
        SetValue(static_cast<ValueKind>(_source.key), index);
    }
}

void UiLabel::SetColor(int red, int green, int blue) {
    const engine::Color color = engine::ToColor({red, green, blue});
    SetColorRgb(color.r, color.g, color.b);
}

void UiLabel::SetColorRgb(float red, float green, float blue) {
    _color = {red, green, blue, _color.a};
}

void UiLabel::SetColorByIndex(LabelColor color) {
    if (const auto index = static_cast<int>(color); HasIndex(kLabelColors, index)) {
        const engine::Color32 chosen = kLabelColors.at(index);
        SetColor(chosen.r, chosen.g, chosen.b);
    }
}

float UiLabel::MeasureWidth() const {
    int widest = 0;
    for (const std::string& line : Split(_source.text, '\n')) {
        widest = std::max(widest, ScreenManager::MeasureTextTight(line));
    }
    return DrawnTextScale() * static_cast<float>(widest);
}

void UiLabel::WrapToWidth() {
    const float scale = DrawnTextScale();
    const float width = GetWidth();
    if (scale <= 0.0f || width <= 0.0f) {
        return;
    }
    const auto fits = [&](const std::string& line) {
        return scale * static_cast<float>(ScreenManager::MeasureTextTight(line)) <= width;
    };
    std::string wrapped;
    for (const std::string& source : Split(_source.text, '\n')) {
        if (!wrapped.empty()) {
            wrapped += '\n';
        }
        std::string line;
        std::string_view rest = source;
        while (!rest.empty()) {
            const char32_t character = Utf8::Next(rest);
            std::string longer = line;
            Utf8::Append(longer, character);
            if (line.empty() || fits(longer)) {
                line = std::move(longer);
                continue;
            }
            // The character that did not fit starts the next line, unless a space lets the break fall between
            // words; the space at the break is dropped.
            std::string next = longer.substr(line.size());
            const std::size_t space = line.rfind(' ');
            if (character == U' ') {
                next.clear();
            } else if (space != std::string::npos && space > 0) {
                next = line.substr(space + 1) + next;
                line.resize(space);
            } else {
                const std::u32string characters = Utf8::Decode(line);
                const std::size_t kept = JapaneseBreak(characters, character);
                next = Utf8::Encode(std::u32string_view(characters).substr(kept)) + next;
                line = Utf8::Encode(std::u32string_view(characters).substr(0, kept));
            }
            wrapped += line;
            wrapped += '\n';
            line = std::move(next);
        }
        wrapped += line;
    }
    _source.text = std::move(wrapped);
}

void UiLabel::CopyLayoutTo(UiLabel& other) const {
    const engine::Vec3 position = GetLocalPosition();
    const engine::Vec3 scale = GetLocalScale();
    other._baseSize = _baseSize;
    other.SetLocalPosition(position.x, position.y, position.z);
    other.SetLocalScale(scale.x, scale.y, scale.z);
    other._source.text = _source.text;
    other._source.alignment = _source.alignment;
}

float UiLabel::FittingTextScale() const {
    return std::min(GetHeight() / static_cast<float>(ScreenManager::GetFontSize()), 1.0f);
}

float UiLabel::DrawnTextScale() const {
    return std::min(_textScale, ScreenManager::TextBaseSize / static_cast<float>(ScreenManager::GetFontSize()));
}

void UiLabel::UpdateValueColor() {
    const auto kind = static_cast<ValueKind>(_source.key);
    const std::optional<GaugeValue> gauge = GaugeOf(kind);
    if (gauge && !gauge->isMaximum && kind != ValueKind::Hp) {
        const CharacterRecord& character = GameMain::Character(_source.index);
        SetColorByIndex(GaugeColor(character.GaugeCurrent(gauge->position), character.GaugeMax(gauge->position)));
    } else if (StatOf(kind)) {
        // A stat that its gear does not weigh keeps the colour it was given.
        if (const float factor = MenuData::GetAccessoryFactor(_source.index, static_cast<int>(kind)); factor > 0.0f) {
            SetColorByIndex(factor < 1.0f ? LabelColor::Red : LabelColor::Black);
        }
    }
}

}  // namespace ember
