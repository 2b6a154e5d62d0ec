#pragma once

#include <optional>
#include <string_view>

#include "engine/platform/bytes.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/coroutine.h"

namespace ember {

/// Writes the game's options to their file, or reads them back, over a few frames. It exists only meanwhile; a second
/// request takes the place of the first. A write that fails is told to the player the first time in a run, and the
/// file stays until the notice is dismissed.
class OptionsFile final : public engine::Behaviour {
public:
    /// In the persistent folder.
    static constexpr std::string_view kFileName = "options.bin";

    /// Without a readable file the options stay as they are.
    static void BeginLoad();
    static void BeginSave();
    static bool IsBusy();

    void Update() override;
    bool CanQuit() const override { return _step != Step::Write; }

private:
    enum class Step { Write, Read, Apply, Tell, Finish };

    static OptionsFile& EnsureInstance();
    void Write();

    Step _step = Step::Finish;
    std::optional<engine::Bytes> _buffer;
    engine::Coroutine _notice;
};

}  // namespace ember
