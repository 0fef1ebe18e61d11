#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kov::test {

// An X server of its own with openbox on it, for tests of what a window
// manager does to the game's windows. The display is the first free one
// (Xvfb -displayfd); both processes end with the session.
class XSession {
public:
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    bool Running() const { return !m_strDisplay.isEmpty(); }
    // Why the session did not start, for the test's message.
    const QString& Failure() const { return m_strFailure; }
    const QString& Display() const { return m_strDisplay; }
    // The environment a program on this display gets: HOME and the XDG
    // folders in strHome, so that nothing touches the real home.
    QProcessEnvironment Environment(const QString& strHome) const;

    // Runs an X tool on this display and returns its standard output.
    QString Tool(const QString& strProgram, const QStringList& args) const;

    // The first visible window whose title is strTitle exactly, 0 if none
    // appears within the wait.
    unsigned long WaitForWindow(const QString& strTitle, int nTimeoutMs = 20000) const;
    // The titles of the managed windows whose title contains strPart, once
    // there is at least one, or empty after the wait.
    QStringList WaitForWindowTitles(const QString& strPart, int nTimeoutMs) const;
    // True once the window is gone from the window manager's list.
    bool WaitForWindowGone(unsigned long wid, int nTimeoutMs = 10000) const;
    // The outer frame on the root window: the client area widened by the
    // frame extents the window manager announced, once they stay the same
    // for a moment. Empty while the window has no frame yet.
    QRect Frame(unsigned long wid) const;
    QRect SettledFrame(unsigned long wid) const;
    // The frame once it passes isWanted, or as it is when the wait ends.
    QRect WaitForFrame(unsigned long wid, const std::function<bool(const QRect&)>& isWanted) const;

private:
    // Starts a server and its window manager; false when they do not come.
    bool Start();
    // Every window the window manager lists: its id and its title.
    std::vector<std::pair<unsigned long, QString>> Windows() const;

    QTemporaryDir m_home;
    QString m_strDisplay;
    QString m_strHome;
    QString m_strFailure;
    std::unique_ptr<QProcess> m_pXvfb;
    std::unique_ptr<QProcess> m_pOpenbox;
    // Servers that came up wrong, kept until the end (see the constructor).
    std::vector<std::unique_ptr<QProcess>> m_failed;
};

} // namespace kov::test
