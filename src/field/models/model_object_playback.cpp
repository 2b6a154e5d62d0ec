/*
 * Advances a model's key-framed motions and writes the results into its camera slots, nodes,
 * materials and morphed meshes. Update drives one frame: it plays the camera, node, part and
 * palette animations and the colour motions, then hands transforms to the parts and updates the
 * child models. Motions of the different kinds run through PlayMotion, which picks two keys and a
 * blend factor, and ApplyKeys, which writes the blend to the target. The display map decides which
 * nodes take part, with -1 for a hidden slot, and SetVariant rewrites it. Counters live in the
 * motions themselves, except for part animations, whose rows are copied in and out around each
 * play.
 */
#include <algorithm>

#include <glm/gtx/compatibility.hpp>

#include "engine/math/matrix.h"
#include "field/models/model_data_file.h"
#include "field/models/model_object.h"
#include "field/models/model_scene_file.h"
#include "sound/audio_manager.h"

namespace ember {

namespace scene = model_scene_file;

// Rewinds the counters and leaves the flags alone, so a paused motion stays paused, now at frame
// 0. The delay comes from initialDelay here; later passes take theirs from delayReload.
void ModelObject::RestartMotion(SceneMotion& motion) {
    motion.playsLeft = motion.playCount;
    motion.delayCounter = motion.initialDelay;
    motion.currentFrame = 0;
}

// Shows the current frame first and advances afterwards, so a restarted motion without a delay
// shows frame 0. Returns -1 when there is nothing to play and 0 otherwise, also while waiting or
// finished. With an override, the keys come from the node's override motion, but the frame, delay
// and plays left are still those of the motion passed in.
int ModelObject::PlayMotion(SceneMotion& motion, MotionKind kind, ModelObjectNode* node) {
    const SceneMotion* source = &motion;
    if ((motion.flags & scene::kMotionFromOverride) != 0 && node != nullptr && node->overrideMotion != nullptr) {
        source = node->overrideMotion;
    }
    if (!source->keys) {
        return -1;
    }
    const std::vector<SceneMotionKey>& keys = *source->keys;
    // The count is capped by the keys really stored. It can also be lower than that on purpose:
    // PlayPartAnimation reduces keyCount to leave out the last key.
    const int count = std::min(source == &motion ? motion.keyCount : source->keyCount, static_cast<int>(keys.size()));
    if (count <= 0 || motion.playCount == 0) {
        return -1;
    }
    // The first key holds while the delay runs, and the frame does not move. A delay of 5 with a
    // step of 2 goes 5, 3, 1, -1, so three calls wait and the fourth plays.
    if (motion.delayCounter >= 1) {
        ApplyKeys(keys[0], keys[0], 0, kind, motion, node);
        motion.delayCounter -= static_cast<std::int16_t>(_currentFrameStep);
        return 0;
    }
    const SceneMotionKey* a = &keys[static_cast<std::size_t>(count - 1)];
    const SceneMotionKey* b = a;
    float t = 0;
    // At the end frame the last key is taken as it is, whatever frame that key carries.
    if (motion.currentFrame != motion.endFrame) {
        // Finds the first key whose frame is not below the current one, which needs keys sorted by
        // frame. With keys at 0, 10 and 30 and frame 15, lo ends at 2, so a is the key at 10, b
        // the key at 30, and t is 5 / 20 = 0.25.
        int lo = 0;
        int hi = count;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (keys[static_cast<std::size_t>(mid)].frame < motion.currentFrame) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        // Outside the keys' range the nearest key holds.
        if (lo >= count) {
            a = b = &keys[static_cast<std::size_t>(count - 1)];
        } else if (lo == 0 || keys[static_cast<std::size_t>(lo)].frame == motion.currentFrame) {
            a = b = &keys[static_cast<std::size_t>(lo)];
        } else {
            a = &keys[static_cast<std::size_t>(lo - 1)];
            b = &keys[static_cast<std::size_t>(lo)];
            t = static_cast<float>(motion.currentFrame - a->frame) / static_cast<float>(b->frame - a->frame);
            if (t >= 1) {
                a = b;
                t = 0;
            } else if (t <= 0) {
                b = a;
                t = 0;
            }
        }
    }
    ApplyKeys(*a, *b, t, kind, motion, node);
    if ((motion.flags & scene::kMotionPaused) == 0) {
        motion.currentFrame += _currentFrameStep;
    }
    // A pass ends once the frame goes beyond endFrame, so endFrame itself is still shown.
    if (motion.currentFrame - motion.endFrame <= 0) {
        return 0;
    }
    // A negative playsLeft is neither counted down nor equal to zero, so such a motion loops
    // without end.
    if (motion.playsLeft >= 1) {
        --motion.playsLeft;
    }
    if (motion.playsLeft == 0) {
        // A finished motion is parked on its end frame; each later call steps past it and is
        // brought back here.
        motion.currentFrame = motion.endFrame;
    } else {
        // The overshoot carries into the next pass. With endFrame 10 and a step of 4 the frames
        // run 0, 4, 8, then 12 becomes 2; with a step of 1, frame 11 becomes 1, so the end frame
        // stands in for frame 0.
        motion.currentFrame -= motion.endFrame;
    }
    motion.delayCounter = motion.delayReload;
    return 0;
}

// What a key's vectors mean depends on the kind: eye, target and up for the camera; offset, angles
// and scale for nodes. Passing the same key twice with t = 0 applies it unblended.
void ModelObject::ApplyKeys(const SceneMotionKey& a, const SceneMotionKey& b, float t, MotionKind kind,
                            const SceneMotion& motion, ModelObjectNode* node) {
    const auto lerp = [t](engine::Vec3 from, engine::Vec3 to) { return glm::mix(from, to, t); };
    switch (kind) {
        case MotionKind::Camera: {
            // The destination is not a parameter: callers set _cameraSlot before they play a
            // camera motion.
            const auto slot = static_cast<std::size_t>(_cameraSlot);
            _cameraEye[slot] = lerp(a.vectors[0], b.vectors[0]);
            _cameraLookAt[slot] = lerp(a.vectors[1], b.vectors[1]);
            _cameraUp[slot] = lerp(a.vectors[2], b.vectors[2]);
            break;
        }
        case MotionKind::Node:
        case MotionKind::NodeOnRoot: {
            if (node == nullptr) {
                break;
            }
            const engine::Vec3 offset = lerp(a.vectors[0], b.vectors[0]);
            // Keys are relative to the node's own values: scales multiply, while angles and
            // offsets add.
            const engine::Vec3 scale = node->scale * lerp(a.vectors[2], b.vectors[2]);
            const engine::Vec3 angles = node->rotation + lerp(a.vectors[1], b.vectors[1]);
            engine::Vec3 position = node->position + offset;
            if (kind == MotionKind::NodeOnRoot) {
                // Here the offset passes through the node's own rotation and scale. With a
                // position of x = 5, a scale of 2 and no rotation, an offset of 1 gives x = 7,
                // where the plain sum would give 6.
                position = engine::TransformPoint(
                    engine::TrsMatrix(node->position, RotationFromEuler(node->rotation), node->scale), offset);
                if (node->part) {
                    node->part->SetPosition(position.x, position.y, position.z);
                    node->part->SetScale(scale.x, scale.y, scale.z);
                    const engine::Quat rotation = RotationFromEuler(angles);
                    node->part->SetRotation(rotation.x, rotation.y, rotation.z, rotation.w);
                }
            } else {
                if (node->part && node->partNode != nullptr) {
                    node->partNode->position = position;
                    node->partNode->scale = scale;
                    node->partNode->rotation = RotationFromEuler(angles);
                    node->partNode->flags |= model_data_file::kNodeStale;
                }
                if (node->child != nullptr) {
                    // The child keeps Euler angles, not a quaternion, and uses these values when
                    // Update reaches it later in the same frame.
                    node->child->_position = position;
                    node->child->_scale = scale;
                    node->child->_rotation = angles;
                }
            }
            // With the bits cleared, Update does not copy the node's resting transform over the
            // child's values written above.
            node->dirtyBits = 0;
            break;
        }
        case MotionKind::Color: {
            // The factor is clamped and the result is multiplied by the model's tint in all four
            // channels, so a tint alpha of 0.5 halves the alpha of the key.
            const glm::vec4 colour = glm::mix(a.colors[1], b.colors[1], std::clamp(t, 0.0f, 1.0f));
            const engine::Color tinted{colour.r * _tint.r, colour.g * _tint.g, colour.b * _tint.b, colour.a * _tint.a};
            for (const engine::MaterialHandle& material : motion.materials) {
                if (material) {
                    material->color = tinted;
                }
            }
            break;
        }
        case MotionKind::Morph:
        case MotionKind::MorphTransform:
            if (node == nullptr) {
                break;
            }
            ApplyMorph(a, b, t, *node);
            if (kind == MotionKind::MorphTransform && node->part) {
                const engine::Vec3 position = node->position + lerp(a.vectors[0], b.vectors[0]);
                const engine::Vec3 scale = node->scale * lerp(a.vectors[2], b.vectors[2]);
                const engine::Quat rotation = RotationFromEuler(node->rotation + lerp(a.vectors[1], b.vectors[1]));
                node->part->SetPosition(position.x, position.y, position.z);
                node->part->SetScale(scale.x, scale.y, scale.z);
                node->part->SetRotation(rotation.x, rotation.y, rotation.z, rotation.w);
                node->dirtyBits = 0;
            }
            break;
    }
}

// Blends between two child frames, chosen by the keys' meshFrame, and writes into the mesh of
// their parent node. The mesh belongs to the model's data, so the processed mark keeps a second
// node on the same part from writing it again until Update clears the mark.
void ModelObject::ApplyMorph(const SceneMotionKey& a, const SceneMotionKey& b, float t, ModelObjectNode& node) {
    // The frames are children of the part's node in the model's own data, which the node's part is a clone of.
    ModelNode* morphed = _modelData ? _modelData->GetTopChild(node.partNodeIndex) : nullptr;
    if (morphed == nullptr || morphed->processed != 0) {
        return;
    }
    morphed->processed = 1;
    ModelMesh* mesh = morphed->GetMesh();
    if (mesh == nullptr) {
        return;
    }
    for (const ModelSubmesh& submesh : mesh->submeshes) {
        const engine::MaterialHandle& material = _modelData->GetMaterial(submesh.materialIndex).material;
        if (material) {
            material->value = t;
        }
    }
    const ModelNode* from = morphed->GetChild(a.meshFrame);
    const ModelNode* to = morphed->GetChild(b.meshFrame);
    if (from == nullptr || to == nullptr || from->GetMesh() == nullptr || to->GetMesh() == nullptr) {
        return;
    }
    const ModelMesh& first = *from->GetMesh();
    const ModelMesh& second = *to->GetMesh();
    // Positions and colours are mixed for flagged nodes alone. The shortest list sets the count,
    // so frames of different sizes cannot be read past their end, and surplus vertices keep their
    // values.
    if ((node.flags & scene::kNodeMorphed) != 0) {
        const std::size_t points = std::min({mesh->positions.size(), first.positions.size(), second.positions.size()});
        for (std::size_t v = 0; v < points; ++v) {
            mesh->positions[v] = glm::mix(first.positions[v], second.positions[v], t);
        }
        const float clamped = std::clamp(t, 0.0f, 1.0f);
        const std::size_t colours = std::min({mesh->colors.size(), first.colors.size(), second.colors.size()});
        for (std::size_t v = 0; v < colours; ++v) {
            mesh->colors[v] = engine::Lerp(first.colors[v], second.colors[v], clamped);
        }
    }
    // Texture coordinates are not mixed here. Both frames' sets go into the mesh, and t has
    // already gone to its materials.
    mesh->uvs = first.uvs;
    mesh->uvs2 = second.uvs;
}

void ModelObject::ResetCameraSlot(int slot) {
    const auto s = static_cast<std::size_t>(slot);
    _cameraEye[s] = {0, 0, 0};
    _cameraLookAt[s] = {0, 0, 1};
    _cameraUp[s] = {0, 1, 0};
}

// Numbers count from 1, and 0 selects no motion. A number out of range resets the slot's pose,
// leaves its motion index as it was and returns false; a valid number returns true even if its
// motion has no keys.
bool ModelObject::SetCameraMotion(int number, int slot) {
    if (slot < 0 || slot > 1) {
        return false;
    }
    if (_cameraMotions.empty() || number < 0 || number > std::ssize(_cameraMotions)) {
        ResetCameraSlot(slot);
        return false;
    }
    _cameraMotionIndex[static_cast<std::size_t>(slot)] = number;
    SceneMotion* motion = number >= 1 ? &_cameraMotions[static_cast<std::size_t>(number - 1)] : nullptr;
    if (motion != nullptr && motion->playsLeft != 0 && motion->keyCount != 0 && motion->keys &&
        !motion->keys->empty()) {
        RestartMotion(*motion);
        // Has to come before ApplyKeys, which writes to this slot. Applying the first key at once
        // gives the slot a pose before the next Update.
        _cameraSlot = slot;
        ApplyKeys(motion->keys->front(), motion->keys->front(), 0, MotionKind::Camera, *motion, nullptr);
    } else {
        ResetCameraSlot(slot);
    }
    CreateCamera();
    return true;
}

// The slot has to be 0 or 1, as it is not checked here. PlaceCamera reads slot 0 whichever slot
// was played, so slot 1 does not move the camera.
void ModelObject::PlayCameraSlot(int slot) {
    const int number = _cameraMotionIndex[static_cast<std::size_t>(slot)];
    if (number >= 1 && number <= std::ssize(_cameraMotions)) {
        _cameraSlot = slot;
        PlayMotion(_cameraMotions[static_cast<std::size_t>(number - 1)], MotionKind::Camera, nullptr);
        PlaceCamera();
    }
}

void ModelObject::SetSlotDisplay(int slot, int value) {
    // A slot shows a node by index, or nothing with -1. Other values are ignored without notice.
    if (slot >= 0 && slot < std::ssize(_displayMap) && value >= -1 && value < std::ssize(_nodes)) {
        _displayMap[static_cast<std::size_t>(slot)] = value;
    }
}

// Goes through the display map, so it rewinds the node shown in the slot, and a hidden slot is
// left as it is.
void ModelObject::ResetNodeMotions(int slot) {
    if (slot < 0 || slot >= std::ssize(_displayMap)) {
        return;
    }
    const int shown = _displayMap[static_cast<std::size_t>(slot)];
    if (shown < 0 || shown >= std::ssize(_nodes)) {
        return;
    }
    const ModelObjectNode& node = _nodes[static_cast<std::size_t>(shown)];
    if (node.partAnimationIndex != -1) {
        // Rewinding the row is enough, because PlayPartAnimation copies it over the motion's
        // counters before each play.
        ModelPartAnimationRow& row = _partAnimationRows[static_cast<std::size_t>(node.partAnimationIndex)];
        if (row.motionSet != -1) {
            row.playsLeft = row.playCount;
            row.delayCounter = row.initialDelay;
            row.currentFrame = 0;
        }
    }
    if (node.nodeMotionIndex != -1) {
        SceneMotion& motion = _nodeMotions[static_cast<std::size_t>(node.nodeMotionIndex)];
        if ((motion.flags & scene::kMotionFromOverride) == 0) {
            RestartMotion(motion);
        }
    }
}

void ModelObject::ResetAllMotions() {
    for (int slot = 0; slot < std::ssize(_nodes); ++slot) {
        ResetNodeMotions(slot);
    }
    for (const auto& child : _children) {
        child->ResetAllMotions();
    }
}

// The slot is used directly as the node's index; the map is consulted just to see whether the slot
// is hidden.
void ModelObject::PlayNodeMotion(int slot) {
    if (slot < 0 || slot >= std::ssize(_nodes) || _displayMap[static_cast<std::size_t>(slot)] == -1) {
        return;
    }
    ModelObjectNode& node = _nodes[static_cast<std::size_t>(slot)];
    if ((node.flags & scene::kNodeMotionOff) != 0 || node.nodeMotionIndex < 0) {
        return;
    }
    SceneMotion& motion = _nodeMotions[static_cast<std::size_t>(node.nodeMotionIndex)];
    const bool fromOverride = (motion.flags & scene::kMotionFromOverride) != 0;
    // A frozen node borrows the pause flag for one call, so its pose is still applied but the
    // frame stands still. A motion that was already paused is excluded, or the cleanup below would
    // unpause it.
    const bool frozen = (node.flags & scene::kNodeMotionFrozen) != 0 && (motion.flags & scene::kMotionPaused) == 0;
    if (frozen) {
        motion.flags |= scene::kMotionPaused;
    }
    PlayMotion(motion, fromOverride ? MotionKind::NodeOnRoot : MotionKind::Node, &node);
    if (frozen) {
        motion.flags &= ~scene::kMotionPaused;
    }
}

// Rows of several nodes can name the same motion in a set, so each row keeps its own counters.
// They are loaded into the motion, played and stored back, which lets nodes run the same motion at
// different frames.
void ModelObject::PlayPartAnimation(int slot) {
    if (slot < 0 || slot >= std::ssize(_nodes) || _displayMap[static_cast<std::size_t>(slot)] == -1) {
        return;
    }
    ModelObjectNode& node = _nodes[static_cast<std::size_t>(slot)];
    if (node.partAnimationIndex < 0) {
        return;
    }
    ModelPartAnimationRow& row = _partAnimationRows[static_cast<std::size_t>(node.partAnimationIndex)];
    if (row.motionSet < 0) {
        return;
    }
    SceneMotion& motion =
        _motionSets[static_cast<std::size_t>(row.motionSet)].motions[static_cast<std::size_t>(row.motion)];
    motion.delayCounter = row.delayCounter;
    motion.delayReload = row.delayReload;
    motion.playsLeft = row.playsLeft;
    motion.currentFrame = row.currentFrame;
    motion.playCount = row.playCount;

    // Tests the frame about to be shown, before PlayMotion advances it. The match is exact, so a
    // larger step can pass over a listed frame.
    if (node.part && node.part->GetFileName().find(scene::kMorphSoundMarker) != std::string::npos &&
        std::ranges::count(scene::kMorphSoundFrames, motion.currentFrame) > 0) {
        AudioManager::PlaySe(AudioManager::MakeSoundName(1, scene::kMorphSoundNumber));
    }

    const int keyCount = motion.keyCount;
    const int stored = motion.keys ? static_cast<int>(motion.keys->size()) : 0;
    if ((motion.flags & scene::kMotionClosesLoop) == 0) {
        // Without loop closing the last key is left out for this call: five keys play as four. The
        // full count is put back at the end, or one more key would be lost on each call.
        motion.keyCount = keyCount - 1;
    } else if (keyCount >= 2 && keyCount <= stored) {
        std::vector<SceneMotionKey>& keys = *motion.keys;
        SceneMotionKey& last = keys[static_cast<std::size_t>(keyCount - 1)];
        const bool fromFirst = (node.flags & scene::kNodeLoopsToFirstKey) != 0;
        // The last key keeps its frame but takes another key's mesh. With mesh frames 3, 4, 5 and
        // a closing key, that key becomes 3 for nodes that loop to the first key, so the last
        // stretch blends back to the start; otherwise it becomes 5 and the mesh holds. It is
        // rewritten on each call because the choice depends on the node.
        const SceneMotionKey& copied = keys[fromFirst ? 0 : static_cast<std::size_t>(keyCount - 2)];
        last.meshFrame = copied.meshFrame;
        if ((motion.flags & scene::kMotionMorphTransform) != 0) {
            last.vectors = copied.vectors;
        }
    }

    const bool frozen = (node.flags & scene::kNodeMotionFrozen) != 0 && (motion.flags & scene::kMotionPaused) == 0;
    if (frozen) {
        motion.flags |= scene::kMotionPaused;
    }
    const bool transform = (motion.flags & scene::kMotionMorphTransform) != 0;
    PlayMotion(motion, transform ? MotionKind::MorphTransform : MotionKind::Morph, &node);
    if (frozen) {
        motion.flags &= ~scene::kMotionPaused;
    }

    // Without this the next call would load the old counters and show the same frame again.
    row.delayCounter = motion.delayCounter;
    row.delayReload = motion.delayReload;
    row.playsLeft = motion.playsLeft;
    row.currentFrame = motion.currentFrame;
    row.playCount = motion.playCount;
    motion.keyCount = keyCount;
}

// The delay counter, the delay reload and the materials are not carried over; they stay as a new
// SceneMotion has them.
SceneMotion ModelObject::CloneMotion(const SceneMotion& motion) {
    SceneMotion clone;
    clone.flags = motion.flags;
    clone.keyCount = motion.keyCount;
    clone.playsLeft = motion.playsLeft;
    clone.spare = motion.spare;
    clone.currentFrame = motion.currentFrame;
    clone.endFrame = motion.endFrame;
    clone.variant = motion.variant;
    clone.initialDelay = motion.initialDelay;
    clone.playCount = motion.playCount;
    clone.keys = motion.keys;
    return clone;
}

// The node's own motion takes precedence over its part animation. A result of 0 can mean the first
// frame, no motion or no such node.
int ModelObject::GetNodeMotionFrame(int slot) const {
    const ModelObjectNode* node = GetNode(slot);
    if (node == nullptr) {
        return 0;
    }
    if (node->nodeMotionIndex != -1) {
        return _nodeMotions[static_cast<std::size_t>(node->nodeMotionIndex)].currentFrame;
    }
    if (node->partAnimationIndex != -1) {
        return _partAnimationRows[static_cast<std::size_t>(node->partAnimationIndex)].currentFrame;
    }
    return 0;
}

int ModelObject::GetNodeMotionEnd(int slot) const {
    const ModelObjectNode* node = GetNode(slot);
    if (node == nullptr) {
        return 0;
    }
    if (node->nodeMotionIndex != -1) {
        return _nodeMotions[static_cast<std::size_t>(node->nodeMotionIndex)].endFrame;
    }
    if (node->partAnimationIndex != -1) {
        // A row has counters but no end frame of its own, so the end is read from the motion it
        // names.
        const ModelPartAnimationRow& row = _partAnimationRows[static_cast<std::size_t>(node->partAnimationIndex)];
        if (row.motionSet != -1) {
            return _motionSets[static_cast<std::size_t>(row.motionSet)]
                .motions[static_cast<std::size_t>(row.motion)]
                .endFrame;
        }
    }
    return 0;
}

// A missing node or one without anything to wait for counts as done. A part animation with a
// negative playsLeft loops without end and so is never done.
bool ModelObject::IsNodeMotionDone(int slot) const {
    if (_recordGroups.empty()) {
        return true;
    }
    const ModelObjectNode* node = GetNode(slot);
    if (node == nullptr || node->motionEndMarker == -1) {
        return true;
    }
    if (node->nodeMotionIndex != -1 && node->overrideMotion != nullptr && node->overrideMotion->playsLeft != 0) {
        return false;
    }
    if (node->partAnimationIndex == -1) {
        return true;
    }
    const ModelPartAnimationRow& row = _partAnimationRows[static_cast<std::size_t>(node->partAnimationIndex)];
    return row.motionSet == -1 || row.playsLeft == 0;
}

void ModelObject::SetFrameStep(int step) {
    // Takes effect at the next Update, which copies it once, so the motions of one frame share the
    // same step.
    _frameStep = step;
    for (const auto& child : _children) {
        child->SetFrameStep(step);
    }
}

// Variant 0 restores the base map, while variant n shows the nodes of entry n - 1 and hides the
// base nodes they replace. Nodes outside the new range and its groups keep their state, so
// switching between variants does not by itself hide the former one.
bool ModelObject::SetVariant(int variant) {
    if (variant < 0 || _variants.empty() || variant > std::ssize(_variants)) {
        return false;
    }
    const int base = _nodeTable.baseCount;
    const int count = static_cast<int>(_nodes.size());
    if (variant == 0) {
        for (int slot = 0; slot < count; ++slot) {
            _displayMap[static_cast<std::size_t>(slot)] = slot < base ? slot : -1;
        }
        // With 4 base nodes out of 6 the map is 0, 1, 2, 3, -1, -1; swapping makes it 0, 1, 2, -1,
        // -1, 5.
        if (_nodeTable.swapLast && base >= 1 && count >= 1) {
            _displayMap[static_cast<std::size_t>(base - 1)] = -1;
            _displayMap[static_cast<std::size_t>(count - 1)] = count - 1;
        }
        _variant = 0;
        return true;
    }
    const ModelVariant& range = _variants[static_cast<std::size_t>(variant - 1)];
    const int baseEnd = _nodeTable.swapLast ? base - 1 : base;
    for (int slot = range.first; slot < range.end; ++slot) {
        // The slot has to be mapped first: both the reset and the play below skip a hidden slot.
        _displayMap[static_cast<std::size_t>(slot)] = slot;
        ResetNodeMotions(slot);
        if (!_nodeMotions.empty()) {
            PlayNodeMotion(slot);
        }
        const int group = _nodes[static_cast<std::size_t>(slot)].groupId;
        for (int j = 0; j < baseEnd; ++j) {
            // Group 0 means no group, so such a node replaces nothing.
            if (group != 0 && _nodes[static_cast<std::size_t>(j)].groupId == group) {
                _displayMap[static_cast<std::size_t>(j)] = -1;
            }
        }
    }
    _variant = variant;
    for (SceneMotion& motion : _colorMotions) {
        if (motion.variant == variant) {
            RestartMotion(motion);
            // Played here so that the first colour shows at once, without waiting for the next
            // Update.
            PlayMotion(motion, MotionKind::Color, nullptr);
        }
    }
    for (const ModelPaletteUser& user : _paletteUsers) {
        if (user.variant == variant) {
            ModelPaletteGroup& group = _paletteGroups[static_cast<std::size_t>(user.group)];
            group.tickCounter = 0;
            group.currentFrame = 0;
        }
    }
    return true;
}

void ModelObject::Update() {
    if (IsPaused() || !_modelData) {
        return;
    }
    // Each node of the model's own data is morphed at most once a frame, by the first node that plays it.
    for (int n = 0; n < _modelData->GetNodeCount(); ++n) {
        _modelData->GetNode(n)->processed = 0;
    }
    _currentFrameStep = _frameStep;
    PlayCameraSlot(0);
    // Both slots on one motion share its counters, so playing it twice would advance it two steps
    // in a frame. The pose is copied instead.
    if (_cameraMotionIndex[0] == _cameraMotionIndex[1]) {
        _cameraEye[1] = _cameraEye[0];
        _cameraLookAt[1] = _cameraLookAt[0];
        _cameraUp[1] = _cameraUp[0];
    } else {
        PlayCameraSlot(1);
    }
    for (int slot = 0; slot < std::ssize(_nodes); ++slot) {
        PlayNodeMotion(slot);
    }
    if (!_partAnimationRows.empty()) {
        for (int slot = 0; slot < std::ssize(_nodes); ++slot) {
            PlayPartAnimation(slot);
        }
    }
    if (!_paletteUsers.empty() && !_paletteGroups.empty()) {
        for (ModelPaletteGroup& group : _paletteGroups) {
            if (group.frames.empty()) {
                continue;
            }
            group.tickCounter = static_cast<std::int16_t>(group.tickCounter + _currentFrameStep);
            const int duration = group.frames[static_cast<std::size_t>(group.currentFrame)].duration;
            if (group.tickCounter >= duration) {
                // The surplus carries over: with a duration of 3 and a step of 2 the counter goes
                // 2, then 4, which leaves 1 in the next palette frame. A group moves at most one
                // frame per Update.
                group.tickCounter -= duration;
                group.currentFrame = (group.currentFrame + 1) % static_cast<int>(group.frames.size());
            }
        }
        _flags |= kPaletteSteppedFlag;
    }
    for (SceneMotion& motion : _colorMotions) {
        // Colour motions with a variant of 0 or below play under every variant, the others just
        // while theirs is chosen.
        if (motion.variant <= 0 || motion.variant == _variant) {
            PlayMotion(motion, MotionKind::Color, nullptr);
        }
    }
    for (std::size_t j = 0; j < _nodes.size(); ++j) {
        ModelObjectNode& node = _nodes[j];
        SetNodeDrawn(node, _displayMap[j] != -1 && (node.flags & scene::kNodeHidden) == 0);
        if (node.part) {
            node.part->SetPosition(_position.x, _position.y, _position.z);
            const engine::Quat rotation = RotationFromEuler(_rotation);
            node.part->SetRotation(rotation.x, rotation.y, rotation.z, rotation.w);
            node.part->SetScale(_scale.x, _scale.y, _scale.z);
            if (node.dirtyBits != 0) {
                ApplyNodeTransform(node);
            }
        }
        if (node.child != nullptr) {
            // The child's transform is set before its Update, which passes it on to the child's
            // own parts in the same frame.
            if (node.dirtyBits != 0) {
                node.child->_position = node.position;
                node.child->_rotation = node.rotation;
                node.child->_scale = node.scale;
            }
            node.child->Update();
        }
    }
}

}  // namespace ember
