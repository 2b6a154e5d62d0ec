/*
 * Gives the trading screens their shared tools: setting text, colour and visibility of widgets by
 * name, and laying labels out in a line. A name that the page lacks is skipped quietly, so one
 * piece of code can serve pages with different widgets. A widget's position is its middle, so the
 * layout code goes back and forth between left edges and middles by half a drawn width. The layout
 * and fitting methods measure the words that a label holds at that moment, so the text must be set
 * before they are called.
 */
#include "menu/screens/management/trade_screen.h"

#include <algorithm>

#include "core/game_main.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "minigame/management_game.h"
#include "minigame/management_game_tables.h"
#include "text/sources/message_table.h"
#include "text/widgets/ui_icon_widget.h"

namespace ember {

float DrawnWidth(const UiRectWidget& widget) {
    // The width already carries the widget's own scale.
    return widget.GetWidth();
}

bool TradeScreen::IsEnglish() {
    return GameMain::Language() == LanguageSetting::kEnglish;
}

std::string TradeScreen::OwnerHouseName() {
    // The possessive alone leaves the reader asking "CorBB's what?".
    constexpr int kHouseWord = 1389;
    const std::string word = MessageTable::GetText(MessageCategory::System, kHouseWord);
    // English sets `kSeparator` between the name and the word; other languages join them directly.
    return MenuData::GetOwnerNameWithSuffix() + (IsEnglish() ? std::string(kSeparator) : std::string()) + word;
}

void TradeScreen::SetText(std::string_view name, std::string text) const {
    if (const auto label = Label(name)) {
        label->SetText(std::move(text));
    }
}

void TradeScreen::SetMessage(std::string_view name, MessageCategory category, int id) const {
    if (const auto label = Label(name)) {
        label->SetMessage(category, id);
    }
}

// Writes bare digits with no grouping, as for places and pages; `SetAmount` formats the figure for
// the language.
void TradeScreen::SetNumber(std::string_view name, std::int64_t value) const {
    SetText(name, std::to_string(value));
}

void TradeScreen::SetAmount(std::string_view name, std::int64_t value, bool omitLastGroup) const {
    SetText(name, MenuData::FormatNumberForLanguage(value, omitLastGroup));
}

void TradeScreen::SetColour(std::string_view name, LabelColor colour) const {
    if (const auto label = Label(name)) {
        label->SetColorByIndex(colour);
    }
}

void TradeScreen::SetAlign(std::string_view name, TextAlign alignment) const {
    if (const auto label = Label(name)) {
        label->SetAlignment(alignment);
    }
}

void TradeScreen::Show(std::string_view name, bool visible) const {
    if (const auto widget = FindChildWidget(name)) {
        widget->SetVisible(visible);
    }
}

void TradeScreen::ShowRow(std::string_view name, bool visible) const {
    if (const auto row = FindChild<UiRectWidget>(name)) {
        row->SetVisible(visible);
        // The touch area goes with the visibility, so that a hidden row takes no touches.
        row->SetTouchAreaEnabled(visible);
    }
}

// Sets the caption at the left edge of the figure's box and the figure right after it. With a box
// of 100 around 200 and a caption of 40, the figure starts at 150 + 40 = 190; words 80 wide would
// end at 270, so both move back by 20 and the words fill 170 to 250. The label itself moves, and
// its box is the starting point, so a second call starts from the shifted place unless the first
// position is put back.
void TradeScreen::PutCaptionBefore(std::string_view captionName, std::string_view labelName) const {
    const auto caption = FindChild<UiRectWidget>(captionName);
    const auto label = Label(labelName);
    if (!caption || !label) {
        return;
    }
    constexpr float kCaptionGap = 8;
    const engine::Vec3 at = label->GetLocalPosition();
    const float captionWidth = DrawnWidth(*caption);
    const float left = at.x - DrawnWidth(*label) / 2;
    const float right = at.x + DrawnWidth(*label) / 2;
    // A caption wider than its box, as "Trade purse" is, starts where the box does and pushes the figure on, so that
    // the two never overlap.
    float figureStart = left + captionWidth;
    if (const auto text = Label(captionName)) {
        // The gap is added before scaling, so it shrinks with the caption's words.
        const float textWidth = (text->MeasureWidth() + kCaptionGap) * text->GetLocalScale().x;
        if (textWidth > captionWidth) {
            text->SetAlignment(TextAlign::Left);
            figureStart = left + textWidth;
        }
    }
    // The figure's box is the room that the page gives the line: a line that would run past its right edge, and so
    // over the panel's border, moves left as a whole until it ends there.
    const float figureEnd = figureStart + label->MeasureWidth() * label->GetLocalScale().x;
    // Never negative: a line that ends short of the edge stays where it is.
    const float back = std::max(figureEnd - right, 0.0F);
    SetLocalX(caption.get(), left + captionWidth / 2 - back);
    SetLocalX(label.get(), figureStart - back + DrawnWidth(*label) / 2);
    label->SetAlignment(TextAlign::Left);
}

void TradeScreen::PutLabelAfter(std::string_view captionName, std::string_view labelName) const {
    constexpr float kCaptionX = 5;
    const auto caption = FindChild<UiRectWidget>(captionName);
    const auto label = Label(labelName);
    if (!caption || !label) {
        return;
    }
    SetLocalX(caption.get(), kCaptionX);
    // The caption's middle is at 5, so the label's box begins at the caption's right edge: widths
    // of 60 and 100 put the label's middle at 5 + 30 + 50 = 85. Both places are fixed by the
    // widths, so repeated calls agree.
    SetLocalX(label.get(), kCaptionX + DrawnWidth(*caption) / 2 + DrawnWidth(*label) / 2);
    label->SetAlignment(TextAlign::Left);
}

// Runs the labels on from the left edge of the first one, each starting where the words before it
// end. A first label 80 wide at 100 starts at 60; if its words take 50, the next starts in English
// at 60 + 50 + 8 = 118. The first label keeps its place, so the line can be laid again whenever
// its words change.
void TradeScreen::LayInOneLine(std::initializer_list<std::string_view> names) const {
    // The room between two words of the line. Japanese runs its words together, and leaves room only before the last
    // label, the figure.
    constexpr float kGap = 8;
    float left = 0;
    std::size_t index = 0;
    for (const std::string_view name : names) {
        const auto label = Label(name);
        // Counted before the check for a missing label, so that the last name is still known as
        // the last. If the first name is missing, the line starts at 0.
        ++index;
        if (!label) {
            continue;
        }
        const float width = DrawnWidth(*label);
        if (index == 1) {
            left = label->GetLocalPosition().x - width / 2;
        } else if (IsEnglish() || index == names.size()) {
            left += kGap;
        }
        label->SetAlignment(TextAlign::Left);
        SetLocalX(label.get(), left + width / 2);
        left += label->MeasureWidth() * label->GetLocalScale().x;
    }
}

void TradeScreen::LayRowInColumn(std::string_view columnName, std::initializer_list<RowPart> parts) const {
    constexpr float kGap = 8;
    const auto column = Label(columnName);
    if (!column) {
        return;
    }
    const float box = DrawnWidth(*column);
    const float middle = column->GetLocalPosition().x;
    const float words = column->MeasureWidth();
    // The row starts where the column's own words start. With the middle at 200, a box of 120 and
    // words of 60, that is 140 when aligned left, 200 when aligned right and 170 when centred.
    float left = column->GetAlignment() == TextAlign::Left    ? middle - box / 2
                 : column->GetAlignment() == TextAlign::Right ? middle + box / 2 - words
                                                              : middle - words / 2;
    bool first = true;
    for (const RowPart& part : parts) {
        const auto label = Label(part.name);
        if (!label) {
            continue;
        }
        // `first` falls only once a label has been found, so a missing leading part leaves no gap
        // at the start of the row.
        if (!first && (IsEnglish() || part.apart)) {
            left += kGap;
        }
        first = false;
        label->SetAlignment(TextAlign::Left);
        SetLocalX(label.get(), left + DrawnWidth(*label) / 2);
        left += label->MeasureWidth() * label->GetLocalScale().x;
    }
}

// In English the number moves into the unit's label and the word takes the number's place. The
// rank must already hold its number. Call it once for each layout: a second call would copy the
// word instead of the number and shift the label by another 41.
void TradeScreen::SwapRankAndUnit(std::string_view rank, std::string_view unit) const {
    constexpr float kUnitShift = 41;
    constexpr int kRankUnitWord = 951;
    if (!IsEnglish()) {
        return;
    }
    if (const auto second = Label(unit)) {
        second->SetAlignment(TextAlign::Centre);
        if (const auto number = Label(rank)) {
            // Has to come before the rank's label is overwritten below, which is where the number
            // is read from.
            second->SetText(number->GetText());
        }
        AddLocalX(second.get(), kUnitShift);
    }
    SetMessage(rank, MessageCategory::System, kRankUnitWord);
    SetAlign(rank, TextAlign::Left);
}

// Takes pages counted from 0 and shows them from 1: page 0 with last page 2 reads 1 and 3.
void TradeScreen::ShowPages(int page, int lastPage) const {
    SetColour(kPageNumber, LabelColor::LightBlue);
    SetColour(kPageCount, LabelColor::LightBlue);
    SetNumber(kPageNumber, page + 1);
    SetNumber(kPageCount, lastPage + 1);
}

void TradeScreen::ShowTopFigures() const {
    MenuData::SetupCountLabels(FindChild<UiIconWidget>(kLeadIcon).get(), FindChild<UiIconWidget>(kCompanionIcon).get());
}

void TradeScreen::ShowSetupPartner() const {
    const auto companion = FindChild<UiIconWidget>(kCompanionIcon);
    const auto& kinds = ManagementGameTables::GetKinds();
    const int row = ManagementGame::ScenarioIndex;
    // The scenario index is checked against the table first, so an index outside it leaves the
    // icon as it was.
    if (companion && row >= 0 && row < std::ssize(kinds)) {
        companion->SetGraphic(kinds[static_cast<std::size_t>(row)].screenByte - 1, false);
    }
}

void TradeScreen::ShowParchment() const {
    Manager().OpenByNumber(MenuManager::kDefaultBackdrop);
}

void TradeScreen::FitToBox(std::string_view name) const {
    const auto label = Label(name);
    if (!label) {
        return;
    }
    const engine::Vec3 scale = label->GetLocalScale();
    // Undoes an earlier fit before measuring, so that a shorter text does not keep the scale of a
    // longer one.
    label->SetLocalScale(scale.x, 1, scale.z);
    const float width = label->MeasureWidth();
    const float room = DrawnWidth(*label);
    // The room is 0 or more, so the width divided by below is above 0. Words of 250 in a box of
    // 200 give a y scale of 0.8.
    if (width > room) {
        label->SetLocalScale(scale.x, room / width, scale.z);
    }
}

// Works as `FitToBox` does, but against the fixed `kWidestLine` rather than the label's own box,
// and in English only; in other languages the scale is not even reset.
void TradeScreen::FitLine(std::string_view name) const {
    const auto label = Label(name);
    if (!label || !IsEnglish()) {
        return;
    }
    const engine::Vec3 scale = label->GetLocalScale();
    label->SetLocalScale(scale.x, 1, scale.z);
    const float width = label->MeasureWidth();
    if (width > kWidestLine) {
        label->SetLocalScale(scale.x, kWidestLine / width, scale.z);
    }
}

}  // namespace ember
