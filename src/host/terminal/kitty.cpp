#include "kitty.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace host::terminal::kitty {

namespace {

// Base64 characters in one escape code, at most (the protocol's 4096).
constexpr std::size_t chunk = 4096;

std::vector<std::uint8_t> deflated(const std::uint8_t* data, std::size_t size) {
    uLongf out_size = compressBound(static_cast<uLong>(size));
    std::vector<std::uint8_t> out(out_size);
    // the fastest level: the picture is mostly runs of one colour
    if (compress2(out.data(), &out_size, data, static_cast<uLong>(size), 1) != Z_OK)
        throw std::runtime_error("zlib cannot compress the picture");
    out.resize(out_size);
    return out;
}

// The keys, then the payload in chunks: each but the last says more follow.
// A frame's chunks after the first name the action again (kitty takes a
// chunk that names none as more of an image being sent).
std::string command(const std::string& keys, const std::string& again, const std::uint8_t* rgb, std::size_t size) {
    const std::vector<std::uint8_t> z = deflated(rgb, size);
    const std::string data = base64(z.data(), z.size());
    std::string out;
    for (std::size_t at = 0; at < data.size() || at == 0; at += chunk) {
        const bool more = at + chunk < data.size();
        out += "\033_G";
        out += at == 0 ? keys + "," : again;
        out += more ? "m=1;" : "m=0;";
        out.append(data, at, chunk);
        out += "\033\\";
    }
    return out;
}

}  // namespace

std::string base64(const std::uint8_t* data, std::size_t size) {
    static constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < size; i += 3) {
        const unsigned v = unsigned{data[i]} << 16 | unsigned{data[i + 1]} << 8 | data[i + 2];
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += digits[(v >> 6) & 63];
        out += digits[v & 63];
    }
    if (i < size) {
        const unsigned v = unsigned{data[i]} << 16 | (i + 1 < size ? unsigned{data[i + 1]} << 8 : 0u);
        out += digits[v >> 18];
        out += digits[(v >> 12) & 63];
        out += i + 1 < size ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string transmit(std::uint32_t id, int width, int height, const std::uint8_t* rgb) {
    const std::string keys =
        "a=T,q=2,C=1,f=24,o=z,i=" + std::to_string(id) + ",s=" + std::to_string(width) + ",v=" + std::to_string(height);
    return command(keys, "q=2,", rgb, static_cast<std::size_t>(width) * height * 3);
}

std::string replace(std::uint32_t id, int x, int y, int width, int height, const std::uint8_t* rgb) {
    const std::string keys = "a=f,r=1,q=2,f=24,o=z,i=" + std::to_string(id) + ",x=" + std::to_string(x) +
                             ",y=" + std::to_string(y) + ",s=" + std::to_string(width) + ",v=" + std::to_string(height);
    return command(keys, "a=f,r=1,q=2,", rgb, static_cast<std::size_t>(width) * height * 3);
}

std::string remove(std::uint32_t id) { return "\033_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\033\\"; }

}  // namespace host::terminal::kitty
