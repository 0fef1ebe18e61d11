// Feeds arbitrary headers and file sizes to the BMP size check: the first
// 8 bytes are the file's size, the rest its first bytes. The check is
// compared with the same rule worked out in 128 bits, where nothing a
// header can say overflows.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_check.h"
#include "render/bmp_header.h"

namespace {

uint64_t Le(const uint8_t* p, int nBytes)
{
    uint64_t n = 0;
    for (int i = nBytes - 1; i >= 0; --i)
        n = (n << 8) | p[i];
    return n;
}

bool Holds(const uint8_t* pHeader, size_t nHeaderBytes, uint64_t nFileSize)
{
    __extension__ typedef unsigned __int128 Wide;
    if (nHeaderBytes < 26)
        return false;
    const bool bCore = Le(pHeader + 14, 4) == 12;
    if (!bCore && nHeaderBytes < 54)
        return false;
    const Wide nOffset = Le(pHeader + 10, 4);
    const auto nMagnitude = [](uint64_t n) { return static_cast<Wide>(std::llabs(static_cast<int32_t>(n))); };
    const Wide nWidth = bCore ? Le(pHeader + 18, 2) : nMagnitude(Le(pHeader + 18, 4));
    const Wide nHeight = bCore ? Le(pHeader + 20, 2) : nMagnitude(Le(pHeader + 22, 4));
    const Wide nBits = Le(pHeader + (bCore ? 24 : 28), 2);
    const uint64_t nCompression = bCore ? 0 : Le(pHeader + 30, 4);
    const Wide nPixels =
        nCompression == 0 || nCompression == 3 ? (nWidth * nBits + 31) / 32 * 4 * nHeight : Wide{Le(pHeader + 34, 4)};
    return nOffset + nPixels <= nFileSize;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 8)
        return 0;
    const uint64_t nFileSize = Le(pData, 8);
    const uint8_t* pHeader = pData + 8;
    const size_t nHeaderBytes = std::min(nSize - 8, kov::kBmpHeaderBytes);
    FUZZ_CHECK(kov::HoldsAllPixelData(pHeader, nHeaderBytes, nFileSize) == Holds(pHeader, nHeaderBytes, nFileSize));
    return 0;
}
