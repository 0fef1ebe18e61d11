/*
 * Checks the statistics window and the game's --stats console command against each other and
 * against figures worked out by hand. The tests of the window and the console share one history
 * file at HistoryPath(): games are recorded in this process, then the game binary runs as a child,
 * reads the same file, and its JSON or table is compared with the cells. The window shows newly
 * recorded games after ShowFigures(), so the order is open, record, show, compare. The main
 * window's tests keep their history in a temporary folder instead, and cover the shortcut and a
 * damaged file at start.
 */
#include <optional>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/kov_main.h"
#include "game/clock_text.h"
#include "history_games.h"
#include "named_child.h"
#include "program_folder.h"
#include "prompter_fakes.h"
#include "records/game_history.h"
#include "dialogs/kov_stats.h"
#include "records/statistics_sheet.h"
#include "temp_folder.h"

namespace kov {
namespace {

using test::GameSketch;

// Where the game and its console command both find the history: the
// records folder under the test's own XDG_DATA_HOME.
QString HistoryPath()
{
    // XDG_DATA_HOME must be set: when it is not, qEnvironmentVariable gives an empty string and
    // the path would begin at the root. The child process inherits the variable and so arrives at
    // the same file.
    const QString strFolder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/kovarine");
    QDir().mkpath(strFolder);
    return strFolder + QStringLiteral("/kovarine.db");
}

// Wins, a loss, a time over, a give-up, a retried and a hinted win at level
// 1, a no-guess win at level 3, and a loss at level 0 last.
void PlayScriptedSeries(HistoryStore& store)
{
    // Leaves kind and result at the sketch's defaults, which the tests below count as won standard
    // games.
    auto win = [](std::uint32_t dwTime, int nBbbv, int nClicks) {
        return GameSketch{.nLevel = 1, .dwTime = dwTime, .nBbbv = nBbbv, .nClicks = nClicks};
    };
    // The retried and the hinted win are given figures that would beat all the others, 9 and 8
    // seconds with 40 3BV in 10 clicks, so a record that wrongly counts them is plain to see.
    GameSketch retried = win(9000, 40, 10);
    retried.bRetry = true;
    GameSketch hinted = win(8000, 40, 10);
    hinted.bHinted = true;
    // The order matters: streaks follow from it, and the loss at level 0 must come last to be the
    // last game.
    const GameSketch series[] = {
        win(50000, 30, 40),
        win(41230, 33, 30),
        {.nLevel = 1, .result = GameResult::Lost, .dwTime = 12000},
        win(60000, 30, 45),
        retried,
        hinted,
        {.nLevel = 1, .result = GameResult::TimeOver, .dwTime = kClockLimit},
        {.nLevel = 1, .result = GameResult::GaveUp, .dwTime = 30000},
        win(45000, 30, 36),
        {.nLevel = 3, .kind = BoardKind::NoGuess, .dwTime = 123450, .nBbbv = 90, .nClicks = 100},
        {.nLevel = 0, .result = GameResult::Lost, .dwTime = 3210, .nBbbv = 12, .nClicks = 5},
    };
    // Record returns something that is true on failure. A failing ASSERT here leaves this helper
    // only; the test that called it goes on.
    for (const GameSketch& sketch : series)
        ASSERT_FALSE(store.Record(test::MakeGame(sketch)));
}

// Runs the real binary and hands back its JSON. Failures are noted with EXPECT because the
// function returns a value; output that doesn't parse gives an empty object, and the caller's
// checks then fail on missing keys.
QJsonObject StatsJson()
{
    QProcess console;
    console.start(QStringLiteral(KOV_GAME_BINARY), {QStringLiteral("--stats=json")});
    EXPECT_TRUE(console.waitForFinished(30000));
    // Checked apart from the exit code, which means nothing after a crash.
    EXPECT_EQ(console.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(console.exitCode(), 0) << console.readAllStandardError().toStdString();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(console.readAllStandardOutput(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    return document.object();
}

// A missing key or one that is not a number becomes "-1", which can't match a count in the window.
QString Count(const QJsonObject& level, const char* pszKey)
{
    return QString::number(level.value(QLatin1String(pszKey)).toInt(-1));
}

// JSON null stands for the dash the window shows where there is no figure. A missing key is
// undefined and not null, so it reads as a time of 0 and doesn't pass for a dash.
QString Clock(const QJsonValue& value)
{
    return value.isNull() ? QStringLiteral("-") : QString::fromStdString(FormatClock(value.toInteger()));
}

// Rounds to the two decimals of the window, so 1.2 compares as "1.20".
QString Decimal(const QJsonValue& value)
{
    return value.isNull() ? QStringLiteral("-") : QString::number(value.toDouble(), 'f', 2);
}

class StatisticsWindow : public testing::Test {
protected:
    // Runs after the members below are constructed, so the file is cleared before a test calls
    // OpenAtStart(), not before the history object exists.
    void SetUp() override { QFile::remove(HistoryPath()); }
    void TearDown() override { QFile::remove(HistoryPath()); }

    // The row enum's value is the table's row number, and the level is the column. The cell must
    // already hold an item, since item() gives a null pointer for one that was not set.
    QString Cell(BoardKind kind, StatisticRow row, int nLevel)
    {
        auto& table =
            test::NamedChild<QTableWidget>(m_window, kind == BoardKind::Standard ? "tblStandard" : "tblNoGuess");
        return table.item(static_cast<int>(row), nLevel)->text();
    }

    test::QueuedAnswers m_prompter;
    // Members are built in the order they are declared: the history takes the prompter, and the
    // window takes both, so this order must stay.
    GameHistory m_history{HistoryPath().toStdString(), m_prompter};
    TfrmStatistics m_window{m_history, m_prompter, QIcon()};
};

TEST_F(StatisticsWindow, ShowsTheScriptedSeriesAsStatsJsonPrintsIt)
{
    m_history.OpenAtStart();
    PlayScriptedSeries(m_history.Store());
    m_window.ShowFigures();

    // The window on its own first: level 1 as counted by hand.
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::Played, 1), QStringLiteral("9"));
    // Retried and hinted wins do count here: four plain wins and these two, out of nine games.
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::Won, 1), QStringLiteral("6"));
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::WinRate, 1), QStringLiteral("66.7 %"));
    // The fastest plain win; the 9 and 8 second games are passed over.
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::BestTime, 1), QStringLiteral("00:41.23"));
    // The four plain wins sum to 196230 ms, which is 49057.5 ms each. The clock text cuts this to
    // hundredths and doesn't round it up to 49.06.
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::AverageWinTime, 1), QStringLiteral("00:49.05"));
    // 33 3BV in 41.23 s is 0.80; the retried game would have given 4.44.
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::BestBbbvPerSecond, 1), QStringLiteral("0.80"));
    // 33 3BV in 30 clicks; the retried and hinted games would have given 4.00.
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::BestIoe, 1), QStringLiteral("1.10"));
    // The first two wins. The 60 second win is followed by the retried and hinted ones, which
    // would make three in a row if they counted.
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::LongestStreak, 1), QStringLiteral("2"));
    // The win after the give-up. The later games at levels 3 and 0 don't touch the streak of level
    // 1.
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::CurrentStreak, 1), QStringLiteral("1"));

    const QJsonObject json = StatsJson();
    const QJsonArray levels = json.value(QStringLiteral("levels")).toArray();
    // Must stop the test: with an empty array the loop would compare nothing and pass.
    ASSERT_EQ(levels.size(), kLevelCount * kBoardKindCount);
    for (const QJsonValue& value : levels) {
        const QJsonObject level = value.toObject();
        // A missing level becomes -1 and fails the range check before it is used as a column.
        const int nLevel = level.value(QStringLiteral("level")).toInt(-1);
        const QString strKind = level.value(QStringLiteral("kind")).toString();
        ASSERT_TRUE(nLevel >= 0 && nLevel < kLevelCount) << nLevel;
        ASSERT_TRUE(strKind == QStringLiteral("standard") || strKind == QStringLiteral("no_guess"));
        const BoardKind kind = strKind == QStringLiteral("standard") ? BoardKind::Standard : BoardKind::NoGuess;
        SCOPED_TRACE(strKind.toStdString() + " " + std::to_string(nLevel));
        EXPECT_EQ(Cell(kind, StatisticRow::Played, nLevel), Count(level, "played"));
        EXPECT_EQ(Cell(kind, StatisticRow::Won, nLevel), Count(level, "won"));
        EXPECT_EQ(Cell(kind, StatisticRow::Lost, nLevel), Count(level, "lost"));
        EXPECT_EQ(Cell(kind, StatisticRow::TimeOver, nLevel), Count(level, "time_over"));
        EXPECT_EQ(Cell(kind, StatisticRow::GaveUp, nLevel), Count(level, "gave_up"));
        EXPECT_EQ(Cell(kind, StatisticRow::BestTime, nLevel), Clock(level.value(QStringLiteral("best_time_ms"))));
        EXPECT_EQ(Cell(kind, StatisticRow::CurrentStreak, nLevel), Count(level, "current_streak"));
        EXPECT_EQ(Cell(kind, StatisticRow::LongestStreak, nLevel), Count(level, "longest_streak"));
        EXPECT_EQ(Cell(kind, StatisticRow::BestBbbvPerSecond, nLevel),
                  Decimal(level.value(QStringLiteral("best_3bv_per_s"))));
        EXPECT_EQ(Cell(kind, StatisticRow::BestIoe, nLevel), Decimal(level.value(QStringLiteral("best_ioe"))));
    }

    const QJsonObject last = json.value(QStringLiteral("last_game")).toObject();
    EXPECT_EQ(last.value(QStringLiteral("level")).toInt(-1), 0);
    EXPECT_EQ(last.value(QStringLiteral("kind")).toString(), QStringLiteral("standard"));
    EXPECT_EQ(last.value(QStringLiteral("result")).toString(), QStringLiteral("lost"));
    EXPECT_EQ(last.value(QStringLiteral("time_ms")).toInt(-1), 3210);
    EXPECT_EQ(last.value(QStringLiteral("bbbv")).toInt(-1), 12);
    // The sketch names just 12 3BV and 5 clicks; the 6 solved and 3 effective clicks are filled in
    // outside it.
    EXPECT_EQ(last.value(QStringLiteral("bbbv_solved")).toInt(-1), 6);
    EXPECT_EQ(last.value(QStringLiteral("clicks")).toInt(-1), 5);
    EXPECT_EQ(last.value(QStringLiteral("effective_clicks")).toInt(-1), 3);
    // A lost game is rated by what it opened: 6 of its 3BV in 5 clicks.
    EXPECT_DOUBLE_EQ(last.value(QStringLiteral("ioe")).toDouble(), 1.2);
    // Compared as JSON values, because toBool() would also give false for a missing key.
    EXPECT_EQ(last.value(QStringLiteral("retry")), QJsonValue(false));
    EXPECT_EQ(last.value(QStringLiteral("hinted")), QJsonValue(false));
    const QString strLastGame = test::NamedChild<QLabel>(m_window, "lblLastGame").text();
    EXPECT_TRUE(strLastGame.contains(QStringLiteral("Very Easy"))) << strLastGame.toStdString();
    EXPECT_TRUE(strLastGame.contains(QStringLiteral("00:03.21"))) << strLastGame.toStdString();
    EXPECT_TRUE(strLastGame.contains(QStringLiteral("3BV 6/12"))) << strLastGame.toStdString();
    EXPECT_TRUE(strLastGame.contains(QStringLiteral("IOE 1.20"))) << strLastGame.toStdString();
}

TEST_F(StatisticsWindow, EmptyHistoryPrintsNullWhereThereIsNoFigure)
{
    // No history file exists at this point, and StatsJson also expects exit code 0, so having no
    // games yet is not an error.
    const QJsonObject json = StatsJson();
    // isNull() is false for a missing key, so the key must be printed with an explicit null.
    EXPECT_TRUE(json.value(QStringLiteral("last_game")).isNull());
    const QJsonObject first = json.value(QStringLiteral("levels")).toArray().first().toObject();
    for (const char* pszKey : {"best_time_ms", "best_3bv_per_s", "best_ioe"})
        EXPECT_TRUE(first.value(QLatin1String(pszKey)).isNull()) << pszKey;
    // Counts are 0 and not null, since no games is still a figure.
    EXPECT_EQ(first.value(QStringLiteral("played")).toInt(-1), 0);
}

TEST_F(StatisticsWindow, ResetAsksAndClearsOnlyTheChosenLevelOrAll)
{
    m_history.OpenAtStart();
    PlayScriptedSeries(m_history.Store());
    m_window.ShowFigures();
    auto& table = test::NamedChild<QTableWidget>(m_window, "tblStandard");
    // The selected column tells btnResetLevel which level to clear.
    table.selectColumn(1);

    m_prompter.m_answers = {PromptAnswer::No};
    test::NamedChild<QPushButton>(m_window, "btnResetLevel").click();
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::Played, 1), QStringLiteral("9"));

    m_prompter.m_answers = {PromptAnswer::Yes};
    // The cells are read right after the click, with no call to ShowFigures(), so the window must
    // refresh itself after a reset.
    test::NamedChild<QPushButton>(m_window, "btnResetLevel").click();
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::Played, 1), QStringLiteral("0"));
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::BestTime, 1), QStringLiteral("-"));
    // Another level of the same table and a level of the other table keep their games.
    EXPECT_EQ(Cell(BoardKind::Standard, StatisticRow::Played, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(BoardKind::NoGuess, StatisticRow::Played, 3), QStringLiteral("1"));

    m_prompter.m_answers = {PromptAnswer::Yes};
    test::NamedChild<QPushButton>(m_window, "btnResetAll").click();
    for (const BoardKind kind : {BoardKind::Standard, BoardKind::NoGuess})
        for (int nLevel = 0; nLevel < kLevelCount; ++nLevel)
            EXPECT_EQ(Cell(kind, StatisticRow::Played, nLevel), QStringLiteral("0"));
    // One question for each click, the refused one included.
    EXPECT_EQ(m_prompter.m_asked.size(), 3u);
    // A new process reads the history here, so the reset must have reached the file and not just
    // the window.
    EXPECT_EQ(StatsJson().value(QStringLiteral("levels")).toArray().at(7).toObject().value(QStringLiteral("played")),
              QJsonValue(0));
}

TEST_F(StatisticsWindow, StatsPrintsTheTableInThePlayersLanguage)
{
    {
        // The block closes the store before the console process opens the same file.
        HistoryStore store(HistoryPath().toStdString());
        PlayScriptedSeries(store);
    }
    QProcess console;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LANG decides the language only when LANGUAGE and LC_ALL, which rank above it, are out of the
    // way.
    env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    env.remove(QStringLiteral("LANGUAGE"));
    env.remove(QStringLiteral("LC_ALL"));
    // Without a display or a platform plugin named, the command must still work as a plain console
    // program.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    console.setProcessEnvironment(env);
    console.start(QStringLiteral(KOV_GAME_BINARY), {QStringLiteral("--stats")});
    ASSERT_TRUE(console.waitForFinished(30000));
    EXPECT_EQ(console.exitCode(), 0) << console.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(console.readAllStandardOutput()).split(QLatin1Char('\n'));
    // The standard boards' table comes first, the no-guess one second.
    const auto figuresOf = [&lines](const QString& strLabel, int nTable) {
        // Counts the lines that carry the label, so nTable 0 takes the first table's line and 1
        // the second's. The blank after the label keeps it from matching the start of a longer
        // word, and simplified() squeezes the column padding to single blanks. The count goes up
        // only on a match, because && skips it otherwise.
        int nSeen = 0;
        for (const QString& strLine : lines) {
            if (strLine.startsWith(strLabel + QLatin1Char(' ')) && nSeen++ == nTable)
                return strLine.mid(strLabel.size()).simplified();
        }
        return QString();
    };
    // One figure for each level from 0 up: the single loss at level 0, then the nine games of
    // level 1.
    EXPECT_EQ(figuresOf(QStringLiteral("Played"), 0), QStringLiteral("1 9 0 0 0 0"));
    EXPECT_EQ(figuresOf(QStringLiteral("Best time"), 0), QStringLiteral("- 00:41.23 - - - -"));
    EXPECT_EQ(figuresOf(QStringLiteral("Longest winning streak"), 0), QStringLiteral("0 2 0 0 0 0"));
    EXPECT_EQ(figuresOf(QStringLiteral("Played"), 1), QStringLiteral("0 0 0 1 0 0"));
    // split() gives at least one string even for empty output, so first() is valid here.
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Last game: Very Easy (Standard boards)  Game over  00:03.21")))
        << lines.first().toStdString();
}

TEST_F(StatisticsWindow, StatsOnAHistoryItCannotReadSaysWhyAndMovesNothing)
{
    const std::string strPath = HistoryPath().toStdString();
    // Plain x bytes can't be opened as a database. StatsJson is not used below, since it expects
    // the command to succeed.
    test::WriteBytes(strPath, std::string(2048, 'x'));
    QProcess console;
    console.start(QStringLiteral(KOV_GAME_BINARY), {QStringLiteral("--stats=json")});
    ASSERT_TRUE(console.waitForFinished(30000));
    EXPECT_EQ(console.exitCode(), 1);
    // The reason goes to stderr alone, so a program reading the JSON gets nothing rather than half
    // an answer.
    EXPECT_TRUE(console.readAllStandardOutput().isEmpty());
    EXPECT_EQ(console.readAllStandardError().toStdString(),
              "kovarine: " + strPath + ": cannot open the history: file is not a database\n");
    // The console command leaves the file in place and makes no .damaged- copy, unlike the main
    // window's start in the last test.
    EXPECT_EQ(test::ReadBytes(strPath).size(), 2048u);
    EXPECT_TRUE(QFileInfo(HistoryPath()).dir().entryList({QStringLiteral("kovarine.db.damaged-*")}).isEmpty());
}

// The main window with its records in a folder of its own.
class MainWindowHistory : public testing::Test {
protected:
    void SetUp() override { test::WriteProgramFolder(m_dir.path()); }
    // The program's files and the records share m_dir, so the history lies next to them.
    std::string DbPath() const { return (m_dir.path() + QStringLiteral("/kovarine.db")).toStdString(); }

    QTemporaryDir m_dir;
    test::QueuedAnswers m_prompter;
};

TEST_F(MainWindowHistory, CtrlTOpensTheStatisticsOfTheLevelOnTheTable)
{
    TfrmKovMain window(test::OneFolder(m_dir.path()), m_prompter);
    ASSERT_FALSE(window.History().Store().Record(test::MakeGame({.nLevel = 2, .dwTime = 77000})));
    window.show();
    // The key press below needs a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QString strSeen;
    // Queued before the key press because the dialog is modal: keyClick doesn't return until it
    // closes, so this must run from the dialog's own event loop. If no statistics window is up,
    // strSeen stays empty and the comparison fails.
    QTimer::singleShot(0, [&strSeen] {
        auto* pShown = qobject_cast<TfrmStatistics*>(QApplication::activeModalWidget());
        if (pShown == nullptr)
            return;
        const auto& table = test::NamedChild<QTableWidget>(*pShown, "tblStandard");
        // Reads the column the dialog itself made current, so the expected time appears only if it
        // opened at level 2, where the game was recorded.
        strSeen = table.item(static_cast<int>(StatisticRow::BestTime), table.currentColumn())->text();
        // Ends the modal loop; without it the test would hang in keyClick.
        pShown->reject();
    });
    QTest::keyClick(&window, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(strSeen, QStringLiteral("01:17.00"));
    EXPECT_TRUE(m_prompter.m_asked.empty());
}

TEST_F(MainWindowHistory, DamagedHistoryIsMovedAsideAndToldOnceAndTheRecordsStayWhole)
{
    const std::string strForeign = "KOVARINE history? no: a text file\n";
    test::WriteBytes(DbPath(), strForeign);
    m_prompter.m_answers = {PromptAnswer::Ok};
    {
        // The block destroys the first window, so the second start below reads what was left on
        // disk.
        TfrmKovMain window(test::OneFolder(m_dir.path()), m_prompter);
        ASSERT_EQ(m_prompter.m_asked.size(), 1u);
        EXPECT_NE(m_prompter.m_asked[0].find(DbPath() + ".damaged-"), std::string::npos) << m_prompter.m_asked[0];
        EXPECT_EQ(window.Field().Geometry().m_nLevel, kDefaultLevel);
        // The history that took the damaged one's place must accept games at once.
        EXPECT_FALSE(window.History().Store().Record(test::MakeGame({})));
    }
    const QStringList moved = QDir(m_dir.path()).entryList({QStringLiteral("kovarine.db.damaged-*")});
    ASSERT_EQ(moved.size(), 1);
    // The player's file is moved byte for byte, not rewritten.
    EXPECT_EQ(test::ReadBytes((m_dir.path() + QLatin1Char('/') + moved[0]).toStdString()),
              std::vector<std::uint8_t>(strForeign.begin(), strForeign.end()));
    // Taken between the two starts, to show at the end that the second one leaves the save file as
    // it was.
    const std::vector<std::uint8_t> save =
        test::ReadBytes((m_dir.path() + QStringLiteral("/kov_save.dat")).toStdString());
    // The next start finds the new history whole: nothing more to tell.
    TfrmKovMain again(test::OneFolder(m_dir.path()), m_prompter);
    // Still the one question from the first start.
    EXPECT_EQ(m_prompter.m_asked.size(), 1u);
    std::optional<HistoryFailure> failure;
    // The game recorded before the restart is there, so the second start kept the new history.
    EXPECT_EQ(again.History().Store().Games(failure).size(), 1u);
    EXPECT_EQ(test::ReadBytes((m_dir.path() + QStringLiteral("/kov_save.dat")).toStdString()), save);
}

} // namespace
} // namespace kov
