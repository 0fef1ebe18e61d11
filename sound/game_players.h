#pragma once

#include <array>
#include <memory>
#include <string>

#include "sound/engine/c_dsound.h"
#include "sound/music/c_dmusic.h"
#include "sound/sound_back_ends.h"
#include "sound/sound_config.h"

namespace kov {

// The DirectX mode's two players: the effect player first, then the music
// player sharing its output; a player whose Initialize fails is dropped.
class DirectXPlayerPair : public DirectXPlayers {
public:
    DirectXPlayerPair(const std::string& strSoundsFolder, const std::string& strSoundFont, AudioOutput output,
                      EndNotifier::Poster fnPost, const std::string& strCacheFolder = {});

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
    // The music may be rendering into the effect player's engine, so it
    // goes first: members go in reverse.
    std::unique_ptr<C_DSound> m_pDSound;
    std::unique_ptr<C_DMusic> m_pDMusic;
};

// The media-player mode's five players on the same two: a ".wav" file
// becomes an effect, a ".mid" file a piece that plays once per Play, as
// the media player chose its device from the extension.
class MediaPlayerSet : public MediaPlayers {
public:
    MediaPlayerSet(const std::string& strSoundsFolder, const std::string& strSoundFont, AudioOutput output,
                   EndNotifier::Poster fnPost, EndNotifier::Task fnOnEnd, const std::string& strCacheFolder = {});

    bool Open(int nSlot, const std::string& strPath) override;
    void Rewind(int nSlot) override;
    void Play(int nSlot, bool bNotify) override;
    void Stop(int nSlot) override;
    void LoadInstruments(std::function<void(bool bLoaded)> fnDone) override;

    // For tests that pull the output.
    AudioEngine& Engine() { return *m_effects.Engine(); }

private:
    enum class Device { None, Wave, Midi };
    struct Slot {
        Device device = Device::None;
        int nId = -1; // the effect's or the piece's index
    };

    Slot At(int nSlot) const;

    // Destroyed in reverse: the music first (it waits for its load and lets
    // go of the engine), then the engine and its device, then the notifier
    // both signalled.
    EndNotifier m_notifier;
    C_DSound m_effects;
    C_DMusic m_music;
    bool m_bOutputReady = false;
    int m_nWaves = 0;
    int m_nPieces = 0;
    std::array<Slot, SE_NUM + BGM_NUM> m_slots;
};

} // namespace kov
