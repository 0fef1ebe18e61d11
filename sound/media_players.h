#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/audio_engine.h"
#include "sound/background_job.h"
#include "sound/end_notifier.h"
#include "sound/midi_synth.h"
#include "sound/sound_back_ends.h"
#include "sound/sound_config.h"
#include "sound/synth_loading.h"

namespace kov {

// The media-player mode's five players on one output: a ".wav" file
// becomes a voice, a ".mid" file a piece that plays once per Play, as the
// media player chose its device from the extension. The pieces' synth and
// SoundFont load on a thread of their own once LoadInstruments is called;
// until they are in, a piece only notes whether it should be playing.
class MediaPlayerSet : public MediaPlayers {
public:
    // strCacheFolder (when not empty) keeps the SoundFont trimmed to the
    // pieces for the next start.
    MediaPlayerSet(const std::string& strSoundsFolder, const std::string& strSoundFont, AudioOutput output,
                   EndNotifier::Poster fnPost, EndNotifier::Task fnOnEnd, const std::string& strCacheFolder = {});
    ~MediaPlayerSet() override;

    bool Open(int nSlot, const std::string& strPath) override;
    void Rewind(int nSlot) override;
    void Play(int nSlot, bool bNotify) override;
    void Stop(int nSlot) override;
    void LoadInstruments(std::function<void(bool bLoaded)> fnDone) override;

    // For tests that pull the output.
    AudioEngine& Engine() { return m_engine; }

private:
    enum class Device { None, Wave, Midi };
    struct Slot {
        Device device = Device::None;
        int nId = -1; // voice or piece
        // A piece played before the synth is in starts when it comes.
        bool bPlayPending = false;
        bool bNotifyPending = false;
    };

    bool OpenWave(Slot& slot, const std::string& strPath);
    bool OpenMidi(Slot& slot, const std::string& strPath);
    Slot* Opened(int nSlot);
    void SynthLoaded(bool bLoaded);

    // Destroyed in reverse: the loading job is waited for first, then the
    // engine (and its device) goes, then the synth it rendered, then the
    // notifier it signalled.
    EndNotifier m_notifier;
    std::unique_ptr<MidiSynth> m_pSynth; // null until loaded
    AudioEngine m_engine;
    bool m_bOutputReady = false;
    std::string m_strSoundFontPath;
    std::string m_strCacheFolder;
    EndNotifier::Poster m_fnPost;
    bool m_bLoadStarted = false;
    std::vector<PendingPiece> m_vPending;
    SynthLoadJob m_synthLoad;
    std::array<Slot, SE_NUM + BGM_NUM> m_slots;
};

} // namespace kov
