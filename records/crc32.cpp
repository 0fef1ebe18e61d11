/*
 * Computes the checksum a byte at a time, from a table built at compile time.
 */
#include "records/crc32.h"

#include <array>

namespace kov {

namespace {

constexpr std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int nBit = 0; nBit < 8; ++nBit) {
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

} // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        // The low byte of c, mixed with the input, picks the entry; the shift brings down the
        // other 24 bits.
        c = kTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    }
    // Empty input gives 0, as the two inversions cancel.
    return c ^ 0xFFFFFFFFu;
}

} // namespace kov
