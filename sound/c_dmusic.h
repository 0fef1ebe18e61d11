#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/audio_engine.h"
#include "sound/background_job.h"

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
    // system's General MIDI SoundFont. Without fnPost the SoundFont loads
    // here; with it, LoadInstruments loads it in the background.
    bool Initialize(C_DSound* pDSound, const std::string& strFolder, const std::string& strSoundFont = {},
                    BackgroundJob::Poster fnPost = {});
    // Call after the LoadMidi calls. fnDone learns on the GUI thread
    // whether the instruments are in; until then the pieces are silent and
    // the last one started begins as soon as they are. A SoundFont that
    // fails releases the player as a failed Initialize does.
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
    BackgroundJob::Poster m_fnPost;
    // While the SoundFont loads, the synth belongs to the loading thread:
    // the cues only note which piece should sound.
    BackgroundJob m_load;
    bool m_bLoading = false;
    int m_nPendingStart = -1;
};

} // namespace kov
