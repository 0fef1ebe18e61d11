#include "sound/formats/file_bytes.h"

#include <filesystem>
#include <fstream>

namespace kov {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& strPath)
{
    // It fails for anything but a regular file, which so is never opened.
    std::error_code error;
    const uintmax_t nSize = std::filesystem::file_size(strPath, error);
    if (error)
        return std::nullopt;
    std::vector<uint8_t> vBytes(nSize);
    std::ifstream in(strPath, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(vBytes.data()), static_cast<std::streamsize>(nSize)))
        return std::nullopt;
    return vBytes;
}

} // namespace kov
