#pragma once

#include <cstdint>
#include <span>

namespace kov {

// The CRC-32 of zlib and PNG (reflected polynomial 0xEDB88320), so that a
// file's checksum can be checked with everyday tools.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

} // namespace kov
