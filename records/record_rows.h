#pragma once

#include <array>
#include <string>

#include "records/record_tables.h"

namespace kov {

// The ten-row list the records window shows: a copy of one level's table
// that a new time is ranked into before it is stored.
struct RecordRows {
    std::array<std::string, kRankCount> m_strRowName;
    std::array<int, kRankCount> m_nRowTime{};

    void LoadRows(const RecordTables& records, int nShowLevel);
};

// Ranks nTime below every equal time already listed and pushes the tenth
// row out; 10 when the time does not enter, leaving the list unchanged.
int InsertRecord(RecordRows& rows, int nTime, const std::string& strName);

} // namespace kov
