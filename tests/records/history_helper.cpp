// Plays another running copy of the game for the history tests: it records
// finished games through the same store the game uses, driven by lines on
// stdin and reporting on stdout.

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include <sys/resource.h>

#include "history_games.h"
#include "records/history_store.h"

namespace {

void Say(const std::string& strLine) { std::cout << strLine << std::endl; }

// rounds DB COPY N: for each of N lines "go", records one game whose end
// time says which copy and round it was (COPY * 1000 + round).
int Rounds(const std::string& strPath, int nCopy, int nRounds)
{
    kov::HistoryStore store(strPath);
    if (store.Open())
        return 2;
    Say("ready");
    std::string strLine;
    for (int nRound = 0; nRound < nRounds && std::getline(std::cin, strLine); ++nRound) {
        const std::optional<kov::HistoryFailure> failure =
            store.Record(kov::test::MakeGame({.nLevel = nRound % 6}, nCopy * 1000 + nRound));
        Say(failure ? kov::ConsoleLine(*failure) : "recorded");
    }
    return 0;
}

// loop DB: records games until it is killed, saying each one it finished.
int Loop(const std::string& strPath)
{
    kov::HistoryStore store(strPath);
    if (store.Open())
        return 2;
    Say("recording");
    for (int n = 0;; ++n) {
        if (store.Record(kov::test::MakeGame({.nLevel = 5, .nClicks = 400}, n)))
            return 3;
        Say(std::to_string(n));
    }
}

// fill DB BYTES: no file may grow past BYTES, as on a full disk; records
// games until one fails and says why.
int Fill(const std::string& strPath, long nBytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{static_cast<rlim_t>(nBytes), static_cast<rlim_t>(nBytes)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 2;
    kov::HistoryStore store(strPath);
    if (const std::optional<kov::HistoryFailure> failure = store.Open()) {
        Say(kov::ConsoleLine(*failure));
        return 0;
    }
    for (int n = 0; n < 100000; ++n) {
        if (const std::optional<kov::HistoryFailure> failure =
                store.Record(kov::test::MakeGame({.nLevel = 5, .nClicks = 400}, n))) {
            Say(std::to_string(n) + " " + kov::ConsoleLine(*failure));
            return 0;
        }
    }
    return 3;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string strCommand = argc > 1 ? argv[1] : "";
    if (strCommand == "rounds" && argc == 5)
        return Rounds(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    if (strCommand == "loop" && argc == 3)
        return Loop(argv[2]);
    if (strCommand == "fill" && argc == 4)
        return Fill(argv[2], std::atol(argv[3]));
    std::cerr << "usage: kov_history_helper rounds DB COPY N | loop DB | fill DB BYTES\n";
    return 1;
}
