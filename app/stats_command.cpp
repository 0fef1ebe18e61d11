/*
 * Turns a command line that asks for statistics into one printed answer and an exit status. The
 * arguments are scanned before any Qt object exists, so an ordinary start returns at once with
 * nothing set up. Otherwise the history is opened and read, and a failure at either step goes to
 * stderr with status 1.
 */
#include "app/stats_command.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <QCoreApplication>

#include "app/game_folders.h"
#include "app/translations.h"
#include "records/history_store.h"
#include "records/statistics_json.h"
#include "records/statistics_sheet.h"

namespace kov {

namespace {

enum class StatsForm { None, Table, Json };

// The first matching argument decides: "--stats --stats=json" gives the table. Arguments that
// don't start with "--stats=" and aren't "--stats" are passed over.
StatsForm RequestedForm(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--stats") == 0)
            return StatsForm::Table;
        if (std::strcmp(argv[i], "--stats=json") == 0)
            return StatsForm::Json;
        if (std::strncmp(argv[i], "--stats=", 8) == 0) {
            std::fprintf(stderr, "kovarine: %s: the statistics come as a table (--stats) or as JSON (--stats=json)\n",
                         argv[i]);
            std::exit(1);
        }
    }
    return StatsForm::None;
}

[[noreturn]] void Fail(const HistoryFailure& failure)
{
    std::fprintf(stderr, "%s\n", ConsoleLine(failure).c_str());
    std::exit(1);
}

} // namespace

void AnswerStatsCommand(int argc, char** argv)
{
    const StatsForm form = RequestedForm(argc, argv);
    if (form == StatsForm::None)
        return;
    QCoreApplication console(argc, argv);
    InstallTranslations(QLocale::system());
    const QString strFolder = RecordsFolder();
    HistoryStore store((strFolder + QLatin1Char('/') + QLatin1String(kHistoryFileName)).toStdString());
    std::optional<HistoryFailure> failure = store.OpenToRead();
    if (failure)
        Fail(*failure);
    // Both reads get the same failure, checked before anything is printed, so stdout never carries
    // half an answer.
    const GameStatistics statistics = store.Statistics(failure);
    const std::optional<GameSummary> last = store.LastGame(failure);
    if (failure)
        Fail(*failure);
    const std::string strOut = form == StatsForm::Json
                                   ? StatisticsJson(statistics, last)
                                   : LastGameLine(last) + "\n\n" + StatisticsTable(statistics, BoardKind::Standard) +
                                         "\n" + StatisticsTable(statistics, BoardKind::NoGuess);
    std::fputs(strOut.c_str(), stdout);
    // Buffered output may meet a full disk only when flushed, so the flush decides the status.
    std::exit(std::fflush(stdout) == 0 ? 0 : 1);
}

} // namespace kov
