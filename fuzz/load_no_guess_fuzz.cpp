// Feeds arbitrary bytes to the loader of the no-guess records, in memory:
// the bytes are what its read of kov_noguess.dat delivered. Whatever a
// damaged or hostile file holds, loading must not crash, must accept only
// whole files with the magic, and must leave valid tables in memory: times
// in range and in order, or the tables from before when the file is
// refused.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "fuzz_check.h"
#include "records/no_guess_file.h"
#include "records/record_tables.h"
#include "records/sjis_text.h"

namespace {

constexpr std::size_t kMagicLength = sizeof kov::kNoGuessMagic - 1;

bool Accepts(const uint8_t* pData, size_t nSize)
{
    return nSize >= kov::kNoGuessFileBytes && std::memcmp(pData, kov::kNoGuessMagic, kMagicLength) == 0;
}

bool SameTables(const kov::RecordTables& a, const kov::RecordTables& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The loader never sees more than the file's first bytes.
    const std::span<const uint8_t> bytes(pData, std::min(nSize, kov::kNoGuessFileBytes));
    kov::NoGuessFile file("/nowhere/kov_noguess.dat", 1734250000);
    const kov::RecordTables before = file.m_records;

    std::string strMessage;
    const int nResult = file.TakeRecords(bytes, strMessage);
    FUZZ_CHECK(nResult == (Accepts(pData, nSize) ? 0 : 1));
    FUZZ_CHECK(file.m_records.IsValid());
    if (nResult != 0) {
        FUZZ_CHECK(SameTables(file.m_records, before));
        FUZZ_CHECK(strMessage == "\"/nowhere/kov_noguess.dat\" は、セーブファイルではありません！");
        return 0;
    }
    for (int nLevel = 0; nLevel < kov::kLevelCount; ++nLevel) {
        for (int nRank = 0; nRank < kov::kRankCount; ++nRank) {
            const std::string strName = file.m_records.GetRecName(nLevel, nRank);
            FUZZ_CHECK(strName.size() <= static_cast<size_t>(kov::kNameBytes));
            kov::SjisToUtf8(strName);
        }
    }
    return 0;
}
