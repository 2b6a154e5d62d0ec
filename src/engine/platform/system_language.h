#pragma once

namespace engine {

enum class SystemLanguage { English, Japanese };

/// The language of the player's locale, unless the command line chose one. Any other language counts as English.
SystemLanguage GetSystemLanguage();
void SetSystemLanguage(SystemLanguage language);

}  // namespace engine
