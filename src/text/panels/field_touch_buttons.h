#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/vector.h"
#include "engine/object/handle.h"
#include "text/panels/field_touch_pad.h"
#include "text/panels/map_banner.h"

namespace ember {

struct MapRecord;

/// The field's touch controls: four buttons in the corners, the direction pad, and the banner with the map's name.
/// The buttons can be touched only while the field keeps drawing them. Nothing works before `Load`.
class FieldTouchButtons {
public:
    static constexpr std::string_view kActionButton = "FieldAction";
    static constexpr std::string_view kMenuButton = "FieldMenu";
    static constexpr std::string_view kDashButton = "FieldDash";
    static constexpr std::string_view kPauseButton = "FieldPause";

    /// Set by the field when a finger may have stayed on the dash button through a map change. The next
    /// `IsButton2Held` then takes a finger that is down already.
    static inline bool carryOverTouch = false;

    FieldTouchButtons();
    ~FieldTouchButtons();

    /// Starts decoding every picture that Load takes; the pad takes its own once it is first drawn. The game's start
    /// calls it first thing, so that they decode on pool threads while the start goes on.
    static void DecodePicturesSoon();
    /// The map that the field is laid out for: number 0, or the list's first map where none has that number.
    static const MapRecord& GetBaseMap();

    void Load();
    void Release();

    /// Places everything for a window of this size, in its own pixels.
    void Layout(int windowWidth, int windowHeight);
    void SetMargins(int x, int y);

    /// Once a frame, whatever the mode: registers or removes the touch buttons, by whether they were drawn.
    void UpdateTouchAreas();
    /// Once a frame on the field, with the current map's id and the id of its name.
    void Draw(int mapId, int nameId);

    void SetMenuButtonEnabled(bool enabled) { SetButtonEnabled(kMenu, enabled); }
    bool IsMenuButtonEnabled() const { return _buttons[kMenu].shown; }
    void SetActionButtonEnabled(bool enabled) { SetButtonEnabled(kAction, enabled); }
    bool IsActionButtonEnabled() const { return _buttons[kAction].shown; }

    /// Registers the dash button if it is missing, and shows or hides it.
    void RestoreButton2(bool enabled);
    /// Whether a finger that began on the dash button is still on it.
    bool IsButton2Held();
    /// Shows "resume" in place of "pause".
    void SetIndicatorImage(bool resume);

    void SetBannerSlotVisible(bool visible) { _ribbon.shown = visible; }
    void HideBanner() { _banner.Hide(); }
    void ResetBanner() { _banner.Reset(); }
    const MapBanner& GetBanner() const { return _banner; }

    void UpdatePad();
    void TrackPadSecondFinger();
    void ResetPad() { _pad.Reset(); }
    int GetPadDirection() const { return _pad.GetDirection(); }
    bool IsPadSecondTap() const { return _pad.IsSecondTap(); }
    /// What the touch controls asked for this frame, as events read it: `CommandCode::kConfirm` for a tap (a second
    /// finger's too), the pad's direction while it is dragged, and 0 for nothing. Never negative, so that a choice
    /// always keeps its guard against the confirm key that closed the text before it.
    int GetState() const;

private:
    enum ButtonIndex { kAction, kMenu, kDash, kPause, kButtonCount };

    struct Button {
        std::unique_ptr<Sprite2D> sprite;
        engine::Vec2 size{};  ///< On the screen.
        engine::Vec2 position{};
        std::string label;
        bool shown = false;

        void Load(std::string_view picture);
        void Draw(float alpha) const;
    };

    void SetButtonEnabled(ButtonIndex index, bool enabled);
    void RegisterButton(int index);
    void BuildTouchAreas();
    void RemoveTouchAreas();
    void DrawBanner(int mapId, int nameId);

    bool _enabled = false;
    std::array<Button, kButtonCount> _buttons;
    engine::TextureHandle _pauseTexture;
    engine::TextureHandle _resumeTexture;
    engine::Vec2 _margin{};
    glm::ivec2 _laidOutFor{};  ///< The size of the window.

    Button _ribbon;
    MapBanner _banner;

    FieldTouchPad _pad;
    engine::Vec2 _padPosition{};

    bool _touchAreasRequested = false;
    bool _touchAreasBuilt = false;
    int _dashFinger = 0;
};

}  // namespace ember
