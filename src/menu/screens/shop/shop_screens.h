#pragma once

#include <string_view>
#include <vector>

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"
#include "menu/shared_menu_screen_base.h"

namespace ember {

/// A shop's list, four entries a page: what the current shop sells with its price (screen 54), or the bag with its
/// counts (screen 55). A choice opens the quantity screen, which reads the chosen item back from here.
class ShopItemListScreen final : public SharedMenuScreenBase {
public:
    static constexpr std::string_view kPrefab = "shop_list";
    /// Shops 33 to 37 list an item only while the variable of its trade entry stands at this.
    static constexpr int kTradeReady = 15;

    explicit ShopItemListScreen(ScreenId id);

    bool IsBuying() const;
    using SharedMenuScreenBase::GetSelectedItem;

private:
    void OnOpen() override;
    int ItemAt(int index) const override;
    int ValueAt(int index) const override;
    void OnDecide() override;
    void PlaceDetails(int item) override;

    void BuildBuyingList();

    std::vector<int> _items;  ///< Buying only: the bag is read where it lies, so what was sold is gone on return.
    std::vector<int> _prices;
};

/// How many of the chosen item to buy (screen 56) or sell (screen 57), then yes or no. A purchase may use up one
/// trade item a unit. After a yes the thanks stay for sixteen frames before the list comes back.
class ShopQuantityScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "shop_quantity";
    static constexpr int kDoneFrames = 15;

    enum class State { Choosing = 0, Done = 1 };

    explicit ShopQuantityScreen(ScreenId id);

    bool IsBuying() const;
    int GetItem() const { return _item; }
    int GetTradeItem() const { return _tradeItem; }
    int GetMaxQuantity() const { return _maxQuantity; }
    int GetQuantity() const { return _quantity; }
    bool CanConfirm() const { return _canConfirm; }
    State GetState() const { return _state; }
    /// What one unit costs, or brings when sold.
    int GetUnitPrice() const;

private:
    void OnOpen() override;
    void OnUpdate() override;

    /// Spreads the held and worn counts over one row, each after its caption.
    void PlaceCountRow() const;
    void ShowItem();
    void ShowQuantity();
    void StepQuantity(int step);
    void Confirm();
    void MarkChoice();
    int Total() const { return GetUnitPrice() * _quantity; }

    int _item = -1;
    int _tradeItem = -1;
    int _maxQuantity = 1;
    int _quantity = 1;
    int _choice = 1;  ///< 0 yes, 1 no.
    State _state = State::Choosing;
    bool _canConfirm = false;
    int _countdown = kDoneFrames;
};

void RegisterShopScreens(ScreenFactory& factory);

}  // namespace ember
