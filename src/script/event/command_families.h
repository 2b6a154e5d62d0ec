#pragma once

namespace ember {

class EventScriptEngine;

/// Each family runs the cases of its own keywords (see `EventSyntax::Keywords`). One source file a family.
void RunMainCommand(EventScriptEngine& engine, int command);
void RunFlowCommand(EventScriptEngine& engine, int command);
void RunActorCommand(EventScriptEngine& engine, int command);
/// The actor cases on figures, and those on the party and the characters' values; false for a case of neither.
bool RunActorObjectCommand(EventScriptEngine& engine, int command);
bool RunActorPartyCommand(EventScriptEngine& engine, int command);
void RunBattleSetupCommand(EventScriptEngine& engine, int command);
void RunSoundCommand(EventScriptEngine& engine, int command);
void RunFieldCommand(EventScriptEngine& engine, int command);
void RunItemCommand(EventScriptEngine& engine, int command);
void RunMenuCommand(EventScriptEngine& engine, int command);
/// The rest of the field family: map changes, later fades, and the battles that it starts.
bool RunFieldMapCommand(EventScriptEngine& engine, int command);
/// The field family's screen effects and transitions.
bool RunFieldEffectCommand(EventScriptEngine& engine, int command);
/// The field family's map appearance: switches, map objects, tiles, colours and exits.
bool RunFieldAppearanceCommand(EventScriptEngine& engine, int command);
/// The field family's gimmicks and the destination map.
bool RunFieldGimmickCommand(EventScriptEngine& engine, int command);
/// Starts the battle, and on the first field frame after it goes on with the next line.
void StartBattleAndWait(EventScriptEngine& engine, int number);
/// `BuildList`, of the flow family: the staff roll.
void RunStaffRoll(EventScriptEngine& engine);

}  // namespace ember
