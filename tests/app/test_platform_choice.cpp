/*
 * Checks the decisions made around the windowing platform, and one effect of them on the real
 * windows. ChoosePlatform is fed a table of session facts and only its result is looked at. The
 * shared memory test changes a real environment variable and therefore puts it back. The last test
 * opens the game's windows and asks Qt which window each belongs to.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>

#include "app/kov_forms.h"
#include "app/platform_choice.h"
#include "picture_fixture.h"
#include "program_folder.h"
#include "prompter_fakes.h"

namespace kov {
namespace {

struct ChoiceCase {
    const char* pszWhat;
    SessionFacts facts;      // player chose, chose Wayland, compositor, its title bars, X server
    const char* pszPlatform; // null: Qt's own choice
    bool bQtDecorationsOff;
    bool bOwnTitleBars;
};

TEST(PlatformChoice, FollowsThePlayerThenTheCompositor)
{
    // A null platform goes with every row where the player chose, yet the two flags can still
    // change there. The game's own title bars come on only where Wayland is used and the
    // compositor draws none: with an X server the ninth-to-last fact set aside, "xcb" is named and
    // both flags stay off. In "wayland;xcb" Qt tries the names from left to right.
    const ChoiceCase cases[] = {
        {"an X11 session", {false, false, false, false, true}, nullptr, false, false},
        {"the player's X11", {true, false, true, false, true}, nullptr, false, false},
        {"the player's Wayland, title bars drawn", {true, true, true, true, true}, nullptr, false, false},
        {"the player's Wayland, no title bars", {true, true, true, false, true}, nullptr, true, true},
        {"the player's Wayland in an X11 session", {true, true, false, false, true}, nullptr, false, false},
        {"a compositor that draws title bars", {false, false, true, true, true}, "wayland;xcb", true, false},
        {"the same without XWayland", {false, false, true, true, false}, "wayland;xcb", true, false},
        {"no title bars, XWayland there", {false, false, true, false, true}, "xcb", false, false},
        {"no title bars and no XWayland", {false, false, true, false, false}, "wayland", true, true},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        const PlatformChoice choice = ChoosePlatform(c.facts);
        if (c.pszPlatform == nullptr)
            EXPECT_EQ(choice.pszPlatform, nullptr);
        else
            EXPECT_STREQ(choice.pszPlatform, c.pszPlatform);
        EXPECT_EQ(choice.bQtDecorationsOff, c.bQtDecorationsOff);
        EXPECT_EQ(choice.bOwnTitleBars, c.bOwnTitleBars);
    }
}

// The game's own choice is off; the player's value is kept, and "0" is
// the player asking for shared memory, which Qt knows only as unset.
TEST(XSharedMemory, OffUnlessThePlayerSaysOtherwise)
{
    const char* const pszName = "QT_XCB_NO_MITSHM";
    // The environment belongs to the whole process, so later tests would see a change. Whether the
    // variable was set is kept apart, because qgetenv gives an empty array both for unset and for
    // set to nothing.
    const QByteArray before = qgetenv(pszName);
    const bool bWasSet = qEnvironmentVariableIsSet(pszName);
    struct Case {
        const char* pszSet; // null: unset
        const char* pszAfter; // null: unset
    };
    // Unset becomes "1" and "0" becomes unset; any other value, such as "yes", stays as it is.
    const Case cases[] = {{nullptr, "1"}, {"0", nullptr}, {"1", "1"}, {"yes", "yes"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszSet ? c.pszSet : "unset");
        if (c.pszSet)
            qputenv(pszName, c.pszSet);
        else
            qunsetenv(pszName);
        ChooseXSharedMemoryBeforeStart();
        EXPECT_EQ(qEnvironmentVariableIsSet(pszName), c.pszAfter != nullptr);
        if (c.pszAfter) {
            EXPECT_EQ(qgetenv(pszName), QByteArray(c.pszAfter));
        }
    }
    if (bWasSet)
        qputenv(pszName, before);
    else
        qunsetenv(pszName);
}

// A compositor that places windows itself puts these over the main window
// only when they say whose they are.
TEST(PlatformChoice, TheRecordsAndNameEntryWindowsBelongToTheMainWindow)
{
    QTemporaryDir dir;
    test::WriteProgramFolder(dir.path());
    test::QueuedAnswers prompter;
    KovForms forms(test::OneFolder(dir.path()), prompter);
    forms.frmKovMain.show();
    // windowHandle gives null until the native window exists, and show is what creates it here.
    QWindow* pMain = forms.frmKovMain.windowHandle();
    ASSERT_NE(pMain, nullptr);
    for (QWidget* pWindow : {static_cast<QWidget*>(&forms.Records()), static_cast<QWidget*>(&forms.InputName())}) {
        pWindow->show();
        ASSERT_NE(pWindow->windowHandle(), nullptr);
        EXPECT_EQ(pWindow->windowHandle()->transientParent(), pMain);
        // Shown a second time because the game uses the same window again and again, and the owner
        // must hold each time.
        pWindow->hide();
        pWindow->show();
        EXPECT_EQ(pWindow->windowHandle()->transientParent(), pMain) << "lost at the second showing";
        pWindow->hide();
    }
}

} // namespace
} // namespace kov
