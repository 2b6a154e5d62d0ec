#pragma once

#include "engine/object/handle.h"
#include "engine/scene/behaviour.h"

namespace ember {

/// Receives the numbered signals of event scripts, which mark moments that a store's achievements could listen for.
/// Nothing on the desktop listens, so its operations are empty. There is at most one, made on first use and kept
/// for the rest of the run.
class ScriptSignalService final : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "ScriptSignalService";

    /// Makes the service on first use.
    static ScriptSignalService& GetInstance();
    /// The live service, or none before the first use.
    static engine::Handle<ScriptSignalService> Instance() { return _instance; }

    void Signal(int /*id*/) {}
    /// Tells the listeners that nothing more is coming. Nothing calls it.
    void Flush() {}

    /// A second service put on an object by hand takes its object away again.
    void Awake() override;

private:
    static inline engine::Handle<ScriptSignalService> _instance;
};

/// How the event scripts reach the signal service.
struct ScriptSignalFacade {
    /// True when no live service is there to be signalled.
    static bool IsMissing();
    static void Signal(int id);
};

}  // namespace ember
