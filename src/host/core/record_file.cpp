/*
 * Records a session's keys as a script in a part file, which gets its final name only in finish().
 * The constructor opens it and writes the header, typed() appends each key through write(), and
 * finish() adds the ending and commits. The first write error stays in error_ and stops later
 * writing.
 */
#include "record_file.h"

#include "host/core/failure.h"
#include "host/core/printable.h"
#include "host/core/report.h"

namespace host {

RecordFile::RecordFile(const std::string& path) : path_(path) {
    std::error_code why = file_.open(path, FileOut::Way::named_part);
    // The part, or the device written into (a directory: itself).
    shown_ = printable(file_.is_open()                    ? file_.written_path()
                       : why == std::errc::is_a_directory ? path
                                                          : path + ".part",
                       200);
    if (!why) why = write(ScriptWriter::header());
    if (why) {
        // The destructor does not run when the constructor throws, so the part is dropped here.
        file_.discard();
        std::string message = "cannot record into '" + shown_ + "': " + why.message();
        if (why == std::errc::file_exists) message += " (left by a recording that did not end? move it away first)";
        throw Failure{message};
    }
}

RecordFile::~RecordFile() {
    if (!file_.is_open()) return;
    if (any_key_)
        file_.keep();
    else
        file_.discard();
}

std::error_code RecordFile::write(const std::string& text) {
    if (error_) return error_;
    error_ = file_.write(text);
    if (!error_) {
        // Counts completed writes only: with 100 bytes whole, a write failing partway is cut back
        // to 100.
        whole_ += text.size();
        return {};
    }
    // Cut back to the last whole token, so that what is there always replays.
    file_.cut_to(whole_);
    return error_;
}

void RecordFile::typed(std::uint16_t key, std::uint64_t ms) {
    any_key_ = true;
    if (error_) return;
    if (write(writer_.key(key, ms)))
        report("cannot write the recording '" + shown_ + "': " + error_.message() + "; the session goes on unrecorded");
}

void RecordFile::finish() {
    if (!file_.is_open()) return;
    // After an earlier failure this writes nothing and error_ still holds it, so one check covers
    // both cases.
    write(writer_.ending());
    if (error_) {
        file_.keep();
        throw Failure{"the recording is incomplete: what could be written is in '" + shown_ + "'"};
    }
    const std::string part = shown_;
    if (const std::error_code why = file_.commit())
        throw Failure{"cannot rename the recording '" + part + "' to '" + printable(path_, 200) +
                      "': " + why.message()};
}

}  // namespace host
