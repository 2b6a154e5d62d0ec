#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/scene/particle_system.h"

namespace engine {

/// What the root of an instance has after its name.
inline constexpr std::string_view kInstanceSuffix = " (copy)";

/// One object of a prefab. docs/content.md describes the text form.
struct PrefabNode {
    std::string name;
    int line = 0;  ///< In the text, for messages.
    Vec3 position{};
    Vec3 rotation{};  ///< Degrees.
    Vec3 scale{1.0f};
    bool active = true;
    int layer = 0;

    std::optional<Vec2> size;  ///< Gives a MeshRenderer with a quad of this size.
    int materialCount = 0;     ///< With none, the renderer draws nothing.
    std::string texture;       ///< A resource name.
    Color color = kWhite;
    int renderQueue = kDefaultRenderQueue;
    int sortingOrder = 0;
    bool additive = false;

    std::optional<ParticleSettings> particles;
    int maxParticles = 1000;

    std::vector<PrefabNode> children;
};

/// A fault in a prefab's text. The message reads "source:line: what is wrong".
class PrefabError : public std::runtime_error {
public:
    PrefabError(std::string_view sourceName, int faultyLine, std::string_view what);

    int line;
    std::string fault;  ///< The message without its place.
};

/// A tree of scene objects to make copies of.
class Prefab {
public:
    /// The named resource, given without its ".prefab"; empty when there is none. Throws PrefabError.
    static std::optional<Prefab> Load(std::string_view resourceName);

    /// `sourceName` is only for messages. Throws PrefabError.
    static Prefab Parse(std::string_view text, std::string_view sourceName = "prefab");

    const PrefabNode& GetRoot() const { return _root; }

    /// Builds the objects at the top of the scene and returns their root.
    SceneObjectHandle Instantiate() const;

private:
    PrefabNode _root;
};

}  // namespace engine
