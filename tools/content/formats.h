/*
 * Declares one planning function per content format, and the single entry point that runs them all
 * on the same builder.
 */
#pragma once

namespace content {

// Declaring the class is enough, since the builder is only taken by reference here; a source file
// that calls its members needs the full definition.
class Builder;

/// Adds the jobs of every format.
void PlanAllFormats(Builder& builder);

void PlanMasterTables(Builder& builder);
void PlanCharacterTables(Builder& builder);
void PlanManagementData(Builder& builder);
void PlanShopTables(Builder& builder);
void PlanMaps(Builder& builder);
void PlanPictures(Builder& builder);
void PlanFigures(Builder& builder);
void PlanBattleSheets(Builder& builder);
void PlanDisplayModels(Builder& builder);
void PlanSolidModels(Builder& builder);
void PlanPrefabs(Builder& builder);
void PlanTextTables(Builder& builder);
void PlanButtons(Builder& builder);
void PlanTexts(Builder& builder);
void PlanMenuPrefabChecks(Builder& builder);
void PlanSounds(Builder& builder);
void PlanEventScripts(Builder& builder);
void PlanSceneScripts(Builder& builder);
void PlanArmyTables(Builder& builder);
void PlanArmyTexts(Builder& builder);

}  // namespace content
