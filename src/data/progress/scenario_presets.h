#pragma once

namespace ember {

/// Which of the scenario presets a play-through starts from. The game has one scenario, so a new game always selects
/// the first; the selection is kept apart from the records, which a load replaces.
class ScenarioPresets {
public:
    static constexpr int kFirst = 0;

    static int SelectedIndex() { return _selectedIndex; }
    static void Select(int index) { _selectedIndex = index; }

private:
    static inline int _selectedIndex = kFirst;
};

}  // namespace ember
