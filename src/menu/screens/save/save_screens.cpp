/*
 * Ties three list ids to one screen class and the three confirmation ids to another; the slot list
 * tells its modes apart by id.
 */
#include "menu/screens/save/save_screens.h"

#include "menu/screens/save/save_load_screen.h"
#include "menu/screens/save/save_slot_list_screen.h"

namespace ember {

void RegisterSaveScreens(ScreenFactory& factory) {
    factory.Register<SaveSlotListScreen>({ScreenId::SaveList, ScreenId::LoadList, ScreenId::CarryOverList});
    factory.Register<SaveLoadScreen>({ScreenId::SaveConfirm, ScreenId::LoadConfirm, ScreenId::CarryOverConfirm});
}

}  // namespace ember
