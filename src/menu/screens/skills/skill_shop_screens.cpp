// The skill teachers: the schools on offer, then the skills of the chosen school that the chosen member does not know
// yet, at a price or as a gift.

#include <fmt/format.h>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/shops/menu_catalog.h"
#include "input/command_code.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_slot_panel.h"
#include "menu/screens/party/party_screens.h"
#include "menu/screens/skills/skill_screens.h"
#include "script/event/event_script_engine.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr std::string_view kTypePlate = "pic_detail_frame";
constexpr float kEnglishPlateWidth = 1.17f;

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kTeacherCaption = 11;
// The shop runs through the ids 59 to 62, and the gifts end in 71 by way of 69. The classes here
// compare their id with the shop's only, so another id takes the gift branch: a type list that is
// not 59 reads the gift variables, and a skill list that is not 61 asks no price.
constexpr auto kShopTypes = static_cast<ScreenId>(59);
constexpr auto kShopMembers = static_cast<ScreenId>(60);
constexpr auto kGiftMembers = static_cast<ScreenId>(69);
constexpr auto kShopSkills = static_cast<ScreenId>(61);
constexpr auto kShopConfirm = static_cast<ScreenId>(62);
constexpr auto kGiftConfirm = static_cast<ScreenId>(71);
constexpr int kListPointerOffset = 40;
constexpr int kIconMargin = 48;

/// The school that each offer teaches: the four elements, sun and moon, and the deeper wind and fire.
constexpr std::array<int, 9> kOfferTypes{0, 9, 10, 11, 12, 13, 14, 9, 10};
/// The story variables that open the four gifts of the teachers who ask no price.
constexpr std::array<std::string_view, 4> kGiftVariables{"gift_wind", "gift_fire", "gift_earth", "gift_water"};
/// The one skill that each of the four elements gives away.
constexpr int GiftSkillOfType(int type) {
    // Offers 1 to 4, the numbers that the gifts get, map to the types 9 to 12 in kOfferTypes, so a
    // gift finds its case here. Another type gives 0.
    switch (type) {
        case 9:
            return 176;
        case 10:
            return 183;
        case 11:
            return 190;
        case 12:
            return 197;
        default:
            return 0;
    }
}

// Rows count from 0 in the code and from 1 in the widget names, here and in the helpers below: row
// 0 is msg_system_none_Type1.
std::string TypeRowName(int row) {
    return fmt::format("msg_system_none_Type{}", row + 1);
}

std::string TypeIconName(int row) {
    return fmt::format("pic_none_TypeIcon{}", row + 1);
}

std::string SkillRowName(int row) {
    return fmt::format("msg_skill_none_Offer{}", row + 1);
}

std::string SkillIconName(int row) {
    return fmt::format("pic_none_OfferIcon{}", row + 1);
}

std::string SkillValueName(int row) {
    return fmt::format("msg_system_none_OfferValue{}_right", row + 1);
}

std::string SkillValueCaptionName(int row) {
    return fmt::format("msg_system_810_OfferCost{}", row + 1);
}

/// The caption over the prices, with the coin before it; a gift asks no price, so it has neither.
constexpr std::string_view kPriceHeader = "msg_system_816_Header";
/// What the purse holds, for a teacher who asks a price.
constexpr std::string_view kPurseCaption = "msg_system_814_Purse";
constexpr std::string_view kPurse = "val_points_0_right";
constexpr std::string_view kPriceHeaderIcon = "pic_coin";

std::string SkillPriceName(int row) {
    return fmt::format("msg_system_none_OfferPrice{}_right", row + 1);
}

void SetVisible(const MenuScreen& screen, std::string_view name, bool visible) {
    if (const auto widget = screen.FindChildWidget(name)) {
        widget->SetVisible(visible);
    }
}

}  // namespace

// Place 0 of the table holds 0, and a number outside the table gives 0 as well, so both read as no
// school. Offers 1 and 7 both teach type 9; offer 9 lies just past the end and gives 0.
int SkillTypeForOffer(int offer) {
    return offer >= 0 && offer < static_cast<int>(kOfferTypes.size()) ? kOfferTypes.at(offer) : 0;
}

// The type of a kind's own school is the kind plus 8: kind 2 may learn 10 besides 13 and 14, but
// not 9. The first check keeps an id that is no character from the record lookup, and the false it
// returns makes SwitchMember step past such a slot.
bool MayLearnType(int member, int type) {
    if (!IsCharacter(member)) {
        return false;
    }
    const int kind = GameMain::Character(member).KindNo;
    return kind == 0 || (kind != kGuestKind && (type == 13 || type == 14 || type == kind + 8));
}

SkillTypeListScreen::SkillTypeListScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    if (id == kShopTypes) {
        for (const int offer : MenuCatalog::CurrentSkillOffers()) {
            _offers.push_back(offer);
        }
    } else {
        // A gift is stored as its place plus 1, so that it reads as an offer number in
        // kOfferTypes: with only gift_earth set to 1, _offers is {3} and the type is 11.
        for (int gift = 0; gift < static_cast<int>(kGiftVariables.size()); ++gift) {
            if (GameMain::Events().TestVariable(kGiftVariables.at(gift), 1)) {
                _offers.push_back(gift + 1);
            }
        }
    }
    // Only rows with an offer get a touch name, four at most, and this count limits the cursor in
    // OnUpdate. An offer past the fourth would have no row, and the keys do not reach it.
    for (int row = 0; row < static_cast<int>(_offers.size()) && row < kRows; ++row) {
        _touchNames.push_back(TypeRowName(row));
        SetTouchMargin(_touchNames.back(), 0, 0, 0, kIconMargin);
    }
    _clickInput = false;
}

// The keys move the cursor within the touch names, which are never more than the offers, so the
// lookup holds once the list is not empty.
int SkillTypeListScreen::GetSelectedOffer() const {
    return _offers.empty() ? 0 : _offers.at(static_cast<std::size_t>(_cursor));
}

int SkillTypeListScreen::GetSelectedType() const {
    return SkillTypeForOffer(GetSelectedOffer());
}

void SkillTypeListScreen::OnOpen() {
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kTeacherCaption, 2);
    for (int row = 0; row < kRows; ++row) {
        const bool used = row < static_cast<int>(_offers.size());
        SetVisible(*this, TypeRowName(row), used);
        SetVisible(*this, TypeIconName(row), used);
        if (!used) {
            continue;
        }
        const int type = SkillTypeForOffer(_offers.at(static_cast<std::size_t>(row)));
        if (const auto label = FindChild<UiLabel>(TypeRowName(row))) {
            label->SetMessage(MessageCategory::System, MenuData::GetLookupValue(type));
        }
        if (const auto icon = FindChild<UiSprite>(TypeIconName(row))) {
            icon->SetTextureFromCache(MenuData::GetSkillKindName(type), false);
        }
    }
    SlotPanel().SetSlotValue(0, kListPointerOffset);
    if (!_offers.empty()) {
        SetItemByName(_touchNames.at(static_cast<std::size_t>(_cursor)), true, true);
    }
    // The English school names run longer: the plate under them widens.
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        if (const auto plate = FindChildWidget(kTypePlate)) {
            plate->SetLocalScale(kEnglishPlateWidth, 1.0f, plate->GetLocalScale().z);
        }
    }
    SetCommandButtons(9, 0, 3, true);
}

void SkillTypeListScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .other =
            [this](int code) {
                if (MoveGridCursor(_cursor, code, 2, static_cast<int>(_touchNames.size()))) {
                    SetItemByName(_touchNames.at(static_cast<std::size_t>(_cursor)), true, true);
                    PlaySe17();
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursor, name)) {
                    Decide();
                } else {
                    SetItemByName(_touchNames.at(static_cast<std::size_t>(_cursor)), true, true);
                }
            },
    });
}

// The chosen offer is not passed on: the skill list later finds this screen on the stack and asks
// it for the offer and its type. The cursor and the offers must therefore stay as they are while
// that list is in use.
void SkillTypeListScreen::Decide() {
    if (_offers.empty()) {
        PlaySe2();
        return;
    }
    PlaySe17();
    RequestScreen(GetScreenId() == kShopTypes ? kShopMembers : kGiftMembers, false);
}

LearnableSkillListScreen::LearnableSkillListScreen(ScreenId id) : SkillMemberScreen(id) {
    _prefabName = kPrefab;
    // All six rows get a touch name here, since the number of skills changes with the member;
    // Refresh turns the touch area off for rows without a skill.
    for (int row = 0; row < kRows; ++row) {
        _touchNames.push_back(SkillRowName(row));
        SetTouchMargin(_touchNames.back(), 0, 0, 0, kIconMargin);
    }
    // May be null: BuildList then leaves the list empty, and SwitchMember searches with type 0.
    _types = FindStackedScreen<SkillTypeListScreen>();
    _clickInput = false;
}

bool LearnableSkillListScreen::Sells() const {
    return GetScreenId() == kShopSkills;
}

int LearnableSkillListScreen::GetSelectedSkill() const {
    return _skills.empty() ? 0 : _skills.at(static_cast<std::size_t>(_cursor));
}

// Gifts leave _prices empty, which gives the 0. When selling, _prices has one entry for each
// skill, so one cursor serves both lists.
int LearnableSkillListScreen::GetSelectedPrice() const {
    return _prices.empty() ? 0 : _prices.at(static_cast<std::size_t>(_cursor));
}

// Fills _skills with what the member shown lacks and, when selling, _prices in step with it. Both
// are cleared first, so an early return leaves nothing of the member shown before.
void LearnableSkillListScreen::BuildList() {
    _skills.clear();
    _prices.clear();
    const int member = MenuData::GetPartyMemberId(_memberSlot);
    if (!_types || member == MenuManager::kNoMember) {
        return;
    }
    if (!Sells()) {
        const int skill = GiftSkillOfType(_types->GetSelectedType());
        if (MenuData::IndexOfSkill(member, skill) < 0) {
            _skills.push_back(skill);
        }
        return;
    }
    const CatalogPairs& offer = MenuCatalog::SkillOffer(_types->GetSelectedOffer());
    for (std::size_t place = 0; place < offer.first.size(); ++place) {
        const int entry = offer.first.at(place);
        // Entries are skill numbers plus 1, with 0 for an empty place. From the entries 177, 0,
        // 184 at the prices 100, 0, 300, a member who knows skill 176 is offered only skill 183 at
        // 300. Skipping ahead of both pushes keeps the two lists in step.
        if (entry == 0 || MenuData::IndexOfSkill(member, entry - 1) >= 0) {
            continue;
        }
        _skills.push_back(entry - 1);
        _prices.push_back(offer.second.at(place));
    }
}

void LearnableSkillListScreen::OnOpen() {
    AlignHeader();
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kTeacherCaption, 2);
    SlotPanel().SetSlotValue(0, kListPointerOffset);
    Refresh();
}

void LearnableSkillListScreen::AlignHeader() {
    const auto label = FindChild<UiLabel>(kPriceHeader);
    const auto icon = FindChild<UiRectWidget>(kPriceHeaderIcon);
    if (!label || !icon) {
        return;
    }
    label->SetVisible(Sells());
    icon->SetVisible(Sells());
    PlaceLabelAfterIcon(*label, *icon);
}

// Redraws the screen for _memberSlot. The list has to be built first, as the rows, the cursor and
// the buttons follow from its count.
void LearnableSkillListScreen::Refresh() {
    BuildList();
    ShowMember();
    const int count = static_cast<int>(_skills.size());
    for (int row = 0; row < kRows; ++row) {
        const bool used = row < count;
        for (const std::string& name :
             {SkillRowName(row), SkillIconName(row), SkillValueName(row), SkillValueCaptionName(row)}) {
            SetVisible(*this, name, used);
        }
        SetVisible(*this, SkillPriceName(row), used && Sells());
        if (const auto label = FindChild<UiLabel>(SkillRowName(row))) {
            label->SetTouchAreaEnabled(used);
        }
        if (!used) {
            continue;
        }
        const int skill = _skills.at(static_cast<std::size_t>(row));
        if (const auto label = FindChild<UiLabel>(SkillRowName(row))) {
            label->SetMessageId(skill + 1);
        }
        if (const auto icon = FindChild<UiSprite>(SkillIconName(row))) {
            icon->SetTextureFromCache(MenuData::GetAllySkillTypeName(skill), false);
        }
        // A cost that the member's points could never pay stands in red, so that nobody learns a lesson in vain.
        const bool payable = MenuData::CanEverPayForSkill(MenuData::GetPartyMemberId(_memberSlot), skill);
        // The cost and its caption share the colour. It is a sign only: Decide does not look at
        // it, so a skill in red can still be chosen.
        for (const std::string& name : {SkillValueName(row), SkillValueCaptionName(row)}) {
            if (const auto label = FindChild<UiLabel>(name)) {
                label->SetColorByIndex(payable ? LabelColor::Green : LabelColor::Red);
            }
        }
        if (const auto value = FindChild<UiLabel>(SkillValueName(row))) {
            value->SetText(MenuData::GetAllySkillValueText(skill));
        }
        // Without the Sells() test a gift row would read from the empty _prices, and at() would
        // throw.
        if (const auto price = FindChild<UiLabel>(SkillPriceName(row)); price && Sells()) {
            price->SetText(fmt::format("{}", _prices.at(static_cast<std::size_t>(row))));
        }
    }
    SetVisible(*this, kHelp, count > 0);
    SetVisible(*this, kPurseCaption, Sells());
    SetVisible(*this, kPurse, Sells());
    if (const auto purse = FindChild<UiLabel>(kPurse)) {
        purse->SetValueIndex(0);
    }
    if (count > 0) {
        // SwitchMember sets the cursor to 0 beforehand, but OnOpen keeps it, so it may lie past
        // the end of a list that has become shorter: cursor 4 with three skills becomes 2.
        _cursor = std::min(_cursor, count - 1);
        ShowHelp();
        SetItemByName(_touchNames.at(static_cast<std::size_t>(_cursor)), true, true);
    } else {
        _cursor = 0;
        HideSelection();
    }
    SetCommandButtons(9, count > 0 ? 4 : 0, 3, true);
}

void LearnableSkillListScreen::ShowHelp() {
    if (const auto help = FindChild<UiLabel>(kHelp); help && !_skills.empty()) {
        help->SetText(MenuData::GetWrappedText(GetSelectedSkill()));
    }
}

void LearnableSkillListScreen::OnUpdate() {
    HandleListCommands({
        .confirm = [this] { Decide(); },
        .back =
            [this] {
                // The page keys change only this screen's _memberSlot, so leaving goes through
                // ReturnWithMember to bring the member selection up to date.
                PlaySe3();
                ReturnWithMember();
            },
        .close = [this] { CloseMenu(); },
        .other =
            [this](int code) {
                if (code == CommandCode::kNextPage || code == CommandCode::kPreviousPage) {
                    SwitchMember(code == CommandCode::kNextPage ? 1 : -1);
                } else if (MoveGridCursor(_cursor, code, 1, static_cast<int>(_skills.size()))) {
                    SetItemByName(_touchNames.at(static_cast<std::size_t>(_cursor)), true, true);
                    PlaySe17();
                    ShowHelp();
                }
            },
        .touch =
            [this](std::string_view name) {
                if (TouchEntry(_cursor, name)) {
                    Decide();
                } else {
                    SetItemByName(_touchNames.at(static_cast<std::size_t>(_cursor)), true, true);
                    ShowHelp();
                }
            },
    });
}

void LearnableSkillListScreen::SwitchMember(int direction) {
    PlaySe17();
    const int type = _types ? _types->GetSelectedType() : 0;
    // The member selection let only members who may learn the school through, so the search ends at the latest
    // back where it began.
    const int start = _memberSlot;
    // Steps once before it tests. From slot 1, with slot 2 barred and slot 3 allowed, the
    // next-page key stops at 3; with nobody else allowed it comes round to 1 and the same list is
    // drawn again.
    do {
        _memberSlot = direction > 0 ? MenuManager::NextPartySlot(_memberSlot) : MenuManager::PrevPartySlot(_memberSlot);
    } while (_memberSlot != start && !MayLearnType(MenuData::GetPartyMemberId(_memberSlot), type));
    _cursor = 0;
    Refresh();
}

void LearnableSkillListScreen::Decide() {
    if (_skills.empty()) {
        PlaySe2();
        return;
    }
    PlaySe17();
    // The page keys may have moved on from the member chosen on the selection, so the selection is
    // told before the next screen is requested.
    if (_memberSelect) {
        _memberSelect->SetMemberSlot(_memberSlot);
    }
    RequestScreen(Sells() ? kShopConfirm : kGiftConfirm, false);
}

}  // namespace ember
