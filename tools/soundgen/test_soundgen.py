"""Run with: python3 -m unittest discover -s tools/soundgen"""

import os
import struct
import tempfile
import unittest
import wave

import arrange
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

        cases = [("off_bar.mid", "whole number of bars"), ("silent_end.mid", "silence"),
                 ("held.mid", "never released"), ("no_program.mid", "before its program")]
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
        write("quiet.wav", [s // 20 for s in loud_then_fade])
        write("abrupt.wav", [20000 * (1 if n % 2 else -1) for n in range(length)])
        cases = [("short.wav", "lasts"), ("clipped.wav", "clipped"), ("quiet.wav", "not normalised"),
                 ("abrupt.wav", "fade out")]
        for name, fault in cases:
            with self.subTest(name=name):
                faults = sound_check.check_effect(self.path(name))
                self.assertTrue(any(fault in f for f in faults), faults)

    def test_configuration_must_name_existing_files(self):
        self.assertEqual(make_sounds.main([self.dir]), 0)
        os.remove(self.path("music02.mid"))
        faults = sound_check.check_config(self.path(make_sounds.CONFIG))
        self.assertEqual(len(faults), 1)
        self.assertIn("BGM_02", faults[0])


if __name__ == "__main__":
    unittest.main()
