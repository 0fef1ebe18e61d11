"""Standard MIDI files: a small writer for the game's music, and a reader
that the checks use to look at the written files the way a player would."""

import struct

DRUM_CHANNEL = 9


def vlq(value):
    """Variable-length quantity: seven bits a byte, high bit on all but the last."""
    if value < 0 or value > 0x0FFFFFFF:
        raise ValueError("delta time out of range: %d" % value)
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def read_vlq(data, pos):
    value = 0
    for _ in range(4):
        byte = data[pos]
        pos += 1
        value = (value << 7) | (byte & 0x7F)
        if not byte & 0x80:
            return value, pos
    raise ValueError("variable-length quantity longer than four bytes")


class Track:
    """Events of one track at absolute ticks; turned into delta times on writing."""

    def __init__(self, name):
        self.events = []  # (tick, order, bytes)
        self.meta(0, 0x03, name.encode("ascii"))

    def meta(self, tick, kind, payload):
        self.events.append((tick, 0, bytes([0xFF, kind]) + vlq(len(payload)) + payload))

    def message(self, tick, status, *data, order=1):
        self.events.append((tick, order, bytes([status, *data])))

    def note(self, tick, length, channel, pitch, velocity):
        if length <= 0:
            raise ValueError("note without length at tick %d" % tick)
        # Note-offs sort before note-ons of the same tick, so a repeated
        # pitch is released before it sounds again.
        self.message(tick + length, 0x80 | channel, pitch, 0, order=0)
        self.message(tick, 0x90 | channel, pitch, velocity, order=2)

    def encode(self, end_tick):
        body = bytearray()
        now = 0
        for tick, _, event in sorted(self.events, key=lambda e: (e[0], e[1])):
            if tick > end_tick:
                raise ValueError("event at tick %d after the end %d" % (tick, end_tick))
            body += vlq(tick - now) + event
            now = tick
        body += vlq(end_tick - now) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def encode_file(tracks, division, end_tick):
    """Format 1: every track ends at end_tick, so a loop over the whole file
    is exactly the piece's length."""
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), division)
    return header + b"".join(track.encode(end_tick) for track in tracks)


class ParsedFile:
    def __init__(self, fmt, division, tracks):
        self.format = fmt
        self.division = division
        self.tracks = tracks  # per track: list of (tick, status, data bytes)

    def events(self):
        return sorted(((tick, status, data) for track in self.tracks for tick, status, data in track),
                      key=lambda e: e[0])

    def end_ticks(self):
        return [track[-1][0] for track in self.tracks]


def parse_file(data):
    """Reads a standard MIDI file completely, running status included."""
    if data[:4] != b"MThd":
        raise ValueError("no MThd header")
    length, fmt, count, division = struct.unpack(">IHHH", data[4:14])
    pos = 8 + length
    tracks = []
    for _ in range(count):
        if data[pos:pos + 4] != b"MTrk":
            raise ValueError("track %d has no MTrk header" % len(tracks))
        (size,) = struct.unpack(">I", data[pos + 4:pos + 8])
        tracks.append(_parse_track(data[pos + 8:pos + 8 + size]))
        pos += 8 + size
    return ParsedFile(fmt, division, tracks)


def _parse_track(body):
    events = []
    pos = 0
    tick = 0
    status = None
    while pos < len(body):
        delta, pos = read_vlq(body, pos)
        tick += delta
        if body[pos] & 0x80:
            status = body[pos]
            pos += 1
        elif status is None:
            raise ValueError("running status without a status byte")
        if status == 0xFF:
            kind = body[pos]
            length, pos = read_vlq(body, pos + 1)
            events.append((tick, 0xFF, bytes([kind]) + body[pos:pos + length]))
            pos += length
            if kind == 0x2F:
                if pos != len(body):
                    raise ValueError("data after the end of track")
                return events
        elif status in (0xF0, 0xF7):
            length, pos = read_vlq(body, pos)
            events.append((tick, status, body[pos:pos + length]))
            pos += length
        else:
            size = 1 if status & 0xF0 in (0xC0, 0xD0) else 2
            events.append((tick, status, body[pos:pos + size]))
            pos += size
    raise ValueError("track without an end-of-track event")


def encode_parsed(parsed, times=1):
    """The parsed file again, its tracks played `times` over end to end, as
    a player looping the file would hear them."""
    length = max(parsed.end_ticks())
    header = b"MThd" + struct.pack(">IHHH", 6, parsed.format, len(parsed.tracks), parsed.division)
    body = b""
    for events in parsed.tracks:
        track = bytearray()
        now = 0
        for n in range(times):
            for tick, status, data in events:
                if status == 0xFF and data[0] == 0x2F:
                    continue
                tick += n * length
                if status == 0xFF:
                    event = bytes([0xFF, data[0]]) + vlq(len(data) - 1) + data[1:]
                elif status in (0xF0, 0xF7):
                    event = bytes([status]) + vlq(len(data)) + data
                else:
                    event = bytes([status]) + data
                track += vlq(tick - now) + event
                now = tick
        track += vlq(times * length - now) + b"\xFF\x2F\x00"
        body += b"MTrk" + struct.pack(">I", len(track)) + bytes(track)
    return header + body


def seconds_at(parsed, end_tick):
    """Time of a tick under the file's tempo map (120 bpm until told)."""
    tempos = sorted((tick, int.from_bytes(data[1:4], "big"))
                    for tick, status, data in parsed.events() if status == 0xFF and data[0] == 0x51)
    seconds = 0.0
    tick, micros = 0, 500_000
    for change, new_micros in tempos:
        if change >= end_tick:
            break
        seconds += (change - tick) * micros / 1e6 / parsed.division
        tick, micros = change, new_micros
    return seconds + (end_tick - tick) * micros / 1e6 / parsed.division
