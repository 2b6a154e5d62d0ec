// The checks on menu prefabs, whose object names say which widget each becomes.

#include <fmt/format.h>

#include <set>
#include <span>

#include "content/builder.h"
#include "content/formats.h"
#include "content/texts.h"
#include "engine/scene/prefab.h"
#include "menu/screens/settings/options_widgets.h"
#include "text/sources/picture_paths.h"
#include "text/sources/text_spec.h"

namespace content {
namespace {

using ember::TextSourceKind;

// A spec with no key refers to nothing. A message whose index is 0 or kNoValue matches no branch
// below either, so it too passes without a reference.
void ReferToContent(Job& job, const ember::TextSpec& spec, const Location& where) {
    if (spec.key == ember::kNoValue) {
        return;
    }
    if (spec.kind == TextSourceKind::Message && spec.index != 0 && spec.index != ember::kNoValue) {
        ReferToMessage(job, static_cast<ember::MessageCategory>(spec.key), spec.index, where);
    } else if (spec.kind == TextSourceKind::Sprite) {
        job.Refer(kinds::kStreamingFile, ember::MenuPicturePath(spec.text), where);
    } else if (spec.kind == TextSourceKind::Button) {
        // One button stands for four files: its plain and its pressed picture, each in languages 0
        // and 1. All four are referred to, whichever language the game runs in.
        for (const int language : {0, 1}) {
            for (const std::string& picture : {spec.text, ember::PressedPictureName(spec.text)}) {
                job.Refer(kinds::kStreamingFile, ember::LocalizedPicturePath(picture, language), where);
            }
        }
    }
}

void CheckWidget(Job& job, const engine::PrefabNode& node, const Location& where, std::set<std::string>& names) {
    const ember::TextSpec spec = ember::ParseTextSpec(node.name);
    if (!spec.mistake.empty()) {
        throw ContentError(where, fmt::format("in the widget name '{}', {}", node.name, spec.mistake));
    }
    // Literal text leaves before the checks on names and size, so two literals may read the same
    // and need no size. It is also never added to `names`.
    if (spec.kind == TextSourceKind::Literal) {
        return;
    }
    // The set is shared by the whole tree, so a name repeated at another depth or under another
    // parent is refused as well.
    if (!names.insert(node.name).second) {
        throw ContentError(where, fmt::format("two widgets are named '{}'", node.name));
    }
    if (!node.size || node.size->x <= 0.0f || node.size->y <= 0.0f) {
        throw ContentError(where, fmt::format("the widget '{}' needs a size", node.name));
    }
    ReferToContent(job, spec, where);
}

// Checks the children of `parent` and then everything below them. The root that CheckMenuPrefab
// passes in is therefore never checked as a widget itself.
void CheckTree(Job& job, const engine::PrefabNode& parent, const std::string& file, std::set<std::string>& names) {
    for (const engine::PrefabNode& node : parent.children) {
        CheckWidget(job, node, {file, node.line}, names);
        CheckTree(job, node, file, names);
    }
}

/// The widgets that a screen finds by name, and so its prefab must hold: a prefab cut short would lose some.
struct NeededWidgets {
    std::string_view prefab;
    std::string_view screen;
    std::span<const std::string_view> names;
};

constexpr NeededWidgets kNeededWidgets[] = {{ember::kOptionsPrefab, "the options screen", ember::kOptionsEntryNames}};

void CheckMenuPrefab(Job& job, const std::string& file) {
    std::set<std::string> names;
    try {
        // The parsed prefab is a temporary that lasts until the end of this statement, so the
        // whole walk happens inside it. `names` holds copies of the names and outlives it.
        CheckTree(job, engine::Prefab::Parse(job.ReadText(file), file).GetRoot(), file, names);
    } catch (const engine::PrefabError&) {
        // The job that builds the prefab reports faults of its syntax.
        return;
    }
    for (const NeededWidgets& needed : kNeededWidgets) {
        if (NameUnder("prefabs/menu", file) != needed.prefab) {
            continue;
        }
        // Only names that CheckWidget accepted are in the set, so a needed name that is missing or
        // stands at the root is reported here.
        for (const std::string_view name : needed.names) {
            if (!names.contains(std::string(name))) {
                throw ContentError({file}, fmt::format("{} needs the widget '{}'", needed.screen, name));
            }
        }
    }
}

}  // namespace

void PlanMenuPrefabChecks(Builder& builder) {
    for (const std::string& file : builder.Folders().ListSources("prefabs/menu", ".prefab")) {
        // The lambda keeps its own copy of the path, so it does not depend on the list that this
        // loop walks.
        builder.Add(file + " (widgets)", [file](Job& job) { CheckMenuPrefab(job, file); });
    }
}

}  // namespace content
