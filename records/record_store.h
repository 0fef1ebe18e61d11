#pragma once

#include <string>

#include "records/record_rows.h"

namespace kov {

class RecordFile;
class SaveLock;

struct StoreResult {
    // Where the record stands now; 10 when it fell out or was dropped.
    int nRank = kRankCount;
    bool bWriteFailed = false;
    std::string strWriteMessage;
    // The rank-change notice (UTF-8), empty when the place held.
    std::string strRankChange;
};

// The step after the name was asked: under the lock, read the file again so
// records other copies stored meanwhile count, rank the new time among
// them and store the level, all as one step no other copy can cut into.
// rows holds the new time at nNewRank on entry (with the player's name when
// bNameGiven) and the table as stored on return. No dialog is shown here:
// the caller reports once the lock is free. When another copy keeps the
// lock past its patience, the record is ranked among the tables in memory
// and reported as not written. A record not written either way is kept
// (RecordFile::KeepUnstored) for the next store.
StoreResult StoreNewRecord(RecordFile& file, SaveLock& lock, int nShowLevel, int nNewRank, bool bNameGiven,
                           RecordRows& rows);

} // namespace kov
