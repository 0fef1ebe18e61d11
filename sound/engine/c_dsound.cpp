#include "sound/engine/c_dsound.h"

#include <new>
#include <utility>

#include "sound/engine/wave_convert.h"
#include "sound/formats/wave_file.h"

namespace kov {

bool C_DSound::Initialize(AudioOutput output, std::function<void()> fnEnded)
{
    m_pDS = std::make_unique<AudioEngine>(std::move(fnEnded));
    if (output == AudioOutput::Device && m_pDS->OpenDevice() != AudioOpen::Ok)
        m_pDS.reset();
    return m_pDS != nullptr;
}

bool C_DSound::LoadWave(const std::string& strPath)
{
    m_vBuffer.push_back(kNoBuffer);
    // Memory running out while reading or converting one effect is that
    // effect's failure, not the program's: start-up goes on without it.
    try {
        WaveFormat format;
        std::vector<uint8_t> vSamples;
        std::vector<int16_t> vFrames;
        if (!m_pDS || !ReadWaveFile(strPath, format, vSamples) || !ConvertToDeviceFormat(format, vSamples, vFrames))
            return false;
        m_vBuffer.back() = m_pDS->AddVoice(std::move(vFrames));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int C_DSound::Buffer(int nIndex) const
{
    return nIndex < 0 || nIndex >= static_cast<int>(m_vBuffer.size()) ? kNoBuffer
                                                                      : m_vBuffer[static_cast<size_t>(nIndex)];
}

bool C_DSound::PlayEffect(int nIndex)
{
    if (Buffer(nIndex) == kNoBuffer)
        return false;
    m_pDS->PlayVoice(Buffer(nIndex));
    return true;
}

void C_DSound::StopEffect(int nIndex)
{
    if (Buffer(nIndex) != kNoBuffer)
        m_pDS->StopVoice(Buffer(nIndex));
}

void C_DSound::RewindEffect(int nIndex)
{
    if (Buffer(nIndex) != kNoBuffer)
        m_pDS->StopVoice(Buffer(nIndex), true);
}

} // namespace kov
