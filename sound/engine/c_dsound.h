#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/engine/audio_engine.h"
#include "sound/formats/wave_file.h"

namespace kov {

// An effect's samples in the engine's format (22050 Hz, 16-bit, stereo,
// interleaved); none when the format is one we cannot convert, there is
// not one whole frame, or the effect lasts longer than a minute. Memory
// that runs out all the same shows as std::bad_alloc.
std::vector<int16_t> ConvertToDeviceFormat(const WaveFormat& format, const std::vector<uint8_t>& vSamples);

// The effect player: every effect is read and converted once at start-up
// into a voice of the shared engine; playing one is a flag flip. The cues'
// calls are virtual, so that tests can record them.
class C_DSound {
public:
    C_DSound() = default;
    virtual ~C_DSound() = default;
    C_DSound(const C_DSound&) = delete;
    C_DSound& operator=(const C_DSound&) = delete;

    // fnEnded runs on the engine's thread when a sound asked to report its
    // end has played to it. A failure leaves no engine.
    bool Initialize(AudioOutput output = AudioOutput::Device, std::function<void()> fnEnded = {});
    // The effects are numbered in the order loaded, a failed one too.
    virtual bool LoadWave(const std::string& strPath);
    // False for an effect that is not there. A sounding effect goes on, one
    // played to its end starts over.
    virtual bool PlayEffect(int nIndex);
    virtual void StopEffect(int nIndex);
    virtual void RewindEffect(int nIndex);

    // Lent to the music player so music and effects share one output.
    AudioEngine* Engine() const { return m_pDS.get(); }

private:
    std::unique_ptr<AudioEngine> m_pDS; // its voices are the effects
};

} // namespace kov
