#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/music/midi_file.h"

namespace kov {

class MidiSynth;

// A piece read at set-up, waiting for the synth that will play it.
struct PendingPiece {
    MidiPiece piece;
    int nPlays = 0; // as MidiSynth::AddPiece takes it
};

struct LoadedSynth {
    // Null when any step failed: the pieces were numbered on the promise
    // that every one goes in.
    std::unique_ptr<MidiSynth> pSynth;
    std::string strSoundFont; // the file it plays: the full one or the cached one
    // Set when the full SoundFont was loaded and a cache folder given:
    // trims it for the next start. Slow, and independent of the synth, so
    // the sound loader runs it once the music has been handed over.
    std::function<bool()> fnMakeCache;
};

// The slow part of the sound set-up, run on the sound loader: a synth
// with the pieces in, numbered by their places, and the SoundFont loaded
// (which pins their instruments). With strCacheFolder, the SoundFont
// trimmed to what the pieces play is loaded from there when an earlier
// start made it and its bytes still match their checksum; a cached file
// that does not, or that FluidSynth refuses, is removed and the full one
// loaded instead.
LoadedSynth LoadSynth(const std::vector<PendingPiece>& vPieces, const std::string& strSoundFontPath,
                      const std::string& strCacheFolder = {});

} // namespace kov
