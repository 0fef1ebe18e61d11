#pragma once

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "sound/engine/audio_engine.h"
#include "sound/music/midi_file.h"

namespace kov {

class C_DSound;
class MidiSynth;

// A piece read at set-up, waiting for the synth that will play it.
struct PendingPiece {
    MidiPiece piece;
    bool bLoop = false;
};

struct LoadedSynth {
    // Null when any step failed: the pieces were numbered on the promise
    // that every one goes in.
    std::unique_ptr<MidiSynth> pSynth;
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

// The music player of both modes. Every piece is read at set-up; one that
// loops in the synth can start from its beginning, resume where it was
// stopped, or take over from the sounding one at its next beat (PlayMusic
// and its kin); one that plays once plays from where it stands and can
// report its natural end (PlayPiece and its kin).
//
// Until LoadInstruments's synth is handed over on the GUI thread, the cues
// only note which pieces should sound, and those start from their
// beginning when it comes. The cues' calls are virtual, so that tests can
// record them.
class C_DMusic {
public:
    C_DMusic();
    virtual ~C_DMusic();
    C_DMusic(const C_DMusic&) = delete;
    C_DMusic& operator=(const C_DMusic&) = delete;

    // Renders into pDSound's engine, so it fails without one. strFolder is
    // the sounds folder with its trailing slash; a relative strSoundFont is
    // taken from there, an empty one means the system's General MIDI
    // SoundFont. fnPost queues a task on the GUI thread; strCacheFolder
    // (when given) keeps a trimmed SoundFont for the next start.
    bool Initialize(C_DSound* pDSound, const std::string& strFolder, const std::string& strSoundFont, GuiPoster fnPost,
                    const std::string& strCacheFolder = {});
    // Before LoadInstruments. Appends one entry in every case, an empty one
    // on failure, so that later pieces keep their music numbers. nRepeats
    // -1 loops for ever, 0 plays the piece once.
    virtual bool LoadMidi(const std::string& strPath, int nRepeats);
    // fnDone learns on the GUI thread whether the synth came. A failure
    // releases the player as a failed Initialize does.
    virtual void LoadInstruments(std::function<void(bool)> fnDone);

    virtual bool PlayMusic(int nIndex);
    virtual bool ResumeMusic(int nIndex);
    virtual void MarkRestart(int nIndex);
    virtual void StopMusic();

    // bNotify reports the piece's natural end through the engine's fnEnded.
    virtual void PlayPiece(int nIndex, bool bNotify);
    virtual void RewindPiece(int nIndex);
    virtual void StopPiece(int nIndex);

private:
    struct SegmentEntry {
        int nPiece = -1;       // the synth's piece, -1 for an empty entry
        bool bStarted = false; // it has a stop point to resume from
        bool bRestart = false;
        // Asked to sound before the synth came.
        bool bPending = false;
        bool bNotify = false;
    };

    void ReleaseAll();
    // The entry of a piece that can play (or be noted to), or null.
    SegmentEntry* Playable(int nIndex);
    // Starts the looping piece nIndex with fnStart under the engine's lock,
    // or only notes it before the synth comes.
    bool Start(int nIndex, const std::function<bool(const SegmentEntry&)>& fnStart);
    // fnHold runs on the piece under the engine's lock; before the synth
    // comes, the piece is only noted to sound (bSound) or not.
    void Hold(int nIndex, bool bSound, bool bNotify, const std::function<void(int nPiece)>& fnHold);
    void CancelPending()
    {
        for (SegmentEntry& entry : m_vSegment)
            entry.bPending = false;
    }
    void InstrumentsLoaded(std::unique_ptr<MidiSynth> pSynth);

    AudioEngine* m_pEngine = nullptr;
    std::unique_ptr<MidiSynth> m_pPerformance;
    std::vector<SegmentEntry> m_vSegment;
    // The looping piece last started, plus one, negated by each stop: a
    // play while it is above 0 takes over at the next beat.
    int m_nPlaying = 0;
    std::string m_strSoundFontPath;
    std::string m_strCacheFolder;
    GuiPoster m_fnPost;
    // From Initialize until the synth is handed over.
    bool m_bDeferred = false;
    bool m_bLoadStarted = false;
    std::vector<PendingPiece> m_vPending;
    // The loader's steps for this player, waited for before it goes; the
    // hand-over it posts finds the token expired once it has gone.
    std::shared_future<void> m_loading;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

} // namespace kov
