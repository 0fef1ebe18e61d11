#include "sound/engine/c_dsound.h"

#include <climits>
#include <cstring>
#include <new>
#include <optional>
#include <utility>

#include <SDL.h>

namespace kov {

namespace {

constexpr uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xFFFE;
constexpr size_t kExtensibleSize = 22; // valid bits, channel mask, sub-format GUID
constexpr size_t kSubFormatOffset = 6;
// Every sub-format GUID of the form xxxxxxxx-0000-0010-8000-00aa00389b71
// stands for the plain format tag in its first two bytes.
constexpr uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                        0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// SDL sizes its work buffer by the ratio of the rates: a few bytes at 1 Hz
// would ask for hundreds of megabytes. No explosion lasts a minute, so a
// longer effect is refused before anything of its converted size exists.
constexpr uint64_t kMaxEffectSeconds = 60;
// SDL takes the channel count in a byte and the rate in an int.
constexpr uint16_t kMaxChannels = UINT8_MAX;

std::optional<SDL_AudioFormat> SdlFormat(const WaveFormat& format)
{
    uint16_t wTag = format.wFormatTag;
    if (wTag == WAVE_FORMAT_EXTENSIBLE) {
        if (format.vExtra.size() < kExtensibleSize)
            return std::nullopt;
        const uint8_t* pGuid = format.vExtra.data() + kSubFormatOffset;
        if (std::memcmp(pGuid + 2, kSubFormatTail, sizeof kSubFormatTail) != 0)
            return std::nullopt;
        wTag = static_cast<uint16_t>(pGuid[0] | (pGuid[1] << 8));
    }
    if (wTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 8)
        return AUDIO_U8;
    if (wTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 16)
        return AUDIO_S16LSB;
    if (wTag == WAVE_FORMAT_PCM && format.wBitsPerSample == 32)
        return AUDIO_S32LSB;
    if (wTag == WAVE_FORMAT_IEEE_FLOAT && format.wBitsPerSample == 32)
        return AUDIO_F32LSB;
    return std::nullopt;
}

} // namespace

std::vector<int16_t> ConvertToDeviceFormat(const WaveFormat& format, const std::vector<uint8_t>& vSamples)
{
    const std::optional<SDL_AudioFormat> sdlFormat = SdlFormat(format);
    if (!sdlFormat || format.nChannels == 0 || format.nChannels > kMaxChannels || format.nSamplesPerSec == 0 ||
        format.nSamplesPerSec > INT_MAX || format.nBlockAlign != format.nChannels * (format.wBitsPerSample / 8))
        return {};
    const size_t nBytes = vSamples.size() / format.nBlockAlign * format.nBlockAlign;
    const uint64_t nFrames = nBytes / format.nBlockAlign;
    if (nBytes == 0 || nFrames > kMaxEffectSeconds * format.nSamplesPerSec)
        return {};

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, *sdlFormat, static_cast<Uint8>(format.nChannels),
                          static_cast<int>(format.nSamplesPerSec), AUDIO_S16SYS, AudioEngine::kChannels,
                          AudioEngine::kSampleRate) < 0)
        return {};
    std::vector<uint8_t> vWork(nBytes * static_cast<size_t>(cvt.len_mult));
    std::memcpy(vWork.data(), vSamples.data(), nBytes);
    cvt.buf = vWork.data();
    cvt.len = static_cast<int>(nBytes);
    if (SDL_ConvertAudio(&cvt) != 0)
        return {};

    const size_t nSamples =
        static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t) / AudioEngine::kChannels * AudioEngine::kChannels;
    std::vector<int16_t> vFrames(nSamples);
    std::memcpy(vFrames.data(), vWork.data(), nSamples * sizeof(int16_t));
    return vFrames;
}

bool C_DSound::Initialize(AudioOutput output, std::function<void()> fnEnded)
{
    m_pDS = std::make_unique<AudioEngine>(std::move(fnEnded));
    if (output == AudioOutput::Device && m_pDS->OpenDevice() != AudioOpen::Ok)
        m_pDS.reset();
    return m_pDS != nullptr;
}

bool C_DSound::LoadWave(const std::string& strPath)
{
    if (!m_pDS)
        return false;
    std::vector<int16_t> vFrames;
    // Memory running out while reading or converting one effect is that
    // effect's failure, not the program's: start-up goes on without it.
    try {
        WaveFormat format;
        std::vector<uint8_t> vSamples;
        if (ReadWaveFile(strPath, format, vSamples))
            vFrames = ConvertToDeviceFormat(format, vSamples);
    } catch (const std::bad_alloc&) {
    }
    const bool bLoaded = !vFrames.empty();
    m_pDS->AddVoice(std::move(vFrames));
    return bLoaded;
}

bool C_DSound::PlayEffect(int nIndex) { return m_pDS && m_pDS->PlayVoice(nIndex); }

void C_DSound::StopEffect(int nIndex)
{
    if (m_pDS)
        m_pDS->StopVoice(nIndex);
}

void C_DSound::RewindEffect(int nIndex)
{
    if (m_pDS)
        m_pDS->StopVoice(nIndex, true);
}

} // namespace kov
