#pragma once

#include <array>
#include <memory>
#include <string>

namespace ember {

class UiGroup;
class UiIconWidget;
class UiLabel;
class UiRectWidget;

/// Up to six party members as rows of a screen's widgets: figure, name, Health and Life, and two widgets that are
/// only shown beside them. The rows of row r are the group's children named with r + 1 (see the name functions). A
/// group with the party marker gets a row for each member, one with the single-row marker gets the first row only.
/// Every row widget must be there; the rows are filled once, when the panel is built.
class PartyRowsPanel {
public:
    static constexpr int kRowCount = 6;
    static constexpr std::string_view kPartyMarker = "msg_system_none_Party";
    static constexpr std::string_view kSingleRowMarker = "msg_system_none_OneRow";

    static std::string IconName(int row);
    static std::string NameLabel(int row);
    static std::string ValueAName(int row);
    static std::string ValueBName(int row);
    static std::string MarkAName(int row);
    static std::string MarkBName(int row);

    /// A negative source is the live party; 0 or more is the save slot whose summary is shown.
    PartyRowsPanel(std::shared_ptr<UiGroup> group, int source);

    void Refresh();
    int GetRowCount() const { return _rowCount; }
    /// Puts the manager's pointer beside the row's figure; a row past the filled ones leaves it where it is.
    void ShowCursorAt(int row) const;

private:
    void RefreshFromSave();

    std::shared_ptr<UiGroup> _group;
    std::array<std::shared_ptr<UiIconWidget>, kRowCount> _icons;
    std::array<std::shared_ptr<UiLabel>, kRowCount> _names;
    std::array<std::shared_ptr<UiLabel>, kRowCount> _valuesA;
    std::array<std::shared_ptr<UiLabel>, kRowCount> _valuesB;
    std::array<std::shared_ptr<UiRectWidget>, kRowCount> _marksA;
    std::array<std::shared_ptr<UiRectWidget>, kRowCount> _marksB;
    int _source = -1;
    int _rowCount = 0;
    bool _isReady = false;
};

}  // namespace ember
