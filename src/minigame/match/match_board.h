#pragma once

#include <array>
#include <vector>

#include "engine/graphics/texture.h"
#include "render/sprite_2d.h"

namespace ember {

/// The picture behind a match: a board of named parts, some with scrolling textures, which slides sideways with the
/// gauge, so that the side that is winning pushes it across the screen. Its parts, their places and sizes come from
/// its prefab; each is drawn as a picture of the drawing layer, which a match can afford every frame.
class MatchBoard {
public:
    static constexpr int kScrollingParts = 14;
    /// What a scrolling texture moves each second frame.
    static constexpr float kScrollStep = 2.0f / 15.0f;
    /// The board's prefab, its four textures in the mini-game's folder (the table, the brass seam between the sides and
    /// the two sides' lanes), and its parts.
    static constexpr const char* kPrefab = "minigame/match_board";
    static constexpr std::array<const char*, 4> kTextures{"board_table.png", "board_seam.png", "board_lane_rival.png",
                                                          "board_lane_trader.png"};
    /// The base part draws the table with its first material and the seam, a strip down its middle, with its second.
    static constexpr const char* kBasePart = "board_base";
    static constexpr float kSeamWidth = 32;
    /// The lanes along the rival's cloth (kind 1) and the trader's (kind 2).
    static constexpr std::array<const char*, 7> kPartsA{"lane_rival_1", "lane_rival_2", "lane_rival_3", "lane_rival_4",
                                                        "lane_rival_5", "lane_rival_6", "lane_rival_7"};
    static constexpr std::array<const char*, 7> kPartsB{"lane_trader_1", "lane_trader_2", "lane_trader_3",
                                                        "lane_trader_4", "lane_trader_5", "lane_trader_6",
                                                        "lane_trader_7"};

    /// Has the board's textures decoded on pool threads, so that they decode while the screen fades into the match and
    /// its first frame only takes them.
    static void DecodeSoon();
    /// Builds the board; without `pictures` it keeps only its numbers.
    void Init(int screenWidth, int screenHeight, bool pictures = false);
    /// Scrolls the lanes every second call.
    void Step();
    /// Draws the board where the gauge puts it; nothing before `Init` or after `Destroy`.
    void Draw();
    void SetGauge(int gauge) { _gauge = gauge; }
    void Destroy();

    int GetGauge() const { return _gauge; }
    float GetScale() const { return _scale; }
    /// How far the board stands from the middle: 480 × the scale to the left at the player's end.
    float GetX() const;
    float GetScrollOffset() const { return _offset; }
    bool IsBuilt() const { return _built; }
    /// The scrolling parts found in the prefab; none without pictures.
    int CountScrollingParts() const { return _scrolling; }
    int CountParts() const { return static_cast<int>(_parts.size()); }

private:
    /// A part of the board: where its middle stands from the board's, y up, its size, and whether its texture scrolls.
    struct Part {
        Sprite2D sprite;
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        bool scrolls = false;
    };

    void BuildParts();
    void AddPart(int texture, float x, float y, float width, float height, bool scrolls);

    std::array<engine::TextureHandle, 4> _textures{};
    std::vector<Part> _parts;
    int _scrolling = 0;
    int _frameToggle = 0;
    int _gauge = 0;
    float _scale = 1;
    float _offset = 0;
    bool _built = false;
};

}  // namespace ember
