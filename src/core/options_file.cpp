/*
 * Reads and writes the options file as a small state machine on a scene object, one step in each
 * update. A request creates the object if there is none and sets its next step. An update that
 * names no further step leads to the finishing one, which drops the shared handle and destroys the
 * object; until then the file counts as busy.
 */
#include "core/options_file.h"

#include "core/game_main.h"
#include "core/option_data.h"
#include "engine/input/input.h"
#include "engine/platform/errors.h"
#include "engine/platform/files.h"
#include "engine/platform/folders.h"
#include "engine/scene/scene_object.h"
#include "menu/screens/dialogs/quit_confirm_screen.h"

namespace ember {
namespace {

engine::Handle<OptionsFile>& Instance() {
    static engine::Handle<OptionsFile> instance;
    return instance;
}

std::filesystem::path FilePath() {
    return engine::folders::Persistent() / OptionsFile::kFileName;
}

}  // namespace

void OptionData::Save() {
    OptionsFile::BeginSave();
}

OptionsFile& OptionsFile::EnsureInstance() {
    if (!Instance()) {
        Instance() = engine::SceneObject::Create("OptionsFile")->AddComponent<OptionsFile>();
    }
    return *Instance();
}

void OptionsFile::BeginLoad() {
    EnsureInstance()._step = Step::Read;
}

void OptionsFile::BeginSave() {
    // Packed at the request, not at the write, so an option changed in between needs another save.
    const OptionData::Block block = GameMain::Options().Pack();
    OptionsFile& file = EnsureInstance();
    file._buffer.emplace(block.begin(), block.end());
    file._step = Step::Write;
}

bool OptionsFile::IsBusy() {
    return static_cast<bool>(Instance());
}

void OptionsFile::Update() {
    switch (std::exchange(_step, Step::Finish)) {
        case Step::Write:
            Write();
            break;
        case Step::Read:
            _buffer = engine::ReadFile(FilePath());
            _step = Step::Apply;
            break;
        case Step::Apply:
            if (_buffer) {
                // A file that the game could not have written is set aside for the defaults, and the player hears
                // once a run why the settings are not as they were left.
                if (!GameMain::Options().Unpack(*_buffer) &&
                    !std::exchange(GameMain::Flags().settingsResetTold, true)) {
                    // Reached only at the first refusal in a run. A later one also leaves the
                    // defaults, but the step stays Finish and no notice shows.
                    engine::ReportHandledProblem(FilePath().string() +
                                                 " holds settings that the game cannot take: the defaults stand");
                    _notice = GameMain::ShowNotice(QuitConfirmScreen::kSettingsReset);
                    _step = Step::Tell;
                }
            } else {
                // Only flagC and flagA are set here; the key tables and volumes keep the values
                // they had.
                GameMain::Options().SuitDevices(engine::Input::HasTouchScreen(),
                                                engine::Input::GetControllerCount() > 0);
            }
            break;
        case Step::Tell:
            // Naming Tell again keeps the object alive while the notice runs; the first false
            // leaves Finish standing.
            if (_notice.Step()) {
                _step = Step::Tell;
            }
            break;
        case Step::Finish:
            // With the handle cleared first, a new request creates a fresh object instead of
            // reusing the one being destroyed.
            Instance() = nullptr;
            GetSceneObject()->Destroy();
            break;
    }
}

// Needs a filled buffer, which BeginSave provides before it sets the Write step.
void OptionsFile::Write() {
    if (engine::ReplaceFile(FilePath(), *_buffer)) {
        return;
    }
    engine::ReportHandledProblem("cannot write " + FilePath().string());
    // The player hears of it once a run; later failures only go to the log.
    if (!std::exchange(GameMain::Flags().settingsUnwrittenTold, true)) {
        _notice = GameMain::ShowNotice(QuitConfirmScreen::kSettingsUnwritten);
        _step = Step::Tell;
    }
}

}  // namespace ember
