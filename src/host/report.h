// How himando tells the user something went wrong (or what it did instead):
// one line on standard error, "himando: " and the message.
#pragma once

#include <string_view>

namespace host {

void report(std::string_view message);

}  // namespace host
