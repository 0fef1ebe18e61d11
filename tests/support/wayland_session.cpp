/*
 * Runs a headless Sway or Weston for a test and drives it through command-line tools. Start makes
 * the folders, launches the compositor and waits for its socket; Environment then describes a
 * client of that socket, and ToolEnvironment does so for the helper programs. Window lookups,
 * screenshots and key presses all go through Tool, which blocks until its program ends. Looking up
 * windows relies on swaymsg, and so on Sway, while screenshots work with both compositors. A
 * failed start leaves its reason in m_strFailure.
 */
#include "wayland_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include "unprivileged.h"

namespace kov::test {

namespace {

// Generous, as for the X sessions: the machine may be busy.
constexpr int kStartMs = 15000;

// Gives a folder to the user the compositor runs as.
bool HandToCompositor(const QString& strPath, mode_t nMode)
{
    // Ownership changes only when the tests run as root; otherwise the folder stays with the
    // present user and just its mode is set.
    const QByteArray path = QFile::encodeName(strPath);
    if (RunningAsRoot()) {
        const Nobody nobody = NobodyIds();
        if (::chown(path.constData(), nobody.nUid, nobody.nGid) != 0)
            return false;
    }
    return ::chmod(path.constData(), nMode) == 0;
}

// Searches the tree depth first through tiled and floating children and stops at the first match.
// An empty title accepts any window of the application. found is written only on a match, so a
// caller has to look at the result before using it.
bool FindApp(const QJsonObject& node, const QString& strAppId, const QString& strTitle, QJsonObject& found)
{
    if (node.value(QStringLiteral("app_id")).toString() == strAppId &&
        (strTitle.isEmpty() || node.value(QStringLiteral("name")).toString() == strTitle)) {
        found = node;
        return true;
    }
    for (const char* pszList : {"nodes", "floating_nodes"}) {
        for (const QJsonValue& child : node.value(QLatin1String(pszList)).toArray()) {
            if (FindApp(child.toObject(), strAppId, strTitle, found))
                return true;
        }
    }
    return false;
}

QRect RectOf(const QJsonObject& rect)
{
    return {rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
            rect.value(QStringLiteral("width")).toInt(), rect.value(QStringLiteral("height")).toInt()};
}

} // namespace

// When Start fails the constructor returns early, with the reason in m_strFailure and no keyboard
// process.
WaylandSession::WaylandSession(Compositor compositor, int nScale) : m_compositor(compositor)
{
    if (!Start(compositor, nScale))
        return;
    if (compositor == Compositor::Sway) {
        // A headless compositor has no keyboard until a virtual one comes,
        // and a client binds its keyboard only once the seat says there is
        // one. A wtype run alone makes its keyboard, presses and leaves
        // before the game has bound it, so the press is lost and only the
        // release arrives. This keyboard stays for the session, and each
        // later wtype's keys reach a keyboard the game already holds.
        m_pKeyboard = std::make_unique<QProcess>();
        m_pKeyboard->setProcessEnvironment(ToolEnvironment());
        // The sleep is in milliseconds, so this wtype holds its keyboard for an hour unless the
        // destructor ends it first.
        m_pKeyboard->start(QStringLiteral("wtype"), {QStringLiteral("-s"), QStringLiteral("3600000")});
        m_pKeyboard->waitForStarted(kStartMs);
        QThread::msleep(300);
    }
}

// The keyboard goes before the compositor it is connected to. Each process is asked to end and
// killed if it has not done so within five seconds; either pointer may be null, as the keyboard's
// is under Weston.
WaylandSession::~WaylandSession()
{
    for (QProcess* pProcess : {m_pKeyboard.get(), m_pCompositor.get()}) {
        if (pProcess && pProcess->state() != QProcess::NotRunning) {
            pProcess->terminate();
            if (!pProcess->waitForFinished(5000)) {
                pProcess->kill();
                pProcess->waitForFinished(5000);
            }
        }
    }
}

// Returns true once a socket has been found and its path stored in m_strSocket, which both
// environments hand on. Every false return sets m_strFailure first.
bool WaylandSession::Start(Compositor compositor, int nScale)
{
    m_strRuntime = m_dir.path() + QStringLiteral("/runtime");
    const QString strHome = m_dir.path() + QStringLiteral("/home");
    QDir().mkpath(m_strRuntime);
    QDir().mkpath(strHome);
    // The runtime folder is closed to everyone but its owner, as the XDG rules ask of it.
    if (!HandToCompositor(m_dir.path(), 0755) || !HandToCompositor(m_strRuntime, 0700) ||
        !HandToCompositor(strHome, 0700)) {
        m_strFailure = QStringLiteral("the compositor's folders could not be given to its user");
        return false;
    }
    // Built from nothing rather than from the system's environment, so that no DISPLAY or
    // WAYLAND_DISPLAY of a surrounding desktop reaches the compositor. PATH is kept because the
    // program is started by its bare name.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QProcessEnvironment::systemEnvironment().value(QStringLiteral("PATH")));
    env.insert(QStringLiteral("HOME"), strHome);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_strRuntime);
    QString strProgram;
    QStringList args;
    const QString strSocketName = QStringLiteral("kov-wayland");
    if (compositor == Compositor::Sway) {
        const QString strConfig = m_dir.path() + QStringLiteral("/sway.conf");
        QFile config(strConfig);
        if (!config.open(QIODevice::WriteOnly) ||
            config.write(QStringLiteral("output HEADLESS-1 resolution 1280x1024 scale %1\n").arg(nScale).toUtf8()) <
                0) {
            m_strFailure = QStringLiteral("the sway configuration could not be written");
            return false;
        }
        // Closing flushes the text to disk before sway is started and reads it.
        config.close();
        // No real output, input device or graphics card is needed: wlroots draws into memory with
        // the software renderer.
        env.insert(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
        env.insert(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
        env.insert(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
        // A fixed path, repeated in ToolEnvironment, is how swaymsg finds this sway and not
        // another one; the two have to stay the same.
        env.insert(QStringLiteral("SWAYSOCK"), m_strRuntime + QStringLiteral("/sway.sock"));
        strProgram = QStringLiteral("sway");
        args = {QStringLiteral("-c"), strConfig};
    } else {
        // Pixman draws the output, which the headless backend otherwise
        // leaves undrawn, and --debug lets the screenshooter have it.
        strProgram = QStringLiteral("weston");
        args = {QStringLiteral("--backend=headless-backend.so"),
                QStringLiteral("--socket=") + strSocketName,
                QStringLiteral("--width=1280"),
                QStringLiteral("--height=1024"),
                QStringLiteral("--scale=%1").arg(nScale),
                QStringLiteral("--use-pixman"),
                QStringLiteral("--debug"),
                QStringLiteral("--idle-time=0")};
    }
    m_pCompositor = std::make_unique<QProcess>();
    m_pCompositor->setProcessEnvironment(env);
    // Runs in the child between fork and exec, so the compositor itself never starts with the
    // rights that are dropped here. _exit leaves without running the exit handlers and flushing
    // the buffers copied from the test process.
    m_pCompositor->setChildProcessModifier([] {
        if (!DropToNobody())
            _exit(100);
    });
    m_pCompositor->start(strProgram, args);
    if (!m_pCompositor->waitForStarted(kStartMs)) {
        m_strFailure = strProgram + QStringLiteral(" did not start: ") + m_pCompositor->errorString();
        return false;
    }
    // Sway names its socket itself (wayland-1 in an empty runtime folder).
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kStartMs && m_pCompositor->state() == QProcess::Running) {
        // The System filter is what makes QDir list sockets. Of sway.sock, wayland-1 and
        // wayland-1.lock only wayland-1 passes the name test below; Weston's socket has the exact
        // name it was given.
        for (const QString& strName : QDir(m_strRuntime).entryList(QDir::System)) {
            if (strName == strSocketName ||
                (strName.startsWith(QLatin1String("wayland-")) && !strName.endsWith(QLatin1String(".lock")))) {
                m_strSocket = m_strRuntime + QLatin1Char('/') + strName;
                // Up once it answers: the shell may still be starting.
                QThread::msleep(500);
                return true;
            }
        }
        QThread::msleep(50);
    }
    // Only the last 2000 bytes of the error output are kept, to hold the message to a readable
    // length.
    m_strFailure = strProgram + QStringLiteral(" made no socket: ") +
                   QString::fromLocal8Bit(m_pCompositor->readAllStandardError().right(2000));
    return false;
}

// The environment for the program under test, which gets its own home and runtime folder below
// strHome and meets the compositor only at the socket.
QProcessEnvironment WaylandSession::Environment(const QString& strHome) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Left in place, these could send the client to another display, change its scale or
    // decorations, or override the language set below. The test main itself sets QT_QPA_PLATFORM
    // to offscreen, which would keep the window away from the compositor.
    for (const char* pszName : {"DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "LC_ALL", "LC_MESSAGES", "LANGUAGE",
                                "QT_WAYLAND_DISABLE_WINDOWDECORATION", "WAYLAND_DEBUG"})
        env.remove(QLatin1String(pszName));
    const QString strRuntime = strHome + QStringLiteral("/runtime");
    QDir().mkpath(strRuntime);
    QFile::setPermissions(strRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), strRuntime);
    // This has to be the full path: a bare name would be looked up in XDG_RUNTIME_DIR, which here
    // is the client's folder and not the compositor's.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_strSocket);
    env.insert(QStringLiteral("HOME"), strHome);
    env.insert(QStringLiteral("XDG_DATA_HOME"), strHome + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), strHome + QStringLiteral("/.config"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    // Takes effect because LC_ALL, LC_MESSAGES and LANGUAGE, which rank above LANG for messages,
    // were removed.
    env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    return env;
}

// Unlike the client's environment this one points at the compositor's own runtime folder, where
// its sockets are.
QProcessEnvironment WaylandSession::ToolEnvironment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_strRuntime);
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_strSocket);
    env.insert(QStringLiteral("SWAYSOCK"), m_strRuntime + QStringLiteral("/sway.sock"));
    return env;
}

// Waits for the program and returns what it wrote to standard output. One that cannot start gives
// empty bytes, and one that overruns kStartMs is killed and gives what it had written by then; the
// exit code is not passed on.
QByteArray WaylandSession::Tool(const QString& strProgram, const QStringList& args, const QString& strFolder) const
{
    QProcess tool;
    tool.setProcessEnvironment(ToolEnvironment());
    tool.setWorkingDirectory(strFolder);
    tool.start(strProgram, args);
    if (!tool.waitForFinished(kStartMs)) {
        tool.kill();
        tool.waitForFinished();
    }
    return tool.readAllStandardOutput();
}

// Polls the tree until the window's content has stopped moving, and returns its node, or an empty
// object when the time runs out. It looks at least once, even with a timeout of zero. Output that
// is not JSON counts as a look that found no window.
QJsonObject WaylandSession::WaitForWindow(const QString& strAppId, const QString& strTitle, int nTimeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    QRect rectLast;
    int nSame = 0;
    do {
        const QJsonObject tree =
            QJsonDocument::fromJson(Tool(QStringLiteral("swaymsg"), {QStringLiteral("-t"), QStringLiteral("get_tree")}))
                .object();
        QJsonObject found;
        // Sway puts the window up before its title bar and centres it
        // again with one.
        const QRect rect = FindApp(tree, strAppId, strTitle, found) ? ContentRect(found) : QRect();
        // Counts repeats, not sightings: the first look at a position gives 0 and the sixth equal
        // one in a row gives 5, so the window has kept still for about half a second. A move or a
        // missing window starts the count again.
        nSame = (!rect.isEmpty() && rect == rectLast) ? nSame + 1 : 0;
        if (nSame >= 5)
            return found;
        rectLast = rect;
        QThread::msleep(100);
    } while (timer.elapsed() < nTimeoutMs);
    return {};
}

// Sway gives window_rect relative to the node's rect, so the two are added: a node at (100, 80)
// with a window_rect at (2, 3) has its content at (102, 83), with the size of window_rect.
QRect WaylandSession::ContentRect(const QJsonObject& node)
{
    const QRect rectOuter = RectOf(node.value(QStringLiteral("rect")).toObject());
    const QRect rectWindow = RectOf(node.value(QStringLiteral("window_rect")).toObject());
    return rectWindow.translated(rectOuter.topLeft());
}

// Returns a null image when the tool delivers no picture.
QImage WaylandSession::Screenshot() const
{
    if (m_compositor == Compositor::Sway)
        return QImage::fromData(
            Tool(QStringLiteral("grim"), {QStringLiteral("-t"), QStringLiteral("png"), QStringLiteral("-")}), "PNG");
    // Weston's writes a file named by the time into the folder it runs in.
    QTemporaryDir folder;
    Tool(QStringLiteral("weston-screenshooter"), {}, folder.path());
    const QStringList files = QDir(folder.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    return files.isEmpty() ? QImage() : QImage(folder.filePath(files.first()));
}

// Returns only after wtype has ended, so keys sent by successive calls keep their order. strKey is
// a key name as XKB spells it, such as Return.
void WaylandSession::Key(const QString& strKey) const { Tool(QStringLiteral("wtype"), {QStringLiteral("-k"), strKey}); }

} // namespace kov::test
