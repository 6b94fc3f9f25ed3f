#include "kitty.h"

#include <vector>

namespace host::terminal::kitty {

namespace {

// Base64 characters in one escape code, at most (the protocol's 4096).
constexpr std::size_t chunk = 4096;

// The keys, then the payload in chunks: each but the last says more follow.
// A frame's chunks after the first name the action again (kitty takes a
// chunk that names none as more of an image being sent).
std::string command(const std::string& keys, const std::string& again, const std::vector<std::uint8_t>& png) {
    const std::string data = base64(png.data(), png.size());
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

std::string transmit(std::uint32_t id, const std::vector<std::uint8_t>& png) {
    return command("a=T,q=2,C=1,f=100,i=" + std::to_string(id), "q=2,", png);
}

std::string replace(std::uint32_t id, int x, int y, const std::vector<std::uint8_t>& png) {
    const std::string keys =
        "a=f,r=1,q=2,f=100,i=" + std::to_string(id) + ",x=" + std::to_string(x) + ",y=" + std::to_string(y);
    return command(keys, "a=f,r=1,q=2,", png);
}

std::string remove(std::uint32_t id) { return "\033_Ga=d,d=I,q=2,i=" + std::to_string(id) + "\033\\"; }

}  // namespace host::terminal::kitty
