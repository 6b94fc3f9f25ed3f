/*
 * Saves the screen as a PNG named after the local time and finds the folder Windows keeps pictures
 * in. save_screenshot() encodes the whole picture in memory before it touches the disk, then
 * claims a free name, writes and commits; a failure in these steps throws Failure with the name or
 * path in front.
 */
#include "screenshot.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>
#endif

#include <cstdint>
#include <vector>

#include "host/core/failure.h"
#include "host/core/file_out.h"
#include "host/core/windows_text.h"
#include "render/png_file.h"

namespace host::window {

std::string screenshot_name(std::time_t t) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    char buf[64];
    std::strftime(buf, sizeof buf, "himando-%Y%m%d-%H%M%S.png", &local);
    return buf;
}

std::string screenshot_folder() {
#ifdef _WIN32
    PWSTR wide = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &wide) == S_OK) {
        const DWORD attributes = GetFileAttributesW(wide);
        // The folder may be configured yet absent; then the result stays empty, as it is off
        // Windows, and save_screenshot() uses the bare file name.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            folder = host::windows::utf8_of(wide);
    }
    // Freed on failure too; CoTaskMemFree accepts null.
    CoTaskMemFree(wide);
    return folder;
#else
    return {};
#endif
}

std::string save_screenshot(const render::Frame& frame, const std::string& dir, std::time_t t) {
    std::vector<std::uint8_t> png;
    std::string why;
    if (!render::encode_rgb_png(render::Frame::width, render::Frame::height, frame.rgb.data(), png, why))
        throw Failure{screenshot_name(t) + ": " + why};
    const std::string name = screenshot_name(t);
    const std::string stem = name.substr(0, name.size() - 4);
    for (int n = 1; n < 1000; ++n) {
#ifdef _WIN32
        std::string path = dir.empty() ? std::string() : dir + "\\";
#else
        std::string path = dir.empty() ? std::string() : dir + "/";
#endif
        path += n == 1 ? name : stem + "-" + std::to_string(n) + ".png";
        // A name of its own, so that a file of that name is never replaced.
        FileOut file;
        std::error_code failed = file.open(path, FileOut::Way::claim);
        // Only a taken name moves on to the next: a second picture in the same second gets -2, and
        // the last try is -999. Other errors end the search at once.
        if (failed == std::errc::file_exists) continue;
        if (!failed) failed = file.write({reinterpret_cast<const char*>(png.data()), png.size()});
        if (!failed) failed = file.commit();
        if (failed) throw Failure{path + ": " + failed.message()};
        return path;
    }
    throw Failure{"too many screenshots named " + name};
}

}  // namespace host::window
