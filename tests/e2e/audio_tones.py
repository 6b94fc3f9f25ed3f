#!/usr/bin/env python3
"""Checks tone sequences in a recording of himando's speaker.

usage: audio_tones.py FILE RATE SEQUENCE...

FILE holds signed 16-bit little-endian mono samples at RATE per second: raw
(what SDL's disk audio driver writes) or a WAV file (what --wav writes). Each SEQUENCE is a comma-separated list of
HZ:MS pieces, HZ 0 being silence; the sequences are looked for one after the
other, each beginning at the first sound after the previous one.

The speaker plays a square wave that starts every tone at the start of its
high half-wave and is exactly 0 in silence. So a tone of HZ that starts at
sample p has its rising edges at p + ceil(m * RATE / HZ), and the start of
every tone can be told to the sample from the rising edges inside it. Each
piece must start within one sample of where the lengths of the pieces before
it put it, sound without a gap (no 0 sample inside a tone), have its rising
edges at its own frequency, and the sequence must end in silence.
"""
import struct
import sys
import wave


def load(path):
    data = open(path, "rb").read()
    if data[:4] == b"RIFF":
        with wave.open(path, "rb") as w:
            data = w.readframes(w.getnframes())
    n = len(data) // 2
    return struct.unpack("<%dh" % n, data[: 2 * n])


def parse(seq):
    pieces = []
    for item in seq.split(","):
        hz, ms = item.split(":")
        pieces.append((int(hz), int(ms)))
    return pieces


class Checker:
    def __init__(self, samples, rate):
        self.s = samples
        self.rate = rate
        self.failures = []

    def fail(self, message):
        self.failures.append(message)

    def tone_start(self, expect, n, hz, label):
        """Where a tone that should start at expect and last n samples starts."""
        s, rate = self.s, self.rate
        period = rate / hz
        margin = int(2 * period) + 2
        starts = set()
        edges = []
        for r in range(expect + margin, expect + n - margin):
            if s[r - 1] < 0 < s[r]:
                edges.append(r)
                m = round((r - expect) * hz / rate)
                starts.add(r - (m * rate + hz - 1) // hz)
        if len(edges) < 2:
            self.fail("%s: no square wave of %d Hz (fewer than 2 rising edges)" % (label, hz))
            return None
        measured = (edges[-1] - edges[0]) / (len(edges) - 1)
        if abs(measured - period) > period * 0.005:
            self.fail("%s: period %.3f samples, %d Hz has %.3f" % (label, measured, hz, period))
        if len(starts) != 1:
            self.fail("%s: rising edges fit no one start of %d Hz (%s)" % (label, hz, sorted(starts)[:6]))
            return None
        return starts.pop()

    def sequence(self, cursor, pieces, label):
        s = self.s
        first = next((i for i in range(cursor, len(s)) if s[i] != 0), None)
        if first is None:
            self.fail("%s: no sound after sample %d" % (label, cursor))
            return len(s)
        pos = first
        for k, (hz, ms) in enumerate(pieces):
            n = ms * self.rate // 1000
            name = "%s piece %d (%d Hz, %d ms) at sample %d" % (label, k + 1, hz, ms, pos)
            if pos + n > len(s):
                self.fail("%s: the recording ends first" % name)
                return len(s)
            if hz == 0:
                if any(s[i] != 0 for i in range(pos + 1, pos + n - 1)):
                    self.fail("%s: sound in the silence" % name)
            else:
                gaps = [i for i in range(pos + 1, pos + n - 1) if s[i] == 0]
                if gaps:
                    self.fail("%s: a gap of silence at sample %d" % (name, gaps[0]))
                start = self.tone_start(pos, n, hz, name)
                if start is not None and abs(start - pos) > 1:
                    self.fail("%s: starts at sample %d, %+d samples from its place" % (name, start, start - pos))
            pos += n
        # The sequence ends in silence exactly where its length says.
        if pieces[-1][0] != 0:
            end = next((i for i in range(pos - 2, len(s)) if s[i] == 0), len(s))
            if abs(end - pos) > 1:
                self.fail("%s: sound ends at sample %d, %+d samples from %d" % (label, end, end - pos, pos))
            pos = end
        print("%s: %d pieces from sample %d (%.1f ms) to %d" % (label, len(pieces), first,
                                                                first * 1000 / self.rate, pos))
        return pos


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    samples = load(argv[1])
    checker = Checker(samples, int(argv[2]))
    cursor = 0
    for i, seq in enumerate(argv[3:]):
        cursor = checker.sequence(cursor, parse(seq), "sequence %d" % (i + 1))
    for f in checker.failures:
        print("FAIL " + f)
    return 1 if checker.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
