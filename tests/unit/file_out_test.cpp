// Files written whole (host/core/file_out.h) and the writers that use the
// module: what each kind of name becomes, what a signal or a full disk
// leaves, and a write that a signal interrupts.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/core/failure.h"
#include "host/core/file_out.h"
#include "host/core/output.h"
#include "host/core/record_file.h"
#include "host/core/script.h"
#include "host/core/script_writer.h"
#include "machine/keys.h"

namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The names in dir other than those given.
std::vector<std::string> others_in(const fs::path& dir, const std::vector<std::string>& known) {
    std::vector<std::string> others;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
    }
    return others;
}

struct FileOutTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        char name[] = "/tmp/himando-file-out-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }
};

// What each kind of name becomes once written: a regular file (or none) is
// replaced whole, through a symbolic link the file it points to; a FIFO, a
// device and /dev/null stay what they are and get the bytes; a directory
// is refused when it is opened. Nothing is left beside them.
TEST_F(FileOutTest, EachKindOfNameKeepsWhatItIs) {
    const fs::path fifo = dir / "fifo", device = dir / "null";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const bool made_device = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    if (!made_device) std::cout << "skipped: a device made by mknod (" << std::strerror(errno) << ")\n";
    std::ofstream(dir / "old") << "old";
    std::ofstream(dir / "pointed") << "pointed";
    fs::create_symlink(dir / "pointed", dir / "link");
    fs::create_directory(dir / "folder");
    // The FIFO's reader, there before its writer.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    struct Case {
        fs::path path;
        fs::file_type type;  // what it is afterwards
        const char* holds;   // what it reads afterwards (the FIFO: what came through it)
    };
    std::vector<Case> cases = {
        {dir / "new", fs::file_type::regular, "bytes"},  {dir / "old", fs::file_type::regular, "bytes"},
        {dir / "link", fs::file_type::symlink, "bytes"}, {fifo, fs::file_type::fifo, "bytes"},
        {"/dev/null", fs::file_type::character, ""},
    };
    if (made_device) cases.push_back({device, fs::file_type::character, ""});
    for (const Case& c : cases) {
        host::FileOut out;
        ASSERT_FALSE(out.open(c.path, host::FileOut::Way::part)) << c.path;
        EXPECT_EQ(out.direct(), c.type == fs::file_type::fifo || c.type == fs::file_type::character) << c.path;
        ASSERT_FALSE(out.write("bytes")) << c.path;
        ASSERT_FALSE(out.commit()) << c.path;
        EXPECT_EQ(fs::symlink_status(c.path).type(), c.type) << c.path;
        if (c.type == fs::file_type::fifo) {
            char got[16] = {};
            EXPECT_EQ(::read(reader, got, sizeof got), 5);
            EXPECT_STREQ(got, c.holds);
        } else {
            EXPECT_EQ(text_of(c.path), c.holds) << c.path;
        }
    }
    ::close(reader);
    EXPECT_EQ(text_of(dir / "pointed"), "bytes");
    host::FileOut into_folder;
    EXPECT_EQ(into_folder.open(dir / "folder", host::FileOut::Way::part), std::errc::is_a_directory);
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
    EXPECT_EQ(others_in(dir, {"new", "old", "link", "pointed", "fifo", "null", "folder"}), std::vector<std::string>{});
}

// Part files: each run's of a name its own (one left by a run that did not
// end is no obstacle), removed by discard_part_files() (what a signal's
// handler calls) where they are the run's to remove; a named part and a
// claimed name are never over what is there.
TEST_F(FileOutTest, PartFilesAreOwnedByTheirRunAndASignalTakesThemAway) {
    std::ofstream(dir / "g.gif.part") << "left by a run that did not end";
    std::ofstream(dir / "r.txt.part") << "a recording cut short";
    std::ofstream(dir / "shot.png") << "taken";
    host::FileOut a, b, named, claimed;
    ASSERT_FALSE(a.open(dir / "g.gif", host::FileOut::Way::part));
    ASSERT_FALSE(b.open(dir / "g.gif", host::FileOut::Way::part));
    EXPECT_NE(a.written_path(), b.written_path());
    EXPECT_EQ(named.open(dir / "r.txt", host::FileOut::Way::named_part), std::errc::file_exists);
    EXPECT_EQ(claimed.open(dir / "shot.png", host::FileOut::Way::claim), std::errc::file_exists);
    ASSERT_FALSE(named.open(dir / "s.txt", host::FileOut::Way::named_part));
    EXPECT_EQ(named.written_path(), (dir / "s.txt.part").string());
    ASSERT_FALSE(claimed.open(dir / "shot-2.png", host::FileOut::Way::claim));
    ASSERT_FALSE(a.write("a"));
    EXPECT_TRUE(fs::exists(a.written_path()));
    host::discard_part_files();
    EXPECT_FALSE(fs::exists(a.written_path()));
    EXPECT_FALSE(fs::exists(b.written_path()));
    EXPECT_TRUE(fs::exists(dir / "s.txt.part"));  // a recording's keys stay for the user
    EXPECT_TRUE(fs::exists(dir / "shot-2.png"));
    EXPECT_EQ(text_of(dir / "g.gif.part"), "left by a run that did not end");
    EXPECT_EQ(text_of(dir / "r.txt.part"), "a recording cut short");
    EXPECT_EQ(text_of(dir / "shot.png"), "taken");
    // A committed part is no longer the signal's to remove.
    ASSERT_FALSE(b.open(dir / "h.gif", host::FileOut::Way::part));
    ASSERT_FALSE(b.write("whole"));
    ASSERT_FALSE(b.commit());
    host::discard_part_files();
    EXPECT_EQ(text_of(dir / "h.gif"), "whole");
}

// Where the signal's handler says it ran.
int handled_fd = -1;

// A write to standard output that a signal interrupts before any byte has
// gone (a terminal or a pipe that is full) goes on once the signal has been
// handled: the terminal's screen is never left half drawn.
TEST(StandardOutput, AWriteThatASignalInterruptsGoesOn) {
    int out[2], ready[2], handled[2];
    ASSERT_EQ(::pipe(out), 0);
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(handled), 0);
    const int capacity = ::fcntl(out[1], F_GETPIPE_SZ);
    ASSERT_GT(capacity, 0);
    // Full before the write starts: it blocks at its first byte.
    const std::string filler(static_cast<std::size_t>(capacity), 'f');
    ASSERT_EQ(::write(out[1], filler.data(), filler.size()), capacity);
    const std::string text(std::size_t{1} << 20, 't');
    std::fflush(nullptr);  // nothing of this process's own output in the child's
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        handled_fd = handled[1];
        struct sigaction on_signal {};
        on_signal.sa_handler = [](int) {
            if (::write(handled_fd, "h", 1) != 1) ::_exit(4);
        };
        sigemptyset(&on_signal.sa_mask);
        on_signal.sa_flags = 0;  // no SA_RESTART: the write returns EINTR
        sigaction(SIGUSR1, &on_signal, nullptr);
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        if (::write(ready[1], "r", 1) != 1) ::_exit(3);
        std::string why;
        ::_exit(host::write_stdout(text, why) ? 0 : 1);
    }
    ::close(out[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    // The child sleeps in its write: then the signal, and nothing read
    // until its handler has run, so that the write has nothing to go on with.
    const std::string stat = "/proc/" + std::to_string(child) + "/stat";
    for (;;) {
        const std::string s = text_of(stat);
        const std::size_t state = s.rfind(')');
        if (state != std::string::npos && s.size() > state + 2 && s[state + 2] == 'S') break;
        ::usleep(1000);
    }
    ASSERT_EQ(::kill(child, SIGUSR1), 0);
    ASSERT_EQ(::read(handled[0], &c, 1), 1);
    std::size_t got = 0;
    char buf[65536];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) got += static_cast<std::size_t>(n);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(got, filler.size() + text.size());
    for (const int fd : {out[0], ready[0], ready[1], handled[0], handled[1]}) ::close(fd);
}

// The file size limit as a full disk: a write that the kernel cuts short at
// the limit. At whatever byte the disk fills, the recording is cut back to
// its last whole key, and what it holds replays as the keys typed up to it.
TEST_F(FileOutTest, ARecordingCutShortByAFullDiskStillReplays) {
    namespace k = machine::keys;
    const std::vector<std::uint16_t> typed = {k::down, k::ret, 0x0231, 0x0237, 0x0230, k::ret, 0x0082, k::bs};
    const std::size_t header = host::ScriptWriter::header().size();
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    // Every byte of the first three keys, and past the last.
    for (std::size_t room = 0; room < 24; ++room) {
        const fs::path path = dir / ("r" + std::to_string(room) + ".txt");
        {
            host::RecordFile file(path);
            rlimit full = before;
            full.rlim_cur = header + room;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
            ::testing::internal::CaptureStderr();
            for (std::size_t i = 0; i < typed.size(); ++i) file.typed(typed[i], 15 * (i + 1));
            const std::string said = ::testing::internal::GetCapturedStderr();
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
            // Said once, and the session goes on.
            EXPECT_EQ(said, "himando: cannot write the recording '" + path.string() +
                                ".part': File too large; the session goes on unrecorded\n");
            EXPECT_THROW(file.finish(), host::Failure) << room;
        }
        const std::string kept = text_of(path.string() + ".part");
        host::Failure error;
        const auto script = host::parse_script(kept, "r.txt", error);
        ASSERT_TRUE(script) << room << ": " << error.message << "\n" << kept;
        EXPECT_LE(kept.size(), header + room);
        ASSERT_LE(script->keys.size(), typed.size());
        EXPECT_TRUE(std::equal(script->keys.begin(), script->keys.end(), typed.begin())) << kept;
    }
    std::signal(SIGXFSZ, ignored);
}

// --record into a FIFO or a device writes into it and leaves it as it was;
// into a directory it is refused before anything is written.
TEST_F(FileOutTest, ARecordingIntoAFifoOrADeviceOrAFolder) {
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    for (const fs::path& path : {fifo, fs::path("/dev/null")}) {
        host::RecordFile file(path);
        file.typed(machine::keys::ret, 1200);
        file.finish();
    }
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_EQ(fs::symlink_status("/dev/null").type(), fs::file_type::character);
    std::string got(4096, '\0');
    got.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(reader, got.data(), got.size()))));
    EXPECT_EQ(got, host::ScriptWriter::header() + "+1200 RET\nsnap end\n");
    ::close(reader);
    fs::create_directory(dir / "folder");
    try {
        host::RecordFile refused(dir / "folder");
        ADD_FAILURE() << "a folder was recorded into";
    } catch (const host::Failure& f) {
        EXPECT_EQ(f.message, "cannot record into '" + (dir / "folder").string() + "': Is a directory");
    }
    EXPECT_EQ(others_in(dir, {"fifo", "folder"}), std::vector<std::string>{});
}

}  // namespace
