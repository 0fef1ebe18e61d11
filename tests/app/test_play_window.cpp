#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/kov_forms.h"
#include "app/view_screen_widget.h"
#include "game/game_texts.h"
#include "named_child.h"
#include "picture_fixture.h"
#include "program_folder.h"
#include "prompter_fakes.h"
#include "records/save_layout.h"
#include "render/cell_outline.h"
#include "render/colours.h"
#include "render/screen_canvas.h"
#include "render/screen_painter.h"

namespace kov {
namespace {

ino_t InodeOf(const QString& strPath)
{
    struct stat st {};
    return ::stat(strPath.toLocal8Bit().constData(), &st) == 0 ? st.st_ino : 0;
}

bool WaitUntil(const std::function<bool()>& isDone, int nTimeoutMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!isDone() && timer.elapsed() < nTimeoutMs)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return isDone();
}

QImage Region(const QImage& image, const QRect& rect) { return image.copy(rect).convertToFormat(QImage::Format_RGB32); }

class PlayWindow : public testing::Test {
protected:
    void SetUp() override
    {
        test::WriteProgramFolder(m_dir.path());
        m_pForms = std::make_unique<KovForms>(test::OneFolder(m_dir.path()), m_prompter);
        Main().show();
        QApplication::processEvents();
    }

    TfrmKovMain& Main() { return m_pForms->frmKovMain; }
    const QImage& View() { return Main().Canvas().ViewScreen(); }

    void Send(QEvent::Type type, Qt::MouseButton button, QPoint pt)
    {
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
        QMouseEvent event(type, QPointF(pt), Main().ViewScreen().mapToGlobal(QPointF(pt)), button, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&Main().ViewScreen(), &event);
    }

    void Click(Qt::MouseButton button, QPoint pt)
    {
        Send(QEvent::MouseMove, Qt::NoButton, pt);
        Send(QEvent::MouseButtonPress, button, pt);
        Send(QEvent::MouseButtonRelease, button, pt);
    }

    void StartPlaying()
    {
        Click(Qt::LeftButton, {220, 217});
        ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsPlaying; }));
    }

    // Very Easy with the twelve mines first in walking order: the top rows.
    void PlayVeryEasyWithTopRowMines()
    {
        Main().Flow().ChangeLevel(0);
        std::vector<int> pool(static_cast<std::size_t>(Main().Field().PoolSize()), 0);
        std::fill(pool.begin(), pool.begin() + 12, cvMine);
        Main().Field().LayBoard(pool);
        StartPlaying();
    }

    QPoint CellCentre(int nIndex)
    {
        const BoardGeometry& geo = Main().Field().Geometry();
        const CellRect rect = geo.SpriteRect(geo.ColumnOf(nIndex), geo.RowOf(nIndex));
        return {rect.nLeft + geo.m_nHalfWidth, rect.nTop + geo.m_nHalfHeight};
    }

    // What the play screen shows in rect after the screen's own drawing
    // of a text there, on a fresh panel.
    static QImage ReferenceText(const QRect& rect, int x, int y, const char* pszText, bool bProportional)
    {
        ScreenCanvas canvas;
        canvas.FillRect(rect, clPanel);
        canvas.DrawShadowText(x, y, QString::fromUtf8(pszText), bProportional);
        return Region(canvas.MainScreen(), rect);
    }

    QTemporaryDir m_dir;
    test::QueuedAnswers m_prompter;
    std::unique_ptr<KovForms> m_pForms;
};

TEST_F(PlayWindow, PressingTheStartButtonStartsAndShowsGiveUp)
{
    const QRect rectInside(456, 329, 163, 29);
    Click(Qt::LeftButton, {455 + 80, 328 + 15});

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

    m_prompter.m_answers = {PromptAnswer::No};
    test::NamedChild<QAction>(Main(), "mnuGameStart").trigger();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&Main().ViewScreen(), &leave);
    ASSERT_EQ(m_prompter.m_asked.size(), 1u);

    m_prompter.m_answers = {PromptAnswer::Yes};
    Send(QEvent::MouseButtonPress, Qt::LeftButton, ptStart);
    Send(QEvent::MouseButtonRelease, Qt::LeftButton, ptStart);
    EXPECT_EQ(m_prompter.m_asked.size(), 2u);
    EXPECT_TRUE(m_prompter.m_answers.empty());
    EXPECT_NE(Main().Flow().State(), gsPlaying);
}

TEST_F(PlayWindow, RightPressOnACoveredCellShowsAFlagThere)
{
    StartPlaying();
    const BoardGeometry& geo = Main().Field().Geometry();
    int nIndex = -1;
    for (int i = 0; i < geo.m_nBoardSize && nIndex < 0; ++i) {
        if (Main().Field().Cell(i) <= cvMine && geo.ClassifyCell(geo.ColumnOf(i), geo.RowOf(i)) == CellKind::Interior)
            nIndex = i;
    }
    ASSERT_GE(nIndex, 0);
    const QPoint ptCentre = CellCentre(nIndex);
    const int nRestBefore = Main().Field().RestNum();

    Click(Qt::RightButton, ptCentre);

    EXPECT_GE(Main().Field().Cell(nIndex), cvFlag);
    EXPECT_EQ(Main().Field().RestNum(), nRestBefore - 1);
    EXPECT_EQ(test::ColumnOfSpriteColour(View().pixel(ptCentre)), scFlag);
}

TEST_F(PlayWindow, ClockAreaShowsTheRunningTime)
{
    StartPlaying();
    ASSERT_TRUE(WaitUntil([this] { return Main().Flow().Clock() >= "00:00.20"; }));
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
    EXPECT_EQ(bytesAfterFirst[kSettingsOffset + settings::nLastLevel], 1);

    // The next run opens on that level; closing it unchanged writes nothing
    // (a save replaces the file, so its inode would change).
    m_pForms.reset();
    m_pForms = std::make_unique<KovForms>(test::OneFolder(m_dir.path()), m_prompter);
    EXPECT_EQ(Main().Field().Geometry().m_nLevel, 0);
    const ino_t inodeBefore = InodeOf(strSave);
    m_prompter.m_answers = {PromptAnswer::Ok};
    EXPECT_TRUE(Main().close());
    EXPECT_EQ(readSave(), bytesAfterFirst);
    EXPECT_EQ(InodeOf(strSave), inodeBefore);
}

// Plays the windows that open at the end of a game as a player would: the
// game-over message read and closed; after a win the name asked, then the
// records window closed once the name is in.
class EndOfGamePlayer {
public:
    EndOfGamePlayer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start(20);
    }

    bool m_bNameEntered = false;
    bool m_bRecordsClosed = false;
    QString m_strMessageTitle;

private:
    void Step()
    {
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (!pWindow->isVisible())
                continue;
            if (auto* pMessage = qobject_cast<TdlgMessage*>(pWindow)) {
                m_strMessageTitle = pMessage->windowTitle();
                pMessage->findChild<QPushButton*>()->click();
                return;
            }
            if (qobject_cast<TfrmInputName*>(pWindow) != nullptr && !m_bNameEntered) {
                pWindow->findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("TESTER"));
                m_bNameEntered = true;
                pWindow->findChild<QPushButton*>(QStringLiteral("btnEntry"))->click();
                return;
            }
        }
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            auto* pClose = pWindow->findChild<QPushButton*>(QStringLiteral("btnClose"));
            if (qobject_cast<TfrmRecords*>(pWindow) != nullptr && pWindow->isVisible() && m_bNameEntered &&
                pClose->isEnabled()) {
                m_bRecordsClosed = true;
                pClose->click();
                return;
            }
        }
    }

    QTimer m_timer;
};

TEST_F(PlayWindow, AWonGameIsRankedNamedAndStored)
{
    PlayVeryEasyWithTopRowMines();

    EndOfGamePlayer player;
    const BoardGeometry& geo = Main().Field().Geometry();
    for (int i = 0; i < geo.m_nBoardSize && Main().Flow().State() == gsPlaying; ++i) {
        const int nValue = Main().Field().Cell(i);
        if (nValue > cvMine)
            continue;
        Click(nValue == cvMine ? Qt::RightButton : Qt::LeftButton, CellCentre(i));
    }
    EXPECT_EQ(Main().Flow().State(), gsWon);

    // The records window, the name and the new board all come from the timer.
    ASSERT_TRUE(WaitUntil([this] { return Main().Flow().State() == gsIdle; }, 10000));
    EXPECT_TRUE(player.m_bNameEntered);
    EXPECT_TRUE(player.m_bRecordsClosed);

    Random15 rng;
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
    const QImage imgBefore = View().copy();
    QWindow* pWindow = Main().windowHandle();

    QTest::keyClick(pWindow, Qt::Key_Down);
    QTest::keyClick(pWindow, Qt::Key_Down);
    const BoardGeometry& geo = Main().Field().Geometry();
    ASSERT_TRUE(Main().Keys().CursorShown());
    EXPECT_EQ(Main().Keys().CursorRow(), 1);
    const QPolygon outline = CellOutline(geo, 0, 1);
    EXPECT_EQ(Main().ViewScreen().Mark(CellMark::Cursor), outline);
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
    const int nIndex = geo.Index(0, 2);
    EXPECT_GE(Main().Field().Cell(nIndex), cvOpened);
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
            for (const int d : geo.NeighbourOffsets(geo.ColumnOf(i))) {
                if (Main().Field().Cell(i + d) < cvMine)
                    nNumber = i;
            }
        }
    }
    ASSERT_GE(nNumber, 0);
    for (const int d : geo.NeighbourOffsets(geo.ColumnOf(nNumber))) {
        if (Main().Field().Cell(nNumber + d) == cvMine)
            Click(Qt::RightButton, CellCentre(nNumber + d));
    }
    const int nClosed = Main().Field().ClosedNum();

    QAction& chording = test::NamedChild<QAction>(Main(), "mnuGameChording");
    ASSERT_TRUE(chording.isChecked());
    chording.trigger();
    Click(Qt::LeftButton, CellCentre(nNumber));
    EXPECT_EQ(Main().Field().ClosedNum(), nClosed);

    chording.trigger();
    Click(Qt::LeftButton, CellCentre(nNumber));
    EXPECT_LT(Main().Field().ClosedNum(), nClosed);
    EXPECT_EQ(Main().Flow().State(), gsPlaying);
}

TEST_F(PlayWindow, PauseWhenInactiveFollowsItsMenuItem)
{
    StartPlaying();
    Main().activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return Main().isActiveWindow(); }));
    const QPoint ptCentre(220, 217);
    ASSERT_EQ(test::ColumnOfSpriteColour(View().pixel(ptCentre)), 0);
    QAction& pause = test::NamedChild<QAction>(Main(), "mnuGamePauseInactive");
    ASSERT_TRUE(pause.isChecked());

    // Off, another window may take the activation and play goes on.
    pause.trigger();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(WaitUntil([&other] { return other.isActiveWindow(); }));
    EXPECT_FALSE(Main().Flow().IsPaused());
    EXPECT_EQ(test::ColumnOfSpriteColour(View().pixel(ptCentre)), 0);

    // On again while the window is away: the pause begins at once.
    pause.trigger();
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
    ASSERT_EQ(Main().Keys().CursorRow(), -2);

    Main().LevelItem(0).trigger();
    EXPECT_TRUE(Main().ViewScreen().Mark(CellMark::Cursor).isEmpty());
    QTest::keyClick(Main().windowHandle(), Qt::Key_Up);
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
        for (int nLevel = 0; nLevel < kLevelCount - 1; ++nLevel) {
            save.m_records.SetRecord(nLevel, 0, "FAST", 1000);
            save.m_records.SetRecord(nLevel, 1, "FASTER", 2000);
        }
        ASSERT_EQ(save.WriteSave(strMessage), 0) << strMessage;
    }

    test::QueuedAnswers prompter;
    prompter.m_answers = {PromptAnswer::Ok, PromptAnswer::Ok};
    {
        KovForms forms(test::OneFolder(dir.path()), prompter);
        ASSERT_EQ(prompter.m_asked.size(), 1u);
        EXPECT_EQ(prompter.m_asked[0], "レベルアップしました！更に苦しんでね☆");
        EXPECT_TRUE(forms.frmKovMain.LevelItem(5).isVisible());
        EXPECT_EQ(forms.frmKovMain.Flow().LevelNum(), 6);
        EXPECT_TRUE(forms.frmKovMain.close());
    }

    prompter.m_asked.clear();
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

} // namespace
} // namespace kov
