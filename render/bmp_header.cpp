#include "render/bmp_header.h"

#include <cstdlib>

namespace kov {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kCoreHeaderSize = 12;
constexpr std::uint32_t kPlainRgb = 0;
constexpr std::uint32_t kBitFields = 3;

std::uint32_t ReadLe16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | (p[1] << 8)); }

std::uint32_t ReadLe32(const std::uint8_t* p) { return ReadLe16(p) | (ReadLe16(p + 2) << 16); }

} // namespace

bool HoldsAllPixelData(const std::uint8_t* pHeader, std::size_t nHeaderBytes, std::uint64_t nFileSize)
{
    if (nHeaderBytes < kFileHeaderSize + kCoreHeaderSize)
        return false;
    const std::uint64_t nPixelOffset = ReadLe32(pHeader + 10);
    std::uint64_t nWidth = 0;
    std::uint64_t nHeight = 0;
    std::uint64_t nBitCount = 0;
    std::uint32_t nCompression = kPlainRgb;
    std::uint64_t nImageSize = 0;
    if (ReadLe32(pHeader + 14) == kCoreHeaderSize) {
        nWidth = ReadLe16(pHeader + 18);
        nHeight = ReadLe16(pHeader + 20);
        nBitCount = ReadLe16(pHeader + 24);
    } else {
        if (nHeaderBytes < kBmpHeaderBytes)
            return false;
        // Negative height: rows stored top-down. The magnitude of -2^31
        // still fits, since it is taken in 64 bits.
        nWidth = static_cast<std::uint64_t>(std::llabs(static_cast<std::int32_t>(ReadLe32(pHeader + 18))));
        nHeight = static_cast<std::uint64_t>(std::llabs(static_cast<std::int32_t>(ReadLe32(pHeader + 22))));
        nBitCount = ReadLe16(pHeader + 28);
        nCompression = ReadLe32(pHeader + 30);
        nImageSize = ReadLe32(pHeader + 34);
    }
    if (nPixelOffset > nFileSize)
        return false;
    const std::uint64_t nRoom = nFileSize - nPixelOffset;
    // Compressed data states its own size.
    if (nCompression != kPlainRgb && nCompression != kBitFields)
        return nImageSize <= nRoom;
    // Rows are padded to four bytes. Width times bit count stays below
    // 2^47; the height is compared by division, since times a height of up
    // to 2^31 the product would not fit.
    const std::uint64_t nRowBytes = (nWidth * nBitCount + 31) / 32 * 4;
    return nRowBytes == 0 || nHeight <= nRoom / nRowBytes;
}

} // namespace kov
