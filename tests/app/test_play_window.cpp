/*
 * Drives the whole game window with synthetic mouse, key and menu events, then checks the game
 * state, the drawn pixels and the files on disk. Each fixture test gets a fresh temporary program
 * folder, a set of forms built over it and a prompter whose queued answers stand in for the
 * player's replies. The usual path is to change the level or options, start a game, wait on the
 * event loop until the state changes, and compare. Tests that finish a game create an
 * EndOfGamePlayer first, because the closing windows come up from a timer while the test waits.
 * The parameterised fixture repeats its tests with the no-guess option on and off and compares the
 * two record files.
 */
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/kov_forms.h"
#include "app/play_options.h"
#include "app/view_screen_widget.h"
#include "end_of_game_player.h"
#include "game/player_texts.h"
#include "named_child.h"
#include "picture_fixture.h"
#include "play_options_reset.h"
#include "program_folder.h"
#include "prompter_fakes.h"
#include "records/no_guess_file.h"
#include "records/record_tables.h"
#include "records/save_layout.h"
#include "records/sjis_text.h"
#include "render/cell_outline.h"
#include "render/colours.h"
#include "render/screen_canvas.h"
#include "render/screen_painter.h"
#include "screen_mouse.h"
#include "solver_check.h"

namespace kov {
namespace {

using test::EndOfGamePlayer;
using test::WaitUntil;

// A failed stat gives 0, which stands for "no such file" here.
ino_t InodeOf(const QString& strPath)
{
    struct stat st {};
    return ::stat(strPath.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : 0;
}

// Both sides of a comparison go through the same format, since QImage equality also looks at the
// pixel format and not only at the colours.
QImage Region(const QImage& image, const QRect& rect) { return image.copy(rect).convertToFormat(QImage::Format_RGB32); }

// Runs one complete set of forms per test. The forms work on m_dir and m_prompter, so both have to
// outlive them.
class PlayWindow : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder must be filled before the forms are built on it; tests read kov_save.dat
        // there right after start-up.
        test::WriteProgramFolder(m_dir.path());
        m_pForms = std::make_unique<KovForms>(test::OneFolder(m_dir.path()), m_prompter);
        Main().show();
        // Lets the pending show and paint events run, so that a test begins with a window that is
        // already up.
        QApplication::processEvents();
    }

    // Looked up through m_pForms on each call, so it follows when a test rebuilds the forms. A
    // reference kept from before such a rebuild would dangle.
    TfrmKovMain& Main() { return m_pForms->frmKovMain; }
    const QImage& View() { return Main().Canvas().ViewScreen(); }

    void Send(QEvent::Type type, Qt::MouseButton button, QPoint pt)
    {
        test::SendMouse(Main().ViewScreen(), type, button, pt);
    }
    void Click(Qt::MouseButton button, QPoint pt) { test::ClickMouse(Main().ViewScreen(), button, pt); }

    // The click only sets the start going: gsPlaying comes later, while WaitUntil runs the event
    // loop. The function returns void because the ASSERT macros need that.
    void StartPlaying()
    {
        Click(Qt::LeftButton, {220, 217});
        ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsPlaying; }));
    }

    // Very Easy with the twelve mines first in walking order: the top rows.
    void PlayVeryEasyWithTopRowMines()
    {
        // The level goes first, since the pool's size is taken from the field as that level sets
        // it up. The board is laid before StartPlaying because the game starts on the board
        // already lying there; a later level change would lay another one over it.
        Main().Flow().ChangeLevel(0);
        std::vector<int> pool(static_cast<std::size_t>(Main().Field().PoolSize()), 0);
        std::fill(pool.begin(), pool.begin() + 12, cvMine);
        Main().Field().LayBoard(pool);
        StartPlaying();
    }

    // Opens every safe cell and flags every mine, as one who knows them.
    void WinKnowingTheMines()
    {
        // Each value is read just before its click, because opening one cell can open others, and
        // those then hold more than cvMine and are skipped. The loop stops as soon as the state
        // leaves gsPlaying, so no click lands on a finished game.
        const BoardGeometry& geo = Main().Field().Geometry();
        for (int i = 0; i < geo.m_nBoardSize && Main().Flow().State() == gsPlaying; ++i) {
            const int nValue = Main().Field().Cell(i);
            if (nValue > cvMine)
                continue;
            Click(nValue == cvMine ? Qt::RightButton : Qt::LeftButton, CellCentre(i));
        }
    }

    QPoint CellCentre(int nIndex) { return test::CellCentre(Main().Field().Geometry(), nIndex); }

    // What the play screen shows in rect after the screen's own drawing
    // of a text there, on a fresh panel.
    static QImage ReferenceText(const QRect& rect, int x, int y, const char* pszText, bool bProportional)
    {
        ScreenCanvas canvas;
        // The panel colour has to be down before the text, as the text is drawn over it and the
        // comparison takes in the background pixels too.
        canvas.FillRect(rect, clPanel);
        canvas.DrawShadowText(x, y, QString::fromUtf8(pszText), bProportional);
        return Region(canvas.MainScreen(), rect);
    }

    // Members are destroyed in reverse order: the forms go first, then the prompter they ask, and
    // last the folder, which QTemporaryDir deletes from disk.
    QTemporaryDir m_dir;
    test::QueuedAnswers m_prompter;
    std::unique_ptr<KovForms> m_pForms;
};

TEST_F(PlayWindow, PressingTheStartButtonStartsAndShowsGiveUp)
{
    // Starts one pixel in from (455, 328), the corner the click is measured from, so that the
    // button's top and left edges stay out of the comparison.
    const QRect rectInside(456, 329, 163, 29);
    Click(Qt::LeftButton, {455 + 80, 328 + 15});

    // There is no wait here, so the start may still be under way; the test asks only that the
    // window is no longer idle.
    EXPECT_NE(Main().Flow().State(), gsIdle);
    EXPECT_EQ(test::NamedChild<QAction>(Main(), "mnuGameStart").text(), QString::fromUtf8(kTextGiveUpItem));
    EXPECT_FALSE(test::NamedChild<QMenu>(Main(), "mnuLevel").isEnabled());
    EXPECT_FALSE(test::NamedChild<QAction>(Main(), "mnuRecords").isEnabled());
    EXPECT_EQ(Region(View(), rectInside), ReferenceText(rectInside, 464, 328, "GIVE UP !!", true));
}

TEST_F(PlayWindow, APressOnAButtonActsWithoutAMoveBeforeIt)
{
    // The give-up question took the pointer away: the image saw it leave,
    // and the press after No comes with no move.
    const QPoint ptStart(455 + 80, 328 + 15);
    Send(QEvent::MouseButtonPress, Qt::LeftButton, ptStart);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, ptStart);
    ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsPlaying; }));

    // The answer is queued before the trigger because the question is asked inside it; the count
    // checked below shows that it was asked exactly once.
    m_prompter.m_answers = {PromptAnswer::No};
    test::NamedChild<QAction>(Main(), "mnuGameStart").trigger();
    // The event is made by hand because synthetic presses do not move a real pointer out of the
    // image.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&Main().ViewScreen(), &leave);
    ASSERT_EQ(m_prompter.m_asked.size(), 1u);

    m_prompter.m_answers = {PromptAnswer::Yes};
    Send(QEvent::MouseButtonPress, Qt::LeftButton, ptStart);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, ptStart);
    EXPECT_EQ(m_prompter.m_asked.size(), 2u);
    // An empty queue shows that the Yes was really used up by the second question.
    EXPECT_TRUE(m_prompter.m_answers.empty());
    EXPECT_NE(Main().Flow().State(), gsPlaying);
}

TEST_F(PlayWindow, RightPressOnACoveredCellShowsAFlagThere)
{
    StartPlaying();
    const BoardGeometry& geo = Main().Field().Geometry();
    int nIndex = -1;
    // Takes the first covered cell without a flag, whether it holds a mine or not. It must be an
    // interior cell so that the pixel at its centre belongs to a whole cell.
    for (int i = 0; i < geo.m_nBoardSize && nIndex < 0; ++i) {
        if (Main().Field().Cell(i) <= cvMine && geo.ClassifyCell(geo.ColumnOf(i), geo.RowOf(i)) == CellKind::Interior)
            nIndex = i;
    }
    ASSERT_GE(nIndex, 0);
    const QPoint ptCentre = CellCentre(nIndex);
    const int nRestBefore = Main().Field().RestNum();

    Click(Qt::RightButton, ptCentre);

    // Only the lower bound is checked, since the chosen cell may hold a mine or a number. The rest
    // count falls by one in both cases.
    EXPECT_GE(Main().Field().Cell(nIndex), cvFlag);
    EXPECT_EQ(Main().Field().RestNum(), nRestBefore - 1);
    EXPECT_EQ(test::ColumnOfSpriteColour(View().pixel(ptCentre)), scFlag);
}

TEST_F(PlayWindow, ClockAreaShowsTheRunningTime)
{
    StartPlaying();
    // The clock text is zero-padded, so comparing strings orders the times: "00:09.95" is below
    // "00:10.00" because the fourth character is '0' against '1'.
    ASSERT_TRUE(WaitUntil([this] { return Main().Flow().Clock() >= "00:00.20"; }));
    // No events are processed between this reading and the comparison, so the text and the picture
    // belong to the same tick.
    const std::string strClock = Main().Flow().Clock();
    const QRect rectClock = ClockArea();
    EXPECT_EQ(Region(View(), rectClock), ReferenceText(rectClock, 484, 124, strClock.c_str(), false));
}

TEST_F(PlayWindow, CancelledCloseKeepsTheGameAndItsClock)
{
    StartPlaying();
    m_prompter.m_answers = {PromptAnswer::Cancel};
    EXPECT_FALSE(Main().close());
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(Main().Flow().State(), gsPlaying);
    EXPECT_TRUE(WaitUntil([this] { return Main().Flow().Clock() >= "00:00.10"; }));
}

TEST_F(PlayWindow, ConfirmedCloseSavesOnlyWhenASettingChanged)
{
    const QString strSave = m_dir.path() + QStringLiteral("/kov_save.dat");
    // A file that cannot be opened reads as an empty array, which the size check below then
    // catches.
    auto readSave = [&strSave] {
        QFile file(strSave);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray bytesAtStart = readSave();
    ASSERT_EQ(bytesAtStart.size(), 1024);

    // A new level is a changed setting: the close writes it.
    Main().Flow().ChangeLevel(0);
    m_prompter.m_answers = {PromptAnswer::Ok};
    EXPECT_TRUE(Main().close());
    const QByteArray bytesAfterFirst = readSave();
    // The file counts levels from one: level index 0 is stored as 1.
    EXPECT_EQ(bytesAfterFirst[kSettingsOffset + settings::nLastLevel], 1);

    // The next run opens on that level; closing it unchanged writes nothing
    // (a save replaces the file, so its inode would change).
    m_pForms.reset();
    m_pForms = std::make_unique<KovForms>(test::OneFolder(m_dir.path()), m_prompter);
    EXPECT_EQ(Main().Field().Geometry().m_nLevel, 0);
    // Equal bytes alone would not tell a skipped save from one that wrote the same contents again,
    // hence the inode beside them.
    const ino_t inodeBefore = InodeOf(strSave);
    m_prompter.m_answers = {PromptAnswer::Ok};
    EXPECT_TRUE(Main().close());
    EXPECT_EQ(readSave(), bytesAfterFirst);
    EXPECT_EQ(InodeOf(strSave), inodeBefore);
}

TEST_F(PlayWindow, AWonGameIsRankedNamedAndStored)
{
    PlayVeryEasyWithTopRowMines();

    // Must exist before the game ends. Nothing else in the test enters the name or closes the
    // records window, so the wait for gsIdle depends on it.
    EndOfGamePlayer player;
    WinKnowingTheMines();
    EXPECT_EQ(Main().Flow().State(), gsWon);

    // The records window, the name and the new board all come from the timer.
    ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsIdle; }, 10000));
    EXPECT_TRUE(player.m_bNameEntered);
    EXPECT_TRUE(player.m_bRecordsClosed);

    Random15 rng;
    // Reads the record back from disk through a second SaveFile, so the check does not rest on
    // what the running forms hold in memory.
    SaveFile save((m_dir.path() + QStringLiteral("/kov_save.dat")).toStdString(), rng);
    std::string strMessage;
    ASSERT_EQ(save.LoadSave(strMessage, false), 0) << strMessage;
    // A win within seconds beats every default time of Very Easy.
    EXPECT_EQ(save.m_records.GetRecName(0, 0), "TESTER      ");
    EXPECT_LT(save.m_records.GetRecTime(0, 0), 10000);
}

TEST_F(PlayWindow, OpeningAMineEndsInTheGameOverMessageAndANewBoard)
{
    PlayVeryEasyWithTopRowMines();

    EndOfGamePlayer player;
    int nMine = 0;
    // The scan has no bound of its own; it ends because twelve mines were laid in the top rows,
    // away from the centre that the start opened.
    while (Main().Field().Cell(nMine) != cvMine)
        ++nMine;
    Click(Qt::LeftButton, CellCentre(nMine));
    EXPECT_EQ(Main().Flow().State(), gsLost);
    EXPECT_EQ(Main().Field().Cell(nMine), cvOpenedMine);

    ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsIdle; }, 10000));
    EXPECT_EQ(player.m_strMessageTitle, QString::fromUtf8(kTextGameOverTitle));
    EXPECT_FALSE(player.m_bNameEntered);
    // The new board is covered again and the menus are back.
    EXPECT_EQ(Main().Field().ClosedNum(), 61 - 12);
    EXPECT_TRUE(test::NamedChild<QMenu>(Main(), "mnuLevel").isEnabled());
    EXPECT_EQ(test::NamedChild<QAction>(Main(), "mnuGameStart").text(), QString::fromUtf8(kTextStartItem));
}

// The keys reach the game from the window system, whichever child has the
// focus; the cursor is drawn over the visible image and never into it.
TEST_F(PlayWindow, ArrowsAndSpaceThroughRealKeyEventsOpenTheCursorsCell)
{
    Main().activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return Main().isActiveWindow(); }));
    Main().ViewScreen().setFocus();
    // A real copy is needed, since View gives a reference to the image the game goes on drawing
    // into.
    const QImage imgBefore = View().copy();
    // Keys sent to the QWindow travel the application's normal route to the focused widget; sent
    // to a widget they would skip that part.
    QWindow* pWindow = Main().windowHandle();

    QTest::keyClick(pWindow, Qt::Key_Down);
    // The first arrow only brings the cursor up on the centre cell, row 0, and the second moves
    // it, so two presses end on row 1.
    QTest::keyClick(pWindow, Qt::Key_Down);
    const BoardGeometry& geo = Main().Field().Geometry();
    ASSERT_TRUE(Main().Keys().CursorShown());
    EXPECT_EQ(Main().Keys().CursorRow(), 1);
    const QPolygon outline = CellOutline(geo, 0, 1);
    EXPECT_EQ(Main().ViewScreen().Mark(CellMark::Cursor), outline);
    // Gives the repaint its chance first; only then does an unchanged image show that the cursor
    // was not drawn into it.
    QApplication::processEvents();
    EXPECT_EQ(View(), imgBefore);
    const QImage imgShown = Main().ViewScreen().grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint ptCorner = outline.point(0);
    EXPECT_NE(imgShown.pixel(ptCorner), imgBefore.pixel(ptCorner));
    // Away from the cursor the grab is the image itself.
    EXPECT_EQ(Region(imgShown, QRect(455, 20, 160, 80)), Region(imgBefore, QRect(455, 20, 160, 80)));

    // In a fresh game a left press anywhere opens the centre.
    QTest::keyClick(pWindow, Qt::Key_Space);
    ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsPlaying; }));
    // The menu bar holding the focus changes nothing.
    Main().menuBar()->setFocus();
    QTest::keyClick(pWindow, Qt::Key_Down);
    QTest::keyClick(pWindow, Qt::Key_Space);
    // The cursor stood on row 1 through the start, and the one Down since then puts it on row 2 of
    // column 0.
    const int nIndex = geo.Index(0, 2);
    EXPECT_GE(Main().Field().Cell(nIndex), cvOpened);
    // An opened cell's value is cvOpened plus its content, and the sprite column follows that
    // content, so the colour on screen must give the same number.
    EXPECT_EQ(test::ColumnOfSpriteColour(View().pixel(CellCentre(nIndex))), Main().Field().Cell(nIndex) - cvOpened);
}

TEST_F(PlayWindow, AMouseMoveOverTheBoardHidesTheCursor)
{
    Main().activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return Main().isActiveWindow(); }));
    QTest::keyClick(Main().windowHandle(), Qt::Key_Left);
    ASSERT_FALSE(Main().ViewScreen().Mark(CellMark::Cursor).isEmpty());
    // Leaving the screen is no move over it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&Main().ViewScreen(), &leave);
    EXPECT_FALSE(Main().ViewScreen().Mark(CellMark::Cursor).isEmpty());

    Send(QEvent::MouseMove, Qt::NoButton, {100, 100});
    EXPECT_TRUE(Main().ViewScreen().Mark(CellMark::Cursor).isEmpty());
    QApplication::processEvents();
    // The whole grab is compared, so any trace of the cursor left behind would fail the test.
    EXPECT_EQ(Main().ViewScreen().grab().toImage().convertToFormat(QImage::Format_RGB32),
              View().convertToFormat(QImage::Format_RGB32));
}

TEST_F(PlayWindow, ChordingFollowsItsMenuItem)
{
    PlayVeryEasyWithTopRowMines();
    // The mines fill the first rows; a number below them with its mines
    // flagged opens its covered neighbours when chording is on.
    const BoardGeometry& geo = Main().Field().Geometry();
    int nNumber = -1;
    for (int i = 0; i < geo.m_nBoardSize && nNumber < 0; ++i) {
        const int v = Main().Field().Cell(i);
        if (StateOf(v) == csOpened && ContentOf(v) > 0 && ContentOf(v) < cvMine) {
            // The offsets depend on the cell's column, so they are asked for anew with each cell.
            // A covered neighbour without a mine is required, since otherwise chording would have
            // nothing to open and the closed count could not fall.
            for (const int d : geo.NeighbourOffsets(geo.ColumnOf(i))) {
                if (Main().Field().Cell(i + d) < cvMine)
                    nNumber = i;
            }
        }
    }
    ASSERT_GE(nNumber, 0);
    // Flags exactly the covered mines around the number, which completes its count and keeps the
    // later chord from opening a mine.
    for (const int d : geo.NeighbourOffsets(geo.ColumnOf(nNumber))) {
        if (Main().Field().Cell(nNumber + d) == cvMine)
            Click(Qt::RightButton, CellCentre(nNumber + d));
    }
    const int nClosed = Main().Field().ClosedNum();

    QAction& chording = test::NamedChild<QAction>(Main(), "mnuGameChording");
    ASSERT_TRUE(chording.isChecked());
    // The item starts checked, so the first trigger turns chording off and the second, further
    // down, turns it on again. The same click is made after both, leaving the option as the only
    // difference.
    chording.trigger();
    Click(Qt::LeftButton, CellCentre(nNumber));
    EXPECT_EQ(Main().Field().ClosedNum(), nClosed);

    chording.trigger();
    Click(Qt::LeftButton, CellCentre(nNumber));
    EXPECT_LT(Main().Field().ClosedNum(), nClosed);
    // With all the flags right, the chord opens safe cells only and the game goes on.
    EXPECT_EQ(Main().Flow().State(), gsPlaying);
}

TEST_F(PlayWindow, PauseWhenInactiveFollowsItsMenuItem)
{
    StartPlaying();
    Main().activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return Main().isActiveWindow(); }));
    const QPoint ptCentre(220, 217);
    // Column 0 is the picture of an opened cell with no mines around it; while paused the same
    // pixel must show the covered sprite instead.
    ASSERT_EQ(test::ColumnOfSpriteColour(View().pixel(ptCentre)), 0);
    QAction& pause = test::NamedChild<QAction>(Main(), "mnuGamePauseInactive");
    ASSERT_TRUE(pause.isChecked());

    // Off, another window may take the activation and play goes on.
    pause.trigger();
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation is granted by the window system some time after the request, so it has to be
    // waited for before the state means anything.
    ASSERT_TRUE(WaitUntil([&other] { return other.isActiveWindow(); }));
    EXPECT_FALSE(Main().Flow().IsPaused());
    EXPECT_EQ(test::ColumnOfSpriteColour(View().pixel(ptCentre)), 0);

    // On again while the window is away: the pause begins at once.
    pause.trigger();
    // Checked without a wait: the trigger itself has to begin the pause, as no further activation
    // change is coming.
    EXPECT_TRUE(Main().Flow().IsPaused());
    EXPECT_EQ(test::ColumnOfSpriteColour(View().pixel(ptCentre)), scCovered);
    const std::string strClock = Main().Flow().Clock();
    // A fifth of a second of events: four ticks, were the clock running.
    WaitUntil([] { return false; }, 200);
    EXPECT_EQ(Main().Flow().Clock(), strClock);

    Main().activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return !Main().Flow().IsPaused(); }));
    EXPECT_EQ(test::ColumnOfSpriteColour(View().pixel(ptCentre)), 0);
    EXPECT_TRUE(WaitUntil([this, &strClock] { return Main().Flow().Clock() > strClock; }));
}

TEST_F(PlayWindow, KeysWaitWhileAModalWindowIsUp)
{
    Main().activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return Main().isActiveWindow(); }));
    {
        QDialog dialog(&Main());
        dialog.setModal(true);
        dialog.show();
        ASSERT_TRUE(WaitUntil([&dialog] { return dialog.isActiveWindow(); }));
        QTest::keyClick(Main().windowHandle(), Qt::Key_Down);
        QTest::keyClick(Main().windowHandle(), Qt::Key_Space);
        EXPECT_FALSE(Main().Keys().CursorShown());
        EXPECT_EQ(Main().Flow().State(), gsIdle);
    }
    QTest::keyClick(Main().windowHandle(), Qt::Key_Down);
    EXPECT_TRUE(Main().Keys().CursorShown());
}

TEST_F(PlayWindow, ANewLevelTakesTheCursorAwayAndBackToTheCentre)
{
    Main().activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return Main().isActiveWindow(); }));
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up})
        QTest::keyClick(Main().windowHandle(), key);
    // Three presses give -2, not -3: the first shows the cursor on row 0, and the next two move it
    // to -1 and -2.
    ASSERT_EQ(Main().Keys().CursorRow(), -2);

    Main().LevelItem(0).trigger();
    EXPECT_TRUE(Main().ViewScreen().Mark(CellMark::Cursor).isEmpty());
    QTest::keyClick(Main().windowHandle(), Qt::Key_Up);
    // One press after the change shows the cursor at column 0, row 0. Had the old row survived,
    // the outline would lie elsewhere.
    EXPECT_EQ(Main().ViewScreen().Mark(CellMark::Cursor), CellOutline(Main().Field().Geometry(), 0, 0));
}

// Records whose second places beat par in every level but the last open it:
// announced once, on the first start that finds it open.
TEST(FinalHardUnlock, IsAnnouncedOnceAndOffersTheLastLevel)
{
    QTemporaryDir dir;
    test::WriteProgramFolder(dir.path());
    {
        Random15 rng;
        SaveFile save((dir.path() + QStringLiteral("/kov_save.dat")).toStdString(), rng);
        std::string strMessage;
        ASSERT_EQ(save.LoadSave(strMessage, true), 0) << strMessage;
        // The last level gets no records, since it is the one to be unlocked. The second place,
        // 2000, is what has to beat par.
        for (int nLevel = 0; nLevel < kLevelCount - 1; ++nLevel) {
            save.m_records.SetRecord(nLevel, 0, "FAST", 1000);
            save.m_records.SetRecord(nLevel, 1, "FASTER", 2000);
        }
        ASSERT_EQ(save.WriteSave(strMessage), 0) << strMessage;
    }

    test::QueuedAnswers prompter;
    // One Ok answers the announcement made while the forms are built, the other the question on
    // closing.
    prompter.m_answers = {PromptAnswer::Ok, PromptAnswer::Ok};
    {
        KovForms forms(test::OneFolder(dir.path()), prompter);
        ASSERT_EQ(prompter.m_asked.size(), 1u);
        EXPECT_EQ(prompter.m_asked[0], "レベルアップしました！更に苦しんでね☆");
        EXPECT_TRUE(forms.frmKovMain.LevelItem(5).isVisible());
        // Items count from 0 and level numbers from 1, so item 5 is level 6.
        EXPECT_EQ(forms.frmKovMain.Flow().LevelNum(), 6);
        // The close must go through, for the second start learns from the saved file that the
        // announcement is over and that level 6 was the last one played.
        EXPECT_TRUE(forms.frmKovMain.close());
    }

    prompter.m_asked.clear();
    // Only the closing question is left to answer this time.
    prompter.m_answers = {PromptAnswer::Ok};
    KovForms forms(test::OneFolder(dir.path()), prompter);
    EXPECT_TRUE(prompter.m_asked.empty());
    EXPECT_EQ(forms.frmKovMain.Flow().LevelNum(), 6);
    EXPECT_TRUE(forms.frmKovMain.close());
}

TEST(FinalHardUnlock, StaysLockedOnADefaultTable)
{
    QTemporaryDir dir;
    test::WriteProgramFolder(dir.path());
    test::QueuedAnswers prompter;
    KovForms forms(test::OneFolder(dir.path()), prompter);
    EXPECT_TRUE(prompter.m_asked.empty());
    EXPECT_FALSE(forms.frmKovMain.LevelItem(5).isVisible());
    EXPECT_EQ(forms.frmKovMain.Flow().LevelNum(), 5);
}

// The no-guess option as the player left it in the config file when the
// game starts (the parameter); the defaults come back after every test.
class NoGuessWindow : public PlayWindow, public testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The options are shared by the whole program, so leftovers are cleared first. The
        // parameter must be set before the base SetUp, because the forms lay their first board
        // while being built.
        test::ForgetEveryChoice();
        PlayOptions().Set(PlayOption::NoGuess, GetParam());
        PlayWindow::SetUp();
    }
    void TearDown() override
    {
        // The forms go before the options are put back, so no window is alive while its options
        // change under it.
        m_pForms.reset();
        test::ForgetEveryChoice();
    }

    QString SavePath() const { return m_dir.path() + QStringLiteral("/kov_save.dat"); }
    QString NoGuessPath() const { return m_dir.path() + QStringLiteral("/kov_noguess.dat"); }
    // A missing file gives an empty array, so two missing files compare equal. Tests that compare
    // contents make the files first.
    static QByteArray Contents(const QString& strPath)
    {
        QFile file(strPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Reading also creates the file when there is none, so a test that checks for its absence must
    // not call this beforehand.
    NoGuessFile ReadNoGuess() const
    {
        NoGuessFile file(NoGuessPath().toStdString(), 1);
        std::string strMessage;
        EXPECT_EQ(file.ReloadRecords(strMessage), 0) << strMessage;
        return file;
    }
    SaveFile ReadSave(Random15& rng) const
    {
        SaveFile save(SavePath().toStdString(), rng);
        std::string strMessage;
        EXPECT_EQ(save.LoadSave(strMessage, false), 0) << strMessage;
        return save;
    }
    // The records window opened from the menu: its title and its first
    // row's holder, read while it is open; then it is closed.
    std::pair<QString, QString> RecordsFromTheMenu()
    {
        std::pair<QString, QString> seen;
        QTimer reader;
        QObject::connect(&reader, &QTimer::timeout, [&seen] {
            if (auto* pRecords = qobject_cast<TfrmRecords*>(QApplication::activeModalWidget())) {
                seen = {pRecords->windowTitle(), test::NamedChild<QLabel>(*pRecords, "lblRecName01").text()};
                pRecords->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
            }
        });
        reader.start(10);
        test::NamedChild<QAction>(Main(), "mnuRecords").trigger();
        return seen;
    }
    // The one interior cell the outline belongs to; -1 when none.
    int CellOutlined(const QPolygon& outline)
    {
        const BoardGeometry& geo = Main().Field().Geometry();
        for (int i = 0; i < geo.m_nBoardSize; ++i) {
            const int j = geo.ColumnOf(i);
            const int k = geo.RowOf(i);
            if (IsPlayCell(Main().Field().Cell(i)) && CellOutline(geo, j, k) == outline)
                return i;
        }
        return -1;
    }
    QAction& HintKey() { return test::NamedChild<QAction>(Main(), "actHint"); }
};

const QString kPlainTitle = QStringLiteral("KOVARINE  -  記録");
const QString kNoGuessTitle = QStringLiteral("KOVARINE  -  記録（運に頼らない盤面）");

TEST_P(NoGuessWindow, EveryBoardFollowsTheOptionFromTheNextOneOn)
{
    const bool bOn = GetParam();
    const BoardKind kind = bOn ? BoardKind::NoGuess : BoardKind::Standard;
    const BoardKind other = bOn ? BoardKind::Standard : BoardKind::NoGuess;
    // The first board, laid at start-up.
    EXPECT_EQ(Main().Field().Kind(), kind);
    // The solver check applies only to a no-guess board; a standard one may or may not be solvable
    // without guessing.
    EXPECT_TRUE(!bOn || test::SolverClearsFromCentre(Main().Field()));

    test::NamedChild<QAction>(Main(), "mnuGameNoGuess").trigger();
    EXPECT_EQ(PlayOptions().IsOn(PlayOption::NoGuess), !bOn);
    // The toggle leaves the board that is already lying there as it is.
    EXPECT_EQ(Main().Field().Kind(), kind);
    // A fresh folder opens on level number 5, which is item 4, so this keeps the level and serves
    // only to have another board laid.
    Main().LevelItem(4).trigger();
    EXPECT_EQ(Main().Field().Kind(), other);
    EXPECT_TRUE(bOn || test::SolverClearsFromCentre(Main().Field()));
}

TEST_P(NoGuessWindow, AWinLandsInTheTablesOfItsBoardsKindOnly)
{
    const bool bOn = GetParam();
    Main().Flow().ChangeLevel(0);
    // Taken after the level change and before the start, so any difference found later comes from
    // the game itself.
    const QByteArray saveBefore = Contents(SavePath());
    ASSERT_EQ(saveBefore.size(), 1024);
    StartPlaying();

    EndOfGamePlayer player;
    WinKnowingTheMines();
    ASSERT_EQ(Main().Flow().State(), gsWon);
    ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsIdle; }, 10000));
    EXPECT_TRUE(player.m_bNameEntered);
    EXPECT_EQ(player.m_strRecordsTitle, bOn ? kNoGuessTitle : kPlainTitle);

    Random15 rng;
    if (bOn) {
        EXPECT_EQ(Contents(SavePath()), saveBefore);
        EXPECT_EQ(ReadNoGuess().m_records.GetRecName(0, 0), "TESTER      ");
    } else {
        // Nothing ever needed the no-guess tables.
        EXPECT_FALSE(QFile::exists(NoGuessPath()));
        EXPECT_EQ(ReadSave(rng).m_records.GetRecName(0, 0), "TESTER      ");
    }
}

// The board's kind at the start decides, whatever the option says by the
// end of the game.
TEST_P(NoGuessWindow, TurningTheOptionDuringAGameMovesNoRecord)
{
    const bool bOn = GetParam();
    Main().Flow().ChangeLevel(0);
    StartPlaying();
    // Triggered after the start, so from here on the option and the kind of the board in play
    // disagree.
    test::NamedChild<QAction>(Main(), "mnuGameNoGuess").trigger();

    EndOfGamePlayer player;
    WinKnowingTheMines();
    ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsIdle; }, 10000));
    EXPECT_EQ(player.m_strRecordsTitle, bOn ? kNoGuessTitle : kPlainTitle);
    Random15 rng;
    // One comparison covers both runs: the name must be in the plain tables exactly when the board
    // was a plain one.
    EXPECT_EQ(ReadSave(rng).m_records.GetRecName(0, 0) == "TESTER      ", !bOn);
}

TEST_P(NoGuessWindow, TheRecordsMenuShowsTheTablesTheOptionNames)
{
    const bool bOn = GetParam();
    {
        // Puts a marked holder in the no-guess tables while the forms are already running, so the
        // two tables differ in their first row.
        NoGuessFile file = ReadNoGuess();
        file.m_records.SetRecord(kDefaultLevel, 0, "NOGUESS     ", 1000);
        std::string strMessage;
        ASSERT_EQ(file.StoreRecords(strMessage), 0) << strMessage;
    }
    const QString strPlainHolder = QString::fromStdString(SjisToUtf8(DefaultName(0)) + " ");
    // The label adds one space to the stored name: NOGUESS is filled up to twelve characters in
    // the table, and the label shows thirteen.
    const QString strNoGuessHolder = QStringLiteral("NOGUESS      ");

    const std::pair<QString, QString> first = RecordsFromTheMenu();
    EXPECT_EQ(first.first, bOn ? kNoGuessTitle : kPlainTitle);
    EXPECT_EQ(first.second, bOn ? strNoGuessHolder : strPlainHolder);

    test::NamedChild<QAction>(Main(), "mnuGameNoGuess").trigger();
    const std::pair<QString, QString> second = RecordsFromTheMenu();
    EXPECT_EQ(second.first, bOn ? kPlainTitle : kNoGuessTitle);
    EXPECT_EQ(second.second, bOn ? strPlainHolder : strNoGuessHolder);
}

TEST_P(NoGuessWindow, HKeyOutlinesAProvedCellForAWhileDuringPlayOnly)
{
    ViewScreenWidget& view = Main().ViewScreen();
    // A hint uses one of two marks, depending on whether the proved cell holds a mine. This
    // returns whichever is set, or an empty polygon when neither is.
    const auto outline = [&view] {
        return view.Mark(CellMark::Hint).isEmpty() ? view.Mark(CellMark::HintMine) : view.Mark(CellMark::Hint);
    };
    EXPECT_EQ(HintKey().shortcut(), QKeySequence(Qt::Key_H));
    HintKey().trigger();
    EXPECT_TRUE(outline().isEmpty()) << "a hint before the start";

    // Only a no-guess board is sure to have a proof right after the start.
    Main().Field().SetNoGuessLaying(true);
    Main().Flow().ChangeLevel(3);
    StartPlaying();
    HintKey().trigger();
    ASSERT_FALSE(outline().isEmpty());
    EXPECT_TRUE(view.Mark(CellMark::Hint).isEmpty() || view.Mark(CellMark::HintMine).isEmpty());
    const int nCell = CellOutlined(outline());
    ASSERT_GE(nCell, 0);
    const int v = Main().Field().Cell(nCell);
    EXPECT_NE(StateOf(v), csOpened);
    // The mark must tell the truth about the cell: the mine outline if and only if a mine lies
    // there.
    EXPECT_EQ(HoldsMine(v), !view.Mark(CellMark::HintMine).isEmpty());
    EXPECT_TRUE(Main().Flow().HintUsed());

    QElapsedTimer shown;
    shown.start();
    ASSERT_TRUE(WaitUntil([&] { return outline().isEmpty(); }, 5000));
    // Bounds the hint's life from both sides: it has to stay at least 1.5 seconds and be gone
    // within the 5 seconds of the wait.
    EXPECT_GE(shown.elapsed(), 1500);

    HintKey().trigger();
    ASSERT_FALSE(outline().isEmpty());
    Click(Qt::RightButton, {600, 20});
    EXPECT_TRUE(outline().isEmpty()) << "a press leaves the hint behind";
    Main().Field().SetNoGuessLaying(GetParam());
}

TEST_P(NoGuessWindow, AHintedWinStaysOffEveryTableAndIsToldSo)
{
    const bool bOn = GetParam();
    Main().Flow().ChangeLevel(0);
    (void)ReadNoGuess(); // made now, so that its bytes can be compared
    const QByteArray saveBefore = Contents(SavePath());
    const QByteArray noGuessBefore = Contents(NoGuessPath());
    StartPlaying();
    // A plain board may need a guess at once; open safe cells until a hint
    // shows, as a player would.
    const BoardGeometry& geo = Main().Field().Geometry();
    // Tries for a hint before each opening and opens a covered safe cell only when none came. The
    // loop ends at the first hint, so as much of the board as possible is left for the win.
    for (int i = 0; i < geo.m_nBoardSize && !Main().Flow().HintUsed(); ++i) {
        HintKey().trigger();
        if (!Main().Flow().HintUsed() && Main().Field().Cell(i) < cvMine)
            Click(Qt::LeftButton, CellCentre(i));
    }
    ASSERT_TRUE(Main().Flow().HintUsed());

    EndOfGamePlayer player;
    WinKnowingTheMines();
    ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsIdle; }, 10000));
    // The records window still opens and has to be closed; only the name entry and the usual
    // congratulation are left out.
    EXPECT_TRUE(player.m_bRecordsClosed);
    EXPECT_FALSE(player.m_bNameEntered);
    EXPECT_TRUE(player.m_bHintNoteShown);
    EXPECT_FALSE(player.m_bGameClearShown);
    EXPECT_EQ(player.m_strRecordsTitle, bOn ? kNoGuessTitle : kPlainTitle);
    EXPECT_EQ(Contents(SavePath()), saveBefore);
    EXPECT_EQ(Contents(NoGuessPath()), noGuessBefore);
}

TEST_P(NoGuessWindow, F3LaysTheLostBoardAgainAndItsWinStaysOffEveryTable)
{
    QAction& retry = test::NamedChild<QAction>(Main(), "mnuGameRetry");
    EXPECT_EQ(retry.shortcut(), QKeySequence(Qt::Key_F3));
    Main().Flow().ChangeLevel(0);
    (void)ReadNoGuess(); // made now, so that its bytes can be compared
    const QByteArray saveBefore = Contents(SavePath());
    const QByteArray noGuessBefore = Contents(NoGuessPath());
    StartPlaying();
    // A copy, because the field lays a new board once the lost game is over and the retry must
    // bring this one back.
    const std::vector<int> pool = Main().Field().LaidPool();
    const BoardKind kind = Main().Field().Kind();
    {
        EndOfGamePlayer player;
        const auto& board = Main().Field().Board();
        // The position of the first mine in the board vector is also its cell index, which gives
        // the spot to click.
        Click(Qt::LeftButton,
              CellCentre(static_cast<int>(std::find(board.begin(), board.end(), cvMine) - board.begin())));
        ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsIdle; }, 10000));
    }

    retry.trigger();
    ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsPlaying; }));
    EXPECT_EQ(Main().Field().LaidPool(), pool);
    EXPECT_EQ(Main().Field().Kind(), kind);

    EndOfGamePlayer player;
    WinKnowingTheMines();
    ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsIdle; }, 10000));
    EXPECT_TRUE(player.m_bRecordsClosed);
    EXPECT_FALSE(player.m_bNameEntered);
    // The note must name the retry as the reason, and not a hint, since none was asked for.
    EXPECT_TRUE(player.m_bRetryNoteShown);
    EXPECT_FALSE(player.m_bHintNoteShown);
    EXPECT_FALSE(player.m_bGameClearShown);
    EXPECT_EQ(Contents(SavePath()), saveBefore);
    EXPECT_EQ(Contents(NoGuessPath()), noGuessBefore);
}

// Runs every NoGuessWindow test twice, with the suffixes Off and On in place of the parameter's
// index.
INSTANTIATE_TEST_SUITE_P(Option, NoGuessWindow, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "On" : "Off"; });

} // namespace
} // namespace kov
