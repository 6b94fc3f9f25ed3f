// The audio device as the speaker uses it: the default output, opened whole
// for a sequence of tones and closed whole when the speaker rests, so that
// nothing of the audio library runs while it is silent.
#pragma once

#include <optional>
#include <string>

#include "host/core/failure.h"

namespace host::audio {

class SpeakerStream;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // Opens the default device, playing from sample 0 of stream (its requests
    // for samples go to SpeakerStream::fill). Throws Failure with the reason
    // when none opens; an output that opens in the background returns at
    // once and tells a failure later (failed).
    virtual void open(SpeakerStream& stream) = 0;
    // The open device has gone (unplugged): it plays nothing any more.
    virtual bool lost() = 0;
    // Closes the device and lets go of the audio library; nothing when closed.
    virtual void close() = 0;
    // Why the last open failed, when it failed after open returned; told once.
    virtual std::optional<std::string> failed() { return std::nullopt; }
    // The end of the run: the device plays nothing more from now on, and
    // need not be closed (the end of the process closes it).
    virtual void release() { close(); }
};

// The device itself, as a background output drives it
// (background_output.h): opening and closing it may take long (the audio
// library loaded and brought up, its threads joined), playing and hushing it
// never does.
class AudioDevice {
public:
    // An open device is left as it is: the end of the process closes it.
    virtual ~AudioDevice() = default;
    // Opens the default device for stream, hushed, and says how many samples
    // it asks the stream for at a time (SpeakerStream::set_period: for the
    // caller to tell the stream, which the device does not touch before
    // play). Throws Failure with the reason when none opens.
    virtual int open(SpeakerStream& stream) = 0;
    // It plays the stream from now on.
    virtual void play() = 0;
    // It asks the stream for nothing more: once hush returns, the stream is
    // not called again until play.
    virtual void hush() = 0;
    // The open device has gone (unplugged).
    virtual bool lost() = 0;
    // Closes it and lets go of the audio library.
    virtual void close() = 0;
    // The thread that opened or closed it ends: what the audio library
    // keeps for that thread goes with it.
    virtual void thread_ends() {}
};

}  // namespace host::audio
