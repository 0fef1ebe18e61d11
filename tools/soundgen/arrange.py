"""A small arranging vocabulary: pieces of whole bars, parts on General MIDI
instruments, melodies written as text, chords by name, drum grids."""

from smf import DRUM_CHANNEL, Track, encode_file

NOTE_OFFSETS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORD_QUALITIES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "7": (0, 4, 7, 10),
    "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11),
    "sus4": (0, 5, 7),
    "dim": (0, 3, 6),
}


def pitch_class(name):
    """'C', 'F#', 'Bb' -> 0..11."""
    value = NOTE_OFFSETS[name[0]]
    for accidental in name[1:]:
        value += 1 if accidental == "#" else -1
    return value % 12


def metric_weight(beat_in_bar):
    """The lean of a note by where it falls in a 4/4 bar."""
    if beat_in_bar == 0:
        return 6
    if beat_in_bar == 2:
        return 3
    return 0 if beat_in_bar == int(beat_in_bar) else -5


def pitch(name):
    """'C4' is middle C, 60; 'Bb3', 'F#5' likewise."""
    letters = name.rstrip("0123456789-")
    octave = int(name[len(letters):])
    return 12 * (octave + 1) + NOTE_OFFSETS[letters[0]] + sum(1 if a == "#" else -1 for a in letters[1:])


class Chord:
    """'Dm', 'A7', 'Gm7', 'C/E': pitch classes, root first, and the bass."""

    def __init__(self, symbol):
        body, _, bass = symbol.partition("/")
        root_len = 2 if len(body) > 1 and body[1] in "#b" else 1
        self.root = pitch_class(body[:root_len])
        self.tones = [(self.root + step) % 12 for step in CHORD_QUALITIES[body[root_len:]]]
        self.bass = pitch_class(bass) if bass else self.root

    def voiced(self, low):
        """Each chord tone once, in the octave starting at low, sorted."""
        return sorted(low + (tone - low) % 12 for tone in self.tones)


# Velocities of the dynamic marks a melody may carry.
DYNAMICS = {"pp": 44, "p": 56, "mp": 68, "mf": 80, "f": 92, "ff": 104}
# How much of its written length a note sounds: staccato, the default
# (slightly short, so repeated notes are heard apart) and tenuto.
STACCATO, DETACHED, TENUTO = 0.5, 0.92, 1.0
ACCENT = 14


def volume_for(volume, level_db):
    """A channel volume moved by level_db; General MIDI players take the
    volume controller as 40 log10(v / 127) dB."""
    return max(1, min(127, round(volume * 10 ** (level_db / 40))))


class Part:
    def __init__(self, piece, name, channel, program, volume, pan, reverb):
        self.piece = piece
        self.channel = channel
        self.track = Track(name)
        if channel != DRUM_CHANNEL:
            self.track.message(0, 0xC0 | channel, program)
        for controller, value in ((7, volume_for(volume, piece.level_db)), (10, pan), (91, reverb)):
            self.track.message(0, 0xB0 | channel, controller, value)

    def play(self, beat, beats, note, velocity):
        piece = self.piece
        start = round(beat * piece.division)
        length = round(beats * piece.division)
        if start + length > piece.end_tick():
            raise ValueError("note past the end of the piece at beat %s" % beat)
        velocity = max(1, min(127, round(velocity + piece.swell(beat))))
        self.track.note(start, length, self.channel, note, velocity)

    def melody(self, bar, text, velocity, transpose=0, articulation=DETACHED):
        """Tokens 'A4:1.5' (pitch and beats; the beats may be left out to
        repeat the last length), 'r:2' rests, '|' a bar line, which must
        fall on a bar boundary so that a slip in the text is caught.
        A note may end in '>' (accented), "'" (staccato) or '_' (held full);
        'p', 'mf', 'f' and the other marks set the velocity from there on.
        The line breathes on its own: strong beats lean, off-beats give way,
        long notes carry a little more."""
        beats_per_bar = self.piece.beats_per_bar
        beat = bar * beats_per_bar
        length = 1.0
        for token in text.split():
            if token == "|":
                if beat % beats_per_bar:
                    raise ValueError("bar line at beat %s is not on a bar" % beat)
                continue
            if token in DYNAMICS:
                velocity = DYNAMICS[token]
                continue
            marks = token[len(token.rstrip(">'_")):]
            name, _, beats = token[:len(token) - len(marks)].partition(":")
            if beats:
                length = float(beats)
            if name != "r":
                held = STACCATO if "'" in marks else TENUTO if "_" in marks else articulation
                weight = metric_weight(beat % beats_per_bar) + min(length, 2) * 2
                if ">" in marks:
                    weight += ACCENT
                self.play(beat, length * held, pitch(name) + transpose, velocity + weight)
            beat += length

    def chords(self, bar, symbols, beats, low, velocity):
        """One chord per `beats`, held for its whole length."""
        beat = bar * self.piece.beats_per_bar
        for symbol in symbols.split():
            for note in Chord(symbol).voiced(low):
                self.play(beat, beats, note, velocity)
            beat += beats

    def bass(self, bar, symbols, pattern, low, velocity):
        """pattern: per chord, (beat offset, beats, interval above the bass)."""
        beat = bar * self.piece.beats_per_bar
        for symbol in symbols.split():
            chord = Chord(symbol)
            root = low + (chord.bass - low) % 12
            for offset, beats, interval in pattern:
                self.play(beat + offset, beats, root + interval, velocity)
            beat += self.piece.beats_per_bar

    def arpeggio(self, bar, symbols, order, step, low, velocity):
        """Chord tones in the given order of indices, one every `step` beats,
        through each bar."""
        beat = bar * self.piece.beats_per_bar
        for symbol in symbols.split():
            tones = Chord(symbol).voiced(low)
            tones = tones + [t + 12 for t in tones]
            for i in range(round(self.piece.beats_per_bar / step)):
                accent = 10 if i * step % 1 == 0 else 0
                self.play(beat + i * step, step * 0.9, tones[order[i % len(order)]], velocity + accent)
            beat += self.piece.beats_per_bar

    def drums(self, bar, bars, grid, velocity):
        """grid: General MIDI drum note -> sixteen steps a bar ('x' loud,
        'o' soft, '.' nothing)."""
        step = self.piece.beats_per_bar / 16
        for b in range(bar, bar + bars):
            for note, steps in grid.items():
                for i, mark in enumerate(steps.replace(" ", "")):
                    if mark != ".":
                        self.play(b * self.piece.beats_per_bar + i * step, step,
                                  note, velocity if mark == "x" else velocity * 2 // 3)


class Piece:
    """level_db moves every part's volume, so the pieces can be matched in
    loudness without rewriting their balance."""

    def __init__(self, name, tempo_bpm, bars, beats_per_bar=4, division=480, level_db=0.0):
        self.name = name
        self.bars = bars
        self.beats_per_bar = beats_per_bar
        self.division = division
        self.level_db = level_db
        self.hairpins = []
        self.conductor = Track(name)
        self.conductor.meta(0, 0x51, round(60_000_000 / tempo_bpm).to_bytes(3, "big"))
        self.conductor.meta(0, 0x58, bytes([beats_per_bar, 2, 24, 8]))
        self.parts = []

    def dynamics(self, *points):
        """(bar, velocity offset) points; between them every part's velocity
        moves in a straight line, so whole sections swell and fall back.
        Set before the parts play: it shapes the notes as they are written."""
        self.hairpins = sorted(points)

    def swell(self, beat):
        if not self.hairpins:
            return 0
        bar = beat / self.beats_per_bar
        before = [p for p in self.hairpins if p[0] <= bar]
        after = [p for p in self.hairpins if p[0] > bar]
        if not before:
            return after[0][1]
        if not after:
            return before[-1][1]
        (b0, v0), (b1, v1) = before[-1], after[0]
        return v0 + (v1 - v0) * (bar - b0) / (b1 - b0)

    def end_tick(self):
        return self.bars * self.beats_per_bar * self.division

    def part(self, name, channel, program, volume=100, pan=64, reverb=40):
        part = Part(self, name, channel, program, volume, pan, reverb)
        self.parts.append(part)
        return part

    def encode(self):
        return encode_file([self.conductor] + [p.track for p in self.parts], self.division, self.end_tick())
