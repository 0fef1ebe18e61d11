#include "app/platform_choice.h"

#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include "app/wayland_globals.h"

namespace kov {

namespace {

bool PlatformOnCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-platform" || arg == "--platform")
            return true;
    }
    return false;
}

} // namespace

PlatformChoice ChoosePlatform(const SessionFacts& facts)
{
    if (facts.bPlayerChose || !facts.bWayland)
        return {};
    // Native Wayland draws sharp at every output scale and follows the
    // compositor's activation. Where the compositor draws the title bar,
    // Qt 6.4 must not be let near its own: to learn whether it may draw
    // one it starts the EGL stack (50-60 MB, most of it LLVM), even for a
    // window painted in shared memory. Qt falls back to XWayland if its
    // Wayland plugin is missing.
    if (facts.bServerDecorations)
        return {"wayland;xcb", true};
    // A compositor that draws no title bar (GNOME, weston) gives one to an
    // X window. Through XWayland the desktop's own frame comes at no cost,
    // the stored place works, and Qt reads the scale from Xft.dpi.
    if (facts.bXDisplay)
        return {"xcb", false};
    // No X server: Qt's own title bar is the only one to be had, EGL and
    // all.
    return {"wayland", false};
}

void ChoosePlatformBeforeStart(int argc, char** argv)
{
    SessionFacts facts;
    facts.bPlayerChose = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || PlatformOnCommandLine(argc, argv);
    facts.bWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    facts.bXDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (!facts.bPlayerChose && facts.bWayland)
        facts.bServerDecorations = CompositorDrawsDecorations();
    const PlatformChoice choice = ChoosePlatform(facts);
    if (choice.pszPlatform == nullptr)
        return;
    qputenv("QT_QPA_PLATFORM", choice.pszPlatform);
    if (choice.bQtDecorationsOff && !qEnvironmentVariableIsSet("QT_WAYLAND_DISABLE_WINDOWDECORATION"))
        qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
}

void ChooseXSharedMemoryBeforeStart()
{
    const char* const pszName = "QT_XCB_NO_MITSHM";
    if (!qEnvironmentVariableIsSet(pszName))
        qputenv(pszName, "1");
    else if (qgetenv(pszName) == "0")
        qunsetenv(pszName);
}

void EndBeforeWaylandTeardown(int nStatus)
{
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    std::fflush(nullptr);
    std::_Exit(nStatus);
}

} // namespace kov
