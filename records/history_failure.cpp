/*
 * Words one failure twice, for the console and for the player; in both, an empty strMovedTo
 * selects the form without a new name.
 */
#include "records/history_failure.h"

#include "game/player_texts.h"
#include "game/text_translation.h"

namespace kov {

std::string ConsoleLine(const HistoryFailure& failure)
{
    std::string strLine = "kovarine: " + failure.strPath + ": " + failure.strWhat;
    if (!failure.strMovedTo.empty())
        strLine += ", moved aside as " + failure.strMovedTo;
    return strLine + ": " + failure.strReason;
}

std::string PlayerText(const HistoryFailure& failure)
{
    // Only this headline is translated; the paths and the reason go in as they stand.
    std::string strText = Translated(failure.strMovedTo.empty() ? kTextHistoryNotWritten : kTextHistoryMovedAside);
    strText += "\n\n" + failure.strPath;
    if (!failure.strMovedTo.empty())
        strText += "\n→ " + failure.strMovedTo;
    return strText + "\n(" + failure.strReason + ")";
}

} // namespace kov
