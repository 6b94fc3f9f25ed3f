/*
 * Saves a frame as a PNG under a name made from the local time. save_screenshot() first creates an
 * empty file to claim a free name, then has the PNG written to that path.
 */
#include "screenshot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/core/failure.h"
#include "render/png_file.h"

namespace host::window {

std::string screenshot_name(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char buf[64];
    std::strftime(buf, sizeof buf, "himando-%Y%m%d-%H%M%S.png", &local);
    return buf;
}

std::string save_screenshot(const render::Frame& frame, const std::string& dir, std::time_t t) {
    const std::string name = screenshot_name(t);
    const std::string stem = name.substr(0, name.size() - 4);
    // The first try has no number, the third ends in "-3.png", and after "-999" it gives up.
    for (int n = 1; n < 1000; ++n) {
        std::string path = dir.empty() ? std::string() : dir + "/";
        path += n == 1 ? name : stem + "-" + std::to_string(n) + ".png";
        // Claims the name first, so that a file of that name is never replaced.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0) {
            // Only a taken name leads to another try; any other error, such as a missing
            // directory, would meet the next name too.
            if (errno == EEXIST) continue;
            throw Failure{path + ": " + std::strerror(errno)};
        }
        ::close(fd);
        std::string why;
        if (!render::write_rgb_png(path, render::Frame::width, render::Frame::height, frame.rgb.data(), why)) {
            ::unlink(path.c_str());
            // The claimed file is removed first, so a failed save does not use up the name.
            throw Failure{path + ": " + std::move(why)};
        }
        return path;
    }
    throw Failure{"too many screenshots named " + name};
}

}  // namespace host::window
