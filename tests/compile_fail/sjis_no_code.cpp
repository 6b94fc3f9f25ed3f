// Must not compile: Shift JIS has no code for U+1F363, so the literal stops
// the build instead of losing the character at run time.
#include "platform/sjis_text.h"

using namespace pc98::literals;

const char* sushi = "🍣"_sjis;
