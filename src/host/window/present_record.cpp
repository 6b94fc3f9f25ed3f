/*
 * Turns two environment variables, read once at construction, into two independent outputs for
 * each picture the window presents: a log line and a numbered PNG. The header's presented() calls
 * log() only while the log file is open and write_frame() only while a folder is set.
 */
#include "present_record.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/core/file_out.h"
#include "host/core/report.h"
#include "render/png_file.h"

namespace host::window {

PresentRecord::PresentRecord() {
    if (const char* path = std::getenv("HIMANDO_PRESENT_LOG")) log_.open(path, std::ios::app);
    if (const char* dir = std::getenv("HIMANDO_FRAME_DIR"); dir && *dir) frame_dir_ = dir;
}

void PresentRecord::log(bool whole, std::size_t rectangles, bool flashing) {
    const auto t = std::chrono::system_clock::now().time_since_epoch();
    log_ << std::chrono::duration_cast<std::chrono::microseconds>(t).count() << ' ' << (whole ? "whole" : "cells")
         << ' ' << rectangles << (flashing ? " flash" : "") << std::endl;
}

void PresentRecord::write_frame(const render::Frame& shown) {
    // Room for the largest count: ten digits, .png and the final zero make 15.
    char name[16];
    std::snprintf(name, sizeof name, "%06u.png", ++frames_);
    const std::string path = frame_dir_ + "/" + name;
    // Written whole: a reader never sees half a file.
    std::vector<std::uint8_t> png;
    std::string why;
    if (render::encode_rgb_png(render::Frame::width, render::Frame::height, shown.rgb.data(), png, why)) {
        const std::error_code failed = write_whole(path, {reinterpret_cast<const char*>(png.data()), png.size()});
        if (!failed) return;
        why = failed.message();
    }
    report("HIMANDO_FRAME_DIR: cannot write " + path + (why.empty() ? "" : ": " + why) + "; no more frames written");
    // An empty folder name stops further calls, so a failure is reported once and not for every
    // picture.
    frame_dir_.clear();
}

}  // namespace host::window
