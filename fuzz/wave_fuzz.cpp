// Feeds arbitrary bytes to the WAV reader and the conversion to the device
// format, the two steps of loading an effect. Whatever the file claims,
// the chunk walk must end, nothing may be read past the file's end, and
// nothing the size of a long effect may be made.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "fuzz_check.h"
#include "sound/engine/audio_engine.h"
#include "sound/engine/wave_convert.h"
#include "sound/formats/wave_file.h"

namespace {

struct FileCloser {
    void operator()(std::FILE* pFile) const { std::fclose(pFile); }
};

// A minute at the device format, plus one frame of rounding in the
// resampler.
constexpr size_t kMaxDeviceSamples = (60 * kov::AudioEngine::kSampleRate + 1) * kov::AudioEngine::kChannels;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0) // fmemopen cannot hold nothing; a short file is tried all the same
        return 0;
    std::unique_ptr<std::FILE, FileCloser> pFile(fmemopen(const_cast<uint8_t*>(pData), nSize, "rb"));
    FUZZ_CHECK(pFile != nullptr);

    kov::WaveFormat format;
    kov::WaveChunk data;
    std::vector<uint8_t> vSamples;
    if (!kov::ReadWaveFormat(pFile.get(), format, data) || !kov::ReadWaveData(pFile.get(), data, vSamples))
        return 0;
    FUZZ_CHECK(data.nOffset + data.nSize <= nSize);
    FUZZ_CHECK(vSamples.size() == data.nSize);
    FUZZ_CHECK(std::equal(vSamples.begin(), vSamples.end(), pData + data.nOffset));
    FUZZ_CHECK(format.vExtra.size() == format.cbSize);

    std::vector<int16_t> vFrames;
    if (!kov::ConvertToDeviceFormat(format, vSamples, vFrames))
        return 0;
    FUZZ_CHECK(!vFrames.empty());
    FUZZ_CHECK(vFrames.size() % kov::AudioEngine::kChannels == 0);
    FUZZ_CHECK(vFrames.size() <= kMaxDeviceSamples);
    return 0;
}
