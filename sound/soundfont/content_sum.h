#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kov {

// A checksum of a file's bytes, quick enough to run over a trimmed
// SoundFont at every start (a word at a time): it finds damage, such as
// zeroed samples, a cut file or a stray write; it is no defence against a
// forged file.
class ContentSum {
public:
    // The sum is the same however the bytes are split between calls.
    void Add(std::span<const uint8_t> bytes);
    uint64_t Value() const;

private:
    uint64_t m_n = 0x9e3779b97f4a7c15ULL;
    uint64_t m_nLength = 0;
    uint8_t m_aTail[8] = {};
    size_t m_nTail = 0;
};

// The sum of the whole file; none when it cannot be read.
std::optional<uint64_t> SumOfFile(const std::string& strPath);

} // namespace kov
