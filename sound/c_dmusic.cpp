/*
 * Plays numbered pieces of music through one synth, which renders into an audio engine that is
 * either borrowed from the effect player or opened here. Initialize comes first, then the LoadMidi
 * calls, then LoadInstruments. Until a synth loaded in the background arrives, m_bDeferred makes
 * the cues only record the wanted piece in m_nPendingStart, and InstrumentsLoaded starts it. Once
 * the engine has the synth, the audio thread uses it too, so the calls into it are made under an
 * AudioLock.
 */
#include "sound/c_dmusic.h"

#include <utility>

#include "sound/c_dsound.h"
#include "sound/midi_synth.h"
#include "sound/sound_font.h"

namespace kov {

namespace {

constexpr const char* kTextCreateFailed = "DirectMusicPerformance オブジェクトの作成に失敗しました。";
constexpr const char* kTextSoundFontFailed = "DLS コレクションのダウンロードに失敗しました。";
constexpr const char* kTextPlayFailed = "演奏に失敗しました。";
constexpr const char* kTextResumeFailed = "演奏再開に失敗しました。";

} // namespace

C_DMusic::C_DMusic() = default;

// Defined here because destroying the unique_ptr needs the complete MidiSynth, which the header
// only declares.
C_DMusic::~C_DMusic() { ReleaseAll(); }

bool C_DMusic::Fail(const char* szText)
{
    // The text outlives the release, so ErrorText still tells why after everything else is gone.
    m_strError = szText;
    ReleaseAll();
    return false;
}

bool C_DMusic::Initialize(C_DSound* pDSound, const std::string& strFolder, const std::string& strSoundFont,
                          BackgroundJob::Poster fnPost, const std::string& strCacheFolder)
{
    // The SoundFont is the instrument collection every piece plays with.
    m_strSoundFontPath = SoundFontPath(strFolder, strSoundFont);
    m_fnPost = std::move(fnPost);
    m_strCacheFolder = strCacheFolder;
    // Making a synth's voices and loading the SoundFont are the slow part
    // of the sound set-up; with a poster they wait for LoadInstruments.
    m_bDeferred = static_cast<bool>(m_fnPost);
    if (!m_bDeferred) {
        m_pPerformance = std::make_unique<MidiSynth>();
        if (!m_pPerformance->Create())
            return Fail(kTextCreateFailed);
        if (!m_pPerformance->LoadSoundFont(m_strSoundFontPath))
            return Fail(kTextSoundFontFailed);
    }
    if (pDSound != nullptr) {
        // Borrowed, not owned: ReleaseAll still calls into this engine, so the effect player must
        // outlive this one or its last ReleaseAll.
        m_pEngine = pDSound->Engine();
        if (m_pEngine == nullptr)
            return Fail("DirectMusicPerformance オブジェクトの初期化に失敗しました。");
    } else {
        m_pOwnEngine = std::make_unique<AudioEngine>();
        if (m_pOwnEngine->OpenDevice() != AudioOpen::Ok)
            return Fail("デフォルト・ポートの選択に失敗しました。");
        m_pEngine = m_pOwnEngine.get();
    }
    if (m_pPerformance)
        m_pEngine->SetMusicSource(m_pPerformance.get());
    return true;
}

bool C_DMusic::LoadMidi(const std::string& strPath, int nRepeats)
{
    MidiPiece piece;
    if (!HasPerformance() || !ReadMidiFile(strPath, piece)) {
        // The empty entry uses up a music number but no synth piece. If the second of three
        // deferred files fails, the entries hold pieces 0, -1 and 1.
        m_vSegment.emplace_back();
        m_strError = "セグメントのロードに失敗しました。";
        return false;
    }
    // Turns extra repeats into total plays: 0 gives 1, 2 gives 3, and any negative count becomes
    // -1.
    const int nPlays = nRepeats < 0 ? -1 : nRepeats + 1;
    SegmentEntry entry;
    if (m_bDeferred && m_bLoadStarted) {
        entry.nPiece = m_synthLoad.AddLatePiece(piece, nPlays);
    } else if (m_bDeferred) {
        // Numbered as the loading thread will add them.
        entry.nPiece = static_cast<int>(m_vDeferred.size());
        m_vDeferred.push_back({std::move(piece), nPlays});
    } else {
        AudioLock lock(*m_pEngine);
        entry.nPiece = m_pPerformance->AddPiece(piece, nPlays);
    }
    m_vSegment.push_back(entry);
    if (entry.nPiece < 0) {
        m_strError = "パラメータの設定に失敗しました。";
        return false;
    }
    return true;
}

void C_DMusic::LoadInstruments(std::function<void(bool)> fnDone)
{
    if (!m_bDeferred || m_bLoadStarted) {
        fnDone(HasPerformance());
        return;
    }
    m_bLoadStarted = true;
    // The exchange leaves m_vDeferred empty; with m_bLoadStarted set, a later LoadMidi goes to
    // AddLatePiece instead. InstrumentsLoaded runs before fnDone, so fnDone finds the synth
    // installed or the player released.
    m_synthLoad.Start(std::exchange(m_vDeferred, {}), m_strSoundFontPath, m_strCacheFolder, m_fnPost,
                      [this, fnDone = std::move(fnDone)](bool bLoaded) {
                          InstrumentsLoaded(bLoaded);
                          fnDone(bLoaded);
                      });
}

void C_DMusic::InstrumentsLoaded(bool bLoaded)
{
    m_bDeferred = false;
    m_bLoadStarted = false;
    if (!bLoaded) {
        Fail(kTextSoundFontFailed);
        return;
    }
    m_pPerformance = m_synthLoad.Take();
    // SetMusicSource takes the engine's lock itself, and that lock is not recursive, so this must
    // stay ahead of the AudioLock below.
    m_pEngine->SetMusicSource(m_pPerformance.get());
    if (m_nPendingStart < 0)
        return;
    // The index was checked by Playable when it was noted, and entries are only appended until
    // ReleaseAll clears both.
    const int nPiece = m_vSegment[static_cast<size_t>(m_nPendingStart)].nPiece;
    m_nPendingStart = -1;
    AudioLock lock(*m_pEngine);
    if (!m_pPerformance->Restart(nPiece)) {
        m_strError = kTextPlayFailed;
        // Started had already recorded the piece as playing when the cue came, so the failure
        // takes that back.
        m_nPlaying = 0;
    }
}

// A result does not mean the synth exists, as a deferred load passes too: callers check
// m_bDeferred before using m_pPerformance. The pointer holds only until m_vSegment next grows or
// is cleared.
const C_DMusic::SegmentEntry* C_DMusic::Playable(int nIndex) const
{
    if (!HasPerformance() || nIndex < 0 || nIndex >= static_cast<int>(m_vSegment.size()) ||
        m_vSegment[static_cast<size_t>(nIndex)].nPiece < 0)
        return nullptr;
    return &m_vSegment[static_cast<size_t>(nIndex)];
}

bool C_DMusic::PlayMusic(int nIndex)
{
    const SegmentEntry* pEntry = Playable(nIndex);
    if (pEntry == nullptr)
        return false;
    if (m_bDeferred) {
        // Nothing sounds yet, so there is nothing to take over from.
        m_nPendingStart = nIndex;
        return Started(nIndex, true, kTextPlayFailed);
    }
    bool bStarted = true;
    {
        AudioLock lock(*m_pEngine);
        if (m_nPlaying > 0) {
            // The sounding piece (if any: after two stops nothing sounds)
            // ends on its next beat and this one follows.
            m_pPerformance->SwitchAtNextBeat(pEntry->nPiece);
        } else {
            // Stop and restart share one lock, so the audio thread cannot render a block between
            // them.
            m_pPerformance->CancelSwitch();
            m_pPerformance->StopAll();
            bStarted = m_pPerformance->Restart(pEntry->nPiece);
        }
    }
    return Started(nIndex, bStarted, kTextPlayFailed);
}

bool C_DMusic::ResumeMusic(int nIndex)
{
    const SegmentEntry* pEntry = Playable(nIndex);
    if (pEntry == nullptr)
        return false;
    if (m_bDeferred) {
        // A piece that never sounded resumes from its beginning.
        m_nPendingStart = nIndex;
        return Started(nIndex, true, kTextResumeFailed);
    }
    bool bStarted;
    {
        AudioLock lock(*m_pEngine);
        m_pPerformance->CancelSwitch();
        m_pPerformance->StopAll(pEntry->nPiece);
        // A piece started before goes on with Play unless MarkRestart was called since. A failed
        // start keeps the mark, because Started clears it only on success.
        bStarted = (pEntry->bRestart || !pEntry->bStarted) ? m_pPerformance->Restart(pEntry->nPiece)
                                                           : m_pPerformance->Play(pEntry->nPiece);
    }
    return Started(nIndex, bStarted, kTextResumeFailed);
}

bool C_DMusic::Started(int nIndex, bool bStarted, const char* pszFailure)
{
    if (!bStarted) {
        m_strError = pszFailure;
        m_nPlaying = 0;
        return false;
    }
    SegmentEntry& entry = m_vSegment[static_cast<size_t>(nIndex)];
    entry.bStarted = true;
    entry.bRestart = false;
    // Counted from 1 so that the sign can tell playing from stopped: piece 2 is 3 while playing,
    // -3 once stopped, and 0 means no piece.
    m_nPlaying = nIndex + 1;
    return true;
}

void C_DMusic::MarkRestart(int nIndex)
{
    if (nIndex >= 0 && nIndex < static_cast<int>(m_vSegment.size()))
        m_vSegment[static_cast<size_t>(nIndex)].bRestart = true;
}

void C_DMusic::StopMusic()
{
    if (!HasPerformance() || m_pEngine == nullptr)
        return;
    if (m_bDeferred) {
        // Withdraws the noted start, so the end of the loading starts nothing.
        m_nPendingStart = -1;
    } else {
        AudioLock lock(*m_pEngine);
        m_pPerformance->CancelSwitch();
        m_pPerformance->StopAll();
    }
    // A second stop flips the sign back to positive, and the next PlayMusic then goes through
    // SwitchAtNextBeat.
    m_nPlaying = -m_nPlaying;
}

int C_DMusic::CurrentTick(int nIndex) const
{
    const SegmentEntry* pEntry = Playable(nIndex);
    // While deferred there is no synth to ask.
    if (pEntry == nullptr || m_bDeferred)
        return 0;
    AudioLock lock(*m_pEngine);
    return m_pPerformance->Tick(pEntry->nPiece);
}

// Also runs after an Initialize that failed halfway, so each pointer may still be null; a repeated
// call finds no engine and skips it.
void C_DMusic::ReleaseAll()
{
    m_synthLoad.Drop();
    m_bDeferred = false;
    m_bLoadStarted = false;
    m_vDeferred.clear();
    m_nPendingStart = -1;
    // Once the engine lets go of the synth (under its lock), the audio
    // thread can no longer be inside it, and players and synth may go.
    if (m_pEngine != nullptr) {
        if (m_pPerformance) {
            // The inner scope gives the lock back before SetMusicSource, which takes it again and
            // would otherwise deadlock.
            AudioLock lock(*m_pEngine);
            m_pPerformance->CancelSwitch();
            m_pPerformance->StopAll();
        }
        m_pEngine->SetMusicSource(nullptr);
    }
    m_pOwnEngine.reset();
    m_pEngine = nullptr;
    m_vSegment.clear();
    m_pPerformance.reset();
}

} // namespace kov
