/*
 * Turns tone changes into samples and writes them as a WAV file while the run goes on. A change
 * first renders the old tone up to its moment, then switches the synth, so written_ is always the
 * sample where the next rendering starts. The first failed write is kept in error_ and stops
 * further writing; finish throws it. open comes before the tones, finish after them.
 */
#include "wav_recorder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "host/core/failure.h"
#include "host/core/printable.h"

namespace host::replay {

namespace {

constexpr int rate = speaker_rate;
constexpr std::size_t header_bytes = 44;
// A WAV file counts its bytes in 32 bits.
constexpr std::int64_t max_samples = (0xFFFFFFFFLL - header_bytes) / 2;

// Low byte first, as WAV wants, whatever the host's own order: 48000, 0xBB80, is stored as 80 BB.
void put16(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
}
void put32(unsigned char* p, std::uint32_t v) {
    put16(p, v & 0xFFFF);
    put16(p + 2, v >> 16);
}

std::array<unsigned char, header_bytes> header(std::int64_t samples) {
    const auto data = static_cast<std::uint32_t>(samples * 2);
    std::array<unsigned char, header_bytes> h{};
    std::memcpy(&h[0], "RIFF", 4);
    // The 44 header bytes less the 8 of "RIFF" and this length itself: 48000 samples are 96000
    // bytes of data, so 96036 here.
    put32(&h[4], 36 + data);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    put32(&h[16], 16);        // the fmt chunk's length
    put16(&h[20], 1);         // PCM
    put16(&h[22], 1);         // one channel
    put32(&h[24], rate);      // samples a second
    put32(&h[28], rate * 2);  // bytes a second
    put16(&h[32], 2);         // bytes a sample
    put16(&h[34], 16);        // bits a sample
    std::memcpy(&h[36], "data", 4);
    put32(&h[40], data);
    return h;
}

}  // namespace

WavRecorder::WavRecorder() : synth_(rate, speaker_amplitude) {}

void WavRecorder::open(const std::string& path) {
    shown_ = printable(path, 200);
    if (const std::error_code why = file_.open(path, FileOut::Way::part))
        throw Failure{"cannot write --wav file '" + shown_ + "': " + why.message()};
    // The longest a WAV file holds: what a pipe, which cannot be gone back
    // into, keeps; a file has its lengths filled in at the end.
    const auto h = header(max_samples);
    // A failure here is not thrown at once but kept for finish.
    error_ = file_.write({reinterpret_cast<const char*>(h.data()), h.size()});
}

void WavRecorder::render_to(std::int64_t pos) {
    pos = std::min(pos, max_samples);
    std::array<std::int16_t, 4096> buf{};
    std::array<char, std::size_t{2} * 4096> bytes{};
    while (written_ < pos) {
        // At most one buffer a turn: 10000 samples go as 4096, 4096 and 1808.
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(pos - written_, buf.size()));
        synth_.render(buf.data(), n);
        for (std::size_t i = 0; i < n; ++i)
            put16(reinterpret_cast<unsigned char*>(&bytes[2 * i]), static_cast<std::uint16_t>(buf[i]));
        // The synth runs on even when nothing can be written, which keeps it in step with
        // written_.
        if (file_.is_open() && !error_) error_ = file_.write({bytes.data(), 2 * n});
        written_ += static_cast<std::int64_t>(n);
    }
}

void WavRecorder::tone_changed(const machine::ToneChange& change) {
    // Multiplied before dividing, so no part of a second is lost: 250 ms is sample 12000.
    const std::int64_t pos = static_cast<std::int64_t>(change.ms) * rate / 1000;
    render_to(pos);
    synth_.change(pos, change.hz);
}

void WavRecorder::finish(std::uint64_t end_ms) {
    if (!file_.is_open()) return;
    const std::int64_t end = static_cast<std::int64_t>(end_ms) * rate / 1000;
    render_to(std::max(end, written_));
    // render_to stops at the limit, so reaching it counts as too long.
    const bool too_long = written_ >= max_samples;
    const auto h = header(written_);
    if (!error_) error_ = file_.write_at(0, {reinterpret_cast<const char*>(h.data()), h.size()});
    // A pipe cannot be gone back into, so there the header from open stands and this is no
    // failure.
    if (error_ == std::errc::invalid_seek && file_.direct()) error_.clear();
    // Settled before the throws below, so a failed recording never takes a regular file's place.
    if (error_ || too_long)
        file_.discard();
    else
        error_ = file_.commit();
    if (error_) throw Failure{"cannot write --wav file '" + shown_ + "': " + error_.message()};
    if (too_long) throw Failure{"--wav file '" + shown_ + "': the run is longer than a WAV file holds"};
}

}  // namespace host::replay
