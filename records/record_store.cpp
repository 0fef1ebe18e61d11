#include "records/record_store.h"

#include <string>

#include "game/player_texts.h"
#include "game/text_translation.h"
#include "records/record_file.h"
#include "records/save_lock.h"

namespace kov {

namespace {

void FillIn(std::string& strText, const std::string& strMarker, int nValue)
{
    const std::size_t nAt = strText.find(strMarker);
    if (nAt != std::string::npos)
        strText.replace(nAt, strMarker.size(), std::to_string(nValue));
}

// The ranks go into the sentence, so it is put in the player's language here
// rather than where it is shown. Numbered markers, not a printf format: a
// translation may order them as its language needs, and one that drops a
// marker loses a number, never the program.
std::string RankChangeText(int nOldRank, int nRank)
{
    if (nRank >= kRankCount) {
        return Translated(kTextRankLost);
    }
    std::string strText = Translated(kTextRankMoved);
    FillIn(strText, "%1", nOldRank + 1);
    FillIn(strText, "%2", nRank + 1);
    return strText;
}

} // namespace

StoreResult StoreNewRecord(RecordFile& file, SaveLock& lock, int nShowLevel, int nNewRank, bool bNameGiven,
                           RecordRows& rows)
{
    const std::string strName = rows.m_strRowName[nNewRank];
    const int nTime = rows.m_nRowTime[nNewRank];
    StoreResult result;
    SaveLockGuard guard(lock);
    std::string strMessage;
    // A failed read keeps the tables in memory, which still rank correctly.
    // Without the lock nothing is read or written: another copy may be
    // half-way through its own store.
    if (guard.Held()) {
        file.ReloadRecords(strMessage);
    }
    rows.LoadRows(file.m_records, nShowLevel);
    if (!bNameGiven) {
        return result;
    }
    result.nRank = InsertRecord(rows, nTime, strName);
    if (result.nRank < kRankCount) {
        // Memory keeps the record whatever becomes of the file, so that the
        // records window goes on showing it.
        for (int nRank = 0; nRank < kRankCount; ++nRank) {
            file.m_records.SetRecord(nShowLevel, nRank, rows.m_strRowName[nRank], rows.m_nRowTime[nRank]);
        }
        if (guard.Held()) {
            result.bWriteFailed = file.StoreRecords(result.strWriteMessage) != 0;
        } else {
            result.bWriteFailed = true;
            result.strWriteMessage = LockHeldText(file.Path());
        }
        if (result.bWriteFailed) {
            file.KeepUnstored(nShowLevel, strName, nTime);
        }
    }
    if (result.nRank != nNewRank) {
        result.strRankChange = RankChangeText(nNewRank, result.nRank);
    }
    return result;
}

} // namespace kov
