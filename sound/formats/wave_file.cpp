#include "sound/formats/wave_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "sound/formats/file_bytes.h"

namespace kov {

namespace {

constexpr size_t kRiffHeaderSize = 12; // "RIFF", size, "WAVE"
constexpr size_t kChunkHeaderSize = 8;
constexpr size_t kPcmFormatSize = 16;
constexpr size_t kFormatWithExtraSize = 18;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t Le32(const uint8_t* p) { return Le16(p) | (uint32_t{Le16(p + 2)} << 16); }

// The body of the first sub-chunk named szId within riff (chunks are
// padded to an even size); none when its size runs past the file's end,
// checked before anything that size is made.
std::optional<std::span<const uint8_t>> FindChunk(std::span<const uint8_t> file, size_t nRiffEnd, const char* szId)
{
    // The positions are 64-bit: in 32 bits a size near 4 GiB would wrap
    // the step to nothing and the walk would stand still on one chunk.
    for (uint64_t nPos = kRiffHeaderSize; nPos + kChunkHeaderSize <= nRiffEnd;) {
        const uint32_t nSize = Le32(&file[nPos + 4]);
        const uint64_t nBody = nPos + kChunkHeaderSize;
        if (std::memcmp(&file[nPos], szId, 4) == 0)
            return nSize <= file.size() - nBody ? std::optional(file.subspan(nBody, nSize)) : std::nullopt;
        nPos = nBody + nSize + (nSize & 1u);
    }
    return std::nullopt;
}

bool ReadFormat(std::span<const uint8_t> fmt, WaveFormat& format)
{
    if (fmt.size() < kPcmFormatSize)
        return false;
    format = WaveFormat{Le16(&fmt[0]), Le16(&fmt[2]), Le32(&fmt[4]), Le16(&fmt[12]), Le16(&fmt[14]), {}};
    // A 16-byte chunk of another tag simply has no extra bytes: reading a
    // cbSize behind it would take the next chunk's header for one.
    if (format.wFormatTag == WAVE_FORMAT_PCM || fmt.size() < kFormatWithExtraSize)
        return true;
    const size_t nExtra = Le16(&fmt[kPcmFormatSize]);
    if (kFormatWithExtraSize + nExtra > fmt.size())
        return false;
    format.vExtra.assign(fmt.begin() + kFormatWithExtraSize, fmt.begin() + kFormatWithExtraSize + nExtra);
    return true;
}

} // namespace

bool ParseWave(std::span<const uint8_t> file, WaveFormat& format, std::vector<uint8_t>& vSamples)
{
    if (file.size() < kRiffHeaderSize || std::memcmp(&file[0], "RIFF", 4) != 0 || std::memcmp(&file[8], "WAVE", 4) != 0)
        return false;
    const size_t nRiffEnd = std::min<uint64_t>(kChunkHeaderSize + uint64_t{Le32(&file[4])}, file.size());
    const std::optional<std::span<const uint8_t>> fmt = FindChunk(file, nRiffEnd, "fmt ");
    // Searched from the first sub-chunk, so "data" before "fmt " is found.
    const std::optional<std::span<const uint8_t>> data = FindChunk(file, nRiffEnd, "data");
    if (!fmt || !data || !ReadFormat(*fmt, format))
        return false;
    vSamples.assign(data->begin(), data->end());
    return true;
}

bool ReadWaveFile(const std::string& strPath, WaveFormat& format, std::vector<uint8_t>& vSamples)
{
    const std::optional<std::vector<uint8_t>> file = ReadFileBytes(strPath);
    return file && ParseWave(*file, format, vSamples);
}

} // namespace kov
