#include "sound/directx_players.h"

#include <utility>

namespace kov {

DirectXPlayerPair::DirectXPlayerPair(const std::string& strSoundsFolder, const std::string& strSoundFont,
                                     AudioOutput output, BackgroundJob::Poster fnPost,
                                     const std::string& strCacheFolder)
    : m_pDSound(std::make_unique<C_DSound>()), m_pDMusic(std::make_unique<C_DMusic>())
{
    if (!m_pDSound->Initialize(output))
        m_pDSound.reset();
    if (!m_pDMusic->Initialize(m_pDSound.get(), strSoundsFolder, strSoundFont, std::move(fnPost), strCacheFolder))
        m_pDMusic.reset();
}

// The music player may be rendering into the effect player's engine, so it
// goes first.
DirectXPlayerPair::~DirectXPlayerPair()
{
    m_pDMusic.reset();
    m_pDSound.reset();
}

bool DirectXPlayerPair::LoadWave(const std::string& strPath) { return m_pDSound && m_pDSound->LoadWave(strPath); }

bool DirectXPlayerPair::LoadMidi(const std::string& strPath, int nRepeats)
{
    return m_pDMusic && m_pDMusic->LoadMidi(strPath, nRepeats);
}

void DirectXPlayerPair::PlayEffect(int nIndex)
{
    if (m_pDSound)
        m_pDSound->PlayEffect(nIndex);
}

void DirectXPlayerPair::StopAll()
{
    if (m_pDSound)
        m_pDSound->StopAll();
}

void DirectXPlayerPair::PlayMusic(int nIndex)
{
    if (m_pDMusic)
        m_pDMusic->PlayMusic(nIndex);
}

void DirectXPlayerPair::ResumeMusic(int nIndex)
{
    if (m_pDMusic)
        m_pDMusic->ResumeMusic(nIndex);
}

void DirectXPlayerPair::MarkRestart(int nIndex)
{
    if (m_pDMusic)
        m_pDMusic->MarkRestart(nIndex);
}

void DirectXPlayerPair::StopMusic()
{
    if (m_pDMusic)
        m_pDMusic->StopMusic();
}

// A music player whose SoundFont fails has released itself and plays
// nothing; the cues stop reaching it once the set-up hears of it.
void DirectXPlayerPair::LoadInstruments(std::function<void(bool bLoaded)> fnDone)
{
    if (m_pDMusic)
        m_pDMusic->LoadInstruments(std::move(fnDone));
    else
        fnDone(false);
}

AudioEngine* DirectXPlayerPair::Engine() const { return m_pDSound ? m_pDSound->Engine() : nullptr; }

} // namespace kov
