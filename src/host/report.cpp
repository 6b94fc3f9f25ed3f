/*
 * Builds the whole line first, then writes it to standard error in one call.
 */
#include "report.h"

#include <cstdio>
#include <string>

namespace host {

void report(std::string_view message) {
    std::string line = "himando: ";
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace host
