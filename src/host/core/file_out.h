// Every file himando writes goes through here: written whole or not at all,
// never through a symbolic link planted where a temporary file goes, never
// replacing what is not a regular file.
//
// A name that is not there, or a regular file, is written into a part file
// beside it, created afresh, and renamed over the name once every byte is
// written (a symbolic link there is followed, so that the file it points to
// is replaced and the link stays). A name that is a device, a FIFO or a
// socket is written into as it is: /dev/null stays /dev/null. A directory
// is refused when the file is opened, before anything is written.
//
// The interface holds no system types; file_out.cpp is the one place that
// calls the system.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace host {

class FileOut {
public:
    // Where a regular file's bytes go until commit().
    enum class Way {
        // NAME.XXXXXX.part, a name no other run takes; removed by
        // discard_part_files() when a signal ends the run.
        part,
        // NAME.part, which must not be there: a recording cut short by a
        // crash stays under a name the user finds, and the next run refuses
        // to write over it.
        named_part,
        // NAME itself, which must not be there: a new name claimed (a
        // screenshot's), never one that is taken.
        claim,
    };

    FileOut() = default;
    FileOut(const FileOut&) = delete;
    FileOut& operator=(const FileOut&) = delete;
    // Without commit(): discard().
    ~FileOut();

    // Opens path to be written (see above). For Way::claim, an existing
    // path is std::errc::file_exists whatever it is.
    std::error_code open(const std::string& path, Way way);
    bool is_open() const { return handle_ >= 0; }
    // Written into as it is (a device, a FIFO, a socket): there is no part.
    bool direct() const { return direct_; }
    // The file the bytes go into: the part, or the name itself.
    const std::string& written_path() const { return written_; }

    // All of bytes, going on where a short write stopped and after a signal
    // that interrupted it. On failure some of them may be in the file.
    std::error_code write(std::string_view bytes);
    // bytes at offset from the file's start (std::errc::invalid_seek where
    // the file has no offsets: a FIFO).
    std::error_code write_at(std::uint64_t offset, std::string_view bytes);
    // The file cut back to its first size bytes (nothing for a direct file).
    std::error_code cut_to(std::uint64_t size);

    // Closes the file and renames the part over the name; on failure
    // nothing is left of it.
    std::error_code commit();
    // Closes the file, leaving the part where it is (a recording that
    // could not be finished).
    std::error_code keep();
    // Closes the file and removes the part or the claimed file.
    void discard();

private:
    std::error_code close_file();

    std::intptr_t handle_ = -1;  // the system's handle for the open file
    bool direct_ = false;
    bool listed_ = false;  // among the part files discard_part_files() removes
    Way way_ = Way::part;
    std::string written_;  // the part, or the file itself
    std::string target_;   // what commit() renames the part to
};

// The whole of bytes into path by a FileOut of Way::part: written whole, or
// nothing changes.
std::error_code write_whole(const std::string& path, std::string_view bytes);

// All of bytes written to standard output, as FileOut::write does, without
// going through stdio.
std::error_code write_standard_output(std::string_view bytes);

// Removes every part file of Way::part still open. Safe to call from a
// signal handler: a run ended by a signal leaves no part file behind.
void discard_part_files() noexcept;

}  // namespace host
