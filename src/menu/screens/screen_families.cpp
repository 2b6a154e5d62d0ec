// The screens of every folder. A new folder of screens adds its registration here.

#include "menu/screen_factory.h"
#include "menu/screens/army/army_screens.h"
#include "menu/screens/field_menu/field_menu_screen.h"
#include "menu/screens/formation/map_view_screen.h"
#include "menu/screens/library/library_screens.h"
#include "menu/screens/management/management_screens.h"
#include "menu/screens/new_game/new_game_screens.h"
#include "menu/screens/notice/notice_screen.h"
#include "menu/screens/party/party_screens.h"
#include "menu/screens/save/save_screens.h"
#include "menu/screens/settings/settings_screens.h"
#include "menu/screens/shop/shop_screens.h"
#include "menu/screens/skills/skill_screens.h"
#include "menu/screens/storage/storage_screens.h"
#include "menu/screens/title/title_screen.h"
#include "menu/screens/tournament/tournament_screens.h"
#include "menu/screens/transfer/transfer_screens.h"

namespace ember {

// Passes the one factory by reference to each folder's registration function, which adds its own
// ids and classes; RegisterSaveScreens, for example, adds six ids for two classes. No result comes
// back, so a folder left out of this list causes no error here, and its ids simply go unregistered
// by this function. It has to run before the factory is asked for one of these screens. The
// functions are declared in the headers included above.
void RegisterAllScreens(ScreenFactory& factory) {
    RegisterTitleScreens(factory);
    RegisterNoticeScreens(factory);
    RegisterNewGameScreens(factory);
    RegisterSaveScreens(factory);
    RegisterFieldMenuScreens(factory);
    RegisterSettingsScreens(factory);
    RegisterPartyScreens(factory);
    RegisterLibraryScreens(factory);
    RegisterSkillScreens(factory);
    RegisterShopScreens(factory);
    RegisterTransferScreens(factory);
    RegisterFormationScreens(factory);
    RegisterStorageScreens(factory);
    RegisterTournamentScreens(factory);
    RegisterManagementScreens(factory);
    RegisterArmyScreens(factory);
}

}  // namespace ember
