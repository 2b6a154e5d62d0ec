#include "text/sources/text_placeholder_expander.h"

#include "core/game_main.h"
#include "data/characters/character_master_table.h"
#include "data/characters/character_record.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "minigame/management_game.h"
#include "text/sources/message_table.h"
#include "text/sources/value_kinds.h"

namespace ember {
namespace {

/// What stands in for a figure that the screen has still to fill in, and for one that does not exist.
constexpr const char* kUnsetText = "0";
constexpr const char* kUnknownText = "?";

constexpr int kSunbornKind = 1;
constexpr int kMoonbornKind = 2;
constexpr int kSunbornMessage = 151;
constexpr int kMoonbornMessage = 152;
constexpr int kOtherKindMessage = 153;

std::string TypeWord(int character) {
    const int kind = At(CharacterMasterTable::Rows, character)._kindBits;
    const int message =
        kind == kSunbornKind ? kSunbornMessage : (kind == kMoonbornKind ? kMoonbornMessage : kOtherKindMessage);
    return MessageTable::GetText(MessageCategory::System, message);
}

/// The figure of a value kind, or none for a kind that is not a figure.
std::optional<int> NumberOf(ValueKind kind, int index) {
    if (const std::optional<GaugeValue> gauge = GaugeOf(kind)) {
        const CharacterRecord& character = GameMain::Character(index);
        return gauge->isMaximum ? character.GaugeMax(gauge->position) : character.GaugeCurrent(gauge->position);
    }
    if (const std::optional<int> position = StatOf(kind)) {
        const auto stat = static_cast<float>(GameMain::Character(index).Stat(*position));
        return static_cast<int>(stat * MenuData::GetAccessoryFactor(index, static_cast<int>(kind)));
    }
    switch (kind) {
        case ValueKind::Points:
            return GameMain::Progress()._points;
        case ValueKind::BagCount:
            return GameMain::Progress()._bagCounts[index];
        case ValueKind::Defence:
        case ValueKind::MagicDefence: {
            int defence = 0;
            int magicDefence = 0;
            MenuData::GetEquipmentTotals(index, defence, magicDefence);
            return kind == ValueKind::Defence ? defence : magicDefence;
        }
        case ValueKind::Number:
        case ValueKind::Count:
            return index;
        default:
            return std::nullopt;
    }
}

}  // namespace

TextPlaceholderExpander TextPlaceholderExpander::Parse(std::string_view spec) {
    TextPlaceholderExpander source{ParseTextSpec(spec)};
    TextPlaceholderExpander first = source;
    first.index = 0;
    if (source.kind == TextSourceKind::Message) {
        // Through the same rule as a later change of id, so that a label of the hero shows the hero's name.
        source.text = source.ResolveMessage();
    } else if (source.kind == TextSourceKind::Value) {
        source.text = first.ResolveValue();
    } else if (source.kind == TextSourceKind::Counter) {
        source.text = first.ResolveCounter();
    } else if (source.partyPosition) {
        source.key = MenuData::GetPartyMemberInfo(*source.partyPosition - 1);
    }
    return source;
}

std::string TextPlaceholderExpander::ResolveMessage() const {
    if (kind != TextSourceKind::Message) {
        return {};
    }
    const auto category = static_cast<MessageCategory>(key);
    // Message 0 stands for the hero, and so does the message of whichever character leads: the hero may be any of
    // the eight, and is called by the name the player gave.
    if (category == MessageCategory::Character && index == 0) {
        return GameMain::Progress()._heroName;
    }
    if (category == MessageCategory::Character && index > 0) {
        return MenuData::GetCharacterName(index - 1);
    }
    return MessageTable::GetText(category, index);
}

std::string TextPlaceholderExpander::ResolveValue() const {
    if (kind != TextSourceKind::Value) {
        return {};
    }
    const auto value = static_cast<ValueKind>(key);
    if (const std::optional<int> figure = NumberOf(value, index)) {
        return std::to_string(*figure);
    }
    switch (value) {
        case ValueKind::Type:
            return TypeWord(index);
        case ValueKind::Slash:
            return "/";
        case ValueKind::Dash:
        case ValueKind::SecondDash:
            return "--";
        default:
            return value >= ValueKind::FirstZero && value <= ValueKind::LastZero ? kUnsetText : "";
    }
}

std::string TextPlaceholderExpander::ResolveCounter() const {
    const auto counter = static_cast<CounterKind>(key);
    if (kind != TextSourceKind::Counter || counter >= CounterKind::Unknown) {
        return kUnknownText;
    }
    switch (counter) {
        case CounterKind::Turn:
            return std::to_string(GameMain::Progress()._turnCount);
        case CounterKind::Assets:
            return std::to_string(ManagementGame::GetOwnedValueTotal());
        case CounterKind::Funds:
            return MenuData::FormatNumber(GameMain::Progress()._funds, false);
        default:
            return kUnsetText;
    }
}

}  // namespace ember
