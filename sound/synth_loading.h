#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/background_job.h"
#include "sound/midi_file.h"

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
    // the caller runs it on a thread of its own once the music can play.
    std::function<bool()> fnMakeCache;
};

// The slow part of the sound set-up, fit for a thread of its own: a synth
// with the pieces in, numbered by their places, and the SoundFont loaded
// (which pins their instruments). With strCacheFolder, the SoundFont
// trimmed to what the pieces play is loaded from there when an earlier
// start made it and its bytes still match their checksum; a cached file
// that does not, or that FluidSynth refuses, is removed and the full one
// loaded instead.
LoadedSynth LoadSynth(const std::vector<PendingPiece>& vPieces, const std::string& strSoundFontPath,
                      const std::string& strCacheFolder = {});

// LoadSynth on a thread of its own for a music player on the GUI thread,
// and, when that loaded the full SoundFont, the trimmed one made for the
// next start on another while the music already plays. Destroying it waits
// for both threads.
class SynthLoadJob {
public:
    // fnDone hears on the GUI thread whether a synth came.
    void Start(std::vector<PendingPiece> vPieces, const std::string& strSoundFontPath,
               const std::string& strCacheFolder, const BackgroundJob::Poster& fnPost,
               std::function<void(bool bLoaded)> fnDone);
    // A piece that comes after the start: once the loading thread is done,
    // it goes straight into the synth it made, which nothing renders yet.
    // The cache, which would miss its notes, is then not made. -1 without
    // a synth.
    int AddLatePiece(const MidiPiece& piece, int nPlays);
    // After fnDone heard true: the synth, with the cache's making begun.
    std::unique_ptr<MidiSynth> Take();
    // Waits for the loading thread and drops what it made.
    void Drop();

private:
    BackgroundJob::Poster m_fnPost;
    std::unique_ptr<MidiSynth> m_pSynth; // the loading thread's alone until it is done
    std::function<bool()> m_fnMakeCache; // likewise
    BackgroundJob m_load;
    BackgroundJob m_cacheJob;
};

} // namespace kov
