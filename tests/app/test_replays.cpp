/*
 * Plays short games through the real main window with simulated mouse and keys, then checks what
 * was recorded by replaying it, saving it or printing it as text. Window tests share a fixture
 * that builds the forms on a temporary program folder and queues answers for questions the game
 * asks. Most of these tests begin by losing a prepared game, since a replay needs a finished game
 * in the history. Two tests also run the game program itself as a child process, which finds the
 * same history through the environment and is judged by its exit code and output.
 */
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/kov_forms.h"
#include "app/replay_watch.h"
#include "app/view_screen_widget.h"
#include "dialogs/history_replays.h"
#include "dialogs/kov_stats.h"
#include "dialogs/shown_text.h"
#include "end_of_game_player.h"
#include "game/level_table.h"
#include "game/player_texts.h"
#include "named_child.h"
#include "program_folder.h"
#include "prompter_fakes.h"
#include "records/game_history.h"
#include "records/replay_io.h"
#include "screen_mouse.h"

namespace kov {
namespace {

using test::EndOfGamePlayer;
using test::WaitUntil;

// Where the window and the console commands both find the history.
QString RecordsFolderOfTheTest()
{
    // A child process inherits XDG_DATA_HOME, so a game recorded by the window in this process can
    // be read by the console commands started later.
    const QString strFolder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/kovarine");
    QDir().mkpath(strFolder);
    return strFolder;
}

// The speed is put in as text, so "0.5" has to appear in the title exactly as written here, with
// no number formatting in between.
QString Title(const char* pszSource, const char* pszSpeed) { return ShownText(pszSource).arg(QLatin1String(pszSpeed)); }

class ReplayWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The program folder must be filled before KovForms is built on it.
        test::WriteProgramFolder(m_dir.path());
        m_pForms = std::make_unique<KovForms>(GameFolders{m_dir.path(), RecordsFolderOfTheTest(), {}}, m_prompter);
        Main().show();
        Main().activateWindow();
        // Activation comes from the window system some time after the request, and the tests send
        // keys to this window. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(WaitUntil([this] { return Main().isActiveWindow(); }));
    }

    TfrmKovMain& Main() { return m_pForms->frmKovMain; }
    const QImage& View() { return Main().Canvas().ViewScreen(); }
    QAction& Item(const char* pszName) { return test::NamedChild<QAction>(Main(), pszName); }

    void Send(QEvent::Type type, Qt::MouseButton button, QPoint pt)
    {
        test::SendMouse(Main().ViewScreen(), type, button, pt);
    }
    void Click(Qt::MouseButton button, QPoint pt) { test::ClickMouse(Main().ViewScreen(), button, pt); }

    // Keys go to the native window, not to one widget, so they take Qt's usual way through
    // shortcuts and focus as a player's keys do.
    void Key(Qt::Key key) { QTest::keyClick(Main().windowHandle(), key); }

    QPoint CellCentre(int nIndex) { return test::CellCentre(Main().Field().Geometry(), nIndex); }

    // Very Easy with the twelve mines first in walking order: the top rows.
    void StartVeryEasyWithTopRowMines()
    {
        // The level comes first because PoolSize, and so the length of the pool, is that of the
        // current board.
        Main().Flow().ChangeLevel(0);
        std::vector<int> pool(static_cast<std::size_t>(Main().Field().PoolSize()), 0);
        std::fill(pool.begin(), pool.begin() + 12, cvMine);
        Main().Field().LayBoard(pool);
        // This press on the start button is in layout pixels. The game is not playing at once when
        // it returns, hence the wait for gsPlaying.
        Click(Qt::LeftButton, {220, 217});
        ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsPlaying; }));
    }

    // The first cell inside the board whose value passes.
    int FirstCell(const std::function<bool(int)>& passes)
    {
        // The cell array also holds places that are not interior cells, so a fitting value alone
        // is not enough. When nothing fits, the test is marked as failed but the centre is
        // returned, which gives the caller an index it can still use.
        const BoardGeometry& geo = Main().Field().Geometry();
        for (int nIndex = 0; nIndex < geo.m_nBoardSize; ++nIndex) {
            if (passes(Main().Field().Cell(nIndex)) &&
                geo.ClassifyCell(geo.ColumnOf(nIndex), geo.RowOf(nIndex)) == CellKind::Interior)
                return nIndex;
        }
        ADD_FAILURE() << "no such cell";
        return geo.CenterIndex();
    }
    int FirstMine()
    {
        // Only the exact value cvMine matches, so a mine whose cell value has changed, by being
        // opened for example, is passed over and the next one is found.
        return FirstCell([](int nValue) { return nValue == cvMine; });
    }
    int FirstCoveredSafe()
    {
        // Values below cvMine are covered cells without a mine. An opened cell no longer passes,
        // so a second call after a press can give another cell.
        return FirstCell([](int nValue) { return nValue < cvMine; });
    }

    // A few presses, then a mine: lost, and the game-over message closed.
    void PlayAndLose()
    {
        StartVeryEasyWithTopRowMines();
        // Has to exist before the mine is pressed, because it deals with the message that the lost
        // game brings up.
        EndOfGamePlayer player;
        Click(Qt::RightButton, CellCentre(FirstMine()));
        QTest::qWait(60);
        // Searched again after the right press instead of reusing the first index, and kept so
        // that a test can check this same cell at the end of the replay.
        m_nLostOn = FirstMine();
        Click(Qt::LeftButton, CellCentre(m_nLostOn));
        // A failed ASSERT in a helper leaves only the helper. The calling test goes on and then
        // fails at its own checks.
        ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsIdle; }, 10000));
    }

    std::size_t HistoryGames()
    {
        // Counted in the store, so this tells what was really recorded, whatever the window shows.
        std::optional<HistoryFailure> failure;
        return Main().History().Store().Games(failure).size();
    }

    // Members are destroyed in reverse order: the forms go first, while the prompter and the
    // folder they were built on still exist.
    QTemporaryDir m_dir;
    test::QueuedAnswers m_prompter;
    std::unique_ptr<KovForms> m_pForms;
    // Stays -1 until PlayAndLose has picked the mine.
    int m_nLostOn = -1;
};

TEST_F(ReplayWindow, LastGameReplaysWithItsControlsAndTakesNoPress)
{
    PlayAndLose();
    // The replayed game was on level 0. Leaving the window on level 2 makes the replay switch
    // boards, and lets the end of the test see that level 2 comes back.
    Main().Flow().ChangeLevel(2);
    // Needs a history without games when the test begins, as SetUp does not empty the folder.
    ASSERT_EQ(HistoryGames(), 1u);

    Item("mnuGameReplayLast").trigger();
    ASSERT_TRUE(Main().Watch().IsOn());
    EXPECT_EQ(Main().Field().Geometry().m_nLevel, 0);
    EXPECT_EQ(Main().windowTitle(), Title(kTextReplayTitle, "1"));
    EXPECT_FALSE(test::NamedChild<QMenu>(Main(), "mnuLevel").isEnabled());
    for (const char* pszItem : {"mnuRecords", "mnuGameRetry", "mnuGameStatistics", "mnuGameReplayLast", "actHint"})
        EXPECT_FALSE(Item(pszItem).isEnabled()) << pszItem;

    // Speeds step from 0.5x to 8x and stop there.
    for (const char* pszSpeed : {"2", "4", "8", "8"}) {
        Key(Qt::Key_Plus);
        EXPECT_EQ(Main().windowTitle(), Title(kTextReplayTitle, pszSpeed));
    }
    // Down from 8, four presses reach 0.5 and the fifth must stay there.
    for (const char* pszSpeed : {"4", "2", "1", "0.5", "0.5"}) {
        Key(Qt::Key_Minus);
        EXPECT_EQ(Main().windowTitle(), Title(kTextReplayTitle, pszSpeed));
    }
    // Paused first so that the replay itself changes neither board nor picture while the two are
    // compared below.
    Key(Qt::Key_Space);
    EXPECT_TRUE(Main().Watch().IsPaused());
    EXPECT_EQ(Main().windowTitle(), Title(kTextReplayPaused, "0.5"));

    // Nothing the player does reaches the board: mouse, keys, hint.
    const std::vector<int> board = Main().Field().Board();
    // A deep copy, because View() gives a reference to the image the window goes on drawing into.
    const QImage imgView = View().copy();
    Click(Qt::LeftButton, CellCentre(FirstMine()));
    Click(Qt::RightButton, CellCentre(FirstCoveredSafe()));
    Click(Qt::MiddleButton, CellCentre(FirstCoveredSafe()));
    Click(Qt::LeftButton, {455 + 80, 328 + 15}); // the start button on the screen
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_F, Qt::Key_H})
        Key(key);
    // Gives an effect that arrives through a timer or a queued event time to show before the
    // comparison.
    QTest::qWait(100);
    EXPECT_EQ(Main().Field().Board(), board);
    EXPECT_EQ(View(), imgView);
    EXPECT_FALSE(Main().Keys().CursorShown());
    EXPECT_EQ(Main().Flow().State(), gsIdle);

    // Resumes, then four steps take 0.5 through 1, 2 and 4 to 8, which shortens the wait and is
    // the speed the title must show at the end.
    Key(Qt::Key_Space);
    for (int n = 0; n < 4; ++n)
        Key(Qt::Key_Plus);
    ASSERT_TRUE(WaitUntil([this] { return Main().Watch().IsOver(); }, 20000));
    // The last recorded press opened this mine, so finding it opened shows that the replay ran
    // through to the loss.
    EXPECT_EQ(Main().Field().Cell(m_nLostOn), cvOpenedMine);
    EXPECT_EQ(Main().windowTitle(), Title(kTextReplayTitle, "8"));

    // Reaching the end does not close the replay: its title is still up, and it takes Escape to
    // leave it.
    Key(Qt::Key_Escape);
    EXPECT_FALSE(Main().Watch().IsOn());
    EXPECT_EQ(Main().windowTitle(), QStringLiteral("KOVARINE"));
    EXPECT_EQ(Main().Field().Geometry().m_nLevel, 2);
    // As many closed cells as there are cells without a mine means that nothing is opened: the
    // board is a fresh one.
    EXPECT_EQ(Main().Field().ClosedNum(), Main().Field().Geometry().m_nCellNum - Main().Field().Geometry().m_nMineNum);
    EXPECT_TRUE(test::NamedChild<QMenu>(Main(), "mnuLevel").isEnabled());
    for (const char* pszItem : {"mnuRecords", "mnuGameRetry", "mnuGameStatistics", "mnuGameReplayLast", "actHint"})
        EXPECT_TRUE(Item(pszItem).isEnabled()) << pszItem;
    // Nothing was recorded: the history holds the one game played.
    EXPECT_EQ(HistoryGames(), 1u);
    EXPECT_TRUE(m_prompter.m_asked.empty());
}

TEST_F(ReplayWindow, F2EndsAReplayWithoutStartingAGame)
{
    PlayAndLose();
    Item("mnuGameReplayLast").trigger();
    ASSERT_TRUE(Main().Watch().IsOn());
    // The same menu item normally starts a game. During a replay it must only end the replay, so
    // the state stays gsIdle.
    Item("mnuGameStart").trigger();
    EXPECT_FALSE(Main().Watch().IsOn());
    EXPECT_EQ(Main().Flow().State(), gsIdle);
    EXPECT_EQ(Main().windowTitle(), QStringLiteral("KOVARINE"));
}

TEST_F(ReplayWindow, WithNoGameFinishedTheLastGameSaysSo)
{
    // The message needs an answer, which is queued before the item is triggered.
    m_prompter.m_answers = {PromptAnswer::Ok};
    Item("mnuGameReplayLast").trigger();
    EXPECT_FALSE(Main().Watch().IsOn());
    ASSERT_EQ(m_prompter.m_asked.size(), 1u);
    EXPECT_EQ(m_prompter.m_asked[0], kTextNoGameYet);
}

// What main does with --replay FILE: a file refused is told with its path
// and shows nothing; a good one plays on the window.
TEST_F(ReplayWindow, AReplayFileIsWatchedOrRefusedWithItsPath)
{
    PlayAndLose();
    std::optional<HistoryFailure> failure;
    // LastGame supplies the id, and Game then loads the finished game under it, which is what a
    // replay file is written from.
    const std::optional<FinishedGame> game =
        Main().History().Store().Game(Main().History().Store().LastGame(failure)->nId, failure);
    ASSERT_TRUE(game);
    const std::string strGood = m_dir.filePath(QStringLiteral("good.kovr")).toStdString();
    // A false result means the file was written.
    ASSERT_FALSE(WriteReplayFile(strGood, Replay{*game, "Yuki"}));
    const std::string strBad = m_dir.filePath(QStringLiteral("bad.kovr")).toStdString();
    ASSERT_FALSE(WriteReplayFile(strBad, Replay{*game, "Yuki"}));
    QFile bad(QString::fromStdString(strBad));
    ASSERT_TRUE(bad.open(QIODevice::ReadWrite));
    // ReadWrite does not truncate, so the file keeps its length and differs from the good one at
    // offset 10 alone.
    bad.seek(10);
    bad.write("\x7f", 1);
    bad.close();

    // One answer for the one question the damaged file may raise. The good file, read later
    // through the same prompter, has none waiting.
    m_prompter.m_answers = {PromptAnswer::Ok};
    EXPECT_FALSE(ReplayToWatch(strBad, m_prompter));
    ASSERT_EQ(m_prompter.m_asked.size(), 1u);
    EXPECT_NE(m_prompter.m_asked[0].find(strBad), std::string::npos);
    EXPECT_FALSE(Main().Watch().IsOn());

    const std::optional<Replay> replay = ReplayToWatch(strGood, m_prompter);
    ASSERT_TRUE(replay);
    Main().WatchReplay(replay->game);
    EXPECT_TRUE(Main().Watch().IsOn());
}

// The statistics window keeps the game its top line names as a file.
TEST_F(ReplayWindow, StatisticsSaveTheLastGameAsAReplayFile)
{
    PlayAndLose();
    const QString strFile = m_dir.filePath(QStringLiteral("last"));
    TfrmStatistics window(Main().History(), m_prompter, QIcon());
    window.ShowFigures();
    auto& button = test::NamedChild<QPushButton>(window, "btnSaveReplay");
    ASSERT_TRUE(button.isEnabled());
    // Queued before the click, because click() does not return while the modal file dialog is
    // open. The callback runs inside the dialog's own event loop and closes it from there.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(WaitUntil([] {
            return QApplication::activeModalWidget() != nullptr &&
                   qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
        }));
        auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        pDialog->selectFile(strFile);
        // QFileDialog::accept is protected, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(pDialog, "accept");
    });
    button.click();
    // The dialog gives the file its ending.
    const std::variant<Replay, std::string> read = ReadReplayFile((strFile + QStringLiteral(".kovr")).toStdString());
    // The streamed text is evaluated only when the check fails, which is when the variant does
    // hold the error string.
    ASSERT_TRUE(std::holds_alternative<Replay>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<Replay>(read).game.result, GameResult::Lost);
    // The mark and the fatal press of PlayAndLose. The press on the start button is not part of
    // the game's presses.
    EXPECT_EQ(std::get<Replay>(read).game.presses.size(), 2u);
}

// The console's text of a game played through the window: every press in
// order, with its button and cell, at the time the player made it, within
// one tick of the clock.
TEST_F(ReplayWindow, ReplayTextListsThePressesOfAGamePlayedThroughTheWindow)
{
    // The field j is the column and k the row, in the order the console prints them.
    struct Press {
        qint64 nMs;
        const char* pszButton;
        int j;
        int k;
    };
    std::vector<Press> expected;
    StartVeryEasyWithTopRowMines();
    QElapsedTimer clock;
    // Started when the test sees gsPlaying, which can be slightly after the game's own clock
    // began. The tolerance at the end has to cover that.
    clock.start();
    const BoardGeometry& geo = Main().Field().Geometry();
    const auto press = [&](Qt::MouseButton button, const char* pszButton, int nIndex) {
        // The gap of 120 ms is wider than the 50 ms tolerance, so a press listed with its
        // neighbour's time fails the check.
        QTest::qWait(120);
        // The time is taken before the click, so the work done in handling it is not counted.
        expected.push_back({clock.elapsed(), pszButton, geo.ColumnOf(nIndex), geo.RowOf(nIndex)});
        Click(button, CellCentre(nIndex));
    };
    // Kept, because after the left press this cell is opened and FirstCoveredSafe would no longer
    // find it for the middle press.
    const int nSafe = FirstCoveredSafe();
    press(Qt::LeftButton, "left", nSafe);
    press(Qt::RightButton, "right", FirstMine());
    press(Qt::MiddleButton, "middle", nSafe);
    // Space opens at the cursor and F marks there, counted as left and right.
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    ASSERT_TRUE(Main().Keys().CursorShown());
    const int nCursor = geo.Index(Main().Keys().CursorColumn(), Main().Keys().CursorRow());
    QTest::qWait(120);
    // Written out by hand because the press helper clicks the mouse. F comes before Space, so
    // "right" is expected before "left" on the same cell.
    expected.push_back({clock.elapsed(), "right", geo.ColumnOf(nCursor), geo.RowOf(nCursor)});
    Key(Qt::Key_F);
    QTest::qWait(120);
    expected.push_back({clock.elapsed(), "left", geo.ColumnOf(nCursor), geo.RowOf(nCursor)});
    Key(Qt::Key_Space);
    {
        EndOfGamePlayer player;
        press(Qt::LeftButton, "left", FirstMine());
        ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsIdle; }, 10000));
    }

    const QString strFile = m_dir.filePath(QStringLiteral("window.kovr"));
    QProcess exporter;
    exporter.start(QStringLiteral(KOV_GAME_BINARY),
                   {QStringLiteral("--export-replay"), QStringLiteral("last"), strFile});
    ASSERT_TRUE(exporter.waitForFinished(30000));
    ASSERT_EQ(exporter.exitCode(), 0) << exporter.readAllStandardError().toStdString();
    QProcess text;
    text.start(QStringLiteral(KOV_GAME_BINARY), {QStringLiteral("--replay-text"), strFile});
    ASSERT_TRUE(text.waitForFinished(30000));
    ASSERT_EQ(text.exitCode(), 0) << text.readAllStandardError().toStdString();

    // Lines of any other form are skipped. For example, "1234 left 5 7" gives 1234 ms, the left
    // button, column 5 and row 7.
    const QRegularExpression pressLine(QStringLiteral("^(\\d+) (left|right|middle) (-?\\d+) (-?\\d+)$"));
    std::vector<Press> listed;
    std::vector<std::string> strings;
    const QString strText = QString::fromUtf8(text.readAllStandardOutput());
    for (const QString& strLine : strText.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = pressLine.match(strLine);
        if (!match.hasMatch())
            continue;
        // The captured text is a temporary, and Press holds only a pointer. The button names are
        // therefore owned by this second vector, under the same index as in listed.
        strings.push_back(match.captured(2).toStdString());
        listed.push_back(
            {match.captured(1).toLongLong(), nullptr, match.captured(3).toInt(), match.captured(4).toInt()});
    }
    // Fatal, because the loop below indexes both vectors with the same n.
    ASSERT_EQ(listed.size(), expected.size()) << strText.toStdString();
    for (std::size_t n = 0; n < listed.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(strings[n], expected[n].pszButton);
        EXPECT_EQ(listed[n].j, expected[n].j);
        EXPECT_EQ(listed[n].k, expected[n].k);
        // A press expected at 480 ms may be listed from 430 to 530 ms.
        EXPECT_NEAR(static_cast<double>(listed[n].nMs), static_cast<double>(expected[n].nMs), 50.0);
        if (n > 0) {
            EXPECT_GE(listed[n].nMs, listed[n - 1].nMs);
        }
    }
}

// Needs no window, only a history folder in which no game has been finished.
TEST(ReplayConsole, ExportWithNoGameAndTextOfAForeignFileFailWithAReason)
{
    QTemporaryDir dir;
    QProcess exporter;
    exporter.start(QStringLiteral(KOV_GAME_BINARY),
                   {QStringLiteral("--export-replay"), QStringLiteral("last"), dir.filePath(QStringLiteral("x.kovr"))});
    ASSERT_TRUE(exporter.waitForFinished(30000));
    EXPECT_EQ(exporter.exitCode(), 1);
    EXPECT_TRUE(exporter.readAllStandardError().contains("no game has been finished yet"));
    // A failed export must not leave an empty or partial file under the name it was given.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.kovr"))));

    const QString strForeign = dir.filePath(QStringLiteral("notes.kovr"));
    QFile foreign(strForeign);
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a replay at all");
    foreign.close();
    QProcess text;
    text.start(QStringLiteral(KOV_GAME_BINARY), {QStringLiteral("--replay-text"), strForeign});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_EQ(text.exitCode(), 1);
    // The reason belongs on stderr alone, so that output sent to a file or a pipe stays empty.
    EXPECT_TRUE(text.readAllStandardOutput().isEmpty());
    const QString strError = QString::fromUtf8(text.readAllStandardError());
    // Program name, then path, then a reason. The wording of the reason is left open.
    EXPECT_TRUE(strError.startsWith(QStringLiteral("kovarine: ") + strForeign + QStringLiteral(": ")))
        << strError.toStdString();
}

} // namespace
} // namespace kov
