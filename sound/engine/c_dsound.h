#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sound/engine/audio_engine.h"
#include "sound/formats/wave_file.h"

namespace kov {

// Converts an effect's samples to the engine's format (22050 Hz, 16-bit,
// stereo, interleaved). False when the format is one we cannot convert,
// there is not one whole frame, or the effect lasts longer than a minute.
// Memory that runs out all the same shows as std::bad_alloc.
bool ConvertToDeviceFormat(const WaveFormat& format, const std::vector<uint8_t>& vSamples,
                           std::vector<int16_t>& vFrames);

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
    // Appends one entry in every case, a null one on failure, so that later
    // effects keep their slot numbers.
    virtual bool LoadWave(const std::string& strPath);
    // A sounding effect goes on, one played to its end starts over.
    virtual bool PlayEffect(int nIndex);
    virtual void StopEffect(int nIndex);
    virtual void RewindEffect(int nIndex);

    // Lent to the music player so music and effects share one output.
    AudioEngine* Engine() const { return m_pDS.get(); }

private:
    static constexpr int kNoBuffer = -1;

    // The effect's voice, or kNoBuffer for an index out of range.
    int Buffer(int nIndex) const;

    std::unique_ptr<AudioEngine> m_pDS;
    std::vector<int> m_vBuffer; // voice id per effect, kNoBuffer for a failed load
};

} // namespace kov
