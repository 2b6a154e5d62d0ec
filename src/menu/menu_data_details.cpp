// The detail area that describes one entry of a list: what its master table says of it, on nine labels.

#include <algorithm>

#include "core/game_main.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "menu/menu_data.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_group.h"
#include "text/widgets/ui_label.h"

namespace ember {
namespace {

/// The wraith robe has no figures in the tables, and counts as much as the best armour in both.
constexpr int kWraithRobe = 158;
constexpr int kWraithRobeValue = 42;

constexpr int kWeaponBand = 1;
constexpr int kShieldBand = 2;
constexpr int kWornBand = 3;

constexpr int kPowerCaption = 455;
constexpr int kDefenceCaption = 456;
constexpr int kWardCaption = 457;
constexpr int kTeachesCaption = 458;
constexpr int kWeightCaption = 459;
/// What the English prefix of a taught skill is followed by.
constexpr std::string_view kTeachesSeparator = ": ";
/// A skill that every weapon that teaches it names, known or not.
constexpr int kAlwaysNamedSkill = 93;
/// The second column of figures stands this far right of the first.
constexpr float kColumnStep = 197.0f;
constexpr float kWideColumnStep = 394.0f;

/// The nine labels, each null where the page lacks it.
class DetailArea {
public:
    DetailArea(const UiGroup& root, const MenuData::DetailNames& names) {
        for (std::size_t place = 0; place < names.size(); ++place) {
            _labels.at(place) = root.FindChild<UiLabel>(names.at(place));
        }
    }

    void HideAll() const {
        for (const std::shared_ptr<UiLabel>& label : _labels) {
            if (label) {
                label->SetVisible(false);
            }
        }
    }

    void Show(int place, const std::string& text) const {
        if (const std::shared_ptr<UiLabel>& label = _labels.at(static_cast<std::size_t>(place))) {
            label->SetText(text);
            label->SetVisible(true);
        }
    }

    void Centre(std::initializer_list<int> places) const {
        for (const int place : places) {
            if (const std::shared_ptr<UiLabel>& label = _labels.at(static_cast<std::size_t>(place))) {
                label->SetAlignment(TextAlign::Centre);
            }
        }
    }

    float X(int place) const {
        const std::shared_ptr<UiLabel>& label = _labels.at(static_cast<std::size_t>(place));
        return label ? label->GetLocalPosition().x : 0.0f;
    }

    /// Onto the line of another label, at that x.
    void PlaceOnLineOf(int place, int line, float x) const {
        const std::shared_ptr<UiLabel>& label = _labels.at(static_cast<std::size_t>(place));
        const std::shared_ptr<UiLabel>& other = _labels.at(static_cast<std::size_t>(line));
        if (label && other) {
            label->SetLocalPosition(x, other->GetLocalPosition().y, other->GetLocalPosition().z);
        }
    }

    /// A caption and its figure at `place` and `place + 1`, the pair standing `step` right of the pair at `from`,
    /// on the line of `line`, with the same gap between caption and figure as the first pair of the area.
    void PlacePairBeside(int place, int from, int line, float step) const {
        PlaceOnLineOf(place, line, X(from) + step);
        PlaceOnLineOf(place + 1, line, X(place) + (X(1) - X(0)));
    }

private:
    std::array<std::shared_ptr<UiLabel>, MenuData::kDetailCount> _labels;
};

std::string System(int id) {
    return MessageTable::GetText(MessageCategory::System, id);
}

std::string Description(int id) {
    return MessageTable::GetText(MessageCategory::ItemInfo, id + 1);
}

/// A weapon: its power and weight, its description, and up to two skills that it teaches and the party knows of.
void ShowWeapon(const DetailArea& area, int id, const WeaponData& weapon) {
    area.Centre({0, 4});
    area.Show(0, System(kPowerCaption));
    area.Show(1, std::to_string(weapon._power));
    area.Show(4, System(kWeightCaption));
    area.Show(5, std::to_string(weapon._secondValue));
    const std::string description = Description(id);
    // A description of two lines leaves room for one taught skill only, below it.
    int lines = static_cast<int>(std::ranges::count(description, '\n'));
    area.PlacePairBeside(4, 0, 0, kColumnStep);
    area.Show(6, description);
    std::string prefix = System(kTeachesCaption);
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        prefix += kTeachesSeparator;
    }
    const ProgressRecord& progress = GameMain::Progress();
    for (const int skill : {weapon._grantedAction1, weapon._grantedAction2}) {
        if (skill < 1 || (skill != kAlwaysNamedSkill && !progress._learnedSkills[skill - 1])) {
            continue;
        }
        area.Show(lines < 1 ? 7 : 8, prefix + MessageTable::GetText(MessageCategory::Skill, skill));
        ++lines;
    }
}

void ShowWorn(const DetailArea& area, int id) {
    const std::array<int, 3> values = MenuData::GetItemRecordValues(id);
    area.Centre({0, 2, 4});
    area.Show(0, System(kDefenceCaption));
    area.Show(1, std::to_string(values[0]));
    area.Show(2, System(kWardCaption));
    area.Show(3, std::to_string(values[1]));
    area.Show(4, System(kWeightCaption));
    area.Show(5, std::to_string(values[2]));
    area.Show(6, Description(id));
    area.PlacePairBeside(2, 0, 0, kColumnStep);
    area.PlacePairBeside(4, 2, 2, kColumnStep);
}

/// Anything else: its description; a shield also its weight.
void ShowPlain(const DetailArea& area, int id, int band) {
    area.Show(0, Description(id));
    if (band != kShieldBand) {
        return;
    }
    const GuardData* shield = MasterData::FindRow16(id);
    area.Show(4, System(kWeightCaption));
    area.Show(5, std::to_string(shield ? shield->_listedValue : 0));
    area.PlacePairBeside(4, 0, 0, kWideColumnStep);
}

}  // namespace

std::array<int, 3> MenuData::GetItemRecordValues(int id) {
    if (id == kWraithRobe) {
        return {kWraithRobeValue, kWraithRobeValue, 0};
    }
    const MasterRow132 row = MasterData::FindRow132(id);
    return {row._combatValues[0], row._listedValue2, row._extraValue};
}

const MenuData::DetailNames& MenuData::DetailWidgetNames() {
    static const DetailNames names{"msg_system_none_DetailCaption",  "msg_system_none_DetailValue_right",
                                   "msg_system_none_DetailCaption2", "msg_system_none_DetailValue2_right",
                                   "msg_system_none_DetailCaption3", "msg_system_none_DetailValue3_right",
                                   "msg_system_none_Detail",         "msg_system_none_DetailLine1",
                                   "msg_system_none_DetailLine2"};
    return names;
}

void MenuData::MoveDetailCaption(const std::shared_ptr<UiGroup>& root, const DetailNames& names, float x) {
    if (!root) {
        return;
    }
    const std::shared_ptr<UiLabel> caption = root->FindChild<UiLabel>(names[0]);
    const std::shared_ptr<UiLabel> value = root->FindChild<UiLabel>(names[1]);
    if (!caption || !value) {
        return;
    }
    const engine::Vec3 captionAt = caption->GetLocalPosition();
    const engine::Vec3 valueAt = value->GetLocalPosition();
    caption->SetLocalPosition(x, captionAt.y, captionAt.z);
    value->SetLocalPosition(x + (valueAt.x - captionAt.x), captionAt.y, valueAt.z);
}

void MenuData::ShowEntryDetails(const std::shared_ptr<UiGroup>& root, int id, const DetailNames& names) {
    if (!root) {
        return;
    }
    const DetailArea area(*root, names);
    area.HideAll();
    const int band = GetBand(id);
    if (band == kNoBand) {
        return;
    }
    if (band == kWeaponBand) {
        const WeaponData* weapon = MasterData::FindRow72(id);
        if (weapon && weapon->_power >= 1) {
            ShowWeapon(area, id, *weapon);
            return;
        }
    } else if (band == kWornBand) {
        ShowWorn(area, id);
        return;
    }
    if (const std::shared_ptr<UiLabel> first = root->FindChild<UiLabel>(names[0])) {
        first->SetAlignment(TextAlign::Left);
    }
    ShowPlain(area, id, band);
}

}  // namespace ember
