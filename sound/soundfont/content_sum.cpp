/*
 * Folds the bytes into 64 bits, then the tail and the length; the SoundFont cache names its files
 * by the result, so changing any step makes existing ones miss.
 */
#include "sound/soundfont/content_sum.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "sound/formats/file_bytes.h"

namespace kov {

uint64_t ContentSum(std::span<const uint8_t> bytes)
{
    uint64_t nSum = 0x9e3779b97f4a7c15ULL;
    const auto Mix = [&nSum](uint64_t nWord) {
        nSum ^= nWord * 0x87c37b91114253d5ULL;
        nSum = std::rotl(nSum, 31) * 0x4cf5ad432745937fULL;
    };
    size_t n = 0;
    // The subtraction cannot wrap, since n never passes the size; 20 bytes take two rounds and
    // leave four for the tail.
    for (uint64_t nWord = 0; bytes.size() - n >= sizeof nWord; n += sizeof nWord) {
        std::memcpy(&nWord, bytes.data() + n, sizeof nWord);
        Mix(nWord);
    }
    uint64_t nLast = 0;
    std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(n), bytes.end(), reinterpret_cast<uint8_t*>(&nLast));
    Mix(nLast);
    // Tells {1} from {1, 0}, whose zero-filled last words are equal.
    Mix(bytes.size());
    // So that every bit of the last words reaches every bit of the value.
    nSum ^= nSum >> 33;
    nSum *= 0xff51afd7ed558ccdULL;
    nSum ^= nSum >> 33;
    nSum *= 0xc4ceb9fe1a85ec53ULL;
    return nSum ^ (nSum >> 33);
}

std::optional<uint64_t> SumOfFile(const std::string& strPath)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(strPath);
    return bytes ? std::optional(ContentSum(*bytes)) : std::nullopt;
}

} // namespace kov
