"""The game's four pieces of music. Each is a whole number of 4/4 bars and
every part ends on the last bar line, because the game loops every piece
over its whole length."""

from arrange import DYNAMICS, TENUTO, Piece
from smf import DRUM_CHANNEL

# General MIDI programs (zero-based) and drum notes.
ELECTRIC_PIANO, CELLO, CONTRABASS, FINGER_BASS = 4, 42, 43, 33
PIZZICATO, TIMPANI, STRINGS, SLOW_STRINGS = 45, 47, 48, 49
HARP, TRUMPET, TUBA, FRENCH_HORN, BRASS = 46, 56, 58, 60, 61
OBOE, CLARINET, FLUTE, WARM_PAD = 68, 71, 73, 89
KICK, SIDE_STICK, SNARE, CLOSED_HAT, OPEN_HAT, CRASH = 36, 37, 38, 42, 46, 49

DYNAMICS_P, DYNAMICS_MP, DYNAMICS_MF, DYNAMICS_F = (DYNAMICS[mark] for mark in ("p", "mp", "mf", "f"))

EIGHTH_PULSE = [(i * 0.5, 0.45, interval) for i, interval in enumerate((0, 0, 12, 0, 0, 7, 12, 7))]
DRIVING_PULSE = [(i * 0.5, 0.4, interval) for i, interval in enumerate((0, 12, 0, 12, 0, 12, 7, 12))]
SYNCOPATED_PULSE = [(0, 0.9, 0), (1.5, 0.45, 0), (2, 0.9, 7), (3, 0.45, 12), (3.5, 0.45, 7)]


def in_game():
    """Steady and tense, and long enough to bear a long game: D minor,
    fifty-two bars in four sections. A, the clarinet over a pulsing
    ostinato; B, the flute in the relative major over fuller drums; C, a
    thin bridge where the cello sings over pizzicato alone; A again, the
    tune on strings with the clarinet below, falling back at the end to the
    level of the first bar, and on the dominant, so the loop goes round
    without a seam."""
    piece = Piece("In game", 132, 52, level_db=1.5)
    piece.dynamics((0, -2), (8, 0), (16, 2), (24, 6), (28, -2), (34, 2), (36, 0), (44, 3), (48, 0), (52, -2))
    a_chords = "Dm Dm Bb Bb Gm Gm A A7 Dm Dm Bb C Gm Eb A A"
    b_chords = "F C/E Dm Am Bb F/A Gm A Dm Bb Gm A"
    c_chords = "Gm Gm Dm Dm Eb Eb A A"
    a_tune = """
        r:2 A4:1 D5:1 | C5:1.5 A4:0.5 F4:2 | r:1 F4:1 G4:1 A4:1 | Bb4:1.5 A4:0.5 G4:2 |
        r:1 G4:1 Bb4:1 D5:1 | C5:1.5 Bb4:0.5 A4:1 G4:1 | A4:1.5 G4:0.5 F4:1 E4:1 |
        C#5:1.5 D5:0.5 E5:2 | F5:1.5> E5:0.5 D5:1 A4:1 | D5:2 r:1 A4:0.5 Bb4:0.5 |
        D5:1 C5:1 Bb4:1 F4:1 | G4:1 C5:1 E5:1.5 D5:0.5 | D5:1.5 Bb4:0.5 G4:2 |
        G4:1 Bb4:1 Eb5:1.5> D5:0.5 | C#5:2 E5:1 D5:0.5 C#5:0.5 | A4:3 r:1 |"""
    b_tune = """
        mf C5:1 F5:1 A5:1.5 G5:0.5 | G5:1 E5:1 C5:2_ | D5:1' F5:1' A5:1 D6:1> | C6:1.5 B5:0.5 A5:1 E5:1 |
        F5:1 D5:1 Bb4:1 D5:1 | C5:1 F5:1 A5:2_ | G5:1.5 F5:0.5 E5:1 D5:1 | C#5:3 r:1 |
        f D5:1 E5:1 F5:1 A5:1 | Bb5:1.5> A5:0.5 G5:1 F5:1 | mf G5:1 F5:1 E5:1 D5:1 | E5:2 C#5:1 A4:1 |"""
    c_tune = """
        mp G3:1.5 A3:0.5 Bb3:1 D4:1 | G4:2_ F4:1 D4:1 | F4:1.5 E4:0.5 D4:1 A3:1 | D4:3_ r:1 |
        Eb4:1.5 F4:0.5 G4:1 Bb4:1 | G4:2_ Eb4:1 C4:1 | mf C#4:1 E4:1 A4:1 G4:1 | E4:2 C#4:1 A3:1 |"""

    clarinet = piece.part("Clarinet", 0, CLARINET, volume=96, pan=70)
    clarinet.melody(0, a_tune, DYNAMICS_MP)
    clarinet.melody(36, a_tune, DYNAMICS_P, transpose=-12, articulation=TENUTO)
    piece.part("Flute", 4, FLUTE, volume=88, pan=58).melody(16, b_tune, DYNAMICS_MF)
    piece.part("Cello", 5, CELLO, volume=100, pan=52).melody(28, c_tune, DYNAMICS_MP, articulation=TENUTO)
    piece.part("Violins", 6, STRINGS, volume=64, pan=76).melody(36, a_tune, DYNAMICS_MF)

    pizzicato = piece.part("Pizzicato", 1, PIZZICATO, volume=80, pan=40)
    pizzicato.arpeggio(0, a_chords, [0, 2, 1, 2, 3, 2, 1, 2], 0.5, 50, 62)
    pizzicato.arpeggio(28, c_chords, [0, 1, 2, 3, 2, 1, 2, 1], 0.5, 50, 66)
    pizzicato.arpeggio(36, a_chords, [0, 2, 3, 4, 3, 2, 1, 2], 0.5, 50, 58)
    strings = piece.part("Strings", 2, SLOW_STRINGS, volume=70, pan=88)
    strings.chords(0, a_chords, 4, 57, 56)
    strings.chords(16, b_chords, 4, 60, 62)
    strings.chords(36, a_chords, 4, 62, 52)
    bass = piece.part("Bass", 3, FINGER_BASS, volume=100)
    bass.bass(0, a_chords, EIGHTH_PULSE, 38, 84)
    bass.bass(16, b_chords, DRIVING_PULSE, 38, 86)
    bass.bass(28, c_chords, [(0, 1.8, 0), (2, 1.8, 7)], 38, 80)
    bass.bass(36, a_chords, SYNCOPATED_PULSE, 38, 86)

    drums = piece.part("Drums", DRUM_CHANNEL, 0, volume=78)
    steady = {CLOSED_HAT: "x.o. x.o. x.o. x.o.", KICK: "x... .... x... ..o.", SIDE_STICK: ".... x... .... x..."}
    drums.drums(0, 15, steady, 72)
    drums.drums(15, 1, {CLOSED_HAT: "x.o. x.o. x.o. x...", OPEN_HAT: ".... .... .... ..x.",
                        KICK: "x... .... x... x.x.", SNARE: ".... x... .... x.o."}, 72)
    drums.drums(16, 11, {CLOSED_HAT: "xoxo xoxo xoxo xoxo", OPEN_HAT: ".... .... .... ..x.",
                         KICK: "x... ..x. x... ..x.", SNARE: ".... x... .... x..."}, 70)
    drums.drums(27, 1, {CRASH: ".... .... .... ....", KICK: "x... .... x... ....",
                        SNARE: ".... x... xoxo xxxx"}, 72)
    drums.drums(28, 8, {SIDE_STICK: ".... x... .... x...", CLOSED_HAT: "x... x... x... x..."}, 64)
    drums.drums(36, 1, {CRASH: "x... .... .... ....", KICK: "x... .... x... ..o.",
                        SNARE: ".... x... .... x..."}, 72)
    drums.drums(37, 13, {CLOSED_HAT: "x.ox x.o. x.ox x.o.", KICK: "x... ..o. x... ..o.",
                         SNARE: ".... x... .... x..."}, 68)
    drums.drums(50, 2, steady, 68)
    return piece


def cleared():
    """A bright C major fanfare on trumpets over brass and timpani, then a
    calm horn tune over harp and strings, and a climb on the trumpets that
    hands the loop back to the fanfare at its own level."""
    piece = Piece("Cleared", 126, 24, level_db=-2.0)
    piece.dynamics((0, 0), (8, 0), (9, -2), (18, 4), (20, -4), (24, 6))
    fanfare_chords = "C F G C Am F G7 C"
    calm_chords = "F C/E Dm G C Am F G Em Am Dm G"
    climb_chords = "F G Am G7"
    trumpet = piece.part("Trumpet", 0, TRUMPET, volume=104, pan=60)
    trumpet.melody(0, """
        f G4:0.5 C5:0.5 E5:0.5 G5:0.5 C6:1.5> G5:0.5 | A5:1 F5:0.5 A5:0.5 C6:2_ |
        B5:1 G5:0.5 B5:0.5 D6:1> B5:1 | C6:3 r:1 |
        mf E5:0.5' E5:0.5' A5:1 G5:0.5 E5:0.5 C5:1 | F5:1 A5:1 C6:1 A5:1 |
        G5:1 F5:0.5 E5:0.5 D5:1 B4:1 | C5:3_ r:1 |""", DYNAMICS_F)
    trumpet.melody(20, """
        mp C5:1 A4:1 C5:1 F5:1 | mf D5:1 B4:1 D5:1 G5:1 | f E5:1 C5:1 E5:1 A5:1 | G5:1 F5:1 D5:1 B4:0.5 D5:0.5 |""",
                   DYNAMICS_MP)
    piece.part("Horn", 5, FRENCH_HORN, volume=100, pan=70).melody(8, """
        mp A4:2 G4:1 F4:1 | E4:2 G4:2 | F4:1.5 E4:0.5 D4:1 F4:1 | D4:3_ r:1 |
        E4:1.5 F4:0.5 G4:1 C5:1 | C5:2 B4:1 A4:1 | A4:1.5 G4:0.5 F4:1 A4:1 | G4:3_ r:1 |
        mf G4:1.5 A4:0.5 B4:1 G4:1 | E4:2 A4:2 | F4:1 A4:1 D5:1> C5:1 | B4:3_ r:1 |""", DYNAMICS_MP,
        articulation=TENUTO)
    brass = piece.part("Brass", 1, BRASS, volume=84, pan=44)
    brass.chords(0, fanfare_chords, 4, 55, 78)
    brass.chords(20, climb_chords, 4, 55, 70)
    strings = piece.part("Strings", 2, STRINGS, volume=72, pan=84)
    strings.arpeggio(0, fanfare_chords, [0, 1, 2, 3, 4, 3, 2, 1], 0.5, 67, 58)
    strings.chords(8, calm_chords, 4, 60, 64)
    strings.arpeggio(20, climb_chords, [0, 1, 2, 3, 4, 3, 2, 1], 0.5, 67, 58)
    piece.part("Harp", 6, HARP, volume=96, pan=36).arpeggio(8, calm_chords, [0, 1, 2, 4, 5, 4, 2, 1], 0.5, 55, 64)
    tuba = piece.part("Tuba", 3, TUBA, volume=90)
    tuba.bass(0, fanfare_chords, [(0, 1.8, 0), (2, 1.8, 7)], 36, 84)
    tuba.bass(8, calm_chords, [(0, 3.8, 0)], 36, 72)
    tuba.bass(20, climb_chords, [(0, 1.8, 0), (2, 1.8, 7)], 36, 80)
    timpani = piece.part("Timpani", 4, TIMPANI, volume=96)
    timpani.bass(0, fanfare_chords, [(0, 1, 0), (3, 0.5, 0), (3.5, 0.5, 7)], 41, 96)
    timpani.bass(20, climb_chords, [(0, 1, 0), (2, 1, 0), (3, 0.5, 0), (3.5, 0.5, 7)], 41, 84)
    drums = piece.part("Drums", DRUM_CHANNEL, 0, volume=80)
    drums.drums(0, 1, {CRASH: "x... .... .... ....", SNARE: ".... .... ..oo xxxx"}, 90)
    drums.drums(1, 6, {SNARE: ".... x... .... x..o", KICK: "x... .... x... ...."}, 76)
    drums.drums(7, 1, {CRASH: "x... .... .... ....", KICK: "x... .... .... ...."}, 96)
    drums.drums(20, 3, {SNARE: ".... x... .... x..o", KICK: "x... .... x... ...."}, 66)
    drums.drums(23, 1, {KICK: "x... .... x... ....", SNARE: "o.o. o.o. xoxo xxxx"}, 80)
    return piece


def game_over():
    """The lament, an oboe sinking from E5 to A3 over a falling bass, then a
    quiet clarinet song in A minor over strings and harp that climbs back to
    the dominant, so the lament can begin again."""
    piece = Piece("Game over", 72, 14, level_db=2.0)
    piece.dynamics((0, -6), (2, 0), (4, -2), (8, 2), (12, 6), (14, 10))
    piece.part("Oboe", 0, OBOE, volume=100, pan=60).melody(0, """
        E5:1.5 D5:0.5 C5:1 B4:1 | A4:1.5 G4:0.5 F4:1 E4:1 | D4:1 C4:1 B3:1 G#3:1 | A3:4_ | r:4 |
        r:4 | r:4 | r:4 | r:4 | r:4 | r:4 | r:4 | mf C5:1.5 B4:0.5 A4:1 E4:1 | B4:2_ G#4:1 B4:1 |""",
        DYNAMICS_MF, articulation=TENUTO)
    piece.part("Clarinet", 4, CLARINET, volume=96, pan=72).melody(4, """
        C5:2 B4:1 A4:1 | A4:2 G4:1 F4:1 | E4:1.5 F4:0.5 G4:1 C5:1 | B4:2 D5:2 |
        C5:1.5 A4:0.5 F4:1 A4:1 | G4:2 E4:1 G4:1 | F4:1.5 E4:0.5 D4:1 F4:1 | E4:2_ G#4:1 B4:1 |""",
        DYNAMICS_MP, articulation=TENUTO)
    strings = piece.part("Strings", 1, SLOW_STRINGS, volume=78, pan=80)
    strings.chords(0, "Am F", 4, 57, 60)
    strings.chords(2, "Dm E", 2, 52, 56)
    strings.chords(3, "Am Am F C G F C Dm E Am E", 4, 52, 58)
    piece.part("Harp", 5, HARP, volume=92, pan=40).arpeggio(
        4, "Am F C G F C Dm E Am E", [0, 1, 2, 4, 5, 4, 2, 1], 0.5, 57, 52)
    piece.part("Cello", 2, CELLO, volume=92, pan=48).melody(0, """
        A2:2 G2:2 | F2:2 E2:2 | D2:2 E2:2 | A1:4_ | A2:4_ | F2:4_ | C3:4_ | G2:4_ |
        F2:4_ | C3:4_ | D3:2 F2:2 | E2:4_ | A2:2 C3:2 | E2:4_ |""", DYNAMICS_MP, articulation=TENUTO)
    piece.part("Timpani", 3, TIMPANI, volume=90).melody(3, "A1:1 r:3 |", 70)
    return piece


def title():
    """Calm and inviting: a flute tune in F major over electric piano
    arpeggios, sixteen bars closing on C7 so the loop returns home."""
    piece = Piece("Title", 96, 16, level_db=4.0)
    # The last phrase rises to meet the first bar again.
    piece.dynamics((0, 0), (12, 0), (16, 6))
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
