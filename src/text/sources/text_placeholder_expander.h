#pragma once

#include <string>
#include <string_view>

#include "text/sources/text_spec.h"

namespace ember {

/// Where a widget's text comes from, and that text as it was last resolved. Nothing watches the game's values: a
/// changed one shows only once the source is resolved again.
class TextPlaceholderExpander : public TextSpec {
public:
    /// Reads a widget's name and fetches its text. Values and counters are resolved for index 0, whatever argument
    /// the name gives; the label's setters resolve them for their own.
    static TextPlaceholderExpander Parse(std::string_view spec);

    /// Empty for a source of another kind. Character 0 of the messages stands for the hero's name.
    std::string ResolveMessage() const;
    /// Empty for a source of another kind.
    std::string ResolveValue() const;
    /// A question mark for a source of another kind.
    std::string ResolveCounter() const;
};

}  // namespace ember
