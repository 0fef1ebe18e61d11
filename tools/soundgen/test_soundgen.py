"""Run with: python3 -m unittest discover -s tools/soundgen"""

import math
import os
import struct
import tempfile
import unittest
import wave

import arrange
import levels
import make_sounds
import smf
import sound_check


class VariableLengthTest(unittest.TestCase):
    # The examples printed in the standard MIDI file format description.
    STANDARD = [
        (0x00, "00"), (0x40, "40"), (0x7F, "7F"), (0x80, "81 00"), (0x2000, "C0 00"),
        (0x3FFF, "FF 7F"), (0x4000, "81 80 00"), (0x100000, "C0 80 00"), (0x1FFFFF, "FF FF 7F"),
        (0x200000, "81 80 80 00"), (0x8000000, "C0 80 80 00"), (0xFFFFFFF, "FF FF FF 7F"),
    ]

    def test_encodes_the_standard_examples_and_reads_them_back(self):
        for value, text in self.STANDARD:
            with self.subTest(value=value):
                encoded = bytes.fromhex(text)
                self.assertEqual(smf.vlq(value), encoded)
                self.assertEqual(smf.read_vlq(encoded + b"\x99", 0), (value, len(encoded)))

    def test_refuses_values_it_cannot_encode(self):
        for value in (-1, 0x10000000):
            with self.subTest(value=value), self.assertRaises(ValueError):
                smf.vlq(value)


class ArrangeTest(unittest.TestCase):
    def test_melody_text_must_keep_to_the_bars(self):
        piece = arrange.Piece("t", 120, 2)
        part = piece.part("p", 0, 0)
        with self.assertRaises(ValueError):
            part.melody(0, "C4:1 D4:2 | E4:1", 90)

    def test_notes_may_not_pass_the_end(self):
        piece = arrange.Piece("t", 120, 1)
        with self.assertRaises(ValueError):
            piece.part("p", 0, 0).melody(0, "C4:3 D4:2", 90)

    def test_pitches_and_chords(self):
        cases = [("C4", 60), ("A4", 69), ("Bb3", 58), ("F#5", 78), ("C#-1", 1)]
        for name, number in cases:
            with self.subTest(name=name):
                self.assertEqual(arrange.pitch(name), number)
        self.assertEqual(arrange.Chord("A7").voiced(57), [57, 61, 64, 67])
        self.assertEqual(arrange.Chord("C/E").bass, 4)

    def test_a_hairpin_shapes_every_part(self):
        piece = arrange.Piece("t", 100, 4)
        piece.dynamics((0, -20), (4, 20))
        piece.part("p", 0, 0).chords(0, "C C C C C C C C", 2, 60, 64)
        piece.part("q", 1, 0).bass(0, "C C C C", [(0, 4, 0)], 36, 64)
        parsed = smf.parse_file(piece.encode())
        for channel in (0, 1):
            with self.subTest(channel=channel):
                heard = [data[1] for _, status, data in parsed.events() if status == 0x90 | channel and data[1]]
                self.assertLess(heard[0], 54)
                self.assertGreater(heard[-1], heard[0] + 20)
                self.assertEqual(heard, sorted(heard))

    def test_a_melody_breathes(self):
        piece = arrange.Piece("t", 100, 2)
        piece.part("p", 0, 0).melody(0, "mf C4:1 D4:0.5 E4:0.5 F4:1 G4:1> | p A4:1' B4:1_ C5:2 |", 0)
        notes = {}
        for tick, status, data in smf.parse_file(piece.encode()).events():
            if status == 0x90:
                notes[data[0]] = [tick, None, data[1]]
            elif status == 0x80:
                notes[data[0]][1] = tick - notes[data[0]][0]
        velocity = {p: v for p, (_, _, v) in notes.items()}
        length = {p: n for p, (_, n, _) in notes.items()}
        c4, d4, e4, g4, a4, b4 = (arrange.pitch(n) for n in ("C4", "D4", "E4", "G4", "A4", "B4"))
        self.assertGreater(velocity[c4], velocity[d4])  # the downbeat leans
        self.assertGreater(velocity[d4], velocity[e4])  # the off-beat gives way
        self.assertGreater(velocity[g4], velocity[c4])  # the accent
        self.assertLess(velocity[a4], velocity[d4])  # p after mf
        self.assertEqual(length[b4], 480)  # held full
        self.assertLessEqual(length[a4], 240)  # staccato
        self.assertTrue(430 <= length[c4] < 480)  # detached

    def test_level_moves_every_volume(self):
        def volumes(level_db):
            piece = arrange.Piece("t", 100, 1, level_db=level_db)
            piece.part("p", 0, 0, volume=80)
            piece.part("q", 1, 0, volume=120)
            return [e[2][2] for p in piece.parts for e in p.track.events if e[2][:2] == bytes([0xB0 | p.channel, 7])]

        self.assertEqual(volumes(0), [80, 120])
        # 40 log10(v / 127) dB: +6 dB is about 1.41 times, -6 dB about 0.71.
        self.assertEqual(volumes(6), [113, 127])
        self.assertEqual(volumes(-6), [57, 85])

    def test_written_piece_reads_back_note_for_note(self):
        piece = arrange.Piece("t", 100, 2)
        piece.part("p", 2, 40).melody(0, "C4:1 r:1 E4:2 | G4:4 |", 80)
        parsed = smf.parse_file(piece.encode())
        ons = [(tick, data[0]) for tick, status, data in parsed.events() if status == 0x92 and data[1]]
        self.assertEqual(ons, [(0, 60), (960, 64), (1920, 67)])
        self.assertEqual(parsed.end_ticks(), [3840, 3840])


def write_piece(path, piece, end_tick=None):
    tracks = [piece.conductor] + [p.track for p in piece.parts]
    with open(path, "wb") as f:
        f.write(smf.encode_file(tracks, piece.division, end_tick or piece.end_tick()))


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.dir = self.folder.name

    def tearDown(self):
        self.folder.cleanup()

    def path(self, name):
        return os.path.join(self.dir, name)

    def test_generated_sounds_pass_every_check(self):
        self.assertEqual(make_sounds.main([self.dir]), 0)
        self.assertEqual(make_sounds.check_all(self.dir), [])

    def test_music_faults_are_found(self):
        def bare(bars=2):
            piece = arrange.Piece("t", 120, bars)
            return piece, piece.part("p", 0, 0)

        piece, part = bare()
        part.melody(0, "C4:4 | C4:4 |", 80)
        write_piece(self.path("off_bar.mid"), piece, end_tick=piece.end_tick() + 240)

        piece, part = bare()
        part.melody(0, "C4:4 | r:4 |", 80)
        write_piece(self.path("silent_end.mid"), piece)

        piece, part = bare()
        part.melody(0, "C4:4 | D4:4 |", 80)
        part.track.events = [e for e in part.track.events if e[2][0] & 0xF0 != 0x80]
        write_piece(self.path("held.mid"), piece)

        piece, part = bare()
        part.track.events = [e for e in part.track.events if e[2][0] & 0xF0 != 0xC0]
        part.melody(0, "C4:4 | D4:4 |", 80)
        write_piece(self.path("no_program.mid"), piece)

        piece, part = bare()
        for bar in range(2):
            part.chords(bar, "C", 4, 60, 70)
        write_piece(self.path("flat.mid"), piece)

        cases = [("off_bar.mid", "whole number of bars"), ("silent_end.mid", "silence"),
                 ("held.mid", "never released"), ("no_program.mid", "before its program"),
                 ("flat.mid", "same velocity")]
        for name, fault in cases:
            with self.subTest(name=name):
                faults = sound_check.check_music(self.path(name), seamless=True)
                self.assertTrue(any(fault in f for f in faults), faults)

    def test_effect_faults_are_found(self):
        def write(name, samples):
            with wave.open(self.path(name), "wb") as out:
                out.setnchannels(1)
                out.setsampwidth(2)
                out.setframerate(22050)
                out.writeframes(struct.pack("<%dh" % len(samples), *samples))

        second = 22050
        length = int(1.2 * second)
        loud_then_fade = [int(30000 * (1 - n / length)) * (1 if n % 2 else -1) for n in range(length)]
        write("short.wav", loud_then_fade[: second // 2])
        write("clipped.wav", [32767] + loud_then_fade[1:])
        write("abrupt.wav", [20000 * (1 if n % 2 else -1) for n in range(length)])
        cases = [("short.wav", "lasts"), ("clipped.wav", "clipped"), ("abrupt.wav", "fade out")]
        for name, fault in cases:
            with self.subTest(name=name):
                faults = sound_check.check_effect(self.path(name))
                self.assertTrue(any(fault in f for f in faults), faults)

    def test_configuration_must_name_existing_files(self):
        make_sounds.write_all(self.dir)
        os.remove(self.path("music02.mid"))
        faults = sound_check.check_config(self.path(make_sounds.CONFIG))
        self.assertEqual(len(faults), 1)
        self.assertIn("BGM_02", faults[0])


def tone(seconds, level_db, channels=1):
    """A square wave at the given RMS, interleaved."""
    amplitude = round(32768 * 10 ** (level_db / 20))
    frames = round(seconds * levels.RATE)
    return [amplitude if (n // 50) % 2 else -amplitude for n in range(frames) for _ in range(channels)]


class LevelsTest(unittest.TestCase):
    def test_figures_of_a_known_signal(self):
        samples = tone(3, -20, channels=2) + tone(2, -40, channels=2)
        figures = levels.Figures(samples, 2, tone(1, -26, channels=2))
        self.assertAlmostEqual(figures.seconds, 5.0, places=3)
        self.assertAlmostEqual(figures.rms_db, 10 * math.log10((3 * 0.01 + 2 * 0.0001) / 5), places=1)
        self.assertAlmostEqual(figures.peak, 0.1, places=3)
        self.assertAlmostEqual(figures.quietest_db, -40.0, places=1)
        self.assertAlmostEqual(figures.seam_db, 6.0, places=1)

    def rules_broken(self, effect_db=-21, pieces=None):
        """Figures as the game's sounds would give them, with one changed."""
        good = {"a": levels.Figures(tone(25, -24), 1, tone(1, -24)),
                "b": levels.Figures(tone(25, -25), 1, tone(1, -25))}
        good.update(pieces or {})
        return sound_check.check_levels(levels.Figures(tone(1.3, effect_db), 1), good, {"a": 20}, "a")

    def test_sounds_within_the_rules_pass(self):
        self.assertEqual(self.rules_broken(), [])

    def test_each_broken_rule_is_reported(self):
        cases = [
            ("short", {"a": levels.Figures(tone(15, -24), 1, tone(1, -24))}, -21, "repeats after 15.0 s"),
            ("lull", {"b": levels.Figures(tone(20, -24) + tone(2, -45) + tone(3, -24), 1, tone(1, -24))}, -21,
             "quieter than"),
            ("seam", {"b": levels.Figures(tone(25, -24), 1, tone(1, -16))}, -21, "join jumps -8.0 dB"),
            ("spread", {"b": levels.Figures(tone(25, -28), 1, tone(1, -28))}, -21, "a is 4.0 dB louder than b"),
            ("blast as loud as before", {}, -9, "too loud"),
            ("blast drowned", {}, -26, "too quiet"),
        ]
        for name, pieces, effect_db, fault in cases:
            with self.subTest(name=name):
                faults = self.rules_broken(effect_db, pieces)
                self.assertEqual(len(faults), 1, faults)
                self.assertIn(fault, faults[0])


class RenderTest(unittest.TestCase):
    """Short pieces through the real renderer, as the checks hear the game's."""

    def render(self, piece):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "p.mid")
            write_piece(path, piece)
            return levels.piece_figures(path)

    @staticmethod
    def held_chords(level_db=0.0, bars=4, rest_from=None):
        piece = arrange.Piece("t", 120, bars, level_db=level_db)
        part = piece.part("p", 0, 48, volume=70, reverb=0)
        for bar in range(rest_from if rest_from is not None else bars):
            part.chords(bar, "C", 4, 60, 90)
        return piece

    def test_length_and_level_follow_the_piece(self):
        plain = self.render(self.held_chords())
        louder = self.render(self.held_chords(level_db=8))
        self.assertAlmostEqual(plain.seconds, 8.0, places=2)
        self.assertGreater(plain.quietest_db, -35)
        self.assertLess(abs(plain.seam_db), 3)
        self.assertTrue(5 < louder.rms_db - plain.rms_db < 11, (plain.rms_db, louder.rms_db))

    def test_a_silent_stretch_and_its_seam_are_heard(self):
        figures = self.render(self.held_chords(bars=6, rest_from=2))
        self.assertLess(figures.quietest_db, -45)
        # The loop comes back from silence straight into the chord.
        self.assertGreater(figures.seam_db, 20)


if __name__ == "__main__":
    unittest.main()
