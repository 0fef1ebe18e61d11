/*
 * Copies one level's table into ten rows and ranks a new time into that copy; the tables change
 * only when a caller writes the rows back.
 */
#include "records/record_rows.h"

namespace kov {

void RecordRows::LoadRows(const RecordTables& records, int nShowLevel)
{
    for (int nRank = 0; nRank < kRankCount; ++nRank) {
        m_nRowTime[nRank] = records.GetRecTime(nShowLevel, nRank);
        m_strRowName[nRank] = records.GetRecName(nShowLevel, nRank);
    }
}

int InsertRecord(RecordRows& rows, int nTime, const std::string& strName)
{
    int nNewRank = 0;
    while (nNewRank < kRankCount && rows.m_nRowTime[nNewRank] <= nTime) {
        ++nNewRank;
    }
    // From the bottom up, so that each row is copied before it is overwritten.
    for (int i = kRankCount - 1; i > nNewRank; --i) {
        rows.m_strRowName[i] = rows.m_strRowName[i - 1];
        rows.m_nRowTime[i] = rows.m_nRowTime[i - 1];
    }
    if (nNewRank < kRankCount) {
        rows.m_strRowName[nNewRank] = strName;
        rows.m_nRowTime[nNewRank] = nTime;
    }
    return nNewRank;
}

} // namespace kov
