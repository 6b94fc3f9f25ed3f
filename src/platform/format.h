// printf-style formatting as the console's printf and cprintf do it: the usual
// conversions, and a "%" that begins no valid conversion output literally
// together with the rest of the format.
#pragma once

#include <cstdarg>
#include <string>

namespace pc98 {

std::string vformat(const char* format, std::va_list args);

}  // namespace pc98
