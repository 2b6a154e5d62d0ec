/*
 * Shows the finished hero on two pages and then either starts the journey or goes back. The
 * constructor applies the choices, so OnOpen and the fill methods read a record that is already
 * made up. FillFirstPage and FillSecondPage write the labels, while ShowPage hides one page's
 * widgets and shows the other's, using the two name lists and `_page`. Widgets that depend on the
 * hero, the marker and the school group, are settled after the lists have been applied. Decide and
 * Back share the work on the stranger's record, which holds a substitute graphic during the
 * set-up.
 */
#include "menu/screens/new_game/scenario_start_screen.h"

#include <fmt/format.h>

#include <array>

#include "core/game_main.h"
#include "data/characters/character_master_table.h"
#include "data/characters/character_record.h"
#include "data/characters/new_game_setup.h"
#include "data/progress/progress_record.h"
#include "menu/menu_manager.h"
#include "menu/screens/new_game/selection_screens.h"
#include "script/event/event_script_engine.h"
#include "sound/audio_manager.h"
#include "text/sources/picture_paths.h"
#include "text/widgets/ui_icon_widget.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr int kStrangerRecord = 7;
constexpr int kStrangerGraphic = 108;
/// How far one kind of points must outweigh the other for the hero to count as a specialist.
constexpr int kSpecialistFactor = 10;
// Added on top of the factor: against 0 points a hero needs 45, against 10 points 10 * 10 + 45 =
// 145.
constexpr int kSpecialistMargin = 45;
constexpr std::array<std::string_view, 6> kSchoolPictures{"school_wind",  "school_fire", "school_earth",
                                                          "school_water", "school_sun",  "school_moon"};
/// The captions of the first page's values, in the order of the values.
constexpr int kFirstValueCaption = 160;
constexpr int kFirstStatCaption = 166;
constexpr float kEnglishChoiceOffset = 67.4897f;
// Each word becomes a label name, such as val_maxHp_0_right.
constexpr std::array<std::string_view, 6> kValueWords{"maxHp",      "maxLife", "maxPointsA",
                                                      "maxPointsB", "defence", "magicDefence"};

// The index counts from 0 and the label from 1; index 5 gives Level6, which FillSecondPage uses
// for the school's number.
std::string LevelName(int index) {
    return fmt::format("msg_system_none_Level{}_right", index + 1);
}

std::string StatName(int index) {
    return fmt::format("val_stat{}_0_right", index + 1);
}

/// The caption beside a stat, which goes blank with it when the stat has nothing: its number skips 6 and 7.
std::string StatCaptionName(int index) {
    constexpr int kFirstSkipped = 5;
    constexpr int kSkipped = 2;
    // Index 4 gives 05, while index 5 gives 5 + 1 + 2 = 08.
    return fmt::format("msg_system_none_StatCaption{:02}", index + 1 + (index >= kFirstSkipped ? kSkipped : 0));
}

// Lists the widgets that ShowPage switches together; a widget of this page left out here would
// stay visible on the other. The val_ prefix matters as well, since FillFirstPage uses it to tell
// values from captions.
std::vector<std::string> FirstPage() {
    std::vector<std::string> names{"msg_system_133_Stats"};
    for (const std::string_view word : kValueWords) {
        names.push_back(fmt::format("val_{}_0_right", word));
    }
    for (int stat = 0; stat < CharacterRecord::kStatCount; ++stat) {
        names.push_back(StatName(stat));
    }
    for (int caption = 0; caption < std::ssize(kValueWords); ++caption) {
        names.push_back(fmt::format("msg_system_{}_Caption", kFirstValueCaption + caption));
    }
    for (int stat = 0; stat < CharacterRecord::kStatCount; ++stat) {
        names.push_back(StatCaptionName(stat));
    }
    return names;
}

// The second page's counterpart. It includes the school's widgets, so showing this list turns them
// on even for a hero without a school, until FillSecondPage hides them again.
std::vector<std::string> SecondPage() {
    std::vector<std::string> names{"msg_system_134_Levels", std::string(ScenarioStartScreen::kFavouredHeading),
                                   std::string(ScenarioStartScreen::kSecondChoice), "pic_level_plate"};
    for (int level = 0; level < 6; ++level) {
        names.push_back(LevelName(level));
    }
    names.emplace_back(ScenarioStartScreen::kSecondGroupIcon);
    names.emplace_back(ScenarioStartScreen::kSecondGroupMark);
    names.emplace_back(ScenarioStartScreen::kSecondGroupPlate);
    for (int level = 0; level < CharacterRecord::kLevelACount; ++level) {
        names.push_back(fmt::format("msg_system_{}_Kind", 146 + level));
    }
    return names;
}

// Returns the live record of the first party member, not a copy; Decide writes through it.
CharacterRecord& Lead() {
    return GameMain::Character(GameMain::Progress()._members[0]);
}

}  // namespace

const std::vector<std::string> ScenarioStartScreen::FirstPageNames = FirstPage();
const std::vector<std::string> ScenarioStartScreen::SecondPageNames = SecondPage();

// Entry 0 starts and entry 1 goes back; Decide relies on this order. ApplyChoices must run before
// OnOpen, which reads the lead's record.
ScenarioStartScreen::ScenarioStartScreen(ScreenId id) : NewGameStepScreen(id) {
    _prefabName = kPrefab;
    _touchNames = {std::string(kStart), std::string(kBack)};
    NewGameSetup::ApplyChoices();
}

void ScenarioStartScreen::OnOpen() {
    const ProgressRecord& progress = GameMain::Progress();
    // In English the first choice's label is placed relative to the anchor; without the anchor it
    // keeps its place.
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        if (const auto anchor = FindChildWidget(SecondSelectionScreen::kAnchor)) {
            SetChildLocalX(kFirstChoice, anchor->GetLocalPosition().x + kEnglishChoiceOffset);
        }
    }
    SetLabelMessageId(kFirstChoice, FirstSelectionScreen::kFirstOption + progress._profileA);
    for (const std::string_view item : {kStart, kBack}) {
        if (const auto label = FindChild<UiLabel>(item)) {
            label->SetColorByIndex(LabelColor::Red);
        }
    }
    LeadSummary::Show(*this);
    FillFirstPage();
    FillSecondPage();
    ShowPage();
    // Opens on the back entry, so a confirm pressed at once does not start the journey.
    _cursor = 1;
    MarkCurrent(_cursor);
    SetCommandButtons(1, 0, 3, true);
}

// The values are not written here: each val_ label is told whose value to show and makes the text
// itself. The later loop reads that text back, so it must come second.
void ScenarioStartScreen::FillFirstPage() {
    const int lead = MenuManager::GetPartyMemberId(0);
    if (const auto hero = FindChild<UiLabel>(LeadSummary::kHeroName)) {
        hero->SetMessageId(0);
    }
    for (const std::string& name : FirstPageNames) {
        if (const auto label = FindChild<UiLabel>(name); label && name.starts_with("val_")) {
            label->SetValueIndex(lead);
        }
    }
    // A stat of nothing is left out, its caption with it.
    for (int stat = 0; stat < CharacterRecord::kStatCount; ++stat) {
        const auto value = FindChild<UiLabel>(StatName(stat));
        const auto caption = FindChild<UiLabel>(StatCaptionName(stat));
        // Set again on every call, so a caption blanked earlier returns once its stat is no longer
        // 0.
        if (caption) {
            caption->SetMessageId(kFirstStatCaption + stat);
        }
        if (value && value->GetText() == "0") {
            value->SetText({});
            if (caption) {
                caption->SetText({});
            }
        }
    }
    ShowMarker();
}

// Puts the marker beside the weapon or the spell line if one gauge far outweighs the other. With
// 150 against 10, 150 >= 145 marks the line; with 100 against 10 neither test holds and the marker
// is hidden.
void ScenarioStartScreen::ShowMarker() {
    const auto marker = FindChildWidget(kMarker);
    if (!marker) {
        return;
    }
    const CharacterRecord& lead = Lead();
    const int weapon = lead.Gauge3Max;
    const int spell = lead.Gauge4Max;
    marker->SetVisible(true);
    std::shared_ptr<UiWidget> anchor;
    if (weapon >= kSpecialistFactor * spell + kSpecialistMargin) {
        anchor = FindChildWidget(kWeaponAnchor);
    } else if (spell >= kSpecialistFactor * weapon + kSpecialistMargin) {
        anchor = FindChildWidget(kSpellAnchor);
    }
    if (!anchor) {
        marker->SetVisible(false);
        return;
    }
    // Only the height comes from the anchor; x and z stay as the prefab has them.
    const engine::Vec3 at = marker->GetLocalPosition();
    marker->SetLocalPosition(at.x, anchor->GetLocalPosition().y, at.z);
}

// Runs from OnOpen while the first page is showing, and again whenever the second page is shown.
void ScenarioStartScreen::FillSecondPage() {
    const CharacterRecord& lead = Lead();
    for (int level = 0; level < 6; ++level) {
        if (const auto label = FindChild<UiLabel>(LevelName(level))) {
            label->SetColorByIndex(LabelColor::White);
        }
    }
    // OptionMessage is needed because the messages do not follow the option numbers throughout.
    SetLabelMessage(kSecondChoice, static_cast<int>(MessageCategory::System),
                    SecondSelectionScreen::OptionMessage(GameMain::Progress()._profileB));
    for (int level = 0; level < CharacterRecord::kLevelACount; ++level) {
        if (const auto label = FindChild<UiLabel>(LevelName(level))) {
            label->SetText(std::to_string(lead.LevelA(level)));
        }
    }
    // The first school with a level of at least 1 is the one shown, and later ones are passed
    // over; -1 means that the hero has none.
    int school = -1;
    for (int level = 0; level < CharacterRecord::kLevelBCount; ++level) {
        if (lead.LevelB(level) >= 1) {
            school = level;
            break;
        }
    }
    const auto number = FindChild<UiLabel>(LevelName(5));
    const auto icon = std::dynamic_pointer_cast<UiSprite>(FindChildWidget(kSecondGroupIcon));
    const auto mark = FindChildWidget(kSecondGroupMark);
    const auto plate = FindChildWidget(kSecondGroupPlate);
    if (school >= 0) {
        if (number) {
            number->SetText(std::to_string(lead.LevelB(school)));
        }
        if (icon) {
            icon->SetTextureFromCache(MenuPicturePath(kSchoolPictures[static_cast<std::size_t>(school)]), false);
        }
    }
    // Number, picture, mark and plate appear together, and only on the second page. Without a
    // school the number and picture keep their old content but are hidden.
    for (const std::shared_ptr<UiWidget>& widget :
         {std::shared_ptr<UiWidget>(number), std::shared_ptr<UiWidget>(icon), mark, plate}) {
        if (widget) {
            widget->SetVisible(school >= 0 && _page == 1);
        }
    }
}

void ScenarioStartScreen::SetPageVisible(const std::vector<std::string>& names, bool visible) {
    for (const std::string& name : names) {
        if (const auto widget = FindChildWidget(name)) {
            widget->SetVisible(visible);
        }
    }
}

void ScenarioStartScreen::ShowPage() {
    if (_page == 0) {
        ShowFirstPage();
    } else {
        ShowSecondPage();
    }
}

// The marker is in neither list, so ShowMarker decides on it separately.
void ScenarioStartScreen::ShowFirstPage() {
    SetPageVisible(SecondPageNames, false);
    SetPageVisible(FirstPageNames, true);
    ShowMarker();
}

void ScenarioStartScreen::ShowSecondPage() {
    SetPageVisible(FirstPageNames, false);
    SetPageVisible(SecondPageNames, true);
    if (const auto marker = FindChildWidget(kMarker)) {
        marker->SetVisible(false);
    }
    // Must follow SetPageVisible, which has just turned on the school's widgets whether or not
    // there is a school.
    FillSecondPage();
}

void ScenarioStartScreen::TurnPage() {
    // With two pages, 0 goes to 1 and 1 to 0, so the next and previous keys do the same.
    _page = _page + 1 > 1 ? 0 : _page + 1;
    PlaySe17();
    ShowPage();
}

void ScenarioStartScreen::OnUpdate() {
    HandleListInput(_cursor, 2);
}

// Returning true keeps the page keys from also reaching the cursor movement.
bool ScenarioStartScreen::OnOtherCode(int code) {
    if (code == CommandCode::kNextPage || code == CommandCode::kPreviousPage) {
        TurnPage();
        return true;
    }
    return false;
}

// A confirm on the back entry ends in Back, with its undoing of the choices.
void ScenarioStartScreen::Decide() {
    if (_cursor != 0) {
        Back();
        return;
    }
    PlaySe10();
    // The stranger takes back the figure that his own row names.
    GameMain::Character(kStrangerRecord).ResourceIndex =
        GameMain::Events().ResolveResourceName(CharacterMasterTable::Rows[kStrangerRecord]._name);
    Lead().Active = true;
    Manager().BeginClose(MainState::Field, true, false);
    AudioManager::StopBgm();
    GameMain::StartOpeningScenario();
}

// Replaces the base version, repeating its cue and request after the hero and the stranger have
// been reset.
void ScenarioStartScreen::Back() {
    NewGameSetup::RefreshHeroFromMaster();
    // The same graphic that LeadChoiceScreen::OnOpen gives this record, so the earlier steps find
    // it unchanged.
    GameMain::Character(kStrangerRecord).ResourceIndex = kStrangerGraphic;
    PlaySe6();
    RequestScreenObject(ScreenId::None);
}

}  // namespace ember
