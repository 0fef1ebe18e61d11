/*
 * Runs a private X server with openbox on it and asks it about windows through command-line tools.
 * The constructor retries the start until a window manager has announced itself; from then on a
 * filled display name is what marks the session as running. The window queries all go through
 * Tool, which starts a short-lived xprop, wmctrl or xwininfo in the session's environment, and the
 * text it prints is parsed here. Nothing is pushed by the server, so each wait is a polling loop
 * with its own time limit.
 */
#include "x_session.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

namespace kov::test {

namespace {

// Generous: on a machine busy with parallel builds and tests, Xvfb and the
// window manager can take many seconds to come up.
constexpr int kStartMs = 15000;
constexpr int kAttempts = 3;

// Reads the whole number after "strLabel:" in a tool's output. A label that is not found gives 0,
// the same as a real 0. The match is case-sensitive, so "Width" does not hit xwininfo's "Border
// width" line, and the sign is accepted because a window can lie partly left of or above the
// screen.
int Field(const QString& strText, const QString& strLabel)
{
    const QRegularExpression re(QRegularExpression::escape(strLabel) + QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch match = re.match(strText);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace

XSession::XSession()
{
    // Start needs the home folder already, since openbox and xprop run with it.
    m_strHome = m_home.path();
    for (int nAttempt = 0; nAttempt < kAttempts; ++nAttempt) {
        if (Start())
            return;
        // A server that came up wrong is kept to the end, so that the next
        // one cannot pick its display again.
        m_failed.push_back(std::move(m_pXvfb));
        m_failed.push_back(std::move(m_pOpenbox));
    }
}

XSession::~XSession()
{
    // The window manager is queued before its server, so it is asked to end while its display
    // still exists. Entries can be null when a start failed before openbox was created, hence the
    // check in the loop.
    m_failed.push_back(std::move(m_pOpenbox));
    m_failed.push_back(std::move(m_pXvfb));
    for (const std::unique_ptr<QProcess>& pProcess : m_failed) {
        if (pProcess && pProcess->state() != QProcess::NotRunning) {
            pProcess->terminate();
            if (!pProcess->waitForFinished(5000)) {
                pProcess->kill();
                pProcess->waitForFinished(5000);
            }
        }
    }
}

bool XSession::Start()
{
    m_strDisplay.clear();
    m_pXvfb = std::make_unique<QProcess>();
    // With -displayfd 1 the server picks a free display itself and writes its number to standard
    // output once it is ready, so the first output serves both as the name and as the ready
    // signal.
    m_pXvfb->start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    if (!m_pXvfb->waitForStarted(kStartMs) || !m_pXvfb->waitForReadyRead(kStartMs)) {
        m_strFailure =
            QStringLiteral("Xvfb gave no display: ") + QString::fromLocal8Bit(m_pXvfb->readAllStandardError());
        return false;
    }
    const QString strNumber = QString::fromLatin1(m_pXvfb->readAllStandardOutput()).trimmed();
    if (strNumber.isEmpty()) {
        m_strFailure = QStringLiteral("Xvfb gave no display");
        return false;
    }
    // Set before the window manager has come up, because Environment and Tool read it to reach the
    // new server. Until Start returns true it is provisional.
    m_strDisplay = QStringLiteral(":") + strNumber;

    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kStartMs) {
        // A window manager that ends at once met a server that was going
        // away on the same display; the next one meets ours.
        m_pOpenbox = std::make_unique<QProcess>();
        m_pOpenbox->setProcessEnvironment(Environment(m_strHome));
        m_pOpenbox->start(QStringLiteral("openbox"), {});
        // The window manager is in charge once it has announced itself.
        while (timer.elapsed() < kStartMs && !m_pOpenbox->waitForFinished(50)) {
            // Without a window manager xprop reports the property as missing; with one it prints
            // "window id # 0x...". The wait of up to 50 ms in the loop condition paces this
            // polling and notices an openbox that has ended.
            if (Tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                    .contains(QStringLiteral("window id")))
                return true;
        }
    }
    m_strFailure = QStringLiteral("no window manager announced itself on ") + m_strDisplay +
                   QStringLiteral("; openbox said: ") + QString::fromLocal8Bit(m_pOpenbox->readAllStandardError());
    // Cleared only after the message has used it; an empty name is what makes Running() false.
    m_strDisplay.clear();
    return false;
}

QProcessEnvironment XSession::Environment(const QString& strHome) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_strDisplay);
    env.insert(QStringLiteral("HOME"), strHome);
    env.insert(QStringLiteral("XDG_DATA_HOME"), strHome + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), strHome + QStringLiteral("/.config"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Together with the xcb platform this keeps a program from connecting to the Wayland desktop
    // the tests may be started from.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    // The tests look for the game's own Japanese window titles.
    for (const char* pszName : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QLatin1String(pszName));
    env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    return env;
}

QString XSession::Tool(const QString& strProgram, const QStringList& args) const
{
    QProcess tool;
    tool.setProcessEnvironment(Environment(m_strHome));
    tool.start(strProgram, args);
    // Also false when the program could not be started, in which case the result is an empty
    // string. The exit code is not looked at, so callers judge by the text alone.
    if (!tool.waitForFinished(kStartMs)) {
        tool.kill();
        tool.waitForFinished();
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

std::vector<std::pair<unsigned long, QString>> XSession::Windows() const
{
    // wmctrl -l: id, desktop, host, title.
    static const QRegularExpression reLine(QStringLiteral("^(0x[0-9a-fA-F]+)\\s+-?\\d+\\s+\\S+ (.*)$"),
                                           QRegularExpression::MultilineOption);
    std::vector<std::pair<unsigned long, QString>> windows;
    QRegularExpressionMatchIterator it = reLine.globalMatch(Tool(QStringLiteral("wmctrl"), {QStringLiteral("-l")}));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Base 16 accepts the leading 0x. Only one space is taken off before the title, so a
        // title's own leading spaces survive for the exact comparison in WaitForWindow.
        windows.emplace_back(match.captured(1).toULong(nullptr, 16), match.captured(2));
    }
    return windows;
}

unsigned long XSession::WaitForWindow(const QString& strTitle, int nTimeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    // The list is read at least once, even with a timeout of 0.
    do {
        for (const auto& [wid, strName] : Windows()) {
            if (strName == strTitle)
                return wid;
        }
        QThread::msleep(50);
    } while (timer.elapsed() < nTimeoutMs);
    return 0;
}

QStringList XSession::WaitForWindowTitles(const QString& strPart, int nTimeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    do {
        QStringList titles;
        for (const auto& window : Windows()) {
            if (window.second.contains(strPart))
                titles << window.second;
        }
        if (!titles.isEmpty())
            return titles;
        QThread::msleep(100);
    } while (timer.elapsed() < nTimeoutMs);
    return {};
}

bool XSession::WaitForWindowGone(unsigned long wid, int nTimeoutMs) const
{
    QElapsedTimer timer;
    timer.start();
    // Written the way wmctrl prints ids, padded to eight hex digits: 0x1400003 becomes
    // "0x01400003". Without the padding the search would miss a window that is still listed.
    const QString strId = QStringLiteral("0x%1").arg(wid, 8, 16, QLatin1Char('0'));
    while (Tool(QStringLiteral("wmctrl"), {QStringLiteral("-l")}).contains(strId)) {
        if (timer.elapsed() > nTimeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

QRect XSession::Frame(unsigned long wid) const
{
    const QString strId = QString::number(wid);
    const QString strExtents =
        Tool(QStringLiteral("xprop"), {QStringLiteral("-id"), strId, QStringLiteral("_NET_FRAME_EXTENTS")});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("=\\s*(\\d+),\\s*(\\d+),\\s*(\\d+),\\s*(\\d+)")).match(strExtents);
    if (!match.hasMatch())
        return {};
    // The property lists its values as left, right, top, bottom, which is not the order
    // QRect::adjusted takes.
    const int nLeft = match.captured(1).toInt();
    const int nRight = match.captured(2).toInt();
    const int nTop = match.captured(3).toInt();
    const int nBottom = match.captured(4).toInt();
    const QString strInfo = Tool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), strId});
    const QRect rectClient(Field(strInfo, QStringLiteral("Absolute upper-left X")),
                           Field(strInfo, QStringLiteral("Absolute upper-left Y")),
                           Field(strInfo, QStringLiteral("Width")), Field(strInfo, QStringLiteral("Height")));
    // A 640x480 client area at (100, 120) with extents 1, 1, 20, 5 gives a frame at (99, 100) of
    // 642x505.
    return rectClient.adjusted(-nLeft, -nTop, nRight, nBottom);
}

QRect XSession::SettledFrame(unsigned long wid) const
{
    QElapsedTimer timer;
    timer.start();
    QRect rectLast;
    int nSame = 0;
    while (timer.elapsed() < kStartMs) {
        const QRect rect = Frame(wid);
        // Counts readings equal to the one before, so 5 means six equal readings 100 ms apart. An
        // empty frame resets the count, so a window without a frame never counts as settled.
        nSame = (!rect.isEmpty() && rect == rectLast) ? nSame + 1 : 0;
        // The game may move its window once the frame is known; a frame
        // that stayed put for half a second has settled.
        if (nSame >= 5)
            return rect;
        rectLast = rect;
        QThread::msleep(100);
    }
    return {};
}

QRect XSession::WaitForFrame(unsigned long wid, const std::function<bool(const QRect&)>& isWanted) const
{
    QElapsedTimer timer;
    timer.start();
    // The time spent settling counts towards the same limit. isWanted may be handed an empty
    // rectangle, and a frame found by the loop below is a single reading that has not been checked
    // for settling.
    QRect rect = SettledFrame(wid);
    while (!isWanted(rect) && timer.elapsed() < kStartMs) {
        QThread::msleep(100);
        rect = Frame(wid);
    }
    return rect;
}

} // namespace kov::test
