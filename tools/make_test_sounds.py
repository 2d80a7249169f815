#!/usr/bin/env python3
"""Writes the small synthesised sounds the audio tests play into content/Sounds/Test/.

Standard library only. The sounds are generated here from sine waves, so they are this
project's own work. Run from anywhere: python3 tools/make_test_sounds.py
"""

import math
import pathlib
import struct
import wave

import generated  # noqa: E402  (tools/generated.py: the notes beside generated content)

RATE = 22050
OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "Sounds" / "Test"


def envelope(i, count, fade):
    """A short linear fade in and out, so the sounds start and end without a click."""
    return min(1.0, i / fade, (count - 1 - i) / fade) if fade > 0 else 1.0


def write(name, channels, seconds, sample):
    count = int(RATE * seconds)
    frames = bytearray()
    for i in range(count):
        t = i / RATE
        gain = envelope(i, count, RATE * 0.005)
        for c in range(channels):
            value = max(-1.0, min(1.0, sample(t, c) * gain))
            frames += struct.pack("<h", int(value * 32767))
    with wave.open(str(OUT / name), "wb") as f:
        f.setnchannels(channels)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(bytes(frames))
    generated.record(str(OUT / name))


def chirp(t, _):
    # A sweep from 300 Hz to 1200 Hz over half a second: the phase integrates the frequency.
    start, end, length = 300.0, 1200.0, 0.5
    phase = 2 * math.pi * (start * t + (end - start) * t * t / (2 * length))
    return 0.5 * math.sin(phase)


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write("beep.wav", 1, 0.25, lambda t, _: 0.5 * math.sin(2 * math.pi * 880 * t))
    write("chirp.wav", 1, 0.5, chirp)
    # Stereo: a fifth apart on the two sides.
    write("hum.wav", 2, 1.0, lambda t, c: 0.3 * math.sin(2 * math.pi * (220 if c == 0 else 330) * t))


if __name__ == "__main__":
    main()
