// Looking up the scene commands' names.

#include "script/scene/scene_command_names.h"

#include <unordered_map>

#include "core/util/data_error.h"

namespace ember {
namespace {

// Translates scene command names to commands and back through two tables, each built from
// SceneCommandNames on first use and kept from then on. The tables hold views of the name texts,
// so that data must live as long as they do. The remaining functions classify a command and cut
// the carried command's name out of a conditional one.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

/// The table is built with its final size, and a name that occurs twice is a mistake in the name data.
std::unordered_map<std::string_view, SceneCommand, NameHash, std::equal_to<>> BuildLookup() {
    std::unordered_map<std::string_view, SceneCommand, NameHash, std::equal_to<>> lookup;
    lookup.reserve(kSceneCommandNameCount);
    for (const SceneCommandName& name : SceneCommandNames()) {
        if (!lookup.emplace(name.text, name.command).second) {
            throw DataError("the scene command name " + std::string(name.text) + " is given twice");
        }
    }
    return lookup;
}

std::array<std::string_view, kSceneCommandCount> BuildTexts() {
    std::array<std::string_view, kSceneCommandCount> texts{};
    std::array<bool, kSceneCommandCount> seen{};
    for (const SceneCommandName& name : SceneCommandNames()) {
        const auto index = static_cast<std::size_t>(name.command);
        // The empty name of `Nop` comes first; its written name is the other.
        if (!seen[index] || texts[index].empty()) {
            // A later synonym does not get here, because the command is already seen and its text
            // is not empty.
            texts[index] = name.text;
            seen[index] = true;
        }
    }
    return texts;
}

}  // namespace

std::optional<SceneCommand> FindSceneCommand(std::string_view name) {
    static const auto lookup = BuildLookup();
    const auto found = lookup.find(name);
    if (found == lookup.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string_view SceneCommandText(SceneCommand command) {
    static const auto texts = BuildTexts();
    const auto index = static_cast<std::size_t>(command);
    // A negative value becomes a huge index in the cast, so this one test catches both ends.
    if (index >= texts.size()) {
        throw DataError("there is no scene command " + std::to_string(index));
    }
    return texts[index];
}

bool IsConditionalCommand(SceneCommand command) {
    // Relies on the conditional commands standing together in the enumeration: a command inserted
    // between these two would count as conditional.
    return command >= SceneCommand::IfHitUntagged && command <= SceneCommand::IfHitNoDodge;
}

std::string_view InnerCommandName(SceneCommand command, std::string_view name) {
    // For IfHitUntagged_HitShakeAll one separator is skipped, at index 13, so the result starts at
    // 14 and, with no further separator, runs to the end: HitShakeAll. IfTargetUntagged has one
    // more field in front of the carried name.
    const int skipped = command == SceneCommand::IfTargetUntagged ? 2 : 1;
    std::size_t start = 0;
    for (int i = 0; i < skipped; ++i) {
        const std::size_t separator = name.find(kFieldSeparator, start);
        if (separator == std::string_view::npos) {
            return {};
        }
        start = separator + 1;
    }
    const std::size_t end = name.find(kFieldSeparator, start);
    return name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace ember
