#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sound/midi_file.h"

namespace kov {

class MidiSynth;

// A piece read at set-up, waiting for the synth that will play it.
struct PendingPiece {
    MidiPiece piece;
    int nPlays = 0; // as MidiSynth::AddPiece takes it
};

// The slow part of the sound set-up, fit for a thread of its own: a synth
// with the pieces in, numbered by their places, and the SoundFont loaded
// (which pins their instruments). Null when any step fails: the pieces
// were numbered on the promise that every one goes in.
std::unique_ptr<MidiSynth> LoadSynth(const std::vector<PendingPiece>& vPieces, const std::string& strSoundFontPath);

} // namespace kov
