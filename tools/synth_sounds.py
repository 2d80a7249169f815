#!/usr/bin/env python3
"""Synthesises the game's sound effects into content/Sounds as 16-bit mono WAV files.

Every sound is made here from oscillators, noise and envelopes, so the files are this project's
own work. Run it again after changing a recipe: python3 tools/synth_sounds.py
"""
import math
import os
import random
import struct
import wave

import generated  # noqa: E402  (tools/generated.py: the notes beside generated content)

RATE = 22050
OUT = os.path.join(os.path.dirname(__file__), "..", "content", "Sounds")


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 0.9 / peak
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * gain)) * 32767))
                               for s in samples))
    generated.record(path)


def env(t, attack, decay_len, total):
    if t < attack:
        return t / attack
    return max(0.0, 1.0 - (t - attack) / max(1e-6, decay_len)) if t < total else 0.0


def exp_decay(t, rate):
    return math.exp(-t * rate)


def lowpass(samples, alpha):
    out, y = [], 0.0
    for s in samples:
        y += alpha * (s - y)
        out.append(y)
    return out


def noise(n, rng):
    return [rng.uniform(-1, 1) for _ in range(n)]


def sine_sweep(duration, f0, f1, decay):
    n = int(duration * RATE)
    phase, out = 0.0, []
    for i in range(n):
        t = i / RATE
        f = f0 + (f1 - f0) * (t / duration)
        phase += 2 * math.pi * f / RATE
        out.append(math.sin(phase) * exp_decay(t, decay))
    return out


def click():
    return [math.sin(2 * math.pi * 1800 * i / RATE) * exp_decay(i / RATE, 90) for i in range(int(0.05 * RATE))]


def purchase():
    out = []
    for k, f in enumerate([880, 1175, 1568]):
        seg = [math.sin(2 * math.pi * f * i / RATE) * exp_decay(i / RATE, 9) for i in range(int(0.12 * RATE))]
        out += seg
    return out + [0.0] * int(0.05 * RATE)


def no_money():
    out = []
    for f in [330, 247]:
        out += [(1 if math.sin(2 * math.pi * f * i / RATE) > 0 else -1) * 0.5 * exp_decay(i / RATE, 6)
                for i in range(int(0.14 * RATE))]
    return lowpass(out, 0.3)


def crash(rng, length, thump):
    n = int(length * RATE)
    body = lowpass(noise(n, rng), 0.25)
    out = []
    for i in range(n):
        t = i / RATE
        rattle = 1.0 + 0.6 * math.sin(2 * math.pi * 23 * t)
        boom = math.sin(2 * math.pi * (thump - 40 * t) * t) * exp_decay(t, 7)
        out.append(body[i] * exp_decay(t, 5) * rattle + boom)
    return out


def slowmotion(down):
    n = int(0.9 * RATE)
    phase, out = 0.0, []
    for i in range(n):
        t = i / RATE
        u = t / 0.9
        f = (420 - 300 * u) if down else (120 + 300 * u)
        phase += 2 * math.pi * f / RATE
        wob = 1 + 0.3 * math.sin(2 * math.pi * 6 * t)
        out.append((math.sin(phase) + 0.4 * math.sin(2 * phase)) * wob * math.sin(math.pi * u))
    return out


def bone_crack(rng):
    n = int(0.25 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        snap = rng.uniform(-1, 1) * exp_decay(t, 60)
        creak = math.sin(2 * math.pi * 170 * t) * exp_decay(t, 25) * 0.5
        out.append(snap + creak)
    return out


def impact(rng, pitch, length):
    n = int(length * RATE)
    dull = lowpass(noise(n, rng), 0.12)
    return [dull[i] * exp_decay(i / RATE, 14) + math.sin(2 * math.pi * pitch * i / RATE) * exp_decay(i / RATE, 20)
            for i in range(n)]


def scream(rng, base, length):
    """A voiced 'aaah': a pitch-gliding pulse train through two vowel formants."""
    n = int(length * RATE)
    out, phase = [], 0.0
    f1, f2 = 800.0, 1200.0
    y1 = y2 = z1 = z2 = 0.0

    def resonator(x, f, bw, s1, s2):
        r = math.exp(-math.pi * bw / RATE)
        c = 2 * r * math.cos(2 * math.pi * f / RATE)
        y = x + c * s1 - r * r * s2
        return y, y, s1

    for i in range(n):
        t = i / RATE
        u = t / length
        f0 = base * (1.0 + 0.35 * math.sin(math.pi * u)) * (1 + 0.02 * math.sin(2 * math.pi * 5.5 * t))
        phase += f0 / RATE
        src = 1.0 if (phase % 1.0) < 0.08 else 0.0
        src += rng.uniform(-0.05, 0.05)
        a, y1, y2 = resonator(src, f1, 90, y1, y2)
        b, z1, z2 = resonator(src, f2, 120, z1, z2)
        amp = min(1.0, t / 0.05) * min(1.0, (length - t) / 0.15)
        out.append((a + 0.6 * b) * amp)
    return out


def swoosh(rng):
    n = int(0.35 * RATE)
    src = noise(n, rng)
    out, y = [], 0.0
    for i in range(n):
        u = i / n
        alpha = 0.05 + 0.4 * math.sin(math.pi * u)
        y += alpha * (src[i] - y)
        out.append(y * math.sin(math.pi * u))
    return out


def explosion(rng):
    n = int(1.4 * RATE)
    rumble = lowpass(noise(n, rng), 0.06)
    crackle = noise(n, rng)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(rumble[i] * 3 * exp_decay(t, 2.5) + crackle[i] * 0.4 * exp_decay(t, 12)
                   + math.sin(2 * math.pi * (60 - 20 * t) * t) * exp_decay(t, 3))
    return out


def ignite(rng):
    n = int(0.6 * RATE)
    src = noise(n, rng)
    out, y = [], 0.0
    for i in range(n):
        t = i / RATE
        alpha = 0.1 + 0.5 * min(1.0, t / 0.2)
        y += alpha * (src[i] - y)
        out.append(y * min(1.0, t / 0.05) * exp_decay(max(0.0, t - 0.2), 5))
    return out


def engine_loop(base, harmonics, length=1.0):
    """A seamless engine hum: whole numbers of cycles of each partial fit the loop."""
    n = int(length * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        s = 0.0
        for k, amp in enumerate(harmonics, start=1):
            f = round(base * k * length) / length
            s += amp * math.sin(2 * math.pi * f * t)
        firing = round(base / 2 * length) / length
        s *= 0.7 + 0.3 * math.sin(2 * math.pi * firing * t)
        out.append(s)
    return out


def music():
    """A short looping bass and arpeggio figure."""
    n = int(8.0 * RATE)
    notes = [110, 131, 147, 165, 147, 131, 110, 98]
    out = []
    for i in range(n):
        t = i / RATE
        beat = int(t * 2) % len(notes)
        f = notes[beat]
        local = (t * 2) % 1.0
        s = 0.5 * math.sin(2 * math.pi * f * t) * exp_decay(local, 3)
        s += 0.2 * math.sin(2 * math.pi * f * 4 * t) * exp_decay((t * 8) % 1.0, 8)
        out.append(s)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(2026)
    write("click", click())
    write("purchase", purchase())
    write("no-money", no_money())
    write("crash", crash(rng, 1.1, 90))
    write("crash-1", crash(rng, 0.9, 120))
    write("SlowmotionIn", slowmotion(True))
    write("SlowmotionOut", slowmotion(False))
    write("bone-crack", bone_crack(rng))
    for name, pitch, length in [("impact_1", 140, 0.3), ("impact_3", 110, 0.35),
                                ("impact_4", 170, 0.25), ("impact_5", 95, 0.4)]:
        write(name, impact(rng, pitch, length))
    for name, base, length in [("scream_0", 260, 1.1), ("scream_2", 310, 0.9), ("scream_3", 220, 1.3)]:
        write(name, scream(rng, base, length))
    write("swoosh", swoosh(rng))
    write("explosion", explosion(rng))
    write("ignite", ignite(rng))
    # Engine loops live apart: the effects library loads only the files directly in Sounds/.
    os.makedirs(os.path.join(OUT, "Engines"), exist_ok=True)
    write("Engines/bike", engine_loop(70, [1.0, 0.5, 0.3, 0.2, 0.1]))
    write("Engines/car", engine_loop(45, [1.0, 0.7, 0.4, 0.2]))
    write("Engines/cart", engine_loop(30, [1.0, 0.3, 0.1]))
    write("Engines/rocket", engine_loop(55, [0.6, 0.5, 0.5, 0.4, 0.4, 0.3]))
    # The monster truck's big-block rumble, the dragster's high supercharged whine.
    write("Engines/monster", engine_loop(24, [1.0, 0.9, 0.6, 0.5, 0.3, 0.2, 0.1]))
    write("Engines/dragster", engine_loop(95, [0.8, 0.3, 0.5, 0.2, 0.3]))
    write("background-music", music())


if __name__ == "__main__":
    main()
