#include "sound/formats/file_bytes.h"

#include <filesystem>
#include <fstream>

namespace kov {

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& strPath)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(strPath, error))
        return std::nullopt;
    std::ifstream in(strPath, std::ios::binary | std::ios::ate);
    const std::streamoff nSize = in ? static_cast<std::streamoff>(in.tellg()) : -1;
    if (nSize < 0)
        return std::nullopt;
    std::vector<uint8_t> vBytes(static_cast<size_t>(nSize));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(vBytes.data()), nSize))
        return std::nullopt;
    return vBytes;
}

} // namespace kov
