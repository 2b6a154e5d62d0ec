/*
 * Passes one builder to the planning function of each format, in a fixed sequence. A new format
 * needs its call here as well as its declaration in the header, or this entry point skips it.
 */
#include "content/formats.h"

namespace content {

void PlanAllFormats(Builder& builder) {
    PlanCharacterTables(builder);
    PlanManagementData(builder);
    PlanShopTables(builder);
    PlanMaps(builder);
    PlanPictures(builder);
    PlanFigures(builder);
    PlanBattleSheets(builder);
    PlanDisplayModels(builder);
    PlanSolidModels(builder);
    PlanPrefabs(builder);
    PlanTextTables(builder);
    PlanButtons(builder);
    PlanTexts(builder);
    PlanMenuPrefabChecks(builder);
    PlanMasterTables(builder);
    PlanSounds(builder);
    PlanEventScripts(builder);
    PlanSceneScripts(builder);
    PlanArmyTables(builder);
    PlanArmyTexts(builder);
}

}  // namespace content
