// The trivial SDL window that himando's window is measured against (key ->
// screen, bench/key_latency.sh): a black 640 x 400 window in which each key
// paints one character cell (8 x 16) in the other of two colours and
// presents only that, the way himando's renderers do it: through the window
// surface (SDL_GetWindowSurface, SDL_UpdateWindowSurfaceRects), or with
// --gpu through SDL's accelerated renderer (a streaming texture, drawn whole,
// with vsync where there is one).
//   reference_window [--gpu] [--title TITLE]
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Shows a black window with one coloured cell and swaps the cell's colour at each key-down event
// until a quit event comes. main picks one of two window classes that offer the same ready, whole
// and paint, and the template run drives either of them. ready has to succeed before the drawing
// calls; whole then draws the full picture at the start and after an expose, and paint answers a
// key. The on/off state lives in run, so a repaint shows the current colour.
constexpr int width = 640, height = 400;
// Column 39, row 12 of an 80 x 25 grid, so its top left pixel is x = 312, y = 192.
constexpr SDL_Rect cell{8 * 39, 16 * 12, 8, 16};

struct Colour {
    std::uint8_t r, g, b;
};
constexpr Colour black{0, 0, 0}, lit{255, 255, 255}, unlit{0, 170, 0};

// Fetches the surface anew in each call, since SDL invalidates the old pointer when the window is
// resized. The window is borrowed: main destroys it.
class SurfaceWindow {
public:
    explicit SurfaceWindow(SDL_Window* window) : window_(window) {}
    bool ready() { return SDL_GetWindowSurface(window_) != nullptr; }
    void whole(Colour c) {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s) return;
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, black.r, black.g, black.b));
        SDL_FillRect(s, &cell, SDL_MapRGB(s->format, c.r, c.g, c.b));
        SDL_UpdateWindowSurface(window_);
    }
    void paint(Colour c) {
        SDL_Surface* s = SDL_GetWindowSurface(window_);
        if (!s) return;
        SDL_FillRect(s, &cell, SDL_MapRGB(s->format, c.r, c.g, c.b));
        SDL_UpdateWindowSurfaceRects(window_, &cell, 1);
    }

private:
    SDL_Window* window_;
};

class TextureWindow {
public:
    // Zeroed pixels are black, so fill need only ever write the cell.
    explicit TextureWindow(SDL_Window* window) : pixels_(width * height * 3, 0) {
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        // Without a vsync renderer, one that presents at once will do.
        if (!renderer_) renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_)
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    ~TextureWindow() {
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
    }
    TextureWindow(const TextureWindow&) = delete;
    TextureWindow& operator=(const TextureWindow&) = delete;

    // Covers the renderer too: texture_ stays null when no renderer could be made.
    bool ready() const { return texture_ != nullptr; }
    void whole(Colour c) {
        fill(c);
        SDL_UpdateTexture(texture_, nullptr, pixels_.data(), width * 3);
        draw();
    }
    void paint(Colour c) {
        fill(c);
        // The source starts at the cell's first byte, (192 * 640 + 312) * 3 = 369576, but the
        // pitch is still a full row of 1920 bytes, because the cell's rows lie that far apart in
        // pixels_.
        SDL_UpdateTexture(texture_, &cell, &pixels_[(cell.y * width + cell.x) * 3], width * 3);
        draw();
    }

private:
    void fill(Colour c) {
        for (int y = cell.y; y < cell.y + cell.h; ++y)
            for (int x = cell.x; x < cell.x + cell.w; ++x) {
                std::uint8_t* p = &pixels_[(y * width + x) * 3];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
    }
    // Redraws everything even for one cell, as SDL does not promise that the back buffer keeps its
    // contents after a present.
    void draw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<std::uint8_t> pixels_;
};

template <class Window>
int run(Window& w) {
    if (!w.ready()) {
        std::fprintf(stderr, "reference_window: %s\n", SDL_GetError());
        return 1;
    }
    bool on = false;
    w.whole(unlit);
    SDL_Event e;
    while (SDL_WaitEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: return 0;
        case SDL_KEYDOWN:
            // Auto-repeated key-downs count too, so a held key keeps toggling the cell.
            on = !on;
            w.paint(on ? lit : unlit);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                w.whole(on ? lit : unlit);
            break;
        default: break;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool gpu = false;
    const char* title = "reference window";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gpu") == 0) {
            gpu = true;
        } else if (std::strcmp(argv[i], "--title") == 0 && i + 1 < argc) {
            title = argv[++i];
        } else {
            std::fprintf(stderr, "usage: reference_window [--gpu] [--title TITLE]\n");
            return 2;
        }
    }
    // As himando's software renderer: no GL texture behind the window surface.
    if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "reference_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, SDL_WINDOW_SHOWN);
    if (!window) {
        std::fprintf(stderr, "reference_window: %s\n", SDL_GetError());
        return 1;
    }
    int status = 0;
    if (gpu) {
        // The block ends w's life, and with it the texture and renderer, before the window they
        // belong to is destroyed.
        TextureWindow w(window);
        status = run(w);
    } else {
        SurfaceWindow w(window);
        status = run(w);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
