#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/object/handle.h"
#include "render/sprite_2d.h"

namespace ember {

/// The strip along the top of an army battle: each army's bar, filling from the outer edge, and each side's picture,
/// which a countdown can replace with a number from one of two sets. The battle sets it up, feeds it each step,
/// draws it each frame and releases it. Everything it shows is made once, in `Setup`.
class BattleSidePanel {
public:
    static constexpr int kSides = 2;
    static constexpr int kPictures = 3;
    static constexpr std::string_view kFrameName = "battle/panel_frame.png";
    static constexpr std::string_view kBarName = "battle/panel_bar.png";
    static constexpr std::string_view kLeftPictureName = "battle/panel_side_left.png";
    static constexpr std::string_view kRightPictureName = "battle/panel_side_right.png";
    static constexpr std::string_view kPictureSetAPrefix = "battle/count_a_";
    static constexpr std::string_view kPictureSetBPrefix = "battle/count_b_";
    static constexpr std::string_view kTextureFileSuffix = ".png";
    static constexpr std::string_view kBadgeName = "battle/panel_badge_ja.png";
    static constexpr std::string_view kBadgeTextureName = "battle/panel_badge_en.png";
    /// The panel stands here in the world, and moves each side's picture this far outward.
    static constexpr engine::Vec2 kPanelPosition{0, 20};
    static constexpr float kPictureShift = 10;
    static constexpr int kQueue = 3100;

    BattleSidePanel() = default;
    ~BattleSidePanel();
    BattleSidePanel(const BattleSidePanel&) = delete;
    BattleSidePanel& operator=(const BattleSidePanel&) = delete;

    /// Has the pictures that Setup loads decoded on pool threads, so that Setup only takes them.
    static void DecodeSoon();
    void Setup();
    /// One battle step of the panel's own animation: the badge's glow.
    void Update();
    void SetLeftGauge(int value, int maximum);
    void SetRightGauge(int value, int maximum);
    /// The names that stand under the bars, the left one's first, so that a player knows which bar is whose.
    void SetSideNames(std::string_view left, std::string_view right);
    bool HasSideNames() const { return !_names[0].empty() || !_names[1].empty(); }
    /// The name under the bar of that side (0 left, 1 right).
    std::string_view GetSideName(int side) const;
    /// Number below 1: the side's own picture; 1 to 3: that picture of set B when `useSetB`, else of set A.
    void SetSidePicture(int side, int number, bool useSetB);
    void Release();
    /// Each bar full, from its outer edge across its whole width.
    void InitLeftBarUv();
    void InitRightBarUv();
    /// Draws the strip for this frame, while it is active.
    void Draw();
    /// A strip that is not active draws nothing; it starts active.
    void SetActive(bool active) { _active = active; }
    bool IsActive() const { return _active; }

    /// The filled part of a bar, 0 to 1: value / maximum held to that range, and 0 for a maximum of 0 or less.
    static float Fraction(int value, int maximum);
    float GetLeftFraction() const { return _leftFraction; }
    float GetRightFraction() const { return _rightFraction; }
    const engine::TextureHandle& GetSideTexture(int side) const;
    bool IsSetUp() const { return static_cast<bool>(_barMaterial); }

private:
    struct Bar {
        engine::MeshHandle mesh;
        engine::Vec2 centre{};  ///< In world units.
    };

    void FitBarRect(Bar& bar, engine::Vec2 centre);
    void SetGauge(Bar& bar, float fraction, bool fromRight);
    void ToTexels(std::vector<engine::Vec2>& uv) const;

    Bar _leftBar;
    Bar _rightBar;
    float _barWidth = 0;
    float _barHeight = 0;
    float _leftFraction = 1;
    float _rightFraction = 1;
    engine::MaterialHandle _barMaterial;
    engine::TextureHandle _frameTexture;
    engine::TextureHandle _barTexture;
    std::array<engine::TextureHandle, kPictures> _picturesA;
    std::array<engine::TextureHandle, kPictures> _picturesB;
    std::array<engine::TextureHandle, kSides> _defaultPictures;
    std::array<engine::TextureHandle, kSides> _shownPictures;
    engine::TextureHandle _badgeTexture;
    std::optional<Sprite2D> _frame;
    std::array<std::optional<Sprite2D>, kSides> _sidePictures;
    std::optional<Sprite2D> _badge;
    std::array<engine::Vec2, kSides> _picturePositions{};
    std::array<std::string, kSides> _names;
    int _glow = 0;
    bool _active = true;
};

}  // namespace ember
