#include "app/platform_choice.h"

#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QGuiApplication>
#include <QtGlobal>

#include "app/wayland_globals.h"

namespace kov {

namespace {

const char* const kDecorationsOff = "QT_WAYLAND_DISABLE_WINDOWDECORATION";

// The platforms named by -platform, or null when it is not given.
const char* PlatformOnCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-platform" || arg == "--platform")
            return i + 1 < argc ? argv[i + 1] : "";
    }
    return nullptr;
}

bool RunsOnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

} // namespace

PlatformChoice ChoosePlatform(const SessionFacts& facts)
{
    if (!facts.bWayland)
        return {};
    // The player's platform stands. Where it is Wayland and the compositor
    // draws no title bar, the game's own come in stead of Qt's, as below.
    if (facts.bPlayerChose) {
        if (facts.bPlayerChoseWayland && !facts.bServerDecorations)
            return {nullptr, true, true};
        return {};
    }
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
    // No X server: the game draws the title bars. Qt's own would start
    // the EGL stack to learn whether it may draw one, and its only one
    // always offers to maximise.
    return {"wayland", true, true};
}

PlatformChoice ChoosePlatformBeforeStart(int argc, char** argv)
{
    SessionFacts facts;
    const char* pszOnCommandLine = PlatformOnCommandLine(argc, argv);
    const QByteArray platforms =
        pszOnCommandLine != nullptr ? QByteArray(pszOnCommandLine) : qgetenv("QT_QPA_PLATFORM");
    facts.bPlayerChose = pszOnCommandLine != nullptr || !platforms.isEmpty();
    facts.bPlayerChoseWayland = platforms.contains("wayland");
    facts.bWayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    facts.bXDisplay = !qEnvironmentVariableIsEmpty("DISPLAY");
    // One round trip, asked only when the answer can change the choice.
    if (facts.bWayland && (!facts.bPlayerChose || facts.bPlayerChoseWayland))
        facts.bServerDecorations = CompositorDrawsDecorations();
    const PlatformChoice choice = ChoosePlatform(facts);
    if (choice.pszPlatform != nullptr)
        qputenv("QT_QPA_PLATFORM", choice.pszPlatform);
    if (choice.bQtDecorationsOff && !qEnvironmentVariableIsSet(kDecorationsOff))
        qputenv(kDecorationsOff, "1");
    return choice;
}

bool GameDrawsTitleBars(const PlatformChoice& choice)
{
    // Qt reads the switch as a number, as here.
    return choice.bOwnTitleBars && qEnvironmentVariableIntValue(kDecorationsOff) != 0 && RunsOnWayland();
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
    if (!RunsOnWayland())
        return;
    std::fflush(nullptr);
    std::_Exit(nStatus);
}

} // namespace kov
