/*
 * Runs a private Xvfb server and polls it through xdotool for visible windows. The constructor
 * starts the server and turns the number it prints into the display name. WaitForWindows hands
 * that name only to the xdotool processes it starts, so the test's own environment stays as it
 * was.
 */
#include "x_display.h"

#include <QElapsedTimer>
#include <QThread>

namespace kov::test {

XDisplay::XDisplay()
{
    // Descriptor 1 is Xvfb's stdout, where QProcess can read the number: a printed 7 becomes the
    // name ":7".
    m_xvfb.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                  QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1024x768x24")});
    if (!m_xvfb.waitForStarted(10000))
        return;
    QElapsedTimer clock;
    clock.start();
    // Waits in short slices up to 20 s, and stops early if Xvfb exits instead of printing a line.
    while (!m_xvfb.canReadLine() && clock.elapsed() < 20000 && m_xvfb.state() == QProcess::Running)
        m_xvfb.waitForReadyRead(200);
    const QString strNumber = QString::fromLatin1(m_xvfb.readLine()).trimmed();
    if (!strNumber.isEmpty())
        m_strName = QLatin1Char(':') + strNumber;
}

XDisplay::~XDisplay()
{
    if (m_xvfb.state() == QProcess::NotRunning)
        return;
    m_xvfb.terminate();
    if (!m_xvfb.waitForFinished(5000)) {
        m_xvfb.kill();
        m_xvfb.waitForFinished();
    }
}

QStringList XDisplay::WaitForWindows(const QString& strPart, int nTimeoutMs) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_strName);
    QElapsedTimer clock;
    clock.start();
    // The search runs at least once, even with a timeout of zero.
    do {
        QProcess search;
        search.setProcessEnvironment(env);
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), strPart});
        search.waitForFinished();
        QStringList titles;
        // The output ends in a newline, so "12\n34\n" splits into 12, 34 and an empty piece.
        for (const QByteArray& id : search.readAllStandardOutput().split('\n')) {
            if (id.isEmpty())
                continue;
            QProcess name;
            name.setProcessEnvironment(env);
            name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::fromLatin1(id)});
            name.waitForFinished();
            titles << QString::fromUtf8(name.readAllStandardOutput()).trimmed();
        }
        if (!titles.isEmpty())
            return titles;
        QThread::msleep(100);
    } while (clock.elapsed() < nTimeoutMs);
    return {};
}

} // namespace kov::test
