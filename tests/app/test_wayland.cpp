// The real game as a native Wayland client of a real compositor, headless:
// sway, which draws title bars itself, and weston, which draws none. The
// X11 runs beside them, on Xvfb with openbox, are the reference for the
// pixels.

#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "game/random15.h"
#include "pause_probe_reports.h"
#include "records/save_file.h"
#include "dialogs/window_pos.h"
#include "wayland_session.h"
#include "x_session.h"

namespace kov {
namespace {

using test::WaylandSession;
using test::XSession;

const QString kAppId = QStringLiteral("org.kovarine.Kovarine");
// The play screen below the menu bar, in the layout's pixels.
constexpr int kScreenWidth = 632;
constexpr int kScreenHeight = 434;
// The field, left of the side panel.
constexpr int kBoardWidth = 436;

// The real game from a folder of its own, as a new player runs it, with
// Wayland's log of every request on its standard error when asked.
class Game {
public:
    Game(QProcessEnvironment env, const QString& strFolder, bool bLogWayland = false)
    {
        QDir().mkpath(strFolder);
        QFile::remove(strFolder + QStringLiteral("/kovarine"));
        QFile::copy(QStringLiteral(KOV_GAME_BINARY), strFolder + QStringLiteral("/kovarine"));
        for (const char* pszData : {"pics", "sounds"})
            QFile::link(QStringLiteral(KOV_GAME_FOLDER "/") + QLatin1String(pszData),
                        strFolder + QLatin1Char('/') + QLatin1String(pszData));
        if (bLogWayland)
            env.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("1"));
        m_game.setProcessEnvironment(env);
        m_game.setProcessChannelMode(QProcess::MergedChannels);
        m_game.setWorkingDirectory(strFolder);
        m_game.start(strFolder + QStringLiteral("/kovarine"), {});
    }
    ~Game()
    {
        if (m_game.state() != QProcess::NotRunning) {
            m_game.kill();
            m_game.waitForFinished(5000);
        }
    }

    QProcess& Process() { return m_game; }
    // What it has written so far.
    QString Log()
    {
        while (m_game.waitForReadyRead(100))
            m_strLog += QString::fromLocal8Bit(m_game.readAll());
        return m_strLog;
    }

private:
    QProcess m_game;
    QString m_strLog;
};

// The play screen at the bottom of a window's contents (both in image
// pixels), drawn nScale times the layout's size.
QImage PlayScreen(const QImage& image, const QRect& rectContents, int nScale)
{
    const QRect rect(rectContents.left(), rectContents.bottom() + 1 - kScreenHeight * nScale, kScreenWidth * nScale,
                     kScreenHeight * nScale);
    return image.copy(rect).convertToFormat(QImage::Format_RGB32);
}

// The contents of the same build's window under X11, at Qt's scale nScale.
QImage WindowUnderX11(const QString& strFolder, const QString& strHome, int nScale)
{
    XSession session;
    if (!session.Running())
        return {};
    QProcessEnvironment env = session.Environment(strHome);
    if (nScale != 1)
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(nScale));
    Game game(env, strFolder);
    const unsigned long wid = session.WaitForWindow(QStringLiteral("KOVARINE"));
    if (wid == 0 || session.SettledFrame(wid).isEmpty())
        return {};
    QProcess grab;
    grab.setProcessEnvironment(env);
    grab.start(QStringLiteral("import"), {QStringLiteral("-window"), QString::number(wid), QStringLiteral("png:-")});
    grab.waitForFinished(20000);
    return QImage::fromData(grab.readAllStandardOutput(), "PNG");
}

// The play screen of the same build under X11, at Qt's scale nScale.
QImage PlayScreenUnderX11(const QString& strFolder, const QString& strHome, int nScale)
{
    const QImage image = WindowUnderX11(strFolder, strHome, nScale);
    return image.isNull() ? image : PlayScreen(image, image.rect(), nScale);
}

// Whether both show the same colours at every pixel, whatever else either
// file said about itself (a colour space, an alpha channel).
bool SamePixels(const QImage& image1, const QImage& image2)
{
    if (image1.size() != image2.size())
        return false;
    const QImage a = image1.convertToFormat(QImage::Format_RGB32);
    const QImage b = image2.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto* pA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (qRgb(qRed(pA[x]), qGreen(pA[x]), qBlue(pA[x])) != qRgb(qRed(pB[x]), qGreen(pB[x]), qBlue(pB[x])))
                return false;
        }
    }
    return true;
}

// Where part shows whole in image, for a compositor that tells no one
// where it put a window.
std::optional<QPoint> Find(const QImage& image, const QImage& part)
{
    const QImage a = image.convertToFormat(QImage::Format_RGB32);
    const QImage b = part.convertToFormat(QImage::Format_RGB32);
    const auto sameRow = [&a, &b](int x, int y, int yPart) {
        return std::equal(reinterpret_cast<const QRgb*>(b.constScanLine(yPart)),
                          reinterpret_cast<const QRgb*>(b.constScanLine(yPart)) + b.width(),
                          reinterpret_cast<const QRgb*>(a.constScanLine(y)) + x);
    };
    for (int y = 0; y + b.height() <= a.height(); ++y) {
        for (int x = 0; x + b.width() <= a.width(); ++x) {
            int yPart = 0;
            while (yPart < b.height() && sameRow(x, y + yPart, yPart))
                ++yPart;
            if (yPart == b.height())
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

struct MinMax {
    QSize sizeMin;
    QSize sizeMax;
};

// The last size limits the game gave its toplevel, from Wayland's log.
std::optional<MinMax> SizeLimits(const QString& strLog)
{
    const auto last = [&strLog](const char* pszRequest) -> std::optional<QSize> {
        QRegularExpressionMatchIterator it =
            QRegularExpression(QLatin1String(pszRequest) + QStringLiteral("\\((\\d+), (\\d+)\\)")).globalMatch(strLog);
        std::optional<QSize> size;
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        }
        return size;
    };
    const std::optional<QSize> sizeMin = last("xdg_toplevel@\\d+\\.set_min_size");
    const std::optional<QSize> sizeMax = last("xdg_toplevel@\\d+\\.set_max_size");
    if (!sizeMin || !sizeMax)
        return std::nullopt;
    return MinMax{*sizeMin, *sizeMax};
}

// The last window geometry the game gave its surface: its contents and any
// frame Qt draws around them.
std::optional<QSize> WindowGeometry(const QString& strLog)
{
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("xdg_surface@\\d+\\.set_window_geometry\\(-?\\d+, -?\\d+, (\\d+), (\\d+)\\)"))
            .globalMatch(strLog);
    std::optional<QSize> size;
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    return size;
}

struct FileState {
    QByteArray bytes;
    struct timespec mtime {};
};

FileState StateOf(const QString& strPath)
{
    FileState state;
    QFile file(strPath);
    if (file.open(QIODevice::ReadOnly))
        state.bytes = file.readAll();
    struct stat st {};
    if (::stat(QFile::encodeName(strPath).constData(), &st) == 0)
        state.mtime = st.st_mtim;
    return state;
}

class WaylandTest : public testing::Test {
protected:
    void SetUp() override { QDir().mkpath(Home()); }

    QString Folder() const { return m_dir.path() + QStringLiteral("/game"); }
    QString Home() const { return m_dir.path() + QStringLiteral("/home"); }
    QString SaveFile() const { return Home() + QStringLiteral("/.local/share/kovarine/kov_save.dat"); }

    static void RequireRunning(const WaylandSession& session)
    {
        ASSERT_TRUE(session.Running()) << "the compositor did not start: " << session.Failure().toStdString();
    }

    QTemporaryDir m_dir;
};

class SwayTest : public WaylandTest {
protected:
    static void SetUpTestSuite() { s_pSway = std::make_unique<WaylandSession>(WaylandSession::Compositor::Sway); }
    static void TearDownTestSuite() { s_pSway.reset(); }
    void SetUp() override
    {
        WaylandTest::SetUp();
        RequireRunning(*s_pSway);
    }

    // Closes the game as the compositor's close does and confirms the
    // question; true once it has ended well.
    static bool Close(Game& game)
    {
        s_pSway->Tool(QStringLiteral("swaymsg"), {QStringLiteral("[app_id=\"%1\"] kill").arg(kAppId)});
        if (s_pSway->WaitForWindow(kAppId, QStringLiteral("終了")).isEmpty())
            return false;
        // The focus may come to the question only after the first press.
        QProcess& process = game.Process();
        for (int nTry = 0; nTry < 4 && process.state() != QProcess::NotRunning; ++nTry) {
            s_pSway->Tool(QStringLiteral("swaymsg"), {QStringLiteral("[title=\"終了\"] focus")});
            // Return answers through the default button, Space through the
            // focused one: both are OK.
            s_pSway->Key(nTry % 2 == 0 ? QStringLiteral("Return") : QStringLiteral("space"));
            process.waitForFinished(3000);
        }
        // A first start may still be writing its trimmed SoundFont.
        process.waitForFinished(60000);
        return process.state() == QProcess::NotRunning && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    static std::unique_ptr<WaylandSession> s_pSway;
};

std::unique_ptr<WaylandSession> SwayTest::s_pSway;

TEST_F(SwayTest, TheWindowMapsAtItsFixedSizeWithTheBoardAsUnderX11)
{
    Game game(s_pSway->Environment(Home()), Folder(), true);
    const QJsonObject window = s_pSway->WaitForWindow(kAppId);
    ASSERT_FALSE(window.isEmpty()) << game.Log().right(3000).toStdString();
    const QRect rectContents = WaylandSession::ContentRect(window);
    EXPECT_EQ(rectContents.width(), kScreenWidth);
    // The menu bar above the play screen.
    EXPECT_GT(rectContents.height(), kScreenHeight);
    // The compositor draws the title bar, so Qt's own is not there.
    EXPECT_EQ(window.value(QStringLiteral("border")).toString(), QStringLiteral("normal"));
    // Minimum and maximum the same: nothing to maximise to.
    const std::optional<MinMax> limits = SizeLimits(game.Log());
    ASSERT_TRUE(limits.has_value());
    EXPECT_EQ(limits->sizeMin, rectContents.size());
    EXPECT_EQ(limits->sizeMax, rectContents.size());
    EXPECT_FALSE(game.Log().contains(QStringLiteral("set_maximized")));

    const QImage imageWayland = PlayScreen(s_pSway->Screenshot(), rectContents, 1);
    const QImage imageX11 =
        PlayScreenUnderX11(m_dir.path() + QStringLiteral("/x11"), m_dir.path() + QStringLiteral("/x11-home"), 1);
    ASSERT_FALSE(imageX11.isNull()) << "the X11 reference did not come";
    EXPECT_TRUE(SamePixels(imageWayland, imageX11)) << "the board is drawn otherwise than under X11";
}

TEST_F(SwayTest, TheStoredPlaceStaysAndACloseWithoutChangesWritesNothing)
{
    {
        Game first(s_pSway->Environment(Home()), Folder());
        ASSERT_FALSE(s_pSway->WaitForWindow(kAppId).isEmpty());
        ASSERT_TRUE(Close(first));
    }
    // A place the window had under X11.
    {
        Random15 rng;
        kov::SaveFile save(SaveFile().toStdString(), rng);
        std::string strMessage;
        ASSERT_EQ(save.LoadSave(strMessage, true), 0) << strMessage;
        StoreWindowPos(save.m_Settings, WindowId::Main, {200, 150});
        ASSERT_EQ(save.WriteSave(strMessage), 0) << strMessage;
    }
    const FileState before = StateOf(SaveFile());
    QThread::msleep(20);
    Game game(s_pSway->Environment(Home()), Folder());
    ASSERT_FALSE(s_pSway->WaitForWindow(kAppId).isEmpty());
    ASSERT_TRUE(Close(game));
    const FileState after = StateOf(SaveFile());
    EXPECT_EQ(after.bytes, before.bytes);
    EXPECT_EQ(after.mtime.tv_sec, before.mtime.tv_sec);
    EXPECT_EQ(after.mtime.tv_nsec, before.mtime.tv_nsec);
}

TEST_F(SwayTest, KeysReachTheBoard)
{
    Game game(s_pSway->Environment(Home()), Folder());
    const QJsonObject window = s_pSway->WaitForWindow(kAppId);
    ASSERT_FALSE(window.isEmpty());
    const QRect rectContents = WaylandSession::ContentRect(window);
    QThread::msleep(500);
    const QImage imageBefore = PlayScreen(s_pSway->Screenshot(), rectContents, 1);
    // The first arrow shows the cell cursor.
    s_pSway->Key(QStringLiteral("Down"));
    bool bChanged = false;
    for (int nLook = 0; nLook < 50 && !bChanged; ++nLook) {
        QThread::msleep(100);
        bChanged = PlayScreen(s_pSway->Screenshot(), rectContents, 1) != imageBefore;
    }
    EXPECT_TRUE(bChanged) << "the arrow key did not reach the board";
}

TEST_F(SwayTest, AnotherClientTakingTheFocusPausesPlay)
{
    QProcessEnvironment env = s_pSway->Environment(Home());
    // What the game itself chooses under a compositor that draws title bars.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    env.insert(QStringLiteral("QT_WAYLAND_DISABLE_WINDOWDECORATION"), QStringLiteral("1"));
    QDir().mkpath(Folder());
    test::PauseProbe probe(env, Folder());
    ASSERT_FALSE(s_pSway->WaitForWindow(QStringLiteral("kov_pause_probe")).isEmpty());
    const auto focusProbe = [] {
        s_pSway->Tool(QStringLiteral("swaymsg"), {QStringLiteral("[app_id=\"kov_pause_probe\"] focus")});
    };
    focusProbe();
    ASSERT_TRUE(probe.WaitFor(test::IsPlaying).has_value()) << "no game in play";

    // Another program's window maps and takes the focus.
    QProcess other;
    other.setProcessEnvironment(env);
    other.start(QStringLiteral("weston-flower"), {});
    test::ExpectPausedThenResumed(probe, focusProbe);
    other.kill();
    other.waitForFinished(5000);
}

TEST_F(WaylandTest, AtOutputScale2TheBoardIsDrawnWithThe2xArt)
{
    WaylandSession sway(WaylandSession::Compositor::Sway, 2);
    RequireRunning(sway);
    Game game(sway.Environment(Home()), Folder());
    const QJsonObject window = sway.WaitForWindow(kAppId);
    ASSERT_FALSE(window.isEmpty());
    const QRect rectContents = WaylandSession::ContentRect(window);
    // The layout's size in the compositor's logical pixels.
    EXPECT_EQ(rectContents.width(), kScreenWidth);
    QThread::msleep(500);
    const QImage imageWayland =
        PlayScreen(sway.Screenshot(), QRect(rectContents.topLeft() * 2, rectContents.size() * 2), 2);
    // The game's own 200 % on an output of scale 1 (the same as X11's, as
    // the test at scale 1 shows; X11's screen is too small for it).
    WaylandSession swayAt1(WaylandSession::Compositor::Sway, 1);
    RequireRunning(swayAt1);
    QProcessEnvironment env = swayAt1.Environment(m_dir.path() + QStringLiteral("/home-2"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    Game gameZoomed(env, m_dir.path() + QStringLiteral("/game-2"));
    const QJsonObject windowZoomed = swayAt1.WaitForWindow(kAppId);
    ASSERT_FALSE(windowZoomed.isEmpty());
    QThread::msleep(500);
    const QRect rectZoomed = WaylandSession::ContentRect(windowZoomed);
    const QImage imageZoomed = PlayScreen(swayAt1.Screenshot(), rectZoomed, 2);
    // The board itself; the side panel's texts are smoothed a little
    // otherwise when the scale is the output's and not the game's own.
    const QRect rectBoard(0, 0, kBoardWidth * 2, kScreenHeight * 2);
    EXPECT_TRUE(SamePixels(imageWayland.copy(rectBoard), imageZoomed.copy(rectBoard)))
        << "the board at scale 2 is not the 2x art";
    // Not the 1x picture blown up: the 2x art has detail of its own.
    const QImage imageOneX =
        PlayScreenUnderX11(m_dir.path() + QStringLiteral("/x11-1x"), m_dir.path() + QStringLiteral("/x11-1x-home"), 1);
    ASSERT_FALSE(imageOneX.isNull());
    EXPECT_FALSE(SamePixels(imageWayland.copy(rectBoard), imageOneX.scaled(imageOneX.size() * 2).copy(rectBoard)));
}

// The title bar the game draws, in a screenshot: the title in the middle,
// the buttons at the right end and nothing else on the plain band.
void ExpectTitleStrip(const QImage& strip)
{
    const int y = strip.height() / 2;
    const int nWidth = strip.width();
    const auto differing = [&strip, y](int xFrom, int xTo, QRgb background) {
        int nCount = 0;
        for (int x = xFrom; x < xTo; ++x)
            nCount += strip.pixel(x, y) != background ? 1 : 0;
        return nCount;
    };
    const QRgb background = strip.pixel(nWidth / 8, y);
    EXPECT_EQ(differing(8, nWidth / 4, background), 0) << "something left of the title";
    EXPECT_GT(differing(nWidth / 3, nWidth * 2 / 3, background), 10) << "no title";
    EXPECT_GT(differing(nWidth - 2 * strip.height(), nWidth - 4, background), 10) << "no buttons";
}

TEST_F(WaylandTest, WhereTheCompositorDrawsNoTitleBarTheGameDrawsItsOwnOrXWaylandIsUsed)
{
    WaylandSession weston(WaylandSession::Compositor::Weston);
    RequireRunning(weston);
    {
        // No X server: native, with no frame of Qt's around the contents.
        Game game(weston.Environment(Home()), Folder(), true);
        std::optional<QSize> sizeWindow;
        for (int nLook = 0; nLook < 200 && !sizeWindow; ++nLook)
            sizeWindow = WindowGeometry(game.Log());
        ASSERT_TRUE(sizeWindow.has_value()) << game.Log().right(3000).toStdString();
        const std::optional<MinMax> limits = SizeLimits(game.Log());
        ASSERT_TRUE(limits.has_value());
        EXPECT_EQ(limits->sizeMin, *sizeWindow);
        EXPECT_EQ(limits->sizeMax, *sizeWindow);
        EXPECT_FALSE(game.Log().contains(QStringLiteral("set_maximized")));
        // Without Qt's title bar, Qt has no reason to start the EGL stack.
        QFile maps(QStringLiteral("/proc/%1/maps").arg(game.Process().processId()));
        ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
        const QByteArray mapped = maps.readAll();
        EXPECT_FALSE(mapped.contains("libEGL_mesa")) << "EGL started";
        EXPECT_FALSE(mapped.contains("libLLVM")) << "EGL started";

        // The game's own title strip above the menu bar, and the board as
        // under X11 below them.
        QThread::msleep(1000);
        const QImage screen = weston.Screenshot();
        ASSERT_FALSE(screen.isNull()) << "no screenshot";
        const QImage windowX11 =
            WindowUnderX11(m_dir.path() + QStringLiteral("/x11"), m_dir.path() + QStringLiteral("/x11-home"), 1);
        ASSERT_FALSE(windowX11.isNull()) << "the X11 reference did not come";
        EXPECT_EQ(sizeWindow->width(), windowX11.width());
        const int nStripHeight = sizeWindow->height() - windowX11.height();
        EXPECT_GE(nStripHeight, 16);
        EXPECT_LE(nStripHeight, 40);
        const std::optional<QPoint> ptBoard = Find(screen, PlayScreen(windowX11, windowX11.rect(), 1));
        ASSERT_TRUE(ptBoard.has_value()) << "the board is drawn otherwise than under X11";
        const QPoint ptWindow(ptBoard->x(), ptBoard->y() + kScreenHeight - sizeWindow->height());
        ExpectTitleStrip(screen.copy(QRect(ptWindow, QSize(sizeWindow->width(), nStripHeight))));
    }
    // An X server beside it: the game goes there, to the desktop's frame.
    XSession session;
    ASSERT_TRUE(session.Running()) << session.Failure().toStdString();
    QProcessEnvironment env = weston.Environment(Home());
    env.insert(QStringLiteral("DISPLAY"), session.Display());
    Game game(env, Folder());
    EXPECT_NE(session.WaitForWindow(QStringLiteral("KOVARINE")), 0u);
}

} // namespace
} // namespace kov
