/*
 * Draws a text panel as a plain filled box or as a balloon stretched from nine frame pieces with
 * optional tails, then its lines of text and an animated mark. Callers set the size, style, texts
 * and markers first, and `Draw` turns that state into sprite and text calls. `GetPictures` builds
 * the balloon's sprites on first use and again when the picture kind changes, while the textures
 * behind them are shared between overlays. `DrawTexts` also works out where the mark goes, so it
 * runs before the mark is drawn.
 */
#include "text/panels/text_overlay.h"

#include <fmt/format.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/util/checked.h"
#include "engine/app/time.h"
#include "render/screen_manager.h"
#include "render/sprite_2d.h"

namespace ember {
namespace {

constexpr int kPieceTexels = 72;
constexpr int kCorner = kPieceTexels / 2;
constexpr int kTailWidth = 72;
constexpr float kFrameAlpha = 0.85f;

// A tail is drawn first and writes its depth, which keeps the frame's rim out of its opening.
constexpr int kTailQueue = RenderQueue::kWindowFill - 1;
constexpr int kFrameQueue = RenderQueue::kWindowFill;
/// The balloon only marks where its text shows, so the paper stays light under its dark ink.
constexpr int kBalloonMaskQueue = RenderQueue::kWindowFill + 1;
constexpr int kIndicatorQueue = RenderQueue::kWindowFill + 2;

constexpr int kHighestTextY = -16;
constexpr float kPulseStep = 0.35f;

// Six steps, each held for `kIndicatorPeriod` frames, make one cycle of 24 frames.
constexpr std::array kIndicatorSequence{0, 1, 2, 2, 1, 0};
constexpr int kIndicatorPeriod = 4;
constexpr int kIndicatorBelowLineTop = 20;
constexpr int kIndicatorRise = 16;

/// By `TextColor`.
constexpr std::array<engine::Color32, 5> kPalette{{
    {51, 0, 51},
    {0, 0, 0},
    {255, 0, 0},
    {255, 255, 255},
    {0, 255, 255},
}};

constexpr int kUpright = DrawFlags::kFlipY;
constexpr int kUpsideDown = DrawFlags::kNone;
constexpr int kMirrored = DrawFlags::kFlipX;

/// The frame is three bands across and three down: a corner, the stretch between, and a corner.
enum Band { kNear, kMiddle, kFar };

struct FramePiece {
    const char* picture;
    int flip;
    Band column;
    Band row;
};

// `Pictures` creates its frame sprites in this order and `DrawFrame` walks both lists in step, so
// a sprite's place in the list is what ties it to its bands.
constexpr std::array<FramePiece, 9> kFramePieces{{
    {"corner", kUpright, kNear, kNear},
    {"corner", kUpsideDown, kNear, kFar},
    {"corner", kUpsideDown | kMirrored, kFar, kFar},
    {"corner", kUpright | kMirrored, kFar, kNear},
    {"centre", kUpsideDown, kMiddle, kMiddle},
    {"top", kUpright, kMiddle, kNear},
    {"top", kUpsideDown, kMiddle, kFar},
    {"side", kUpsideDown, kNear, kMiddle},
    {"side", kUpsideDown | kMirrored, kFar, kMiddle},
}};

// With start 10 and length 216 the bands begin at 10, 46 and 190.
float BandStart(Band band, int start, int length) {
    return static_cast<float>(band == kNear ? start : (band == kMiddle ? start + kCorner : start + length - kCorner));
}

// The middle band fills what the two corners leave: a length of 216 leaves 144, a scale of 2 for a
// 72-texel piece. A length of 72 leaves nothing to stretch, and a shorter one gives a negative
// scale.
float BandScale(Band band, int length) {
    return band == kMiddle ? static_cast<float>(length - 2 * kCorner) / kPieceTexels : kHalfSize;
}

/// The pictures of one kind of balloon, each loaded once: the frame's pieces repeat in their corners and along their
/// sides, and every overlay that shows that kind at the same time draws the same ones.
struct BalloonPictures {
    std::map<std::string, engine::TextureHandle, std::less<>> pieces;
    std::array<engine::TextureHandle, 3> indicator;
};

// The static entries are weak, so the textures live only as long as some overlay's `Pictures`
// holds them. Once the last holder is gone, the next request loads them again.
std::shared_ptr<const BalloonPictures> SharedBalloonPictures(BalloonKind kind) {
    static std::array<std::weak_ptr<const BalloonPictures>, 2> shown;
    const bool thought = kind == BalloonKind::Thought;
    std::weak_ptr<const BalloonPictures>& entry = shown.at(thought ? 1 : 0);
    if (std::shared_ptr<const BalloonPictures> kept = entry.lock()) {
        return kept;
    }
    auto pictures = std::make_shared<BalloonPictures>();
    const char* set = thought ? "thought" : "speech";
    for (const char* piece : {"tail", "corner", "centre", "top", "side"}) {
        pictures->pieces.emplace(piece, LoadWindowTexture(fmt::format("window/{}_{}", set, piece)));
    }
    for (int index = 0; index < std::ssize(pictures->indicator); ++index) {
        pictures->indicator.at(index) = LoadWindowTexture(fmt::format("window/more_text_{}", index));
    }
    // The entry is set only after every load has succeeded, so a load that throws leaves no
    // half-filled set to be shared.
    entry = pictures;
    return pictures;
}

Sprite2D MakeBalloonSprite(const BalloonPictures& pictures, std::string_view piece, int flip, int queue) {
    Sprite2D sprite;
    // The lookup is not checked, so the piece must be one of the five names that
    // `SharedBalloonPictures` loads.
    sprite.SetTexture(pictures.pieces.find(piece)->second);
    sprite.SetFlipFlags(flip);
    sprite.SetRenderQueue(queue);
    sprite.SetZTest(engine::DepthTest::Less);
    sprite.SetZWrite(true);
    sprite.SetOpacity(0.0f);
    sprite.SetColorAlpha(kFrameAlpha);
    return sprite;
}

}  // namespace

/// The sprites of one kind of balloon.
class TextOverlay::Pictures {
public:
    explicit Pictures(BalloonKind balloonKind)
        : kind(balloonKind),
          textures(SharedBalloonPictures(kind)),
          tail(MakeBalloonSprite(*textures, "tail", kUpright, kTailQueue)) {
        for (const FramePiece& piece : kFramePieces) {
            frame.push_back(MakeBalloonSprite(*textures, piece.picture, piece.flip, kFrameQueue));
        }
        indicator = MakePictureSprite(textures->indicator[0], kHalfSize);
        indicator->SetRenderQueue(kIndicatorQueue);
    }

    BalloonKind kind;
    // Declared before the sprites because the constructor builds them from it; it is also
    // destroyed after them.
    std::shared_ptr<const BalloonPictures> textures;
    Sprite2D tail;
    std::vector<Sprite2D> frame;
    std::unique_ptr<Sprite2D> indicator;
};

// Defined here and not in the header, because destroying the `unique_ptr` member needs the
// complete `Pictures` type.
TextOverlay::TextOverlay() = default;
TextOverlay::~TextOverlay() = default;

void TextOverlay::Release() {
    _pictures.reset();
}

// Zero width alone is enough to hide the panel. Origin, height, style and balloon kind keep their
// values for the next use.
void TextOverlay::Clear() {
    indicatorOn = false;
    textAlpha = 1.0f;
    _rect.width = 0;
    _markers.clear();
    _texts.clear();
}

void TextOverlay::Draw() {
    if (_rect.width == 0 || _rect.height == 0) {
        return;
    }
    if (_style == PanelStyle::Plain) {
        DrawWindowFill(_rect);
    } else {
        DrawFrame();
    }
    // The pulse moves one step per drawn panel, whether or not a chosen line is present, and
    // stands still while the panel is hidden.
    AdvancePulse();
    DrawTexts();
    if (indicatorOn) {
        DrawIndicator(_indicatorX, _indicatorY, _indicatorFrame);
        // The step is taken after drawing, so a mark just restarted by `SetIndicator` shows its
        // first picture at least once.
        if (engine::Time::GetFrameCount() % kIndicatorPeriod == 0) {
            ++_indicatorFrame;
        }
    }
}

void TextOverlay::SetOrigin(int x, int y) {
    _rect.x = x;
    _rect.y = y;
}

void TextOverlay::SetSize(int width, int height) {
    _rect.width = width;
    _rect.height = height;
}

// The picture kind follows only kinds that have pictures of their own: after `Thought`, a change
// to `NoTails` keeps the thought frame and just stops the tails.
void TextOverlay::SetFrameKind(BalloonKind kind) {
    _frameKind = kind == BalloonKind::Thought || kind == BalloonKind::NoTails ? kind : BalloonKind::Speech;
    if (_frameKind != BalloonKind::NoTails) {
        _pictureKind = _frameKind;
    }
}

void TextOverlay::AddText(std::string text, int x, int y, TextColor color) {
    _texts.push_back({x, y, std::move(text), color});
    if (std::ssize(_texts) > kMaxTexts) {
        _texts.pop_front();
    }
}

void TextOverlay::ClearTexts() {
    _texts.clear();
    _indicatorX = 0;
}

// With a shift of 20, a text at y 4 lands on -16 and stays; one at y 3 lands on -17 and is
// removed. A negative shift moves the texts down.
void TextOverlay::ScrollTexts(int pixels) {
    for (Text& text : _texts) {
        text.y -= pixels;
    }
    std::erase_if(_texts, [](const Text& text) { return text.y < kHighestTextY; });
}

void TextOverlay::SetIndicator(bool on) {
    indicatorOn = on;
    _indicatorFrame = 0;
}

// Any frame number from 0 up is valid, since it wraps around the sequence: frame 9 becomes step 3,
// which shows picture 2. It can be called without `Draw`, and loads the pictures if none are held.
void TextOverlay::DrawIndicator(int x, int y, int frame) {
    Pictures& pictures = GetPictures();
    const int step = At(kIndicatorSequence, frame % std::ssize(kIndicatorSequence));
    pictures.indicator->SetTexture(pictures.textures->indicator.at(step));
    pictures.indicator->Draw(static_cast<float>(x), static_cast<float>(y - kIndicatorRise));
}

// Counters 12 to 15 all give frame 3, for example.
void TextOverlay::DrawCycle(int x, int y, int counter) {
    DrawIndicator(x, y, counter / kIndicatorPeriod);
}

// The returned reference holds until `Release` or until a call after the picture kind has changed,
// either of which destroys the old sprites.
TextOverlay::Pictures& TextOverlay::GetPictures() {
    if (!_pictures || _pictures->kind != _pictureKind) {
        _pictures = std::make_unique<Pictures>(_pictureKind);
    }
    return *_pictures;
}

void TextOverlay::DrawFrame() {
    auto sprite = GetPictures().frame.begin();
    for (const FramePiece& piece : kFramePieces) {
        sprite->SetScaleXY(BandScale(piece.column, _rect.width), BandScale(piece.row, _rect.height));
        sprite->Draw(BandStart(piece.column, _rect.x, _rect.width), BandStart(piece.row, _rect.y, _rect.height));
        ++sprite;
    }
    // The frame's pictures make the balloon's ground; the fill under the words only marks where they may show.
    ScreenManager::MarkDepthRect(_rect.x, _rect.y, kBalloonMaskQueue, _rect.width, _rect.height,
                                 ScreenManager::kTextMaskOpacity);
    // Tails are issued after the frame here, but their lower render queue puts them before it on
    // the screen.
    if (_frameKind != BalloonKind::NoTails) {
        for (const Marker& marker : _markers) {
            DrawTail(marker);
        }
    }
}

void TextOverlay::DrawTail(const Marker& marker) {
    const TailKind kind = marker.kind;
    // A marker's default kind is 0, which is no named tail, so it ends here too.
    if (kind < TailKind::BottomPointingRight || kind > TailKind::BottomPointingLeft) {
        return;
    }
    const bool atBottom = kind == TailKind::BottomPointingRight || kind == TailKind::BottomPointingLeft;
    const bool pointsRight = kind == TailKind::BottomPointingRight || kind == TailKind::TopPointingRight;
    // The inset moves a thought balloon's tail half a pixel towards the frame: up at the bottom
    // edge, down at the top.
    const float inset = _frameKind == BalloonKind::Thought ? 0.5f : 0.0f;
    const float y = atBottom ? static_cast<float>(_rect.y + _rect.height - kCorner) - inset
                             : static_cast<float>(_rect.y - kCorner - 1) + inset;

    // Each tail is nudged by about half a pixel, so that no seam shows where it meets the frame.
    const bool isUnflipped = kind == TailKind::BottomPointingRight;
    Sprite2D& tail = GetPictures().tail;
    // One sprite serves all markers, so its flip and scale are set afresh for each.
    tail.SetFlipFlags((atBottom ? kUpright : kUpsideDown) | (pointsRight ? 0 : kMirrored));
    tail.SetScale(isUnflipped ? 0.51f : kHalfSize);
    // The marker gives the tip, so a tail pointing right starts a full width before it: a tip at
    // 300 starts at 228, while one pointing left starts at 300.
    tail.DrawCopy(static_cast<float>(pointsRight ? marker.x - kTailWidth : marker.x), isUnflipped ? y : y + 0.5f);
}

// From 0 the phase runs 0.35, 0.70, 1, 0.65, 0.30, 0 and repeats every six draws. Clamping at each
// turn keeps it a valid opacity and stops the overshoot from adding up.
void TextOverlay::AdvancePulse() {
    _pulsePhase += _pulseRising ? kPulseStep : -kPulseStep;
    if (_pulsePhase > 1.0f || _pulsePhase < 0.0f) {
        _pulsePhase = engine::Clamp01(_pulsePhase);
        _pulseRising = !_pulseRising;
    }
}

void TextOverlay::DrawTexts() {
    for (const Text& text : _texts) {
        const TextColor colorName = _style == PanelStyle::Plain ? TextColor::White : text.color;
        engine::Color32 color = At(kPalette, static_cast<int>(colorName));
        color.a = engine::ToColor32({0.0f, 0.0f, 0.0f, textAlpha}).a;
        const int x = _rect.x + textOffsetX + text.x;
        const int y = _rect.y + textOffsetY + text.y;
        // Each text overwrites the mark's position, so the last one in the list decides it. With
        // the 20 added below and the 16 taken off by `DrawIndicator`, the mark is drawn 4 pixels
        // below that line's y.
        _indicatorX = DrawWindowLine(text.text, x, y, color);
        _indicatorY = y + kIndicatorBelowLineTop;
        // The throb is the same line drawn again in black at the pulse's opacity. The test uses
        // the text's own colour, so a chosen line throbs in a plain box as well, where its base
        // colour is white.
        if (text.color == TextColor::Chosen) {
            const engine::Color32 shade = engine::ToColor32({0.0f, 0.0f, 0.0f, _pulsePhase});
            ScreenManager::DrawTextLine(text.text, x, y, shade, TextFlags::kAppend);
        }
    }
}

}  // namespace ember
