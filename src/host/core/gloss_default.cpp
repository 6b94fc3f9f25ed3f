#include "gloss_default.h"

#include <cstdlib>
#include <string_view>

namespace host {

bool japanese_locale(const char* lc_all, const char* lc_messages, const char* lang) {
    for (const char* value : {lc_all, lc_messages, lang})
        if (value && *value) return std::string_view(value).substr(0, 2) == "ja";
    return false;
}

bool gloss_shown(const Options& options) {
    if (options.gloss) return *options.gloss;
    return !japanese_locale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace host
