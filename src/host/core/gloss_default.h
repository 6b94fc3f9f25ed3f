// Whether a host shows the English gloss beside the screen: as the command
// line asks (--gloss, --no-gloss), else for anyone whose locale is not
// Japanese, who may well read no Japanese.
#pragma once

#include "host/core/options.h"

namespace host {

// The locale names a Japanese one: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty (the order in which the C library reads
// them for messages) starts with "ja". Unset, as the C locale, it is not.
bool japanese_locale(const char* lc_all, const char* lc_messages, const char* lang);

// options.gloss where given, else not for a Japanese locale (of this
// process's environment).
bool gloss_shown(const Options& options);

}  // namespace host
