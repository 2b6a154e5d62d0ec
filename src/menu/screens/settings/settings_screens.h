#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/screen.h"

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"
#include "menu/screens/settings/options_widgets.h"

namespace ember {

class UiLabel;

/// The options: the ways to the keys, the sound and the display, and two switches of the options record, the
/// pictures of the button hints and the key guide that stands in for the on-screen buttons.
class OptionsScreen final : public MenuScreen {
public:
    static constexpr int kEntryCount = static_cast<int>(kOptionsEntryNames.size());
    static constexpr std::string_view kPrefab = kOptionsPrefab;
    static constexpr const std::array<std::string_view, kEntryCount>& EntryNames = kOptionsEntryNames;

    explicit OptionsScreen(ScreenId id);

    int GetCursor() const { return _cursor; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void Confirm();
    /// The two switches take the value under the cursor as soon as it stands there, as the journey's settings do.
    void ApplyChoice();
    /// Marks the value that each switch holds.
    void MarkValues();
    void Leave();

    std::array<bool, kEntryCount> _skip{false, true, false, true, false, true, false, false, false, false};
    int _cursor = 0;
};

/// Two volume sliders, music and sound effects, moved by dragging a knob or stepped by fives. Every change is heard
/// at once; the options file is written on the way out.
class SoundSettingsScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "sound_settings";
    static constexpr std::string_view kMusicRow = "msg_system_80_Row";
    static constexpr std::string_view kEffectsRow = "msg_system_81_Row";
    static constexpr std::string_view kMusicKnob = "pic_slider_knob_1";
    static constexpr std::string_view kEffectsKnob = "pic_slider_knob_2";
    static constexpr float kLeftEnd = -165.0f;
    static constexpr float kRightEnd = 180.0f;

    explicit SoundSettingsScreen(ScreenId id);

    int GetCursor() const { return _cursor; }

private:
    void OnOpen() override;
    void OnUpdate() override;

    void SetSlider(int slider, int volume);
    void RefreshLabels();
    void Step(bool up);
    void UpdateDrag();
    void SaveAndLeave();
    void Store(int slider, int volume);
    std::uint8_t& Volume(int slider);

    struct Slider {
        std::shared_ptr<UiRectWidget> knob;
        std::shared_ptr<UiRectWidget> bar;
        std::shared_ptr<UiLabel> label;
    };
    std::array<Slider, 2> _sliders;
    float _dragOffset = 0.0f;
    int _dragSlider = 0;
    int _cursor = 0;
    bool _isDragging = false;
};

/// Full screen or a window, and the resolutions of the display, ten to a page.
class DisplaySettingsScreen final : public MenuScreen {
public:
    static constexpr int kRowsPerPage = 10;
    static constexpr std::string_view kPrefab = "display_settings";

    explicit DisplaySettingsScreen(ScreenId id);

    int GetCursor() const { return _cursor; }
    int GetPage() const { return _page; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void FillRows();
    void Move(int code);
    void Confirm();

    std::vector<engine::DisplayMode> _resolutions;
    int _cursor = 0;
    int _page = 0;
    int _lastPage = 0;
};

/// The settings of the running game: rows of two choices side by side, with a help line. The value rows take
/// effect at once; the last rows lead on to the keys and the sound, or back to the title.
class GameSettingsScreen final : public MenuScreen {
public:
    static constexpr int kRowSlots = 5;
    static constexpr int kRowCount = 5;
    static constexpr std::string_view kPrefab = "game_settings";
    /// By row, what it sets: 0-3 the switches of the progress record (2 shows the field's direction pad, 3 puts it
    /// on the right), 4 the key guide, 5 the keys or the sound, 6 the way back to the title.
    static const std::array<int, kRowCount> RowTypes;

    explicit GameSettingsScreen(ScreenId id);

    static int GetRowValue(int type);
    int GetRow() const { return _row; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void MarkRow();
    void ShowHelp();
    void ApplyRow();
    /// A touch on one of the two choices of a row picks it; a second touch on the picked one confirms.
    void TouchChoice(std::string_view name);
    void Confirm();
    void Back();
    void Leave();
    void WriteRowValue(int type, int value);
    static bool IsValueRow(int row);
    std::string ChoiceName(int row) const;

    std::array<int, kRowCount> _values{};
    int _row = 0;
};

class UiSprite;

/// The keys: for each of eleven commands a pad button and a keyboard key, and the two mouse buttons of confirm and
/// cancel. Confirming a cell waits for the next button or key, which is only captured; holding the two buttons of
/// the reset chord brings back the defaults. The options file is written on the way out.
class KeyConfigScreen final : public MenuScreen {
public:
    static constexpr int kRows = 11;
    static constexpr int kCellCount = 3 * kRows;
    static constexpr std::string_view kPrefab = "key_config";
    static constexpr std::string_view kIconPrefix = "pic_none_";
    /// The mouse cells read `msg_system_none_<n>_Mouse_center`.
    static std::string MouseCellName(int number);
    static constexpr int kSwapConfirmCell = 26;
    static constexpr int kSwapCancelCell = 27;

    explicit KeyConfigScreen(ScreenId id);

    int GetCursor() const { return _cursor; }
    bool IsWaiting() const { return _captureState == 1; }

private:
    void OnOpen() override;
    void OnUpdate() override;

    void RefreshColumns();
    void RefreshButtonColumn();
    void RefreshKeyColumn();
    void RefreshMouseColumn();
    void LayoutHelpLine();
    void Confirm();
    void Back();
    bool PollCapture();
    void StartBlink(int cell);
    void StepBlink();
    void ShowHelpArea(bool show);
    std::shared_ptr<UiSprite> Icon(int number) const;
    void SetIcon(int number, const std::string& picture);

    std::array<float, 3> _columnOffsets{40.0f, 40.0f, 30.0f};
    std::array<bool, kCellCount> _skip{};
    std::shared_ptr<UiSprite> _blinkTarget;
    float _blinkAlpha = 1.0f;
    float _blinkStep = -0.1f;
    int _cursor = 0;
    int _captureState = 0;
    bool _controllerConnected = false;
};

void RegisterSettingsScreens(ScreenFactory& factory);

}  // namespace ember
