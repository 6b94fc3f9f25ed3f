// --record FILE: the keys of a session written into FILE.part as they come
// (each key reaches the file at once, so a crash or a kill leaves every key
// typed), and renamed FILE when the session ends. A FILE that is a device
// or a FIFO is written into as it is.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

#include "host/core/file_out.h"
#include "host/core/key_sink.h"
#include "host/core/script_writer.h"

namespace host {

class RecordFile final : public KeySink {
public:
    // Creates FILE.part, never over a file that is there nor through a
    // symbolic link, and writes the script's header into it; throws Failure
    // (status 2) naming it when it cannot (also when FILE is a directory).
    explicit RecordFile(const std::string& path);
    // Without finish(): the .part file stays with the keys typed, or goes
    // when none was.
    ~RecordFile() override;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Written at once. A write that fails is said once, the file is cut
    // back to the last whole key (so that it still replays), and the
    // session goes on unrecorded.
    void typed(std::uint16_t key, std::uint64_t ms) override;
    // Writes the ending and renames FILE.part to FILE (over a FILE that is
    // there); throws Failure when that cannot be done or a key could not be
    // written.
    void finish();

private:
    // The text whole, or the file as it was before it.
    std::error_code write(const std::string& text);

    std::string path_;
    FileOut file_;
    std::string shown_;  // the file written into, as messages show it
    ScriptWriter writer_;
    bool any_key_ = false;
    std::uint64_t whole_ = 0;  // bytes of whole lines and tokens in the file
    std::error_code error_;    // the first write that failed
};

}  // namespace host
