// The PC-98 graphics plane: 640 x 400 pixels of one colour number each,
// shown under the text plane while it is open.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

class GraphicsPlane {
public:
    static constexpr int width = 640;
    static constexpr int height = 400;

    // 16 on a machine with the 16-colour option, 8 without it.
    explicit GraphicsPlane(int colours = 16) : colours_(colours == 8 ? 8 : 16) {}

    int colours() const { return colours_; }
    bool is_open() const { return open_; }
    int colour() const { return colour_; }
    void set_colour(int colour) { colour_ = colour; }

    // Opening and closing both start from a plane all colour 0.
    void open();
    void close();

    std::uint8_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width + x]; }
    const std::uint8_t* pixels() const { return pixels_.data(); }

    // Drawing in the current colour, replacing what is there, clipped to the plane.
    void plot(int x, int y);
    void line(int x1, int y1, int x2, int y2);
    void rectangle(int left, int top, int right, int bottom);
    void circle(int x, int y, int radius);

    std::uint64_t generation() const { return generation_; }

private:
    int colours_;
    bool open_ = false;
    int colour_ = 15;
    std::array<std::uint8_t, static_cast<std::size_t>(width) * height> pixels_{};
    std::uint64_t generation_ = 0;
};

}  // namespace machine
