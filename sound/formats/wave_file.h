#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kov {

inline constexpr uint16_t WAVE_FORMAT_PCM = 1;

// What the "fmt " chunk says that the conversion reads. PCM has no extra
// bytes; any other tag carries its cbSize extra bytes over.
struct WaveFormat {
    uint16_t wFormatTag = 0;
    uint16_t nChannels = 0;
    uint32_t nSamplesPerSec = 0;
    uint16_t nBlockAlign = 0;
    uint16_t wBitsPerSample = 0;
    std::vector<uint8_t> vExtra;
};

// Reads a RIFF WAVE file whole: its format and the bytes of its "data"
// chunk. Sub-chunks may come in any order.
bool ReadWaveFile(const std::string& strPath, WaveFormat& format, std::vector<uint8_t>& vSamples);
// The same from the file's bytes.
bool ParseWave(std::span<const uint8_t> file, WaveFormat& format, std::vector<uint8_t>& vSamples);

} // namespace kov
