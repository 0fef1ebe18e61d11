#pragma once

#include <string>

namespace kov {

// What went wrong with the history database, in the words the console line
// and the message both use. strWhat is what the game tried, strReason what
// SQLite or the system answered.
struct HistoryFailure {
    std::string strPath;
    std::string strWhat;
    std::string strReason;
    // Where a damaged database now lies; empty when nothing was moved.
    std::string strMovedTo;
};

// "kovarine: <path>: <what failed>: <reason>", without the line's end.
std::string ConsoleLine(const HistoryFailure& failure);

// The message for the player, in the player's language: what happened,
// then the file, the new name when it was moved, and the cause.
std::string PlayerText(const HistoryFailure& failure);

} // namespace kov
