/*
 * One mutex guards the count of holders and the kept lines, so lines from several threads come out
 * whole, and kept ones in the order they were reported.
 */
#include "report.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace host {

namespace {

std::mutex lines_mutex;
int holding = 0;
std::vector<std::string> held;

void write_line(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

void report(std::string_view message) {
    std::string line = "himando: ";
    line += message;
    line += '\n';
    const std::lock_guard<std::mutex> lock(lines_mutex);
    if (holding > 0)
        held.push_back(std::move(line));
    else
        write_line(line);
}

void report(const Failure& failure) { report(failure.message); }

HeldReports::HeldReports() {
    const std::lock_guard<std::mutex> lock(lines_mutex);
    ++holding;
}

HeldReports::~HeldReports() {
    const std::lock_guard<std::mutex> lock(lines_mutex);
    // Holders may overlap: with two alive, the first to end takes the count from 2 to 1 and writes
    // nothing.
    if (--holding > 0) return;
    for (const std::string& line : held) write_line(line);
    held.clear();
}

}  // namespace host
