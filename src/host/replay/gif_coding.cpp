#include "gif_coding.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

namespace host::replay {

namespace {

using ColourSet = std::array<bool, 256>;

// The colours of the pixels that changed, or of every pixel.
ColourSet colours_of(const GifFrame& f, bool changed_only) {
    ColourSet in{};
    for (std::size_t i = 0; i < f.colour.size(); ++i)
        if (!changed_only || !f.shown[i]) in[f.colour[i]] = true;
    return in;
}

// A coding still to be made: for each pixel the value it takes, or, where
// it is free, either of two.
struct Choices {
    std::vector<render::Rgb> table;
    int transparent = GifCoding::opaque;
    std::vector<std::uint8_t> first, second;
};

// The global palette; with transparency, the first index that no changed
// pixel takes stands for "as before".
bool global_choices(const GifFrame& f, int global_entries, bool transparent, Choices& c) {
    c.first = f.colour;
    c.second = f.colour;
    if (!transparent) return true;
    const ColourSet taken = colours_of(f, true);
    const auto free_index = std::find(taken.begin(), taken.begin() + global_entries, false);
    if (free_index == taken.begin() + global_entries) return false;
    c.transparent = static_cast<int>(free_index - taken.begin());
    for (std::size_t i = 0; i < f.colour.size(); ++i)
        if (f.shown[i]) c.second[i] = static_cast<std::uint8_t>(c.transparent);
    return true;
}

// A table of the frame's own colours: of the changed pixels and one entry
// for "as before" (a pixel shown already keeps its colour only where the
// table has it), or of every pixel.
Choices local_choices(const GifFrame& f, const std::vector<render::Rgb>& colours, bool transparent) {
    const ColourSet in = colours_of(f, transparent);
    std::array<int, 256> index{};
    Choices c;
    for (std::size_t n = 0; n < colours.size(); ++n) {
        index[n] = in[n] ? static_cast<int>(c.table.size()) : -1;
        if (in[n]) c.table.push_back(colours[n]);
    }
    if (transparent) {
        c.transparent = static_cast<int>(c.table.size());
        c.table.emplace_back();
    }
    c.table.resize(std::size_t{1} << bits_for(c.table.size()));
    c.first.resize(f.colour.size());
    c.second.resize(f.colour.size());
    for (std::size_t i = 0; i < f.colour.size(); ++i) {
        const int own = index[f.colour[i]];
        const int as_before = transparent && f.shown[i] ? c.transparent : own;
        c.first[i] = static_cast<std::uint8_t>(own >= 0 ? own : as_before);
        c.second[i] = static_cast<std::uint8_t>(as_before);
    }
    return c;
}

// For every free pixel the value that changes the value along the rows the
// fewest times: the longest runs.
std::vector<std::uint8_t> fewest_changes(const Choices& c) {
    const std::size_t n = c.first.size();
    auto value = [&](std::size_t i, int v) { return v == 0 ? c.first[i] : c.second[i]; };
    // For each pixel and each of its two values, whether the fewest changes
    // up to it come through the pixel before's second value.
    std::vector<std::uint8_t> via_second(n);
    std::size_t changes[2] = {0, 0};
    for (std::size_t i = 1; i < n; ++i) {
        std::size_t next[2];
        for (int v = 0; v < 2; ++v) {
            const std::size_t from_first = changes[0] + (value(i - 1, 0) != value(i, v));
            const std::size_t from_second = changes[1] + (value(i - 1, 1) != value(i, v));
            next[v] = std::min(from_first, from_second);
            if (from_second < from_first) via_second[i] |= static_cast<std::uint8_t>(1 << v);
        }
        changes[0] = next[0];
        changes[1] = next[1];
    }
    std::vector<std::uint8_t> values(n);
    int v = changes[1] < changes[0] ? 1 : 0;
    for (std::size_t i = n; i-- > 0;) {
        values[i] = value(i, v);
        v = via_second[i] >> v & 1;
    }
    return values;
}

ColorMapObject* map_of(const std::vector<render::Rgb>& table) {
    std::vector<GifColorType> colours;
    colours.reserve(table.size());
    for (const render::Rgb& rgb : table) colours.push_back({rgb.r, rgb.g, rgb.b});
    return GifMakeMapObject(static_cast<int>(colours.size()), colours.data());
}

using Map = std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)>;

int count_bytes(GifFileType* gif, const GifByteType* /*bytes*/, int n) {
    *static_cast<std::size_t*>(gif->UserData) += static_cast<std::size_t>(n);
    return n;
}

// The bytes giflib codes the frame in, its own table included (and the
// global palette's, the same for every coding).
std::size_t coded_bytes(const GifCoding& c, const PixelRect& r, const ColorMapObject* global) {
    std::size_t bytes = 0;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, count_bytes, &error);
    if (!gif) return std::numeric_limits<std::size_t>::max();
    const Map local(c.table.empty() ? nullptr : map_of(c.table), GifFreeMapObject);
    bool coded = (c.table.empty() || local) && EGifPutScreenDesc(gif, r.width, r.height, 8, 0, global) == GIF_OK &&
                 EGifPutImageDesc(gif, 0, 0, r.width, r.height, false, local.get()) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(r.width));
    for (int y = 0; coded && y < r.height; ++y) {
        const auto row = c.values.begin() + static_cast<std::ptrdiff_t>(y) * r.width;
        std::copy(row, row + r.width, line.begin());
        coded = EGifPutLine(gif, line.data(), r.width) == GIF_OK;
    }
    if (EGifCloseFile(gif, &error) != GIF_OK) coded = false;
    return coded ? bytes : std::numeric_limits<std::size_t>::max();
}

}  // namespace

int bits_for(std::size_t entries) {
    int bits = 1;
    while ((std::size_t{1} << bits) < entries) ++bits;
    return bits;
}

GifCoding smallest_coding(const GifFrame& f, const std::vector<render::Rgb>& colours, int global_entries) {
    const bool free_pixels = std::any_of(f.shown.begin(), f.shown.end(), [](std::uint8_t s) { return s != 0; });
    std::vector<GifCoding> tried;
    // Each free pixel as the longest runs have it, or every one as before.
    auto add = [&](Choices c) {
        tried.push_back({c.table, c.transparent, fewest_changes(c)});
        if (c.transparent != GifCoding::opaque) tried.push_back({std::move(c.table), c.transparent, c.second});
    };
    for (const bool transparent : {false, true}) {
        if (transparent && !free_pixels) continue;
        if (Choices g; global_choices(f, global_entries, transparent, g)) add(std::move(g));
        add(local_choices(f, colours, transparent));
    }
    const Map global(map_of(std::vector<render::Rgb>(static_cast<std::size_t>(global_entries))), GifFreeMapObject);
    std::size_t least = std::numeric_limits<std::size_t>::max();
    std::size_t best = 0;
    for (std::size_t i = 0; i < tried.size(); ++i)
        if (const std::size_t bytes = coded_bytes(tried[i], f.rect, global.get()); bytes < least) {
            least = bytes;
            best = i;
        }
    return std::move(tried[best]);
}

}  // namespace host::replay
