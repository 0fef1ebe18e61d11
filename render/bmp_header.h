#pragma once

#include <cstddef>
#include <cstdint>

namespace kov {

// The file header and the longest header a size check reads (BITMAPINFOHEADER).
inline constexpr std::size_t kBmpHeaderBytes = 14 + 40;

// Qt's BMP reader accepts a file whose pixel data is cut short and leaves
// the missing rows undefined. A damaged picture has to fail like a missing
// one, so the file must hold every byte its header promises. pHeader holds
// the first nHeaderBytes of a file of nFileSize bytes; the header's
// numbers are the file's own, so nothing in them is trusted not to
// overflow.
bool HoldsAllPixelData(const std::uint8_t* pHeader, std::size_t nHeaderBytes, std::uint64_t nFileSize);

} // namespace kov
