#pragma once

namespace kov {

// What the game knows of the desktop before Qt starts.
struct SessionFacts {
    // QT_QPA_PLATFORM or -platform: the player's word, which wins.
    bool bPlayerChose = false;
    // Wayland is among the platforms the player named.
    bool bPlayerChoseWayland = false;
    // A Wayland compositor to talk to (WAYLAND_DISPLAY).
    bool bWayland = false;
    // It draws title bars itself (xdg-decoration: KWin, sway, wlroots).
    bool bServerDecorations = false;
    // An X server beside it (XWayland, DISPLAY).
    bool bXDisplay = false;
};

// The platform the game asks Qt for, whether Qt's own title bars are
// turned off, and whether the game draws its windows' title bars in their
// stead; a null pszPlatform leaves Qt's choice alone.
struct PlatformChoice {
    const char* pszPlatform = nullptr;
    bool bQtDecorationsOff = false;
    bool bOwnTitleBars = false;
};

PlatformChoice ChoosePlatform(const SessionFacts& facts);

// Finds the facts and sets QT_QPA_PLATFORM (and the decorations' switch)
// for the choice. Must run before the application object exists.
PlatformChoice ChoosePlatformBeforeStart(int argc, char** argv);

// Whether the game draws its windows' title bars (OwnTitleBars), once the
// application object exists: the choice said so, Qt did start on Wayland,
// and Qt's own title bars are off (the player's
// QT_WAYLAND_DISABLE_WINDOWDECORATION=0 keeps them).
bool GameDrawsTitleBars(const PlatformChoice& choice);

// Turns X shared memory off for the play screen unless the player set
// QT_XCB_NO_MITSHM: Qt reads any value as "off", so "0" from the player
// means on and is taken away before Qt looks. Must run before the
// application object exists.
void ChooseXSharedMemoryBeforeStart();

// Ends the process with nStatus once every window is gone, before the
// application object is destroyed, when Qt runs on Wayland: Qt 6.4's
// Wayland plugin can hang for good in its teardown, its event thread
// waiting on a read the main thread never finishes (seen about one close in
// three under sway). Elsewhere it returns.
void EndBeforeWaylandTeardown(int nStatus);

} // namespace kov
