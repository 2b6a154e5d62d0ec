#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "render/images/palette_image.h"
#include "render/sprites/character_sprite_renderer.h"
#include "render/sprites/sprite_files.h"

namespace ember {

/// The first four directions of a step, which are also the numbers of the walking animations.
struct Facing {
    static constexpr int kUp = 0;
    static constexpr int kDown = 1;
    static constexpr int kLeft = 2;
    static constexpr int kRight = 3;
};

/// The bits of `CharacterSprite::_flags`.
struct SpriteFlags {
    static constexpr int kHurries = 0x001;     ///< Keeps up with a running leader.
    static constexpr int kGrassOnly = 0x002;   ///< Enters no other tiles.
    static constexpr int kHalfHidden = 0x004;  ///< Grass and water cover its feet.
    static constexpr int kDoubleStep = 0x008;  ///< The animation skips every other pose.
    static constexpr int kTriggered = 0x010;
    static constexpr int kTopMost = 0x020;
    static constexpr int kDissolving = 0x040;
    static constexpr int kHalfSpeed = 0x080;
    static constexpr int kStepsInPlace = 0x100;
    static constexpr int kNeverFast = 0x200;  ///< Walks even when it runs.
};

/// The values of `CharacterSprite::_kind` that change the drawing.
struct SpriteKind {
    static constexpr int kFloating = 16;
    static constexpr int kReflection = 48;
};

/// The values of `CharacterSprite::_motionType` that the sprite itself knows. The others are movement scripts.
struct MotionType {
    static constexpr int kPlain = 0;  ///< Goes back to its standing pose when it stops.
    static constexpr int kAlwaysAnimated = 1;
    static constexpr int kFrozen = 2;
    // These pace between their home tile and one at a fixed distance from it.
    static constexpr int kPaceFarRight = 23;
    static constexpr int kPaceLeft = 24;
    static constexpr int kPaceRight = 25;
};

/// The values of `CharacterSprite::_stepMode`.
struct StepMode {
    static constexpr int kPlain = 0;
    static constexpr int kHalfSlope = 1;
    static constexpr int kKeepFacing = 2;
    static constexpr int kToTarget = 4;
};

/// One figure, on a map, in a battle or in a menu: its graphic, its place, its step and how it is shown.
///
/// Its owner calls `UpdateMotion` and then `Update` in every frame. The field moves it by its public fields. Without a
/// graphic it draws nothing, and the operations on its looks do nothing.
class CharacterSprite {
public:
    static constexpr int kInvisibleGraphic = sprite_files::kInvisibleGraphic;
    /// Two graphics that are one whole picture instead of frames.
    static constexpr int kWholeSheetGraphic = 117;
    static constexpr int kPlainTextureGraphic = 161;

    static constexpr int kPlayerId = -1;
    static constexpr int kNoStep = -1;
    static constexpr int kTilePixels = 8;
    static constexpr int kDefaultSpeed = 1;
    /// As a render queue: in front of the whole map, whatever its depth.
    static constexpr int kTopMostQueue = 9999;

    /// Screen pixels to a pixel of a sheet. Not constant, like the offset: the developers may tune both while the game
    /// runs.
    static inline engine::Vec2 _baseScale{2.25f, 1.95f};
    static inline float _standingOffsetY = -2.0f;
    /// The meshes of frames, by `SpriteFrame::_key`. The army battles' sprites keep theirs here too.
    static inline std::unordered_map<int, engine::MeshHandle> _meshCache;

    /// Empties the mesh cache.
    static void ReleaseAll();
    static int GetFileNumber(int graphic);

    // ---- The graphic.

    /// Loads a graphic, or the one that stands in for it at this point of the story, and resets the display state.
    void SetGraphic(int graphic);
    /// Without `reset` it only takes the graphic's number and footprint, and shows nothing.
    void LoadGraphic(int graphic, bool reset);
    /// Changes the picture, and keeps facing, speed and pose. For the player, the party remembers the change.
    void ChangeGraphic(int graphic);
    void ReloadGraphic();
    void ReleaseGraphic();
    void ReleaseImage();
    void SetPalette(int number);

    // ---- Place and steps.

    void SetTilePosition(int x, int y);
    void SyncPixelFromTile();
    void SnapToTile();
    bool IsOnTile() const { return _pixelX == _tileX * kTilePixels && _pixelY == _tileY * kTilePixels; }
    void SetScreenPosition(int x, int y);
    /// Places the drawing, in world units, without moving the figure on its map.
    void SetSpriteOffset(int x, int y);
    /// The middle of the tile that the figure is drawn on.
    int GetScreenX() const;
    int GetScreenY() const;

    /// Orders `count` steps, which the field carries out.
    void StartStep(int direction, int count, bool passThrough, int mode);
    void ClearStep();
    void ResetMotion();
    bool IsIdle() const { return !_moving && _stepDirection == kNoStep; }

    /// From 0 to 8; any other value means the default.
    void SetSpeed(int speed);
    int GetSpeed() const { return _speed; }
    /// Map pixels a frame.
    int GetStepPixels() const;

    bool IsPlayer() const { return _objectId == kPlayerId; }
    /// A figure that passes through collides with nothing and ignores the terrain.
    void SetPassThrough(bool passThrough);
    bool IsPassThrough() const { return _passThrough != 0; }
    void ClearPassThrough() { _passThrough = 0; }

    bool HasAttributeClass0() const { return AttributeClass() == 0; }
    bool HasAttributeClass4() const { return AttributeClass() == 4; }
    bool HasAttributeClass8() const { return AttributeClass() == 8; }
    bool HasAttributeClass12() const { return AttributeClass() == 12; }
    /// A touch does not turn it toward the leader.
    bool KeepsDirection() const { return (_attributeByte & 0x0F) == 8; }

    // ---- Looks.

    /// Also ends a pose.
    void SetFacing(int facing);
    /// Shows that pose instead of the walking animation.
    void SetPose(int pose);
    void ClearPose() { _poseOverride = false; }

    void SetRenderQueue(int queue);
    int GetRenderQueue() const;
    void ClearRenderQueueOverride() { _renderQueueOverride = 0; }
    void SetScale(float factor);
    float GetScale() const { return _scale; }
    /// The depth at which it is drawn, from 0 near to 1 far.
    void SetOpacity(float opacity);
    float GetOpacity() const;
    void SetZTest(engine::DepthTest test);
    void SetZWrite(bool write);
    void SetAlpha(float alpha);
    float GetAlpha() const;
    void SetColor(engine::Color color);
    /// `MirrorMode`.
    void SetMirrorMode(int mode);

    /// A figure that is gone takes no more places and is not drawn.
    void SetGone(bool gone) { _suspended = gone; }
    bool IsGone() const { return _suspended; }
    /// The figure crumbles away over 96 updates, or 46, and is then suspended.
    void StartDissolve();
    /// Shows the figure as a white silhouette; after `frames` updates its own colours come back, never when 0.
    void Whiten(int frames);
    void StartShortDissolve();

    // ---- Each frame.

    /// Advances the animation and a dissolve.
    void UpdateMotion();
    /// Draws the figure where it was placed.
    void Update();
    /// Places it on the screen and draws a pose at once. For `rotation` see `CharacterSpriteRenderer::DrawPose`.
    void DrawPoseAt(int x, int y, int pose, int rotation = 0);
    /// Places it in world units and draws its animation at once.
    void DrawAt(int x, int y);

    // What it shows. The image and the renderer are null without a graphic.
    int _graphic = 0;
    int _fileNumber = 0;
    int _frameSet = 0;
    std::unique_ptr<PaletteImage> _image;
    std::unique_ptr<CharacterSpriteRenderer> _renderer;
    bool _specialGraphic = false;
    int _flags = 0;  ///< `SpriteFlags`.
    int _kind = 0;   ///< `SpriteKind`.

    // Where it is.
    int _tileX = 0;
    int _tileY = 0;
    int _pixelX = 0;  ///< On its map, or on the screen for a figure that was placed there.
    int _pixelY = 0;
    int _drawOffsetX = 0;
    int _drawOffsetY = 0;  ///< Upward for the figure itself.
    int _facing = Facing::kUp;
    int _facingOverride = 0;  ///< One more than the facing to draw instead; 0 for none.

    // Its animation.
    int _animationBase = 0;  ///< Added to the facing, to give the animation's number.
    int _frameCounter = 0;
    int _tick = 0;  ///< Frames since the counter advanced.
    bool _fast = false;
    bool _holdFrame = false;
    int _heldFrame = 0;
    bool _poseOverride = false;
    int _pose = 0;
    int _motionType = MotionType::kPlain;

    // Its step.
    int _speed = 0;
    bool _moving = false;
    int _stepDirection = kNoStep;
    int _stepCount = 0;
    int _stepMode = StepMode::kPlain;
    int _targetTileX = 0;
    int _targetTileY = 0;
    int _passThrough = 0;

    // How it is drawn.
    bool _suspended = false;      ///< Gone: neither drawn nor in the way.
    bool _drawnByEffect = false;  ///< Still in the way, but left to an effect that draws it in its own way.
    bool _markerMode = false;     ///< Only a ripple shows.
    bool _overlay = false;        ///< Grass is drawn in front of its feet.
    int _renderQueueOverride = 0;
    engine::Vec3 _scaleVector{_baseScale.x, _baseScale.y, 1};

    // As an object of a map.
    int _objectId = 0;
    int _tileFlags = 0;
    int _attributeByte = 0;       ///< A class in bits 4 to 7 and a kind in bits 0 to 3.
    int _footprintHalfWidth = 1;  ///< It covers this many tiles to either side,
    int _footprintHeight = 0;     ///< and this many above its own.
    std::string _label;           ///< Cleared by `LoadGraphic`.

    // As a figure that walks the field. `_footprintHalfWidth` and `_footprintHeight` are the reach of its touch.
    int _eventNumber = -1;              ///< What a touch or a check starts; -1 for nothing.
    std::string _scriptName;            ///< A story script that a touch starts, in place of the event number.
    bool _active = true;                ///< Inactive figures neither move nor meet anybody.
    bool _sliding = false;              ///< Carried by a slide or conveyor floor.
    int _jumpCounter = 0;               ///< Frames left of a jump; -1 just after a long one has landed.
    int _heightLayer = 0;               ///< 0, 64 or 128: which level of a two-level map it walks on.
    int _terrainDisplay = 0;            ///< 1 to 4 over marked ground, else 0.
    int _leftTileFlags = 0;             ///< The flags of the tile that its last step left.
    std::array<int, 3> _extraValues{};  ///< Carried unchanged from its placement.
    bool _movesDuringEvents = false;
    bool _fixedQueue = false;  ///< Keeps the render queue that it was given.
    bool _noTouch = false;     ///< Touching it starts nothing.
    int _sightRange = 0;       ///< Tiles within which the leader restarts its script; above 128, beyond which.
    int _leaderDistanceX = 0;  ///< Tiles to the leader, updated every frame.
    int _leaderDistanceY = 0;
    bool _runsWhileRemoved = false;  ///< A vanished figure whose script still moves it.
    bool _splitting = false;
    bool _airborne = false;  ///< In the middle of a scripted jump.
    int _whitenFrames = 0;   ///< Updates left of a timed silhouette.

private:
    int AttributeClass() const { return _attributeByte >> 4 & 0x0F; }
    void LoadImage(bool forcePalette);
    void ShowImage(bool forcePalette);
    void ResetDisplayState();
    void SetUpSpecialGraphic();
    void RememberPlayerGraphic() const;
    void AimAtPaceEnd(int direction);
    void Animate();
    glm::ivec2 AnchorOnScreen() const;
    void DrawWalking();
    void DrawMarker() const;
    void DrawOverlay() const;
    void BeginDissolve(int counter);
    void DissolveStep();

    float _scale = 1;
    int _dissolveCounter = 0;
};

}  // namespace ember
