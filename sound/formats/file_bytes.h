#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kov {

// A regular file read whole; none when it cannot be read. Anything else
// under the name (a pipe, a folder) is refused before it is opened, so
// that it cannot stop the start.
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& strPath);

} // namespace kov
