// Kitty's graphics protocol: an image sent as escape codes (a PNG file, in
// base64, in chunks), placed at the cursor, and
// parts of it replaced in place (an edit of its first frame), which kitty
// draws at once. Every command asks for no reply (q=2), which would come
// in as keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::terminal::kitty {

// The whole image, a PNG file, given the id, placed with its top left
// corner at the cursor, the cursor left where it is.
std::string transmit(std::uint32_t id, const std::vector<std::uint8_t>& png);
// The image's pixels at (x, y) replaced by those of a PNG file.
std::string replace(std::uint32_t id, int x, int y, const std::vector<std::uint8_t>& png);
// The image and its data deleted: the terminal shows what lies under it.
std::string remove(std::uint32_t id);

std::string base64(const std::uint8_t* data, std::size_t size);

}  // namespace host::terminal::kitty
