/*
 * Turns the bytes of a model file into a node tree with materials, meshes and textures, then
 * places, draws, clones and releases it. Parse fills the tables chunk by chunk, cross-checks them
 * once all are read, and only then links nodes to meshes and builds the engine's materials.
 * Setters on a node just mark its local matrix stale; the matrix is rebuilt when UpdateWorldMatrix
 * or UpdateTree next reaches the node, and Draw goes through the former. A clone copies the nodes
 * and shares the other tables, so a change to a material or texture shows in the source and all
 * its clones. Release belongs to the source and comes after the last draw.
 */
#include "field/models/model_data.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "engine/platform/errors.h"
#include "field/models/model_data_file.h"
#include "field/models/model_motion.h"
#include "render/materials/material_library.h"
#include "render/screen_manager.h"
#include "storage/chunk_reader.h"
#include "storage/file_util.h"

namespace ember {

using engine::DataError;
namespace file = model_data_file;

// Setting an equal value costs no rebuild. Writing the public field directly leaves the flag
// alone, so the old local matrix would stay in use.
void ModelNode::SetPosition(engine::Vec3 value) {
    if (value != position) {
        position = value;
        flags |= file::kNodeStale;
    }
}

void ModelNode::SetRotation(engine::Quat value) {
    if (value != rotation) {
        rotation = value;
        flags |= file::kNodeStale;
    }
}

void ModelNode::SetScale(engine::Vec3 value) {
    if (value != scale) {
        scale = value;
        flags |= file::kNodeStale;
    }
}

// The product has the same order as parent times local, so the extra transform acts in the node's
// own space, as a child's would. Clearing the stale flag keeps UpdateWorldMatrix from overwriting
// the result; the next setter that really changes a value drops the extra transform again.
void ModelNode::ApplyExtraTransform(ModelNode& node, engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale) {
    node.localMatrix =
        engine::TrsMatrix(node.position, node.rotation, node.scale) * engine::TrsMatrix(position, rotation, scale);
    node.flags &= ~file::kNodeStale;
}

// Touches this node's flag alone. Children keep their own, and DrawNode doesn't look at ancestors,
// so hiding a node leaves those below it on screen.
void ModelNode::SetVisible(bool visible) {
    flags = visible ? (flags & ~file::kNodeHidden) : (flags | file::kNodeHidden);
}

bool ModelNode::IsVisible() const {
    return (flags & file::kNodeHidden) == 0;
}

ModelNode* ModelNode::GetChild(int n) const {
    ModelNode* child = firstChild;
    for (int i = 0; child != nullptr && i < n; ++i) {
        child = child->nextSibling;
    }
    // With a negative n the loop never runs and child is still the first one, hence the test here.
    // For the list a, b, c, n = 1 gives b and n = 3 gives null.
    return n < 0 ? nullptr : child;
}

int ModelNode::IndexOfChild(std::string_view childName) const {
    int position = 0;
    for (const ModelNode* child = firstChild; child != nullptr; child = child->nextSibling, ++position) {
        if (child->name == childName) {
            return position;
        }
    }
    return -1;
}

// The root exists from the start, so a model can be placed before it is loaded. Index -1 sets it
// apart from the table's nodes, which Clone relies on. The shared tables stay null until Parse or
// Clone sets them, which is why the count getters test for null.
ModelData::ModelData() : _root(std::make_unique<ModelNode>()) {
    _root->index = -1;
}

// Doesn't call Release; the owner does that separately.
ModelData::~ModelData() = default;

std::unique_ptr<ModelData> ModelData::Create(std::string_view fileName) {
    auto model = std::make_unique<ModelData>();
    if (!model->Load(fileName)) {
        return nullptr;
    }
    return model;
}

// False means that the bytes couldn't be read; bad content throws instead. After a throw the model
// may be half filled, and Create discards it in that case.
bool ModelData::Load(std::string_view fileName) {
    _fileName = fileName;
    const std::optional<engine::Bytes> bytes = FileUtil::ReadBytes(fileName);
    if (!bytes) {
        return false;
    }
    try {
        Parse(*bytes);
    } catch (const DataError& error) {
        // Parse knows nothing of the file's name, so it is put in front of the message here.
        throw DataError(std::string(fileName) + ": " + error.what());
    }
    return true;
}

namespace {

/// A tree link of the file: a node number from 1, or none.
ModelNode* LinkedNode(int number, const std::vector<std::unique_ptr<ModelNode>>& nodes, ModelNode* none) {
    // Zero and negative numbers both mean no link. With three nodes, 3 gives nodes[2] and 4
    // throws.
    if (number <= 0) {
        return none;
    }
    if (number > std::ssize(nodes)) {
        throw DataError("a node links to node " + std::to_string(number) + " of " + std::to_string(nodes.size()));
    }
    return nodes[static_cast<std::size_t>(number - 1)].get();
}

void CheckIndex(int index, std::size_t size, const char* what) {
    // The negative case is tested first, since the cast would turn it into a huge unsigned number.
    if (index < 0 || static_cast<std::size_t>(index) >= size) {
        throw DataError(std::string("a ") + what + " index of " + std::to_string(index) + " lies outside the " +
                        std::to_string(size) + " that the model has");
    }
}

}  // namespace

void ModelData::Parse(engine::ByteView bytes) {
    ChunkReader reader(bytes);
    ChunkReader stringReader(bytes);

    // The string table may stand anywhere, so find it first.
    std::int64_t stringBase = 0;
    // Without a string chunk, base 0 and the file's length stay in force, and name offsets count
    // from the start of the file. With several, the last one wins.
    std::int64_t stringEnd = std::ssize(bytes);
    while (stringReader.NextChunk()) {
        if (stringReader.GetTagCode() == file::kStringsTag) {
            stringBase = stringReader.GetPosition();
            stringEnd = stringBase + stringReader.GetChunkSize();
        }
    }
    const auto readName = [&](std::uint32_t offset) {
        // Just the low 16 bits of the offset count, so a name starts at most 65535 bytes into the
        // table.
        const std::int64_t at = stringBase + (offset & 0xFFFF);
        if (at >= stringEnd) {
            throw DataError("a name lies outside the string table");
        }
        return reader.ReadStringAt(at);
    };

    // Parsing again starts from fresh tables instead of clearing the shared ones, so existing
    // clones keep theirs. A placement set on the old root is lost.
    _root = std::make_unique<ModelNode>();
    _root->index = -1;
    _nodes.clear();
    _materials = std::make_shared<std::vector<ModelMaterial>>();
    _meshes = std::make_shared<std::vector<ModelMesh>>();
    _textures = std::make_shared<std::vector<ModelTexture>>();
    bool hasHeader = false;
    int headerCounts[4] = {};  // nodes, materials, meshes, textures

    std::vector<std::uint32_t> textureNames;
    while (reader.NextChunk()) {
        switch (reader.GetTagCode()) {
            case file::kHeaderTag: {
                hasHeader = true;
                // Bit 0 marks a clone in memory. Left set from the file, it would make Release do
                // nothing for a model that owns its tables.
                _flags = reader.ReadInt() & ~1;
                _headerValue = reader.ReadUInt16();
                _name = readName(reader.ReadUInt16());
                headerCounts[0] = reader.ReadUInt16();
                headerCounts[1] = reader.ReadUInt16();
                // Kept beyond parsing because it switches drawing: at 0, Draw returns at once even
                // if the file has a mesh table.
                _meshCountHeader = headerCounts[2] = reader.ReadUInt16();
                headerCounts[3] = reader.ReadUInt16();
                break;
            }
            case file::kMaterialsTag: {
                const int count = reader.CheckCount(reader.ReadUInt() & 0xFFFF, file::kMaterialSize);
                _materials->assign(static_cast<std::size_t>(count), {});
                for (ModelMaterial& material : *_materials) {
                    for (engine::Color& color : material.colors) {
                        const glm::vec4 value = reader.ReadVector4();
                        color = {value.r, value.g, value.b, value.a};
                    }
                    material.valueA = reader.ReadInt();
                    material.valueB = reader.ReadInt();
                    material.name = readName(reader.ReadUInt());
                    material.valueC = reader.ReadUInt();
                    material.textured = reader.ReadUInt() == 1;
                    for (int slot = 0; slot < file::kTextureSlots; ++slot) {
                        material.textureSlots[slot] = reader.ReadUInt16();
                        material.slotValues[slot] = reader.ReadUInt16();
                    }
                }
                break;
            }
            case file::kNodesTag: {
                const int count = reader.CheckCount(reader.ReadUInt() & 0xFFFF, file::kNodeSize);
                _nodes.clear();
                // All nodes are made before the first is read, because a link may point forward to
                // a node further down the table. Each sits in its own allocation, so the pointers
                // survive when the vector moves.
                for (int i = 0; i < count; ++i) {
                    _nodes.push_back(std::make_unique<ModelNode>());
                }
                for (const auto& node : _nodes) {
                    node->position = reader.ReadVector3();
                    reader.SkipBytes(4);
                    node->rotation = reader.ReadQuaternion();
                    node->scale = reader.ReadVector3();
                    reader.SkipBytes(4);
                    // The clone bit isn't taken from the file, and the stale bit is forced on so
                    // that the first update builds the local matrix from the values just read.
                    node->flags = (reader.ReadInt() & ~file::kNodeCloned) | file::kNodeStale;
                    // A node without a parent in the file hangs from the root, so no node's parent
                    // is null after parsing. The other two links use null to end a list.
                    node->parent = LinkedNode(reader.ReadInt(), _nodes, _root.get());
                    node->firstChild = LinkedNode(reader.ReadInt(), _nodes, nullptr);
                    node->nextSibling = LinkedNode(reader.ReadInt(), _nodes, nullptr);
                    node->factor = reader.ReadFloat();
                    node->index = reader.ReadInt16();
                    node->extra1 = reader.ReadUInt16();
                    node->meshIndex = reader.ReadUInt16();
                    node->extra2 = reader.ReadUInt16();
                    node->name = readName(reader.ReadUInt());
                }
                break;
            }
            case file::kMeshesTag: {
                // 12 bytes is the least that a mesh takes: its value, vertex count and submesh
                // count at four bytes each. The 8 for a submesh below is four for its value and
                // two each for material and index count.
                const int count = reader.CheckCount(reader.ReadUInt() & 0xFFFF, 12);
                _meshes->assign(static_cast<std::size_t>(count), {});
                for (ModelMesh& mesh : *_meshes) {
                    mesh.meshValue = reader.ReadInt();
                    const int vertexCount = reader.CheckCount(reader.ReadUInt(), file::kVertexSize);
                    const int submeshCount = reader.CheckCount(reader.ReadUInt() & 0xFFFF, 8);
                    mesh.positions.resize(static_cast<std::size_t>(vertexCount));
                    mesh.uvs.resize(static_cast<std::size_t>(vertexCount));
                    mesh.colors.resize(static_cast<std::size_t>(vertexCount));
                    for (int v = 0; v < vertexCount; ++v) {
                        const float x = reader.ReadFloat();
                        const float y = reader.ReadFloat();
                        const float z = reader.ReadFloat();
                        // Negating x mirrors the model, which also turns each triangle's winding
                        // round; the index order below makes up for that.
                        mesh.positions[v] = {-x, y, z};
                        const float u = reader.ReadFloat();
                        mesh.uvs[v] = {u, reader.ReadFloat()};
                        const engine::ByteView rgba = reader.ReadBytes(4);
                        mesh.colors[v] = {rgba[0], rgba[1], rgba[2], rgba[3]};
                    }
                    mesh.submeshes.resize(static_cast<std::size_t>(submeshCount));
                    for (ModelSubmesh& submesh : mesh.submeshes) {
                        submesh.submeshValue = reader.ReadInt();
                        submesh.materialIndex = reader.ReadUInt16();
                        const int indexCount = reader.CheckCount(reader.ReadUInt16(), 2);
                        if (indexCount % 3 != 0) {
                            throw DataError("a submesh ends inside a triangle");
                        }
                        submesh.indices.resize(static_cast<std::size_t>(indexCount));
                        for (int i = 0; i < indexCount; i += 3) {
                            const int a = reader.ReadUInt16();
                            const int b = reader.ReadUInt16();
                            const int c = reader.ReadUInt16();
                            // Corners are checked against the vertices of their own mesh: with
                            // four vertices, 3 passes and 4 throws.
                            for (const int corner : {a, b, c}) {
                                CheckIndex(corner, mesh.positions.size(), "vertex");
                            }
                            // The second and third corners swap places to undo the effect of the
                            // mirrored x: 0, 1, 2 in the file becomes 0, 2, 1.
                            submesh.indices[i] = a;
                            submesh.indices[i + 1] = c;
                            submesh.indices[i + 2] = b;
                        }
                        submesh.mesh = engine::Mesh::Create();
                        // Each submesh gets the complete vertex arrays, so its indices can be used
                        // as read, without renumbering.
                        submesh.mesh->vertices = mesh.positions;
                        submesh.mesh->uv = mesh.uvs;
                        submesh.mesh->uv2 = mesh.uvs2;
                        submesh.mesh->colors = mesh.colors;
                        submesh.mesh->SetIndices(submesh.indices, engine::Topology::Triangles);
                        // Indices take two bytes each, so an odd number of them ends off a
                        // four-byte boundary: three take six bytes, and two more are skipped
                        // before the next submesh.
                        reader.Align(4);
                    }
                }
                break;
            }
            case file::kTexturesTag: {
                const int count = reader.CheckCount(reader.ReadUInt() & 0xFFFF, 2);
                textureNames.clear();
                for (int i = 0; i < count; ++i) {
                    textureNames.push_back(reader.ReadUInt16());
                }
                _textures->clear();
                for (const std::uint32_t offset : textureNames) {
                    ModelTexture& texture = _textures->emplace_back();
                    texture.name = readName(offset);
                    // Folder and extension are dropped, so "wall.tga" adds just "wall" to the key.
                    // Two names with the same stem end up with the same key.
                    texture.key = std::string(file::kModelTexturePrefix) +
                                  std::filesystem::path(texture.name).stem().string() + file::kTextureFileSuffix;
                }
                break;
            }
            // Chunks with other tags are passed over, among them the string table, which was found
            // beforehand.
            default:
                break;
        }
    }

    // The checks between tables wait until here because the chunks may come in any order.
    if (_nodes.empty()) {
        throw DataError("the model has no nodes");
    }
    for (const auto& node : _nodes) {
        // Clone uses this number to find a node's copy, so it must lie inside the table. Being
        // signed, it can also be read as -1, which is the root's and is refused here.
        CheckIndex(node->index, _nodes.size(), "node");
    }
    // A header mesh count of 0 is accepted beside a filled table; any other number must match.
    // With five meshes, 0 and 5 pass and 4 throws. A file without a header skips this comparison.
    if (hasHeader && (headerCounts[0] != std::ssize(_nodes) || headerCounts[1] != std::ssize(*_materials) ||
                      headerCounts[3] != std::ssize(*_textures) ||
                      (_meshCountHeader != 0 && _meshCountHeader != std::ssize(*_meshes)))) {
        throw DataError("the header's counts disagree with the tables");
    }
    for (const ModelMesh& mesh : *_meshes) {
        for (const ModelSubmesh& submesh : mesh.submeshes) {
            CheckIndex(submesh.materialIndex, _materials->size(), "material");
        }
    }
    for (const ModelMaterial& material : *_materials) {
        // An untextured material may hold any slot numbers, since they are not used. Of a textured
        // one, slot 0 is the one that gets bound, so it alone is checked.
        if (material.textured) {
            CheckIndex(material.textureSlots[0], _textures->size(), "texture");
        }
    }
    CheckTree();

    // A header that names no meshes leaves the nodes without them, but a clone of the model draws its meshes by
    // these indices all the same.
    if (!_meshes->empty()) {
        for (const auto& node : _nodes) {
            CheckIndex(node->meshIndex, _meshes->size(), "mesh");
        }
    }
    // Hooks up the first node's whole sibling chain, so UpdateTree started at the root reaches
    // what CheckTree has walked.
    _root->firstChild = _nodes.front().get();
    if (_meshCountHeader != 0) {
        for (const auto& node : _nodes) {
            // Points into the shared mesh vector, which must not grow or shrink from here on. A
            // clone's nodes copy the pointer and stay valid because they share that vector.
            node->mesh = &(*_meshes)[static_cast<std::size_t>(node->meshIndex)];
        }
    }
    for (ModelTexture& texture : *_textures) {
        texture.texture = ScreenManager::GetTexture(texture.key);
        // A texture that couldn't be fetched stays null and the model still loads.
        if (texture.texture) {
            texture.texture->wrapMode = engine::WrapMode::Repeat;
        }
    }
    // Comes after the texture loop, because the materials take the handles fetched there.
    BuildMaterials();
}

void ModelData::CheckTree() const {
    // Drawing walks from the first node through first children and next siblings: every node it meets must be new.
    std::unordered_set<const ModelNode*> seen;
    // An explicit stack holds the child lists still to be walked. Besides loops, the walk refuses
    // a node that two lists share, since it would be met twice.
    std::vector<const ModelNode*> pending{_nodes.front().get()};
    while (!pending.empty()) {
        const ModelNode* node = pending.back();
        pending.pop_back();
        for (; node != nullptr; node = node->nextSibling) {
            if (!seen.insert(node).second) {
                throw DataError("the node tree loops back to node " + std::to_string(node->index));
            }
            if (node->firstChild != nullptr) {
                pending.push_back(node->firstChild);
            }
        }
    }
    // Parents must lead up to the root.
    for (const auto& node : _nodes) {
        std::size_t steps = 0;
        for (const ModelNode* up = node.get(); up != _root.get(); up = up->parent) {
            // A path without a loop visits each node at most once. With three nodes, the third
            // step can still lead to the root; a fourth proves a loop.
            if (++steps > _nodes.size()) {
                throw DataError("the node parents loop");
            }
        }
    }
}

void ModelData::BuildMaterials() {
    for (ModelMaterial& record : *_materials) {
        record.material = MaterialLibrary::CreateMaterial(engine::Shader::Model);
        MaterialLibrary::SetCull(record.material, engine::CullMode::Off);
        record.material->SetName(record.name);
        record.material->color = record.colors[1];
        if (record.textured) {
            MaterialLibrary::SetMainTexture(record.material,
                                            (*_textures)[static_cast<std::size_t>(record.textureSlots[0])].texture);
        }
    }
}

std::unique_ptr<ModelData> ModelData::Clone() const {
    auto clone = std::make_unique<ModelData>();
    // Marks the copy as a clone, so that its Release leaves the shared tables alone.
    clone->_flags = _flags | 1;
    clone->_source = this;
    clone->_headerValue = _headerValue;
    clone->_name = _name;
    // Takes the real table size instead of the header's number, so a clone draws its meshes even
    // where the source, with a header count of 0, draws nothing.
    clone->_meshCountHeader = GetMeshCount();
    clone->_materials = _materials;
    clone->_textures = _textures;
    clone->_meshes = _meshes;
    clone->_fileName = _fileName;
    const auto copy = [](const ModelNode& node) {
        // Copies the matrices and the stale and hidden bits too, so the clone starts with the
        // source's present pose and visibility. Its links still point into the source until
        // relinkNode has run.
        auto result = std::make_unique<ModelNode>(node);
        result->flags |= file::kNodeCloned;
        return result;
    };
    clone->_root = copy(*_root);
    for (const auto& node : _nodes) {
        clone->_nodes.push_back(copy(*node));
    }
    const auto relink = [&](ModelNode*& link) {
        if (link != nullptr) {
            // Looks up the copy by the index of the source's node: a link to node 4 becomes the
            // clone's _nodes[4], and -1 its root. This needs all copies to exist already and each
            // index to be the node's own place.
            link = link->index == -1 ? clone->_root.get() : clone->_nodes[static_cast<std::size_t>(link->index)].get();
        }
    };
    const auto relinkNode = [&](ModelNode& node) {
        relink(node.parent);
        relink(node.firstChild);
        relink(node.nextSibling);
    };
    relinkNode(*clone->_root);
    for (const auto& node : clone->_nodes) {
        relinkNode(*node);
    }
    return clone;
}

void ModelData::Release() {
    if (IsClone()) {
        return;
    }
    // With the table gone, DrawMesh returns early and BindMotion binds no materials, so neither
    // touches a destroyed material through this model.
    if (_materials) {
        for (ModelMaterial& record : *_materials) {
            if (record.material) {
                record.material->DestroyNow();
            }
        }
        _materials.reset();
    }
    if (_meshes) {
        for (ModelMesh& mesh : *_meshes) {
            for (ModelSubmesh& submesh : mesh.submeshes) {
                if (submesh.mesh) {
                    submesh.mesh->DestroyNow();
                }
            }
        }
    }
    if (_textures) {
        for (const ModelTexture& texture : *_textures) {
            // Only textures that were really fetched are given back.
            if (texture.texture) {
                ScreenManager::UnloadTexture(texture.key);
            }
        }
        _textures.reset();
    }
}

// Drops the handles but keeps the keys, which ReloadTextures needs to fetch them again. There is
// no test for a clone here: called on one, it empties the table that the source shares.
void ModelData::ReleaseTextures() {
    if (!_textures) {
        return;
    }
    for (ModelTexture& texture : *_textures) {
        ScreenManager::UnloadTexture(texture.key);
        texture.texture = {};
    }
}

void ModelData::ReloadTextures() {
    if (!_textures) {
        return;
    }
    for (ModelTexture& texture : *_textures) {
        texture.texture = ScreenManager::GetTexture(texture.key);
    }
    // The materials hold their own reference to a texture, so new handles in the table have to be
    // passed on to them.
    if (_materials) {
        for (const ModelMaterial& record : *_materials) {
            if (record.textured && record.material) {
                MaterialLibrary::SetMainTexture(record.material,
                                                (*_textures)[static_cast<std::size_t>(record.textureSlots[0])].texture);
            }
        }
    }
}

void ModelData::UpdateWorldMatrix(ModelNode& node) {
    if ((node.flags & file::kNodeStale) != 0) {
        node.localMatrix = engine::TrsMatrix(node.position, node.rotation, node.scale);
        node.flags &= ~file::kNodeStale;
    }
    // Climbs to the top on each call and recomputes every world matrix on the way down. The stale
    // flag covers the local matrix alone: a moved parent doesn't mark its children, so a world
    // matrix can't be assumed current.
    if (node.parent != nullptr) {
        UpdateWorldMatrix(*node.parent);
        node.worldMatrix = node.parent->worldMatrix * node.localMatrix;
    } else {
        node.worldMatrix = node.localMatrix;
    }
}

void ModelData::UpdateTree(ModelNode* first) {
    // Depth first along the links; the links were checked for loops when the file was read.
    for (ModelNode* node = first; node != nullptr; node = node->nextSibling) {
        if ((node->flags & file::kNodeStale) != 0) {
            node->localMatrix = engine::TrsMatrix(node->position, node->rotation, node->scale);
            node->flags &= ~file::kNodeStale;
        }
        // The parent is finished before its children are visited, so one multiplication per node
        // will do. The parent of the first node isn't refreshed, so it must be up to date
        // beforehand.
        node->worldMatrix = node->parent != nullptr ? node->parent->worldMatrix * node->localMatrix : node->localMatrix;
        UpdateTree(node->firstChild);
    }
}

int ModelData::CompareDepth(const ModelNode& a, const ModelNode& b) {
    // Column 3 of the matrix holds the translation, and [3][2] is its z. With a at 5 and b at 2
    // the result is -1 and a sorts first. Both world matrices must have been updated already.
    const float za = a.worldMatrix[3][2];
    const float zb = b.worldMatrix[3][2];
    if (zb < za) {
        return -1;
    }
    return zb > za ? 1 : 0;
}

void ModelData::Draw() {
    if (_meshCountHeader == 0 || !_meshes) {
        return;
    }
    // Read once, so that the same node is attached here and detached below. Its child link is
    // overwritten and left null afterwards, so it shouldn't carry children of its own.
    ModelNode* drawParent = DrawParent;
    if (drawParent != nullptr) {
        drawParent->firstChild = _root.get();
        // UpdateWorldMatrix climbs through this link, which is how the outer placement reaches
        // every node. The world matrices keep it after the draw, though the link is cut.
        _root->parent = drawParent;
    }
    // Goes by table order, not by the tree, so meshes are submitted in the order in which the file
    // lists the nodes.
    for (const auto& node : _nodes) {
        DrawNode(*node);
    }
    if (drawParent != nullptr) {
        drawParent->firstChild = nullptr;
        _root->parent = nullptr;
    }
}

void ModelData::DrawNode(ModelNode& node) const {
    if (node.IsVisible()) {
        UpdateWorldMatrix(node);
        // Goes by index because node.mesh is null in the clone of a model whose header names no
        // meshes. Parse has checked the index whenever there are meshes.
        DrawMesh((*_meshes)[static_cast<std::size_t>(node.meshIndex)], node.worldMatrix);
    }
}

void ModelData::DrawMesh(const ModelMesh& mesh, const engine::Mat4& matrix) const {
    if (!_materials) {
        return;
    }
    for (const ModelSubmesh& submesh : mesh.submeshes) {
        const ModelMaterial& record = (*_materials)[static_cast<std::size_t>(submesh.materialIndex)];
        // The vertex arrays may have changed since the last frame.
        submesh.mesh->vertices = mesh.positions;
        submesh.mesh->uv = mesh.uvs;
        // Parse leaves the second set of coordinates empty, so it is passed on only once other
        // code has filled it.
        if (!mesh.uvs2.empty()) {
            submesh.mesh->uv2 = mesh.uvs2;
        }
        submesh.mesh->colors = mesh.colors;
        ScreenManager::DrawMesh(submesh.mesh, matrix, record.material);
    }
}

void ModelData::SetColor(float red, float green, float blue, float alpha) {
    if (!_materials) {
        return;
    }
    for (const ModelMaterial& record : *_materials) {
        if (record.material) {
            // The colour's first three parts are replaced outright; the given alpha is used only
            // where the stored one is exactly 1. As the result is stored, a material set to 0.5
            // stays at 0.5 in later calls. The materials are shared, so all clones change with it.
            const float own = record.material->color.a;
            record.material->color = {red, green, blue, own != 1.0f ? own : alpha};
        }
    }
}

// Bound nodes belong to this very model, so a clone needs its own binding to move apart from its
// source; bound materials are the shared ones. The motion's bound lists must already be as long as
// its track lists, since they are filled by index.
void ModelData::BindMotion(ModelMotion& motion) {
    for (std::size_t i = 0; i < motion.GetNodeTracks().size(); ++i) {
        const std::string& name = motion.GetNodeTracks()[i]._name;
        const auto found = std::ranges::find(_nodes, name, &ModelNode::name);
        motion.GetBoundNodes()[i] = found == _nodes.end() ? nullptr : found->get();
    }
    for (std::size_t j = 0; j < motion.GetMaterialTracks().size(); ++j) {
        const std::string& name = motion.GetMaterialTracks()[j]._name;
        ModelMaterial* bound = nullptr;
        if (_materials) {
            const auto found = std::ranges::find(*_materials, name, &ModelMaterial::name);
            bound = found == _materials->end() ? nullptr : &*found;
        }
        motion.GetBoundMaterials()[j] = bound;
    }
}

void ModelData::SetAllVisible(bool visible) {
    for (const auto& node : _nodes) {
        node->SetVisible(visible);
    }
}

int ModelData::CountChildren(const ModelNode* node) const {
    int count = 0;
    for (const auto& each : _nodes) {
        // Counts by parent links over the whole table, whereas GetChild follows the child list.
        // Passing the root counts the nodes that have no parent in the file.
        count += each->parent == node ? 1 : 0;
    }
    return count;
}

// "Top" here and in the next three methods means the first node of the table, not the root above
// it.
int ModelData::CountTopChildren() const {
    return _nodes.empty() ? 0 : CountChildren(_nodes.front().get());
}

ModelNode* ModelData::GetTopChild(int n) const {
    return _nodes.empty() ? nullptr : _nodes.front()->GetChild(n);
}

int ModelData::IndexOfTopChild(std::string_view childName) const {
    return _nodes.empty() ? -1 : _nodes.front()->IndexOfChild(childName);
}

ModelNode* ModelData::FindTopChild(std::string_view childName) const {
    for (const auto& node : _nodes) {
        // Searches the table by parent link, so among children of the same name the earliest in
        // the table wins, whatever its place in the child list.
        if (node->parent == _nodes.front().get() && node->name == childName) {
            return node.get();
        }
    }
    return nullptr;
}

}  // namespace ember
