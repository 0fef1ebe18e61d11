/*
 * Checks that captions in the records and name entry windows stay inside their labels. The fixture
 * sets up both windows over a sample save; each test then opens one of them once per level or
 * rank. Opening blocks until the window closes, so the checks are queued beforehand in a
 * ModalDriver, which runs them once the window is visible and then clicks it shut. The measuring
 * draws each label's text into an image and looks for the pixels it touched.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "modal_driver.h"
#include "recording_prompter.h"
#include "records/kov_inpt.h"
#include "records/kov_recs.h"
#include "records/save_file.h"
#include "records/save_lock.h"
#include "save_test_support.h"
#include "temp_folder.h"

namespace {

using kov::test::ModalDriver;

// Room around the label in which a text that overflows still leaves ink.
constexpr int kSpill = 64;

// Every pixel the label's text covers, in the label's own coordinates, drawn
// as the label draws it (its font, alignment and style) but without the
// clipping at the label's edges, which would hide the very fault looked for.
QRect InkOf(const QLabel& label)
{
    // The margin lies on all four sides: a label of 100 by 20 gets an image of 228 by 148. On the
    // transparent ground any pixel with some alpha is ink, faint edges of smoothed letters
    // included.
    QImage image(label.width() + 2 * kSpill, label.height() + 2 * kSpill, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        painter.setFont(label.font());
        label.style()->drawItemText(&painter, QRect(QPoint(kSpill, kSpill), label.size()),
                                    label.alignment() | Qt::TextDontClip,
                                    label.palette(), true, label.text(), QPalette::WindowText);
    }
    // Starts as a null rectangle, which a union ignores, and so stays empty if nothing was drawn.
    QRect rectInk;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                rectInk |= QRect(x, y, 1, 1);
    // Takes the margin off again: ink at image column 60 becomes -4, that is, four pixels left of
    // the label.
    return rectInk.translated(-kSpill, -kSpill);
}

// Face and shadow: ink, inside the label's width and height, and both at
// the same size.
void ExpectFits(const QWidget& window, const QString& strName)
{
    const auto* pFront = window.findChild<QLabel*>(strName);
    const auto* pShadow = window.findChild<QLabel*>(strName + QStringLiteral("Shadow"));
    ASSERT_NE(pFront, nullptr) << strName.toStdString();
    ASSERT_NE(pShadow, nullptr) << strName.toStdString();
    EXPECT_EQ(pFront->font().pixelSize(), pShadow->font().pixelSize()) << strName.toStdString();
    for (const QLabel* pLabel : {pFront, pShadow}) {
        const QRect rectInk = InkOf(*pLabel);
        const std::string strWhat = pLabel->objectName().toStdString() + " \"" + pLabel->text().toStdString() + "\"";
        // Without ink the rectangle's edges mean nothing, so the check stops here instead of
        // comparing them.
        ASSERT_FALSE(rectInk.isEmpty()) << strWhat;
        EXPECT_GE(rectInk.left(), 0) << strWhat;
        // QRect's right and bottom are the last column and row inside, hence the strict
        // comparison: in a label 100 wide, ink may reach column 99.
        EXPECT_LT(rectInk.right(), pLabel->width()) << strWhat << " ink ends at column " << rectInk.right();
        EXPECT_GE(rectInk.top(), 0) << strWhat;
        EXPECT_LT(rectInk.bottom(), pLabel->height()) << strWhat << " ink ends at row " << rectInk.bottom();
    }
}

// The rows of window pixels a caption's face and shadow cover.
QRect InkInWindow(const QWidget& window, const QString& strName)
{
    // pos() counts from the label's parent, so the labels have to lie directly in the window for
    // this to give window coordinates. Both must exist.
    QRect rectInk;
    for (const QString& strLabel : {strName, strName + QStringLiteral("Shadow")}) {
        const auto* pLabel = window.findChild<QLabel*>(strLabel);
        rectInk |= InkOf(*pLabel).translated(pLabel->pos());
    }
    return rectInk;
}

// Members are built in the order they are declared and each may use those above it: the folder
// gives the path, the save needs the path and the random source, and the records window needs the
// name entry window. They go in reverse, so the folder outlives all its users.
class LabelFitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Has to be written before LoadSave, which reads this file; 0 means it was loaded.
        kov::test::WriteBytes(m_strPath, kov::test::SampleSaveBytes());
        std::string strMessage;
        ASSERT_EQ(m_Save.LoadSave(strMessage, true), 0);
    }

    kov::test::TempFolder m_Folder;
    std::string m_strPath = m_Folder.File("kov_save.dat");
    kov::Random15 m_Random;
    kov::SaveFile m_Save{m_strPath, m_Random};
    kov::SaveLock m_Lock{m_Folder.Path().string()};
    kov::test::RecordingPrompter m_Prompter;
    TfrmInputName m_frmInputName{m_Save, m_Prompter, QIcon()};
    TfrmRecords m_frmRecords{m_Save, m_Lock, m_Prompter, m_frmInputName, QIcon()};
};

TEST_F(LabelFitTest, EveryRecordsTitleAndGameClearFit)
{
    for (int nLevel = 0; nLevel < kov::kLevelCount; ++nLevel) {
        ModalDriver driver;
        // Queued and started before the window opens, because ShowFromMenu returns only after the
        // click on btnClose.
        driver.Then([this] { return m_frmRecords.isVisible(); },
                     [&] {
                         SCOPED_TRACE(nLevel);
                         ExpectFits(m_frmRecords, QStringLiteral("lblTitle"));
                         ExpectFits(m_frmRecords, QStringLiteral("lblCongra"));
                         m_frmRecords.findChild<QPushButton*>("btnClose")->click();
                     });
        driver.Start();
        m_frmRecords.ShowFromMenu(nLevel);
        // Catches a window that came back without the step having run, in which case nothing would
        // have been measured.
        EXPECT_TRUE(driver.Finished());
    }
}

TEST_F(LabelFitTest, EveryNameEntryCaptionFitsAndTheLinesKeepApart)
{
    for (int nRank = 0; nRank < kov::kRankCount; ++nRank) {
        // Set before exec, so that the window opens with the captions for this rank.
        m_frmInputName.m_nRank = nRank;
        ModalDriver driver;
        driver.Then([this] { return m_frmInputName.isVisible(); },
                    [&] {
                        SCOPED_TRACE(nRank);
                        for (const char* pszName : {"lblCongra", "lblRanking", "lblMessage"})
                            ExpectFits(m_frmInputName, QLatin1String(pszName));
                        // At least one empty row between one line's ink and the next.
                        const QRect rectCongra = InkInWindow(m_frmInputName, QStringLiteral("lblCongra"));
                        const QRect rectRanking = InkInWindow(m_frmInputName, QStringLiteral("lblRanking"));
                        const QRect rectMessage = InkInWindow(m_frmInputName, QStringLiteral("lblMessage"));
                        // With the last ink of one line in row 40 the next may start at row 42 at
                        // the earliest, which leaves row 41 empty.
                        EXPECT_LT(rectCongra.bottom() + 1, rectRanking.top());
                        EXPECT_LT(rectRanking.bottom() + 1, rectMessage.top());
                        m_frmInputName.findChild<QPushButton*>("btnCancel")->click();
                    });
        driver.Start();
        // The click on btnCancel ends exec with -1.
        EXPECT_EQ(m_frmInputName.exec(), -1);
        EXPECT_TRUE(driver.Finished());
    }
}

} // namespace
