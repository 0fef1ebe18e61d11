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
    // Trims the full SoundFont for the next start, when it was loaded and a
    // cache folder given: slow, so the loader runs it after the hand-over.
    std::function<bool()> fnMakeCache;
};

// The slow part of the sound set-up, on the sound loader: a synth with the
// pieces in, numbered by their places, and the SoundFont loaded (which pins
// their instruments). A trimmed SoundFont an earlier start left in
// strCacheFolder is loaded instead while its bytes match their checksum;
// one that does not, or that FluidSynth refuses, is removed.
LoadedSynth LoadSynth(const std::vector<PendingPiece>& vPieces, const std::string& strSoundFontPath,
                      const std::string& strCacheFolder = {});

// The music player of both modes, over MidiSynth. A looping piece starts
// from its beginning, resumes where it stopped, or takes over from the
// sounding one at its next beat (PlayMusic and its kin); a piece played
// once plays from where it stands and can report its end (PlayPiece and
// its kin). Until the synth is handed over, the cues only note which
// pieces should sound. The cues are virtual so that tests can record them.
class C_DMusic {
public:
    C_DMusic();
    virtual ~C_DMusic();
    C_DMusic(const C_DMusic&) = delete;
    C_DMusic& operator=(const C_DMusic&) = delete;

    // Renders into pDSound's engine, so it fails without one. A relative
    // strSoundFont is in strFolder (with its trailing slash), an empty one
    // is the system's General MIDI set. fnPost queues a task on the GUI
    // thread; strCacheFolder, when given, keeps a trimmed SoundFont.
    bool Initialize(C_DSound* pDSound, const std::string& strFolder, const std::string& strSoundFont, GuiPoster fnPost,
                    const std::string& strCacheFolder = {});
    // Before LoadInstruments. Appends an entry in every case, an empty one
    // on failure, so that later pieces keep their numbers. nRepeats -1
    // loops for ever, 0 plays once.
    virtual bool LoadMidi(const std::string& strPath, int nRepeats);
    // fnDone learns on the GUI thread whether the synth came; without it
    // the player is released.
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
        bool bPending = false; // to sound once the synth comes
        bool bNotify = false;
    };

    void ReleaseAll();
    // The entry of a piece that can play (or be noted to), or null.
    SegmentEntry* Playable(int nIndex);
    // fnStart and fnHold run under the engine's lock; before the synth
    // comes, the piece is only noted to sound or not.
    bool Start(int nIndex, const std::function<bool(const SegmentEntry&)>& fnStart);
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
    bool m_bDeferred = false; // from Initialize until the hand-over
    std::vector<PendingPiece> m_vPending;
    // The loader's steps, from LoadInstruments until the release; the
    // hand-over they post finds the token expired once the player has gone.
    std::shared_future<void> m_loading;
    std::shared_ptr<bool> m_pAlive = std::make_shared<bool>(true);
};

} // namespace kov
