"""The beeps in SDL's disk audio output, each with its time and name.

SDL's disk driver writes the mixed stream with no header, in the format the program opened the
device with: signed 16-bit little-endian, two interleaved channels, 22050 frames a second. The
mixer adds every playing sample into that stream unchanged (full volume, mono copied to both
channels), so the stream can be taken apart again: wherever it holds more than the beeps found
so far explain, a new beep starts, and the recorded sample that matches the rest is its name.

The program opens its sound device for the first beep and closes it after three quiet seconds;
each opening starts the file anew, so it holds the output since the last quiet spell.
"""

import array
import os
import sys
import time
import wave

RATE = 22050
CHANNELS = 2
SAMPLE_NAMES = ("Gameover", "Got", "Miss", "Start", "Moveup", "Movedown")

# How many frames of a sample are compared to name it, and how close they must be.
MATCH_FRAMES = 256
MATCH_ERROR = 24  # mean absolute difference per frame


class Beep:
    def __init__(self, name, frame):
        self.name = name
        self.frame = frame

    @property
    def ms(self):
        return self.frame * 1000.0 / RATE

    def __repr__(self):
        return f"{self.name}@{self.ms:.0f}ms"


def load_samples(sound_dir):
    samples = {}
    for name in SAMPLE_NAMES:
        path = os.path.join(sound_dir, name + ".wav")
        with wave.open(path) as w:
            if w.getsampwidth() != 2 or w.getframerate() != RATE:
                raise ValueError(f"{path}: not 16-bit at {RATE} Hz")
            data = array.array("h", w.readframes(w.getnframes()))
            if sys.byteorder != "little":
                data.byteswap()
            data = data[::w.getnchannels()]
        first = next((i for i, v in enumerate(data) if v != 0), None)
        if first is not None:
            samples[name] = (data, first)
    return samples


def read_stream(path):
    """The left channel of the disk output, and the number of frames in the file."""
    data = array.array("h")
    with open(path, "rb") as f:
        raw = f.read()
    raw = raw[:len(raw) - len(raw) % (2 * CHANNELS)]
    data.frombytes(raw)
    if sys.byteorder != "little":
        data.byteswap()
    return data[0::CHANNELS], data[1::CHANNELS]


def find_beeps(path, sound_dir):
    """Every beep in the output file, in order: [Beep]. A stretch the recorded samples do not
    explain is reported as a beep named '?'."""
    samples = load_samples(sound_dir)
    left, _ = read_stream(path)
    n = len(left)
    active = []  # (data, start)
    beeps = []
    t = 0
    while t < n:
        value = left[t]
        if not active and value == 0:
            t += 1
            continue
        expected = 0
        still = []
        for data, start in active:
            k = t - start
            if k < len(data):
                expected += data[k]
                still.append((data, start))
        active = still
        expected = max(-32768, min(32767, expected))
        if abs(value - expected) <= 2:
            t += 1
            continue
        match = _name(left, t, active, samples)
        if match is None:
            beeps.append(Beep("?", t))
            t += 512
            active = []
            continue
        name, start = match
        beeps.append(Beep(name, start))
        active.append((samples[name][0], start))
        t += 1
    return beeps


def _name(left, t, active, samples):
    best = None
    for name, (data, first) in samples.items():
        start = t - first
        if start < 0:
            continue
        error = 0
        frames = min(MATCH_FRAMES, len(data) - first, len(left) - t)
        if frames <= 0:
            continue
        for i in range(frames):
            k = t + i
            expected = data[first + i]
            for other, other_start in active:
                j = k - other_start
                if j < len(other):
                    expected += other[j]
            expected = max(-32768, min(32767, expected))
            error += abs(left[k] - expected)
        error /= frames
        if error <= MATCH_ERROR and (best is None or error < best[0]):
            best = (error, name, start)
    return None if best is None else (best[1], best[2])


def stream_seconds(path):
    return os.path.getsize(path) / (2 * CHANNELS * RATE)


class FileClock:
    """How fast SDL's disk output runs against the wall clock. The disk writer paces itself by
    sleeping a buffer's time after each write, so on a busy machine it oversleeps and its file
    runs slow, by several percent under a parallel build. Sampled while the device plays, the
    rate turns a gap of the wall clock into the gap the file shows."""

    def __init__(self):
        self.samples = []  # (wall seconds, file seconds)

    def sample(self, path):
        if not path or not os.path.exists(path):
            return
        now, seconds = time.monotonic(), stream_seconds(path)
        if self.samples and seconds < self.samples[-1][1]:
            self.samples = []  # the device was opened again: a new file
        self.samples.append((now, seconds))

    def rate(self):
        """File seconds per wall second (a least-squares line through the samples); 1 when
        fewer than ten seconds were sampled."""
        if len(self.samples) < 2 or self.samples[-1][0] - self.samples[0][0] < 10:
            return 1.0
        n = len(self.samples)
        mean_t = sum(t for t, _ in self.samples) / n
        mean_f = sum(f for _, f in self.samples) / n
        num = sum((t - mean_t) * (f - mean_f) for t, f in self.samples)
        den = sum((t - mean_t) ** 2 for t, _ in self.samples)
        return num / den
