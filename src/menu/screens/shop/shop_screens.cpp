/*
 * Lets the player buy from or sell to a shop in two steps: a list of items, then a quantity with a
 * yes or no. Each screen class serves both directions and tells them apart by its screen id. The
 * list gathers its buying rows once, when it is constructed, but reads the bag live when selling.
 * The quantity screen finds the list beneath it on the stack, takes the selected item from it and
 * works out the largest quantity allowed. Opening it settles whether a yes is possible, and
 * Confirm then moves points and items through MenuData. After that it ignores input and counts
 * down to its close.
 */
#include "menu/screens/shop/shop_screens.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/game_main.h"
#include "data/characters/character_record.h"
#include "data/characters/item_ids.h"
#include "data/master/master_data.h"
#include "data/progress/progress_record.h"
#include "data/shops/menu_catalog.h"
#include "input/command_code.h"
#include "input/input_manager.h"
#include "menu/menu_data.h"
#include "menu/menu_manager.h"
#include "menu/panels/menu_command_panel.h"
#include "menu/panels/menu_grid_panel.h"
#include "menu/panels/menu_slot_panel.h"
#include "script/event/event_script_engine.h"
#include "text/widgets/ui_label.h"
#include "text/widgets/ui_sprite.h"

namespace ember {
namespace {

constexpr auto kBuyList = static_cast<ScreenId>(54);
constexpr auto kSellList = static_cast<ScreenId>(55);
constexpr auto kBuyQuantity = static_cast<ScreenId>(56);
constexpr auto kSellQuantity = static_cast<ScreenId>(57);
/// The shops that list only what the story has made ready for trade.
constexpr int kFirstTradeShop = 33;
constexpr int kLastTradeShop = 37;
/// Closing the menu from a shop leaves the shop, so its close button shows the picture that says so.
constexpr int kLeavePicture = 9;
constexpr int kConfirmPicture = 4;
/// A worn piece has three pairs of figures, so its first caption starts further left.
constexpr int kWornBand = 3;
// A worn piece moves the caption 29.58 to the left on both screens: -192.88 becomes -222.46 on the
// list, and -189.1541 becomes -218.7341 on the quantity screen. Change the pairs together to keep
// that step equal.
constexpr float kListDetailX = -192.88f;
constexpr float kListWornDetailX = -222.46f;
constexpr float kQuantityDetailX = -189.1541f;
constexpr float kQuantityWornDetailX = -218.7341f;

constexpr std::string_view kCaption = "pic_none_Caption";
constexpr int kShopCaption = 10;
/// Both screens head their money with the coin before the purse's caption.
constexpr std::string_view kHeaderCaption = "msg_system_814_Purse";
constexpr std::string_view kHeaderIcon = "pic_coin";

// The quantity screen.
constexpr std::string_view kItemName = "msg_system_none_ItemName";
constexpr std::string_view kItemIcon = "pic_none_ItemIcon";
constexpr std::string_view kTradeIcon = "pic_none_TradeIcon";
constexpr std::string_view kHeldCaption = "msg_system_818_Held";
constexpr std::string_view kHeldCount = "msg_system_none_HeldCount_right";
constexpr std::string_view kWornCaption = "msg_system_817_Worn";
constexpr std::string_view kWornCount = "msg_system_none_WornCount_right";
// What the members' count of the item is called: a body slot's item is worn, any other is held in hand.
constexpr int kWornWord = 817;
constexpr int kInHandWord = 819;
// The count row: both counts stand at fixed places, each caption at the prefab's distance from the held caption to
// the worn count, drawn a little nearer.
constexpr float kHeldCountX = -39.93f;
constexpr float kWornCountX = 229.93f;
constexpr float kHeldCaptionPull = 5.0f;
constexpr float kWornCaptionPull = 30.0f;
constexpr std::string_view kTotalCaption = "msg_system_813_Total";
/// English reads the total's caption with a word before it.
constexpr std::string_view kEnglishTotalPrefix = "Grand ";
constexpr std::string_view kUnitPrice = "msg_system_none_UnitPrice_right";
constexpr std::string_view kQuantity = "msg_system_none_Quantity_center";
constexpr std::string_view kTotal = "msg_system_none_Total_right";
constexpr std::string_view kTradeCaption = "msg_system_815_Trade";
constexpr std::string_view kTradeName = "msg_system_none_TradeName";
constexpr std::string_view kMessage = "msg_system_none_Message_center";
constexpr std::string_view kPurse = "val_points_0_right";
constexpr std::string_view kYes = "msg_system_53_Yes";
constexpr std::string_view kNo = "msg_system_54_No";
constexpr int kAskMessage = 808;
constexpr int kThanksMessage = 840;
constexpr int kShortOfMoney = 841;
constexpr int kShortOfGoods = 842;

// The item id indexes the catalogue directly and without a range check, so an id of -1 has to be
// ruled out first, as GetUnitPrice does.
int PriceOf(int item) {
    return MasterData::ItemCatalog[item]._price;
}

void SetText(const MenuScreen& screen, std::string_view name, const std::string& text) {
    if (const auto label = screen.FindChild<UiLabel>(name)) {
        label->SetText(text);
    }
}

void SetVisible(const MenuScreen& screen, std::string_view name, bool visible) {
    if (const auto widget = screen.FindChildWidget(name)) {
        widget->SetVisible(visible);
    }
}

void ShowItemIcon(const MenuScreen& screen, std::string_view name, int item) {
    if (const auto icon = screen.FindChild<UiSprite>(name)) {
        icon->SetTextureFromCache(MenuData::GetIconTextureName(item), false);
    }
}

/// How many of the item the party wears.
int CountWorn(int item) {
    int worn = 0;
    for (int slot = 0; slot < MenuManager::GetPartyCount(); ++slot) {
        const int member = MenuManager::GetPartyMemberId(slot);
        if (member == MenuManager::kNoMember) {
            continue;
        }
        // Each slot is compared on its own, so a member with the item in two slots adds 2 to the
        // count.
        for (int entry = 0; entry < CharacterRecord::kSlotCount; ++entry) {
            worn += GameMain::Character(member).Equip(entry) == item ? 1 : 0;
        }
    }
    return worn;
}

/// The direction that moves between the question's two answers, which stand side by side: left and right, and up to
/// the first and down to the second.
int AnswerDirection(int code) {
    // Only an exact up or down is translated; every other code passes through unchanged, left and
    // right among them.
    if (code == CommandCode::kUp) {
        return CommandCode::kLeft;
    }
    return code == CommandCode::kDown ? CommandCode::kRight : code;
}

/// The key guide's hint that the page keys count.
constexpr int kQuantityGuideSlot = 2;
constexpr int kQuantityGuideCell = 29;

}  // namespace

// ---- The list.

ShopItemListScreen::ShopItemListScreen(ScreenId id) : SharedMenuScreenBase(id, kPrefab) {
    // Selling needs no rows of its own, just their number, because ItemAt and ValueAt look into
    // the bag row by row.
    if (IsBuying()) {
        BuildBuyingList();
    } else {
        SetCount(MenuData::CountActiveEntries());
    }
}

// Any id but kBuyList counts as selling, so a further id registered for this class would list the
// bag.
bool ShopItemListScreen::IsBuying() const {
    return GetScreenId() == kBuyList;
}

void ShopItemListScreen::BuildBuyingList() {
    const int shop = MenuCatalog::GetSelected();
    // Both ends belong to the range: shops 33 and 37 are filtered, while 32 and 38 list everything
    // they stock.
    const bool tradeShop = shop >= kFirstTradeShop && shop <= kLastTradeShop;
    for (const int item : MenuCatalog::CurrentShopItems()) {
        if (tradeShop) {
            // An item without a named record has no variable to test, so a trade shop leaves it
            // out. The quantity screen looks up the same record to learn which trade item a
            // purchase uses up.
            const int entry = MenuData::FindEffectIndex(item);
            if (entry < 0 || !GameMain::Events().TestVariable(
                                 MenuCatalog::GetNamedRecords()[static_cast<std::size_t>(entry)].name, kTradeReady)) {
                continue;
            }
        }
        // The two vectors grow together, so one row number fits both; an item skipped above must
        // enter neither.
        _items.push_back(item);
        _prices.push_back(PriceOf(item));
    }
    SetCount(static_cast<int>(_items.size()));
}

int ShopItemListScreen::ItemAt(int index) const {
    // When selling, the row number is also the index into the bag, and ValueAt uses the same index
    // for the count. This holds as long as the filled entries stand at the front of the bag.
    return IsBuying() ? _items[static_cast<std::size_t>(index)] : MenuData::GetInventoryId(index);
}

int ShopItemListScreen::ValueAt(int index) const {
    return IsBuying() ? _prices[static_cast<std::size_t>(index)] : GameMain::Progress()._bagCounts[index];
}

void ShopItemListScreen::OnOpen() {
    PlaceHeader(kHeaderCaption, kHeaderIcon);
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kShopCaption, 2);
    if (!IsBuying()) {
        // A sale on the quantity screen can empty a bag entry. The rows are counted again before
        // Refresh draws them, as the old count could reach past the last filled entry.
        SetCount(MenuData::CountActiveEntries());
    }
    Refresh();
    SetCommandButtons(kLeavePicture, kConfirmPicture, MenuCommandPanel::kPlainPicture, true);
}

void ShopItemListScreen::OnDecide() {
    if (IsBuying()) {
        // A stack at kMaxCount takes no more, and a full bag takes only an item it already holds,
        // since a new one would need a free entry. A purse that is too small is not tested here:
        // the quantity screen opens all the same and gives the reason.
        const int held = MenuData::GetInventoryCount(GetSelectedItem());
        const bool bagFull = MenuData::CountActiveEntries() == ProgressRecord::kBagSize;
        if (held >= MenuData::kMaxCount || (bagFull && (held <= 0 || held >= MenuData::kMaxCount))) {
            PlaySe2();
            return;
        }
    }
    PlaySe17();
    RequestScreen(IsBuying() ? kBuyQuantity : kSellQuantity, false);
}

void ShopItemListScreen::PlaceDetails(int item) {
    MenuData::MoveDetailCaption(GetRoot(), MenuData::DetailWidgetNames(),
                                MenuData::GetBand(item) == kWornBand ? kListWornDetailX : kListDetailX);
}

// ---- The quantity.

ShopQuantityScreen::ShopQuantityScreen(ScreenId id) : MenuScreen(id) {
    _prefabName = kPrefab;
    _touchNames = {std::string(kYes), std::string(kNo)};
    // The list is looked for directly beneath this screen. If something else stands there, _item
    // stays -1, the constructor stops early with a quantity of 1, and OnOpen then refuses the
    // confirmation.
    if (const auto* list = dynamic_cast<const ShopItemListScreen*>(GetStackedScreen(1))) {
        _item = list->GetSelectedItem();
    }
    if (_item < 0) {
        return;
    }
    if (const int entry = MenuData::FindEffectIndex(_item); entry >= 0) {
        // The record keeps the trade item counted from one. A value of 12 means item 11, and a
        // value of 0 gives -1, which stands for no trade item.
        _tradeItem = MenuCatalog::GetNamedRecords()[static_cast<std::size_t>(entry)].value - 1;
    }
    if (!IsBuying()) {
        // The whole stack may be sold at once. The lower bound of 1 keeps the quantity within its
        // range even if nothing is held.
        _maxQuantity = std::max(MenuData::GetInventoryCount(_item), 1);
        return;
    }
    const int price = GetUnitPrice();
    const int purse = GameMain::Progress()._points;
    // With too few points for a single unit the screen still shows a quantity of 1 and its price;
    // OnOpen withholds the answers. With enough, the division rounds down: 1000 points at a price
    // of 300 allow 3 units.
    if (price > 0 && purse < price) {
        _maxQuantity = 1;
        return;
    }
    // Something given away costs nothing, and then only the bag's limit counts.
    _maxQuantity = std::min(price > 0 ? purse / price : MenuData::kMaxCount, MenuData::kMaxCount);
    const int held = MenuData::GetInventoryCount(_item);
    // What is held and what is bought must fit one stack together. With kMaxCount - 2 held, no
    // more than 2 can be chosen, however full the purse.
    if (held > 0 && held + _maxQuantity > MenuData::kMaxCount) {
        _maxQuantity = MenuData::kMaxCount - held;
    }
    if (_tradeItem >= 0) {
        const int goods = MenuData::GetInventoryCount(_tradeItem);
        // Each unit uses up one trade item, so the goods held are a further limit: 4 held cut a
        // possible 9 down to 4. With none held the quantity stays at 1 and OnOpen reports the
        // shortage.
        _maxQuantity = goods <= 0 ? 1 : std::min(goods, _maxQuantity);
    }
    _maxQuantity = std::max(_maxQuantity, 1);
}

bool ShopQuantityScreen::IsBuying() const {
    return GetScreenId() == kBuyQuantity;
}

int ShopQuantityScreen::GetUnitPrice() const {
    if (_item < 0) {
        return 0;
    }
    // A sale brings half the price, rounded down: an item priced 25 brings 12, and one priced 1
    // brings nothing.
    return IsBuying() ? PriceOf(_item) : PriceOf(_item) / 2;
}

void ShopQuantityScreen::OnOpen() {
    PlaceCountRow();
    PlaceHeader(kHeaderCaption, kHeaderIcon);
    if (GameMain::Language() == LanguageSetting::kEnglish) {
        if (const auto caption = FindChild<UiLabel>(kTotalCaption)) {
            caption->SetText(std::string(kEnglishTotalPrefix) + caption->GetText());
        }
    }
    Manager().OpenByNumber(1);
    Manager().SetPanelEntry(kCaption, kShopCaption, 2);
    // With a single possible quantity there is nothing to page through, so the buttons and the
    // guide's hint are left out, and StepQuantity ignores the keys as well.
    const bool paging = _maxQuantity > 1;
    SetVisible(*this, kNextPageButton, paging);
    SetVisible(*this, kPrevPageButton, paging);
    // The constructor looks up the trade item when selling too, so the direction has to be tested
    // here or a sale would show goods that it does not use.
    const bool trading = IsBuying() && _tradeItem >= 0;
    SetVisible(*this, kTradeCaption, trading);
    SetVisible(*this, kTradeName, trading);
    SetVisible(*this, kTradeIcon, trading);
    if (trading) {
        if (const auto name = FindChild<UiLabel>(kTradeName)) {
            name->SetMessage(MessageCategory::Item, _tradeItem + 1);
        }
        ShowItemIcon(*this, kTradeIcon, _tradeItem);
    }
    const auto name = FindChild<UiLabel>(kItemName);
    if (const auto icon = FindChild<UiRectWidget>(kItemIcon); name && icon) {
        PlaceLabelAfterIcon(*name, *icon);
    }
    const bool affordable = GameMain::Progress()._points >= GetUnitPrice();
    const bool goodsHeld = !trading || MenuData::GetInventoryCount(_tradeItem) > 0;
    // Fixed once for the life of the question. Purse and goods count only when buying; selling
    // needs no more than an item. Confirm relies on this result and does not test the purse again.
    _canConfirm = _item >= 0 && (!IsBuying() || (affordable && goodsHeld));
    if (const auto message = FindChild<UiLabel>(kMessage)) {
        if (_canConfirm) {
            message->SetMessageId(kAskMessage);
        } else {
            // When both money and goods are lacking, the money is named.
            message->SetMessageId(affordable ? kShortOfGoods : kShortOfMoney);
            message->SetColorByIndex(LabelColor::Red);
        }
    }
    SetVisible(*this, kYes, _canConfirm);
    SetVisible(*this, kNo, _canConfirm);
    if (_canConfirm) {
        MarkChoice();
    } else {
        HideSelection();
    }
    ShowItem();
    ShowQuantity();
    // The answers themselves take the decision, so there is no confirm button.
    SetCommandButtons(kLeavePicture, MenuCommandPanel::kNoPicture, MenuCommandPanel::kPlainPicture, true);
    if (paging) {
        GuidePanel().SetCell(kQuantityGuideSlot, kQuantityGuideCell);
    }
}

void ShopQuantityScreen::PlaceCountRow() const {
    const auto heldCaption = FindChildWidget(kHeldCaption);
    const auto wornCount = FindChildWidget(kWornCount);
    if (!heldCaption || !wornCount) {
        return;
    }
    // Measured before anything moves, because the next line changes the worn count's place. The
    // distance is signed: with the caption at -100 and the count at 50 it is -150, which puts the
    // held caption at -39.93 - 150 - 5 = -194.93.
    const float distance = heldCaption->GetLocalPosition().x - wornCount->GetLocalPosition().x;
    SetLocalX(wornCount.get(), kWornCountX);
    SetLocalX(FindChildWidget(kHeldCount).get(), kHeldCountX);
    SetLocalX(heldCaption.get(), kHeldCountX + distance - kHeldCaptionPull);
    SetLocalX(FindChildWidget(kWornCaption).get(), kWornCountX + distance - kWornCaptionPull);
}

void ShopQuantityScreen::ShowItem() {
    if (_item < 0) {
        return;
    }
    if (const auto name = FindChild<UiLabel>(kItemName)) {
        // Message ids run one ahead of item ids: item 0 has message 1.
        name->SetMessage(MessageCategory::Item, _item + 1);
    }
    ShowItemIcon(*this, kItemIcon, _item);
    // The figures stand on the frame's last line; a taught skill has no line of its own here.
    MenuData::MoveDetailCaption(GetRoot(), MenuData::DetailWidgetNames(),
                                MenuData::GetBand(_item) == kWornBand ? kQuantityWornDetailX : kQuantityDetailX);
    MenuData::ShowEntryDetails(GetRoot(), _item, MenuData::DetailWidgetNames());
    SetText(*this, kHeldCount, fmt::format("{}", MenuData::GetInventoryCount(_item)));
    if (const auto caption = FindChild<UiLabel>(kWornCaption)) {
        caption->SetMessage(MessageCategory::System, IsGroupBItem(_item) ? kWornWord : kInHandWord);
    }
    SetText(*this, kWornCount, fmt::format("{}", CountWorn(_item)));
    SetText(*this, kUnitPrice, fmt::format("{}", GetUnitPrice()));
}

void ShopQuantityScreen::ShowQuantity() {
    SetText(*this, kQuantity, fmt::format("{}", _quantity));
    SetText(*this, kTotal, fmt::format("{}", Total()));
}

void ShopQuantityScreen::MarkChoice() {
    SlotPanel().SetSlotValue(0, 40);
    SetItemByName(_touchNames[static_cast<std::size_t>(_choice)], true, true);
}

void ShopQuantityScreen::OnUpdate() {
    if (_state == State::Done) {
        // The test comes after the decrement: starting at 15, the sixteenth update reaches -1 and
        // closes the screen. Input is not read in the meantime, so a second press cannot repeat
        // the trade.
        if (--_countdown < 0) {
            RequestScreenObject(ScreenId::None);
        }
        return;
    }
    HandleListCommands({
        .confirm = [this] { Confirm(); },
        .other =
            [this](int code) {
                // The page keys and the buttons beside the quantity count; the arrows only move between the
                // question's two answers, so that reaching "Yes" never changes what is bought.
                if (code == CommandCode::kNextPage) {
                    StepQuantity(1);
                } else if (code == CommandCode::kPreviousPage) {
                    StepQuantity(-1);
                } else if (_canConfirm && (code & CommandCode::kDirections) != 0 &&
                           MoveGridCursor(_choice, AnswerDirection(code), 2, 2)) {
                    PlaySe17();
                    MarkChoice();
                }
            },
        .touch =
            [this](std::string_view name) {
                // A touch counts only on one of the two answers, and only while they are on offer.
                if (!_canConfirm || std::ranges::find(_touchNames, name) == _touchNames.end()) {
                    return;
                }
                // TouchEntry tells a touch that decides from one that merely selects; the latter
                // just moves the mark.
                if (TouchEntry(_choice, name)) {
                    Confirm();
                } else {
                    MarkChoice();
                }
            },
    });
}

void ShopQuantityScreen::StepQuantity(int step) {
    if (_maxQuantity <= 1) {
        return;
    }
    PlaySe17();
    _quantity += step;
    // The quantity wraps at both ends. With a maximum of 5, one step up from 5 gives 1 and one
    // step down from 1 gives 5.
    if (_quantity > _maxQuantity) {
        _quantity = 1;
    } else if (_quantity < 1) {
        _quantity = _maxQuantity;
    }
    ShowQuantity();
}

void ShopQuantityScreen::Confirm() {
    // The confirm key arrives here even when the answers are hidden, so a purchase that cannot be
    // paid for has to be stopped at this point.
    if (!_canConfirm) {
        return;
    }
    // The choice starts at 1, so confirming without moving first declines and changes nothing.
    if (_choice == 1) {
        PlaySe3();
        RequestScreenObject(ScreenId::None);
        return;
    }
    PlaySe5();
    if (IsBuying()) {
        // The total cannot exceed the purse, since the quantity was limited by purse / price: with
        // 1000 points at 300 each, 3 units cost 900.
        MenuData::SpendPoints(Total());
        MenuData::AddItem(_item, _quantity);
        if (_tradeItem >= 0) {
            MenuData::RemoveItem(_tradeItem, _quantity);
        }
    } else {
        MenuData::AddPoints(Total());
        MenuData::RemoveItem(_item, _quantity);
    }
    _state = State::Done;
    if (const auto message = FindChild<UiLabel>(kMessage)) {
        message->SetMessageId(kThanksMessage);
        message->SetColorByIndex(LabelColor::Red);
    }
    HideSelection();
    SetVisible(*this, kYes, false);
    SetVisible(*this, kNo, false);
    // Drawn again after the trade so that the held count shows the new stock.
    ShowItem();
    if (const auto purse = FindChild<UiLabel>(kPurse)) {
        purse->SetValueIndex(0);
    }
}

void RegisterShopScreens(ScreenFactory& factory) {
    // One class is registered for both ids of each step, and the id handed to the constructor
    // decides between buying and selling.
    factory.Register<ShopItemListScreen>({kBuyList, kSellList});
    factory.Register<ShopQuantityScreen>({kBuyQuantity, kSellQuantity});
}

}  // namespace ember
