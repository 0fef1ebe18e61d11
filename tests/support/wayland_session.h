#pragma once

#include <memory>

#include <QImage>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kov::test {

// A headless Wayland compositor of the test's own. wlroots compositors
// refuse to run as root, so it runs as the user nobody (when the test is
// root), with a runtime folder of that user's, mode 0700.
class WaylandSession {
public:
    enum class Compositor {
        Sway,   // draws title bars itself (xdg-decoration)
        Weston, // draws none
    };

    // nScale: the output's scale.
    explicit WaylandSession(Compositor compositor, int nScale = 1);
    ~WaylandSession();
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;

    bool Running() const { return !m_strSocket.isEmpty(); }
    const QString& Failure() const { return m_strFailure; }

    // What a game on this compositor gets: HOME and the XDG folders in
    // strHome, a runtime folder of its own, no X display and no platform
    // chosen for it.
    QProcessEnvironment Environment(const QString& strHome) const;

    // Runs a Wayland tool (grim, swaymsg, wtype, weston-screenshooter) on
    // this compositor, in folder strFolder when one is given, and returns
    // its standard output.
    QByteArray Tool(const QString& strProgram, const QStringList& args, const QString& strFolder = {}) const;

    // Sway only: the node of the first window with app_id (and title, when
    // one is given), once it has kept its place and size for half a second,
    // or empty after the wait.
    QJsonObject WaitForWindow(const QString& strAppId, const QString& strTitle = {}, int nTimeoutMs = 20000) const;
    // The window's contents on the output, in output pixels.
    static QRect ContentRect(const QJsonObject& node);
    // The whole output in output pixels, as grim takes it from sway or
    // weston's own screenshooter from weston.
    QImage Screenshot() const;
    // Presses a key as a player would (wtype names: Down, F2, space).
    void Key(const QString& strKey) const;

private:
    bool Start(Compositor compositor, int nScale);
    QProcessEnvironment ToolEnvironment() const;

    Compositor m_compositor;
    QTemporaryDir m_dir;
    QString m_strRuntime;
    QString m_strSocket;
    QString m_strFailure;
    std::unique_ptr<QProcess> m_pCompositor;
    // A keyboard that lasts the session; see the constructor.
    std::unique_ptr<QProcess> m_pKeyboard;
};

} // namespace kov::test
