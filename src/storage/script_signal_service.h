#pragma once

namespace ember {

/// Receives the numbered signals of event scripts, which mark moments that a store's achievements could listen for.
/// Nothing on the desktop does.
class ScriptSignalService {
public:
    static ScriptSignalService& GetInstance() {
        static ScriptSignalService instance;
        return instance;
    }

    void Signal(int /*id*/) {}
};

}  // namespace ember
