/*
 * Carries out two console commands through to the exit code: one prints a replay file as text, the
 * other takes the last game from the history store and writes it as a replay file. Both install
 * the translations before anything that may have to be reported.
 */
#include "app/replay_command.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <variant>

#include "app/game_folders.h"
#include "app/translations.h"
#include "records/history_store.h"
#include "records/replay_io.h"

namespace kov {

void AnswerReplayText(const QString& strFile)
{
    InstallTranslations(QLocale::system());
    // A file refused has said why on stderr already, in one line.
    std::variant<Replay, std::string> read = ReadReplayFile(strFile.toStdString());
    if (std::holds_alternative<std::string>(read))
        std::exit(1);
    std::fputs(ReplayText(std::get<Replay>(read)).c_str(), stdout);
    // Buffered text may only fail to reach stdout at the flush, on a full disk for instance, so
    // the flush decides the exit code.
    std::exit(std::fflush(stdout) == 0 ? 0 : 1);
}

void AnswerExportReplay(const QString& strFile)
{
    InstallTranslations(QLocale::system());
    HistoryStore store((RecordsFolder() + QLatin1Char('/') + QLatin1String(kHistoryFileName)).toStdString());
    std::optional<HistoryFailure> failure = store.OpenToRead();
    std::optional<FinishedGame> game;
    if (!failure) {
        const std::optional<GameSummary> last = store.LastGame(failure);
        if (last)
            game = store.Game(last->nId, failure);
    }
    // Tested before the game, since a failed read leaves that empty too and would pass for a
    // history without games.
    if (failure) {
        std::fprintf(stderr, "%s\n", ConsoleLine(*failure).c_str());
        std::exit(1);
    }
    if (!game) {
        std::fprintf(stderr, "kovarine: %s: no game has been finished yet\n", store.Path().c_str());
        std::exit(1);
    }
    // A file that could not be written has said why on stderr already.
    std::exit(WriteReplayFile(strFile.toStdString(), Replay{*game, {}}) ? 1 : 0);
}

} // namespace kov
