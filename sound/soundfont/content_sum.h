#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kov {

// A checksum of bytes, quick enough to run over a trimmed SoundFont at
// every start (a word at a time): it finds damage, such as zeroed samples,
// a cut file or a stray write; it is no defence against a forged file.
uint64_t ContentSum(std::span<const uint8_t> bytes);

// The sum of the whole file; none when it cannot be read.
std::optional<uint64_t> SumOfFile(const std::string& strPath);

} // namespace kov
