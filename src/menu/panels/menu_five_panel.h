#pragma once

#include <array>
#include <memory>

#include "text/widgets/ui_group.h"
#include "text/widgets/ui_label.h"

namespace ember {

/// Five blinking copies of labels, laid exactly over them, so that the chosen text flashes. Entry 0 goes with the
/// screen's cursor. Entries above 4 are ignored everywhere. A copy keeps the colour that a screen gave it; one left
/// white glows in a warm tone as light or as dark as the text beneath it, so that the blink never fades the text into
/// its backdrop.
class MenuFivePanel final : public UiGroup {
public:
    static constexpr int kEntryCount = 5;

    MenuFivePanel();

    /// Copies the label at once and goes on copying it every frame, until it is hidden.
    void SetEntry(const std::shared_ptr<UiLabel>& source, int index);
    void ClearEntry(int index);
    void ClearAll();
    void SetColor(int index, float red, float green, float blue);
    void ResetColors();
    void SetEntryStyle(int flags, int index);

    const std::shared_ptr<UiLabel>& GetEntry(int index) const;
    bool HasSource(int index) const;
    float GetPulseAlpha() const { return _pulseAlpha; }

    void SetVisible(bool visible) override;
    void Update() override;

private:
    std::array<std::shared_ptr<UiLabel>, kEntryCount> _entries;
    std::array<std::shared_ptr<UiLabel>, kEntryCount> _sources;
    std::array<bool, kEntryCount> _colorGiven{};
    float _pulseAlpha = 1.0f;
    float _pulseStep = -0.1f;
};

}  // namespace ember
