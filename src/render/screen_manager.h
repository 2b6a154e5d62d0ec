#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/graphics/image.h"
#include "engine/graphics/shader.h"
#include "engine/math/color.h"
#include "engine/math/matrix.h"
#include "engine/math/rect.h"
#include "engine/object/handle.h"
#include "render/virtual_screen.h"

namespace engine {
struct PicturePart;
}

namespace ember {

/// `None` is also the state of the fade timer. A fade out holds its end colour; a fade in switches itself off.
enum class Fade { None = 0, Out = 1, In = 2 };

/// A flash to white holds; one from white switches itself off.
enum class Flash { None = 0, FromWhite = 1, ToWhite = 2 };

enum class Wipe { None = 0, White = 1 };

/// What runs on the effect channel. Scripts give these by number. Those that hold keep drawing their last frame.
enum class ScreenEffect {
    None = 0,
    IrisOpen = 1,
    IrisClose = 2,  ///< Holds.
    DiamondOpen = 3,
    DiamondClose = 4,  ///< Holds.
    EllipsePair = 5,   ///< Two sparks meet and open like eyes. Made for a length of 130.
    Wave = 6,          ///< Holds.
    // These show the previous frame, captured by camera 1, in place of the live one.
    SplitClose = 8,
    SplitOpen = 9,  ///< Holds.
    MosaicOut = 10,
    MosaicOutHeld = 11,  ///< Holds.
};

/// What the screen-effect channel draws. Scripts give these by number.
enum class ScreenEffectLook {
    None = 0,
    WhiteRise = 1,  ///< White rises over the whole picture with the counter, and holds once it is full.
};

/// The effects of `DrawTextureVariant`.
enum class TextureVariant { Ripple = 0, Zoom = 1, RippleRows = 2, Slide = 3 };

/// Bits for the draws of text.
struct TextFlags {
    static constexpr int kNone = 0;
    static constexpr int kShadow = 1;
    static constexpr int kMasked = 2;  ///< Shows only over a `FillRect` or `FillShape` of opacity 0.5.
    static constexpr int kAppend = 4;  ///< Lies over the frame's earlier text instead of under it.
    static constexpr int kOutline = 8;
    static constexpr int kOverlay = 16;  ///< Lies over the fade.
    static constexpr int kNoSizeLimit = 32;
};

/// What a text's x means. `Block` starts every line where the widest one must start to end at x.
enum class TextAlign { Left = 0, Right = 1, Centre = 2, Block = 3 };

/// What a text's y means for its first line.
enum class TextAnchor { Bottom = 2, Top = 3, Middle = 4 };

/// The front through which the whole game draws. Main thread only.
///
/// Drawing is immediate: nothing stays on the screen unless it is drawn again in every frame, and render queues decide
/// what lies in front. Positions are points of the virtual screen. "Opacity" is a draw's depth, from 0 near to 1 far.
/// Lengths are counts, of which two pass in a frame.
///
/// A frame ends with `Update`, `FlushLayers` and `EndFrame`, in this order.
class ScreenManager {
public:
    static constexpr int kCameraCount = 2;
    static constexpr int kCameraLayer = 4;
    static constexpr int kNoCapture = -1;
    static constexpr int kMaxGlyphs = 512;
    /// The opacity of the fills through which masked text shows.
    static constexpr float kTextMaskOpacity = 0.5f;

    static constexpr engine::Color ClearColor{};
    static constexpr engine::Vec3 MainCameraPosition{0, 1, -1000};
    static constexpr engine::Bounds MeshBounds{{0, 0, 0}, {10000, 10000, 0}};
    static constexpr std::array<int, 4> QuadIndices{0, 1, 2, 3};

    // ---- Life and frame.

    /// Starts afresh, but for the three settings that the main controller owns. Needs the font.
    static void Initialize();
    /// Lets go of every engine object and returns all state to its first values.
    static void Shutdown();
    /// Advances and draws the fade, the transition, the flash and the wipe.
    static void Update();
    /// Draws the borders and a captured frame, and takes back the meshes and materials of the frame before for reuse.
    static void EndFrame();

    static inline int FrameCounter = 0;

    // ---- The two cameras that render into textures of the virtual screen's size.

    static void CreateCamera(int index);
    static void ReleaseCamera(int index);
    /// Sends the following draws to that camera instead of the screen.
    static void BeginCamera(int index);
    /// Sends draws to the screen again.
    static void EndCamera();
    /// `EndCamera`, and renders what that camera was sent in this frame.
    static void RenderCamera(int index);
    /// Row 0 is the top, so it is drawn without a flip.
    static engine::TextureHandle GetCameraTexture(int index);
    /// Cuts a camera's picture to a rectangle, in 0..1 of its target, without scaling it.
    static void SetScissorRect(engine::Camera& camera, engine::Rect rect);
    /// Queues a mesh for the current camera and layer.
    static void DrawMesh(const engine::MeshHandle& mesh, const engine::Mat4& matrix,
                         const engine::MaterialHandle& material, int subMesh = 0);
    /// Queues a part of a picture that other draws paint too, for the current camera and layer.
    static void DrawPicturePart(const engine::MeshHandle& mesh, const engine::Mat4& matrix,
                                const engine::MaterialHandle& material, int subMesh, const engine::PicturePart& part);

    static inline engine::CameraHandle CurrentCamera;
    static inline int CurrentLayer = 0;

    // ---- Meshes and materials. All but the first belong to this frame: the tracked object ends with the next one, and
    //      the meshes and materials made here are taken back then and handed out again, emptied or copied afresh.

    static engine::MeshHandle CreateMesh();
    static engine::MeshHandle CreateTrackedMesh();
    static void TrackObject(const engine::ObjectHandle& object);
    static engine::MaterialHandle CreateMaterial(engine::Shader shader);
    static engine::MaterialHandle CloneMaterial(const engine::MaterialHandle& material);
    static engine::MaterialHandle CloneAdditive(const engine::MaterialHandle& material);
    static engine::MaterialHandle CloneSubtractive(const engine::MaterialHandle& material);
    static void SetAlphaBlend(const engine::MaterialHandle& material);

    /// The unit quad that sprites draw.
    static inline engine::MeshHandle QuadMesh;

    // ---- Fills.

    /// Darkens by `opacity`, in black, and marks the depth `opacity`.
    static void FillRect(int x, int y, int queue, int width, int height, float opacity);
    /// The same for an ellipse.
    static void FillShape(int segments, int queue, float centreX, float centreY, float radius, float opacity,
                          float verticalScale);
    /// Only marks the depth, for what is drawn after it to test against: nothing of it shows.
    static void MarkDepthRect(int x, int y, int queue, int width, int height, float depth);
    static void FillRectColor(int queue, engine::Color32 color, float x, float y, float width, float height);
    /// Ignores depth. Like `DrawMaterialRect`, it reaches a little beyond the edges when given exactly the screen.
    static void FillScreenColor(int queue, engine::Color32 color, float x = 0, float y = 0, float width = kScreenWidth,
                                float height = kScreenHeight);
    static void DrawMaterialRect(const engine::MaterialHandle& material, float x, float y, float width, float height);
    static void FillCircle(int segments, int queue, engine::Color32 color, float centreX, float centreY, float radius);
    /// Fills the mesh, or else a new tracked one, with a disc of radius 1.
    static engine::MeshHandle BuildCircleMesh(engine::MeshHandle mesh, int rimPoints);
    /// These two always go to the screen.
    static void DrawRectOutline(int x1, int y1, int x2, int y2, engine::Color32 color, int queue);
    static void DrawLine(int x1, int y1, int x2, int y2, engine::Color32 color, int queue);

    // ---- Fades and the flash.

    /// The two black fades do not restart while they run. The fade in also ends a transition.
    static void FadeOutToBlack(int length);
    static void FadeInFromBlack(int length);
    static void FadeOutToWhite(int length);
    static void FadeInFromWhite(int length);
    static void FadeOutToColor(engine::Color32 color, int length);
    static void FadeInFromColor(engine::Color32 color, int length);
    /// Runs the fade's counter and draws nothing.
    static void StartFadeTimer(int length);
    static bool IsFadeDone() { return FadeCounter == FadeLength; }
    static bool IsFadeTimerDone() { return IsFadeDone(); }
    /// From the start of a fade out until something replaces it.
    static bool IsFadedOut() { return FadeMode == Fade::Out; }
    /// A fade or a screen transition hides the scene, fully or in part; a capture that holds its last step (the mosaic
    /// that closes the screen for an army battle) hides it until what comes next takes the screen.
    static bool IsScreenCovered();
    static void ClearFade();
    /// Stops drawing the fade and the transition, and leaves their counters alone.
    static void ResetFadeAndEffect();

    static void FlashToWhite(int length);
    static void FlashFromWhite(int length);
    static bool IsFlashDone() { return FlashCounter == FlashLength; }

    static inline Fade FadeMode = Fade::None;
    static inline int FadeCounter = 0;
    static inline int FadeLength = 0;
    static inline int FadeDelay = 0;      ///< Frames that the fade waits before it advances.
    static inline bool WideFade = false;  ///< The fade covers the borders too.
    static inline Flash FlashMode = Flash::None;
    static inline int FlashCounter = 0;
    static inline int FlashLength = 0;

    // ---- Transitions, capture effects and the wipe.

    /// For an iris, `a` and `b` are its full radii; for a diamond, its full angle and radius.
    static void StartTransition(int centreX, int centreY, int a, int b, int length, ScreenEffect kind);
    static void StartSpinTransition(int length, ScreenEffect kind);
    static void StartWaveTransition(int length, ScreenEffect kind);
    static void StartCaptureEffect(int length, ScreenEffect kind);
    static void StopTransition();
    static bool IsTransitionDone() { return EffectCounter == EffectLength; }
    /// The colour outside a transition's shape.
    static void SetTransitionColor(engine::Color color);
    static void ResetTransitionColor();
    /// Has that camera take the next frame's draws, or with `kNoCapture` stops capturing.
    static void RequestCapture(int cameraIndex);

    /// A white band that widens from the middle, and stays until `WipeMode` is set to `None`.
    static void StartWipe(int length, Wipe mode);
    static bool IsWipeDone() { return WipeCounter == WipeLength; }

    static inline ScreenEffect EffectKind = ScreenEffect::None;
    static inline int EffectCounter = 0;
    static inline int EffectLength = 0;
    static inline int CaptureFlags = 0;  ///< The camera's index, 0x80 once requested and 0x8000 once running.
    static inline Wipe WipeMode = Wipe::None;
    static inline int WipeCounter = 0;
    static inline int WipeLength = 0;

    // ---- The screen-effect channel: one full-screen effect over everything but the fade, drawn with its progress.

    static void StartScreenEffect(int length, ScreenEffectLook kind);
    static bool IsScreenEffectDone() { return ScreenEffectCounter == ScreenEffectLength; }

    static inline ScreenEffectLook ScreenEffectKind = ScreenEffectLook::None;  ///< `None` stops the drawing at once.
    static inline int ScreenEffectCounter = 0;
    static inline int ScreenEffectLength = 0;

    // ---- Text. It is UTF-8, queued glyph by glyph, and drawn by `FlushLayers`. Glyphs past `kMaxGlyphs` are dropped.

    static void LoadFont(int slot, std::string_view resourceName);
    static void SetFontSlot(int slot);
    static void PushFontSlot(int slot);
    static void PopFontSlot();
    /// The current font's size, which is also the distance between its lines.
    static int GetFontSize();

    /// By the font's advances, which are one pixel more than text is drawn with, and without the size limit.
    static int MeasureText(std::string_view text);
    /// By the advances that text is drawn with, without the size limit.
    static int MeasureTextTight(std::string_view text);
    /// By the font's advances, shrunk by the size limit.
    static float MeasureTextFitted(std::string_view text);

    /// Returns the x at which the pen ends. A backslash, 'x' and a character move the pen to 8 times that character.
    static int DrawTextLine(std::string_view text, int x, int y, engine::Color32 color, int flags);
    static void DrawText(std::string_view text, int x, int y, engine::Color32 color, int flags,
                         TextAlign align = TextAlign::Left, float scale = 1, TextAnchor anchor = TextAnchor::Top);
    /// Draws each glyph at once, with y as the baseline. Returns the number of characters.
    static int DrawTextImmediate(std::string_view text, int x, int y, engine::Color32 color, int flags);
    /// Puts the glyphs of a text that is to be shown a little at a time into the font's texture now, so that the
    /// texture changes once, rather than in each frame that shows a character it lacks; each change sends the whole
    /// texture to the graphics device again.
    static void PrepareGlyphs(std::string_view text);
    /// Draws the queued text: to the screen, or with `keepCamera` to the current camera.
    static void FlushLayers(bool keepCamera = false);

    static inline float TextBaseSize = 30;  ///< Text is no higher than this, unless it asks to be.
    static inline float TextScaleX = 1;
    static inline float TextScaleY = 1;
    static inline int LineSpacing = 0;  ///< Added between the lines of `DrawText`.
    static inline int GlyphCount = 0;   ///< Queued in this frame.

    // ---- Textures, placed by their top-left corner. `flags` are `DrawFlags`.

    /// With an opacity other than 0 the draw takes part in the depth test.
    static void DrawTexture(int x, int y, const engine::TextureHandle& texture, int queue, int flags, float scale = 1,
                            float opacity = 0);
    static void DrawTextureTinted(int x, int y, const engine::TextureHandle& texture, int queue, int flags,
                                  engine::Color color, float scale = 1, float opacity = 0);
    /// Without the texel inset, and never opaque.
    static void DrawTextureTransformed(int x, int y, const engine::TextureHandle& texture, int queue, int flags,
                                       engine::Color color, float scale);
    /// The material's main texture, or a region of it, hanging from the matrix's origin.
    static void DrawMaterialQuad(const engine::MaterialHandle& material, const engine::Mat4& matrix, int flags);
    static void DrawMaterialRegion(const engine::MaterialHandle& material, const engine::Mat4& matrix, int sourceX,
                                   int sourceY, int width, int height, int flags);
    /// A scene object, ten units square, that shows the texture.
    static engine::SceneObjectHandle CreateTexturedPrimitive(const engine::TextureHandle& texture,
                                                             std::string_view name = {});

    static inline float TexelInset = 0;  ///< Pulls in the edges of `DrawTexture`, so that tiles meet without seams.

    // ---- Textures through an effect, usually a captured frame. These always go to the screen.

    /// Waves are (frequency, amplitude, phase): A sideways, B up and down. A frequency of 0 leaves that one out.
    static void DrawTextureEffect(int x, int y, const engine::TextureHandle& texture, int queue, engine::Color color,
                                  engine::Vec4 waveA, engine::Vec4 waveB);
    /// A mosaic of strength 20 to 200.
    static void DrawTextureWidened(int x, int y, const engine::TextureHandle& texture, int queue, int flags,
                                   engine::Color color, float strength);
    static void DrawTextureVariant(int x, int y, const engine::TextureHandle& texture, TextureVariant kind, int queue,
                                   engine::Color color, float amount);
    static void DrawTextureVectorEffect(int x, int y, const engine::TextureHandle& texture, int queue,
                                        engine::Color color, engine::Vec4 vector);
    static void DrawTexturePointEffect(const engine::TextureHandle& texture, int queue, float pointX, float pointY,
                                       float value);
    static void DrawTextureAdditiveEffect(const engine::TextureHandle& texture, int queue, float value);
    /// Both waves, and a swirl around `position`.
    static void DrawTextureTripleEffect(int x, int y, const engine::TextureHandle& texture, int queue,
                                        engine::Color color, engine::Vec4 waveA, engine::Vec4 waveB,
                                        engine::Vec2 position, float size);
    static void DrawTextureOffsetEffect(const engine::TextureHandle& texture, int queue, float offsetX, float offsetY);
    static void DrawTextureOffsetEffectAlt(const engine::TextureHandle& texture, int queue, float offsetX,
                                           float offsetY);

    // ---- What lies beside the virtual screen in a window wider than 16:9.

    static void DrawBorderTextures();
    static void DrawSideBars(int width);
    static void DrawSideBarsBesideBorders(int width);
    static bool IsUltraWideScreen();

    static inline bool SideBordersEnabled = false;

    // ---- The texture cache. Every `Get` counts a reference, which `UnloadTexture` gives back.

    /// A picture of the pack, by its name with the extension. A missing one is blank.
    static engine::TextureHandle GetTexture(std::string_view name, bool deferred = false);
    /// The same, from a picture decoded beforehand; without one it reads the name.
    static engine::TextureHandle GetTextureFromImage(std::string_view name, std::optional<engine::TextureImage> image);
    static engine::TextureHandle GetSolidTexture(std::string_view name, int width, int height, engine::Color color);
    /// Counts nothing. Empty when the name is not cached.
    static engine::TextureHandle FindTexture(std::string_view name);
    static void UnloadTexture(std::string_view name, bool force = false);

private:
    static void UpdateFade();
    static void UpdateFlash();
    static void UpdateTransition();
    static void UpdateWipe();
    static void UpdateScreenEffect();
    static void DrawBorders();
    static void DrawCapture();
    static void DrawSplitCapture();
    static void DrawFadingCapture();
    static void ResumeCapture();

    static void ResetFrameState();
    static void ResetFades();
    static void ResetEffects();
    static void ResetText();
};

}  // namespace ember
