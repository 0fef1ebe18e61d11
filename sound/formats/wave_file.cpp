#include "sound/formats/wave_file.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace kov {

namespace {

constexpr uint32_t kRiffHeaderSize = 12; // "RIFF", size, "WAVE"
constexpr uint32_t kChunkHeaderSize = 8;
constexpr uint32_t kPcmFormatSize = 16;
constexpr uint32_t kFormatWithExtraSize = 18;

uint16_t ReadLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t ReadLe32(const uint8_t* p) { return ReadLe16(p) | (uint32_t{ReadLe16(p + 2)} << 16); }

uint64_t FileSize(std::FILE* pFile)
{
    if (std::fseek(pFile, 0, SEEK_END) != 0)
        return 0;
    const long nSize = std::ftell(pFile);
    return nSize < 0 ? 0 : static_cast<uint64_t>(nSize);
}

bool ReadAt(std::FILE* pFile, uint64_t nOffset, void* pDest, size_t nBytes)
{
    return std::fseek(pFile, static_cast<long>(nOffset), SEEK_SET) == 0 &&
           std::fread(pDest, 1, nBytes, pFile) == nBytes;
}

// Walks the sub-chunks between nFrom and nEnd (chunks are padded to an
// even size) looking for szId.
bool FindChunk(std::FILE* pFile, uint64_t nFrom, uint64_t nEnd, const char* szId, WaveChunk& chunk)
{
    uint64_t nPos = nFrom;
    while (nPos + kChunkHeaderSize <= nEnd) {
        uint8_t header[kChunkHeaderSize];
        if (!ReadAt(pFile, nPos, header, sizeof header))
            return false;
        const uint32_t nSize = ReadLe32(header + 4);
        if (std::memcmp(header, szId, 4) == 0) {
            chunk.nOffset = nPos + kChunkHeaderSize;
            chunk.nSize = nSize;
            return true;
        }
        // In 32 bits a size near 4 GiB wraps the step to nothing and the
        // walk would stand still on one chunk for ever.
        nPos += uint64_t{kChunkHeaderSize} + nSize + (nSize & 1u);
    }
    return false;
}

bool ReadFormatChunk(std::FILE* pFile, const WaveChunk& fmt, WaveFormat& format)
{
    if (fmt.nSize < kPcmFormatSize)
        return false;
    uint8_t pcm[kPcmFormatSize];
    if (!ReadAt(pFile, fmt.nOffset, pcm, sizeof pcm))
        return false;
    format.wFormatTag = ReadLe16(pcm);
    format.nChannels = ReadLe16(pcm + 2);
    format.nSamplesPerSec = ReadLe32(pcm + 4);
    format.nAvgBytesPerSec = ReadLe32(pcm + 8);
    format.nBlockAlign = ReadLe16(pcm + 12);
    format.wBitsPerSample = ReadLe16(pcm + 14);
    format.cbSize = 0;
    format.vExtra.clear();
    // A 16-byte chunk of another tag simply has no extra bytes: reading a
    // cbSize behind it would take the next chunk's header for one.
    if (format.wFormatTag == WAVE_FORMAT_PCM || fmt.nSize < kFormatWithExtraSize)
        return true;

    uint8_t cb[2];
    if (!ReadAt(pFile, fmt.nOffset + kPcmFormatSize, cb, sizeof cb))
        return false;
    format.cbSize = ReadLe16(cb);
    if (kFormatWithExtraSize + format.cbSize > fmt.nSize)
        return false;
    format.vExtra.resize(format.cbSize);
    return format.cbSize == 0 || ReadAt(pFile, fmt.nOffset + kFormatWithExtraSize, format.vExtra.data(), format.cbSize);
}

} // namespace

bool ReadWaveFormat(std::FILE* pFile, WaveFormat& format, WaveChunk& data)
{
    const uint64_t nFileSize = FileSize(pFile);
    uint8_t riff[kRiffHeaderSize];
    if (!ReadAt(pFile, 0, riff, sizeof riff))
        return false;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    const uint64_t nRiffEnd = std::min<uint64_t>(kChunkHeaderSize + uint64_t{ReadLe32(riff + 4)}, nFileSize);

    WaveChunk fmt;
    if (!FindChunk(pFile, kRiffHeaderSize, nRiffEnd, "fmt ", fmt) || !ReadFormatChunk(pFile, fmt, format))
        return false;
    // Search again from the first sub-chunk, so "data" before "fmt " is found.
    return FindChunk(pFile, kRiffHeaderSize, nRiffEnd, "data", data);
}

bool ReadWaveData(std::FILE* pFile, const WaveChunk& data, std::vector<uint8_t>& vSamples)
{
    // The size comes from the file; believe it only as far as the file
    // goes, before allocating anything of that size.
    if (data.nOffset + data.nSize > FileSize(pFile))
        return false;
    vSamples.resize(data.nSize);
    if (data.nSize > 0 && !ReadAt(pFile, data.nOffset, vSamples.data(), data.nSize)) {
        vSamples.clear();
        return false;
    }
    return true;
}

bool ReadWaveFile(const std::string& strPath, WaveFormat& format, std::vector<uint8_t>& vSamples)
{
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pFile(std::fopen(strPath.c_str(), "rb"), &std::fclose);
    if (!pFile)
        return false;
    WaveChunk data;
    return ReadWaveFormat(pFile.get(), format, data) && ReadWaveData(pFile.get(), data, vSamples);
}

} // namespace kov
