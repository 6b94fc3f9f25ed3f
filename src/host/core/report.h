// How himando tells the user something went wrong (or what it did instead):
// one line on standard error, "himando: " and the message.
#pragma once

#include <string_view>

#include "host/core/failure.h"

namespace host {

// From any thread.
void report(std::string_view message);
void report(const Failure& failure);

// While one of these lives, lines are kept instead of written (standard
// error is the screen the terminal host draws on); its end writes them.
class HeldReports {
public:
    HeldReports();
    ~HeldReports();
    HeldReports(const HeldReports&) = delete;
    HeldReports& operator=(const HeldReports&) = delete;
};

// While one of these lives, what other libraries write on standard error
// (an audio library's complaint about a missing device, from a thread of its
// own) goes nowhere, and our own lines still reach it. One at a time.
class LibrariesQuieted {
public:
    LibrariesQuieted();
    ~LibrariesQuieted();
    LibrariesQuieted(const LibrariesQuieted&) = delete;
    LibrariesQuieted& operator=(const LibrariesQuieted&) = delete;
};

}  // namespace host
