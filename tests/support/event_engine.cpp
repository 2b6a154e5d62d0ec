/*
 * Builds event engines from script text held in memory, with the figure names read from the game's
 * own resource.
 */
#include "support/event_engine.h"

#include <string>

#include "core/game_registry.h"
#include "script/event/event_keywords.h"
#include "script/event/event_script_engine.h"
#include "storage/text_line_tables.h"
#include "storage/text_resource.h"

namespace ember::test {

// The given rows follow straight after a line break, so they begin on a line of their own; empty
// arguments leave just the fixed head of each table.
std::shared_ptr<EventScriptEngine> MakeEventEngine(std::string_view rows, std::string_view objectRows) {
    EventScriptEngine::Sources sources;
    sources.scripts = ";header|;\n;|;\n|end\n" + std::string(rows);
    sources.objectScripts = "name,command\n,\n" + std::string(objectRows);
    sources.graphicNames = ReadTextResource(EventSyntax::kGraphicNameResource);
    return std::make_shared<EventScriptEngine>(sources, std::make_unique<TextLineTables>());
}

void RegisterEventEngine() {
    GameRegistry::Get().events = MakeEventEngine();
}

}  // namespace ember::test
