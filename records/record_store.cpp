#include "records/record_store.h"

#include <cstdio>

#include "records/save_file.h"
#include "records/save_lock.h"

namespace kov {

namespace {

std::string RankChangeText(int nOldRank, int nRank)
{
    if (nRank >= kRankCount) {
        return "他の人が記録を出したため、順位が、\n10 位より下になってしまいました。";
    }
    char szText[160];
    std::snprintf(szText, sizeof szText, "他の人が記録を出したため、順位が、\n%d 位から %d 位に変わりました。",
                  nOldRank + 1, nRank + 1);
    return szText;
}

} // namespace

StoreResult StoreNewRecord(SaveFile& save, SaveLock& lock, int nShowLevel, int nNewRank, bool bNameGiven,
                           RecordRows& rows)
{
    const std::string strName = rows.m_strRowName[nNewRank];
    const int nTime = rows.m_nRowTime[nNewRank];
    StoreResult result;
    SaveLockGuard guard(lock);
    std::string strMessage;
    // A failed read keeps the tables in memory, which still rank correctly.
    save.LoadSave(strMessage, false);
    rows.LoadRows(save.m_records, nShowLevel);
    if (!bNameGiven) {
        return result;
    }
    result.nRank = InsertRecord(rows, nTime, strName);
    if (result.nRank < kRankCount) {
        for (int nRank = 0; nRank < kRankCount; ++nRank) {
            save.m_records.SetRecord(nShowLevel, nRank, rows.m_strRowName[nRank], rows.m_nRowTime[nRank]);
        }
        result.bWriteFailed = save.WriteSave(result.strWriteMessage) != 0;
    }
    if (result.nRank != nNewRank) {
        result.strRankChange = RankChangeText(nNewRank, result.nRank);
    }
    return result;
}

} // namespace kov
