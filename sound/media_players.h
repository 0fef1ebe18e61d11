#pragma once

#include <array>
#include <string>

#include "sound/audio_engine.h"
#include "sound/end_notifier.h"
#include "sound/midi_synth.h"
#include "sound/sound_back_ends.h"
#include "sound/sound_config.h"

namespace kov {

// The media-player mode's five players on one output: a ".wav" file
// becomes a voice, a ".mid" file a piece that plays once per Play, as the
// media player chose its device from the extension.
class MediaPlayerSet : public MediaPlayers {
public:
    MediaPlayerSet(const std::string& strSoundsFolder, const std::string& strSoundFont, AudioOutput output,
                   EndNotifier::Poster fnPost, EndNotifier::Task fnOnEnd);
    ~MediaPlayerSet() override;

    bool Open(int nSlot, const std::string& strPath) override;
    void Rewind(int nSlot) override;
    void Play(int nSlot, bool bNotify) override;
    void Stop(int nSlot) override;

    // For tests that pull the output.
    AudioEngine& Engine() { return m_engine; }

private:
    enum class Device { None, Wave, Midi };
    struct Slot {
        Device device = Device::None;
        int nId = -1; // voice or piece
    };

    bool OpenWave(Slot& slot, const std::string& strPath);
    bool OpenMidi(Slot& slot, const std::string& strPath);
    Slot* Opened(int nSlot);

    // Destroyed in reverse: the engine (and its device) goes first, then
    // the synth it rendered, then the notifier it signalled.
    EndNotifier m_notifier;
    MidiSynth m_synth;
    bool m_bSynthReady = false;
    AudioEngine m_engine;
    bool m_bOutputReady = false;
    std::array<Slot, SE_NUM + BGM_NUM> m_slots;
};

} // namespace kov
