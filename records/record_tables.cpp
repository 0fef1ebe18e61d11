#include "records/record_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "game/always_assert.h"
#include "game/random15.h"
#include "records/sjis_text.h"

namespace kov {

namespace {

// Made up for this game; written in UTF-8 here and turned into CP932 on use.
constexpr std::array<const char*, kRankCount> kDefaultNameUtf8{
    "ハヤテ　　　", "カゲロウ　　", "ミナモ　　　", "ツバキ　　　", "ホタル　　　",
    "シグレ　　　", "カザグルマ　", "ヒバナ　　　", "スバル　　　", "ノーラ　　　"};

} // namespace

std::string RecordTables::GetRecName(int nLevel, int nRank) const
{
    const char* pField = m_szRecName[nLevel][nRank];
    const void* pNul = std::memchr(pField, '\0', kNameBytes);
    const std::size_t nLength =
        pNul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(pNul) - pField) : kNameBytes;
    return std::string(pField, nLength);
}

void RecordTables::SetRecord(int nLevel, int nRank, std::string_view strName, int nTime)
{
    char* pField = m_szRecName[nLevel][nRank];
    const std::size_t nLength = std::min<std::size_t>(strName.size(), kNameBytes);
    std::memset(pField, 0, kNameBytes);
    std::memcpy(pField, strName.data(), nLength);
    m_nRecTime[nLevel][nRank] = nTime;
}

void RecordTables::MakeDefaultRecords(Random15& random)
{
    // The table is built in hundredths and scaled at the end, which keeps
    // every time a multiple of 10 ms; the arithmetic is part of the game.
    int c[kLevelCount][kRankCount];
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        const int nPar = kParTime[nLevel];
        c[nLevel][0] = nPar / 10;
        for (int nRank = 1; nRank < kRankCount; ++nRank) {
            const int r = random.Next();
            c[nLevel][nRank] = static_cast<int>((r / 32768.0 + 0.5) * (nPar * 0.04) + c[nLevel][nRank - 1]);
        }
    }
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        for (int nRank = 0; nRank < kRankCount; ++nRank) {
            SetRecord(nLevel, nRank, DefaultName(nRank), c[nLevel][nRank] * 10);
        }
    }
}

void RecordTables::MakeValid()
{
    struct Row {
        std::int32_t nTime;
        std::array<char, kNameBytes> szName;
    };
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        std::array<Row, kRankCount> rows;
        for (int nRank = 0; nRank < kRankCount; ++nRank) {
            std::int32_t nTime = m_nRecTime[nLevel][nRank];
            if (nTime < 0 || nTime > kMaxRecTime) {
                nTime = kMaxRecTime;
            }
            rows[nRank].nTime = nTime;
            std::memcpy(rows[nRank].szName.data(), m_szRecName[nLevel][nRank], kNameBytes);
        }
        // Capping alone can leave a level out of order (-5 at rank 0), and
        // ranking a new time into an unsorted list would misplace it. A
        // stable sort keeps equal times in the order the file had them.
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.nTime < b.nTime; });
        for (int nRank = 0; nRank < kRankCount; ++nRank) {
            m_nRecTime[nLevel][nRank] = rows[nRank].nTime;
            std::memcpy(m_szRecName[nLevel][nRank], rows[nRank].szName.data(), kNameBytes);
        }
    }
}

bool RecordTables::IsValid() const
{
    for (const auto& times : m_nRecTime) {
        for (int nRank = 0; nRank < kRankCount; ++nRank) {
            if (times[nRank] < 0 || times[nRank] > kMaxRecTime) {
                return false;
            }
            if (nRank > 0 && times[nRank] < times[nRank - 1]) {
                return false;
            }
        }
    }
    return true;
}

std::string DefaultName(int nRank)
{
    // The literals are fixed and all of them fit CP932; a failure here is a
    // typing error in the table above.
    const std::optional<std::string> strName = Utf8ToSjis(kDefaultNameUtf8[nRank]);
    AssertAlways(strName && strName->size() == kNameBytes, "strName && strName->size() == kNameBytes", "record_tables");
    return strName.value_or(std::string());
}

int CheckFinalHard(const RecordTables& records, std::uint8_t& bFinalHard)
{
    bFinalHard = 1;
    for (int nLevel = 0; nLevel < kLevelCount - 1; ++nLevel) {
        if (records.GetRecTime(nLevel, 1) >= kParTime[nLevel]) {
            bFinalHard = 0;
            break;
        }
    }
    return bFinalHard;
}

std::string FormatRecTime(int nTime)
{
    char szText[32];
    std::snprintf(szText, sizeof szText, "%02d:%02d:%02d ", nTime / 60000, (nTime / 1000) % 60, (nTime / 10) % 100);
    return szText;
}

} // namespace kov
