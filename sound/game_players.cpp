/*
 * Puts the game's two sound modes on the same pair of players, C_DSound for effects and C_DMusic
 * for pieces, the music being given the effect player so that both share an output.
 * DirectXPlayerPair forwards each call to its player and ignores calls for one that did not come
 * up. MediaPlayerSet instead needs both, and maps slots to an effect's or a piece's index: Open
 * fills a slot, and Rewind, Play and Stop look it up and go to the matching player.
 * RealSoundBackEnds wraps both in factories for the real device.
 */
#include "sound/game_players.h"

#include <filesystem>
#include <utility>

namespace kov {

DirectXPlayerPair::DirectXPlayerPair(const std::string& strSoundsFolder, const std::string& strSoundFont,
                                     AudioOutput output, EndNotifier::Poster fnPost, const std::string& strCacheFolder)
    : m_pDSound(std::make_unique<C_DSound>()), m_pDMusic(std::make_unique<C_DMusic>())
{
    if (!m_pDSound->Initialize(output))
        m_pDSound.reset();
    // The music player gets a plain pointer, null when the effect player was just dropped; the
    // pair keeps the ownership.
    if (!m_pDMusic->Initialize(m_pDSound.get(), strSoundsFolder, strSoundFont, std::move(fnPost), strCacheFolder))
        m_pDMusic.reset();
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
    // Without a music player fnDone(false) runs before this call returns, so the caller must be
    // ready for the answer already.
    if (m_pDMusic)
        m_pDMusic->LoadInstruments(std::move(fnDone));
    else
        fnDone(false);
}

AudioEngine* DirectXPlayerPair::Engine() const { return m_pDSound ? m_pDSound->Engine() : nullptr; }

// fnPost is copied for the notifier, because the music player's set-up still needs it and takes it
// by move.
MediaPlayerSet::MediaPlayerSet(const std::string& strSoundsFolder, const std::string& strSoundFont, AudioOutput output,
                               EndNotifier::Poster fnPost, EndNotifier::Task fnOnEnd, const std::string& strCacheFolder)
    : m_notifier(fnPost, std::move(fnOnEnd))
{
    // The order matters: the music is set up only on an effect player that works, and if either
    // fails, every Open returns false.
    m_bOutputReady = m_effects.Initialize(output) &&
                     m_music.Initialize(&m_effects, strSoundsFolder, strSoundFont, std::move(fnPost), strCacheFolder);
    if (!m_bOutputReady)
        return;
    // Effects and pieces signal the same notifier, so fnOnEnd is not told which slot ended.
    m_effects.Engine()->SetEndNotifier(&m_notifier);
    m_music.SetEndNotifier(&m_notifier);
}

bool MediaPlayerSet::Open(int nSlot, const std::string& strPath)
{
    if (!m_bOutputReady || nSlot < 0 || nSlot >= static_cast<int>(m_slots.size()))
        return false;
    Slot& slot = m_slots[static_cast<size_t>(nSlot)];
    const std::string strExtension = std::filesystem::path(strPath).extension().string();
    // Both players keep an entry for a failed load, so the next one's index
    // moves on all the same.
    if (strExtension == ".wav" && m_effects.LoadWave(strPath))
        slot = {Device::Wave, m_nWaves};
    else if (strExtension == ".mid" && m_music.LoadMidi(strPath, 0))
        slot = {Device::Midi, m_nPieces};
    // Counted by extension, loaded or not, to stay level with the players' own numbering: if the
    // first .wav fails, the second still gets index 1.
    m_nWaves += strExtension == ".wav" ? 1 : 0;
    m_nPieces += strExtension == ".mid" ? 1 : 0;
    return slot.device != Device::None;
}

void MediaPlayerSet::LoadInstruments(std::function<void(bool)> fnDone) { m_music.LoadInstruments(std::move(fnDone)); }

MediaPlayerSet::Slot MediaPlayerSet::At(int nSlot) const
{
    // A number out of range reads as an empty slot, so the callers' device tests fail and they do
    // nothing.
    return nSlot >= 0 && nSlot < static_cast<int>(m_slots.size()) ? m_slots[static_cast<size_t>(nSlot)] : Slot{};
}

void MediaPlayerSet::Rewind(int nSlot)
{
    const Slot slot = At(nSlot);
    if (slot.device == Device::Wave)
        m_effects.RewindEffect(slot.nId);
    else if (slot.device == Device::Midi)
        m_music.RewindPiece(slot.nId);
}

void MediaPlayerSet::Play(int nSlot, bool bNotify)
{
    const Slot slot = At(nSlot);
    if (slot.device == Device::Wave)
        m_effects.PlayEffect(slot.nId, bNotify);
    else if (slot.device == Device::Midi)
        m_music.PlayPiece(slot.nId, bNotify);
}

void MediaPlayerSet::Stop(int nSlot)
{
    const Slot slot = At(nSlot);
    if (slot.device == Device::Wave)
        m_effects.StopEffect(slot.nId);
    else if (slot.device == Device::Midi)
        m_music.StopPiece(slot.nId);
}

SoundBackEnds RealSoundBackEnds(EndNotifier::Poster fnPost, const std::string& strCacheFolder)
{
    SoundBackEnds backEnds;
    // Both factories hold copies of the poster and the folder, so they do not depend on this
    // call's arguments and can run more than once.
    backEnds.makeDirectX = [fnPost, strCacheFolder](const std::string& strSoundsFolder,
                                                    const std::string& strSoundFont) {
        return std::make_unique<DirectXPlayerPair>(strSoundsFolder, strSoundFont, AudioOutput::Device, fnPost,
                                                   strCacheFolder);
    };
    backEnds.makeMedia = [fnPost, strCacheFolder](const std::string& strSoundsFolder, const std::string& strSoundFont,
                                                  EndNotifier::Task fnOnEnd) {
        return std::make_unique<MediaPlayerSet>(strSoundsFolder, strSoundFont, AudioOutput::Device, fnPost,
                                                std::move(fnOnEnd), strCacheFolder);
    };
    return backEnds;
}

} // namespace kov
