// The title bars the game draws where a Wayland compositor draws none: the
// real windows, once as every other desktop shows them and once with the
// strips the application-wide watcher gives them.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <QApplication>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/kov_forms.h"
#include "app/kov_main.h"
#include "dialogs/kov_stats.h"
#include "dialogs/own_title_bars.h"
#include "dialogs/title_strip.h"
#include "dialogs/version_notice.h"
#include "program_folder.h"
#include "prompter_fakes.h"

namespace kov {
namespace {

// Looks at direct children only, because the windows owned by the main window are its children too
// and their strips would be found with its own. Null when the window has no strip.
TitleStrip* StripOf(const QWidget& window)
{
    return window.findChild<TitleStrip*>(QString(), Qt::FindDirectChildrenOnly);
}

// Every part of the strip along its middle, with a point on each.
std::map<QStyle::SubControl, QPoint> Parts(const TitleStrip& strip)
{
    // Walks the middle row pixel by pixel and notes the first and last x of each part. A part seen
    // from 10 to 29 gets the point at x 19. That point lies on the part as long as nothing else
    // interrupts it on this row.
    std::map<QStyle::SubControl, QPoint> parts;
    std::map<QStyle::SubControl, std::pair<int, int>> spans;
    const int y = strip.height() / 2;
    for (int x = 0; x < strip.width(); ++x) {
        const QStyle::SubControl part = strip.PartAt({x, y});
        // try_emplace leaves a span that is already there alone, so first keeps the leftmost x
        // while the next line moves the right end along.
        auto [it, bNew] = spans.try_emplace(part, x, x);
        it->second.second = x;
    }
    for (const auto& [part, span] : spans)
        parts[part] = QPoint((span.first + span.second) / 2, y);
    return parts;
}

// A window's size and where each of its own parts is; the strip and the
// windows it owns left out.
struct Layout {
    QSize size;
    std::vector<QRect> parts;
};

// The parts stand in the order of the window's children. Two layouts can therefore be compared
// index by index only if both windows made their children in the same order.
Layout LayoutOf(const QWidget& window)
{
    Layout layout{window.size(), {}};
    for (const QWidget* pChild : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Windows owned by this one are children as well, but their geometry is a place on the
        // screen and not within the window.
        if (!pChild->isWindow() && qobject_cast<const TitleStrip*>(pChild) == nullptr)
            layout.parts.push_back(pChild->geometry());
    }
    return layout;
}

// Holds plain values and no pointers, because the windows are gone by the time two looks are
// compared.
struct Look {
    Layout layout;
    bool bHasStrip = false;
    int nStripHeight = 0;
    int nStripWidth = 0;
    std::set<QStyle::SubControl> parts;
};

Look LookAt(const QWidget& window)
{
    Look look;
    look.layout = LayoutOf(window);
    // Without a strip the fields keep their defaults, and bHasStrip stays false.
    if (const TitleStrip* pStrip = StripOf(window)) {
        look.bHasStrip = true;
        look.nStripHeight = pStrip->height();
        look.nStripWidth = pStrip->width();
        EXPECT_EQ(pStrip->pos(), QPoint(0, 0));
        for (const auto& [part, pt] : Parts(*pStrip))
            look.parts.insert(part);
    }
    return look;
}

// How to bring up one window, and which buttons its strip must have. Looks and cases are matched
// by index, so open has to call look exactly once; a second call or none would shift every later
// window.
struct WindowCase {
    const char* pszWhat;
    // Opens the window, hands it to look and closes it again.
    std::function<void(KovForms&, test::QueuedAnswers&, const std::function<void(QWidget&)>&)> open;
    bool bMinimise;
    bool bClose;
};

void ShowAndLook(QWidget& window, const std::function<void(QWidget&)>& look)
{
    window.show();
    // Lets the pending show and layout events run, so that sizes and positions are final when look
    // measures them.
    QApplication::processEvents();
    look(window);
    window.hide();
}

const std::vector<WindowCase>& WindowCases()
{
    // Built once and used for both rounds. The functions capture nothing that belongs to a round;
    // they get the forms and the prompter as arguments.
    static const std::vector<WindowCase> cases = {
        {"the main window", [](KovForms& forms, test::QueuedAnswers&, const auto& look) { look(forms.frmKovMain); },
         true, true},
        {"the game-over message",
         [](KovForms& forms, test::QueuedAnswers&, const auto& look) { ShowAndLook(forms.Message(), look); }, false,
         false},
        {"the name entry",
         [](KovForms& forms, test::QueuedAnswers&, const auto& look) { ShowAndLook(forms.InputName(), look); }, false,
         false},
        {"the records",
         [](KovForms& forms, test::QueuedAnswers&, const auto& look) { ShowAndLook(forms.Records(), look); }, true,
         true},
        {"the statistics",
         [](KovForms& forms, test::QueuedAnswers& prompter, const auto& look) {
             // A local object, so this window is destroyed when its case ends.
             TfrmStatistics statistics(forms.frmKovMain.History(), prompter, forms.m_icon, &forms.frmKovMain);
             ShowAndLook(statistics, look);
         },
         false, true},
        {"the version notice, a message box",
         [](KovForms& forms, test::QueuedAnswers&, const auto& look) {
             // ShowVersionNotice waits in the box's own loop, so the look must be queued before
             // the call. It also has to close the box, or the call would not return. The reference
             // to look holds for the same reason: the function that owns it is still waiting.
             QTimer::singleShot(0, [&look] {
                 QWidget* pBox = QApplication::activeModalWidget();
                 ASSERT_NE(pBox, nullptr);
                 look(*pBox);
                 pBox->close();
             });
             ShowVersionNotice(&forms.frmKovMain);
         },
         false, true},
    };
    return cases;
}

// Every window's look, made in a program folder of their own.
std::vector<Look> LooksOfEveryWindow()
{
    // Destroyed in reverse order at the end: first the windows, then the prompter and the folder
    // they were given.
    QTemporaryDir dir;
    test::WriteProgramFolder(dir.path());
    test::QueuedAnswers prompter;
    KovForms forms(test::OneFolder(dir.path()), prompter);
    // The main window is shown first and stays open for the whole round; the others come up over
    // it.
    forms.frmKovMain.show();
    QApplication::processEvents();
    std::vector<Look> looks;
    for (const WindowCase& c : WindowCases())
        c.open(forms, prompter, [&looks](QWidget& window) { looks.push_back(LookAt(window)); });
    return looks;
}

TEST(OwnTitleBars, EveryWindowGetsAStripAboveAllItHadWithOnlyItsOwnButtons)
{
    const std::vector<Look> without = LooksOfEveryWindow();
    std::vector<Look> with;
    {
        // Made before the second round's windows and gone after them, so the first round and
        // whatever follows this block run without it.
        OwnTitleBars titleBars(*qApp);
        with = LooksOfEveryWindow();
    }
    const std::vector<WindowCase>& cases = WindowCases();
    // Both sizes must fit before the loop uses one index for all three lists.
    ASSERT_EQ(without.size(), cases.size());
    ASSERT_EQ(with.size(), cases.size());
    for (std::size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(cases[n].pszWhat);
        EXPECT_FALSE(without[n].bHasStrip);
        ASSERT_TRUE(with[n].bHasStrip);
        const int nHeight = with[n].nStripHeight;
        EXPECT_GT(nHeight, 10);
        EXPECT_EQ(with[n].nStripWidth, with[n].layout.size.width());
        // The window as it was, below the strip.
        EXPECT_EQ(with[n].layout.size, without[n].layout.size + QSize(0, nHeight));
        // Checked first because the loop below reads both lists with one index.
        ASSERT_EQ(with[n].layout.parts.size(), without[n].layout.parts.size());
        for (std::size_t nPart = 0; nPart < with[n].layout.parts.size(); ++nPart)
            EXPECT_EQ(with[n].layout.parts[nPart], without[n].layout.parts[nPart].translated(0, nHeight));
        // The title, the window's own buttons, and never a maximise.
        const std::set<QStyle::SubControl>& parts = with[n].parts;
        EXPECT_EQ(parts.count(QStyle::SC_TitleBarLabel), 1u);
        EXPECT_EQ(parts.count(QStyle::SC_TitleBarMinButton), cases[n].bMinimise ? 1u : 0u);
        EXPECT_EQ(parts.count(QStyle::SC_TitleBarCloseButton), cases[n].bClose ? 1u : 0u);
        for (QStyle::SubControl part : {QStyle::SC_TitleBarMaxButton, QStyle::SC_TitleBarNormalButton,
                                        QStyle::SC_TitleBarShadeButton, QStyle::SC_TitleBarContextHelpButton})
            EXPECT_EQ(parts.count(part), 0u) << part;
    }
}

// The members' order matters: the watcher is made before the windows and destroyed after them. The
// forms are optional because they can be made only after SetUp has written the program folder.
class MainWindowStrip : public testing::Test {
protected:
    void SetUp() override
    {
        test::WriteProgramFolder(m_dir.path());
        m_forms.emplace(test::OneFolder(m_dir.path()), m_prompter);
        Main().show();
        QApplication::processEvents();
        // Strip() uses the pointer without a check. A fatal failure in SetUp keeps the test's body
        // from running, so it is never reached with null.
        ASSERT_NE(StripOf(Main()), nullptr);
    }

    TfrmKovMain& Main() { return m_forms->frmKovMain; }
    TitleStrip& Strip() { return *StripOf(Main()); }
    // at() throws when the strip does not show the part, which fails the test instead of clicking
    // somewhere else.
    QPoint On(QStyle::SubControl part) { return Parts(Strip()).at(part); }

    QTemporaryDir m_dir;
    OwnTitleBars m_titleBars{*qApp};
    test::QueuedAnswers m_prompter;
    std::optional<KovForms> m_forms;
};

TEST_F(MainWindowStrip, ShowsTheWindowsTitleAsItChanges)
{
    Main().setWindowTitle(QStringLiteral("KOVARINE - replay"));
    QApplication::processEvents();
    // Compares pictures, since what counts is what the strip paints. The events are processed
    // after each change so that the strip has taken up the new title.
    const QImage before = Strip().grab().toImage();
    Main().setWindowTitle(QStringLiteral("KOVARINE"));
    QApplication::processEvents();
    EXPECT_NE(Strip().grab().toImage(), before);
}

TEST_F(MainWindowStrip, MinimiseMinimisesAndNeitherItNorTheTitleMaximises)
{
    const QSize size = Main().size();
    // A double click on a title usually maximises a window; this one has to keep both its state
    // and its size.
    QTest::mouseDClick(&Strip(), Qt::LeftButton, {}, On(QStyle::SC_TitleBarLabel));
    EXPECT_FALSE(Main().isMaximized());
    EXPECT_EQ(Main().size(), size);
    QTest::mouseClick(&Strip(), Qt::LeftButton, {}, On(QStyle::SC_TitleBarMinButton));
    EXPECT_TRUE(Main().isMinimized());
    EXPECT_FALSE(Main().isMaximized());
}

TEST_F(MainWindowStrip, CloseAsksAsTheDesktopsCloseDoes)
{
    struct Case {
        PromptAnswer answer;
        bool bStaysOpen;
    };
    // The order is needed: cancelling leaves the window open for the second click, while
    // confirming closes it.
    for (const Case& c : {Case{PromptAnswer::Cancel, true}, Case{PromptAnswer::Ok, false}}) {
        SCOPED_TRACE(c.bStaysOpen ? "cancelled" : "confirmed");
        m_prompter.m_answers.push_back(c.answer);
        QTest::mouseClick(&Strip(), Qt::LeftButton, {}, On(QStyle::SC_TitleBarCloseButton));
        // The click's question uses up the queued answer, so one left over means that nothing was
        // asked.
        EXPECT_TRUE(m_prompter.m_answers.empty()) << "no question";
        EXPECT_EQ(Main().isVisible(), c.bStaysOpen);
    }
}

TEST_F(MainWindowStrip, AButtonLetGoOffItDoesNothing)
{
    // Pressed on one button and released on another: neither may act, so the window is not
    // minimised and no closing question is asked.
    QTest::mousePress(&Strip(), Qt::LeftButton, {}, On(QStyle::SC_TitleBarCloseButton));
    QTest::mouseRelease(&Strip(), Qt::LeftButton, {}, On(QStyle::SC_TitleBarMinButton));
    EXPECT_TRUE(Main().isVisible());
    EXPECT_FALSE(Main().isMinimized());
    EXPECT_TRUE(m_prompter.m_asked.empty());
}

} // namespace
} // namespace kov
