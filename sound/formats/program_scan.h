#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

namespace kov {

// A program change as a piece makes it: on its channel, with the bank
// selects that piece sent there before it (-1 where it sent none).
struct ProgramSelect {
    int nChannel = 0;
    int nBankMsb = -1;
    int nBankLsb = -1;
    int nProgram = 0;

    bool operator==(const ProgramSelect&) const = default;
};

// A note as it picks a SoundFont's zones: its key and its velocity.
struct Note {
    int nKey = 0;
    int nVelocity = 0;

    auto operator<=>(const Note&) const = default;
};
using NoteSet = std::set<Note>;
inline constexpr int kMidiChannels = 16;
using ChannelNotes = std::array<NoteSet, kMidiChannels>;

// Every program change of a standard MIDI file, track by track, and the
// notes each channel starts. The file has passed FluidSynth's own reader
// already; whatever does not parse here ends the scan of its track, not
// the piece.
struct PieceScan {
    std::vector<ProgramSelect> vSelects;
    ChannelNotes notes;
};
PieceScan ScanPiece(const std::vector<uint8_t>& vSmf);

} // namespace kov
