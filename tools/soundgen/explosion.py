"""The explosion effect: a low thump, a burst of noise whose brightness
falls away, and a rumble that outlasts both, mixed and normalised."""

import math
import random
import struct
import wave

RATE = 22050
SECONDS = 1.3
PEAK = 0.22  # 12 dB under full scale: a few dB over the music in the mix


class LowPass:
    """One-pole low-pass filter whose cut-off may change every sample."""

    def __init__(self):
        self.state = 0.0

    def __call__(self, sample, cutoff):
        self.state += (1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)) * (sample - self.state)
        return self.state


def envelope(t, attack, decay):
    """Fast linear attack, exponential decay."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def synthesise(seed=1995):
    rng = random.Random(seed)
    count = int(RATE * SECONDS)
    burst_filters = [LowPass(), LowPass()]
    rumble_filters = [LowPass(), LowPass()]
    phase = 0.0
    brown = 0.0
    crackle = 0.0
    samples = []
    for n in range(count):
        t = n / RATE
        # Thump: a sine that drops from 120 Hz to 38 Hz in a fraction of a second.
        frequency = 38.0 + 82.0 * math.exp(-t / 0.09)
        phase += 2.0 * math.pi * frequency / RATE
        thump = math.sin(phase) * envelope(t, 0.003, 0.22)

        # Burst: white noise through a filter that closes from 6 kHz to 250 Hz.
        noise = rng.uniform(-1.0, 1.0)
        cutoff = 250.0 + 5750.0 * math.exp(-t / 0.12)
        burst = noise
        for f in burst_filters:
            burst = f(burst, cutoff)
        burst *= envelope(t, 0.002, 0.18) * 2.2

        # Rumble: brown noise kept under 140 Hz, slowly dying, unsteady.
        brown = 0.985 * brown + 0.15 * rng.uniform(-1.0, 1.0)
        rumble = brown
        for f in rumble_filters:
            rumble = f(rumble, 140.0)
        wobble = 0.75 + 0.25 * math.sin(2.0 * math.pi * 7.0 * t + 1.3 * math.sin(2.0 * math.pi * 3.1 * t))
        rumble *= envelope(t, 0.02, 0.42) * wobble * 3.0

        # Crackle: sparse clicks of debris, dying with the burst.
        if rng.random() < 0.004:
            crackle = rng.uniform(-0.6, 0.6) * envelope(t, 0.01, 0.15)
        crackle *= 0.82

        samples.append(thump * 0.9 + burst + rumble + crackle)

    # Soft saturation gives the hit its weight; the tail fades to silence.
    samples = [math.tanh(1.6 * s) for s in samples]
    fade = int(0.12 * RATE)
    for i in range(fade):
        samples[count - fade + i] *= 1.0 - (i + 1) / fade
    peak = max(abs(s) for s in samples)
    return [s * PEAK / peak for s in samples]


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", round(s * 32767)) for s in samples))
