#pragma once

#include <memory>

#include "sound/c_dmusic.h"
#include "sound/c_dsound.h"
#include "sound/sound_back_ends.h"

namespace kov {

// The DirectX mode's two players: the effect player first, then the music
// player sharing its output; a player whose Initialize fails is dropped.
// With fnPost the music's SoundFont loads in the background.
class DirectXPlayerPair : public DirectXPlayers {
public:
    DirectXPlayerPair(const std::string& strSoundsFolder, const std::string& strSoundFont, AudioOutput output,
                      BackgroundJob::Poster fnPost = {}, const std::string& strCacheFolder = {});
    ~DirectXPlayerPair() override;

    bool HasEffectPlayer() const override { return m_pDSound != nullptr; }
    bool HasMusicPlayer() const override { return m_pDMusic != nullptr; }
    bool LoadWave(const std::string& strPath) override;
    bool LoadMidi(const std::string& strPath, int nRepeats) override;
    void PlayEffect(int nIndex) override;
    void StopAll() override;
    void PlayMusic(int nIndex) override;
    void ResumeMusic(int nIndex) override;
    void MarkRestart(int nIndex) override;
    void StopMusic() override;
    void LoadInstruments(std::function<void(bool bLoaded)> fnDone) override;

    // The shared output, for tests that pull it (null without an effect
    // player).
    AudioEngine* Engine() const;

private:
    std::unique_ptr<C_DSound> m_pDSound;
    std::unique_ptr<C_DMusic> m_pDMusic;
};

} // namespace kov
