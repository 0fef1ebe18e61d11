#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/level_table.h"

namespace kov {

class Random15;

inline constexpr int kRankCount = 10;
inline constexpr int kNameBytes = 12;
inline constexpr std::int32_t kMaxRecTime = 5999999;

// Best time of the default table and, for levels 0..4, the bar the
// second-best time must beat to open the last level.
inline constexpr std::array<std::int32_t, kLevelCount> kParTime{39150, 62480, 109230, 211360, 485090, 1087740};

// The ten best times of every level with their holders. The two arrays are
// laid out exactly like the name and time areas of the save file, so each
// moves to and from disk as one run of bytes.
struct RecordTables {
    // CP932 bytes; NUL-padded when shorter than the field, no terminator
    // when full.
    char m_szRecName[kLevelCount][kRankCount][kNameBytes]{};
    // Milliseconds, 0..kMaxRecTime, never decreasing from rank 0 to 9.
    std::int32_t m_nRecTime[kLevelCount][kRankCount]{};

    std::string GetRecName(int nLevel, int nRank) const;
    int GetRecTime(int nLevel, int nRank) const { return m_nRecTime[nLevel][nRank]; }
    void SetRecord(int nLevel, int nRank, std::string_view strName, int nTime);

    // A new save file gets these; the steps between ranks are random, so
    // the draws come from the program's one generator.
    void MakeDefaultRecords(Random15& random);

    // A file edited by hand or written by a broken copy may hold anything;
    // this brings the tables back to what every reader relies on.
    void MakeValid();
    bool IsValid() const;
};

// CP932 bytes of the default holder of each rank: katakana padded with
// full-width spaces to exactly twelve bytes.
std::string DefaultName(int nRank);

// 1 when the second-best time of every level but the last beats its par;
// the answer is also left in the settings byte bFinalHard.
int CheckFinalHard(const RecordTables& records, std::uint8_t& bFinalHard);

// "mm:ss:hh " with a trailing blank, minutes not reduced to hours.
std::string FormatRecTime(int nTime);

} // namespace kov
