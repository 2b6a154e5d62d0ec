// Prefabs stay text: the builder only checks them.

#include "content/builder.h"
#include "content/formats.h"
#include "engine/scene/prefab.h"

namespace content {
namespace {

// Visits the node itself and then all below it, so the root's texture counts too. Each reference
// carries the line of its own node.
void ReferToPictures(Job& job, const std::string& file, const engine::PrefabNode& node) {
    if (!node.texture.empty()) {
        job.Refer(kinds::kTexture, node.texture, {file, node.line});
    }
    for (const engine::PrefabNode& child : node.children) {
        ReferToPictures(job, file, child);
    }
}

void BuildPrefab(Job& job, const std::string& file) {
    const std::string text = job.ReadText(file);
    try {
        ReferToPictures(job, file, engine::Prefab::Parse(text, file).GetRoot());
    } catch (const engine::PrefabError& error) {
        // Turns the parser's fault into a content error at its line. As this leaves the method, a
        // prefab that does not parse is never written.
        throw ContentError({file, error.line}, error.fault);
    }
    job.WriteResource(engine::ResourceKind::Prefab, NameUnder("prefabs", file), engine::AsBytes(text));
}

}  // namespace

void PlanPrefabs(Builder& builder) {
    builder.AddForEach("prefabs", ".prefab", BuildPrefab);
}

}  // namespace content
