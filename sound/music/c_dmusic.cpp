#include "sound/music/c_dmusic.h"

#include <filesystem>
#include <utility>

#include "sound/engine/c_dsound.h"
#include "sound/engine/sound_loader.h"
#include "sound/music/midi_synth.h"
#include "sound/soundfont/sound_font_cache.h"

namespace kov {

namespace {

std::string SoundFontPath(const std::string& strSoundsFolder, const std::string& strSoundFont)
{
    if (!strSoundFont.empty())
        return std::filesystem::path(strSoundFont).is_absolute() ? strSoundFont : strSoundsFolder + strSoundFont;
    const char* szDefault = "/usr/share/sounds/sf2/default-GM.sf2";
    return std::filesystem::exists(szDefault) ? szDefault : "/usr/share/sounds/sf2/TimGM6mb.sf2";
}

} // namespace

LoadedSynth LoadSynth(const std::vector<PendingPiece>& vPieces, const std::string& strSoundFontPath,
                      const std::string& strCacheFolder)
{
    auto pSynth = std::make_unique<MidiSynth>();
    if (!pSynth->Create())
        return {};
    std::vector<std::vector<uint8_t>> vBytes;
    for (const PendingPiece& pending : vPieces) {
        if (pSynth->AddPiece(pending.piece, pending.bLoop) < 0)
            return {};
        vBytes.push_back(pending.piece.vBytes);
    }
    const SoundFontCache cache(strCacheFolder, strSoundFontPath, vBytes);
    const std::string strCached = cache.FindIntact();
    if (!strCached.empty()) {
        if (pSynth->LoadSoundFont(strCached))
            return {std::move(pSynth), {}};
        cache.Discard(strCached);
    }
    if (!pSynth->LoadSoundFont(strSoundFontPath))
        return {};
    std::function<bool()> fnMakeCache;
    if (cache.Enabled())
        fnMakeCache = [cache, needs = pSynth->PresetsToSound()] { return cache.Make(needs); };
    return {std::move(pSynth), std::move(fnMakeCache)};
}

C_DMusic::C_DMusic() = default;

C_DMusic::~C_DMusic() { ReleaseAll(); }

bool C_DMusic::Initialize(C_DSound* pDSound, const std::string& strFolder, const std::string& strSoundFont,
                          GuiPoster fnPost, const std::string& strCacheFolder)
{
    m_pEngine = pDSound == nullptr ? nullptr : pDSound->Engine();
    if (m_pEngine == nullptr)
        return false;
    m_strSoundFontPath = SoundFontPath(strFolder, strSoundFont);
    m_fnPost = std::move(fnPost);
    m_strCacheFolder = strCacheFolder;
    m_bDeferred = true;
    return true;
}

bool C_DMusic::LoadMidi(const std::string& strPath, int nRepeats)
{
    MidiPiece piece;
    if (!m_bDeferred || m_loading.valid() || !ReadMidiFile(strPath, piece)) {
        m_vSegment.emplace_back();
        return false;
    }
    // Numbered as the loader will add them.
    SegmentEntry entry;
    entry.nPiece = static_cast<int>(m_vPending.size());
    m_vPending.push_back({std::move(piece), nRepeats < 0});
    m_vSegment.push_back(entry);
    return true;
}

// The trimming for the next start comes last, while the music plays.
void C_DMusic::LoadInstruments(std::function<void(bool)> fnDone)
{
    if (!m_bDeferred || m_loading.valid()) {
        fnDone(m_pPerformance || m_bDeferred);
        return;
    }
    // The step only reads the members it uses: they stay as they are until
    // the player goes, and it waits for the step.
    m_loading = RunOnSoundLoader([this, vPieces = std::exchange(m_vPending, {}), fnDone = std::move(fnDone),
                                  pAlive = std::weak_ptr<bool>(m_pAlive)] {
        auto pLoaded = std::make_shared<LoadedSynth>(LoadSynth(vPieces, m_strSoundFontPath, m_strCacheFolder));
        m_fnPost([this, pLoaded, pAlive, fnDone] {
            // Checked on the GUI thread, where the player is destroyed too.
            if (!pAlive.lock())
                return;
            const bool bLoaded = pLoaded->pSynth != nullptr;
            InstrumentsLoaded(std::move(pLoaded->pSynth));
            fnDone(bLoaded);
        });
        if (pLoaded->fnMakeCache)
            pLoaded->fnMakeCache();
    });
}

// The pieces asked for meanwhile start before the engine renders the synth.
void C_DMusic::InstrumentsLoaded(std::unique_ptr<MidiSynth> pSynth)
{
    m_bDeferred = false;
    if (!pSynth) {
        ReleaseAll();
        return;
    }
    m_pPerformance = std::move(pSynth);
    for (SegmentEntry& entry : m_vSegment) {
        if (entry.bPending && !m_pPerformance->Play(entry.nPiece, entry.bNotify))
            m_nPlaying = 0;
        entry.bPending = false;
    }
    m_pEngine->SetMusicSource(m_pPerformance.get());
}

C_DMusic::SegmentEntry* C_DMusic::Playable(int nIndex)
{
    if ((!m_pPerformance && !m_bDeferred) || nIndex < 0 || nIndex >= static_cast<int>(m_vSegment.size()) ||
        m_vSegment[static_cast<size_t>(nIndex)].nPiece < 0)
        return nullptr;
    return &m_vSegment[static_cast<size_t>(nIndex)];
}

bool C_DMusic::PlayMusic(int nIndex)
{
    return Start(nIndex, [this](const SegmentEntry& entry) {
        if (m_nPlaying > 0) {
            // The sounding piece (if any: after two stops nothing sounds)
            // ends on its next beat and this one follows.
            m_pPerformance->SwitchAtNextBeat(entry.nPiece);
            return true;
        }
        m_pPerformance->StopAll();
        return m_pPerformance->Restart(entry.nPiece);
    });
}

bool C_DMusic::ResumeMusic(int nIndex)
{
    return Start(nIndex, [this](const SegmentEntry& entry) {
        m_pPerformance->StopAll(entry.nPiece);
        return (entry.bRestart || !entry.bStarted) ? m_pPerformance->Restart(entry.nPiece)
                                                   : m_pPerformance->Play(entry.nPiece);
    });
}

// Before the synth comes nothing sounds to take over from, and a piece that
// never sounded resumes from its beginning.
bool C_DMusic::Start(int nIndex, const std::function<bool(const SegmentEntry&)>& fnStart)
{
    SegmentEntry* pEntry = Playable(nIndex);
    if (pEntry == nullptr)
        return false;
    if (m_bDeferred) {
        CancelPending();
        pEntry->bPending = true;
    } else {
        AudioLock lock(*m_pEngine);
        if (!fnStart(*pEntry)) {
            m_nPlaying = 0;
            return false;
        }
    }
    pEntry->bStarted = true;
    pEntry->bRestart = false;
    m_nPlaying = nIndex + 1;
    return true;
}

void C_DMusic::MarkRestart(int nIndex)
{
    if (SegmentEntry* pEntry = Playable(nIndex))
        pEntry->bRestart = true;
}

void C_DMusic::StopMusic()
{
    if (m_bDeferred) {
        CancelPending();
    } else if (m_pPerformance) {
        AudioLock lock(*m_pEngine);
        m_pPerformance->StopAll();
    } else {
        return;
    }
    m_nPlaying = -m_nPlaying;
}

void C_DMusic::PlayPiece(int nIndex, bool bNotify)
{
    Hold(nIndex, true, bNotify, [this, bNotify](int nPiece) { m_pPerformance->Play(nPiece, bNotify); });
}

// A piece that never sounded stands at its beginning anyway.
void C_DMusic::RewindPiece(int nIndex)
{
    Hold(nIndex, false, false, [this](int nPiece) { m_pPerformance->Rewind(nPiece); });
}

void C_DMusic::StopPiece(int nIndex)
{
    Hold(nIndex, false, false, [this](int nPiece) { m_pPerformance->Stop(nPiece); });
}

void C_DMusic::Hold(int nIndex, bool bSound, bool bNotify, const std::function<void(int nPiece)>& fnHold)
{
    SegmentEntry* pEntry = Playable(nIndex);
    if (pEntry == nullptr)
        return;
    if (m_bDeferred) {
        pEntry->bPending = bSound;
        pEntry->bNotify = bNotify;
        return;
    }
    AudioLock lock(*m_pEngine);
    fnHold(pEntry->nPiece);
}

void C_DMusic::ReleaseAll()
{
    if (m_loading.valid())
        m_loading.wait();
    m_loading = {};
    m_bDeferred = false;
    m_vPending.clear();
    // Once the engine lets go of the synth (under its lock), the audio
    // thread can no longer be inside it, and the synth may go.
    if (m_pPerformance)
        m_pEngine->SetMusicSource(nullptr);
    m_pEngine = nullptr;
    m_vSegment.clear();
    m_pPerformance.reset();
}

} // namespace kov
