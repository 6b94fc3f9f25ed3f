// The animated GIF of a replay (--gif), decoded with giflib: its palette,
// its frames laid over one another, and each frame against the screen the
// same run's snapshot shows in the middle of that frame's time.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/core/options.h"
#include "host/replay/gif_recorder.h"
#include "host/replay/replay_host.h"
#include "render/palette.h"

namespace {

namespace fs = std::filesystem;
constexpr int W = 640, H = 400;

struct Decoded {
    int width = 0, height = 0;
    std::vector<render::Rgb> palette;
    bool loops = false;
    struct Frame {
        std::uint64_t start_cs;  // when it shows, from the start
        int delay_cs;
        int left, top, width, height;
        std::vector<render::Rgb> canvas;  // the whole picture once it is laid over the ones before
    };
    std::vector<Frame> frames;
    std::uint64_t end_cs = 0;
    std::vector<std::string> faults;
};

Decoded decode(const std::string& path) {
    Decoded d;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        d.faults.push_back("cannot open the GIF");
        return d;
    }
    const std::unique_ptr<GifFileType, void (*)(GifFileType*)> owned(gif, [](GifFileType* g) {
        int e = 0;
        DGifCloseFile(g, &e);
    });
    if (DGifSlurp(gif) != GIF_OK) {
        d.faults.push_back(std::string("giflib cannot read it: ") + GifErrorString(gif->Error));
        return d;
    }
    d.width = gif->SWidth;
    d.height = gif->SHeight;
    if (!gif->SColorMap) {
        d.faults.push_back("no global palette");
        return d;
    }
    for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
        const GifColorType& c = gif->SColorMap->Colors[i];
        d.palette.push_back({c.Red, c.Green, c.Blue});
    }
    std::vector<render::Rgb> canvas(static_cast<std::size_t>(d.width) * d.height);
    std::uint64_t at = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = image.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0)
                d.loops = true;
        }
        GraphicsControlBlock gcb{};
        if (DGifSavedExtensionToGCB(gif, i, &gcb) != GIF_OK) d.faults.push_back("a frame without its delay");
        if (gcb.DisposalMode != DISPOSE_DO_NOT) d.faults.push_back("a frame that does not stay");
        // A frame's own table, where it has one, else the global palette.
        std::vector<render::Rgb> table = d.palette;
        if (const ColorMapObject* own = image.ImageDesc.ColorMap) {
            table.clear();
            for (int c = 0; c < own->ColorCount; ++c)
                table.push_back({own->Colors[c].Red, own->Colors[c].Green, own->Colors[c].Blue});
        }
        if (gcb.DelayTime < 1) d.faults.push_back("a frame of no time");
        const GifImageDesc& r = image.ImageDesc;
        if (r.Left < 0 || r.Top < 0 || r.Left + r.Width > d.width || r.Top + r.Height > d.height) {
            d.faults.push_back("a frame outside the picture");
            return d;
        }
        for (int y = 0; y < r.Height; ++y)
            for (int x = 0; x < r.Width; ++x) {
                const int index = image.RasterBits[y * r.Width + x];
                if (index == gcb.TransparentColor) {
                    if (i == 0) d.faults.push_back("the first frame leaves pixels undrawn");
                    continue;
                }
                if (index >= static_cast<int>(table.size())) {
                    d.faults.push_back("a pixel outside its colour table");
                    return d;
                }
                canvas[static_cast<std::size_t>(r.Top + y) * d.width + r.Left + x] = table[index];
            }
        d.frames.push_back({at, gcb.DelayTime, r.Left, r.Top, r.Width, r.Height, canvas});
        at += static_cast<std::uint64_t>(gcb.DelayTime);
    }
    d.end_cs = at;
    return d;
}

std::vector<render::Rgb> read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<render::Rgb> rgb;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return rgb;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(static_cast<std::size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) rgb.clear();
    return rgb;
}

std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct GifTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        char name[] = "/tmp/himando-gif-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs --replay SCRIPT --gif NAME.gif --out DIR/NAME; the exit status.
    int run(const std::string& script, const std::string& name, int scale = 1, int colours = 16) {
        std::ofstream(dir / (name + ".txt")) << script;
        host::Options o;
        o.host = host::HostKind::replay;
        o.script = dir / (name + ".txt");
        o.gif = dir / (name + ".gif");
        o.out_dir = dir / name;
        o.scale = scale;
        o.machine.colours = colours;
        return host::replay::run_replay(o);
    }
};

// A check with a rejected height (the error beep), values typed at the
// reading pace, and the cursor blinking at each wait.
const std::string session = "1 RET 250 RET 170 RET DOWN RET 65 RET\n";

// On both machines: each frame has the global palette or a table of its
// own, whichever is smaller, and a transparent index that none of its
// changed pixels takes (with 8 colours the global palette has no room).
TEST_F(GifTest, EachFrameIsTheScreenOfItsTimeWithTheCursorBlinking) {
    for (const int machine_colours : {16, 8}) {
        SCOPED_TRACE(std::to_string(machine_colours) + " colours");
        const std::string gif = "gif" + std::to_string(machine_colours);
        const std::string snaps = "snaps" + std::to_string(machine_colours);
        ASSERT_EQ(run(session, gif, 1, machine_colours), 0);
        const Decoded d = decode(dir / (gif + ".gif"));
        EXPECT_TRUE(d.faults.empty()) << d.faults.front();
        ASSERT_GT(d.frames.size(), 10u);
        EXPECT_EQ(d.width, W);
        EXPECT_EQ(d.height, H);
        EXPECT_TRUE(d.loops);
        // Lossless: every colour a screen holds has its own entry.
        const std::vector<render::Rgb> colours = host::replay::screen_colours(machine_colours);
        EXPECT_EQ(colours.size(), machine_colours == 16 ? 17u : 8u);
        ASSERT_EQ(d.palette.size(), machine_colours == 16 ? 32u : 8u);
        EXPECT_EQ(std::vector<render::Rgb>(d.palette.begin(), d.palette.begin() + colours.size()), colours);
        // The last picture stays two seconds after the run's end.
        const std::string final_json = read_text(dir / gif / "final.json");
        const std::size_t t = final_json.find("\"time_ms\": ");
        ASSERT_NE(t, std::string::npos);
        const std::uint64_t end_ms = std::stoull(final_json.substr(t + 11));
        EXPECT_EQ(d.end_cs, (end_ms + host::replay::GifRecorder::hold_ms + 5) / 10);

        // The same run again with a snapshot in the middle of each frame's time.
        std::string timed = session;
        for (std::size_t i = 0; i < d.frames.size(); ++i) {
            const std::uint64_t next = i + 1 < d.frames.size() ? d.frames[i + 1].start_cs : d.end_cs;
            const std::uint64_t mid_ms = (d.frames[i].start_cs + next) * 5;
            if (mid_ms <= end_ms) timed += "snap f" + std::to_string(i) + " @" + std::to_string(mid_ms) + "\n";
        }
        ASSERT_EQ(run(timed, snaps, 1, machine_colours), 0);
        int blinks = 0;
        for (std::size_t i = 0; i < d.frames.size(); ++i) {
            const fs::path png = dir / snaps / ("f" + std::to_string(i) + ".png");
            if (!fs::exists(png)) continue;  // the hold after the end
            const std::vector<render::Rgb> want = read_png(png);
            ASSERT_EQ(want.size(), static_cast<std::size_t>(W * H)) << png;
            const std::string json = read_text(dir / snaps / ("f" + std::to_string(i) + ".json"));
            int col = 0, row = 0;
            char visible[8] = {};
            const std::size_t c = json.find("\"cursor\": ");
            ASSERT_EQ(std::sscanf(json.c_str() + c, "\"cursor\": {\"col\": %d, \"row\": %d, \"visible\": %5[a-z]", &col,
                                  &row, visible),
                      3);
            const bool cursor = std::string(visible) == "true";
            const auto& got = d.frames[i].canvas;
            auto in_cursor = [&](int x, int y) { return cursor && x / 8 == col - 1 && y / 16 == row - 1; };
            int differ = 0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x)
                    if (!in_cursor(x, y) && !(got[y * W + x] == want[y * W + x])) ++differ;
            EXPECT_EQ(differ, 0) << "frame " << i << " at " << d.frames[i].start_cs << " cs";
            if (!cursor) continue;
            // The cursor's cell: as the snapshot has it (dark), or a block (lit).
            bool dark = true, block = true;
            const render::Rgb first = got[(row - 1) * 16 * W + (col - 1) * 8];
            for (int y = (row - 1) * 16; y < row * 16; ++y)
                for (int x = (col - 1) * 8; x < col * 8; ++x) {
                    dark = dark && got[y * W + x] == want[y * W + x];
                    block = block && got[y * W + x] == first;
                }
            EXPECT_TRUE(dark || block) << "frame " << i << ": the cursor's cell";
            // A blink: a frame of the cursor's cell alone, half a second.
            if (d.frames[i].width == 8 && d.frames[i].height == 16 && d.frames[i].left == (col - 1) * 8 &&
                d.frames[i].top == (row - 1) * 16 && d.frames[i].delay_cs == 50)
                ++blinks;
        }
        EXPECT_GE(blinks, 4);
    }
}

// Keys a third of a second apart, each changing the screen: every frame
// starts at its key's moment rounded to the hundredth, the rounding never
// adding up.
TEST_F(GifTest, DelaysAreTheExactTimesRoundedWithoutDrift) {
    std::string script = "+2000 1 +333 RET";
    for (int i = 0; i < 30; ++i) script += i % 2 ? " +333 BS" : " +333 1";
    ASSERT_EQ(run(script, "drift"), 0);
    const Decoded d = decode(dir / "drift.gif");
    ASSERT_TRUE(d.faults.empty()) << d.faults.front();
    std::vector<std::uint64_t> starts;
    for (const auto& f : d.frames) starts.push_back(f.start_cs);
    // Key k (from 0) comes at 2000 + 333 k ms; from the RET on, each is a frame.
    for (int k = 1; k <= 31; ++k) {
        const std::uint64_t cs = (2000 + 333 * static_cast<std::uint64_t>(k) + 5) / 10;
        EXPECT_NE(std::find(starts.begin(), starts.end(), cs), starts.end()) << "key " << k << " at " << cs << " cs";
    }
}

// A long wait costs a bounded number of frames: each wait is shown 10 s at
// most (the cursor blinking through them), and the run says so in a line.
// Two of the longest pauses, 99 days, were 17 million frames.
TEST_F(GifTest, ALongWaitIsShownTenSecondsLong) {
    ::testing::internal::CaptureStderr();
    const int status = run("+4294967295 1 snap check +4294967295 RET\n", "long");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "himando: --gif: 2 waits longer than 10 s are shown as 10 s\n");
    ASSERT_EQ(status, 0);
    const Decoded d = decode(dir / "long.gif");
    ASSERT_TRUE(d.faults.empty()) << d.faults.front();
    // The title's jingle, 20 blinks a wait, the screens the keys bring.
    EXPECT_LE(d.frames.size(), 60u);
    auto time_of = [&](const char* snap) {
        const std::string json = read_text(dir / "long" / (std::string(snap) + ".json"));
        return std::stoull(json.substr(json.find("\"time_ms\": ") + 11));
    };
    EXPECT_EQ(time_of("check"), 10000u);
    EXPECT_EQ(time_of("final"), 20000u);
    EXPECT_EQ(d.end_cs, (20000 + host::replay::GifRecorder::hold_ms) / 10);
}

// The keys of a GIF's script take an hour at most, their waits as shown:
// one that takes longer is refused before anything runs or is made.
TEST_F(GifTest, AScriptLongerThanAGifHoldsIsRefusedBeforeItRuns) {
    std::string hour;
    for (int i = 0; i < 361; ++i) hour += "+20000 DOWN ";
    ::testing::internal::CaptureStderr();
    const int status = run(hour, "hour");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "himando: --gif: the script's keys take 3610 s (each wait at most 10 s), and a GIF holds 3600 s of "
              "them at most\n");
    EXPECT_EQ(status, 2);
    EXPECT_FALSE(fs::exists(dir / "hour"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"hour.txt"});
}

TEST_F(GifTest, AScaledGifIsTheSamePicturesInBlocks) {
    const std::string script = "1 RET 17\n";
    ASSERT_EQ(run(script, "one"), 0);
    ASSERT_EQ(run(script, "three", 3), 0);
    const Decoded one = decode(dir / "one.gif");
    const Decoded three = decode(dir / "three.gif");
    ASSERT_TRUE(one.faults.empty() && three.faults.empty());
    EXPECT_EQ(three.width, 3 * W);
    EXPECT_EQ(three.height, 3 * H);
    ASSERT_EQ(one.frames.size(), three.frames.size());
    for (std::size_t i = 0; i < one.frames.size(); ++i) {
        EXPECT_EQ(three.frames[i].delay_cs, one.frames[i].delay_cs);
        EXPECT_EQ(three.frames[i].left, 3 * one.frames[i].left);
        EXPECT_EQ(three.frames[i].width, 3 * one.frames[i].width);
        int differ = 0;
        for (int y = 0; y < 3 * H; ++y)
            for (int x = 0; x < 3 * W; ++x)
                differ += !(three.frames[i].canvas[y * 3 * W + x] == one.frames[i].canvas[y / 3 * W + x / 3]);
        EXPECT_EQ(differ, 0) << i;
    }
}

TEST_F(GifTest, EightColoursNeedEightEntriesAndAFailedRunLeavesNoFile) {
    EXPECT_EQ(host::replay::screen_colours(8).size(), 8u);
    // A GIF that is there already is replaced; nothing is left beside it.
    std::ofstream(dir / "old.gif") << "old";
    std::ofstream(dir / "old.txt") << "2";
    host::Options o;
    o.host = host::HostKind::replay;
    o.script = dir / "old.txt";
    o.gif = dir / "old.gif";
    o.out_dir = dir / "old";
    EXPECT_EQ(host::replay::run_replay(o), 0);
    EXPECT_FALSE(decode(dir / "old.gif").frames.empty());
    EXPECT_FALSE(fs::exists(dir / "old.gif.part"));
    // A snapshot that cannot be written ends the run: no GIF, no .part.
    std::ofstream(dir / "bad.txt") << "snap s 2";
    o.script = dir / "bad.txt";
    o.gif = dir / "bad.gif";
    fs::create_directories(dir / "bad" / "s.json");  // a folder where the snapshot goes
    o.out_dir = dir / "bad";
    EXPECT_EQ(host::replay::run_replay(o), 2);
    EXPECT_FALSE(fs::exists(dir / "bad.gif"));
    EXPECT_FALSE(fs::exists(dir / "bad.gif.part"));
    // A GIF that cannot be created stops the run before the program starts.
    o.script = dir / "old.txt";
    o.gif = dir / "no" / "such.gif";
    o.out_dir = dir / "none";
    EXPECT_EQ(host::replay::run_replay(o), 2);
    EXPECT_FALSE(fs::exists(dir / "none" / "final.json"));
}

}  // namespace
