"""Checks of the written sound files, read back from disk: what the game's
players need and what makes the sounds usable. Each check returns a list of
faults; an empty list means the file is sound."""

import configparser
import math
import os
import struct
import wave

from smf import DRUM_CHANNEL, parse_file


def check_effect(path):
    faults = []
    with wave.open(path, "rb") as effect:
        if effect.getcomptype() != "NONE":
            return ["%s: not PCM" % path]
        if effect.getsampwidth() != 2 or effect.getframerate() != 22050:
            faults.append("%s: wanted 16-bit 22050 Hz" % path)
        channels = effect.getnchannels()
        frames = effect.getnframes()
        raw = effect.readframes(frames)
    samples = struct.unpack("<%dh" % (len(raw) // 2), raw)
    seconds = frames / 22050
    if not 1.0 <= seconds <= 1.5:
        faults.append("%s: lasts %.2f s" % (path, seconds))
    peak = max(abs(s) for s in samples)
    if peak >= 32767:
        faults.append("%s: clipped" % path)
    head = samples[: int(0.3 * 22050) * channels]
    rms = math.sqrt(sum(s * s for s in head) / len(head))
    if rms < 0.1 * 32767:
        faults.append("%s: the first 0.3 s are too quiet (rms %d)" % (path, rms))
    if max(abs(s) for s in samples[-64 * channels:]) > 0.01 * 32767:
        faults.append("%s: does not fade out" % path)
    return faults


def check_music(path, seamless):
    """Every piece: format 0 or 1, a tempo, programs set before the notes of
    each channel, every note released, every track ending together on a bar
    line of 4/4, and no part at one velocity throughout. seamless: also no
    silence at either end of the loop."""
    with open(path, "rb") as f:
        parsed = parse_file(f.read())
    faults = []
    if parsed.format not in (0, 1):
        faults.append("%s: format %d" % (path, parsed.format))
    events = parsed.events()
    if not any(status == 0xFF and data[0] == 0x51 for _, status, data in events):
        faults.append("%s: no tempo" % path)

    ends = parsed.end_ticks()
    end = max(ends)
    bar = 4 * parsed.division
    if len(set(ends)) != 1:
        faults.append("%s: tracks end at different ticks %s" % (path, sorted(set(ends))))
    if end == 0 or end % bar:
        faults.append("%s: length %d ticks is not a whole number of bars" % (path, end))

    programmed = set()
    velocities = {}
    sounding = {}
    first_on = None
    last_off = 0
    notes = 0
    for tick, status, data in events:
        kind, channel = status & 0xF0, status & 0x0F
        if status == 0xFF or status in (0xF0, 0xF7):
            continue
        if kind == 0xC0:
            programmed.add(channel)
        elif kind == 0x90 and data[1] > 0:
            if channel != DRUM_CHANNEL and channel not in programmed:
                faults.append("%s: channel %d plays before its program is set" % (path, channel))
                programmed.add(channel)
            velocities.setdefault(channel, []).append(data[1])
            sounding[(channel, data[0])] = sounding.get((channel, data[0]), 0) + 1
            first_on = tick if first_on is None else first_on
            notes += 1
        elif kind == 0x80 or kind == 0x90:
            key = (channel, data[0])
            if not sounding.get(key):
                faults.append("%s: release of a silent note %s at %d" % (path, key, tick))
            else:
                sounding[key] -= 1
            last_off = max(last_off, tick)
    for channel, heard in sorted(velocities.items()):
        # A part played at one velocity throughout sounds mechanical.
        if channel != DRUM_CHANNEL and len(heard) > 1 and len(set(heard)) == 1:
            faults.append("%s: channel %d plays every note at the same velocity" % (path, channel))
    if any(sounding.values()):
        faults.append("%s: notes never released" % path)
    if notes == 0:
        faults.append("%s: no notes" % path)
    elif seamless and (first_on != 0 or last_off != end):
        faults.append("%s: the loop has silence: first note at %d, last release at %d of %d"
                      % (path, first_on, last_off, end))
    return faults


def check_config(path):
    """The configuration names the effect and the four pieces, and every
    name leads to a file beside it, as the game forms the paths."""
    config = configparser.ConfigParser()
    config.optionxform = str  # key names are case-sensitive to the reader's eye
    if not config.read(path, encoding="ascii"):
        return ["%s: cannot be read" % path]
    faults = []
    if config.get("Mode", "SoundStyle", fallback=None) != "1":
        faults.append("%s: SoundStyle is not 1" % path)
    folder = os.path.dirname(path)
    wanted = [("Effect", "SE_00", ".wav")] + [("Music", "BGM_%02d" % i, ".mid") for i in range(4)]
    for section, key, extension in wanted:
        name = config.get(section, key, fallback=None)
        if name is None:
            faults.append("%s: no %s in [%s]" % (path, key, section))
        elif not os.path.isfile(os.path.join(folder, name + extension)):
            faults.append("%s: %s names %s%s, which is missing" % (path, key, name, extension))
    return faults


# What a player hears over a long session, rendered as the game renders.
LOUDNESS_SPREAD_DB = 2.0  # the pieces' RMS may differ by no more than this
QUIETEST_DB = -35.0  # no second of any piece quieter: a loop with a lull sounds broken
SEAM_DB = 3.0  # level step across the loop's join
EFFECT_ABOVE_MUSIC_DB = (1.0, 7.0)  # the blast over the in-game piece: heard, not startling


def check_levels(effect, pieces, shortest, game_piece):
    """effect: Figures of the effect; pieces: name -> Figures of each piece
    looped; shortest: name -> seconds a piece must run before it repeats;
    game_piece: the name of the piece played during a game."""
    faults = []
    for name, figures in pieces.items():
        if figures.seconds < shortest.get(name, 0):
            faults.append("%s: repeats after %.1f s, wanted at least %d s" % (name, figures.seconds, shortest[name]))
        if figures.quietest_db < QUIETEST_DB:
            faults.append("%s: a second at %.1f dBFS, quieter than %d" % (name, figures.quietest_db, QUIETEST_DB))
        if abs(figures.seam_db) > SEAM_DB:
            faults.append("%s: the loop's join jumps %+.1f dB" % (name, figures.seam_db))
    if pieces:
        loudest = max(pieces, key=lambda n: pieces[n].rms_db)
        quietest = min(pieces, key=lambda n: pieces[n].rms_db)
        spread = pieces[loudest].rms_db - pieces[quietest].rms_db
        if spread > LOUDNESS_SPREAD_DB:
            faults.append("%s is %.1f dB louder than %s" % (loudest, spread, quietest))
    if game_piece in pieces:
        above = effect.rms_db - pieces[game_piece].rms_db
        low, high = EFFECT_ABOVE_MUSIC_DB
        if above < low:
            faults.append("the effect is %.1f dB against %s: too quiet to be heard over it" % (above, game_piece))
        elif above > high:
            faults.append("the effect is %.1f dB above %s: too loud, it startles" % (above, game_piece))
    return faults
