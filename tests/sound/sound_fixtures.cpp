#include "sound_fixtures.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace kov::test {

TempDir::TempDir()
{
    std::string strTemplate = (std::filesystem::temp_directory_path() / "kov_sound_XXXXXX").string();
    if (mkdtemp(strTemplate.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    m_path = strTemplate;
}

TempDir::~TempDir()
{
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::Write(const std::string& strName, const Bytes& vBytes) const
{
    const std::filesystem::path path = m_path / strName;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(vBytes.data()), static_cast<std::streamsize>(vBytes.size()));
    return path.string();
}

std::string TempDir::Write(const std::string& strName, const std::string& strText) const
{
    return Write(strName, Bytes(strText.begin(), strText.end()));
}

void PutLe16(Bytes& v, uint32_t n)
{
    v.push_back(static_cast<uint8_t>(n));
    v.push_back(static_cast<uint8_t>(n >> 8));
}

void PutLe32(Bytes& v, uint32_t n)
{
    PutLe16(v, n & 0xFFFF);
    PutLe16(v, n >> 16);
}

Bytes Chunk(const std::string& strId, uint32_t nClaimedSize, const Bytes& vBody)
{
    Bytes v(strId.begin(), strId.end());
    PutLe32(v, nClaimedSize);
    v.insert(v.end(), vBody.begin(), vBody.end());
    if (vBody.size() % 2 != 0)
        v.push_back(0);
    return v;
}

Bytes Chunk(const std::string& strId, const Bytes& vBody)
{
    return Chunk(strId, static_cast<uint32_t>(vBody.size()), vBody);
}

Bytes Riff(const std::string& strForm, const std::vector<Bytes>& vChunks)
{
    Bytes vBody(strForm.begin(), strForm.end());
    for (const Bytes& c : vChunks)
        vBody.insert(vBody.end(), c.begin(), c.end());
    return Chunk("RIFF", vBody);
}

Bytes FormatBody(uint16_t wTag, uint16_t nChannels, uint32_t nRate, uint16_t nBits)
{
    const uint16_t nBlockAlign = static_cast<uint16_t>(nChannels * nBits / 8);
    Bytes v;
    PutLe16(v, wTag);
    PutLe16(v, nChannels);
    PutLe32(v, nRate);
    PutLe32(v, nRate * nBlockAlign);
    PutLe16(v, nBlockAlign);
    PutLe16(v, nBits);
    return v;
}

Bytes Pcm16(const std::vector<int16_t>& vSamples)
{
    Bytes v;
    for (int16_t n : vSamples)
        PutLe16(v, static_cast<uint16_t>(n));
    return v;
}

Bytes DeviceFormatWave(const std::vector<int16_t>& vSamples)
{
    return Riff("WAVE", { Chunk("fmt ", FormatBody(1, 2, 22050, 16)), Chunk("data", Pcm16(vSamples)) });
}

} // namespace kov::test

#include "sound/audio_engine.h"

namespace kov::test {

std::vector<int16_t> Pull(AudioEngine& engine, int nFrames)
{
    std::vector<int16_t> v(static_cast<size_t>(nFrames) * AudioEngine::kChannels);
    engine.Mix(v.data(), nFrames);
    return v;
}

int CountSoundingFrames(const std::vector<int16_t>& vMix)
{
    int n = 0;
    for (size_t i = 0; i + 1 < vMix.size(); i += 2)
        n += (vMix[i] != 0 || vMix[i + 1] != 0) ? 1 : 0;
    return n;
}

} // namespace kov::test
