#include "sound/engine/c_dsound.h"

#include <new>
#include <utility>

#include "sound/engine/wave_convert.h"
#include "sound/formats/wave_file.h"

namespace kov {

namespace {

constexpr const char* kTextReadFailed = "wave ファイルの読み込みに失敗しました。";
constexpr const char* kTextBufferFailed = "セカンダリ・バッファの作成に失敗しました。";

} // namespace

C_DSound::~C_DSound() { ReleaseAll(); }

bool C_DSound::Initialize(AudioOutput output, std::function<void()> fnEnded)
{
    m_pDS = std::make_unique<AudioEngine>(std::move(fnEnded));
    if (output == AudioOutput::Pulled)
        return true;
    switch (m_pDS->OpenDevice()) {
    case AudioOpen::Ok:
        return true;
    case AudioOpen::SubsystemFailed:
        m_strError = "DirectSound オブジェクトの作成に失敗しました。";
        break;
    case AudioOpen::DeviceFailed:
        m_strError = "プライマリ・バッファの作成に失敗しました。";
        break;
    }
    ReleaseAll();
    return false;
}

bool C_DSound::LoadWave(const std::string& strPath)
{
    // The entry goes in first, so that whatever fails below the later
    // effects keep their slot numbers.
    m_vBuffer.push_back(kNoBuffer);
    const char* pszFailure = kTextReadFailed;
    // Memory running out while reading or converting one effect is that
    // effect's failure, not the program's: start-up goes on without it.
    try {
        WaveFormat format;
        std::vector<uint8_t> vSamples;
        if (ReadWaveFile(strPath, format, vSamples)) {
            pszFailure = kTextBufferFailed;
            std::vector<int16_t> vFrames;
            if (m_pDS && ConvertToDeviceFormat(format, vSamples, vFrames)) {
                m_vBuffer.back() = m_pDS->AddVoice(std::move(vFrames));
                return true;
            }
        }
    } catch (const std::bad_alloc&) {
    }
    m_strError = pszFailure;
    return false;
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

// The engine's voices go with it.
void C_DSound::ReleaseAll()
{
    m_vBuffer.clear();
    m_pDS.reset();
}

} // namespace kov
