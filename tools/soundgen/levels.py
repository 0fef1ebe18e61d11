"""Levels of the sounds as the player hears them: each piece is rendered
through the SoundFont and gain the game uses, played twice end to end so the
second pass carries the notes still ringing from the first, as the game's
loop does; the figures are taken from that second pass."""

import math
import os
import shutil
import struct
import subprocess
import tempfile
import wave

import smf

RATE = 22050
GAIN = 0.6  # the game's synth.gain
SOUND_FONTS = ["/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"]
WINDOW = 1.0  # seconds: long enough to span a beat, short enough to find a lull
SILENCE_DB = -120.0


def decibels(rms):
    return 20.0 * math.log10(rms) if rms > 0 else SILENCE_DB


def rms_of(samples):
    """Full scale is 1.0."""
    if not samples:
        return 0.0
    return math.sqrt(sum(s * s for s in samples) / len(samples)) / 32768.0


def sound_font():
    """The game's choice: the system's default General MIDI font, else TimGM6mb."""
    for path in SOUND_FONTS:
        if os.path.exists(path):
            return path
    return None


def read_wave(path):
    """Samples interleaved, channel count."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError("%s: not 16-bit" % path)
        frames = w.readframes(w.getnframes())
        return struct.unpack("<%dh" % (len(frames) // 2), frames), w.getnchannels()


def render_loop(midi_path):
    """The piece looped once: (samples of the second pass, channels, samples
    of the last second of the first pass). Raises RuntimeError when no
    renderer or SoundFont is at hand, since a level cannot be guessed."""
    program = shutil.which("fluidsynth")
    font = sound_font()
    if program is None or font is None:
        raise RuntimeError("cannot render %s: needs the fluidsynth program and a General MIDI SoundFont"
                           % midi_path)
    with open(midi_path, "rb") as f:
        parsed = smf.parse_file(f.read())
    seconds = smf.seconds_at(parsed, max(parsed.end_ticks()))
    with tempfile.TemporaryDirectory() as folder:
        doubled = os.path.join(folder, "twice.mid")
        rendered = os.path.join(folder, "twice.wav")
        with open(doubled, "wb") as f:
            f.write(smf.encode_parsed(parsed, 2))
        # A home of its own, so no user's fluidsynth configuration changes the figures.
        home = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=folder, XDG_DATA_HOME=folder)
        subprocess.run([program, "-n", "-i", "-q", "-g", str(GAIN), "-r", str(RATE), "-O", "s16", "-T", "wav",
                        "-F", rendered, font, doubled],
                       check=True, env=home, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        samples, channels = read_wave(rendered)
    loop = round(seconds * RATE) * channels
    second = RATE * channels
    padded = list(samples[:2 * loop]) + [0] * max(0, 2 * loop - len(samples))
    return padded[loop:], channels, padded[loop - second:loop]


class Figures:
    """What the checks and the closing report need of one sound."""

    def __init__(self, samples, channels, before_loop=None):
        self.seconds = len(samples) / channels / RATE
        self.rms_db = decibels(rms_of(samples))
        self.peak = max((abs(s) for s in samples), default=0) / 32768.0
        window = int(WINDOW * RATE) * channels
        hop = window // 2
        lulls = [decibels(rms_of(samples[i:i + window])) for i in range(0, len(samples) - window + 1, hop)]
        self.quietest_db = min(lulls, default=self.rms_db)
        # The join heard at each turn of the loop: the second before it
        # against the second after it.
        self.seam_db = None
        if before_loop is not None:
            self.seam_db = decibels(rms_of(samples[:window])) - decibels(rms_of(before_loop))

    def __str__(self):
        text = "%.1f s, RMS %.1f dBFS, peak %.2f, quietest second %.1f dBFS" % (
            self.seconds, self.rms_db, self.peak, self.quietest_db)
        if self.seam_db is not None:
            text += ", seam %+.1f dB" % self.seam_db
        return text


def piece_figures(midi_path):
    samples, channels, before = render_loop(midi_path)
    return Figures(samples, channels, before)


def effect_figures(wav_path):
    samples, channels = read_wave(wav_path)
    return Figures(samples, channels)
