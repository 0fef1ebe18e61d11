#pragma once

#include <string>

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

    RecordTables m_records;
};

} // namespace kov
