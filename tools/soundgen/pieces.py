"""The game's four pieces of music. Each is a whole number of 4/4 bars and
every part ends on the last bar line, because the game loops every piece
over its whole length."""

from arrange import Piece
from smf import DRUM_CHANNEL

# General MIDI programs (zero-based) and drum notes.
ELECTRIC_PIANO, CELLO, CONTRABASS, FINGER_BASS = 4, 42, 43, 33
PIZZICATO, TIMPANI, STRINGS, SLOW_STRINGS = 45, 47, 48, 49
TRUMPET, TUBA, BRASS, OBOE, CLARINET, FLUTE, WARM_PAD = 56, 58, 61, 68, 71, 73, 89
KICK, SIDE_STICK, SNARE, CLOSED_HAT, OPEN_HAT, CRASH = 36, 37, 38, 42, 46, 49

EIGHTH_PULSE = [(i * 0.5, 0.45, interval) for i, interval in enumerate((0, 0, 12, 0, 0, 7, 12, 7))]


def in_game():
    """Steady and tense: a pulsing D minor ostinato under a clarinet line,
    sixteen bars ending on the dominant so the loop falls back into bar one."""
    piece = Piece("In game", 132, 16)
    progression = "Dm Dm Bb Bb Gm Gm A A7 Dm Dm Bb C Gm Eb A A"
    piece.part("Clarinet", 0, CLARINET, volume=96, pan=70).melody(0, """
        r:2 A4:1 D5:1 | C5:1.5 A4:0.5 F4:2 | r:1 F4:1 G4:1 A4:1 | Bb4:1.5 A4:0.5 G4:2 |
        r:1 G4:1 Bb4:1 D5:1 | C5:1.5 Bb4:0.5 A4:1 G4:1 | A4:1.5 G4:0.5 F4:1 E4:1 |
        C#5:1.5 D5:0.5 E5:2 | F5:1.5 E5:0.5 D5:1 A4:1 | D5:2 r:1 A4:0.5 Bb4:0.5 |
        D5:1 C5:1 Bb4:1 F4:1 | G4:1 C5:1 E5:1.5 D5:0.5 | D5:1.5 Bb4:0.5 G4:2 |
        G4:1 Bb4:1 Eb5:1.5 D5:0.5 | C#5:2 E5:1 D5:0.5 C#5:0.5 | A4:3 r:1 |""", 92)
    piece.part("Pizzicato", 1, PIZZICATO, volume=80, pan=40).arpeggio(
        0, progression, [0, 2, 1, 2, 3, 2, 1, 2], 0.5, 50, 62)
    piece.part("Strings", 2, SLOW_STRINGS, volume=70, pan=88).chords(0, progression, 4, 57, 56)
    piece.part("Bass", 3, FINGER_BASS, volume=100).bass(0, progression, EIGHTH_PULSE, 38, 84)
    drums = piece.part("Drums", DRUM_CHANNEL, 0, volume=78)
    drums.drums(0, 15, {CLOSED_HAT: "x.o. x.o. x.o. x.o.",
                        KICK: "x... .... x... ..o.",
                        SIDE_STICK: ".... x... .... x..."}, 72)
    drums.drums(15, 1, {CLOSED_HAT: "x.o. x.o. x.o. x...",
                        OPEN_HAT: ".... .... .... ..x.",
                        KICK: "x... .... x... x.x.",
                        SNARE: ".... x... .... x.o."}, 72)
    return piece


def cleared():
    """A bright C major fanfare on trumpets over brass and timpani."""
    piece = Piece("Cleared", 126, 8)
    progression = "C F G C Am F G7 C"
    piece.part("Trumpet", 0, TRUMPET, volume=104, pan=60).melody(0, """
        G4:0.5 C5:0.5 E5:0.5 G5:0.5 C6:1.5 G5:0.5 | A5:1 F5:0.5 A5:0.5 C6:2 |
        B5:1 G5:0.5 B5:0.5 D6:1 B5:1 | C6:3 r:1 |
        E5:0.5 E5:0.5 A5:1 G5:0.5 E5:0.5 C5:1 | F5:1 A5:1 C6:1 A5:1 |
        G5:1 F5:0.5 E5:0.5 D5:1 B4:1 | C5:3 r:1 |""", 104)
    piece.part("Brass", 1, BRASS, volume=84, pan=44).chords(0, progression, 4, 55, 78)
    piece.part("Strings", 2, STRINGS, volume=72, pan=84).arpeggio(
        0, progression, [0, 1, 2, 3, 4, 3, 2, 1], 0.5, 67, 58)
    piece.part("Tuba", 3, TUBA, volume=90).bass(0, progression, [(0, 1.8, 0), (2, 1.8, 7)], 36, 84)
    piece.part("Timpani", 4, TIMPANI, volume=96).bass(0, progression, [(0, 1, 0), (3, 0.5, 0), (3.5, 0.5, 7)], 41, 96)
    drums = piece.part("Drums", DRUM_CHANNEL, 0, volume=80)
    drums.drums(0, 1, {CRASH: "x... .... .... ....", SNARE: ".... .... ..oo xxxx"}, 90)
    drums.drums(1, 6, {SNARE: ".... x... .... x..o", KICK: "x... .... x... ...."}, 76)
    drums.drums(7, 1, {CRASH: "x... .... .... ....", KICK: "x... .... .... ...."}, 96)
    return piece


def game_over():
    """Short and falling: an oboe sinks from E5 to A3 over a descending bass."""
    piece = Piece("Game over", 72, 5)
    piece.part("Oboe", 0, OBOE, volume=100, pan=60).melody(0, """
        E5:1.5 D5:0.5 C5:1 B4:1 | A4:1.5 G4:0.5 F4:1 E4:1 | D4:1 C4:1 B3:1 G#3:1 | A3:4 | r:4 |""", 88)
    strings = piece.part("Strings", 1, SLOW_STRINGS, volume=78, pan=80)
    strings.chords(0, "Am F", 4, 57, 60)
    strings.chords(2, "Dm E", 2, 52, 56)
    strings.chords(3, "Am Am", 4, 45, 48)
    piece.part("Cello", 2, CELLO, volume=92, pan=48).melody(0, """
        A2:2 G2:2 | F2:2 E2:2 | D2:2 E2:2 | A1:4 | A1:4 |""", 76)
    piece.part("Timpani", 3, TIMPANI, volume=90).melody(3, "A1:1 r:3 | r:4 |", 70)
    return piece


def title():
    """Calm and inviting: a flute tune in F major over electric piano
    arpeggios, sixteen bars closing on C7 so the loop returns home."""
    piece = Piece("Title", 96, 16)
    progression = "F C/E Dm Bb F C Bb C F Am Dm Bb Gm7 C7 Gm7 C7"
    piece.part("Flute", 0, FLUTE, volume=92, pan=72).melody(0, """
        C5:1.5 A4:0.5 F4:1 A4:1 | G4:2 E4:1 G4:1 | F4:1.5 A4:0.5 D5:1 C5:1 | Bb4:2 A4:1 G4:1 |
        A4:1.5 C5:0.5 F5:1 E5:1 | D5:1 C5:1 G4:2 | Bb4:1 D5:1 F5:1 D5:1 | C5:3 r:1 |
        F5:1.5 E5:0.5 D5:1 C5:1 | E5:2 C5:1 A4:1 | D5:1.5 C5:0.5 A4:1 F4:1 | G4:2 Bb4:1 D5:1 |
        C5:1.5 Bb4:0.5 A4:1 G4:1 | G4:1 A4:1 Bb4:1 C5:1 | D5:1.5 C5:0.5 Bb4:1 A4:1 | G4:3 r:1 |""", 84)
    piece.part("Piano", 1, ELECTRIC_PIANO, volume=78, pan=44).arpeggio(
        0, progression, [0, 1, 2, 3, 4, 3, 2, 1], 0.5, 53, 56)
    piece.part("Pad", 2, WARM_PAD, volume=64, pan=84).chords(0, progression, 4, 53, 50)
    piece.part("Bass", 3, FINGER_BASS, volume=88).bass(0, progression, [(0, 1.8, 0), (2, 1.4, 7), (3.5, 0.45, 12)], 36, 72)
    return piece


# File base names, in the order of the music slots.
PIECES = {"music00": in_game, "music01": cleared, "music02": game_over, "music03": title}
