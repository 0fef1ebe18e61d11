/*
 * Moves replays between memory and disk and turns each failure into text for the player. Reading
 * runs through ReadFileStart and then DecodeReplay, so a disk fault and bad contents both end in
 * the string alternative of the result. Writing encodes the replay first and hands the finished
 * bytes to CreateWholeFile.
 */
#include "records/replay_io.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include "game/player_texts.h"
#include "game/text_translation.h"
#include "records/file_io.h"

namespace kov {

std::variant<Replay, std::string> ReadReplayFile(const std::string& strPath)
{
    std::vector<std::uint8_t> bytes;
    FileFault fault;
    // One byte past the largest replay tells an oversized file from one
    // that just fits.
    switch (ReadFileStart(strPath, kMaxReplayBytes + 1, bytes, fault)) {
    case ReadResult::Read:
        break;
    // A path that is not there is worded as an open that failed with ENOENT, so it reads like any
    // other system failure.
    case ReadResult::Missing:
        fault.strPath = strPath;
        fault.pszStep = "open";
        fault.nErrno = ENOENT;
        return FaultText(kReadFailed, fault);
    case ReadResult::Failed:
        return FaultText(kReadFailed, fault);
    }
    std::variant<Replay, const char*> decoded = DecodeReplay(bytes);
    // get_if gives null when a replay was decoded, so this branch runs only for a refusal.
    if (const char* const* ppszWhy = std::get_if<const char*>(&decoded)) {
        const std::string strWhy = Translated(*ppszWhy);
        std::fprintf(stderr, "kovarine: %s: %s\n", strPath.c_str(), strWhy.c_str());
        return strWhy + "\n" + strPath;
    }
    return std::get<Replay>(std::move(decoded));
}

std::optional<std::string> WriteReplayFile(const std::string& strPath, const Replay& replay)
{
    const std::vector<std::uint8_t> bytes = EncodeReplay(replay);
    FileFault fault;
    switch (CreateWholeFile(strPath, bytes, fault)) {
    case CreateResult::Created:
        return std::nullopt;
    case CreateResult::CreateFailed:
        return FaultText(kCreateFailed, fault);
    case CreateResult::WriteFailed:
        break;
    }
    return FaultText(kWriteFailed, fault);
}

std::string SuggestedReplayFileName(const FinishedGame& game)
{
    const std::time_t ended = static_cast<std::time_t>(game.nEndedAt);
    std::tm local{};
    localtime_r(&ended, &local);
    char szStamp[32] = "";
    std::strftime(szStamp, sizeof szStamp, "%Y%m%d-%H%M%S", &local);
    // Levels count from 0 in memory and from 1 in the name: nLevel 2 gives "kovarine-3-".
    return "kovarine-" + std::to_string(game.nLevel + 1) + "-" + szStamp + ".kovr";
}

} // namespace kov
