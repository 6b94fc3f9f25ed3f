// --record FILE: the keys of a session written into FILE.part as they come
// (each key reaches the file at once, so a crash or a kill leaves every key
// typed), and renamed FILE when the session ends.
#pragma once

#include <cstdint>
#include <string>

#include "host/core/key_sink.h"
#include "host/core/script_writer.h"

namespace host {

class RecordFile final : public KeySink {
public:
    // Creates FILE.part, never over a file that is there nor through a
    // symbolic link, and writes the script's header into it; throws Failure
    // (status 2) naming it when it cannot.
    explicit RecordFile(const std::string& path);
    // Without finish(): the .part file stays with the keys typed, or goes
    // when none was.
    ~RecordFile() override;
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Written at once. A write that fails is said once, and the session goes
    // on unrecorded.
    void typed(std::uint16_t key, std::uint64_t ms) override;
    // Writes the ending and renames FILE.part to FILE (over a FILE that is
    // there); throws Failure when that cannot be done or a key could not be
    // written.
    void finish();

private:
    // Sets error_ when the text cannot be written whole.
    void write(const std::string& text);

    std::string path_, part_;
    int fd_ = -1;
    ScriptWriter writer_;
    bool any_key_ = false;
    int error_ = 0;  // errno of the first write that failed
};

}  // namespace host
