/*
 * Checks the decision whether a BMP file is long enough for the pixels its header promises. Small
 * builders write headers field by field, the table pairs each with a claimed file length and the
 * expected answer, and one parameterized test runs them all. Since only the header bytes and a
 * length are passed, files of many gigabytes can be tested without existing.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/bmp_header.h"

namespace kov {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low nBytes of n, lowest byte first, as BMP stores its numbers. The vector must
// already reach nOffset + nBytes.
void PutLe(Bytes& v, std::size_t nOffset, std::uint32_t n, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        v[nOffset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
}

// A file header and BITMAPINFOHEADER with pixels right behind them.
Bytes InfoHeader(std::int32_t nWidth, std::int32_t nHeight, std::uint16_t nBits, std::uint32_t nCompression = 0,
                 std::uint32_t nImageSize = 0)
{
    Bytes v(kBmpHeaderBytes, 0);
    v[0] = 'B';
    v[1] = 'M';
    // Pixels start at 54, the 14-byte file header plus the 40-byte info header.
    PutLe(v, 10, 54, 4);
    PutLe(v, 14, 40, 4);
    PutLe(v, 18, static_cast<std::uint32_t>(nWidth), 4);
    // A negative height, meaning rows stored top down, keeps its two's complement bits through the
    // cast.
    PutLe(v, 22, static_cast<std::uint32_t>(nHeight), 4);
    PutLe(v, 26, 1, 2);
    PutLe(v, 28, nBits, 2);
    PutLe(v, 30, nCompression, 4);
    PutLe(v, 34, nImageSize, 4);
    return v;
}

// The older 12-byte BITMAPCOREHEADER, 16-bit sizes.
Bytes CoreHeader(std::uint16_t nWidth, std::uint16_t nHeight, std::uint16_t nBits)
{
    Bytes v(14 + 12, 0);
    v[0] = 'B';
    v[1] = 'M';
    PutLe(v, 10, 26, 4);
    PutLe(v, 14, 12, 4);
    PutLe(v, 18, nWidth, 2);
    PutLe(v, 20, nHeight, 2);
    PutLe(v, 22, 1, 2);
    PutLe(v, 24, nBits, 2);
    return v;
}

Bytes Cut(Bytes v, std::size_t nKeep)
{
    v.resize(nKeep);
    return v;
}

// nFileSize is the claimed length of the whole file, independent of how many header bytes vHeader
// holds.
struct HeaderCase {
    const char* szName;
    Bytes vHeader;
    std::uint64_t nFileSize;
    bool bHolds;
};

// Sizes worked out by hand: rows padded to four bytes.
std::vector<HeaderCase> Cases()
{
    const std::uint64_t k855x43x24 = 54 + 2568ull * 43; // 855 * 3 = 2565, padded 2568
    // Most layouts come in pairs, exact and one byte short, to pin the boundary. A row of 33
    // one-bit pixels takes 5 bytes, padded to 8. Compressed images count by their stated size, so
    // 54 + 100 = 154 is enough even for 5000 by 5000. INT32_MIN has no positive 32-bit
    // counterpart, so its 2^31 rows need wider arithmetic.
    return {
        {"sheet_exact", InfoHeader(855, 43, 24), k855x43x24, true},
        {"sheet_one_byte_short", InfoHeader(855, 43, 24), k855x43x24 - 1, false},
        {"top_down_exact", InfoHeader(855, -43, 24), k855x43x24, true},
        {"top_down_one_byte_short", InfoHeader(855, -43, 24), k855x43x24 - 1, false},
        {"one_bit_rows_pad_to_four", InfoHeader(33, 2, 1), 54 + 8 * 2, true},
        {"one_bit_rows_one_short", InfoHeader(33, 2, 1), 54 + 8 * 2 - 1, false},
        {"core_header_exact", CoreHeader(10, 3, 8), 26 + 12 * 3, true},
        {"core_header_short", CoreHeader(10, 3, 8), 26 + 12 * 3 - 1, false},
        {"compressed_states_its_size", InfoHeader(5000, 5000, 8, 1, 100), 154, true},
        {"compressed_size_beyond_file", InfoHeader(16, 16, 8, 1, 101), 154, false},
        // width = height = 2^31 - 1 at 32 bits: the product of the three
        // needs 94 bits.
        {"largest_sizes_32_bit", InfoHeader(0x7fffffff, 0x7fffffff, 32), 54, false},
        {"largest_sizes_65535_bit", InfoHeader(0x7fffffff, 0x7fffffff, 0xffff), UINT64_MAX / 2, false},
        {"most_negative_height", InfoHeader(1, INT32_MIN, 32), 54 + 4ull * 0x80000000ull, true},
        {"most_negative_height_short", InfoHeader(1, INT32_MIN, 32), 54 + 4ull * 0x80000000ull - 1, false},
        {"no_pixels_at_all", InfoHeader(0, 0x7fffffff, 32), 54, true},
        {"pixel_offset_beyond_file", InfoHeader(0, 0, 32), 53, false},
        {"header_cut_short", Cut(InfoHeader(1, 1, 32), 30), 1000, false},
    };
}

class BmpHeaderTable : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(BmpHeaderTable, HoldsOnlyWhatTheFileHas)
{
    const HeaderCase& c = GetParam();
    EXPECT_EQ(HoldsAllPixelData(c.vHeader.data(), c.vHeader.size(), c.nFileSize), c.bHolds);
}

// Test names must be unique and made of letters, digits and underscores, so each szName must be
// too.
INSTANTIATE_TEST_SUITE_P(Cases, BmpHeaderTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.szName); });

} // namespace
} // namespace kov
