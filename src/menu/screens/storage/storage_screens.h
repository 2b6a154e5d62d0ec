#pragma once

#include <string_view>
#include <vector>

#include "menu/menu_screen.h"
#include "menu/screen_factory.h"
#include "menu/shared_menu_screen_base.h"

namespace ember {

/// The storage's three kinds of things; the withdrawing list shows one of them.
enum class StorageCategory { Held = 0, Worn = 1, Used = 2 };

/// The storage's lists, four entries a page: the bag, whose choice puts one of the item away (screen 73), or what
/// the storage keeps of one category, whose choice takes one back into the bag (screen 75). The list is rebuilt after
/// every move and the screen stays until the player backs out.
class StorageListScreen final : public SharedMenuScreenBase {
public:
    static constexpr std::string_view kPrefab = "storage_list";

    explicit StorageListScreen(ScreenId id);

    bool IsDepositing() const;
    /// Items of a band without a category belong to none.
    static bool InCategory(int item, StorageCategory category);

private:
    void OnOpen() override;
    int ItemAt(int index) const override;
    int ValueAt(int index) const override;
    void OnDecide() override;
    void PlaceDetails(int item) override;

    void BuildList();
    /// An empty list says so, where its first rows would be.
    void ShowEmptyWords() const;

    StorageCategory _category = StorageCategory::Held;
    std::vector<int> _items;  ///< Withdrawing only; the deposit list reads the bag where it lies.
    std::vector<int> _counts;
};

/// Three kinds of stored things to choose from before the withdrawing list (screen 74).
class StorageCategoryScreen final : public MenuScreen {
public:
    static constexpr std::string_view kPrefab = "storage_categories";
    static constexpr int kOptions = 3;

    explicit StorageCategoryScreen(ScreenId id);

    int GetCursor() const { return _cursor; }

private:
    void OnOpen() override;
    void OnUpdate() override;
    void OnDecide();
    void OnCancel();
    void OnCloseMenu();

    int _cursor = 0;
};

void RegisterStorageScreens(ScreenFactory& factory);

}  // namespace ember
