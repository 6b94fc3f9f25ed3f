#include "screenshot.h"

#include <cstdint>
#include <vector>

#include "host/core/failure.h"
#include "host/core/file_out.h"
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
    std::vector<std::uint8_t> png;
    std::string why;
    if (!render::encode_rgb_png(render::Frame::width, render::Frame::height, frame.rgb.data(), png, why))
        throw Failure{screenshot_name(t) + ": " + why};
    const std::string name = screenshot_name(t);
    const std::string stem = name.substr(0, name.size() - 4);
    for (int n = 1; n < 1000; ++n) {
        std::string path = dir.empty() ? std::string() : dir + "/";
        path += n == 1 ? name : stem + "-" + std::to_string(n) + ".png";
        // A name of its own, so that a file of that name is never replaced.
        FileOut file;
        std::error_code failed = file.open(path, FileOut::Way::claim);
        if (failed == std::errc::file_exists) continue;
        if (!failed) failed = file.write({reinterpret_cast<const char*>(png.data()), png.size()});
        if (!failed) failed = file.commit();
        if (failed) throw Failure{path + ": " + failed.message()};
        return path;
    }
    throw Failure{"too many screenshots named " + name};
}

}  // namespace host::window
