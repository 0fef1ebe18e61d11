#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/audio_engine.h"
#include "sound/background_job.h"
#include "sound/midi_file.h"
#include "sound/synth_loading.h"

namespace kov {

class C_DSound;
class MidiSynth;

// The music player: every piece is read at start-up and loops over its
// whole length; a piece can start from its beginning, resume where it was
// stopped, or take over from the sounding one at its next beat.
class C_DMusic {
public:
    C_DMusic();
    virtual ~C_DMusic();
    C_DMusic(const C_DMusic&) = delete;
    C_DMusic& operator=(const C_DMusic&) = delete;

    // Renders into pDSound's engine when given, else opens a device of its
    // own. strFolder is the sounds folder with its trailing slash; a
    // relative strSoundFont is taken from there, an empty one means the
    // system's General MIDI SoundFont. Without fnPost the synth is made and
    // the SoundFont loaded here; with it, both wait for LoadInstruments,
    // which keeps a trimmed SoundFont in strCacheFolder (when given) for the
    // next start.
    bool Initialize(C_DSound* pDSound, const std::string& strFolder, const std::string& strSoundFont = {},
                    BackgroundJob::Poster fnPost = {}, const std::string& strCacheFolder = {});
    // Call after the LoadMidi calls. With a poster, the synth is made, the
    // pieces put in and the SoundFont loaded on a thread of their own, and
    // fnDone learns on the GUI thread whether that worked; until then the
    // pieces are silent and the last one started begins as soon as they
    // can. A failure releases the player as a failed Initialize does.
    void LoadInstruments(std::function<void(bool)> fnDone);
    // Appends one entry in every case, an empty one on failure, so that
    // later pieces keep their music numbers. nRepeats -1 loops for ever.
    bool LoadMidi(const std::string& strPath, int nRepeats);
    bool PlayMusic(int nIndex);
    bool ResumeMusic(int nIndex);
    void MarkRestart(int nIndex);
    void StopMusic();
    void ReleaseAll();

    const std::string& ErrorText() const { return m_strError; }
    int Playing() const { return m_nPlaying; }
    // Where piece nIndex stands, in MIDI ticks (0 when it has none).
    int CurrentTick(int nIndex) const;

private:
    struct SegmentEntry {
        int nPiece = -1;       // the synth's piece, -1 for an empty entry
        bool bStarted = false; // it has a stop point to resume from
        bool bRestart = false;
    };

    bool Fail(const char* szText);
    bool HasPerformance() const { return m_pPerformance || m_bDeferred; }
    const SegmentEntry* Playable(int nIndex) const;
    // The bookkeeping after a start: the piece is playing and forgets its
    // restart mark, or the start failed with pszFailure.
    bool Started(int nIndex, bool bStarted, const char* pszFailure);
    void InstrumentsLoaded(bool bLoaded);

    std::unique_ptr<AudioEngine> m_pOwnEngine;
    AudioEngine* m_pEngine = nullptr;
    std::unique_ptr<MidiSynth> m_pPerformance;
    std::vector<SegmentEntry> m_vSegment;
    int m_nPlaying = 0;
    std::string m_strError;
    std::string m_strSoundFontPath;
    std::string m_strCacheFolder;
    BackgroundJob::Poster m_fnPost;
    // Until the synth is handed over, the cues only note which piece
    // should sound.
    bool m_bDeferred = false;
    bool m_bLoadStarted = false;
    std::vector<PendingPiece> m_vDeferred;
    SynthLoadJob m_synthLoad;
    int m_nPendingStart = -1;
};

} // namespace kov
