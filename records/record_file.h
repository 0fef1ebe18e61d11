#pragma once

#include <string>
#include <vector>

#include "records/record_tables.h"

namespace kov {

// A file of top-ten tables that the records window shows and stores new
// records into. Both calls belong between LockSave and UnlockSave; each
// returns 0, or 1 with the reason in strMessage (UTF-8).
class RecordFile {
public:
    virtual ~RecordFile() = default;

    // The file, as the player is told it when it cannot be written.
    virtual const std::string& Path() const = 0;

    // Reads the file again, so that records other copies stored count. A
    // read that fails leaves the tables in memory as they were.
    virtual int ReloadRecords(std::string& strMessage) = 0;
    virtual int StoreRecords(std::string& strMessage) = 0;

    // A record won but not written (another copy kept the lock, the file
    // could not be written): every later read ranks it into the tables
    // again, so the window goes on showing it and the next store that
    // succeeds writes it.
    void KeepUnstored(int nLevel, const std::string& strName, int nTime);
    bool HasUnstored() const { return !m_unstored.empty(); }

    RecordTables m_records;

protected:
    // The tables just read become memory's, with the unstored records
    // ranked in again; one the file already holds (a write that reported
    // failure may still have landed) is not added twice.
    void TakeTables(const RecordTables& records);
    // Called once a store has written memory's tables.
    void ForgetUnstored() { m_unstored.clear(); }

private:
    struct Unstored {
        int nLevel;
        std::string strName;
        int nTime;
    };
    std::vector<Unstored> m_unstored;
};

} // namespace kov
