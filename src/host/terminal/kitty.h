// Kitty's graphics protocol: an image sent as escape codes (its RGB pixels
// compressed by zlib, in base64, in chunks), placed at the cursor, and
// parts of it replaced in place (an edit of its first frame), which kitty
// draws at once. Every command asks for no reply (q=2), which would come
// in as keys.
#pragma once

#include <cstdint>
#include <string>

namespace host::terminal::kitty {

// The whole image: width x height RGB pixels (3 bytes each), given the id,
// placed with its top left corner at the cursor, the cursor left where it is.
std::string transmit(std::uint32_t id, int width, int height, const std::uint8_t* rgb);
// Pixels width x height at (x, y) of the image replaced by these.
std::string replace(std::uint32_t id, int x, int y, int width, int height, const std::uint8_t* rgb);
// The image and its data deleted: the terminal shows what lies under it.
std::string remove(std::uint32_t id);

std::string base64(const std::uint8_t* data, std::size_t size);

}  // namespace host::terminal::kitty
