/*
 * Decides whether the English gloss is shown: an explicit option wins, then, on Windows with no
 * locale variable set, the system's UI language, else the environment's locale.
 */
#include "gloss_default.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdlib>
#include <string_view>

namespace host {

bool japanese_locale(const char* lc_all, const char* lc_messages, const char* lang) {
    // The first non-empty value decides alone: "en_US" before "ja_JP" gives false.
    for (const char* value : {lc_all, lc_messages, lang})
        if (value && *value) return std::string_view(value).substr(0, 2) == "ja";
    return false;
}

bool gloss_shown(const Options& options) {
    if (options.gloss) return *options.gloss;
#ifdef _WIN32
    // Windows names its language itself, where the environment does not.
    if (!std::getenv("LC_ALL") && !std::getenv("LC_MESSAGES") && !std::getenv("LANG"))
        return PRIMARYLANGID(GetUserDefaultUILanguage()) != LANG_JAPANESE;
#endif
    return !japanese_locale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace host
