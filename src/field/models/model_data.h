#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/texture.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/platform/bytes.h"

namespace ember {

struct ModelMesh;
class ModelMotion;

/// One node of a model's tree. The tree links point into the nodes of the same model.
struct ModelNode {
    /// Each marks the local matrix for rebuilding when the value changes.
    void SetPosition(engine::Vec3 value);
    void SetRotation(engine::Quat value);
    void SetScale(engine::Vec3 value);
    void SetVisible(bool visible);
    bool IsVisible() const;
    /// The local matrix becomes the node's own transform followed by the given one.
    static void ApplyExtraTransform(ModelNode& node, engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale);
    ModelMesh* GetMesh() const { return mesh; }
    /// The n-th node of the child list; null when the list is shorter.
    ModelNode* GetChild(int n) const;
    /// The position in the child list of the first node of that name; -1 when none has it.
    int IndexOfChild(std::string_view childName) const;

    engine::Vec3 position{};
    engine::Quat rotation = engine::kNoRotation;
    engine::Vec3 scale{1, 1, 1};
    int flags = 0;
    ModelNode* parent = nullptr;
    ModelNode* firstChild = nullptr;
    ModelNode* nextSibling = nullptr;
    engine::Mat4 localMatrix = engine::kIdentityMatrix;
    float factor = 1.0f;
    int index = 0;  ///< Its place among the model's nodes; -1 for the root.
    int extra1 = 0;
    int meshIndex = 0;
    int extra2 = 0;
    ModelMesh* mesh = nullptr;
    std::string name;
    engine::Mat4 worldMatrix = engine::kIdentityMatrix;
    int processed = 0;
};

struct ModelMaterial {
    std::array<engine::Color, 4> colors{};  ///< Colour 1 is the material's.
    int valueA = 0;
    int valueB = 0;
    std::string name;
    std::uint32_t valueC = 0;
    bool textured = false;  ///< It shows the texture of slot 0.
    std::array<int, 4> textureSlots{};
    std::array<int, 4> slotValues{};
    engine::Vec2 uvOffset{};
    engine::MaterialHandle material;
};

struct ModelSubmesh {
    int submeshValue = 0;
    int materialIndex = 0;
    std::vector<int> indices;  ///< Triangles, turned to the engine's winding.
    engine::MeshHandle mesh;   ///< All the vertices of its mesh, with these triangles.
};

struct ModelMesh {
    int meshValue = 0;
    std::vector<ModelSubmesh> submeshes;
    std::vector<engine::Vec3> positions;
    std::vector<engine::Vec2> uvs;
    std::vector<engine::Vec2> uvs2;
    std::vector<engine::Color32> colors;
};

struct ModelTexture {
    std::string name;
    std::string key;  ///< Its name in the screen manager's cache.
    engine::TextureHandle texture;
};

/// The static part of a 3D model: its node tree, materials, meshes and textures. Main thread only.
///
/// A clone has its own nodes and shares everything else with its source, which must outlive it.
class ModelData {
public:
    ModelData();
    ModelData(const ModelData&) = delete;
    ModelData& operator=(const ModelData&) = delete;
    ~ModelData();

    /// Null when there is no such file. A malformed one is a DataError that names it.
    static std::unique_ptr<ModelData> Create(std::string_view fileName);
    bool Load(std::string_view fileName);
    /// Refuses counts, names and indices outside their tables, tree links that loop, and a model without nodes.
    void Parse(engine::ByteView file);

    std::unique_ptr<ModelData> Clone() const;
    /// Binds each track of the motion to the first node or material of its name; one without stays unbound.
    void BindMotion(ModelMotion& motion);
    bool IsClone() const { return (_flags & 1) != 0; }
    /// Destroys the materials and meshes and gives the textures back; a clone releases nothing.
    void Release();
    void ReleaseTextures();
    void ReloadTextures();

    /// These place the whole model through its root; a change marks the root's matrix for rebuilding.
    void SetPosition(float x, float y, float z) { _root->SetPosition({x, y, z}); }
    void SetRotation(float x, float y, float z, float w) { _root->SetRotation(engine::Quat{w, x, y, z}); }
    void SetScale(float x, float y, float z) { _root->SetScale({x, y, z}); }
    engine::Vec3 GetPosition() const { return _root->position; }
    engine::Quat GetRotation() const { return _root->rotation; }
    engine::Vec3 GetScale() const { return _root->scale; }

    /// Draws every visible node's mesh with the screen manager's current camera and layer; nothing without meshes.
    void Draw();
    /// Brings the node's matrices and those of its ancestors up to date.
    static void UpdateWorldMatrix(ModelNode& node);
    /// Top-down over a sibling chain and all below it, taking each parent's world matrix as it stands.
    static void UpdateTree(ModelNode* first);
    /// For sorting the node nearer the back first: -1 when b's world z is smaller than a's, 1 when larger.
    static int CompareDepth(const ModelNode& a, const ModelNode& b);
    /// Multiplies every material's colour; a material whose alpha is not 1 keeps it.
    void SetColor(float red, float green, float blue, float alpha);
    /// While set, it places the whole model.
    static inline ModelNode* DrawParent = nullptr;

    void SetNodeVisible(int index, bool visible) { GetNode(index)->SetVisible(visible); }
    void SetAllVisible(bool visible);

    ModelNode* GetNode(int index) const { return _nodes.at(static_cast<std::size_t>(index)).get(); }
    ModelMaterial& GetMaterial(int index) const { return _materials->at(static_cast<std::size_t>(index)); }
    ModelNode& GetRoot() const { return *_root; }
    int CountChildren(const ModelNode* node) const;
    int CountTopChildren() const;
    ModelNode* GetTopChild(int n) const;
    int IndexOfTopChild(std::string_view childName) const;
    ModelNode* FindTopChild(std::string_view childName) const;

    int GetNodeCount() const { return static_cast<int>(_nodes.size()); }
    int GetMaterialCount() const { return static_cast<int>(_materials ? _materials->size() : 0); }
    int GetMeshCount() const { return static_cast<int>(_meshes ? _meshes->size() : 0); }
    const std::vector<ModelMesh>& GetMeshes() const { return *_meshes; }
    const std::vector<ModelTexture>& GetTextures() const { return *_textures; }
    const std::string& GetName() const { return _name; }
    const std::string& GetFileName() const { return _fileName; }

private:
    void CheckTree() const;
    /// Leaves out a hidden node; its mesh is found by index at each draw.
    void DrawNode(ModelNode& node) const;
    void DrawMesh(const ModelMesh& mesh, const engine::Mat4& matrix) const;
    void BuildMaterials();

    int _flags = 0;
    int _headerValue = 0;
    std::string _name;
    int _meshCountHeader = 0;
    // The materials, meshes and textures are shared with clones.
    std::shared_ptr<std::vector<ModelMaterial>> _materials;
    std::vector<std::unique_ptr<ModelNode>> _nodes;
    std::shared_ptr<std::vector<ModelTexture>> _textures;
    std::shared_ptr<std::vector<ModelMesh>> _meshes;
    std::unique_ptr<ModelNode> _root;
    std::string _fileName;
    const ModelData* _source = nullptr;
};

}  // namespace ember
