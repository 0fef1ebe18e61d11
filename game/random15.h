#pragma once

#include <cstdint>

namespace kov {

// The program's one random generator. Mine laying and the default record
// table both draw from it, so they must share a single instance; its exact
// arithmetic is part of the game (same seed, same board).
class Random15 {
public:
    // Stores the seed, then draws and discards one value.
    void Seed(std::uint32_t dwSeed);
    // 0..32767.
    int Next();
    std::uint32_t State() const { return m_dwState; }

private:
    std::uint32_t m_dwState = 0;
};

} // namespace kov
