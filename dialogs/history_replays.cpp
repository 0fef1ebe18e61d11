/*
 * Fetches finished games from the history and moves replays to and from files, telling the player
 * through the prompter when something fails. Both history lookups find a game's id first, then
 * load the whole game through one shared helper, passing a single failure slot through both steps.
 * The replay functions work on files alone and show the reason text that the reader or writer
 * hands back.
 */
#include "dialogs/history_replays.h"

#include <variant>

#include <QDir>
#include <QFileDialog>

#include "dialogs/shown_text.h"
#include "game/player_texts.h"
#include "game/prompter.h"
#include "records/game_history.h"
#include "records/replay_io.h"

namespace kov {

namespace {

std::optional<FinishedGame> WholeGame(GameHistory& history, std::optional<std::int64_t> nId,
                                      std::optional<HistoryFailure>& failure)
{
    // A failed id lookup ends here, so the failure already recorded is the one the caller reports.
    if (!nId || failure)
        return std::nullopt;
    return history.Store().Game(*nId, failure);
}

} // namespace

std::optional<FinishedGame> LastFinishedGame(GameHistory& history, Prompter& prompter)
{
    std::optional<HistoryFailure> failure;
    const std::optional<GameSummary> last = history.Store().LastGame(failure);
    std::optional<FinishedGame> game = WholeGame(history, last ? std::optional(last->nId) : std::nullopt, failure);
    // Failure is tested first because an empty game alone cannot tell an unreadable history from
    // one without a game.
    if (failure)
        history.Report(*failure);
    else if (!game)
        prompter.Ask(kTextNoGameYet, kTitleReplay, PromptIcon::Information, PromptButtons::Ok);
    return game;
}

std::optional<FinishedGame> RecordedGame(GameHistory& history, Prompter& prompter, int nLevel, BoardKind kind,
                                         int nTime)
{
    std::optional<HistoryFailure> failure;
    // The time becomes unsigned for the lookup, so a negative one would wrap: -1 turns into
    // 4294967295.
    const std::optional<std::int64_t> nId =
        history.Store().RecordGameId(nLevel, kind, static_cast<std::uint32_t>(nTime), failure);
    std::optional<FinishedGame> game = WholeGame(history, nId, failure);
    if (failure)
        history.Report(*failure);
    else if (!game)
        prompter.Ask(kTextNoReplay, kTitleReplay, PromptIcon::Information, PromptButtons::Ok);
    return game;
}

std::optional<Replay> ReplayToWatch(const std::string& strPath, Prompter& prompter)
{
    std::variant<Replay, std::string> read = ReadReplayFile(strPath);
    if (const std::string* pstrWhy = std::get_if<std::string>(&read)) {
        prompter.Ask(*pstrWhy, kTitleReplay, PromptIcon::Warning, PromptButtons::Ok);
        return std::nullopt;
    }
    // The error text has returned above, so the variant holds a Replay here and std::get cannot
    // throw.
    return std::get<Replay>(std::move(read));
}

void SaveReplayAs(QWidget* pParent, Prompter& prompter, const FinishedGame& game, const std::string& strName)
{
    // Qt's own dialog, the same on every desktop, which tests can fill in.
    QFileDialog dialog(pParent, ShownText(kTextSaveReplayTitle),
                       QDir::home().filePath(QString::fromStdString(SuggestedReplayFileName(game))),
                       ShownText(kTextReplayFilter));
    dialog.setObjectName(QStringLiteral("dlgSaveReplay"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Added only when the typed name has no suffix: "game" becomes "game.kovr".
    dialog.setDefaultSuffix(QStringLiteral("kovr"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Cancelling leaves without a message or a file; the empty check guards first() below.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const std::string strPath = dialog.selectedFiles().first().toStdString();
    // A returned string is the reason for failure; success returns nothing and stays silent.
    if (const std::optional<std::string> strWhy = WriteReplayFile(strPath, Replay{game, strName}))
        prompter.Ask(*strWhy, kTitleReplay, PromptIcon::Warning, PromptButtons::Ok);
}

} // namespace kov
