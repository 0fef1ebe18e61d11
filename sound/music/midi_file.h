#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kov {

// A standard MIDI file held in memory, so that starting it costs no file
// access, with the ticks per beat from its header.
struct MidiPiece {
    std::vector<uint8_t> vBytes;
    int nDivision = 0;
};

// Reads a standard MIDI file and has FluidSynth's own reader try it once.
// A piece that reader refuses, or one that is over at once, would make an
// endlessly looping player reload it forever inside the audio callback, so
// both are refused here.
bool ReadMidiFile(const std::string& strPath, MidiPiece& piece);
// The same check for a file's bytes already read.
bool TakeMidiBytes(std::vector<uint8_t> vBytes, MidiPiece& piece);

} // namespace kov
