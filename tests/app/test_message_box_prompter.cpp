/*
 * Opens real message boxes through MessageBoxPrompter and answers each from a timer that fires
 * inside the box's own event loop. Each AskCase gives the icon and buttons asked for, what Qt's
 * box should then show, the button to click and the answer Ask should return. The timer has to be
 * set before Ask is called, because Ask does not return until the box is closed.
 */
#include <functional>
#include <ostream>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/message_box_prompter.h"

namespace kov {
namespace {

// The first two fields go into Ask, the next two are checked on the open box, and the last two are
// the player's reaction and its result.
struct AskCase {
    PromptIcon icon;
    PromptButtons buttons;
    QMessageBox::Icon expectedIcon;
    QMessageBox::StandardButtons expectedButtons;
    // The button clicked, or NoButton to close the box without one.
    QMessageBox::StandardButton click;
    PromptAnswer expectedAnswer;
};

void PrintTo(const AskCase& ask, std::ostream* pOut)
{
    *pOut << "buttons " << static_cast<int>(ask.buttons) << " click " << ask.click;
}

class MessageBoxAsk : public testing::TestWithParam<AskCase> {};

TEST_P(MessageBoxAsk, ShowsTitleTextIconButtonsAndReportsTheAnswer)
{
    const AskCase ask = GetParam();
    // Set only once a box was found. Without it, a prompter that returned the right answer and
    // showed nothing would pass.
    bool bSeen = false;
    // The box runs its own loop; this answers it from inside that loop.
    QTimer::singleShot(0, [&] {
        auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(pBox, nullptr);
        bSeen = true;
        EXPECT_EQ(pBox->windowTitle(), QStringLiteral("終了"));
        EXPECT_EQ(pBox->text(), QStringLiteral("KOVARINE を終了します！"));
        EXPECT_EQ(pBox->icon(), ask.expectedIcon);
        EXPECT_EQ(pBox->standardButtons(), ask.expectedButtons);
        // Closing without a button must still give an answer, the one that agrees to least: Cancel
        // beside OK, No beside Yes. A box with OK alone gives Ok.
        if (ask.click == QMessageBox::NoButton)
            pBox->reject();
        else
            pBox->button(ask.click)->click();
    });
    MessageBoxPrompter prompter;
    // The text comes first and the title second, the other way round from QMessageBox's own
    // functions. The lambda's references stay valid because this call blocks until the box is
    // gone.
    const PromptAnswer answer = prompter.Ask("KOVARINE を終了します！", "終了", ask.icon, ask.buttons);
    EXPECT_TRUE(bSeen);
    EXPECT_EQ(answer, ask.expectedAnswer);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, MessageBoxAsk,
    testing::Values(AskCase{PromptIcon::Error, PromptButtons::Ok, QMessageBox::Critical, QMessageBox::Ok,
                            QMessageBox::Ok, PromptAnswer::Ok},
                    AskCase{PromptIcon::Warning, PromptButtons::Ok, QMessageBox::Warning, QMessageBox::Ok,
                            QMessageBox::NoButton, PromptAnswer::Ok},
                    AskCase{PromptIcon::Information, PromptButtons::OkCancel, QMessageBox::Information,
                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, PromptAnswer::Ok},
                    AskCase{PromptIcon::Information, PromptButtons::OkCancel, QMessageBox::Information,
                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel, PromptAnswer::Cancel},
                    AskCase{PromptIcon::Information, PromptButtons::OkCancel, QMessageBox::Information,
                            QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton, PromptAnswer::Cancel},
                    AskCase{PromptIcon::Question, PromptButtons::YesNo, QMessageBox::Question,
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, PromptAnswer::Yes},
                    AskCase{PromptIcon::Question, PromptButtons::YesNo, QMessageBox::Question,
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, PromptAnswer::No},
                    AskCase{PromptIcon::Question, PromptButtons::YesNo, QMessageBox::Question,
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton, PromptAnswer::No}));

} // namespace
} // namespace kov
