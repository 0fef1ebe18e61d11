/*
 * Runs the built game, or a small probe program, as a separate process on a virtual X display with
 * a window manager, and checks from outside what a user would meet: window places, menus, pausing,
 * zoom and the title strip. The X session is started once and shared by the whole suite, while
 * each test gets a fresh temporary home. Keys, clicks and window manager requests go through
 * command line tools, and answers come back as window frames, tool output, probe reports and the
 * bytes of the save file. A step waits for its window or frame before it acts, and the save file
 * is read after the game has ended.
 */
#include <sys/stat.h>

#include <memory>
#include <optional>
#include <ostream>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "pause_probe_reports.h"
#include "records/save_layout.h"
#include "dialogs/window_pos.h"
#include "x_session.h"

// GoogleTest finds PrintTo through the namespace of the argument's type. QPoint is a global type,
// so this has to stand outside kov; inside it, a failed comparison would print raw bytes instead
// of the coordinates.
inline void PrintTo(const QPoint& pt, std::ostream* pOut) { *pOut << "(" << pt.x() << ", " << pt.y() << ")"; }

namespace kov {
namespace {

using test::ExpectPausedThenResumed;
using test::IsPlaying;
using test::XSession;

// Where the game keeps its save file, given the folder it runs from and
// the home the test gave it.
QString SaveFileOf(const QString& /*strProgramFolder*/, const QString& strHome)
{
    // The path depends on the home alone, so a test with a fresh home starts without a save file.
    return strHome + QStringLiteral("/.local/share/kovarine/kov_save.dat");
}

// Content and time of last writing together: a rewrite with the very same bytes still makes two
// states unequal, which comparing the bytes alone would miss.
struct FileState {
    QByteArray bytes;
    struct timespec mtime {};
    bool operator==(const FileState& other) const
    {
        // timespec is a plain C struct without a comparison of its own, so seconds and nanoseconds
        // are compared one by one. The nanoseconds matter, as two runs of the game may end within
        // the same second.
        return bytes == other.bytes && mtime.tv_sec == other.mtime.tv_sec && mtime.tv_nsec == other.mtime.tv_nsec;
    }
};

FileState StateOf(const QString& strPath)
{
    // A file that can't be opened leaves the bytes empty, and a failed stat leaves the time at
    // zero. Two missing files therefore compare equal; the callers notice a missing file through
    // StoredMainPos, which finds no settings in empty bytes.
    FileState state;
    QFile file(strPath);
    if (file.open(QIODevice::ReadOnly))
        state.bytes = file.readAll();
    struct stat st {};
    // The encoded name is a temporary that lives until the whole condition has been evaluated, so
    // the pointer is good for the length of the call.
    if (::stat(QFile::encodeName(strPath).constData(), &st) == 0)
        state.mtime = st.st_mtim;
    return state;
}

// The main window's stored Left/Top, read through the game's own layout.
std::optional<WindowPos> StoredMainPos(const QByteArray& bytes)
{
    // The settings block must lie in the file completely. An empty or cut-off file ends here with
    // no value, before the copy below could read past the end of the bytes.
    if (bytes.size() < static_cast<int>(kSettingsOffset) + kSettingsBytes)
        return std::nullopt;
    SettingsBlock block{};
    std::copy_n(bytes.constData() + kSettingsOffset, kSettingsBytes, block.begin());
    // A screen far larger than any position keeps the bytes as they are.
    return RestoreWindowPos(block, WindowId::Main, 0, 0, 40000, 40000);
}

// The real game, run as a new user would: a copy of the binary in a folder
// of its own with the art and sounds beside it, on the session's display.
class GameRun {
public:
    // Prepares the folder, starts the game and returns once its main window has been waited for.
    // The same folder may be used again for a later start, which then finds the home and save file
    // of the one before.
    GameRun(const XSession& session, const QString& strFolder, const QString& strHome)
        : m_session(session), m_strFolder(strFolder)
    {
        // QFile::copy does not overwrite, so a binary left by an earlier start in this folder has
        // to go first.
        QFile::remove(strFolder + QStringLiteral("/kovarine"));
        QFile::copy(QStringLiteral(KOV_GAME_BINARY), strFolder + QStringLiteral("/kovarine"));
        for (const char* pszData : {"pics", "sounds"}) {
            // On a repeated start the links already exist and QFile::link just returns false; the
            // links from the first start stay in use.
            QFile::link(QStringLiteral(KOV_GAME_FOLDER "/") + QLatin1String(pszData),
                        strFolder + QLatin1Char('/') + QLatin1String(pszData));
        }
        // Environment and working directory are taken over when the process is created, so both
        // must be set before start().
        m_game.setProcessEnvironment(session.Environment(strHome));
        m_game.setWorkingDirectory(strFolder);
        m_game.start(strFolder + QStringLiteral("/kovarine"), {});
        // An id of 0 means that no such window came. The constructor can't report that itself, so
        // whoever makes a GameRun has to look at Window().
        m_wid = session.WaitForWindow(QStringLiteral("KOVARINE"));
    }
    // A test that stops at a failed ASSERT never reaches Close(). The game is then killed here,
    // since the display is shared and a window left on it could be taken for the next test's main
    // window by its title.
    ~GameRun()
    {
        if (m_game.state() != QProcess::NotRunning) {
            m_game.kill();
            m_game.waitForFinished(5000);
        }
    }

    unsigned long Window() const { return m_wid; }

    // Closes the window as the window manager's close button does and
    // confirms the question; true once the game has ended well.
    bool Close()
    {
        // With -i wmctrl takes the window as a numeric id rather than a title, and -c asks the
        // window manager to close it. The game is asked, not killed, so it can put its question
        // and save.
        m_session.Tool(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"), Hex(m_wid)});
        const unsigned long widQuestion = m_session.WaitForWindow(QStringLiteral("終了"));
        if (widQuestion == 0)
            return false;
        // --sync holds xdotool back until the question is the active window, so that Return
        // reaches its default button and not the window that was active before.
        m_session.Tool(QStringLiteral("xdotool"),
                       {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(widQuestion),
                        QStringLiteral("key"), QStringLiteral("Return")});
        // The order matters: exit status and exit code mean something only after the process has
        // finished. A crash, a code other than 0 or 20 seconds without an end all give false.
        return m_game.waitForFinished(20000) && m_game.exitStatus() == QProcess::NormalExit && m_game.exitCode() == 0;
    }

    // The form in which window ids are handed to wmctrl, for example 31 becomes "0x1f". xdotool
    // gets the same ids in decimal.
    static QString Hex(unsigned long wid) { return QStringLiteral("0x") + QString::number(wid, 16); }

private:
    // Held by reference, so the session has to outlive the run. The suite's static session does,
    // as the runs are locals of the test bodies.
    const XSession& m_session;
    QString m_strFolder;
    QProcess m_game;
    unsigned long m_wid = 0;
};

// GoogleTest makes a new fixture object for each test, so m_dir, and with it the home and save
// file, is never shared between tests. The session is static and is shared, which is why tests
// must not leave windows behind.
class WindowManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_pSession = std::make_unique<XSession>(); }
    static void TearDownTestSuite() { s_pSession.reset(); }

    void SetUp() override
    {
        // A failed ASSERT in SetUp keeps the test body from running, so the tests may use
        // s_pSession without asking again.
        ASSERT_TRUE(s_pSession->Running())
            << "Xvfb with openbox did not start: " << s_pSession->Failure().toStdString();
        QDir().mkpath(Home());
    }

    QString Folder() const { return m_dir.path() + QStringLiteral("/game"); }
    QString Home() const { return m_dir.path() + QStringLiteral("/home"); }
    QString SaveFile() const { return SaveFileOf(Folder(), Home()); }
    // ASSERT macros work only in functions returning void, so a missing window is merely noted
    // here. The tests repeat the check with an ASSERT of their own before they use the window id.
    std::unique_ptr<GameRun> Start()
    {
        QDir().mkpath(Folder());
        auto pRun = std::make_unique<GameRun>(*s_pSession, Folder(), Home());
        EXPECT_NE(pRun->Window(), 0u) << "the main window did not appear";
        return pRun;
    }

    static std::unique_ptr<XSession> s_pSession;
    // Removed with the fixture, after the test body's locals are gone; a GameRun has therefore
    // ended its process before the folder disappears.
    QTemporaryDir m_dir;
};

std::unique_ptr<XSession> WindowManagerTest::s_pSession;

// The first start gives the reference, the second and third must match it: same frame position on
// the screen, same bytes and same modification time in the save file. Each round ends its own game
// before the next one begins.
TEST_F(WindowManagerTest, AWindowLeftAloneKeepsItsPlaceAndItsFile)
{
    QRect rectFirst;
    FileState stateAfterFirst;
    for (int nStart = 1; nStart <= 3; ++nStart) {
        SCOPED_TRACE(nStart);
        auto pRun = Start();
        ASSERT_NE(pRun->Window(), 0u);
        const QRect rectFrame = s_pSession->SettledFrame(pRun->Window());
        ASSERT_FALSE(rectFrame.isEmpty());
        // The window manager drew a title bar: the frame is not the client.
        ASSERT_GT(rectFrame.height(), 453);
        if (nStart == 1)
            rectFirst = rectFrame;
        EXPECT_EQ(rectFrame.topLeft(), rectFirst.topLeft());
        ASSERT_TRUE(pRun->Close());

        // Close() has returned true, so the process is over and whatever it wrote at the end is in
        // the file.
        const FileState state = StateOf(SaveFile());
        const std::optional<WindowPos> pos = StoredMainPos(state.bytes);
        ASSERT_TRUE(pos.has_value());
        // What is stored is the corner of the frame with the title bar, not that of the client
        // area inside it. Storing the client's corner would push the window down by a title bar at
        // every start.
        EXPECT_EQ(QPoint(pos->nLeft, pos->nTop), rectFrame.topLeft());
        if (nStart == 1)
            stateAfterFirst = state;
        else
            EXPECT_TRUE(state == stateAfterFirst) << "the save file was written without a change";
        // A later write would show in the modification time only if some
        // time passes.
        QThread::msleep(20);
    }
}

TEST_F(WindowManagerTest, AMovedWindowComesBackWhereItWasMoved)
{
    // Must agree with the numbers in the wmctrl argument below, which reads gravity, x, y, width,
    // height; -1 leaves a size as it is.
    const QPoint ptMoved(200, 150);
    {
        // The block destroys the first run before the second Start() removes and copies the binary
        // in the same folder.
        auto pRun = Start();
        ASSERT_NE(pRun->Window(), 0u);
        ASSERT_FALSE(s_pSession->SettledFrame(pRun->Window()).isEmpty());
        // Gravity 1 (north-west): the frame's top-left goes to the point.
        s_pSession->Tool(QStringLiteral("wmctrl"),
                         {QStringLiteral("-i"), QStringLiteral("-r"), GameRun::Hex(pRun->Window()),
                          QStringLiteral("-e"), QStringLiteral("1,200,150,-1,-1")});
        // Makes sure the window manager has really carried out the move. Otherwise a wrong
        // position in the file could not be told from a move that never took place.
        ASSERT_EQ(s_pSession->SettledFrame(pRun->Window()).topLeft(), ptMoved);
        ASSERT_TRUE(pRun->Close());
    }
    const std::optional<WindowPos> pos = StoredMainPos(StateOf(SaveFile()).bytes);
    ASSERT_TRUE(pos.has_value());
    EXPECT_EQ(QPoint(pos->nLeft, pos->nTop), ptMoved);

    auto pRun = Start();
    ASSERT_NE(pRun->Window(), 0u);
    EXPECT_EQ(s_pSession->SettledFrame(pRun->Window()).topLeft(), ptMoved);
    EXPECT_TRUE(pRun->Close());
}

// The notice is opened twice in one run, because a position worked out only at the first showing
// would pass a single check.
TEST_F(WindowManagerTest, TheVersionNoticeIsCentredOnTheFrameAtEveryShowing)
{
    auto pRun = Start();
    ASSERT_NE(pRun->Window(), 0u);
    // Measured once for both showings, as nothing in this test moves the main window.
    const QRect rectMain = s_pSession->SettledFrame(pRun->Window());
    ASSERT_FALSE(rectMain.isEmpty());
    for (int nShowing = 1; nShowing <= 2; ++nShowing) {
        SCOPED_TRACE(nShowing);
        s_pSession->Tool(QStringLiteral("xdotool"),
                         {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(pRun->Window()),
                          QStringLiteral("key"), QStringLiteral("alt+v")});
        const unsigned long widNotice = s_pSession->WaitForWindow(QStringLiteral("バージョン情報"));
        ASSERT_NE(widNotice, 0u);
        // The notice may be placed once more when its frame has come.
        const auto centred = [&rectMain](const QRect& rect) {
            return rect.left() == rectMain.left() + (rectMain.width() - rect.width()) / 2 &&
                   rect.top() == rectMain.top() + (rectMain.height() - rect.height()) / 2;
        };
        const QRect rectNotice = s_pSession->WaitForFrame(widNotice, centred);
        ASSERT_FALSE(rectNotice.isEmpty());
        // The same sums as in the predicate, but EXPECT_EQ prints both numbers when the wait ended
        // without a match.
        EXPECT_EQ(rectNotice.left(), rectMain.left() + (rectMain.width() - rectNotice.width()) / 2);
        EXPECT_EQ(rectNotice.top(), rectMain.top() + (rectMain.height() - rectNotice.height()) / 2);
        s_pSession->Tool(QStringLiteral("xdotool"),
                         {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(widNotice),
                          QStringLiteral("key"), QStringLiteral("Return")});
        // The first notice must be gone before Alt+V is sent again, or the wait for the title
        // could find the old window instead of the new one.
        ASSERT_TRUE(s_pSession->WaitForWindowGone(widNotice));
    }
    EXPECT_TRUE(pRun->Close());
}

TEST_F(WindowManagerTest, TheFixedMainWindowOffersNoMaximise)
{
    auto pRun = Start();
    ASSERT_NE(pRun->Window(), 0u);
    // Motif hints: flags, functions, decorations. Functions: 0x08 minimise,
    // 0x10 maximise, 0x20 close; decorations: 0x20 minimise, 0x40 maximise.
    const QString strHints =
        s_pSession->Tool(QStringLiteral("xprop"),
                         {QStringLiteral("-id"), QString::number(pRun->Window()), QStringLiteral("_MOTIF_WM_HINTS")});
    // Everything after the equals sign, cut at the commas. If the window has no such property
    // there is no equals sign, the list holds one empty string, and the size check stops the test
    // and prints what xprop said.
    const QStringList values = strHints.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    ASSERT_GE(values.size(), 3) << strHints.toStdString();
    // Base 16 accepts the 0x in front. A value of 0x2c, for instance, holds 0x08 and 0x20 but not
    // 0x10, and would pass. Text that is no number gives 0, which fails the two EXPECT_NE checks
    // below.
    const unsigned nFunctions = values[1].trimmed().toUInt(nullptr, 16);
    const unsigned nDecorations = values[2].trimmed().toUInt(nullptr, 16);
    EXPECT_EQ(nFunctions & 0x10u, 0u);
    EXPECT_EQ(nDecorations & 0x40u, 0u);
    EXPECT_NE(nFunctions & 0x08u, 0u);
    EXPECT_NE(nFunctions & 0x20u, 0u);
    EXPECT_TRUE(pRun->Close());
}

TEST_F(WindowManagerTest, AnotherWindowTakingTheFocusOrMinimisingPausesPlay)
{
    // This test runs the probe instead of a GameRun, so the folder Start() would have made is made
    // here.
    QDir().mkpath(Folder());
    test::PauseProbe probe(s_pSession->Environment(Home()), Folder());
    const unsigned long widMain = s_pSession->WaitForWindow(QStringLiteral("KOVARINE"));
    ASSERT_NE(widMain, 0u);
    const QString strMain = QString::number(widMain);
    // Handed to ExpectPausedThenResumed as the step that should bring play back. It serves both
    // halves, since activating a window also restores a minimised one.
    const auto activateMain = [&strMain] {
        s_pSession->Tool(QStringLiteral("xdotool"),
                         {QStringLiteral("windowactivate"), QStringLiteral("--sync"), strMain});
    };
    activateMain();
    // Play must be seen running before the focus is taken away; a game not yet begun would
    // otherwise look like a paused one.
    ASSERT_TRUE(probe.WaitFor(IsPlaying).has_value()) << "no game in play";

    // Another program's window comes to the front and takes the focus.
    QProcess other;
    other.setProcessEnvironment(s_pSession->Environment(Home()));
    other.start(QStringLiteral("xmessage"),
                {QStringLiteral("-title"), QStringLiteral("KOV-OTHER"), QStringLiteral("another program")});
    const unsigned long widOther = s_pSession->WaitForWindow(QStringLiteral("KOV-OTHER"));
    ASSERT_NE(widOther, 0u);
    // Asked for explicitly, as a window manager need not give the focus to a window just because
    // it is new.
    s_pSession->Tool(QStringLiteral("xdotool"),
                     {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(widOther)});
    ExpectPausedThenResumed(probe, activateMain);
    // Gone before the second half, so that the next pause comes from minimising alone, and so that
    // later tests on the shared display don't meet this window.
    other.kill();
    other.waitForFinished(5000);

    s_pSession->Tool(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), QStringLiteral("--sync"), strMain});
    ExpectPausedThenResumed(probe, activateMain);
}

// The give-up question takes the activation while it is up and gives it
// back as it closes: one pause from the question to the return, with no
// resumption in between and none missing after.
TEST_F(WindowManagerTest, TheGiveUpQuestionAndTheLostActivationMakeOnePause)
{
    QDir().mkpath(Folder());
    test::PauseProbe probe(s_pSession->Environment(Home()), Folder());
    const unsigned long widMain = s_pSession->WaitForWindow(QStringLiteral("KOVARINE"));
    ASSERT_NE(widMain, 0u);
    const QString strMain = QString::number(widMain);
    s_pSession->Tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), strMain});
    ASSERT_TRUE(probe.WaitFor(IsPlaying).has_value()) << "no game in play";
    // Without a window argument xdotool sends the key to whichever window has the focus, so this
    // relies on the activation with --sync above.
    s_pSession->Tool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F2")});
    const unsigned long widQuestion = s_pSession->WaitForWindow(QStringLiteral("ギブアップ"));
    ASSERT_NE(widQuestion, 0u);
    ExpectPausedThenResumed(probe, [&widQuestion] {
        // Escape answers No: play goes on.
        s_pSession->Tool(QStringLiteral("xdotool"),
                         {QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(widQuestion),
                          QStringLiteral("key"), QStringLiteral("Escape")});
    });
    EXPECT_TRUE(s_pSession->WaitForWindowGone(widQuestion));
}

TEST_F(WindowManagerTest, AStoredZoomDoublesEveryPixelOfTheWindowFromTheStart)
{
    {
        // QSettings writes to disk at the latest in its destructor. The block ends before Start(),
        // so the game finds the zoom in the file when it reads its settings.
        QSettings config(Home() + QStringLiteral("/.config/kovarine/kovarine.conf"), QSettings::IniFormat);
        config.setValue(QStringLiteral("View/Zoom"), 2);
    }
    auto pRun = Start();
    ASSERT_NE(pRun->Window(), 0u);
    ASSERT_FALSE(s_pSession->SettledFrame(pRun->Window()).isEmpty());
    const QString strInfo =
        s_pSession->Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(pRun->Window())});
    // xwininfo also prints a line for the border width, in small letters; the capital W keeps the
    // pattern on the window's own width. The sizes are real pixels of the client area, without the
    // frame.
    const QRegularExpressionMatch width = QRegularExpression(QStringLiteral("Width: (\\d+)")).match(strInfo);
    const QRegularExpressionMatch height = QRegularExpression(QStringLiteral("Height: (\\d+)")).match(strInfo);
    ASSERT_TRUE(width.hasMatch() && height.hasMatch()) << strInfo.toStdString();
    // The play screen's 632 x 434 twice over, with the menu bar above it.
    EXPECT_EQ(width.captured(1).toInt(), 2 * 632);
    EXPECT_GT(height.captured(1).toInt(), 2 * 434);
    EXPECT_TRUE(pRun->Close());
}

// The title strip the game draws where a Wayland compositor draws none, on
// a window manager that answers Qt's system move as a compositor does: a
// drag on the strip moves the window, its close button closes it.
TEST_F(WindowManagerTest, TheGamesOwnTitleStripMovesItsWindowAndClosesIt)
{
    // If an ASSERT below ends the test early, the destructor of QProcess kills the probe, so its
    // window does not stay on the shared display.
    QProcess probe;
    probe.setProcessEnvironment(s_pSession->Environment(Home()));
    probe.start(QStringLiteral(KOV_TITLE_STRIP_PROBE), {});
    // The probe flushes its line before it enters its event loop, so the line arrives while the
    // window is still open. A probe that finds no strip exits without a word and fails here.
    ASSERT_TRUE(probe.waitForReadyRead(20000)) << "the probe said nothing";
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("close=(\\d+),(\\d+)")).match(QString::fromLatin1(probe.readLine()));
    ASSERT_TRUE(match.hasMatch());
    const unsigned long wid = s_pSession->WaitForWindow(QStringLiteral("kov_title_strip_probe"));
    ASSERT_NE(wid, 0u);
    const QRect rectBefore = s_pSession->SettledFrame(wid);
    ASSERT_FALSE(rectBefore.isEmpty());

    const QString strWindow = QString::number(wid);
    // Presses the button on the strip at (60, 12) of the window and leaves it down, so that the
    // relative moves below become a drag.
    s_pSession->Tool(QStringLiteral("xdotool"),
                     {QStringLiteral("mousemove"), QStringLiteral("--window"), strWindow, QStringLiteral("60"),
                      QStringLiteral("12"), QStringLiteral("mousedown"), QStringLiteral("1")});
    // Five steps of (20, 12) make 100 x 60 in all. The pauses let the window manager see separate
    // motions rather than one jump.
    for (int nStep = 0; nStep < 5; ++nStep) {
        s_pSession->Tool(QStringLiteral("xdotool"),
                         {QStringLiteral("mousemove_relative"), QStringLiteral("20"), QStringLiteral("12")});
        QThread::msleep(100);
    }
    s_pSession->Tool(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), QStringLiteral("1")});
    // The window manager follows the pointer from the first step or the
    // second, however soon the move reaches it: 80 x 48 or 100 x 60.
    const auto moved = [&rectBefore](const QRect& rect) {
        // Each step goes 5 across for 3 down, so a true drag keeps y * 5 equal to x * 3: 48 * 5 =
        // 80 * 3 = 240. A move of 100 x 48 would be refused, with 240 against 300.
        const QPoint ptBy = rect.topLeft() - rectBefore.topLeft();
        return ptBy.x() >= 80 && ptBy.x() <= 100 && ptBy.y() * 5 == ptBy.x() * 3;
    };
    const QRect rectAfter = s_pSession->WaitForFrame(wid, moved);
    EXPECT_TRUE(moved(rectAfter)) << "moved by " << (rectAfter.left() - rectBefore.left()) << ", "
                                  << (rectAfter.top() - rectBefore.top());
    EXPECT_EQ(rectAfter.size(), rectBefore.size());

    // The place the probe printed counts from the window's own corner, and so does --window, so it
    // still holds after the drag.
    s_pSession->Tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), strWindow,
                                                 match.captured(1), match.captured(2)});
    // Gives the strip time to see the pointer over its button before the click, which goes to
    // wherever the pointer is.
    QThread::msleep(100);
    s_pSession->Tool(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")});
    EXPECT_TRUE(probe.waitForFinished(10000)) << "the close button did not close the window";
    // The probe returns 0 after its window closes and 1 when it had no strip.
    EXPECT_EQ(probe.exitCode(), 0);
}

} // namespace
} // namespace kov
