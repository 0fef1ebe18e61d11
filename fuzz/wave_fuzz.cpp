// Feeds arbitrary bytes to the WAV reader and the conversion to the device
// format, the two steps of loading an effect. Whatever the file claims,
// the chunk walk must end, nothing may be read past the file's end, and
// nothing the size of a long effect may be made.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "sound/engine/audio_engine.h"
#include "sound/engine/c_dsound.h"
#include "sound/formats/wave_file.h"

namespace {

// A minute at the device format, plus one frame of rounding in the
// resampler.
constexpr size_t kMaxDeviceSamples = (60 * kov::AudioEngine::kSampleRate + 1) * kov::AudioEngine::kChannels;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    kov::WaveFormat format;
    std::vector<uint8_t> vSamples;
    if (!kov::ParseWave(std::span(pData, nSize), format, vSamples))
        return 0;
    // The samples are bytes of the file, behind the RIFF header and their
    // chunk's.
    FUZZ_CHECK(vSamples.size() + 20 <= nSize);
    FUZZ_CHECK(std::search(pData + 20, pData + nSize, vSamples.begin(), vSamples.end()) != pData + nSize ||
               vSamples.empty());
    // The extra bytes follow the 18 of a "fmt " chunk; PCM has none.
    FUZZ_CHECK(format.vExtra.empty() || format.vExtra.size() + 12 + 8 + 18 <= nSize);
    FUZZ_CHECK(format.wFormatTag != kov::WAVE_FORMAT_PCM || format.vExtra.empty());

    const std::vector<int16_t> vFrames = kov::ConvertToDeviceFormat(format, vSamples);
    FUZZ_CHECK(vFrames.size() % kov::AudioEngine::kChannels == 0);
    FUZZ_CHECK(vFrames.size() <= kMaxDeviceSamples);
    return 0;
}
