/*
 * Checks the message dialog's icon, texts, layout and place against a sheet of pictures painted
 * here. The sheet has one known shape and a colour of its own for the opened mine, so a wrong
 * column, a wrong outline or a lost pixel shows up in the icon. The dialog is built on a parent
 * widget, which also serves as the main window it must be centred on.
 */
#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "dialogs/kov_dlog.h"

namespace {

constexpr int kW = 57;
constexpr int kH = 43;
const QRgb kMineColour = qRgb(200, 30, 30);
const QRgb kOtherColour = qRgb(10, 200, 10);

// The upper bounds are excluded: x runs from 10 to 46 and y from 5 to 37, a shape of 37 x 33
// inside the 57 x 43 picture.
bool InShape(int x, int y) { return x >= 10 && x < 47 && y >= 5 && y < 38; }

// A level-0 sheet whose shape is a rectangle: the opened mine (column 7) is
// red inside, every other picture green inside, all white outside.
QImage MakeSheet()
{
    // Fifteen pictures side by side. The last, column 14, has no colours of its own: it is white
    // inside the shape and black outside, so it tells the shape from its surroundings where the
    // other columns are white.
    QImage sheet(15 * kW, kH, QImage::Format_RGB32);
    for (int c = 0; c < 15; ++c) {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                QRgb colour;
                if (c == 14)
                    colour = InShape(x, y) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                else if (!InShape(x, y))
                    colour = qRgb(255, 255, 255);
                else
                    colour = c == 7 ? kMineColour : kOtherColour;
                sheet.setPixel(c * kW + x, y, colour);
            }
        }
    }
    return sheet;
}

TEST(MessageDialog, IconIsTheOpenedMineWithTransparentSurroundings)
{
    // Declared before the dialog so that it is destroyed after it; a parent going first would try
    // to delete a child that lives on the stack.
    QWidget main;
    kov::TdlgMessage dlg(MakeSheet(), &main);
    const QImage icon = dlg.IconPicture();
    ASSERT_EQ(icon.size(), QSize(kW, kH));
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const QRgb px = icon.pixel(x, y);
            if (InShape(x, y)) {
                EXPECT_EQ(qAlpha(px), 255) << x << "," << y;
                // The mask drops the alpha byte, which the line above has checked. Outside the
                // shape alpha alone counts, as a fully transparent pixel shows no colour.
                EXPECT_EQ(px & 0xFFFFFF, kMineColour & 0xFFFFFF) << x << "," << y;
            } else {
                EXPECT_EQ(qAlpha(px), 0) << x << "," << y;
            }
        }
    }
}

TEST(MessageDialog, AtTwiceTheScaleTheIconKeepsEveryPixelOfTheLargerSheet)
{
    QWidget main;
    // The shape twice as large, with a detail of its own in the mine: one
    // device pixel of another red, which an icon made at 1x would lose.
    QImage sheet = MakeSheet().scaled(15 * kW * 2, kH * 2);
    const QRgb kDetail = qRgb(250, 60, 60);
    // Column 7 begins at 7 * 57 * 2 = 798 in the large sheet, so the detail is pixel (41, 31) of
    // the mine. Halved that is (20, 15), well inside the shape.
    sheet.setPixel(7 * kW * 2 + 41, 31, kDetail);
    kov::TdlgMessage dlg(sheet, &main, 2);
    const QImage icon = dlg.IconPicture();
    ASSERT_EQ(icon.size(), QSize(kW, kH) * 2);
    EXPECT_EQ(icon.devicePixelRatio(), 2.0);
    EXPECT_EQ(icon.pixel(41, 31) & 0xFFFFFF, kDetail & 0xFFFFFF);
    // Two device pixels share one pixel of the shape: 92 and 93 both halve to 46, still inside,
    // while 94 halves to 47 and is outside.
    for (int y = 0; y < 2 * kH; ++y)
        for (int x = 0; x < 2 * kW; ++x)
            EXPECT_EQ(qAlpha(icon.pixel(x, y)), InShape(x / 2, y / 2) ? 255 : 0) << x << "," << y;
    // Shown at the layout's size.
    int nPictures = 0;
    for (const QLabel* pLabel : dlg.findChildren<QLabel*>()) {
        if (pLabel->pixmap().isNull())
            continue;
        ++nPictures;
        // 114 x 86 pixels at a ratio of 2 take up 57 x 43 in the layout. Without the ratio the
        // picture would be shown twice too large.
        EXPECT_EQ(pLabel->pixmap().deviceIndependentSize(), QSizeF(kW, kH));
    }
    EXPECT_EQ(nPictures, 1);
}

TEST(MessageDialog, LayoutTextsAndDefaultButton)
{
    QWidget main;
    kov::TdlgMessage dlg(MakeSheet(), &main);
    EXPECT_EQ(dlg.size(), QSize(284, 110));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("ゲーム　オーバー"));

    dlg.SetTitle(QStringLiteral("タイム　オーバー"));
    dlg.SetMessage(QStringLiteral("Time Over !! "));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("タイム　オーバー"));

    const auto labels = dlg.findChildren<QLabel*>();
    int nTextLabels = 0;
    for (const QLabel* pLabel : labels) {
        // The picture's label has no text and is passed over. The message stands in two labels, at
        // x 76 or 77, so SetMessage has to reach both.
        if (pLabel->text().isEmpty())
            continue;
        ++nTextLabels;
        EXPECT_EQ(pLabel->text(), QStringLiteral("Time Over !! "));
        EXPECT_EQ(pLabel->y(), 21);
        EXPECT_TRUE(pLabel->x() == 76 || pLabel->x() == 77);
    }
    EXPECT_EQ(nTextLabels, 2);

    const auto buttons = dlg.findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_TRUE(buttons[0]->isDefault());
    EXPECT_EQ(buttons[0]->geometry(), QRect(96, 76, 89, 25));
}

TEST(MessageDialog, CentredOnTheMainWindowEvenOffScreen)
{
    struct Case {
        QRect rectMain;
    };
    // The second main window hangs off the 800 x 600 offscreen screen.
    const Case cases[] = {{QRect(100, 80, 640, 480)}, {QRect(500, 300, 640, 480)}};
    // The second case, frames aside, puts the dialog at 500 + (640 - 284) / 2 = 678, so it reaches
    // 962 on a screen 800 wide. It must stay centred there and not be pushed back onto the screen.
    for (const Case& c : cases) {
        QWidget main;
        main.setGeometry(c.rectMain);
        main.show();
        QApplication::processEvents();
        kov::TdlgMessage dlg(MakeSheet(), &main);
        dlg.show();
        QApplication::processEvents();
        const QRect rectMain = main.frameGeometry();
        const QRect rectDlg = dlg.frameGeometry();
        EXPECT_EQ(rectDlg.left(), rectMain.left() + (rectMain.width() - rectDlg.width()) / 2);
        EXPECT_EQ(rectDlg.top(), rectMain.top() + (rectMain.height() - rectDlg.height()) / 2);
        dlg.hide();
    }
}

} // namespace
