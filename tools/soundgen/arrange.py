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


class Part:
    def __init__(self, piece, name, channel, program, volume, pan, reverb):
        self.piece = piece
        self.channel = channel
        self.track = Track(name)
        if channel != DRUM_CHANNEL:
            self.track.message(0, 0xC0 | channel, program)
        for controller, value in ((7, volume), (10, pan), (91, reverb)):
            self.track.message(0, 0xB0 | channel, controller, value)

    def play(self, beat, beats, note, velocity):
        piece = self.piece
        start = round(beat * piece.division)
        length = round(beats * piece.division)
        if start + length > piece.end_tick():
            raise ValueError("note past the end of the piece at beat %s" % beat)
        self.track.note(start, length, self.channel, note, velocity)

    def melody(self, bar, text, velocity, transpose=0):
        """Tokens 'A4:1.5' (pitch and beats; the beats may be left out to
        repeat the last length), 'r:2' rests, '|' a bar line, which must
        fall on a bar boundary so that a slip in the text is caught."""
        beat = bar * self.piece.beats_per_bar
        length = 1.0
        for token in text.split():
            if token == "|":
                if beat % self.piece.beats_per_bar:
                    raise ValueError("bar line at beat %s is not on a bar" % beat)
                continue
            name, _, beats = token.partition(":")
            if beats:
                length = float(beats)
            if name != "r":
                # Slightly shorter than written, so repeated notes are heard apart.
                self.play(beat, length * 0.92, pitch(name) + transpose, velocity)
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
    def __init__(self, name, tempo_bpm, bars, beats_per_bar=4, division=480):
        self.name = name
        self.bars = bars
        self.beats_per_bar = beats_per_bar
        self.division = division
        self.conductor = Track(name)
        self.conductor.meta(0, 0x51, round(60_000_000 / tempo_bpm).to_bytes(3, "big"))
        self.conductor.meta(0, 0x58, bytes([beats_per_bar, 2, 24, 8]))
        self.parts = []

    def end_tick(self):
        return self.bars * self.beats_per_bar * self.division

    def part(self, name, channel, program, volume=100, pan=64, reverb=40):
        part = Part(self, name, channel, program, volume, pan, reverb)
        self.parts.append(part)
        return part

    def encode(self):
        return encode_file([self.conductor] + [p.track for p in self.parts], self.division, self.end_tick())
