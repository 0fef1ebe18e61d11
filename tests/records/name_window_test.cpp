/*
 * Runs the name entry window in its own modal loop and checks what it hands over, refuses and
 * displays. A typical test queues steps on a ModalDriver, starts it and then calls exec(), which
 * blocks while the steps type and click inside the window's loop. Start() therefore has to come
 * before exec(), and what a step sees must be kept in variables that outlive it for the checks
 * that follow. Names handed over collect in m_entered through the signal, questions to the player
 * in the recording prompter. The input limit is tested on the edit box directly, without showing
 * the window.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "game/random15.h"
#include "label_ink.h"
#include "modal_driver.h"
#include "recording_prompter.h"
#include "dialogs/kov_inpt.h"
#include "records/save_file.h"
#include "dialogs/window_pos.h"

namespace {

using kov::test::ModalDriver;

class NameWindowTest : public ::testing::Test {
protected:
    NameWindowTest()
    {
        // Connected before a test body starts, so an empty m_entered after exec() proves that no
        // name was handed over.
        QObject::connect(&m_frmInputName, &kov::TfrmInputName::rowNameEntered,
                         [this](int nRank, const std::string& strName) { m_entered.emplace_back(nRank, strName); });
    }

    // Looked up by object name, so renaming a child in the window makes findChild return null here
    // and the test crash instead of failing neatly.
    QLineEdit* Edit() const { return m_frmInputName.findChild<QLineEdit*>("edtName"); }
    QPushButton* Button(const char* pszName) const { return m_frmInputName.findChild<QPushButton*>(pszName); }
    QString Caption(const char* pszName) const { return m_frmInputName.findChild<QLabel*>(pszName)->text(); }
    // Condition for driver steps: the driver starts before exec() shows the window, so a step has
    // to wait for it before touching the children.
    std::function<bool()> Shown() const
    {
        return [this] { return m_frmInputName.isVisible(); };
    }

    // Declaration order matters: the save file is built with the generator, and the window with
    // the save file and the prompter.
    kov::Random15 m_random;
    kov::SaveFile m_save{"/nonexistent/kov_save.dat", m_random};
    kov::test::RecordingPrompter m_prompter;
    kov::TfrmInputName m_frmInputName{m_save, m_prompter, QIcon()};
    std::vector<std::pair<int, std::string>> m_entered;
};

TEST_F(NameWindowTest, HandsOverTheNamePaddedToTwelveBytes)
{
    // Names shorter than twelve bytes are filled up with ASCII blanks, and leading blanks stay.
    // Six katakana take 6 x 2 = 12 bytes and get no padding; two full-width blanks take 4 bytes
    // and get 8. A name of full-width blanks is accepted, unlike the ASCII blanks in the next
    // test.
    const struct {
        const char* pszTyped;
        std::string strHanded;
    } cases[] = {
        {"ABC", "ABC         "},
        {"  AB", "  AB        "},
        {"ABCDEFGHIJKL", "ABCDEFGHIJKL"},
        {"A&B", "A&B         "},
        {"ハヤテミナモ", "\x83\x6E\x83\x84\x83\x65\x83\x7E\x83\x69\x83\x82"},
        {"　　", "\x81\x40\x81\x40        "},
    };
    for (const auto& c : cases) {
        // One window serves all cases, so the names of the case before have to go first.
        m_entered.clear();
        m_frmInputName.m_nRank = 4;
        ModalDriver driver;
        driver.Then(Shown(), [&] {
            // The edit box still holds the name of the case before, and insert() would add to it.
            Edit()->clear();
            Edit()->insert(QString::fromUtf8(c.pszTyped));
            Button("btnEntry")->click();
        });
        driver.Start();
        EXPECT_EQ(m_frmInputName.exec(), 1) << c.pszTyped;
        ASSERT_EQ(m_entered.size(), 1u) << c.pszTyped;
        EXPECT_EQ(m_entered[0], std::make_pair(4, c.strHanded)) << c.pszTyped;
    }
    EXPECT_TRUE(m_prompter.m_asked.empty());
}

TEST_F(NameWindowTest, BlankNameIsRefusedAndTheWindowStays)
{
    for (const char* pszTyped : {"", "   ", " \t "}) {
        m_prompter.m_asked.clear();
        bool bStayed = false;
        ModalDriver driver;
        driver
            .Then(Shown(),
                  [&] {
                      Edit()->setText(QString::fromUtf8(pszTyped));
                      // Takes the focus off the edit box first; otherwise finding it there after
                      // the refusal would not show that the window had put it back.
                      Button("btnCancel")->setFocus();
                      Button("btnEntry")->click();
                      // Has to be read inside the step: by the time exec() returns, the window is
                      // closed and isVisible() says nothing about the refusal.
                      bStayed = m_frmInputName.isVisible() && m_frmInputName.focusWidget() == Edit();
                  })
            .Then(Shown(), [&] { Button("btnCancel")->click(); });
        driver.Start();
        EXPECT_EQ(m_frmInputName.exec(), -1);
        EXPECT_TRUE(bStayed) << '"' << pszTyped << '"';
        EXPECT_TRUE(m_entered.empty());
        const kov::test::RecordingPrompter::Question expected{"名前を入力してください！", "入力エラー",
                                                              kov::PromptIcon::Error, kov::PromptButtons::Ok};
        EXPECT_EQ(m_prompter.m_asked, std::vector{expected});
    }
}

TEST_F(NameWindowTest, EditBoxTakesTwelveBytesOfCp932)
{
    // An insertion that does not fit is refused whole, not cut: 13 letters leave the box empty. A
    // two-byte kana after 11 letters would make 13 bytes and is refused, after 10 it makes exactly
    // 12 and goes in. Half-width katakana count one byte each, and characters that CP932 lacks are
    // refused at any length.
    const struct {
        const char* pszBefore;
        const char* pszInserted;
        const char* pszAfter;
    } cases[] = {
        {"", "ABCDEFGHIJKL", "ABCDEFGHIJKL"},
        {"", "ABCDEFGHIJKLM", ""},
        {"ABCDEFGHIJK", "ハ", "ABCDEFGHIJK"},
        {"ABCDEFGHIJ", "ハ", "ABCDEFGHIJハ"},
        {"ハヤテミナモ", "A", "ハヤテミナモ"},
        {"AB", "\xF0\x9F\x98\x80", "AB"},
        {"AB", "\xC3\xA9", "AB"},
        {"AB", "ｱｲｳ", "ABｱｲｳ"},
    };
    for (const auto& c : cases) {
        // QLineEdit checks text given to insert() but not text given to setText(), so the first
        // call lays down the starting text and the second is the one under test.
        Edit()->setText(QString::fromUtf8(c.pszBefore));
        Edit()->insert(QString::fromUtf8(c.pszInserted));
        EXPECT_EQ(Edit()->text().toStdString(), c.pszAfter) << c.pszBefore << " + " << c.pszInserted;
    }
}

TEST_F(NameWindowTest, InputMethodCommitsAreCheckedAsAWhole)
{
    // The three commits add up: 6 bytes go in, then 7 more would make 13 and are refused down to
    // the last kana, then 6 more make exactly 12.
    Edit()->clear();
    const struct {
        const char* pszCommitted;
        const char* pszAfter;
    } commits[] = {{"ハヤテ", "ハヤテ"}, {"ミナモA", "ハヤテ"}, {"ミナモ", "ハヤテミナモ"}};
    for (const auto& c : commits) {
        // Text still being composed is not part of text(), so what the box holds afterwards comes
        // from the commit alone.
        QInputMethodEvent preedit(QString::fromUtf8(c.pszCommitted), {});
        QCoreApplication::sendEvent(Edit(), &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(QString::fromUtf8(c.pszCommitted));
        QCoreApplication::sendEvent(Edit(), &commit);
        EXPECT_EQ(Edit()->text().toStdString(), c.pszAfter) << c.pszCommitted;
    }
}

TEST_F(NameWindowTest, RankLabelNamesThePlace)
{
    // Ranks count from 0 and the caption from 1, so rank 2 reads "3rd" and rank 9 "10th".
    const std::pair<int, const char*> cases[] = {
        {0, "Your Record 1st !!! "}, {2, "Your Record 3rd !!! "}, {9, "Your Record 10th !!! "}};
    for (const auto& [nRank, pszCaption] : cases) {
        // Set before exec(), because the captions are read as soon as the window is visible.
        m_frmInputName.m_nRank = nRank;
        QString strFront;
        QString strShadow;
        ModalDriver driver;
        driver.Then(Shown(), [&] {
            strFront = Caption("lblRanking");
            strShadow = Caption("lblRankingShadow");
            Button("btnCancel")->click();
        });
        driver.Start();
        m_frmInputName.exec();
        EXPECT_EQ(strFront.toStdString(), pszCaption);
        EXPECT_EQ(strShadow.toStdString(), pszCaption);
    }
}

TEST_F(NameWindowTest, SecondRecordOffersTheLastNameAndEnterTakesIt)
{
    // The second round types nothing, so its "ABC" can only be the text the window kept from the
    // first.
    for (int nRound = 0; nRound < 2; ++nRound) {
        ModalDriver driver;
        driver.Then(Shown(), [&] {
            if (nRound == 0) {
                Edit()->insert("ABC");
            }
            // Sent straight to the edit box, so the test does not depend on the window being
            // active on the desktop.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(Edit(), &press);
        });
        driver.Start();
        EXPECT_EQ(m_frmInputName.exec(), 1);
        EXPECT_EQ(Edit()->text(), "ABC");
    }
    ASSERT_EQ(m_entered.size(), 2u);
    EXPECT_EQ(m_entered[1].second, "ABC         ");
}

TEST_F(NameWindowTest, EscapeLeavesTheWindowOpenAndOnlyCancelCancels)
{
    bool bOpenAfterEscape = false;
    ModalDriver driver;
    driver.Then(Shown(), [&] {
        Edit()->insert("ABC");
        // Escape where the player types, and on the window itself.
        for (QWidget* pTarget : {static_cast<QWidget*>(Edit()), static_cast<QWidget*>(&m_frmInputName)}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(pTarget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(pTarget, &release);
        }
    });
    // The check has a step of its own: a close that was merely queued takes effect once events are
    // processed, so a look at the end of the first step would still find the window open.
    driver.Then(
        [] {
            // Time for a close that Escape might have queued.
            QCoreApplication::processEvents();
            return true;
        },
        [&] {
            bOpenAfterEscape = m_frmInputName.isVisible();
            Button("btnCancel")->click();
        });
    driver.Start();
    EXPECT_EQ(m_frmInputName.exec(), -1);
    EXPECT_TRUE(bOpenAfterEscape);
    EXPECT_EQ(Edit()->text(), "ABC");
    EXPECT_TRUE(m_entered.empty());
}

TEST_F(NameWindowTest, EveryCaptionFitsItsLabelAndTheLinesKeepApart)
{
    for (int nRank = 0; nRank < kov::kRankCount; ++nRank) {
        m_frmInputName.m_nRank = nRank;
        ModalDriver driver;
        driver.Then(Shown(), [&] {
            // Adds the rank to the message of every check that fails inside this step.
            SCOPED_TRACE(nRank);
            for (const char* pszName : {"lblCongra", "lblRanking", "lblMessage"})
                kov::test::ExpectFits(m_frmInputName, QLatin1String(pszName));
            // At least one empty row between one line's ink and the next.
            const QRect rectCongra = kov::test::InkInWindow(m_frmInputName, QStringLiteral("lblCongra"));
            const QRect rectRanking = kov::test::InkInWindow(m_frmInputName, QStringLiteral("lblRanking"));
            const QRect rectMessage = kov::test::InkInWindow(m_frmInputName, QStringLiteral("lblMessage"));
            // QRect::bottom() is the last row inside the rectangle. With ink ending at row 20, the
            // next line has to start at row 22 or lower, which leaves row 21 empty.
            EXPECT_LT(rectCongra.bottom() + 1, rectRanking.top());
            EXPECT_LT(rectRanking.bottom() + 1, rectMessage.top());
            Button("btnCancel")->click();
        });
        driver.Start();
        EXPECT_EQ(m_frmInputName.exec(), -1);
        // The checks sit inside the step, so the test has to make sure that the step really ran.
        EXPECT_TRUE(driver.Finished());
    }
}

TEST_F(NameWindowTest, CancelGivesMinusOneAndStoresThePlace)
{
    // Stored before exec(), so the window has to open at this place.
    kov::StoreWindowPos(m_save.m_Settings, kov::WindowId::NameEntry, {40, 30});
    QPoint posShown;
    ModalDriver driver;
    driver.Then(Shown(), [&] {
        // Read before the move, which would overwrite the place the window opened at.
        posShown = m_frmInputName.pos();
        m_frmInputName.move(70, 50);
        Button("btnCancel")->click();
    });
    driver.Start();
    EXPECT_EQ(m_frmInputName.exec(), -1);
    EXPECT_TRUE(m_entered.empty());
    EXPECT_EQ(posShown, QPoint(40, 30));
    // Reads the place back from the settings in memory; it has to be the one the window was moved
    // to, not the one stored before it opened.
    const auto pos = kov::RestoreWindowPos(m_save.m_Settings, kov::WindowId::NameEntry, 1, 1, 10000, 10000);
    ASSERT_TRUE(pos.has_value());
    EXPECT_EQ(pos->nLeft, 70);
    EXPECT_EQ(pos->nTop, 50);
}

} // namespace
