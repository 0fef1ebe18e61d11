/*
 * Measures where a label's text really lands by drawing it into a larger transparent image and
 * collecting the touched pixels. ExpectFits and InkInWindow both build on InkOf and treat a
 * caption as two labels, the face and a second one named with "Shadow" at the end.
 */
#include "label_ink.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include <gtest/gtest.h>

namespace kov::test {

namespace {

// Room around the label in which a text that overflows still leaves ink.
constexpr int kSpill = 64;

} // namespace

// Scans the whole image, margin included, so negative coordinates or ones past the label's size
// mean overflow. Text that leaves no ink gives an empty rectangle.
QRect InkOf(const QLabel& label)
{
    QImage image(label.width() + 2 * kSpill, label.height() + 2 * kSpill, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(label.font());
        label.style()->drawItemText(&painter, QRect(QPoint(kSpill, kSpill), label.size()),
                                    label.alignment() | Qt::TextDontClip, label.palette(), true, label.text(),
                                    QPalette::WindowText);
    }
    QRect rectInk;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                rectInk |= QRect(x, y, 1, 1);
    return rectInk.translated(-kSpill, -kSpill);
}

// A missing label or one without ink ends the check at once; overflow at an edge is noted and the
// other edges are still checked. Edges are inclusive: width 100 allows ink up to column 99.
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
        ASSERT_FALSE(rectInk.isEmpty()) << strWhat;
        EXPECT_GE(rectInk.left(), 0) << strWhat;
        EXPECT_LT(rectInk.right(), pLabel->width()) << strWhat << " ink ends at column " << rectInk.right();
        EXPECT_GE(rectInk.top(), 0) << strWhat;
        EXPECT_LT(rectInk.bottom(), pLabel->height()) << strWhat << " ink ends at row " << rectInk.bottom();
    }
}

// Both labels must exist and be direct children of the window, as pos() is relative to the parent.
QRect InkInWindow(const QWidget& window, const QString& strName)
{
    QRect rectInk;
    for (const QString& strLabel : {strName, strName + QStringLiteral("Shadow")}) {
        const auto* pLabel = window.findChild<QLabel*>(strLabel);
        rectInk |= InkOf(*pLabel).translated(pLabel->pos());
    }
    return rectInk;
}

} // namespace kov::test
