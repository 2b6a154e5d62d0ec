/*
 * Loads a file whole or throws when no stream opens for it, and answers two yes-or-no questions
 * from the game's global language and options.
 */
#include "text/sources/text_util.h"

#include <fmt/format.h>

#include "core/game_main.h"
#include "core/option_data.h"
#include "engine/platform/errors.h"
#include "storage/file_util.h"

namespace ember {

engine::Bytes ReadRequiredFile(std::string_view name) {
    const std::unique_ptr<ByteStream> stream = FileUtil::OpenStream(name);
    if (!stream) {
        throw engine::DataError(fmt::format("{} is missing", name));
    }
    return stream->ReadToEnd();
}

bool IsEnglish() {
    return GameMain::Language() == LanguageSetting::kEnglish;
}

bool AreTouchControlsOff() {
    // Only the value 1 counts as off; any other value leaves them on.
    return GameMain::Options().GetFlag() == 1;
}

}  // namespace ember
