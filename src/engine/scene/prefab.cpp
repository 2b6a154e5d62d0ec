/*
 * Turns a parsed prefab into live scene objects. Instantiate walks the node tree through Build,
 * which makes one object per node, gives it particles or a renderer, and then recurses into the
 * children. The nodes are only read, so one prefab can be instantiated many times.
 */
#include "engine/scene/prefab.h"

#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/platform/errors.h"
#include "engine/platform/resources.h"
#include "engine/scene/mesh_renderer.h"
#include "engine/scene/scene_object.h"

namespace engine {
namespace {

void ApplyMaterialSettings(const PrefabNode& node, Material& material) {
    material.color = node.color;
    material.renderQueue = node.renderQueue;
    material.state.depthWrite = false;
    if (node.additive) {
        material.state.destinationBlend = BlendFactor::One;
    }
    if (!node.texture.empty()) {
        material.mainTexture = Texture::Load(node.texture);
        // A missing picture is reported and the build goes on without it.
        if (!material.mainTexture) {
            ReportError("a prefab names the picture \"" + node.texture + "\", which is missing");
        }
    }
}

void AddRenderer(const PrefabNode& node, SceneObject& object) {
    const MeshRendererHandle renderer = object.AddComponent<MeshRenderer>();
    renderer->sortingOrder = node.sortingOrder;
    if (node.size) {
        renderer->mesh = Mesh::CreateQuad(node.size->x, node.size->y);
    }
    if (node.materialCount > 0) {
        const MaterialHandle material = Material::Create(Shader::Widget);
        ApplyMaterialSettings(node, *material);
        // Every slot refers to the same material, and reading them through GetMaterials gives each
        // slot its own copy.
        renderer->SetSharedMaterials(std::vector(node.materialCount, material));
    }
}

void AddParticles(const PrefabNode& node, SceneObject& object) {
    const ParticleSystemHandle system = object.AddComponent<ParticleSystem>();
    system->settings = *node.particles;
    system->maxParticles = node.maxParticles;
    ApplyMaterialSettings(node, *system->material);
}

// Recursion goes as deep as the tree, which the parser limits.
SceneObjectHandle Build(const PrefabNode& node, const SceneObjectHandle& parent) {
    const SceneObjectHandle object = SceneObject::Create(node.name);
    if (parent) {
        // The node's values are relative to the parent, so there is no world transform to keep.
        object->SetParent(parent, false);
    }
    object->SetLocalPosition(node.position);
    object->SetLocalRotation(EulerRotation(node.rotation));
    object->SetLocalScale(node.scale);
    object->SetLayer(node.layer);
    object->SetActive(node.active);
    // Components come after the parent, transform, layer and active flag, so they find these in
    // place. Particles win over a renderer: a node with both particles and a size gets no quad,
    // and its texture and colour go to the particle material.
    if (node.particles) {
        AddParticles(node, *object);
    } else if (node.size || node.materialCount > 0) {
        AddRenderer(node, *object);
    }
    for (const PrefabNode& child : node.children) {
        Build(child, object);
    }
    return object;
}

}  // namespace

std::optional<Prefab> Prefab::Load(std::string_view resourceName) {
    const std::optional<Bytes> text = ReadResource(ResourceKind::Prefab, resourceName);
    if (!text) {
        return std::nullopt;
    }
    return Parse(AsText(*text), resourceName);
}

SceneObjectHandle Prefab::Instantiate() const {
    const SceneObjectHandle root = Build(_root, nullptr);
    root->SetName(_root.name + std::string(kInstanceSuffix));
    return root;
}

}  // namespace engine
