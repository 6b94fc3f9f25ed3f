// The speaker recorded on the machine's clock: machine time t ms is sample
// t * 48 of a WAV file (48000 samples a second, signed 16-bit, one channel),
// the tones made by the same ToneSynth as on the audio device. Samples are
// written as the run goes, so a long run costs no memory; the header's
// lengths are filled in at the end. A regular file is written whole or not
// at all (host/core/file_out.h); a device or a pipe (/dev/null,
// /dev/stdout) is written into as it is, its header saying the longest
// length a WAV file holds.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>

#include "host/core/file_out.h"
#include "host/core/tone_synth.h"
#include "machine/speaker.h"

namespace host::replay {

class WavRecorder : public machine::SpeakerListener {
public:
    WavRecorder();
    WavRecorder(const WavRecorder&) = delete;
    WavRecorder& operator=(const WavRecorder&) = delete;
    ~WavRecorder() override = default;

    // Starts the file at path (a regular file only takes its place at
    // finish); throws Failure naming it.
    void open(const std::string& path);
    void tone_changed(const machine::ToneChange& change) override;
    // The recording up to machine time end_ms, and the file closed; throws
    // Failure when any of it could not be written, and then a regular file
    // is left as it was before the run.
    void finish(std::uint64_t end_ms);

private:
    void render_to(std::int64_t pos);

    std::string shown_;  // the file's name as messages show it
    FileOut file_;
    ToneSynth synth_;
    std::int64_t written_ = 0;  // samples
    std::error_code error_;     // the first write that failed
};

}  // namespace host::replay
