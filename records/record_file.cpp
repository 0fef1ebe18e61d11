/*
 * Remembers records that could not be written and ranks them again into the tables given to
 * TakeTables, so reading the file again does not lose them.
 */
#include "records/record_file.h"

#include <algorithm>

#include "records/record_rows.h"

namespace kov {

void RecordFile::KeepUnstored(int nLevel, const std::string& strName, int nTime)
{
    m_unstored.push_back({nLevel, strName, nTime});
}

void RecordFile::TakeTables(const RecordTables& records)
{
    m_records = records;
    for (const Unstored& record : m_unstored) {
        RecordRows rows;
        rows.LoadRows(m_records, record.nLevel);
        bool bHeld = false;
        for (int nRank = 0; nRank < kRankCount; ++nRank) {
            bHeld = bHeld || (rows.m_strRowName[nRank] == record.strName && rows.m_nRowTime[nRank] == record.nTime);
        }
        // InsertRecord returns kRankCount when ten times at least as good are listed; the tables
        // then stay as read, though the record remains in m_unstored.
        if (bHeld || InsertRecord(rows, record.nTime, record.strName) >= kRankCount) {
            continue;
        }
        for (int nRank = 0; nRank < kRankCount; ++nRank) {
            m_records.SetRecord(record.nLevel, nRank, rows.m_strRowName[nRank], rows.m_nRowTime[nRank]);
        }
    }
}

} // namespace kov
