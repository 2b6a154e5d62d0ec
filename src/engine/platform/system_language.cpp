/*
 * Chooses the language from the locale variables on first use and keeps it in a static, which the
 * setter overwrites.
 */
#include "engine/platform/system_language.h"

#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

SystemLanguage LanguageOfLocale() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The first variable that is not empty decides alone: LC_ALL=C gives English even when
        // LANG is ja_JP.UTF-8.
        if (const char* locale = std::getenv(variable); locale != nullptr && locale[0] != '\0') {
            return std::string_view(locale).starts_with("ja") ? SystemLanguage::Japanese : SystemLanguage::English;
        }
    }
    return SystemLanguage::English;
}

SystemLanguage& Current() {
    static SystemLanguage language = LanguageOfLocale();
    return language;
}

}  // namespace

SystemLanguage GetSystemLanguage() {
    return Current();
}

void SetSystemLanguage(SystemLanguage language) {
    Current() = language;
}

}  // namespace engine
