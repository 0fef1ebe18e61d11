/*
 * Builds the real main window on a temporary program folder and checks what a player meets: its
 * size, menus, level items, the picture on screen and the mouse signals. The fixture makes a new
 * window for each test, but the folder is written once and shared by them. Drawing goes to an
 * off-screen image first and reaches the view through PresentScreen, so the picture tests compare
 * the two images with a grab of the widget. Where layout, painting or a timer matters, events are
 * processed before the result is checked.
 */
#include <memory>
#include <vector>

#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/kov_forms.h"
#include "app/kov_main.h"
#include "app/view_screen_widget.h"
#include "named_child.h"
#include "program_folder.h"
#include "prompter_fakes.h"

namespace kov {
namespace {

class MainWindow : public testing::Test {
protected:
    // Runs before the first fixture object exists. It has to, since the initialiser of m_window
    // already reads the folder's path.
    static void SetUpTestSuite()
    {
        s_pDir = std::make_unique<QTemporaryDir>();
        test::WriteProgramFolder(s_pDir->path());
    }
    // Deletes the folder when the suite ends instead of leaving it to the destruction of static
    // objects at exit.
    static void TearDownTestSuite() { s_pDir.reset(); }

    // Must stay above m_window: it is passed to the window's constructor, and in this order it is
    // also destroyed after the window.
    test::QueuedAnswers m_prompter;
    TfrmKovMain m_window{test::OneFolder(s_pDir->path()), m_prompter};
    static std::unique_ptr<QTemporaryDir> s_pDir;
};

std::unique_ptr<QTemporaryDir> MainWindow::s_pDir;

TEST_F(MainWindow, ClientAreaBelowTheMenuBarIsExactly632x434AndFixed)
{
    // The menu bar gets its real height from the layout, so the window is shown and its events are
    // processed before anything is measured.
    m_window.show();
    QApplication::processEvents();
    EXPECT_EQ(m_window.windowTitle(), QStringLiteral("KOVARINE"));
    EXPECT_EQ(m_window.centralWidget(), &m_window.ViewScreen());
    EXPECT_EQ(m_window.ViewScreen().size(), QSize(632, 434));
    const int nMenuHeight = m_window.menuBar()->height();
    EXPECT_GT(nMenuHeight, 0);
    EXPECT_EQ(m_window.ViewScreen().pos(), QPoint(0, nMenuHeight));
    // The menu's height depends on font and style and is therefore measured, not assumed. With a
    // menu 22 pixels high, the view would start at (0, 22) and the window would be 632 x 456.
    EXPECT_EQ(m_window.size(), QSize(632, nMenuHeight + 434));
    // Equal minimum and maximum sizes are what keep the player from resizing the window.
    EXPECT_EQ(m_window.minimumSize(), m_window.size());
    EXPECT_EQ(m_window.maximumSize(), m_window.size());
}

struct MenuEntry {
    const char* pszCaption;
    std::vector<const char*> items; // "-" for a separator; empty: acts directly
};

// Compares the menu bar with a table, in order, so an added, moved or renamed item needs the same
// change here. Shortcuts are checked separately, by object name, because the table holds captions
// only.
TEST_F(MainWindow, MenuBarCarriesEveryCaption)
{
    const std::vector<MenuEntry> expected = {
        {"ゲーム(&G)",
         {"スタート(&S)", "同じ盤面でやり直し", "前回のゲームを再生(&L)", "-", "数字クリックで周りを開く", "非アクティブ時は一時停止",
          "運に頼らない盤面", "統計(&T)...", "-", "終了(&X)"}},
        {"レベル(&L)", {"Very Easy(&0)", "Easy(&1)", "Normal(&2)", "Hard(&3)", "VeryHeard(&4)", "Final Hard(&5)"}},
        {"記録(&R)...", {}},
        {"サウンド(&S)", {"BGM(&M)", "効果音(&S)"}},
        {"表示(&I)", {"100 %", "200 %", "300 %"}},
        {"バージョン情報(&V)...", {}},
    };
    const QList<QAction*> bar = m_window.menuBar()->actions();
    // An assertion, not an expectation, because the loop below indexes the bar by the table's
    // length. The item count further down is checked the same way for the same reason.
    ASSERT_EQ(bar.size(), static_cast<qsizetype>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].pszCaption);
        QAction* pEntry = bar[static_cast<qsizetype>(i)];
        EXPECT_EQ(pEntry->text(), QString::fromUtf8(expected[i].pszCaption));
        // An entry without items acts directly when chosen, so it must have no menu at all, and
        // there is nothing below it to compare.
        if (expected[i].items.empty()) {
            EXPECT_EQ(pEntry->menu(), nullptr);
            continue;
        }
        ASSERT_NE(pEntry->menu(), nullptr);
        const QList<QAction*> items = pEntry->menu()->actions();
        ASSERT_EQ(items.size(), static_cast<qsizetype>(expected[i].items.size()));
        for (qsizetype n = 0; n < items.size(); ++n) {
            const QString strExpected = QString::fromUtf8(expected[i].items[static_cast<std::size_t>(n)]);
            if (strExpected == QStringLiteral("-"))
                EXPECT_TRUE(items[n]->isSeparator());
            else
                EXPECT_EQ(items[n]->text(), strExpected);
        }
    }
    EXPECT_EQ(test::NamedChild<QAction>(m_window, "mnuRecords").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(test::NamedChild<QAction>(m_window, "mnuGameStart").shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(test::NamedChild<QAction>(m_window, "mnuGameRetry").shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(test::NamedChild<QAction>(m_window, "mnuGameStatistics").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
}

TEST_F(MainWindow, LevelItemsAreOneRadioGroupStartingOnNormal)
{
    // The group of the first item serves as the reference; the loop then requires the other levels
    // to be in that same group. Being exclusive, it lets Qt clear the old check mark when another
    // level is chosen.
    QActionGroup* pGroup = m_window.LevelItem(0).actionGroup();
    ASSERT_NE(pGroup, nullptr);
    EXPECT_TRUE(pGroup->isExclusive());
    for (int nLevel = 0; nLevel < kLevelCount; ++nLevel) {
        QAction* pItem = &m_window.LevelItem(nLevel);
        EXPECT_EQ(pItem->actionGroup(), pGroup);
        EXPECT_TRUE(pItem->isCheckable());
        EXPECT_EQ(pItem->isChecked(), nLevel == 2) << nLevel;
    }
}

TEST_F(MainWindow, StartsOnNormalWithItsBoardPresented)
{
    EXPECT_EQ(m_window.Field().Geometry().m_nLevel, 2);
    EXPECT_EQ(m_window.Field().ClosedNum(), 127 - 26);
    // The window has not been shown here, so the first board is already presented by the time the
    // constructor returns.
    EXPECT_EQ(m_window.Canvas().ViewScreen(), m_window.Canvas().MainScreen());
    // The board's centre shows the covered cell of the level's sheet.
    EXPECT_EQ(m_window.Canvas().MainScreen().pixel(220, 217), test::SpriteColour(scCovered, 20, 15));
}

TEST_F(MainWindow, LevelChangedChecksOnlyThatLevelsItem)
{
    // Visits all six levels in jumps, both up and down, and ends on the starting one. Looking at
    // every item after each change also catches an old check mark that was left standing.
    for (const int nLevel : {0, 5, 3, 1, 4, 2}) {
        m_window.LevelChanged(nLevel);
        for (int n = 0; n < kLevelCount; ++n)
            EXPECT_EQ(m_window.LevelItem(n).isChecked(), n == nLevel) << nLevel << " " << n;
    }
}

TEST_F(MainWindow, LastLevelItemHidesWithFiveLevels)
{
    // Levels count from 0, so index 5 is the sixth item. SetLevelNum takes a number of levels: 5
    // leaves indices 0 to 4 visible, and 6 brings this one back.
    QAction* pFinalHard = &m_window.LevelItem(5);
    EXPECT_EQ(pFinalHard->objectName(), QStringLiteral("mnuLevelFinalHard"));
    m_window.SetLevelNum(5);
    EXPECT_FALSE(pFinalHard->isVisible());
    EXPECT_EQ(m_window.Flow().LevelNum(), 5);
    m_window.SetLevelNum(6);
    EXPECT_TRUE(pFinalHard->isVisible());
    EXPECT_EQ(m_window.Flow().LevelNum(), 6);
}

TEST_F(MainWindow, ViewShowsOnlyWhatWasCopiedToIt)
{
    m_window.show();
    QApplication::processEvents();
    // Kept by value as the reference for both later grabs. The grabs are converted to RGB32
    // because images in different pixel formats do not compare equal.
    const QImage firstView = m_window.Canvas().ViewScreen();
    EXPECT_EQ(m_window.ViewScreen().grab().toImage().convertToFormat(QImage::Format_RGB32), firstView);

    m_window.Painter().DrawGiveUpFace(); // off-screen only
    QApplication::processEvents();
    EXPECT_EQ(m_window.ViewScreen().grab().toImage().convertToFormat(QImage::Format_RGB32), firstView);

    m_window.Canvas().PresentScreen();
    QApplication::processEvents();
    const QImage shown = m_window.ViewScreen().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, m_window.Canvas().MainScreen());
    // Guards the test itself: if the drawing had changed nothing, the earlier check that the view
    // stayed the same would prove nothing.
    EXPECT_NE(shown, firstView);
}

// Follows the catch-up timer through one present. Drawing alone leaves it idle, PresentScreen
// starts it, and it fires once when events are next processed. After that the off-screen image
// must equal what is shown, so that later drawing builds on the current picture.
TEST_F(MainWindow, APresentThatSwapsHasTheOffScreenImageCatchUpOnceIdle)
{
    m_window.show();
    QApplication::processEvents();
    auto* pCatchUp = m_window.findChild<QTimer*>(QStringLiteral("tmrCatchUp"));
    ASSERT_NE(pCatchUp, nullptr);
    // Attached before the present so that no timeout can be missed.
    QSignalSpy fired(pCatchUp, &QTimer::timeout);

    m_window.Painter().DrawGiveUpFace();
    EXPECT_FALSE(pCatchUp->isActive());
    m_window.Canvas().PresentScreen();
    EXPECT_TRUE(pCatchUp->isActive());
    QApplication::processEvents();
    EXPECT_EQ(fired.count(), 1);
    const QImage shown = m_window.ViewScreen().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, m_window.Canvas().MainScreen());
}

struct MouseCase {
    QEvent::Type type;
    Qt::MouseButton button;
    QPoint pt;
};

TEST_F(MainWindow, ViewHandsOnPressesMovesAndReleasesWithButtonAndPosition)
{
    ViewScreenWidget* pView = &m_window.ViewScreen();
    // Without tracking, Qt sends a widget moves only while a button is held. The events below are
    // sent directly and would arrive either way, so the setting needs a check of its own.
    EXPECT_TRUE(pView->hasMouseTracking());
    struct Seen {
        Qt::MouseButton button;
        QPoint pt;
        // Lets whole vectors be compared, which checks the number and order of the signals along
        // with their contents.
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> pressed;
    std::vector<QPoint> moved;
    std::vector<Seen> released;
    QObject::connect(pView, &ViewScreenWidget::mousePressed, [&](Qt::MouseButton button, QPoint pt) {
        pressed.push_back({button, pt});
    });
    QObject::connect(pView, &ViewScreenWidget::mouseMoved, [&](QPoint pt) { moved.push_back(pt); });
    QObject::connect(pView, &ViewScreenWidget::mouseReleased, [&](Qt::MouseButton button, QPoint pt) {
        released.push_back({button, pt});
    });

    // The positions all differ, so a press reported as a release or with another event's point
    // would show. (631, 433) is the last pixel of the 632 x 434 view.
    const MouseCase cases[] = {
        {QEvent::MouseMove, Qt::NoButton, QPoint(500, 340)},
        {QEvent::MouseButtonPress, Qt::LeftButton, QPoint(220, 217)},
        {QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(221, 218)},
        {QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 6)},
        {QEvent::MouseButtonRelease, Qt::RightButton, QPoint(631, 433)},
        {QEvent::MouseButtonPress, Qt::MiddleButton, QPoint(470, 290)},
    };
    for (const MouseCase& mouse : cases) {
        // Qt's held buttons describe the state after the event, so a press includes its own button
        // and a release no longer does.
        const Qt::MouseButtons held =
            mouse.type == QEvent::MouseButtonPress ? Qt::MouseButtons(mouse.button) : Qt::NoButton;
        QMouseEvent event(mouse.type, QPointF(mouse.pt), pView->mapToGlobal(QPointF(mouse.pt)), mouse.button, held,
                          Qt::NoModifier);
        // Delivered synchronously, so the vectors are complete after the loop without processing
        // events.
        QApplication::sendEvent(pView, &event);
    }

    // Exactly one move: presses and releases must not be reported as moves too, although they
    // carry positions.
    EXPECT_EQ(moved, std::vector<QPoint>{QPoint(500, 340)});
    EXPECT_EQ(pressed, (std::vector<Seen>{{Qt::LeftButton, QPoint(220, 217)},
                                          {Qt::RightButton, QPoint(5, 6)},
                                          {Qt::MiddleButton, QPoint(470, 290)}}));
    EXPECT_EQ(released, (std::vector<Seen>{{Qt::LeftButton, QPoint(221, 218)}, {Qt::RightButton, QPoint(631, 433)}}));
}

TEST(ProgramIcon, ComesFromTheIconsBesideTheDataForAllFourWindows)
{
    QTemporaryDir dir;
    test::WriteProgramFolder(dir.path());
    test::QueuedAnswers prompter;
    {
        // Without an icon file the windows still open, just with a null icon. The block destroys
        // these forms before a second set is built on the same folder.
        KovForms forms(test::OneFolder(dir.path()), prompter);
        EXPECT_TRUE(forms.frmKovMain.windowIcon().isNull());
    }
    const QString strIcons = dir.path() + QStringLiteral("/icons/hicolor/16x16/apps");
    ASSERT_TRUE(QDir().mkpath(strIcons));
    ASSERT_TRUE(test::MakeLogo().save(strIcons + QStringLiteral("/org.kovarine.Kovarine.png"), "PNG"));
    // New forms are built after the icon has been written, and the icon must reach the three other
    // windows as well as the main one.
    KovForms forms(test::OneFolder(dir.path()), prompter);
    const QWidget* windows[] = {&forms.frmKovMain, &forms.Records(), &forms.InputName(), &forms.Message()};
    for (const QWidget* pWindow : windows)
        EXPECT_FALSE(pWindow->windowIcon().isNull()) << pWindow->metaObject()->className();
}

} // namespace
} // namespace kov
