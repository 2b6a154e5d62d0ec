#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/object/handle.h"
#include "render/sprite_2d.h"

namespace ember {

class TileMap;
struct MapObject;

/// The ground that an army battle is fought on: a tile map chosen by the battle's variant, a full-screen picture of
/// the sky behind it, and for some variants a picture of four frames over it that opens, closes and blinks. The view
/// scrolls in at the start of some battles, can scroll on without end, and can shake; the effects drive it through
/// the operations below and wait for them with its queries.
///
/// The view is the point of the map at the middle of a window 642 map pixels wide whose right edge lies at the map's
/// right end when the view is the map's width less 321; the screen shows the 960 pixels that end at that edge.
class BattleFieldMap {
public:
    enum class State {
        Loading = 0,
        ScrollIn = 1,
        Idle = 2,
        EndlessScroll = 3,
        Shaking = 4,
        Opening = 5,
        Closing = 6,
        Blink = 7,
    };

    static constexpr std::string_view kMapTable = "battle/field_maps.txt";
    static constexpr std::string_view kMapPrefix = "maps/army/";
    static constexpr std::string_view kBackgroundName = "battle/field_sky.png";
    static constexpr std::string_view kOverlayPrefix = "battle/field_gate_";
    static constexpr int kBackgroundQueue = 2500;
    static constexpr int kOverlayQueue = 2612;
    static constexpr float kDefaultScrollSpeed = 7;
    /// The jump of a scroll-in, and the distance that the resting view keeps from the scroll-in's start.
    static constexpr float kScrollInDistance = 258;
    static constexpr float kViewHalfWidth = 321;
    static constexpr float kViewY = 239;
    /// A map narrower than this never scrolls in.
    static constexpr int kScrollInWidth = 900;
    /// The endless scroll wraps by this much; the maps repeat with this period.
    static constexpr float kEndlessPeriod = 640;

    /// Reads the map table. A missing table leaves every variant without a map.
    BattleFieldMap();
    ~BattleFieldMap();
    BattleFieldMap(const BattleFieldMap&) = delete;
    BattleFieldMap& operator=(const BattleFieldMap&) = delete;

    /// Has the pictures that Setup of the variant loads decoded on pool threads, so that they decode while the screen
    /// closes for the battle and its first frame only takes them.
    static void DecodeSoon(int variant);

    void Setup(int variant, bool scrollIn);
    /// Safe on a map that was never set up.
    void Release();
    /// One step of the state machine, unless the battle is held; then the sky, the map and the overlay.
    void Draw(bool battleHeld);
    void Update();

    void SetScrollSpeed(float speed) { _scrollSpeed = speed; }
    void StartEndlessScroll() { _state = State::EndlessScroll; }
    void StartScrollIn();
    void StartShake() { _state = State::Shaking; }
    void StopShake();
    void StartOpen();
    void StartClose(int duration);
    void StartBlink();

    bool IsMapLoaded() const;
    bool IsScrollInDone() const { return !_scrollingIn; }
    bool IsNotEndlessScroll() const { return _state != State::EndlessScroll; }
    bool IsOpen() const { return _overlayOpen; }
    bool IsClosed() const { return !_overlayOpen; }
    bool IsBlinkDone() const { return !_blinking; }
    engine::Vec2 GetViewPos() const { return _viewPos; }
    void SetShakeOffset(engine::Vec2 offset) { _shakeOffset = offset; }
    engine::Vec2 GetShakeOffset() const { return _shakeOffset; }
    /// The map object of that index, or null.
    MapObject* GetMapObject(int index) const;
    /// Where a map object stands on the screen; (0, 0) when there is none.
    engine::Vec2 GetObjectScreenPos(int index) const;
    /// Shows or hides a map object; nothing when there is none.
    void SetObjectValue(int index, bool visible);
    /// Switches the map's layers to their colour shaders and the overlay to the plain sprite shader.
    void SwitchShaders();

    State GetState() const { return _state; }
    /// The tile map's own frame runs when the map is drawn; the backdrop change turns it off while it draws the map.
    bool animateTiles = true;
    TileMap* GetTileMap() const { return _tileMap.get(); }
    const std::vector<std::string>& GetMapNames() const { return _mapNames; }
    /// The map's left edge on the screen, in map pixels from the screen's left.
    engine::Vec2 MapOrigin() const;

private:
    void CreateOverlay(bool right);
    void ResetView();
    void ShowOverlayFrame(int frame);
    void UpdateOpening();
    void UpdateClosing();
    void UpdateBlink();

    engine::TextureHandle _backgroundTexture;
    std::optional<Sprite2D> _backgroundSprite;
    std::unique_ptr<TileMap> _tileMap;
    State _state = State::Loading;
    bool _scrollingIn = false;
    int _targetX = 0;
    engine::Vec2 _viewPos{};
    engine::Vec2 _shakeOffset{};
    std::vector<std::string> _mapNames;  ///< Entry 0 the table's header, k + 1 the map of variant k.
    float _scrollSpeed = kDefaultScrollSpeed;
    engine::Vec2 _overlayPos{};
    std::optional<Sprite2D> _overlaySprite;
    std::array<engine::TextureHandle, 4> _overlayTextures;  ///< Closed, half, open, blink.
    bool _overlayOpen = false;
    bool _blinking = false;
    int _closeDuration = 24;
    int _blinkStep = 0;
    int _counter = 0;
};

}  // namespace ember
