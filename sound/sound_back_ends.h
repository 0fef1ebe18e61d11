#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sound/engine/end_notifier.h"

namespace kov {

// What the cues ask of the effect player and the music player in the
// DirectX mode. Either player may be missing (its Initialize failed); the
// results of playing and stopping are ignored by the cues.
class DirectXPlayers {
public:
    virtual ~DirectXPlayers() = default;
    virtual bool HasEffectPlayer() const = 0;
    virtual bool HasMusicPlayer() const = 0;
    virtual bool LoadWave(const std::string& strPath) = 0;
    virtual bool LoadMidi(const std::string& strPath, int nRepeats) = 0;
    virtual void PlayEffect(int nIndex) = 0;
    virtual void StopAll() = 0;
    virtual void PlayMusic(int nIndex) = 0;
    virtual void ResumeMusic(int nIndex) = 0;
    virtual void MarkRestart(int nIndex) = 0;
    virtual void StopMusic() = 0;
    // After the LoadMidi calls: the music's instruments may come in the
    // background, and fnDone learns on the GUI thread whether they did.
    // Players that load everything at once report at once.
    virtual void LoadInstruments(std::function<void(bool bLoaded)> fnDone) { fnDone(HasMusicPlayer()); }
};

// What the cues ask of the five media players in the media-player mode:
// slot 0 is the effect, slots 1 to 4 the music. A player plays its file
// once per Play, from where it stands; with bNotify its natural end is
// reported through the handler given to the factory, on the GUI thread.
class MediaPlayers {
public:
    virtual ~MediaPlayers() = default;
    virtual bool Open(int nSlot, const std::string& strPath) = 0;
    virtual void Rewind(int nSlot) = 0;
    virtual void Play(int nSlot, bool bNotify) = 0;
    virtual void Stop(int nSlot) = 0;
    // As DirectXPlayers::LoadInstruments, after the Open calls.
    virtual void LoadInstruments(std::function<void(bool bLoaded)> fnDone) { fnDone(true); }
};

// How the sound set-up makes its back-end for the mode the ini file asks
// for; tests hand in recording ones.
struct SoundBackEnds {
    std::function<std::unique_ptr<DirectXPlayers>(const std::string& strSoundsFolder, const std::string& strSoundFont)>
        makeDirectX;
    std::function<std::unique_ptr<MediaPlayers>(const std::string& strSoundsFolder, const std::string& strSoundFont,
                                                EndNotifier::Task fnOnEnd)>
        makeMedia;
};

// The real players on the sound card. fnPost queues a task on the GUI
// thread's event loop; it is called from threads of the players' own.
// strCacheFolder keeps the trimmed SoundFont between starts (none when
// empty).
SoundBackEnds RealSoundBackEnds(EndNotifier::Poster fnPost, const std::string& strCacheFolder = {});

} // namespace kov
